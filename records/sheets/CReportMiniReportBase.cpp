/*
 * Fills a pupil's mini report card and draws its graph cells, leaving the layout to derived
 * classes. A build first settles which pupil the page belongs to, then lets PrepareData gather the
 * data, runs the common page build and ends with AfterBuild. Graph cells are drawn through
 * DrawGraph, which picks a drawing hook by id; the hooks can use the chart and legend helpers here
 * with a record made by ViewpointGraph. The sources, options and opinions are borrowed pointers,
 * so they must stay alive while the card uses them. Throughout, -1 stands for a rate that does not
 * exist.
 */
#include "records/sheets/CReportMiniReportBase.h"

#include "classcontext/CClassContext.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/text/WholeCharacters.h"
#include "records/data/CDbIndividualRecord.h"
#include "records/data/CDbPersonalPointReport.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "records/data/CIndRepTermEndOpinion.h"
#include "records/sheets/CReportPersonalBase.h"
#include "records/sheets/PupilSheetOwner.h"
#include "reports/book/CRadarChart.h"
#include "reports/book/ReportOwner.h"
#include "store/ClassValues.h"

#include <algorithm>
#include <cmath>

namespace records {

using namespace reports;

namespace {

constexpr int kJapanese = 10;
constexpr int kEnglish = 50;
// LanguageMergeHides leaves either the first two of these viewpoints or the third, so a chart does
// not show the merged viewpoint beside its parts.
constexpr int kKanji = store::classxml::kKanjiViewpoint;
constexpr int kKotoba = store::classxml::kWordsViewpoint;
constexpr int kGengo = store::classxml::kLanguageViewpoint;
constexpr char16_t kAttitudeName[] = u"関意態";
constexpr char16_t kSeriesName[] = u"得点";
constexpr char16_t kClassAverageName[] = u"学級平均";
constexpr char16_t kExpectedScoreName[] = u"期待得点";

// The chart's grid is dark blue, the pupil's line green; the marker series is a dashed dark blue line.
constexpr ColorRef kGridColour = 0x8B0000;
// A ColorRef keeps blue in the high byte and red in the low one, so 0x8B0000 is a blue and not a
// red.
constexpr ColorRef kPupilColour = 0x008000;
// Both widths are in millimetres; the pens multiply them by the device's pixels per millimetre.
constexpr double kGridWidth = 0.3;
constexpr double kPupilWidth = 0.2;

// A missing viewpoint and a negative value both come back as -1, while a rate of 0 stays 0 and
// counts as a real figure.
int rateOf(const std::vector<_stPointReportItem>& items, int viewpointCode) {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const _stPointReportItem& i) { return i.viewpointCode == viewpointCode; });
    return found == items.end() || found->value < 0 ? -1 : found->value;
}

// Rounds to the nearest pixel: at 12 pixels per mm, 3.6 becomes 4, and below about 1.7 pixels per
// mm the width becomes 0.
PenSettings gridPen(double pixelsPerMm) {
    return {kGridColour, static_cast<int>(std::lround(kGridWidth * pixelsPerMm)), platform::paint::PS_SOLID};
}
// Same width as the grid, but held to at least one pixel: at 1 pixel per mm, 0.3 rounds to 0 and
// is raised to 1.
PenSettings markerPen(double pixelsPerMm) {
    return {kGridColour, std::max(1, static_cast<int>(std::lround(kGridWidth * pixelsPerMm))),
            platform::paint::PS_DASH};
}
// Rounding up gives at least one pixel at any positive resolution: 0.8 becomes 1 at 4 pixels per
// mm, and 2.4 becomes 3 at 12.
PenSettings pupilPen(double pixelsPerMm) {
    return {kPupilColour, static_cast<int>(std::ceil(kPupilWidth * pixelsPerMm)), platform::paint::PS_SOLID};
}

}  // namespace

CReportMiniReportBase::CReportMiniReportBase(CReportBook& book, const ReportSource& source, ReportView* view,
                                             const PupilSheetOwner& owner)
    : CReportBase(book, source, view), m_owner(owner) {
    // Starts from the pages the book already has, so only the missing ones are added: a book with
    // one page gains pages 1 to 98.
    for (int page = book.pageCount(); page < kPupilPages; ++page) {
        book.InsertPage(page);
    }
}

// Keeps the pointers without copying what they point to. Each may be null: without options the
// built-in defaults apply, without expected rates there is no expected-score marker, and without
// opinions none counts as written.
void CReportMiniReportBase::SetSources(const std::vector<_stIndExpectedRate>* expected,
                                       const MiniReportOptions* options, const CIndRepTermEndOpinion* opinions) {
    m_expected = expected;
    m_options = options;
    m_opinions = opinions;
}

int CReportMiniReportBase::BuildShownPage(int pupilId) {
    // The pupil must be registered before the build, because BuildPage asks m_pages whose page it
    // is building.
    m_pages.Showing(pupilId);
    const int page = PupilPages::ShownPageOf(classContext().roster(), pupilId);
    BuildPage(page);
    return page;
}

// m_built has to be set before PrepareData, since PagePupil and PupilLine read it. AfterBuild runs
// whatever the page build returned, and that result is what the caller gets.
int CReportMiniReportBase::BuildPage(int page) {
    m_built = m_pages.Build(classContext().roster(), page);
    setCurrentPage(page);
    PrepareData();
    const int result = CReportBase::BuildPage(page);
    AfterBuild();
    return result;
}

// Clearing first keeps an earlier build's blocks from surviving when there is no source. A subject
// without a block is left out with no gap, so a position in the list does not identify a subject;
// look it up by its code.
void CReportMiniReportBase::CopyViewpointSubjects() {
    m_viewpointSubjects.clear();
    if (!m_viewpointSource) {
        return;
    }
    for (const int code : kCardSubjects) {
        if (const _stPointReportSubject* block = m_viewpointSource->FindBlock(code)) {
            m_viewpointSubjects.push_back(*block);
        }
    }
}

// Depends on the pupil id stored by the last BuildPage, so it is meaningful only from that point
// on.
const classcontext::_stPupilInfo& CReportMiniReportBase::PagePupil() const {
    return classContext().roster().FindByPupilId(m_built.pupilId);
}

// The name is put in last, so a percent sign followed by a digit inside it is not taken for a
// placeholder.
QString CReportMiniReportBase::PupilLine() const {
    const classcontext::_stPupilInfo& pupil = PagePupil();
    const classcontext::ClassHeader& header = classContext().screen().header;
    return QStringLiteral("%1年%2組%3番 %4")
        .arg(header.grade)
        .arg(header.className)
        .arg(m_built.number)
        .arg(pupil.name);
}

QString CReportMiniReportBase::SubjectHeading(int subjectCode) const {
    const QString name = classContext().GetSubjectName(subjectCode);
    return name.size() == 2 ? name.left(1) + QChar(0x3000) + name.mid(1) : name;
}

// The options hold a position in the term list, not a code. A position outside the list gives 0.
int CReportMiniReportBase::TermCode() const {
    const std::vector<classcontext::_stTermInfo>& terms = classContext().screen().termSelection;
    const int t = options().termIndex;
    return t >= 0 && t < static_cast<int>(terms.size()) ? terms[static_cast<size_t>(t)].termCode : 0;
}

// The title is cut to kMiniTitleLength characters before the test for emptiness, so the default
// replaces whatever is empty after the cut.
QString CReportMiniReportBase::Title() const {
    const QString title = platform::text::cutCharacters(options().title, kMiniTitleLength);
    return title.isEmpty() ? QString::fromUtf16(kMiniReportTitle) : title;
}

bool CReportMiniReportBase::RatesATickedUnit() const {
    return m_unitSource &&
           m_unitSource->RatesAUnitOf([this](int subjectCode) { return m_owner.IsSubjectSelected(subjectCode); });
}

bool CReportMiniReportBase::RatesATickedViewpoint() const {
    // This index picks a column of classAverages below, so it must be checked against the column
    // count first.
    const int t = options().termIndex;
    if (!m_viewpointSource || t < 0 || t >= kPointReportColumns) {
        return false;
    }
    for (const _stPointReportSubject& block : m_viewpointSource->blocks()) {
        if (block.subjectCode == -1 || !m_owner.IsSubjectSelected(block.subjectCode)) {
            continue;
        }
        // An entry for the viewpoint in the class's list is enough here; its value is not looked
        // at. The source is then asked whether a carried pupil has a rate of his own.
        const std::vector<_stPointReportItem>& rates = block.classAverages[static_cast<size_t>(t)];
        for (const _stPointReportItem& v : block.viewpoints) {
            // The charts draw the pupil's rates: the class's alone draws nothing on a page handed out.
            if (ChartShowsViewpoint(block.subjectCode, v) &&
                std::any_of(rates.begin(), rates.end(),
                            [&](const _stPointReportItem& r) { return r.viewpointCode == v.viewpointCode; }) &&
                m_viewpointSource->RatesForACarriedPupil(block.subjectCode, t, v.viewpointCode)) {
                return true;
            }
        }
    }
    return false;
}

// The term goes along as its code, not as the position held in the options.
bool CReportMiniReportBase::WritesAnOpinionOf(const std::function<bool(int subjectCode)>& drawn) const {
    return m_opinions && m_opinions->HasWrittenOpinion(TermCode(), drawn);
}

// Uses the same subject list and block lookup as CopyViewpointSubjects, with the tick as an extra
// condition. Change the two together, or a panel could be expected for a subject that has no
// copied block.
bool CReportMiniReportBase::DrawsViewpointPanel(int subjectCode) const {
    return m_viewpointSource && m_owner.IsSubjectSelected(subjectCode) &&
           std::find(kCardSubjects.begin(), kCardSubjects.end(), subjectCode) != kCardSubjects.end() &&
           m_viewpointSource->FindBlock(subjectCode) != nullptr;
}

// The attitude viewpoint is recognised by its name, so a differently spelled name would escape
// this switch. ViewpointGraph and RatesATickedViewpoint both ask here, which keeps the charts and
// the test for something to show in agreement.
bool CReportMiniReportBase::ChartShowsViewpoint(int subjectCode, const _stPointReportItem& viewpoint) const {
    if (!m_attitudeShown && subjectCode != kEnglish && viewpoint.viewpointName == QString::fromUtf16(kAttitudeName)) {
        return false;
    }
    return !LanguageMergeHides(subjectCode, viewpoint.viewpointCode) &&
           m_owner.IsViewpointShown(subjectCode, viewpoint.viewpointCode);
}

bool CReportMiniReportBase::LanguageMergeHides(int subjectCode, int viewpointCode) const {
    if (subjectCode != kJapanese) {
        return false;
    }
    const bool merged = classContext().applicationState().languageAndKanji;
    return merged ? (viewpointCode == kKanji || viewpointCode == kKotoba) : viewpointCode == kGengo;
}

// Gives the marker's value on one axis, or -1 when there is none. Class averages come from the
// copied blocks, so CopyViewpointSubjects must have run first.
int CReportMiniReportBase::markerValue(int subjectCode, const _stPointReportItem& viewpoint) const {
    const int t = options().termIndex;
    if (options().marker == kMiniClassAverage) {
        const auto found = std::find_if(m_viewpointSubjects.begin(), m_viewpointSubjects.end(),
                                        [&](const _stPointReportSubject& b) { return b.subjectCode == subjectCode; });
        if (found == m_viewpointSubjects.end() || t < 0 || t >= kPointReportColumns) {
            return -1;
        }
        return rateOf(found->classAverages[static_cast<size_t>(t)], viewpoint.viewpointCode);
    }
    if (options().marker == kMiniExpectedScore && m_expected) {
        // Expected scores are matched by term code, whereas the class averages above are indexed
        // by the term's position.
        const int period = TermCode();
        for (const _stIndExpectedRate& r : *m_expected) {
            if (r.subjectCode == subjectCode && r.viewpointCode == viewpoint.viewpointCode && r.period == period) {
                return r.rate;
            }
        }
    }
    return -1;
}

// Labels, pupil values and markers grow together, one entry per charted viewpoint, with -1 filling
// a gap so that the positions keep matching. Of four viewpoints with one hidden, each list gets
// three entries.
std::unique_ptr<MiniReportGraphData> CReportMiniReportBase::ViewpointGraph(const _stPointReportSubject& block,
                                                                           bool withMarker) const {
    auto graph = std::make_unique<MiniReportGraphData>();
    const int t = options().termIndex;
    bool anyMarker = false;
    std::vector<int> markers;
    for (const _stPointReportItem& viewpoint : block.viewpoints) {
        if (!ChartShowsViewpoint(block.subjectCode, viewpoint)) {
            continue;
        }
        graph->labels << viewpoint.viewpointName;
        graph->pupilValues.push_back(t >= 0 && t < kPointReportColumns
                                         ? rateOf(block.pupilRates[static_cast<size_t>(t)], viewpoint.viewpointCode)
                                         : -1);
        const int marker = withMarker ? markerValue(block.subjectCode, viewpoint) : -1;
        anyMarker = anyMarker || marker >= 0;
        markers.push_back(marker);
    }
    // A marker series with no value at all is not drawn, and so the legend does not name it.
    if (anyMarker) {
        graph->markerValues = std::move(markers);
    }
    return graph;
}

void CReportMiniReportBase::DrawChart(const ReportGraphDrawRequest& request, const platform::paint::Font* font,
                                      int radius) {
    // The cast gives null for a missing record as well as for one of another type, and in both
    // cases nothing is drawn.
    const auto* data = dynamic_cast<const MiniReportGraphData*>(request.data);
    if (!data || !request.context || data->labels.isEmpty()) {
        return;
    }
    const bool withMarker = !data->markerValues.empty();
    QStringList series;
    RadarLayout layout;
    layout.radius = radius;
    layout.labelFont = font;
    layout.axis = gridPen(request.pixelsPerMm);
    layout.centreX = request.rect.center().x();
    layout.centreY = request.rect.center().y();
    // The outline of 100 % on every axis is the chart's grid.
    layout.reference = gridPen(request.pixelsPerMm);
    layout.drawReference = true;
    std::vector<std::vector<int>> values;
    // Names, pens and values are appended in the same order, since a series is known only by its
    // position in the three lists.
    if (withMarker) {
        series << QString::fromUtf16(kClassAverageName);
        layout.seriesPens.push_back(markerPen(request.pixelsPerMm));
        values.push_back(data->markerValues);
    }
    // The pupil's series is the last: the labels show its values.
    series << QString::fromUtf16(kSeriesName);
    layout.seriesPens.push_back(pupilPen(request.pixelsPerMm));
    values.push_back(data->pupilValues);
    CRadarChart chart(data->labels, series);
    chart.SetLayout(layout);
    // One 100 for each label: a chart of three viewpoints gets 100, 100, 100.
    chart.SetValues(std::vector<int>(static_cast<size_t>(data->labels.size()), 100));
    chart.Draw(*request.context, std::move(values));
}

// The legend is still drawn when the request has no record, only without the marker's entry. The
// same goes for a marker option that matches neither kind, because the name then stays empty.
void CReportMiniReportBase::DrawChartLegend(const ReportGraphDrawRequest& request, const platform::paint::Font* font,
                                            double x, double y, double sampleLength) const {
    if (!request.context) {
        return;
    }
    const auto* data = dynamic_cast<const MiniReportGraphData*>(request.data);
    const bool markerDrawn = data && data->markerDrawn;
    QString name;
    if (options().marker == kMiniClassAverage) {
        name = QString::fromUtf16(kClassAverageName);
    } else if (options().marker == kMiniExpectedScore) {
        name = QString::fromUtf16(kExpectedScoreName);
    }
    DrawRadarLegend(*request.context, font, name, markerPen(request.pixelsPerMm), pupilPen(request.pixelsPerMm), 0,
                    markerDrawn && !name.isEmpty(), sampleLength, x, y, std::ceil(request.pixelsPerMm));
}

// Each test is the upper bound of one id range, so the order must stay ascending: 999 is a unit
// bar, 1000 a chart, 1500 a list, and 2000 or more the legend. A hook that a card does not
// override draws nothing.
void CReportMiniReportBase::DrawGraph(const ReportGraphDrawRequest& request) const {
    const int id = request.graphId;
    if (id < 0) {
        return;
    }
    if (id < kMiniChartIds) {
        DrawUnitBar(request);
    } else if (id < kMiniListIds) {
        DrawViewpointChart(request);
    } else if (id < kMiniLegendId) {
        DrawViewpointList(request);
    } else {
        DrawLegend(request);
    }
}

}  // namespace records
