/*
 * Draws one landscape page per pupil that lists scores or marks by subject, viewpoint and unit,
 * with four summary columns after each term and four more for the year. ShowPupil reloads the
 * tallied units, and BuildPage fixes the pupil and the current page before the base class builds
 * it. SetupExtras reads the options, gathers subjects, terms and unit counts into members and
 * draws the frame through layOutBlock. SetupBody then walks the same rows and columns to fill in
 * the pupil's values, so it depends on the members SetupExtras leaves behind. Both passes compute
 * positions on their own, which means a change to a block's height or a term's width has to be
 * made in both.
 */
#include "records/sheets/CReportIndRepScoreStats.h"

#include "classcontext/CClassContext.h"
#include "classdata/EvaluationMarks.h"
#include "common/HundredthsText.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportConstants.h"
#include "reports/book/ReportView.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/ClassValues.h"

#include <algorithm>
#include <cmath>

namespace records {

using namespace reports;

namespace {
namespace stats {

// The constructor inserts this many pages and BuildPage accepts the indexes 0 to 98.
constexpr int kPupilPagesOfList = 99;
constexpr int kLanguage = 10;
constexpr int kEnglish = 50;
constexpr int kKanji = store::classxml::kKanjiViewpoint;
constexpr int kWords = store::classxml::kWordsViewpoint;
// Rows 0 to 2 hold the head line, a spacer and the term headings; columns 0 to 2 hold the subject
// and the viewpoint names. Values start beyond both.
constexpr int kFirstBlockRow = 3;
constexpr int kFirstUnitColumn = 3;
// Least right edge of the sheet. A table that needs more columns moves the edge outwards in
// SetupExtras.
constexpr int kEndColumn = 41;
constexpr int kThick = kBorderThick;
constexpr int kThin = kBorderThin;
constexpr ColorRef kGrey = 0xD3D3D3;
// Red sits in the low byte of a colour, so 0x8B0000 is a dark blue and not a dark red.
constexpr ColorRef kRed = 0x0000FF;
constexpr double kUnitWidth = 6.55;
constexpr double kScoreShift = -0.5;

using Border = ScoreStatsBorder;
using Style = ScoreStatsBlockStyle;

constexpr Border kNone{};

// The sixteen block styles of the sheet.
const Style kTitle{5, 1, 0x0000FF, u"観点別単元別一覧表"_qs, 0xFFFFFF, 20, 2, {}};
const Style kPupilLine{20, 1, 0xFFFFFF, u"児童情報"_qs, 0, 4, 4, {}};
const Style kSettingsLine{16, 2, 0xFFFFFF, u"【評価設定%1】"_qs, 0, 40, 3, {}};
// Border sides are bits: 1 top, 2 bottom, 4 left, 8 right, so 15 frames the whole block and 9 is
// top and right together.
const Style kCorner{3, 1, 0xFFFFFF, QString(), 0, 20, 4, {Border{15, kThick}, Border{32, kThin}}};
// The single text and the three columns are placeholders; SetupExtras sets the term's name and
// real width on a copy.
const Style kTermHeading{3, 1, 0xFFFFFF, u"学期"_qs, 0, 20, 5, {Border{15, kThick}}};
const Style kSubjectLabel{1, 1, 0x8B0000, u"教科"_qs, 0xFFFFFF, 21, 2, {Border{7, kThick}, Border{8, kThick}}};
const Style kCountHeading{2, 1,  0xFFFFFF, u"回数"_qs,
                          0, 20, 7,        {Border{9, kThick}, Border{2, kThin}, Border{4, kThick}}};
const Style kUnitNameHeading{2, 1,  0xFFFFFF, u"単元名"_qs,
                             0, 20, 1,        {Border{8, kThick}, Border{1, kThin}, Border{6, kThick}}};
// The top line is entry 1 here but entry 2 in the two sub-viewpoint styles below, which matters to
// the WithBorder calls that thicken it.
const Style kViewpointName{2, 1, 0xFFFFFF, u"観点"_qs,
                           0, 4, 3,        {Border{8, kThick}, Border{1, kThin}, Border{4, kThick}}};
const Style kTotalLabel{2, 1,  0xFFFFFF, u"合計"_qs,
                        0, 20, 3,        {Border{10, kThick}, Border{1, kThin}, Border{4, kThick}}};
const Style kSubViewpointName{1, 1, 0xFFFFFF, u"漢字と言葉"_qs,
                              0, 4, 3,        {Border{8, kThick}, Border{4, kThin}, Border{1, kThin}}};
const Style kSubViewpointIndent{1, 1, 0xFFFFFF, QString(), 0, 20, 2, {Border{8, kThin}, Border{4, kThick}}};
const Style kUnitName{1, 1, 0xFFFFFF, u"単元"_qs, 0, 19, 6, {Border{4, kThin}, Border{9, kThin}, Border{2, kThick}}};
const Style kCountCell{1, 1, 0xFFFFFF, u"1回"_qs, 0, 20, 6, {Border{4, kThin}, Border{1, kThick}, Border{10, kThin}}};
const Style kSummaryHeading{
    1, 2,  0xFFFFFF, u"合計、配点、到達度、評価"_qs,
    0, 17, 7,        {Border{8, kThin}, Border{4, kThin}, Border{1, kThick}, Border{2, kThick}}};
// Entries stand in the order left, right, top, bottom. layOutBlock replaces them by index, so
// reordering them would put the thick lines on the wrong sides.
const Style kDataCell{1, 1,  0xFFFFFF, QString(),
                      0, 20, 4,        {Border{4, kThin}, Border{8, kThin}, Border{1, kThin}, Border{2, kThin}}};

struct MarkStyle {
    const char16_t* text;
    ColorRef colour;
    int format;
    int font;
};
// PutMark finds its colour, format and font here by comparing the text, so a mark without an entry
// is not printed.
constexpr std::array<MarkStyle, 7> kMarkStyles{{{u"A", 0x0000FF, 20, 3},
                                                {u"B", 0x008000, 20, 3},
                                                {u"C", 0x8B0000, 20, 3},
                                                {u"D", 0x802EAB, 20, 3},
                                                {u"E", 0x2A4ABD, 20, 3},
                                                {u"欠", 0x000000, 20, 7},
                                                {u"-", 0x000000, 20, 7}}};
constexpr int kNumberFormat = 36;
// Font slot for numbers below kLargeNumber. Slot 7 has size 90 and slot 6 size 70, so figures of
// 1000 and more are set smaller to fit the same column width.
constexpr int kSmallNumberFont = 7;
constexpr int kLargeNumberFont = 6;
constexpr int kLargeNumber = 1000;
constexpr int kSummaryFont = 3;

struct FontSlot {
    int slot;
    int size;
    int style;
};
// The font numbers in the styles and marks above refer to the slot, the first value, and not to
// the position in this list.
constexpr std::array<FontSlot, 8> kFonts{
    {{0, 80, 2}, {1, 140, 5}, {2, 110, 5}, {5, 120, 4}, {4, 110, 4}, {3, 90, 4}, {7, 90, 2}, {6, 70, 2}}};

// The subject name with an ideographic space between every two characters: 国　語.
QString Spread(const QString& name) {
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (i > 0) {
            out += QChar(0x3000);
        }
        out += name[i];
    }
    return out;
}

// Works on a copy, so the shared constants stay as they are. The entry is a position in the border
// list and has to be chosen to suit the style passed in; a wrong one overwrites a different side.
Style WithBorder(Style style, int entry, int sides, int line) {
    style.borders[static_cast<size_t>(entry)] = Border{sides, line};
    return style;
}

// Cuts towards zero and does not round: 79.9 gives 79, so a printed rate does not claim a
// threshold the pupil missed. A rate of -1 stays -1, which callers take as no result.
int Truncated(double rate) {
    return static_cast<int>(std::trunc(rate));
}

}  // namespace stats
}  // namespace

CReportIndRepScoreStats::CReportIndRepScoreStats(CReportBook& book, const ReportSource& source, ReportView* view,
                                                 const ScoreStatsOwner& owner, const CDbClassAchievement& achievement)
    : CReportBase(book, source, view), m_owner(owner), m_achievement(achievement) {
    // The pages exist from the start, so a page index can be built or shown in whatever order
    // pupils are picked; BuildPage fills one at a time.
    for (int page = 0; page < stats::kPupilPagesOfList; ++page) {
        book.InsertPage(page);
    }
    SetLandscape();
    // Adds the thin style to those already set on the book instead of replacing them.
    book.hairlineStyles |= kBorderThin;
}

// Fills the map of subject, then term, to the list of units. Both the frame and the values read
// it, and BuildPage below does not refresh it, so call this first when the class data may have
// changed.
void CReportIndRepScoreStats::ReloadTalliedUnits() {
    m_tallied = LoadTalliedUnitsBySubject(classContext());
}

int CReportIndRepScoreStats::ShowPupil(int pupilId) {
    ReloadTalliedUnits();
    const int page = PupilPages::ShownPageOf(classContext().roster(), pupilId);
    // m_pages is told the pupil before BuildPage asks it who belongs on the page.
    m_pages.Showing(pupilId);
    BuildPage(page);
    if (view()) {
        view()->SetZoomHint(100);
    }
    ShowBuiltPage(page);
    return 0;
}

int CReportIndRepScoreStats::BuildPage(int page) {
    if (page < 0 || page >= stats::kPupilPagesOfList) {
        // No page of the book stands for that attendance number.
        return 1;
    }
    // The pupil and the current page must be set before the base class runs, because the setup
    // methods and the Put helpers read both.
    m_pupil = m_pages.Build(classContext().roster(), page);
    setCurrentPage(page);
    return CReportBase::BuildPage(page);
}

int CReportIndRepScoreStats::SetupFonts() {
    for (const stats::FontSlot& f : stats::kFonts) {
        book()->SetFontSlot(f.slot, f.size, f.style);
    }
    return 0;
}

// Takes the column before the row, while PutBlock takes the row first. The font is a slot from
// kFonts.
void CReportIndRepScoreStats::PutText(int column, int row, const QString& text, ColorRef colour, int format, int font) {
    CReportBook& b = *book();
    const int p = currentPage();
    b.SetCellText(p, column, row, text);
    b.SetCellFont(font, p, column, row, colour);
    if (CReportCell* cell = b.GetCell(p, column, row, true)) {
        cell->used = true;
        cell->format = format;
        b.SetChanged(true);
    }
}

// Merges the span first and then styles and fills its top left cell. Row comes before column here,
// unlike in the other Put helpers.
void CReportIndRepScoreStats::PutBlock(const ScoreStatsBlockStyle& style, int row, int column) {
    CReportBook& b = *book();
    const int p = currentPage();
    if (style.columns > 1 || style.rows > 1) {
        b.MergeCells(p, column, row, style.columns, style.rows);
    }
    if (CReportCell* cell = b.GetCell(p, column, row, true)) {
        cell->used = true;
        cell->background = style.background;
        b.SetChanged(true);
    }
    PutText(column, row, style.text, style.textColour, style.format, style.font);
    for (const ScoreStatsBorder& border : style.borders) {
        // A side value of -1 marks an unused entry of the border list.
        if (border.sides != -1) {
            b.SetCellBorder(p, column, row, border.sides, border.style, border.colour);
        }
    }
}

// An override of 0 means the font from the mark table. Text that matches no mark, such as an empty
// one, leaves the cell untouched.
void CReportIndRepScoreStats::PutMark(int column, int row, const QString& mark, int fontOverride) {
    for (const stats::MarkStyle& s : stats::kMarkStyles) {
        if (mark == QString::fromUtf16(s.text)) {
            PutText(column, row, mark, s.colour, s.format, fontOverride != 0 ? fontOverride : s.font);
            return;
        }
    }
}

void CReportIndRepScoreStats::PutScore(int value, int column, int row) {
    // Negative stands for no value and leaves the cell blank, while 0 is a real score and is
    // printed.
    if (value < 0) {
        return;
    }
    PutText(column, row, QString::number(value), 0, stats::kNumberFormat,
            value < stats::kLargeNumber ? stats::kSmallNumberFont : stats::kLargeNumberFont);
    setOffsets(column, row, stats::kScoreShift, 0);
}

// The amount is in hundredths of a point, and the font is chosen on whole points: 99999 gives 999
// and keeps the larger letters, 100000 gives 1000 and takes the smaller.
void CReportIndRepScoreStats::PutPoints(long long hundredths, int column, int row) {
    if (hundredths < 0) {
        return;
    }
    PutText(column, row, common::HundredthsText(hundredths), 0, stats::kNumberFormat,
            hundredths / 100 < stats::kLargeNumber ? stats::kSmallNumberFont : stats::kLargeNumberFont);
    setOffsets(column, row, stats::kScoreShift, 0);
}

// Does nothing when there is no cell at the position, so call it after the block or text has been
// put there.
void CReportIndRepScoreStats::setOffsets(int column, int row, double left, double top) {
    if (CReportCell* cell = book()->GetCell(currentPage(), column, row, false)) {
        cell->textOffsetLeft = left;
        cell->textOffsetTop = top;
    }
}

// Looks the current pupil up in the first bean. Null means there is no achievement data or the
// pupil is missing from it; SetupExtras then falls back on the roster for the name and SetupBody
// leaves the value cells empty. The pointer refers into the achievement data.
const AchievementPupilRow* CReportIndRepScoreStats::pupilRow() const {
    if (m_achievement.beans().empty()) {
        return nullptr;
    }
    const CClsRepAchievementBean& own = m_achievement.beans().front();
    const int index = own.FindPupilById(m_pupil.pupilId);
    return index < 0 ? nullptr : &own.pupils()[static_cast<size_t>(index)];
}

namespace {

// The pupil's 関意態 record of a unit, which the unit's 関意態 cell prints; null without one ("-").
const _SPersonalEvalPerUnit* unitAttitudeOf(const PupilScoreTable& scores, const QString& unit) {
    const int attitude = scores.FindUnitAttitude(unit);
    return attitude < 0 ? nullptr : &scores.unitAttitudes()[static_cast<size_t>(attitude)];
}

// Whether the cell holds a figure: the number with scores shown, else the mark.
bool holdsAttitude(const _SPersonalEvalPerUnit* attitude, bool showScores) {
    // With scores shown, a record that has a mark but a negative number does not count, since
    // PutScore prints nothing for it.
    return attitude && (showScores ? attitude->numeric >= 0 : !attitude->mark.isEmpty() && attitude->mark != u"-"_qs);
}

// What the pupil's block of the subject is filled from: a unit's points or its "欠" (drawn whatever 欠席の扱い
// says), a term's or the year's sum (the marks without a sum are the attitude's), a viewpoint's rate.
bool printsAFigure(const AchievementCalculator& calc, int subject, const std::vector<int>& viewpoints,
                   const ScoreStatsOptions& options, const std::map<int, QStringList>* units) {
    const bool attitudeShown = options.showAttitude;
    // Null when the subject has no tallied units; the results below can still supply a figure.
    if (units) {
        for (const auto& [term, list] : *units) {
            for (const QString& unit : list) {
                if (calc.scores().ContainsKey(unit) ||
                    (attitudeShown && holdsAttitude(unitAttitudeOf(calc.scores(), unit), options.showScores))) {
                    return true;
                }
            }
        }
    }
    // A missing sum does not rule out a figure, because the summary's attitude mark is printed
    // from its level alone.
    const auto withSum = [&](int score, int attitudeLevel) {
        return score >= 0 || (attitudeShown && attitudeLevel >= 0);
    };
    for (const _stSubjectTermResult& t : calc.termResults()) {
        if (t.subject == subject && withSum(t.score, t.attitudeLevel)) {
            return true;
        }
    }
    for (const _stSubjectYearResult& y : calc.yearResults()) {
        if (y.subject == subject && withSum(y.score, y.attitudeLevel)) {
            return true;
        }
    }
    for (const _stUnitResult& u : calc.unitResults()) {
        if (u.subject == subject && u.score >= 0) {
            return true;
        }
    }
    for (const _stViewpointTermResult& r : calc.viewpointResults()) {
        // Tests the truncated rate as putSummaryValues does, and skips viewpoints that have no row
        // in the block.
        if (r.subject == subject && stats::Truncated(r.rate) >= 0 &&
            std::find(viewpoints.begin(), viewpoints.end(), r.viewpoint) != viewpoints.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Stops at the first carried pupil with a figure in a chosen subject. Being const, it loads the
// tallied units into a local map and leaves m_tallied as it was.
bool CReportIndRepScoreStats::ShowsASubject() const {
    if (m_achievement.beans().empty()) {
        return false;
    }
    const CClsRepAchievementBean& own = m_achievement.beans().front();
    const ScoreStatsOptions options = m_owner.ReadScoreStatsOptions();
    const auto tallied = LoadTalliedUnitsBySubject(classContext());
    // Only a page some output carries makes the figure worth handing out.
    const classcontext::CClassRoster& roster = classContext().roster();
    for (const classcontext::SubjectInfo& subject : classContext().GetSubjectList()) {
        if (!subject.hasUsedTest || !m_owner.IsSubjectSelected(subject.subjectCode)) {
            continue;
        }
        const std::vector<int> viewpoints = shownViewpoints(subject.subjectCode);
        const auto units = tallied.find(subject.subjectCode);
        for (const AchievementPupilRow& pupil : own.pupils()) {
            if (roster.IsCarried(pupil.identity.pupilId) &&
                printsAFigure(pupil.calculator, subject.subjectCode, viewpoints, options,
                              units == tallied.end() ? nullptr : &units->second)) {
                return true;
            }
        }
    }
    return false;
}

// Gives the viewpoint codes in row order, leaving out kanji and words for the language subject
// unless they are listed separately. The size of the result sets the block height in SetupExtras
// and the row steps in SetupBody, so layOutBlock has to skip exactly the same viewpoints.
std::vector<int> CReportIndRepScoreStats::shownViewpoints(int subject) const {
    std::vector<int> codes;
    for (const int index : m_achievement.GetViewpointIndices(subject)) {
        const int code = m_achievement.viewpointList()[static_cast<size_t>(index)].viewpoint;
        if (subject == stats::kLanguage && (code == stats::kKanji || code == stats::kWords) &&
            !m_options.separateLanguage) {
            continue;
        }
        codes.push_back(code);
    }
    return codes;
}

// Describes the year's thresholds (term 0) of the first chosen subject, which stand for the whole
// page. Empty when there is no subject or no such setting.
QString CReportIndRepScoreStats::settingsText() const {
    if (m_subjects.empty()) {
        return {};
    }
    const ClassDataModel& model = m_achievement.model();
    const int row = model.FindSubjectEvalRow(m_subjects.front().subjectCode);
    const int year = row < 0 ? -1 : model.FindSubjectEvalTerm(row, 0);
    if (year < 0) {
        return {};
    }
    const Thresholds& thresholds =
        model.subjectEvals()[static_cast<size_t>(row)].settings[static_cast<size_t>(year)].thresholds;
    const int levels = static_cast<int>(classdata::ClassEvaluationSteps(classContext()));
    QString text;
    // The lowest level has no threshold of its own, so there is one entry fewer than levels. With
    // three levels and thresholds 80 and 60, the loop writes two entries, =80%以上 and =60%以上, each
    // after its mark.
    for (int i = 0; i <= levels - 2 && i < static_cast<int>(thresholds.size()); ++i) {
        text += i == 0 ? u"："_qs : u"，"_qs;
        text += EvaluationMarkText(i) + u"=%1%以上"_qs.arg(thresholds[static_cast<size_t>(i)]);
    }
    return text;
}

int CReportIndRepScoreStats::SetupExtras() {
    CReportBook& b = *book();
    const int p = currentPage();
    CReportPage* page = b.GetPage(p);
    if (!page) {
        return 0;
    }
    m_options = m_owner.ReadScoreStatsOptions();
    const classcontext::CClassContext& context = classContext();

    // Has to be filled before settingsText() is called further down, which takes its thresholds
    // from the first entry.
    m_subjects.clear();
    for (const classcontext::SubjectInfo& subject : context.GetSubjectList()) {
        if (subject.hasUsedTest && m_owner.IsSubjectSelected(subject.subjectCode)) {
            m_subjects.push_back({subject.subjectCode, subject.subjectName});
        }
    }
    m_terms.clear();
    m_yearLabel.clear();
    const classcontext::ClassScreenSettings& screen = context.screen();
    const bool threeTerms = screen.classSetting.termDivision == store::classxml::kThreeTerms;
    // Codes 1 to 3 are the terms of a three-term year, 4 and 5 those of the other division, and 0
    // is the year. Looping over the codes on the outside puts the terms in this order whatever the
    // order of fullTerms.
    const std::vector<int> codes = threeTerms ? std::vector<int>{1, 2, 3} : std::vector<int>{4, 5};
    for (const int code : codes) {
        for (const classcontext::_stTermInfo& term : screen.fullTerms) {
            if (term.termCode == code) {
                m_terms.push_back({term.termCode, term.termName});
            }
        }
    }
    for (const classcontext::_stTermInfo& term : screen.fullTerms) {
        if (term.termCode == 0) {
            m_yearLabel = term.termName;
        }
    }
    m_unitColumns.clear();
    for (const PageSubject& s : m_subjects) {
        const auto units = m_tallied.find(s.subjectCode);
        if (units == m_tallied.end()) {
            continue;
        }
        for (const auto& [term, list] : units->second) {
            int& columns = m_unitColumns[term];
            // A term is as wide as its longest unit list among the chosen subjects. With 4 units
            // in one subject and 6 in another, both blocks get 6 columns and the first shows 2 of
            // them greyed.
            columns = std::max(columns, static_cast<int>(list.size()));
        }
    }
    // Drops terms in which no chosen subject has a unit, so they get neither a heading nor summary
    // columns. This has to follow the pass above, since the widths are not known earlier.
    std::erase_if(m_terms, [&](const PageTerm& t) { return m_unitColumns[t.termCode] <= 0; });

    b.SetPrintTitles(p, stats::kFirstUnitColumn, stats::kFirstBlockRow);
    // Both break lists begin where the label area ends. The steps below append the right edge of
    // each term and the lower edge of each subject block.
    page->columnBreaks = {stats::kFirstUnitColumn};
    page->rowBreaks = {stats::kFirstBlockRow};
    b.SetPrintDateAndPageNumber(true, false);
    LayOutMargins();

    const AchievementPupilRow* pupil = pupilRow();
    const classcontext::ClassHeader& header = screen.header;
    // A pupil the achievement data lack still has the roster's name on his page.
    const QString name = pupil ? pupil->identity.name : context.roster().FindByPupilId(m_pupil.pupilId).name;
    PutBlock(stats::kTitle, 0, 0);
    stats::Style line = stats::kPupilLine;
    line.text = u"%1年　%2組　%3番　%4"_qs.arg(header.grade).arg(header.className).arg(m_pupil.number).arg(name);
    PutBlock(line, 0, 5);
    stats::Style settings = stats::kSettingsLine;
    settings.text = stats::kSettingsLine.text.arg(settingsText());
    PutBlock(settings, 0, 25);

    b.SetRowHeight(p, 0, 5);
    b.SetRowHeight(p, 1, 2.5);
    b.SetColumnWidth(p, 0, 5.5);
    b.SetColumnWidth(p, 1, 13);
    b.SetColumnWidth(p, 2, 9);
    for (int column = stats::kFirstUnitColumn; column < stats::kEndColumn; ++column) {
        b.SetColumnWidth(p, column, stats::kUnitWidth);
    }
    b.SetColumnWidth(p, stats::kEndColumn, 1);
    auto place = [&](int column, int kind, double at) {
        if (CReportCell* cell = b.GetCell(p, column, 0, false)) {
            cell->floatFlags = kind;
            cell->floatPosition = at;
        }
    };
    // Columns 0, 5 and 25 are where the head blocks were put above; the cells must exist by now,
    // and the numbers have to move together with those blocks.
    place(0, 9, 0);
    place(5, 9, 55);
    place(25, 10, 0);

    if (m_terms.empty()) {
        page->columnBreaks.push_back(stats::kEndColumn);
    }
    // Without a chosen subject the page keeps just its head line.
    if (m_subjects.empty()) {
        return 0;
    }
    PutBlock(stats::kCorner, 2, 0);
    b.SetRowHeight(p, 2, 5.5);
    int c = stats::kFirstUnitColumn;
    for (const PageTerm& t : m_terms) {
        stats::Style heading = stats::kTermHeading;
        heading.text = t.name;
        // Four summary columns follow the units, so a term with 6 units is 10 wide and, starting
        // at column 3, ends at column 12.
        heading.columns = m_unitColumns[t.termCode] + 4;
        PutBlock(heading, 2, c);
        c += heading.columns;
        page->columnBreaks.push_back(c);
    }
    if (!m_terms.empty()) {
        stats::Style heading = stats::kTermHeading;
        heading.text = m_yearLabel;
        heading.columns = 4;
        PutBlock(heading, 2, c);
        c += 4;
    }
    // c is the edge of the table and end the edge of the sheet. Terms of 6 and 5 units give 3 + 10
    // + 9 + 4 = 26, so end stays 41; three terms of 10 units give 49, and end moves there.
    const int end = std::max(c, stats::kEndColumn);
    page->columnBreaks.push_back(end);
    // Columns past the usual edge had no unit width yet, and column 41 was narrowed above, so a
    // wide table has to set them here before its own end column is narrowed.
    for (int column = stats::kEndColumn; column < c; ++column) {
        b.SetColumnWidth(p, column, stats::kUnitWidth);
    }
    b.SetColumnWidth(p, end, 1);
    stats::Style red = stats::kDataCell;
    red.background = stats::kRed;
    PutBlock(red, 3, end);
    // Closes the heading row on the right at c, where the last heading stops, which may lie well
    // left of end.
    b.SetCellBorder(p, c, 2, kSideLeft, stats::kThick);

    int r = stats::kFirstBlockRow;
    for (const PageSubject& s : m_subjects) {
        // The 3 stands for the count, unit name and total rows. Five viewpoints with attitude
        // shown make 9 rows, so a block at row 3 is followed by one at row 12. SetupBody must
        // arrive at the same step.
        const int rows = static_cast<int>(shownViewpoints(s.subjectCode).size()) + 3 + (m_options.showAttitude ? 1 : 0);
        layOutBlock(s.subjectCode, r, rows);
        r += rows;
        page->rowBreaks.push_back(r);
    }
    // Draws the lower edge of the label columns as the top line of the row after the last block;
    // the value cells bring their own bottom line.
    for (int column = 0; column < stats::kFirstUnitColumn; ++column) {
        b.SetCellBorder(p, column, r, kSideTop, stats::kThick);
    }
    b.SetRowHeight(p, r, 1);
    return 0;
}

// Draws one subject's frame without values: the labels on the left, then unit and summary columns
// for each term, then the year. Rows run count, unit name, attitude if shown, viewpoints, total.
void CReportIndRepScoreStats::layOutBlock(int subject, int r0, int rows) {
    CReportBook& b = *book();
    const int p = currentPage();
    const int rv = r0 + 2;
    const int last = r0 + rows - 1;
    PutBlock(stats::kCountHeading, r0, 1);
    PutBlock(stats::kUnitNameHeading, r0 + 1, 1);
    int row = rv;
    if (m_options.showAttitude) {
        // As the first row under the headings, it needs a thick top line in place of the thin one.
        stats::Style attitude = stats::WithBorder(stats::kViewpointName, 1, 1, stats::kThick);
        attitude.text = subject == stats::kEnglish ? u"態度"_qs : u"関意態"_qs;
        PutBlock(attitude, row, 1);
        setOffsets(1, row, 1.0, 0.0);
        ++row;
    }
    for (const int index : m_achievement.GetViewpointIndices(subject)) {
        const _stViewpointListEntry& v = m_achievement.viewpointList()[static_cast<size_t>(index)];
        const bool sub = v.viewpoint == stats::kKanji || v.viewpoint == stats::kWords;
        // Must match the test in shownViewpoints(); otherwise the labels would slip against the
        // values and the block would outgrow its rows.
        if (sub && subject == stats::kLanguage && !m_options.separateLanguage) {
            continue;
        }
        // True for a viewpoint just when the attitude row is absent, since that row would have
        // taken rv.
        const bool first = row == rv;
        // Kanji and words are indented: an empty cell in column 1 and the name in column 2, where
        // other viewpoints span both columns.
        if (sub) {
            const stats::Style indent =
                first ? stats::WithBorder(stats::kSubViewpointIndent, 2, 1, stats::kThick) : stats::kSubViewpointIndent;
            stats::Style name =
                first ? stats::WithBorder(stats::kSubViewpointName, 2, 1, stats::kThick) : stats::kSubViewpointName;
            name.text = v.name;
            PutBlock(indent, row, 1);
            PutBlock(name, row, 2);
            setOffsets(2, row, 1.0, 0.0);
        } else {
            stats::Style name =
                first ? stats::WithBorder(stats::kViewpointName, 1, 1, stats::kThick) : stats::kViewpointName;
            name.text = v.name;
            PutBlock(name, row, 1);
            setOffsets(1, row, 1.0, 0.0);
        }
        ++row;
    }
    // With the skips in step, row now equals last, the row SetupBody fills with totals.
    PutBlock(stats::kTotalLabel, row, 1);
    stats::Style label = stats::kSubjectLabel;
    label.rows = rows;
    label.text = stats::Spread(classContext().GetSubjectName(subject));
    PutBlock(label, r0, 0);
    b.SetRowHeight(p, r0, 3);
    b.SetRowHeight(p, r0 + 1, 16.5);
    for (int r = rv; r <= last; ++r) {
        b.SetRowHeight(p, r, 3.75);
    }

    // Draws a column of empty value cells from rv to last, thick at the top and bottom and thin
    // between rows.
    auto dataColumn = [&](int column, const stats::Style& base) {
        for (int r = rv; r <= last; ++r) {
            stats::Style d = stats::WithBorder(base, 2, 1, r == rv ? stats::kThick : stats::kThin);
            if (r == last) {
                d.borders[3] = stats::Border{2, stats::kThick};
            }
            PutBlock(d, r, column);
        }
    };
    // The year's first column takes its left line as its second border entry, a term's as its first.
    auto summaryColumns = [&](int column, bool year, const std::array<QString, 4>& texts) {
        for (int i = 0; i < 4; ++i) {
            stats::Style heading = stats::kSummaryHeading;
            heading.text = texts[static_cast<size_t>(i)];
            stats::Style data = stats::kDataCell;
            if (i == 0) {
                heading.borders[1] = stats::Border{4, stats::kThick};
                data.borders[year ? 1 : 0] = stats::Border{4, stats::kThick};
            } else if (i == 3) {
                heading.borders[0] = stats::Border{8, stats::kThick};
                data.borders[1] = stats::Border{8, stats::kThick};
            }
            // The heading is two rows high and covers both the count and unit name rows, which are
            // separate just for units.
            PutBlock(heading, r0, column + i);
            setOffsets(column + i, r0, 0.0, 1.0);
            dataColumn(column + i, data);
        }
    };

    const ClassDataModel& model = m_achievement.model();
    int c = stats::kFirstUnitColumn;
    const auto tallied = m_tallied.find(subject);
    for (const PageTerm& t : m_terms) {
        QStringList units;
        if (tallied != m_tallied.end()) {
            if (const auto it = tallied->second.find(t.termCode); it != tallied->second.end()) {
                units = it->second;
            }
        }
        const int count = m_unitColumns[t.termCode];
        const int group = model.FindUnitGroup(subject, t.termCode);
        for (int u = 0; u < count; ++u) {
            stats::Style a = stats::kCountCell;
            stats::Style n = stats::kUnitName;
            stats::Style d = stats::kDataCell;
            for (stats::Style* s : {&a, &n, &d}) {
                // The left line is entry 0 in all three styles, so one replacement suits them.
                // When a term has a single unit this branch wins, and the summary's thick left
                // line closes its other side.
                if (u == 0) {
                    s->borders[0] = stats::Border{4, stats::kThick};
                } else if (u == count - 1) {
                    s->borders[1] = stats::Border{8, stats::kThick};
                }
            }
            a.text.clear();
            n.text.clear();
            // A column within the subject's list takes its count and name from the class data, or
            // stays blank if the unit is not found there. Columns beyond the list exist because
            // another subject has more units, and are greyed.
            if (u < units.size()) {
                const int unit = group < 0 ? -1 : model.FindUnitInGroup(group, units[u]);
                if (unit >= 0) {
                    const _stUsedUnit& used =
                        model.unitGroups()[static_cast<size_t>(group)].units[static_cast<size_t>(unit)];
                    a.text = used.count;
                    n.text = used.unitName;
                }
            } else {
                a.background = n.background = d.background = stats::kGrey;
            }
            PutBlock(a, r0, c + u);
            PutBlock(n, r0 + 1, c + u);
            setOffsets(c + u, r0 + 1, 0.0, 1.0);
            dataColumn(c + u, d);
        }
        summaryColumns(c + count, false, {u"観点合計"_qs, u"配点"_qs, u"到達度"_qs, u"評価"_qs});
        c += count + 4;
    }
    if (!m_terms.empty()) {
        summaryColumns(c, true, {u"観点総合計"_qs, u"総配点"_qs, u"総合到達度"_qs, u"総合評価"_qs});
    } else {
        // With no terms there are no value columns, so the label area is closed by a line on its
        // right.
        for (int r = r0; r <= last; ++r) {
            b.SetCellBorder(p, stats::kFirstUnitColumn, r, kSideLeft, stats::kThick);
        }
    }
}

// Repeats the steps of SetupExtras to find each cell: the same subjects, terms, unit counts and
// viewpoint lists. Without achievement data for the pupil the drawn frame stays empty.
int CReportIndRepScoreStats::SetupBody() {
    const AchievementPupilRow* pupil = pupilRow();
    if (!pupil) {
        return 0;
    }
    int r0 = stats::kFirstBlockRow;
    for (const PageSubject& s : m_subjects) {
        const std::vector<int> viewpoints = shownViewpoints(s.subjectCode);
        const int b = r0 + 2;
        const int firstViewpointRow = m_options.showAttitude ? b + 1 : b;
        int c = stats::kFirstUnitColumn;
        for (const PageTerm& t : m_terms) {
            const int count = m_unitColumns[t.termCode];
            putUnitValues(s.subjectCode, t.termCode, c, firstViewpointRow, viewpoints, *pupil);
            putSummaryValues(s.subjectCode, t.termCode, c + count, firstViewpointRow, viewpoints, *pupil);
            c += count + 4;
        }
        if (!m_terms.empty()) {
            putSummaryValues(s.subjectCode, 0, c, firstViewpointRow, viewpoints, *pupil);
        }
        // Two heading rows, the viewpoints, the total and perhaps the attitude row add up to the
        // height SetupExtras gave the block.
        r0 = b + static_cast<int>(viewpoints.size()) + 1 + (m_options.showAttitude ? 1 : 0);
    }
    return 0;
}

// Units come from the same list in the same order as in layOutBlock, so the index u lands under
// the right unit name.
void CReportIndRepScoreStats::putUnitValues(int subject, int term, int column, int firstViewpointRow,
                                            const std::vector<int>& viewpoints, const AchievementPupilRow& pupil) {
    const auto tallied = m_tallied.find(subject);
    if (tallied == m_tallied.end()) {
        return;
    }
    const auto it = tallied->second.find(term);
    if (it == tallied->second.end()) {
        return;
    }
    const PupilScoreTable& scores = pupil.calculator.scores();
    const int totalRow = firstViewpointRow + static_cast<int>(viewpoints.size());
    const bool showScores = m_options.showScores;
    for (int u = 0; u < it->second.size(); ++u) {
        const QString& unit = it->second[u];
        const int col = column + u;
        if (m_options.showAttitude) {
            const _SPersonalEvalPerUnit* attitude = unitAttitudeOf(scores, unit);
            if (!attitude) {
                PutMark(col, firstViewpointRow - 1, u"-"_qs, 0);
            } else if (showScores) {
                PutScore(attitude->numeric, col, firstViewpointRow - 1);
            } else {
                PutMark(col, firstViewpointRow - 1, attitude->mark, 0);
            }
        }
        // An absent unit gets 欠 in each viewpoint row and the total row, six cells for five
        // viewpoints. The attitude row was written above and keeps its own value.
        if (scores.ContainsKey(unit)) {
            for (int row = firstViewpointRow; row <= totalRow; ++row) {
                PutMark(col, row, u"欠"_qs, 0);
            }
            continue;
        }
        const int record = scores.FindUnitRecord(unit);
        // Without a record or scores the unit's cells stay blank, the total included, which sets
        // it apart from an absence.
        if (record < 0 || scores.unitRecords()[static_cast<size_t>(record)].noScores) {
            continue;
        }
        const _stUnitScoreRecord& unitScores = scores.unitRecords()[static_cast<size_t>(record)];
        for (size_t v = 0; v < viewpoints.size(); ++v) {
            const int entry = scores.FindViewpointEntry(record, viewpoints[v]);
            if (entry < 0 || unitScores.entries[static_cast<size_t>(entry)].noScore) {
                continue;
            }
            const _stViewpointScore& e = unitScores.entries[static_cast<size_t>(entry)];
            const int row = firstViewpointRow + static_cast<int>(v);
            if (showScores) {
                // Points times weight is an amount in hundredths, as PutPoints expects: 85 points
                // at weight 100 give 8500, that is 85 points. The cast comes first so that the
                // product is formed in 64 bits.
                PutPoints(static_cast<long long>(e.points) * e.weight, col, row);
            } else {
                PutMark(col, row, EvaluationMarkText(e.level), 0);
            }
        }
        const int result = pupil.calculator.FindUnitResult(subject, term, unit);
        if (result >= 0 && pupil.calculator.unitResults()[static_cast<size_t>(result)].score >= 0) {
            const _stUnitResult& r = pupil.calculator.unitResults()[static_cast<size_t>(result)];
            if (showScores) {
                PutPoints(r.score, col, totalRow);
            } else {
                PutMark(col, totalRow, EvaluationMarkText(r.level), 0);
            }
        }
    }
}

// Fills the four summary columns of a term, or of the year when term is 0. The showScores option
// does not apply here: points, full marks and rate are printed either way.
void CReportIndRepScoreStats::putSummaryValues(int subject, int term, int column, int firstViewpointRow,
                                               const std::vector<int>& viewpoints, const AchievementPupilRow& pupil) {
    const AchievementCalculator& calc = pupil.calculator;
    const int totalRow = firstViewpointRow + static_cast<int>(viewpoints.size());
    // The subject's result of the term, or of the year for term 0.
    struct Totals {
        int score = -1;
        int fullMarks = -1;
        double rate = -1;
        int level = -1;
        int attitudeLevel = -1;
    };
    std::optional<Totals> totals;
    if (term == 0) {
        if (const int i = calc.FindSubjectResult(subject); i >= 0) {
            const _stSubjectYearResult& y = calc.yearResults()[static_cast<size_t>(i)];
            totals = Totals{y.score, y.fullMarks, y.rate, y.level, y.attitudeLevel};
        }
    } else if (const int i = calc.FindSubjectTermResult(subject, term); i >= 0) {
        const _stSubjectTermResult& t = calc.termResults()[static_cast<size_t>(i)];
        totals = Totals{t.score, t.fullMarks, t.rate, t.level, t.attitudeLevel};
    }
    // Attitude has no points, so three cells get a dash and the fourth the mark. It is handled
    // apart from the total row because its level may exist without a sum.
    if (m_options.showAttitude) {
        const int row = firstViewpointRow - 1;
        for (int i = 0; i < 3; ++i) {
            PutMark(column + i, row, u"-"_qs, 0);
        }
        if (totals && totals->attitudeLevel >= 0) {
            PutMark(column + 3, row, EvaluationMarkText(totals->attitudeLevel), stats::kSummaryFont);
        } else {
            PutMark(column + 3, row, u"-"_qs, 0);
        }
    }
    // Score and full marks are in hundredths, while the rate is a whole number after truncation.
    // The mark comes from the stored level and not from the printed rate, so a change in how the
    // rate is shown leaves it alone.
    auto putFour = [&](int row, int score, int fullMarks, double rate, int level) {
        PutPoints(score, column, row);
        PutPoints(fullMarks, column + 1, row);
        PutScore(stats::Truncated(rate), column + 2, row);
        PutMark(column + 3, row, EvaluationMarkText(level), stats::kSummaryFont);
    };
    for (size_t v = 0; v < viewpoints.size(); ++v) {
        const int i = calc.FindViewpointTermResult(subject, term, viewpoints[v]);
        if (i < 0) {
            continue;
        }
        const _stViewpointTermResult& r = calc.viewpointResults()[static_cast<size_t>(i)];
        // A negative rate means the viewpoint has no result, and all four cells stay blank.
        if (stats::Truncated(r.rate) >= 0) {
            putFour(firstViewpointRow + static_cast<int>(v), r.score, r.fullMarks, r.rate, r.level);
        }
    }
    // The total row needs a sum; a result that carries just an attitude level leaves it blank.
    if (totals && totals->score >= 0) {
        putFour(totalRow, totals->score, totals->fullMarks, totals->rate, totals->level);
    }
}

}  // namespace records
