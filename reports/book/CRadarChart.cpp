/*
 * Paints a radar chart from geometry worked out beforehand, and a legend line that takes all it
 * needs as arguments. The constructor turns the number of labels into axis directions, and
 * SetLayout scales them to the radius. The reference polygon needs both radius and values, so
 * SetLayout and SetValues each build it once the other has been called, in either order. Draw then
 * paints axes, reference, series and labels, later ones over earlier ones. Segments are kept
 * relative to the centre, which is added only on drawing.
 */
#include "reports/book/CRadarChart.h"

#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/text/WholeCharacters.h"

#include <cmath>

namespace reports {

using namespace platform::paint;

namespace {

constexpr double kPixelSlack = 0.0001;
constexpr int kLabelLimit = 19;
// Measured once per drawing; half its width goes into the placing of each label, whatever that
// label's own text.
constexpr char16_t kWidestLabel[] = u"　(100)";
constexpr char16_t kLegendTitle[] = u"レーダーチャート:";
constexpr char16_t kPersonalEntry[] = u"個人評価";

}  // namespace

// Members are set in the order the class declares them: the count is taken before the labels are
// moved away, and the directions are made from the finished count. Changing that order in the
// class would break this.
CRadarChart::CRadarChart(QStringList axisLabels, QStringList seriesNames)
    : m_axes(static_cast<int>(axisLabels.size())),
      m_series(static_cast<int>(seriesNames.size())),
      m_labels(std::move(axisLabels)),
      m_names(std::move(seriesNames)),
      m_directions(radarDirections(m_axes)) {}

void CRadarChart::SetLayout(const RadarLayout& layout) {
    m_layout = layout;
    m_layoutSet = true;
    m_axisSegments = radarAxisSegments(m_directions, m_layout.radius);
    // A new radius makes an earlier polygon stale, so it is built again from the kept values.
    if (m_valuesSet) {
        m_reference = radarPolygon(m_directions, m_layout.radius, m_values);
    }
}

void CRadarChart::SetValues(std::vector<int> referenceValues) {
    m_values = std::move(referenceValues);
    m_valuesSet = true;
    if (m_layoutSet) {
        m_reference = radarPolygon(m_directions, m_layout.radius, m_values);
    }
}

void CRadarChart::drawSegment(PaintContext& pc, const Segment& s) const {
    const double cx = m_layout.centreX;
    const double cy = m_layout.centreY;
    pc.MoveTo(truncToPixel(cx + s.from.x() + kPixelSlack), truncToPixel(cy + s.from.y() + kPixelSlack));
    pc.LineTo(truncToPixel(cx + s.to.x() + kPixelSlack), truncToPixel(cy + s.to.y() + kPixelSlack));
}

QString CRadarChart::LabelText(int axis) const {
    // The labels show the last series; with no series there is no value to show.
    const int value = m_series > 0 && m_series - 1 < static_cast<int>(m_seriesValues.size())
                          ? radarValue(m_seriesValues[static_cast<size_t>(m_series - 1)], axis)
                          : -1;
    // A label starting with K and the value 80 gives "K(80)"; -1, or a call before the first Draw,
    // gives "K(-)".
    const QString first = axis < m_labels.size() ? platform::text::cutCharacters(m_labels[axis], 1) : QString();
    const QString shown = value == -1 ? QStringLiteral("-") : QString::number(value);
    return platform::text::cutCharacters((first + u'(' + shown + u')'), kLabelLimit);
}

void CRadarChart::Draw(PaintContext& pc, std::vector<std::vector<int>> seriesValues) {
    m_seriesValues = std::move(seriesValues);
    if (!m_layoutSet) {
        return;
    }
    // One list per series from here on, so the series loop can index without a further test:
    // missing lists become empty and surplus ones are dropped.
    m_seriesValues.resize(static_cast<size_t>(std::max(m_series, 0)));
    pc.OpenBrush(BRUSH_SOLID, rgb(255, 255, 255));
    pc.OpenPen(kSquarePen, m_layout.axis.colour, m_layout.axis.width, m_layout.axis.style);
    for (const Segment& s : m_axisSegments) {
        drawSegment(pc, s);
    }
    pc.ClosePen();
    if (m_layout.drawReference) {
        const int w = m_layout.reference.width;
        for (int i = 0; i < static_cast<int>(m_reference.size()); ++i) {
            // The width can differ from segment to segment, so each one gets its own pen.
            const int width = radarReferenceWidth(m_values, i, w);
            pc.OpenPen(kSquarePen, m_layout.reference.colour, width, m_layout.reference.style);
            drawSegment(pc, m_reference[static_cast<size_t>(i)]);
            pc.ClosePen();
        }
    }
    // A series without a pen has no polygon, yet the labels still show the last series' values.
    for (int s = 0; s < m_series && s < static_cast<int>(m_layout.seriesPens.size()); ++s) {
        const PenSettings& pen = m_layout.seriesPens[static_cast<size_t>(s)];
        const std::vector<int>& values = m_seriesValues[static_cast<size_t>(s)];
        const std::vector<Segment> polygon = radarPolygon(m_directions, m_layout.radius, values);
        for (int k = 0; k < static_cast<int>(polygon.size()); ++k) {
            // A segment between two empty values lies at the centre: it is drawn bolder to be seen.
            const int width = radarSeriesWidth(values, k, m_axes, pen.width);
            pc.OpenPen(kSquarePen, pen.colour, width, pen.style);
            drawSegment(pc, polygon[static_cast<size_t>(k)]);
            pc.ClosePen();
        }
    }
    pc.CloseBrush();

    const double halfWide =
        pc.MeasureText(QString::fromUtf16(kWidestLabel), m_layout.labelFont, 0, false).width() / 2.0;
    // The label drawing may change the character spacing of the context, so the caller's value is
    // put back at the end.
    const int keptExtra = pc.textCharacterExtra();
    for (int i = 0; i < m_axes; ++i) {
        const QString text = LabelText(i);
        const QRect size = pc.MeasureText(text, m_layout.labelFont, 0, false);
        const QPointF corner =
            radarLabelCorner(m_directions, m_layout.radius, i, QSizeF(size.width(), size.height()), halfWide);
        pc.DrawTextAt(text, truncToPixel(m_layout.centreX + corner.x()), truncToPixel(m_layout.centreY + corner.y()),
                      m_layout.labelFont, 0);
    }
    pc.SetTextCharacterExtra(keptExtra);
}

// The pen named first belongs to the fixed entry and the one named second to seriesName, although
// second comes earlier in the parameter list.
void DrawRadarLegend(PaintContext& pc, const Font* font, const QString& seriesName, const PenSettings& second,
                     const PenSettings& first, int anchor, bool showSecond, double sampleLength, double x, double y,
                     double gap) {
    const QString title = QString::fromUtf16(kLegendTitle);
    const QString personal = QString::fromUtf16(kPersonalEntry);
    const QRect t = pc.MeasureText(title, font, 0, false);
    const QRect n = pc.MeasureText(seriesName, font, 0, false);
    const QRect p = pc.MeasureText(personal, font, 0, false);
    // The series name counts towards the height even when its entry is not shown.
    const double height = std::max({t.height(), n.height(), p.height()});
    // The three gaps stand before the title, after it and at the right end. With a title of 60, an
    // entry of 40, a gap of 5 and a sample of 20 the width is 135; a series name of 30 adds 20 + 5
    // + 30 and makes it 190.
    double width = truncToPixel(t.width() + p.width() + 3 * gap + sampleLength);
    if (showSecond) {
        width += sampleLength + gap + n.width();
    }
    if (anchor & 1) {
        y -= height;
    }
    if (anchor & 2) {
        x -= width;
    }
    // Texts and line samples share this middle line, so texts of different heights stay aligned.
    const double centre = y + height / 2;
    pc.SetTextColor(0);
    pc.DrawTextAt(title, truncToPixel(x + gap), truncToPixel(centre - t.height() / 2.0), font, 0);
    const double x1 = x + 2 * gap + t.width();
    pc.OpenPen(kFlatPen, first.colour, first.width, first.style);
    pc.MoveTo(truncToPixel(x1), truncToPixel(centre));
    pc.LineTo(truncToPixel(x1 + sampleLength), truncToPixel(centre));
    pc.ClosePen();
    pc.DrawTextAt(personal, truncToPixel(x1 + sampleLength), truncToPixel(centre - p.height() / 2.0), font, 0);
    if (showSecond) {
        // With the widths above and x 0, the first sample starts at 70 and the second at 135; the
        // series name runs from 155 to 185, which leaves the closing gap of 5.
        const double x2 = x1 + sampleLength + p.width() + gap;
        pc.OpenPen(kFlatPen, second.colour, second.width, second.style);
        pc.MoveTo(truncToPixel(x2), truncToPixel(centre));
        pc.LineTo(truncToPixel(x2 + sampleLength), truncToPixel(centre));
        pc.ClosePen();
        pc.DrawTextAt(seriesName, truncToPixel(x2 + sampleLength), truncToPixel(centre - n.height() / 2.0), font, 0);
    }
}

}  // namespace reports
