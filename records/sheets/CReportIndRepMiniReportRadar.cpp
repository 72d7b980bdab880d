/*
 * Lays out and fills a page of subject panels set in pairs side by side, each with a radar chart,
 * a table of viewpoint rates closed by an average row and, if the options ask for it, an opinion
 * column. Panels() turns the viewpoint subjects into row and column positions, and the row height,
 * border, merge and body steps each call it again instead of storing its result. They therefore
 * agree only while the subjects, the options and the owner's selection stay the same during a
 * build. ShowPupil builds the page before showing it, and the drawing overrides later paint the
 * charts and the legend that SetupBody attached to cells.
 */
#include "records/sheets/CReportIndRepMiniReportRadar.h"

#include "classcontext/CClassContext.h"
#include "common/ExactRates.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "records/data/CIndRepTermEndOpinion.h"
#include "records/sheets/PupilSheetOwner.h"
#include "records/sheets/SheetFontStyles.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportOwner.h"
#include "reports/book/ReportView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace records {

using namespace reports;

namespace {

// The lowest byte is red and the highest blue, so 0x0000FF is red and 0x8B0000 a dark blue.
constexpr ColorRef kRadarWhite = 0xFFFFFF;
constexpr ColorRef kRadarBlack = 0x000000;
constexpr ColorRef kRadarRed = 0x0000FF;
constexpr ColorRef kRadarDarkBlue = 0x8B0000;
constexpr int kRadarCentred = kFormatCentre | kFormatMiddle;
constexpr int kAllSides = kSideTop | kSideBottom | kSideLeft | kSideRight;

// Rows 0 and 1 hold the title and the pupil line; row 2 is the thin spacer above the first pair,
// whose name row is therefore 3.
constexpr int kFirstPairRow = 2;
// Column offsets inside a panel add up from these widths: names start at 13, rates at 13 + 3 = 16
// and the opinion at 16 + 2 = 18. The setup steps also write 13, 16 and 18 as literals, so a
// changed width must be carried over to them.
constexpr int kChartColumns = 13;
constexpr int kNameColumns = 3;
constexpr int kRateColumns = 2;
constexpr int kPupilLineColumns = 37;
constexpr int kLegendColumns = 19;

struct RadarFont {
    int slot;
    int size;  // tenths of a point
    int style;
};
// Sizes are in tenths, so 155 is 15.5 points. Slot 2 is not set here.
constexpr std::array<RadarFont, 6> kRadarFonts{{{0, 155, kSheetBold},
                                                {1, 250, kSheetBold},
                                                {3, 120, kSheetPlain},
                                                {4, 80, kSheetPlain},
                                                {5, 115, kSheetSecondFace},
                                                {6, 120, kSheetPlain}}};

constexpr CellDescriptor kRadarTitle{0, 0, nullptr, kRadarCentred, kRadarRed, kRadarWhite, 0};
constexpr CellDescriptor kRadarPupil{0, 1, nullptr, kFormatRight | kFormatMiddle, kRadarWhite, kRadarBlack, 0};
// Column and row are -1 in the descriptors used once per panel or table row, because SetupBody
// passes the position with each call; the title and the pupil line carry their own.
constexpr CellDescriptor kRadarSubject{-1, -1, nullptr, kRadarCentred, kRadarDarkBlue, kRadarWhite, 1};
constexpr CellDescriptor kRadarCell{-1, -1, nullptr, kRadarCentred, kRadarWhite, kRadarBlack, 3};
// A viewpoint name longer than its column (知識・技能) wraps and shrinks to stay whole.
constexpr CellDescriptor kRadarViewpoint{-1,          -1,          nullptr, kRadarCentred | kFormatWrap | kFormatShrink,
                                         kRadarWhite, kRadarBlack, 3};
constexpr CellDescriptor kRadarWrapped{-1, -1, nullptr, kRadarCentred | kFormatWrap, kRadarWhite, kRadarBlack, 3};
constexpr CellDescriptor kRadarOpinion{-1, -1, nullptr, kFormatWrap, kRadarWhite, kRadarBlack, 5};

// Gives the name under which the attitude viewpoint is recognised: codes 504 to 506 use one
// wording, the rest the other.
QString AttitudeNameOf(int viewpointCode) {
    return viewpointCode >= 504 && viewpointCode <= 506 ? u"態度"_qs : u"関意態"_qs;
}

}  // namespace

CReportIndRepMiniReportRadar::CReportIndRepMiniReportRadar(CReportBook& book, const ReportSource& source,
                                                           ReportView* view, const PupilSheetOwner& owner,
                                                           const CDbPersonalPointReport* viewpoints)
    : CReportMiniReportBase(book, source, view, owner) {
    SetViewpointSource(viewpoints);
    SetPrintDateAndPageNumber(true, false);
    SetLandscape();
}

// Decides whether column offset 18 is framed, merged and filled; the border, merge and body steps
// all ask here so that they stay in step.
bool CReportIndRepMiniReportRadar::withOpinion() const {
    return options().material == kMiniRadarWithOpinion;
}

// Panels() reads m_viewpointSubjects, so the subjects have to be in place before a setup step asks
// for the layout.
void CReportIndRepMiniReportRadar::PrepareData() {
    CopyViewpointSubjects();
}

// Decides which viewpoints get a table row, and so how tall a panel can grow. The chart is built
// from the whole subject block and does not go through this filter.
bool CReportIndRepMiniReportRadar::tableListsViewpoint(int subjectCode, const _stPointReportItem& viewpoint) const {
    // The match is on the exact text, so an attitude viewpoint stored under another spelling stays
    // in the table even when attitude is switched off.
    if (!attitudeShown() && viewpoint.viewpointName == AttitudeNameOf(viewpoint.viewpointCode)) {
        return false;
    }
    return !LanguageMergeHides(subjectCode, viewpoint.viewpointCode) &&
           owner().IsViewpointShown(subjectCode, viewpoint.viewpointCode);
}

// Returns the selected subjects in their stored order, the first of each pair on the left. The
// panels point into m_viewpointSubjects, so the result must not outlive a change to that vector.
std::vector<CReportIndRepMiniReportRadar::Panel> CReportIndRepMiniReportRadar::Panels() const {
    std::vector<Panel> panels;
    for (const _stPointReportSubject& block : m_viewpointSubjects) {
        if (!owner().IsSubjectSelected(block.subjectCode)) {
            continue;
        }
        Panel panel;
        panel.block = &block;
        for (const _stPointReportItem& v : block.viewpoints) {
            if (tableListsViewpoint(block.subjectCode, v)) {
                panel.listed.push_back(&v);
            }
        }
        panels.push_back(std::move(panel));
    }
    // Each pair of panels is as tall as its longer table: every listed viewpoint keeps a row above the average.
    int a = 0;
    for (size_t i = 0; i < panels.size(); i += 2) {
        int rows = baseRows();
        // The bound at panels.size() covers an odd number of subjects: with three, the last pair
        // holds a single left panel.
        for (size_t k = i; k < std::min(i + 2, panels.size()); ++k) {
            rows = std::max(rows, static_cast<int>(panels[k].listed.size()) + 1);
        }
        for (size_t k = i; k < std::min(i + 2, panels.size()); ++k) {
            Panel& p = panels[k];
            p.column = k == i ? 0 : rightPanel();
            p.nameRow = kFirstPairRow + a + 1;
            p.headingRow = p.nameRow + 1;
            p.firstViewpointRow = p.headingRow + 1;
            // rows counts the average row too. With rows = 5, the first pair has its name in row
            // 3, its heading in row 4, viewpoints from row 5 and the average in row 9.
            p.averageRow = p.firstViewpointRow + rows - 1;
        }
        // The 3 stands for the spacer, name and heading rows. After a first pair with rows = 5 the
        // offset is 8, so the next name row is 2 + 8 + 1 = 11 and row 10 is left as the spacer.
        a += 3 + rows;
    }
    return panels;
}

// Both panels of a pair share one average row, so the last panel gives the bottom of the page even
// when it stands on the left. The row returned is a spacer; the legend goes one below it.
int CReportIndRepMiniReportRadar::endRow(const std::vector<Panel>& panels) const {
    return panels.empty() ? kFirstPairRow : panels.back().averageRow + 1;
}

// True as soon as one subject that gets a panel has a rated total; entries with subject code -1
// are passed over, and without a unit source the answer is false.
bool CReportIndRepMiniReportRadar::AveragesAPanel() const {
    if (!unitSource()) {
        return false;
    }
    const CDbPersonalUnitReport& unit = *unitSource();
    return std::any_of(unit.subjects().begin(), unit.subjects().end(), [&](const _stUnitReportSubject& s) {
        return s.subjectCode != -1 && DrawsViewpointPanel(s.subjectCode) && unit.SomeTotalRated(s.subjectCode);
    });
}

// The figure comes from the pupil's unit total, not from the viewpoint rates listed above it, so
// it need not equal their mean. An empty result, as for a subject missing from the unit source, is
// printed as a dash.
std::optional<int> CReportIndRepMiniReportRadar::SubjectAverage(int subjectCode) const {
    if (!unitSource()) {
        return std::nullopt;
    }
    for (const _stUnitReportSubject& s : unitSource()->subjects()) {
        if (s.subjectCode != subjectCode) {
            continue;
        }
        return PupilSubjectTotal(s, absentCountsAsZero()).Percent();
    }
    return std::nullopt;
}

int CReportIndRepMiniReportRadar::SetupFonts() {
    for (const RadarFont& f : kRadarFonts) {
        book()->SetFontSlot(f.slot, f.size, f.style);
    }
    return 0;
}

int CReportIndRepMiniReportRadar::SetupColumnWidths() {
    CReportBook& b = *book();
    const int p = currentPage();
    const int columns = rightPanel() + panelColumns();
    for (int column = 0; column < columns; ++column) {
        const int inPanel = column >= rightPanel() ? column - rightPanel() : column;
        // The gap between the panels is tested first: where a panel is 18 columns wide, the gap is
        // itself column 18 and would otherwise get the opinion width of 40.
        if (column == panelColumns()) {
            b.SetColumnWidth(p, column, 1);
        } else {
            b.SetColumnWidth(p, column, inPanel == 18 ? 40 : 5);
        }
    }
    m_lastColumn = columns;
    return 0;
}

int CReportIndRepMiniReportRadar::SetupRowHeights() {
    CReportBook& b = *book();
    const int p = currentPage();
    b.SetRowHeight(p, 0, 8);
    b.SetRowHeight(p, 1, 8);
    const std::vector<Panel> panels = Panels();
    // The two panels of a pair share their rows, so the right one sets the same heights again.
    for (const Panel& panel : panels) {
        b.SetRowHeight(p, panel.nameRow - 1, 1);
        b.SetRowHeight(p, panel.nameRow, 10);
        b.SetRowHeight(p, panel.headingRow, 10);
        for (int row = panel.firstViewpointRow; row < panel.averageRow; ++row) {
            b.SetRowHeight(p, row, attitudeShown() ? 9 : 10);
        }
        b.SetRowHeight(p, panel.averageRow, attitudeShown() ? 6 : 10);
    }
    const int end = endRow(panels);
    b.SetRowHeight(p, end, 1);
    b.SetRowHeight(p, end + 1, 10);
    return 0;
}

int CReportIndRepMiniReportRadar::SetupBorders() {
    CReportBook& b = *book();
    const int p = currentPage();
    for (const Panel& panel : Panels()) {
        const int c = panel.column;
        b.SetFrameBorder(p, c, panel.nameRow, c + panelColumns() - 1, panel.nameRow, kAllSides, kBorderThin);
        b.SetFrameBorder(p, c, panel.headingRow, c + kChartColumns - 1, panel.headingRow, kAllSides, kBorderThin);
        b.SetFrameBorder(p, c + 13, panel.headingRow, c + 15, panel.headingRow, kAllSides, kBorderThin);
        b.SetFrameBorder(p, c + 16, panel.headingRow, c + 17, panel.headingRow, kAllSides, kBorderThin);
        // One frame encloses the whole chart area down to the average row, while the name and rate
        // cells are framed row by row, including rows left blank in the shorter table of a pair.
        b.SetFrameBorder(p, c, panel.firstViewpointRow, c + kChartColumns - 1, panel.averageRow, kAllSides,
                         kBorderThin);
        for (int row = panel.firstViewpointRow; row <= panel.averageRow; ++row) {
            b.SetFrameBorder(p, c + 13, row, c + 15, row, kAllSides, kBorderThin);
            b.SetFrameBorder(p, c + 16, row, c + 17, row, kAllSides, kBorderThin);
        }
        if (withOpinion()) {
            b.SetFrameBorder(p, c + 18, panel.headingRow, c + 18, panel.headingRow, kAllSides, kBorderThin);
            b.SetFrameBorder(p, c + 18, panel.firstViewpointRow, c + 18, panel.averageRow, kAllSides, kBorderThin);
        }
    }
    return 0;
}

int CReportIndRepMiniReportRadar::SetupMerges() {
    CReportBook& b = *book();
    const int p = currentPage();
    const int n = static_cast<int>(Title().size());
    // The title's span grows with its length between 8 and 18 columns: 5 characters take 8, 10
    // take 13, and 16 or more take 18.
    b.MergeCells(p, 0, 0, n <= 5 ? 8 : (n > 15 ? 18 : n + 3), 1);
    b.MergeCells(p, 0, 1, kPupilLineColumns, 1);
    const std::vector<Panel> panels = Panels();
    for (const Panel& panel : panels) {
        const int c = panel.column;
        // Undoes the - 1 used for averageRow in Panels(), so the chart and opinion cells cover the
        // average row as well.
        const int rows = panel.averageRow - panel.firstViewpointRow + 1;
        b.MergeCells(p, c, panel.nameRow, panelColumns(), 1);
        b.MergeCells(p, c, panel.headingRow, kChartColumns, 1);
        b.MergeCells(p, c + 13, panel.headingRow, kNameColumns, 1);
        b.MergeCells(p, c + 16, panel.headingRow, kRateColumns, 1);
        b.MergeCells(p, c, panel.firstViewpointRow, kChartColumns, rows);
        if (withOpinion()) {
            b.MergeCells(p, c + 18, panel.firstViewpointRow, 1, rows);
        }
        for (int row = panel.firstViewpointRow; row <= panel.averageRow; ++row) {
            b.MergeCells(p, c + 13, row, kNameColumns, 1);
            b.MergeCells(p, c + 16, row, kRateColumns, 1);
        }
    }
    if (!panels.empty()) {
        // The legend graph is attached to this same cell in SetupBody; column and row must match
        // there.
        b.MergeCells(p, 1, endRow(panels) + 1, kLegendColumns, 1);
    }
    return 0;
}

int CReportIndRepMiniReportRadar::SetupHeadings() {
    PutCell(kRadarTitle, Title());
    PutCellWithOffsets(kRadarPupil, PupilLine(), 0, 1, -1, 0);
    if (CReportCell* cell = book()->GetCell(currentPage(), 0, 0, false)) {
        cell->floatFlags = 8;
    }
    if (CReportCell* cell = book()->GetCell(currentPage(), 0, 1, false)) {
        cell->floatFlags = 10;
    }
    return 0;
}

int CReportIndRepMiniReportRadar::SetupBody() {
    const int p = currentPage();
    const std::vector<Panel> panels = Panels();
    const classcontext::_stPupilInfo& pupil = PagePupil();
    const bool withMarker = options().marker == kMiniClassAverage || options().marker == kMiniExpectedScore;
    // Chart ids run on from kMiniChartIds, one per panel in panel order, apart from the legend's
    // own id.
    int chartId = kMiniChartIds;
    bool markerDrawn = false;
    for (const Panel& panel : panels) {
        const int c = panel.column;
        const int code = panel.block->subjectCode;
        PutCell(kRadarSubject, SubjectHeading(code), c, panel.nameRow);
        PutCell(kRadarCell, u"レーダーチャート"_qs, c, panel.headingRow);
        PutCell(kRadarCell, u"観点"_qs, c + 13, panel.headingRow);
        PutCell(kRadarWrapped, u"到達度%"_qs, c + 16, panel.headingRow);
        std::unique_ptr<MiniReportGraphData> chart = ViewpointGraph(*panel.block, withMarker);
        // Must be read before the chart is moved into the book on the next line, which leaves the
        // pointer null. One chart with marker values is enough for the legend to explain the
        // marker.
        markerDrawn = markerDrawn || !chart->markerValues.empty();
        book()->AddCellGraph(p, c, panel.firstViewpointRow, chartId++, std::move(chart));
        if (withOpinion()) {
            PutCell(kRadarCell, u"所見"_qs, c + 18, panel.headingRow);
            const QString opinion = opinions() ? opinions()->GetOpinion(pupil.pupilId, TermCode(), code) : QString();
            // Carriage returns are dropped so that line breaks stored as CR LF leave a single line
            // feed. The removal works on a copy because it edits the string in place.
            PutCellWithOffsets(kRadarOpinion, QString(opinion).remove(u'\r'), c + 18, panel.firstViewpointRow, 1.6, 0);
        }
        const int t = options().termIndex;
        int row = panel.firstViewpointRow;
        for (const _stPointReportItem* v : panel.listed) {
            PutCell(kRadarViewpoint, v->viewpointName, c + 13, row);
            // -1 means that no rate was found, so a real rate of 0 still prints as 0 and only a
            // negative value becomes a dash.
            int rate = -1;
            // The term index picks a column of pupilRates; outside the range nothing is read and
            // each rate shows a dash.
            if (t >= 0 && t < kPointReportColumns) {
                for (const _stPointReportItem& r : panel.block->pupilRates[static_cast<size_t>(t)]) {
                    // Rates are matched by code, not by position, because the listed viewpoints
                    // are a filtered subset. If a code occurs twice, the later entry wins.
                    if (r.viewpointCode == v->viewpointCode) {
                        rate = r.value;
                    }
                }
            }
            PutCell(kRadarCell, rate < 0 ? u"-"_qs : QString::number(rate), c + 16, row);
            ++row;
        }
        // The average always sits in the pair's shared last row, so a shorter table leaves blank
        // rows between its last viewpoint and this one.
        PutCell(kRadarCell, u"平均"_qs, c + 13, panel.averageRow);
        const std::optional<int> average = SubjectAverage(code);
        PutCell(kRadarCell, average ? QString::number(*average) : u"-"_qs, c + 16, panel.averageRow);
    }
    // Without panels there is neither a chart to explain nor a merged legend cell, as SetupMerges
    // applies the same test.
    if (!panels.empty()) {
        auto legend = std::make_unique<MiniReportGraphData>();
        legend->markerDrawn = markerDrawn;
        book()->AddCellGraph(p, 1, endRow(panels) + 1, kMiniLegendId, std::move(legend));
    }
    return 0;
}

void CReportIndRepMiniReportRadar::AfterBuild() {
    book()->SetPrintTitles(currentPage(), 0, 2);
}

int CReportIndRepMiniReportRadar::ShowPupil(int pupilId) {
    BuildShownPage(pupilId);
    ShowBuiltPage(currentPage());
    // The page is built and shown whether or not a view is attached; only the zoom hint needs one.
    if (view()) {
        view()->SetZoomHint(100);
    }
    return 0;
}

void CReportIndRepMiniReportRadar::DrawViewpointChart(const ReportGraphDrawRequest& request) const {
    // The size follows the drawn width and is rounded up to whole units: a width of 201 gives
    // 74.37, hence 75.
    DrawChart(request, request.font(4), static_cast<int>(std::ceil(0.37 * request.rect.width())));
}

void CReportIndRepMiniReportRadar::DrawLegend(const ReportGraphDrawRequest& request) const {
    DrawChartLegend(request, request.font(6), request.rect.left(), request.rect.top() + 2,
                    std::ceil(0.1 * request.rect.width()));
}

}  // namespace records
