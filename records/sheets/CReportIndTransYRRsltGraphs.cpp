/*
 * Draws the graph cells of a built page: rate bars, transition graphs and radar charts.
 * DrawGraphCell finds the record by the request's graph id and hands it to one of three methods,
 * which prepare layouts and styles for the paint context, CPercentGraph and CRadarChart. A bar
 * uses the value stored in its record at build time, whereas the other two look up results,
 * viewpoints and the attitude setting while drawing, so a later change of setting can show in them
 * before the table is rebuilt. Sizes follow the request's rectangle and pixels per millimetre,
 * which lets the same code serve devices of different resolution.
 */
#include "records/sheets/CReportIndTransYRRslt.h"

#include "classcontext/CClassContext.h"
#include "platform/paint/ChartRecords.h"
#include "platform/paint/PaintContext.h"
#include "records/data/RecordGrades.h"
#include "records/sheets/PupilSheetOwner.h"
#include "reports/engine/CPercentGraph.h"
#include "reports/engine/CRadarChart.h"
#include "store/ClassValues.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace records {

using namespace reports;
using platform::paint::ColorRef;

namespace {

struct SeriesLook {
    const char16_t* marker;
    ColorRef colour;
};
// The looks are handed out by the number of lines already shown, not by place in the subject's
// list, so hiding a viewpoint moves the ones after it up by one look.
constexpr std::array<SeriesLook, 7> kTransitionSeries{{{u"●", 0x0066FF},
                                                       {u"▲", 0xFF99CC},
                                                       {u"■", 0x808000},
                                                       {u"◆", 0xFF0000},
                                                       {u"▼", 0x008080},
                                                       {u"◎", 0xCCCC33},
                                                       {u"★", 0x000000}}};
constexpr int kLateViewpoint = 7;  // from this place in a subject's list a viewpoint is marked ★
constexpr ColorRef kLateFallbackColour = 0x0000FF;
constexpr char16_t kStar[] = u"★";
constexpr char16_t kTotalSeries[] = u":総合";
constexpr ColorRef kTotalColour = 0x000000;

struct RadarSeries {
    const char16_t* name;
    ColorRef colour;
};
// The colours are those of the page's bars for the same periods, 0xCC99FF for the first and
// 0xFF00FF for the year, so a period looks alike in both. kBarColours is a separate table and has
// to be changed along with these.
constexpr std::array<RadarSeries, 4> kThreeTermRadar{
    {{u"１学期", 0xCC99FF}, {u"２学期", 0xCCCC33}, {u"３学期", 0x99CCFF}, {u"年間", 0xFF00FF}}};
constexpr std::array<RadarSeries, 3> kTwoTermRadar{{{u"前期", 0xCC99FF}, {u"後期", 0xCCCC33}, {u"年間", 0xFF00FF}}};
constexpr ColorRef kRadarReferenceColour = 0x008000;

constexpr ColorRef kLegendBackground = 0xFFFFFF;
constexpr ColorRef kDimmedLegendBackground = 0xCFCFCF;
constexpr int kGraphFontSlot = 5;
constexpr int kRadarLabelSlot = 4;
constexpr int kEnglishSubject = 50;

// x millimetres in device units of the request.
int mm(const ReportGraphDrawRequest& request, double x) {
    // Rounding up keeps thin lines from vanishing: 0.1 mm at 4 pixels per millimetre is 0.4 and
    // becomes 1, where cutting it off would give a width of 0.
    return static_cast<int>(std::ceil(x * request.pixelsPerMm));
}

// The transition graph's legend margin, and the room between the plot and its labels and legend.
constexpr double kLegendMarginMm = 0.7;
constexpr double kLabelGapMm = 0.5;

// The width of the marker legend of the series, as DrawMarkerLegend lays it out.
int markerLegendWidth(platform::paint::PaintContext& pc, const QStringList& names,
                      const std::vector<SeriesStyle>& styles, const platform::paint::Font* font, double margin) {
    double widestName = 0;
    for (const QString& name : names) {
        widestName = std::max(widestName, static_cast<double>(pc.MeasureText(name, font, 0, false).width()));
    }
    double widestMarker = 0;
    for (const SeriesStyle& style : styles) {
        widestMarker = std::max(widestMarker,
                                static_cast<double>(pc.MeasureText(style.marker, style.markerFont, 0, false).width()));
    }
    return static_cast<int>(
        platform::paint::markerLegendBox(widestName, 0, widestMarker, static_cast<int>(names.size()), margin).width());
}

// The category of a period on the transition graph: the first, second or third term; -1 for the year.
int transitionCategory(int period) {
    // Codes 4 and 5 are the periods of a two-term class and share places 0 and 1 with codes 1 and
    // 2. The result is not limited to the class's number of terms: code 3 gives 2 in a two-term
    // class too, which drawTransitionGraph filters out.
    switch (period) {
        case 1:
        case 4:
            return 0;
        case 2:
        case 5:
            return 1;
        case 3:
            return 2;
        default:
            return -1;
    }
}

using ViewpointResults = std::map<int, std::vector<_stIndPointResult>>;

// Null covers both a page without results and a viewpoint without an entry. The pointer refers
// into the map passed in and is valid no longer than that entry.
const std::vector<_stIndPointResult>* resultsOf(const ViewpointResults* pupil, int viewpointCode) {
    if (!pupil) {
        return nullptr;
    }
    const auto found = pupil->find(viewpointCode);
    return found == pupil->end() ? nullptr : &found->second;
}

}  // namespace

// An id without a record draws nothing. That can happen when a page was rebuilt with fewer graphs
// and an old id is still asked for.
void CReportIndTransYRRslt::DrawGraphCell(const ReportGraphDrawRequest& request) const {
    if (!request.context) {
        return;
    }
    const auto found = m_graphs.find(request.graphId);
    if (found == m_graphs.end()) {
        return;
    }
    switch (found->second.kind) {
        case kYearBar:
            drawRateBar(request, found->second);
            break;
        case kYearTransition:
            drawTransitionGraph(request, found->second);
            break;
        case kYearRadar:
            drawRadarChart(request, found->second);
            break;
        default:
            break;
    }
}

// Leaves a margin of a hundredth of the width and a sixth of the height, rounded, but at least 1
// on each side. A cell of 200 by 30 gets margins of 2 and 5 and a bar area of 196 by 20. The bar's
// start, end, top and bottom are counted from that area's corner, not from the cell's.
void CReportIndTransYRRslt::drawRateBar(const ReportGraphDrawRequest& request, const YearGraphRecord& record) const {
    const QRect& cell = request.rect;
    const int insetX = std::max(1, cell.width() / 100);
    const int insetY = std::max(1, static_cast<int>(cell.height() / 6.0 + 0.5));
    const QRect inner = cell.adjusted(insetX, insetY, -insetX, -insetY);
    platform::paint::RateBarSettings bar;
    bar.enabled = true;
    bar.lineColour = 0;
    bar.lineWidth = 1;
    bar.barColour = record.colour;
    bar.start = 0;
    bar.end = inner.width();
    bar.barTop = 0;
    bar.barBottom = inner.height();
    bar.originX = inner.left();
    bar.originY = inner.top();
    bar.cell = cell;
    // A rate above 100 is drawn as 100, so the bar stays within its area. A row that got no result
    // still has the record's initial value of 0.
    request.context->DrawRateBar(bar, std::min(record.value, 100));
}

// Builds a line for each shown viewpoint and a last one for the total, with one value per term and
// -1 where there is none. names, styles and values grow together and must keep one entry per line
// in the same order, since graph and legend are both fed from them.
void CReportIndTransYRRslt::drawTransitionGraph(const ReportGraphDrawRequest& request,
                                                const YearGraphRecord& record) const {
    const _stIndTestSubjectPoints* subject = subjectOf(record.subjectCode);
    if (!subject) {
        return;
    }
    const int n = terms();
    const QStringList categories =
        n == store::classxml::kTwoTerms ? QStringList{u"前"_qs, u"後"_qs} : QStringList{u"１"_qs, u"２"_qs, u"３"_qs};
    const auto* pupil = pupilResults(request.page);
    const platform::paint::Font* font = request.font(kGraphFontSlot);

    QStringList names;
    std::vector<SeriesStyle> styles;
    std::vector<std::vector<int>> values;
    // The sums start at -1 so that no score at all can be told from a score of 0. Full marks need
    // no such sign, as 0 already means that no rate can be formed.
    std::vector<int> scores(static_cast<size_t>(n), -1);
    std::vector<int> fullMarks(static_cast<size_t>(n), 0);
    int place = 0;
    for (const _stIndPointName& point : subject->points) {
        // Counts the hidden viewpoints too, unlike k, which counts the viewpoint lines added so
        // far.
        const int position = place++;
        if (!viewpointShown(subject->subjectCode, point.viewpointName)) {
            continue;
        }
        const int k = static_cast<int>(styles.size());
        SeriesStyle style;
        style.lineWidth = mm(request, 0.2);
        style.markerFont = font;
        // From the eighth place on, the marker is ★ in the colour of the line before it, or
        // kLateFallbackColour when no line came before. Earlier places take look k: with one
        // viewpoint hidden ahead of it, the one at position 6 has k = 5 and gets ◎.
        if (position >= kLateViewpoint) {
            style.marker = QString::fromUtf16(kStar);
            style.colour = styles.empty() ? kLateFallbackColour : styles.back().colour;
        } else {
            const SeriesLook& look = kTransitionSeries[static_cast<size_t>(std::min(k, 6))];
            style.marker = QString::fromUtf16(look.marker);
            style.colour = look.colour;
        }
        names << u':' + point.viewpointName;
        styles.push_back(style);
        std::vector<int> series(static_cast<size_t>(n), -1);
        if (const std::vector<_stIndPointResult>* rows = resultsOf(pupil, point.viewpointCode)) {
            for (const _stIndPointResult& r : *rows) {
                const int category = transitionCategory(r.period);
                // Drops the year, whose category is -1, and a third term in a two-term class;
                // either would index outside the series.
                if (!owner().IsSubjectSelected(r.subjectCode) || category < 0 || category >= n) {
                    continue;
                }
                if (r.score >= 0) {
                    series[static_cast<size_t>(category)] = r.rate;
                }
                // An attitude viewpoint has its own line by now but stays out of the total's score
                // and full marks.
                if (isAttitude(r)) {
                    continue;
                }
                int& sum = scores[static_cast<size_t>(category)];
                if (r.score >= 0) {
                    sum = sum == -1 ? r.score : sum + r.score;
                }
                fullMarks[static_cast<size_t>(category)] += r.fullMarks;
            }
        }
        values.push_back(std::move(series));
    }
    std::vector<int> total(static_cast<size_t>(n), -1);
    for (int c = 0; c < n; ++c) {
        const int s = scores[static_cast<size_t>(c)];
        const int f = fullMarks[static_cast<size_t>(c)];
        // Without full marks or without a score the term stays at -1, and the test of f also
        // prevents a division by 0. Otherwise the percentage is cut to a whole number: 47 of 60 is
        // 78.3 and becomes 78.
        total[static_cast<size_t>(c)] = f == 0 || s == -1 ? -1 : s == 0 ? 0 : s * 100 / f;
    }
    names << QString::fromUtf16(kTotalSeries);
    styles.push_back({kTotalColour, mm(request, 0.2), 0, font, QString::fromUtf16(kStar)});
    values.push_back(std::move(total));

    const QRect& r = request.rect;
    const int c = std::max(1, r.width() / 5);
    const int d = std::max(1, r.height() / 10);
    // The scale's "100" stands half a line above the plot and the period labels a line and a half below it; in a
    // low cell the plot leaves them that room. The legend stands beside the plot, not on its axis.
    const int line = request.context->MeasureText(u"100"_qs, font, 0, false).height();
    const int gap = mm(request, kLabelGapMm);
    // In a cell 300 high, with text 20 high and a gap of 2, the room above is 30, a tenth of the
    // height, while the room below is 20 * 3 / 2 + 2 = 32.
    const int above = std::max(d, line / 2 + gap);
    const int below = std::max(d, line * 3 / 2 + gap);
    // The legend is measured before the plot is laid out because it can push the plot's right edge
    // inward. In a cell 450 wide the plot would stop 90 from the right; a legend 120 wide, with
    // its inset of 5 and a gap of 2, moves that to 127. Names, styles and margin must be the ones
    // given to the legend further down, or the reserved room is wrong.
    const int legendLeft = r.right() - r.width() / 90 -
                           markerLegendWidth(*request.context, names, styles, font, mm(request, kLegendMarginMm));
    const int right = std::min(r.right() - c, legendLeft - gap);
    PercentGraphLayout layout;
    layout.series = styles;
    layout.plot = QRectF(QPointF(r.left() + c / 2, r.top() + above), QPointF(right, r.bottom() - below));
    layout.font = font;
    layout.tick = mm(request, 1.5);
    CPercentGraph graph(names, categories);
    graph.SetLayout(layout);
    graph.Draw(*request.context, values);

    platform::paint::MarkerLegendSettings legend;
    legend.font = font;
    legend.anchor = 1;
    legend.boxPenColour = 0;
    legend.boxPenWidth = mm(request, 0.2);
    legend.names = std::vector<QString>(names.begin(), names.end());
    legend.markers = styles;
    // The legend's point lies a ninetieth of the cell inside the lower right corner; legendLeft
    // above allows for the same inset.
    legend.x = r.right() - r.width() / 90;
    legend.y = r.bottom() - r.height() / 90;
    legend.margin = mm(request, kLegendMarginMm);
    legend.boxBrushColour = request.dimmed ? kDimmedLegendBackground : kLegendBackground;
    request.context->DrawMarkerLegend(legend);
}

// Collects the rates by axis first and then picks the series that the class's terms call for.
// Unlike the transition graph it includes the year and takes only results with an opinion, as the
// table does.
void CReportIndTransYRRslt::drawRadarChart(const ReportGraphDrawRequest& request, const YearGraphRecord& record) const {
    const _stIndTestSubjectPoints* subject = subjectOf(record.subjectCode);
    if (!subject) {
        return;
    }
    const int n = terms();
    const auto* pupil = pupilResults(request.page);
    // 英語 keeps its 態度 axis even while the attitude is hidden elsewhere on the page.
    QStringList labels;
    std::vector<int> codes;
    for (const _stIndPointName& point : subject->points) {
        const bool englishAttitude = subject->subjectCode == kEnglishSubject &&
                                     point.viewpointName == store::classxml::kEnglishAttitudeViewpointName;
        if (englishAttitude ? mergeSkips(point.viewpointName)
                            : !viewpointShown(subject->subjectCode, point.viewpointName)) {
            continue;
        }
        labels << point.viewpointName;
        codes.push_back(point.viewpointCode);
    }
    // Year, first, second, third period, one value per axis.
    std::array<std::vector<int>, 4> lists;
    // Sized to the axes up front so that the loops below can index them directly; an axis without
    // a result keeps its -1.
    for (std::vector<int>& list : lists) {
        list.assign(codes.size(), -1);
    }
    const int lastPeriod = n == store::classxml::kTwoTerms ? 5 : 3;
    for (size_t axis = 0; axis < codes.size(); ++axis) {
        const std::vector<_stIndPointResult>* rows = resultsOf(pupil, codes[axis]);
        if (!rows) {
            continue;
        }
        // The ascending order matters in a two-term class, where codes 1 and 4 share list 1 and
        // codes 2 and 5 share list 2: the later code, 4 or 5, wins. Code 3 would land in list 3,
        // which a two-term chart does not draw.
        for (int period = 0; period <= lastPeriod; ++period) {
            for (const _stIndPointResult& r : *rows) {
                if (r.period != period || !owner().IsSubjectSelected(r.subjectCode) || !r.hasOpinion) {
                    continue;
                }
                const int list = period == 0 ? 0 : transitionCategory(period) + 1;
                lists[static_cast<size_t>(list)][axis] = r.rate;
            }
        }
    }
    QStringList seriesNames;
    std::vector<PenSettings> pens;
    std::vector<std::vector<int>> seriesValues;
    // Adds name, pen and values in one go, so the three lists stay the same length and in the same
    // order.
    const auto addSeries = [&](const RadarSeries& s, const std::vector<int>& values) {
        seriesNames << QString::fromUtf16(s.name);
        pens.push_back({s.colour, mm(request, 0.2), 0});
        seriesValues.push_back(values);
    };
    // The lists hold the year first, but the chart and its legend name it last, after the terms in
    // order.
    if (n == store::classxml::kTwoTerms) {
        addSeries(kTwoTermRadar[0], lists[1]);
        addSeries(kTwoTermRadar[1], lists[2]);
        addSeries(kTwoTermRadar[2], lists[0]);
    } else {
        addSeries(kThreeTermRadar[0], lists[1]);
        addSeries(kThreeTermRadar[1], lists[2]);
        addSeries(kThreeTermRadar[2], lists[3]);
        addSeries(kThreeTermRadar[3], lists[0]);
    }

    const QRect& r = request.rect;
    RadarLayout layout;
    // Dividing by 3.2 makes the circle 62.5% of the cell's shorter side. A side of 320 gives a
    // radius of 100, which leaves 60 at either end for the axis labels.
    layout.radius = static_cast<int>(std::min(r.width(), r.height()) / 3.2);
    layout.labelFont = request.font(kRadarLabelSlot);
    layout.seriesPens = pens;
    layout.reference = {kRadarReferenceColour, mm(request, 0.3), 2};
    layout.axis = {0, mm(request, 0.1), 0};
    layout.centreX = r.left() + std::max(1, r.width() / 2);
    layout.centreY = r.top() + std::max(1, r.height() / 2);
    CRadarChart chart(labels, seriesNames);
    chart.SetLayout(layout);
    chart.Draw(*request.context, seriesValues);

    platform::paint::LineLegendSettings legend;
    legend.font = request.font(kGraphFontSlot);
    legend.anchor = 2;
    legend.boxPenColour = 0;
    legend.boxPenWidth = mm(request, 0.1);
    legend.names = std::vector<QString>(seriesNames.begin(), seriesNames.end());
    // The legend takes the same pens as the chart, so its samples match the lines. It stands at
    // the upper right corner, a ninetieth of the cell inside.
    legend.pens = pens;
    legend.x = r.right() - r.width() / 90;
    legend.y = r.top() + r.height() / 90;
    legend.margin = mm(request, 2);
    legend.boxBrushColour = request.dimmed ? kDimmedLegendBackground : kLegendBackground;
    request.context->DrawLineLegend(legend);
}

}  // namespace records
