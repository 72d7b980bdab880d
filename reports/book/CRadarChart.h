#pragma once

#include "platform/paint/ChartRecords.h"
#include "reports/book/ChartGeometry.h"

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

struct RadarLayout {
    int radius = 0;
    const platform::paint::Font* labelFont = nullptr;
    std::vector<PenSettings> seriesPens;
    PenSettings reference;
    PenSettings axis;
    double centreX = 0;
    double centreY = 0;
    bool drawReference = false;
};

// A radar chart: one axis per label (the first pointing up, the others clockwise), a reference polygon of the
// reference values and one polygon per series, with the labels showing the last series' values. Made, laid out and
// drawn within one graph-drawing request.
class CRadarChart {
public:
    CRadarChart(QStringList axisLabels, QStringList seriesNames);

    void SetLayout(const RadarLayout& layout);
    void SetValues(std::vector<int> referenceValues);
    void Draw(platform::paint::PaintContext& pc, std::vector<std::vector<int>> seriesValues);

    const std::vector<QPointF>& directions() const { return m_directions; }
    const std::vector<Segment>& axisSegments() const { return m_axisSegments; }
    const std::vector<Segment>& referencePolygon() const { return m_reference; }
    // The text of axis i's label: its first character and the last series' value ("-" for none).
    QString LabelText(int axis) const;

private:
    void drawSegment(platform::paint::PaintContext& pc, const Segment& s) const;

    int m_axes;
    int m_series;
    QStringList m_labels;
    QStringList m_names;
    std::vector<QPointF> m_directions;
    RadarLayout m_layout;
    bool m_layoutSet = false;
    std::vector<int> m_values;
    bool m_valuesSet = false;
    std::vector<std::vector<int>> m_seriesValues;
    std::vector<Segment> m_axisSegments;
    std::vector<Segment> m_reference;
};

// The one-line legend of a radar chart without a box: "レーダーチャート:", a line sample with "個人評価" and, when
// asked, a second sample with the series name. Anchor 1: y is the bottom; 2: x is the right edge.
void DrawRadarLegend(platform::paint::PaintContext& pc, const platform::paint::Font* font, const QString& seriesName,
                     const PenSettings& second, const PenSettings& first, int anchor, bool showSecond,
                     double sampleLength, double x, double y, double gap);

}  // namespace reports
