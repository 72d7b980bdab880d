#pragma once

#include "platform/paint/ChartRecords.h"
#include "reports/book/ChartGeometry.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform::paint {
class Font;
class PaintContext;
}  // namespace platform::paint

namespace reports {

using platform::paint::ColorRef;
using platform::paint::PenSettings;
using platform::paint::SeriesStyle;

struct PercentGraphLayout {
    std::vector<SeriesStyle> series;
    PenSettings axis;
    QRectF plot;  // left, top, right, bottom in device pixels
    const platform::paint::Font* font = nullptr;
    double tick = 0;
};

// A graph of several series on a 0 to 100 scale over equal category slots: each value a marker character, the
// markers of a series joined by lines that bridge categories without a value.
class CPercentGraph {
public:
    CPercentGraph(QStringList seriesNames, QStringList categories);

    void SetLayout(const PercentGraphLayout& layout);
    void Draw(platform::paint::PaintContext& pc, std::vector<std::vector<int>> seriesValues);

    // The points of each series of the last drawing.
    const std::vector<std::vector<QPointF>>& points() const { return m_points; }

private:
    int m_series;
    QStringList m_categories;
    PercentGraphLayout m_layout;
    bool m_layoutSet = false;
    std::vector<std::vector<int>> m_values;
    std::vector<std::vector<QPointF>> m_points;
};

// A boxed legend of percentages: per row a name, the separator and "%3d%(tag)".
struct PercentLegendSettings {
    platform::paint::PaintContext* context = nullptr;
    const platform::paint::Font* font = nullptr;
    int anchor = 0;  // 1: y is the bottom; 2: x is the right edge
    ColorRef boxPenColour = 0;
    int boxPenWidth = 1;
    int boxPenStyle = 0;
    QString separator;
    QStringList names;
    std::vector<int> values;
    QStringList tags;
    double x = 0;
    double y = 0;
    double margin = 0;
    ColorRef boxBrushColour = 0xFFFFFF;
    int boxBrush = 0;
};

// The value text of row i: the value as "%3d" (three blanks for a negative or missing one), "%(", the tag, ")".
QString percentLegendValue(const PercentLegendSettings& legend, int row);
// A two-character name is shown with an ideographic space between its characters.
QString percentLegendName(const QString& name);
void DrawPercentLegend(const PercentLegendSettings& legend);

}  // namespace reports
