/*
 * Draws a radar chart or the legend that explains it, from data decided beforehand.
 * DrawViewpointRadar takes the label font, checks what it needs and picks drawLegend or drawChart
 * by the data's dynamic type. Both use the same two colours and lineWidth, so the legend's samples
 * match the lines in the charts. Nothing is kept between calls.
 */
#include "records/sheets/ViewpointRadar.h"

#include "platform/paint/Font.h"
#include "platform/paint/PaintContext.h"
#include "reports/engine/CRadarChart.h"
#include "reports/engine/ReportOwner.h"

#include <cmath>

namespace records {

namespace {

using platform::paint::ColorRef;
using platform::paint::PenSettings;

// Colours hold blue in the high byte and red in the low one, so 0x8B0000 is a blue.
constexpr ColorRef kViewpointRadarPupilColour = 0x8B0000;  // dark blue
constexpr ColorRef kClassAverageColour = 0x008000;         // green
constexpr ColorRef kViewpointRadarGridColour = 0x808080;
constexpr char16_t kViewpointRadarClassAverageName[] = u"学級平均";
constexpr char16_t kPupilName[] = u"個人評価";
constexpr double kRadiusShare = 0.39;
constexpr double kLineShare = 0.3;
constexpr double kGapShare = 0.2;
constexpr double kSampleShare = 0.1;
constexpr int kFullRate = 100;

// The cast cuts the fraction off and the lower bound keeps thin lines visible: 12 pixels per
// millimetre give 3.6 and so 3, while 2 give 0.6, which would be 0 without the bound.
int lineWidth(double pixelsPerMm) {
    return std::max(1, static_cast<int>(pixelsPerMm * kLineShare));
}

void drawLegend(const reports::ReportGraphDrawRequest& request, const ViewpointRadarLegend& legend,
                const platform::paint::Font& font) {
    const PenSettings pupil{kViewpointRadarPupilColour, lineWidth(request.pixelsPerMm), 0};
    const PenSettings average{kClassAverageColour, lineWidth(request.pixelsPerMm), 0};
    reports::DrawRadarLegend(*request.context, &font, QString::fromUtf16(kViewpointRadarClassAverageName), average,
                             pupil, 0, legend.classAverageShown, std::ceil(request.rect.width() * kSampleShare),
                             request.rect.left(), request.rect.top(), std::ceil(request.pixelsPerMm * kGapShare));
}

void drawChart(const reports::ReportGraphDrawRequest& request, const ViewpointRadarData& data,
               const platform::paint::Font& font) {
    if (data.axes.isEmpty()) {
        return;
    }
    // The pupil is the last series: the labels show its rates.
    reports::CRadarChart chart(data.axes,
                               {QString::fromUtf16(kViewpointRadarClassAverageName), QString::fromUtf16(kPupilName)});
    reports::RadarLayout layout;
    // A share of the width alone, rounded up: a cell 210 wide gives 81.9 and so 82. The height has
    // no part in it, so the cell must be tall enough for the circle and its labels.
    layout.radius = static_cast<int>(std::ceil(request.rect.width() * kRadiusShare));
    layout.labelFont = &font;
    const int width = lineWidth(request.pixelsPerMm);
    // The pens stand in the order of the series names above and of the values handed to Draw:
    // class average, then pupil. All three have to change together.
    layout.seriesPens = {PenSettings{kClassAverageColour, width, 0}, PenSettings{kViewpointRadarPupilColour, width, 0}};
    layout.axis = PenSettings{kViewpointRadarGridColour, 1, 0};
    layout.reference = PenSettings{kViewpointRadarGridColour, 1, 0};
    layout.drawReference = true;
    layout.centreX = request.rect.left() + request.rect.width() / 2.0;
    layout.centreY = request.rect.top() + request.rect.height() / 2.0;
    chart.SetLayout(layout);
    // One full rate of 100 for each axis, so the list is as long as data.axes.
    chart.SetValues(std::vector<int>(static_cast<size_t>(data.axes.size()), kFullRate));
    // The labels are black whatever the cell drawn before left the text colour at.
    request.context->SetTextColor(0);
    chart.Draw(*request.context, {data.classAverage, data.pupil});
}

}  // namespace

void DrawViewpointRadar(const reports::ReportGraphDrawRequest& request) {
    const platform::paint::Font* font = request.font(kRadarFontSlot);
    if (!request.context || !request.data || !font) {
        return;
    }
    // The data's type decides what is drawn; a cell with any other kind of graph data stays empty.
    if (const auto* legend = dynamic_cast<const ViewpointRadarLegend*>(request.data)) {
        drawLegend(request, *legend, *font);
    } else if (const auto* chart = dynamic_cast<const ViewpointRadarData*>(request.data)) {
        drawChart(request, *chart, *font);
    }
}

}  // namespace records
