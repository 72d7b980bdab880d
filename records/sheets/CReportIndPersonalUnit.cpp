/*
 * Lays out one pupil's unit diagnosis sheet as a grid of cells and bar graphs. Two plans drive it:
 * columns() places the columns for the current reference and opinion choices, and layOutRows()
 * places a heading, the unit rows and perhaps a total row for each ticked subject. The setup
 * methods work both plans out afresh rather than storing them, so a change to either plan reaches
 * heights, borders, merges and contents together. SetupRowHeights must run before SetupMerges,
 * which closes its row breaks with the m_rowCount set there. Without data the row plan is empty,
 * and the subject loops do nothing.
 */
#include "records/sheets/CReportIndPersonalUnit.h"

#include "classcontext/CClassContext.h"
#include "classdata/EvaluationMarks.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "records/sheets/PupilSheetOwner.h"
#include "records/sheets/UnitBar.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportConstants.h"

namespace records {

using namespace reports;

namespace {

// The rows above the subjects are fixed. layOutRows starts at kFirstSubjectRow, so a row added to
// the head has to move that constant too.
constexpr int kTitleRow = 0;
constexpr int kPupilRow = 1;
constexpr int kSpacingRow = 2;
constexpr int kFirstSubjectRow = 3;
constexpr double kTitleHeight = 8;
constexpr double kSpacingHeight = 1;
constexpr double kHeadingHeight = 8;
constexpr double kTwoExampleRowHeight = 13;
constexpr double kRowHeight = 7;

// Widths are in millimetres.
constexpr double kNameWidth = 32;
constexpr double kNumberWidth = 9;
constexpr double kScaleWidth = 5;
constexpr double kOpinionWidth = 83;
// The bar's two columns: without opinions the first is narrower by 18 mm (and the second wider) beside several
// subjects; with opinions they are fixed.
constexpr double kGraphWideWithReference = 37;
// Without the reference column the bar takes over its 9 mm: 37 + 9 = 46 here, and 8 + 9 = 17 with
// opinions. The sheet so keeps its width: 32 + 4 x 9 + 37 + 75 + 5 = 185 mm without opinions, and
// 32 + 2 x 9 + 8 + 41 + 5 + 83 = 187 mm with them.
constexpr double kGraphWideAlone = 46;
constexpr double kGraphWideRest = 75;
constexpr double kGraphShift = 18;
constexpr double kGraphNarrowWithReference = 8;
constexpr double kGraphNarrowAlone = 17;
constexpr double kGraphNarrowRest = 41;
constexpr int kPupilHeadingColumns = 7;

// Colours hold red in the lowest byte and blue in the third, so 0x0000FF is red and 0xE0FFFF a
// light yellow, not a light cyan.
constexpr ColorRef kBlack = 0;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kHeadingFill = 0xE0FFFF;
constexpr ColorRef kTotalFill = 0xFFFFC0;

constexpr int kCentred = kFormatMiddle | kFormatCentre;
constexpr int kRightMiddle = kFormatMiddle | kFormatRight;

// A column or row of -1 is a place the caller gives when it puts the cell; the title and the pupil
// line carry their own.
constexpr CellDescriptor kSubjectHeading{-1, -1, nullptr, kCentred, kBlack, kWhite, 3};
constexpr CellDescriptor kHeading{-1, -1, nullptr, kCentred | kFormatWrap, kHeadingFill, kBlack, 0};
constexpr CellDescriptor kPlainHeading{-1, -1, nullptr, kCentred, kHeadingFill, kBlack, 0};
constexpr CellDescriptor kScaleMark{-1, -1, u"100%", kFormatBottom | kFormatCentre, kHeadingFill, kRed, 6};
constexpr CellDescriptor kUnitName{-1, -1, nullptr, kFormatWrap | kFormatMiddle, kWhite, kBlack, 0};
constexpr CellDescriptor kNumber{-1, -1, nullptr, kRightMiddle, kWhite, kBlack, 8};
constexpr CellDescriptor kEmptyValue{-1, -1, u"-", kRightMiddle, kWhite, kBlack, 0};
constexpr CellDescriptor kOpinion{-1, -1, nullptr, kFormatWrap | kFormatMiddle, kWhite, kBlack, 9};
constexpr CellDescriptor kTitle{0, kTitleRow, u"単元別個人診断表", kCentred, kRed, kWhite, 3};
constexpr CellDescriptor kTermTitle{-1, kTitleRow, nullptr, kFormatMiddle, kWhite, kBlack, 3};
constexpr CellDescriptor kPupilHeading{0, kPupilRow, nullptr, kRightMiddle, kWhite, kBlack, 3};

// Floating cells: placed against the printable area's left (at a distance) or right edge.
constexpr int kFloatLeft = 8;
constexpr int kFloatRight = 8 | kFloatFromRight;
constexpr double kTermTitleAt = 61;
constexpr double kTermTitleAtWithSubject = 59;
// Text kept clear of the cell's edge: names and opinions from the left, numbers from the right.
constexpr double kTextIndent = 1.0;

// A two-character subject name is spread over the heading: 国　語.
QString SpreadName(const QString& name) {
    // Names of any other length are returned unchanged.
    return name.size() == 2 ? QString(name[0]) + QChar(0x3000) + name[1] : name;
}

// Does nothing when the cell is not found, so the callers put the cell first and float it
// afterwards.
void SetFloating(CReportBook& r, int page, int column, int row, int flags, double position) {
    if (CReportCell* cell = r.GetCell(page, column, row, false)) {
        cell->floatFlags = flags;
        cell->floatPosition = position;
    }
}

// A positive offset moves text in from the left edge; the number cells pass a negative one to keep
// right-aligned figures off the right edge. Like SetFloating, it has to follow the put.
void Indent(CReportBook& r, int page, int column, int row, double offset) {
    if (CReportCell* cell = r.GetCell(page, column, row, false)) {
        cell->textOffsetLeft = offset;
    }
}

}  // namespace

// Here the saved numbers equal the enum values; the switch is what turns an out-of-range number
// into the class average.
UnitReference UnitReferenceOfSaved(int saved) {
    switch (saved) {
        case 1:
            return UnitReference::ExpectedScore;
        case 2:
            return UnitReference::None;
        default:
            return UnitReference::ClassAverage;
    }
}

// The saved numbers are not the enum values: saved 0 is TwoExamples (enum 1) and saved 1 is
// OneExample (enum 0). A plain cast would swap the two, so conversions go through this function
// and SavedOfUnitOpinions.
UnitOpinions UnitOpinionsOfSaved(int saved) {
    switch (saved) {
        case 1:
            return UnitOpinions::OneExample;
        case 2:
            return UnitOpinions::None;
        default:
            return UnitOpinions::TwoExamples;
    }
}

// The inverse of UnitOpinionsOfSaved: 0, 1 and 2 each come back as the same number after both
// conversions. TwoExamples leaves the switch and takes the final 0.
int SavedOfUnitOpinions(UnitOpinions opinions) {
    switch (opinions) {
        case UnitOpinions::OneExample:
            return 1;
        case UnitOpinions::None:
            return 2;
        case UnitOpinions::TwoExamples:
            break;
    }
    return 0;
}

// The sheet starts with the choices kept in the class's screen values. SetReference and
// SetOpinions later change this object's members alone and write nothing back. The data is held by
// plain pointer, so it must stay alive as long as the sheet is set up from it.
CReportIndPersonalUnit::CReportIndPersonalUnit(CReportBook& book, const ReportSource& source, ReportView* view,
                                               const PupilSheetOwner& owner, const CDbPersonalUnitReport* data)
    : CReportPersonalBase(book, source, view, owner),
      m_data(data),
      m_reference(
          UnitReferenceOfSaved(source.context.screen().values.Choice(classcontext::kRowUnitDiagnosisReference, 0, 2))),
      m_opinions(
          UnitOpinionsOfSaved(source.context.screen().values.Choice(classcontext::kRowUnitDiagnosisOpinion, 0, 2))) {}

// The four layouts, as reference / rate / graph / opinion / count: opinions with a reference
// 1/2/3/6/7, opinions alone -1/1/2/5/6, no opinions with a reference 3/4/5/-1/8, neither
// -1/3/4/-1/7.
CReportIndPersonalUnit::Columns CReportIndPersonalUnit::columns() const {
    Columns c;
    // Without opinions, columns 1 and 2 hold 配点 and 得点, so the next free column is 3.
    int next = showsOpinions() ? 1 : 3;
    if (showsReference()) {
        c.reference = next++;
    }
    c.rate = next;
    // The bar covers three grid columns: graph, graph + 1 and the narrow one under the "100%"
    // mark. That is why the opinion follows at graph + 3.
    c.graph = next + 1;
    c.opinion = showsOpinions() ? c.graph + 3 : -1;
    c.count = showsOpinions() ? c.graph + 4 : c.graph + 3;
    return c;
}

// With firstUnit 4 and three units, the units fill rows 4 to 6: the result is 7 without a total
// row, or 8 when the total stands on row 7.
int CReportIndPersonalUnit::endOf(const SubjectRows& rows) const {
    return rows.total >= 0 ? rows.total + 1
                           : rows.firstUnit + static_cast<int>(m_data->subjects()[rows.slot].units.size());
}

// A stored unit opinion is enough while opinions are shown, even if no ticked unit has a rate. The
// stored text is looked up for the chosen number of examples.
bool CReportIndPersonalUnit::ShowsASubject() const {
    if (!m_data) {
        return false;
    }
    const auto ticked = [this](int subjectCode) { return owner().IsSubjectSelected(subjectCode); };
    return m_data->RatesAUnitOf(ticked) ||
           (showsOpinions() && m_data->StoresAUnitOpinionOf(ticked, m_opinions == UnitOpinions::TwoExamples));
}

// When this is false, rows.total stays -1, and endOf and SetupBody rely on that to leave the total
// row out. The count is of ticked subjects, whether or not the data has a slot for them.
bool CReportIndPersonalUnit::hasTotals() const {
    return !showsOpinions() || owner().CountSelectedSubjects() <= 1;
}

// Rows follow the order of the data's slots. With totals, subjects of three and two units give
// heading 3, units 4 to 6, total 7, then heading 8, units 9 and 10, total 11. A ticked subject
// without units still gets its heading.
std::vector<CReportIndPersonalUnit::SubjectRows> CReportIndPersonalUnit::layOutRows() const {
    std::vector<SubjectRows> shown;
    if (!m_data) {
        return shown;
    }
    int row = kFirstSubjectRow;
    const auto& subjects = m_data->subjects();
    // A subject code of -1 ends the used slots, so nothing after it is looked at.
    for (int slot = 0; slot < static_cast<int>(subjects.size()) && subjects[slot].subjectCode != -1; ++slot) {
        if (!owner().IsSubjectSelected(subjects[slot].subjectCode)) {
            continue;
        }
        // The total is left at its default of -1 here and set below if the sheet has totals.
        SubjectRows rows{slot, row, row + 1};
        row = rows.firstUnit + static_cast<int>(subjects[slot].units.size());
        if (hasTotals()) {
            rows.total = row++;
        }
        shown.push_back(rows);
    }
    return shown;
}

int CReportIndPersonalUnit::SetupRowHeights() {
    CReportBook& r = *book();
    const int p = currentPage();
    r.SetRowHeight(p, kTitleRow, kTitleHeight);
    r.SetRowHeight(p, kPupilRow, kTitleHeight);
    r.SetRowHeight(p, kSpacingRow, kSpacingHeight);
    const double bodyHeight = m_opinions == UnitOpinions::TwoExamples ? kTwoExampleRowHeight : kRowHeight;
    // Starting from the head rows gives a sheet without subjects a row count of 3.
    m_rowCount = kFirstSubjectRow;
    for (const SubjectRows& rows : layOutRows()) {
        r.SetRowHeight(p, rows.heading, kHeadingHeight);
        // endOf counts the total row in, so the total gets the same height as the units.
        const int end = endOf(rows);
        for (int row = rows.firstUnit; row < end; ++row) {
            r.SetRowHeight(p, row, bodyHeight);
        }
        m_rowCount = end;
    }
    return 0;
}

// Uses the same columns() plan as the other steps and leaves the number of columns in
// m_columnCount.
int CReportIndPersonalUnit::SetupColumnWidths() {
    CReportBook& r = *book();
    const int p = currentPage();
    const Columns c = columns();
    const bool several = owner().CountSelectedSubjects() > 1;
    r.SetColumnWidth(p, 0, kNameWidth);
    // The columns from 1 to the rate are all figures, whichever of 配点, 得点 and the reference are
    // present, because the rate is the last one before the bar.
    for (int column = 1; column <= c.rate; ++column) {
        r.SetColumnWidth(p, column, kNumberWidth);
    }
    double first = 0;
    double rest = 0;
    if (showsOpinions()) {
        first = showsReference() ? kGraphNarrowWithReference : kGraphNarrowAlone;
        rest = kGraphNarrowRest;
    } else {
        // With a reference and several subjects this gives 37 - 18 = 19 and 75 + 18 = 93. The sum
        // stays at 112 mm, so the line between the two columns moves but the bar keeps its length.
        first = (showsReference() ? kGraphWideWithReference : kGraphWideAlone) - (several ? kGraphShift : 0);
        rest = kGraphWideRest + (several ? kGraphShift : 0);
    }
    r.SetColumnWidth(p, c.graph, first);
    r.SetColumnWidth(p, c.graph + 1, rest);
    r.SetColumnWidth(p, c.graph + 2, kScaleWidth);
    if (showsOpinions()) {
        r.SetColumnWidth(p, c.opinion, kOpinionWidth);
    }
    m_columnCount = c.count;
    return 0;
}

int CReportIndPersonalUnit::SetupBorders() {
    CReportBook& r = *book();
    const int p = currentPage();
    const Columns c = columns();
    constexpr int kAll = kSideTop | kSideBottom | kSideLeft | kSideRight;
    for (const SubjectRows& rows : layOutRows()) {
        for (int column = 0; column < c.graph; ++column) {
            r.SetCellBorder(p, column, rows.heading, kAll, kBorderThin);
        }
        // The heading's bar cells share one outer frame with no line inside, so the graph title
        // and the "100%" mark beside it read as one cell.
        r.SetCellBorder(p, c.graph, rows.heading, kSideTop | kSideBottom | kSideLeft, kBorderThin);
        r.SetCellBorder(p, c.graph + 1, rows.heading, kSideTop | kSideBottom, kBorderThin);
        r.SetCellBorder(p, c.graph + 2, rows.heading, kSideTop | kSideBottom | kSideRight, kBorderThin);
        if (c.opinion >= 0) {
            r.SetCellBorder(p, c.opinion, rows.heading, kAll, kBorderThin);
        }
        const int end = endOf(rows);
        for (int row = rows.firstUnit; row < end; ++row) {
            for (int column = 0; column < c.count; ++column) {
                r.SetCellBorder(p, column, row, kAll, kBorderThin);
            }
        }
    }
    return 0;
}

// Merges the title, pupil, heading and bar cells, then hands the page its column breaks, row
// breaks and headed rows. m_rowCount must already be set by SetupRowHeights.
int CReportIndPersonalUnit::SetupMerges() {
    CReportBook& r = *book();
    const int p = currentPage();
    const Columns c = columns();
    const bool several = owner().CountSelectedSubjects() > 1;
    // The bar starts at column 2 only with opinions and no reference; the title then spans three
    // columns instead of four, and SetupHeadings puts the term at column 3 instead of 4 to match.
    const int titleColumns = c.graph == 2 ? 3 : 4;
    r.MergeCells(p, 0, kTitleRow, titleColumns, 1);
    int lastHeadColumn = c.count - 1;
    if (!showsOpinions()) {
        // Without opinions, d becomes the first of the last two columns: 6 of 8 with a reference,
        // 5 of 7 without. The column break at d - 1 then falls on the bar's first column, 5 or 4.
        // With opinions it falls on the opinion column.
        int d = titleColumns + 1;
        if (showsReference()) {
            r.MergeCells(p, titleColumns, kTitleRow, 2, 1);
            d = titleColumns + 2;
        }
        r.MergeCells(p, d, kTitleRow, 2, 1);
        lastHeadColumn = d - 1;
    } else {
        r.MergeCells(p, several ? titleColumns + 1 : titleColumns, kTitleRow, 2, 1);
    }
    r.MergeCells(p, 0, kPupilRow, kPupilHeadingColumns, 1);

    std::vector<int> rowBreaks{kFirstSubjectRow};
    // A subject's units stay under its heading on paper: the heading never ends a sheet, and a sheet that goes on
    // with the units shows it again.
    std::vector<CReportPage::HeadedRows> headed;
    for (const SubjectRows& rows : layOutRows()) {
        // The heading merges two of the bar's three columns and leaves the third for "100%"; the
        // unit and total rows below merge all three, since one graph fills them.
        r.MergeCells(p, c.graph, rows.heading, 2, 1);
        rowBreaks.push_back(rows.heading);
        const int end = endOf(rows);
        for (int row = rows.firstUnit; row < end; ++row) {
            r.MergeCells(p, c.graph, row, 3, 1);
            rowBreaks.push_back(row);
        }
        headed.push_back({rows.heading, rows.firstUnit, end});
    }
    rowBreaks.push_back(m_rowCount);
    if (CReportPage* page = r.GetPage(p)) {
        page->columnBreaks = {0, lastHeadColumn, c.count};
        page->rowBreaks = std::move(rowBreaks);
        page->headedRows = std::move(headed);
    }
    return 0;
}

int CReportIndPersonalUnit::SetupHeadings() {
    CReportBook& r = *book();
    const int p = currentPage();
    const int n = owner().CountSelectedSubjects();

    PutCell(kTitle);
    SetFloating(r, p, kTitle.column, kTitleRow, kFloatLeft, 0);

    QString term;
    // With at most one ticked subject the heading row says 単元名 instead of the subject, so the
    // subject's name goes in front of the term here. The first ticked slot gives it.
    if (n <= 1 && m_data) {
        for (const auto& subject : m_data->subjects()) {
            if (subject.subjectCode == -1) {
                break;
            }
            if (owner().IsSubjectSelected(subject.subjectCode)) {
                term = u"【"_qs + subject.subjectName + u"】"_qs;
                break;
            }
        }
    }
    term = AppendTermName(period(), term);
    // Must name the column where SetupMerges ends the title, 3 or 4.
    const int termColumn = showsOpinions() && !showsReference() ? 3 : 4;
    PutCell(kTermTitle, term, termColumn);
    SetFloating(r, p, termColumn, kTitleRow, kFloatLeft, n <= 1 ? kTermTitleAtWithSubject : kTermTitleAt);

    PutCell(kPupilHeading, PupilHeading(pupil()));
    SetFloating(r, p, kPupilHeading.column, kPupilRow, kFloatRight, 0);
    return 0;
}

int CReportIndPersonalUnit::SetupNotes() {
    book()->SetPrintTitles(currentPage(), 0, kFirstSubjectRow);
    return 0;
}

int CReportIndPersonalUnit::SetupBody() {
    const int n = owner().CountSelectedSubjects();
    // The id runs on through the units and totals of all the subjects, so no two bars on the page
    // share one.
    int graphId = 0;
    for (const SubjectRows& rows : layOutRows()) {
        putHeadingRow(rows, n);
        putUnitRows(rows, graphId);
        if (rows.total >= 0) {
            putTotalRow(rows, n, graphId);
        }
    }
    return 0;
}

void CReportIndPersonalUnit::putHeadingRow(const SubjectRows& rows, int subjectCount) {
    const Columns c = columns();
    const int row = rows.heading;
    const auto& subject = m_data->subjects()[rows.slot];
    // With one subject the heading labels the column instead, as the subject is already named
    // beside the term.
    PutCell(kSubjectHeading, subjectCount > 1 ? SpreadName(subject.subjectName) : u"単元名"_qs, 0, row);
    if (!showsOpinions()) {
        PutCell(kPlainHeading, u"配点"_qs, 1, row);
        PutCell(kPlainHeading, u"得点"_qs, 2, row);
    }
    // With no reference c.reference is -1, and nothing may be put there; neither branch runs for
    // UnitReference::None.
    if (m_reference == UnitReference::ClassAverage) {
        PutCell(kHeading, u"学級平均"_qs, c.reference, row);
    } else if (m_reference == UnitReference::ExpectedScore) {
        PutCell(kHeading, u"期待得点"_qs, c.reference, row);
    }
    PutCell(kHeading, u"到達度％"_qs, c.rate, row);
    switch (m_reference) {
        case UnitReference::ClassAverage:
            PutCell(kHeading, u"到達度グラフ\n（▼=学級平均）"_qs, c.graph, row);
            break;
        case UnitReference::ExpectedScore:
            PutCell(kHeading, u"到達度グラフ\n（▼=期待得点）"_qs, c.graph, row);
            break;
        case UnitReference::None:
            PutCell(kPlainHeading, u"到達度グラフ"_qs, c.graph, row);
            break;
    }
    Indent(*book(), currentPage(), c.graph, row, kTextIndent);
    PutCell(kScaleMark, std::nullopt, c.graph + 2, row);
    if (c.opinion >= 0) {
        PutCell(kPlainHeading, u"単元テストからの評価"_qs, c.opinion, row);
    }
}

// A missing value prints "-", which keeps it apart from a real 0. The total colour is used only
// when several subjects are ticked.
void CReportIndPersonalUnit::putValue(int column, int row, std::optional<int> value, bool total, bool plain) {
    const int n = owner().CountSelectedSubjects();
    CellDescriptor d = value ? kNumber : kEmptyValue;
    if (total && n > 1) {
        d.background = kTotalFill;
    }
    if (value) {
        PutNumber(d, *value, column, row);
    } else {
        PutCell(d, std::nullopt, column, row);
    }
    if (!plain) {
        Indent(*book(), currentPage(), column, row, -kTextIndent);
    }
}

// The counterpart of putValue for figures in hundredths: 1250 stands for 12.5 points. The figure
// stays a whole number up to the printing call, so no rounding creeps in.
void CReportIndPersonalUnit::putPoints(int column, int row, std::optional<long long> hundredths, bool total) {
    CellDescriptor d = hundredths ? kNumber : kEmptyValue;
    if (total && owner().CountSelectedSubjects() > 1) {
        d.background = kTotalFill;
    }
    if (hundredths) {
        PutHundredths(d, *hundredths, column, row);
    } else {
        PutCell(d, std::nullopt, column, row);
    }
    Indent(*book(), currentPage(), column, row, -kTextIndent);
}

// The larger marker goes with the 13 mm rows of two examples, the smaller one with the 7 mm rows.
double CReportIndPersonalUnit::markerSize() const {
    return m_opinions == UnitOpinions::TwoExamples ? 2.5 : 1.5;
}

void CReportIndPersonalUnit::putUnitRows(const SubjectRows& rows, int& graphId) {
    CReportBook& r = *book();
    const int p = currentPage();
    const Columns c = columns();
    const bool zero = absentCountsAsZero();
    const bool threeLevels = classdata::ClassEvaluationSteps(context()) == classdata::EvaluationSteps::Three;
    int row = rows.firstUnit;
    for (const _stUnitReportUnit& unit : m_data->subjects()[rows.slot].units) {
        PutCell(kUnitName, unit.unitName, 0, row);
        Indent(r, p, 0, row, kTextIndent);
        if (!showsOpinions()) {
            // A unit that was not scored, or a pupil without a score, shows "-" rather than 0.
            putPoints(1, row, unit.scored ? std::optional(unit.fullMarks) : std::nullopt, false);
            putPoints(2, row, unit.hasScore ? std::optional(unit.score) : std::nullopt, false);
        }
        auto bar = std::make_unique<UnitBarData>();
        bar->markerSize = markerSize();
        if (m_reference == UnitReference::ExpectedScore) {
            putPoints(c.reference, row, unit.hasExpectedScore ? std::optional(unit.expectedScore) : std::nullopt,
                      false);
            // The column prints expectedScore, but the marker's percentage comes from the unit's
            // own expected score and own full marks, a separate pair of figures.
            if (unit.hasExpectedScore) {
                bar->markerPercent = ReferencePercent(unit.ownExpectedScore, unit.ownExpectedFullMarks);
            }
        } else if (m_reference == UnitReference::ClassAverage) {
            // One optional serves both column and marker: without a class average the column shows
            // "-" and the bar has no marker.
            std::optional<int> average;
            if (unit.hasClassAverage) {
                average = unit.classAveragePercent;
            }
            putValue(c.reference, row, average, false, false);
            bar->markerPercent = average;
        }
        // A unit without a rate keeps an empty bar.
        const std::optional<int> rate = UnitOwnPercent(unit, zero);
        bar->percent = rate.value_or(0);
        bar->colour = UnitBarColour(bar->percent, unit, threeLevels);
        putValue(c.rate, row, rate, false, false);
        // The bar is handed over here, so its fields have to be set before this line.
        r.AddCellGraph(p, c.graph, row, graphId++, std::move(bar));
        if (c.opinion >= 0) {
            PutCell(kOpinion,
                    ShownUnitOpinion(unit, m_opinions == UnitOpinions::TwoExamples,
                                     context().applicationState().languageAndKanji),
                    c.opinion, row);
            Indent(r, p, c.opinion, row, kTextIndent);
        }
        ++row;
    }
}

// Fills the total row from the subject's totals, with the reference chosen as in the unit rows.
// The expected score is added up here, while the pupil's own total comes from PupilSubjectTotal.
void CReportIndPersonalUnit::putTotalRow(const SubjectRows& rows, int subjectCount, int& graphId) {
    CReportBook& r = *book();
    const int p = currentPage();
    const Columns c = columns();
    const bool zero = absentCountsAsZero();
    const auto& subject = m_data->subjects()[rows.slot];
    const int row = rows.total;
    const bool several = subjectCount > 1;

    // The flag keeps "no unit has an expected score" apart from a sum that is 0: the first prints
    // "-", the second a figure.
    long long expected = 0;
    bool anyExpected = false;
    bool anyAverage = false;
    for (const _stUnitReportUnit& unit : subject.units) {
        // A unit weighted 0 is left out of the totals, its class average too: a term of such units has none.
        if (unit.weight == 0) {
            continue;
        }
        if (unit.hasExpectedScore) {
            expected += unit.expectedScore;
            anyExpected = true;
        }
        anyAverage = anyAverage || unit.hasClassAverage;
    }
    const UnitReportTotal own = PupilSubjectTotal(subject, zero);

    CellDescriptor label{-1, -1, nullptr, kRightMiddle, several ? kTotalFill : kWhite, kBlack, several ? 4 : 0};
    PutCell(label, several ? u"総合"_qs : u"学期平均"_qs, 0, row);
    if (!showsOpinions()) {
        // A negative total means there are no full marks to show and prints "-"; a total of 0 is
        // printed as a figure.
        putPoints(1, row, subject.fullMarksTotal < 0 ? std::nullopt : std::optional(subject.fullMarksTotal), true);
        putPoints(2, row, own.rated ? std::optional(own.score) : std::nullopt, true);
    }
    auto bar = std::make_unique<UnitBarData>();
    bar->markerSize = markerSize();
    if (m_reference == UnitReference::ExpectedScore) {
        putPoints(c.reference, row, anyExpected ? std::optional(expected) : std::nullopt, true);
        // Against the printed 配点, as the pupil's bar is: a unit without a 期待得点 still carries its full marks.
        if (anyExpected) {
            bar->markerPercent = ReferencePercent(expected, subject.fullMarksTotal);
        }
    } else if (m_reference == UnitReference::ClassAverage) {
        // A subject without weighted full marks has no class rate to show.
        const int rate = zero ? subject.rateByTotals : subject.rateByPupils;
        // Three conditions must hold: a weighted unit has a class average, the rate is not
        // negative, and the full marks are above 0. Otherwise the column shows "-" and the bar
        // gets no marker.
        const bool shown = anyAverage && rate >= 0 && subject.fullMarksTotal > 0;
        putValue(c.reference, row, shown ? std::optional(rate) : std::nullopt, true, false);
        if (shown) {
            bar->markerPercent = rate;
        }
    }
    const std::optional<int> rate = own.Percent();
    bar->percent = rate.value_or(0);
    // The total's bar has a fixed colour, because UnitBarColour works from a single unit and the
    // total has none.
    bar->colour = 0;
    putValue(c.rate, row, rate, true, false);
    r.AddCellGraph(p, c.graph, row, graphId++, std::move(bar));
    if (c.opinion >= 0 && several) {
        // The merged bar cells and an empty opinion take the total row's colour.
        if (CReportCell* cell = r.GetCell(p, c.opinion, row, true)) {
            cell->used = true;
            cell->background = kTotalFill;
        }
    }
}

}  // namespace records
