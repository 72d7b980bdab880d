/*
 * Builds the rows of a class score list: for each pupil, subject, period and column a cell with
 * text and level, a grade per subject and period, and a tally of the current period's grades. Init
 * reads the options and subject columns first; Build then needs the output objects and the cache.
 * The layout carries the subject order between calls: Build keeps what it holds, else loads the
 * stored order, else makes a default from the matched columns. Rows are copies of one template
 * made from the layout, so subjects, periods and cells correspond purely by index.
 */
#include "reports/class/beans/CClsRepScoreBean.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SaveWritten.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "evaluation/GuidePeriodGrades.h"
#include "platform/text/WholeCharacters.h"
#include "reports/class/achievement/AchievementNames.h"
#include "reports/class/beans/ScoreListCells.h"
#include "reports/class/beans/ScoreListViewpoints.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <map>

namespace reports {

using namespace store::classxml;
using evaluation::DisplayMarkOfLevel;

namespace {

constexpr int kColumnNameLength = 4;
// Stands for the year both in the period codes and in the lookup of stored marks.
constexpr int kYearCode = 0;
constexpr int kClsRepScoreBeanEnglish = 50;
using store::classxml::kKanjiViewpoint;
using store::classxml::kWordsViewpoint;
// The year's attitude mark of the first attitude viewpoint is kept under the code of the year's attitude.
constexpr int kFirstAttitudeViewpoint = 501;
constexpr int kYearAttitudeViewpoint = 504;
// The two divisions share no code, so a term code alone tells its division.
constexpr std::array kThreeTermCodes = {1, 2, 3};
constexpr std::array kTwoTermCodes = {4, 5};
using store::classxml::kThreeTerms;

// Subjects the list offers even when the class's grade does not have them.
struct FallbackSubject {
    int code;
    const char16_t* name;
};
// matchSubjects appends these behind the class's own subjects, and they reach the list only when a
// loaded column carries the same name.
constexpr std::array kFallbackSubjects = {FallbackSubject{20, u"社会"}, FallbackSubject{40, u"理科"},
                                          FallbackSubject{50, u"英語"}, FallbackSubject{48, u"生活"},
                                          FallbackSubject{90, u"家庭"}};

QString numberText(int value) {
    return QString::number(value);
}

// An attitude column is recognised by its name, because its code differs with the subject.
bool isAttitudeName(const QString& name) {
    return name == classxml::kAttitudeName || name == classxml::kEnglishAttitudeName;
}

}  // namespace

CClsRepScoreBean::CClsRepScoreBean(classcontext::CClassContext& context) : CRepBaseBean(context) {}

// The manager may be null: the options and columns are still read, only the display marks are not
// loaded. Reading the columns can also write to the setting values, see
// LoadScoreListSubjectColumns.
void CClsRepScoreBean::Init(evaluation::CGuideRepEvaluationMgr* manager) {
    const classcontext::ScreenSettingValues& v = context().screen().values;
    showMarks = v.Choice(classcontext::kRowScoreShowMarks, 0, 1) == 1;
    pupilOrder = v.Choice(classcontext::kRowScorePupilOrder, 0, 1);
    viewpointsOnTop = v.Flag(classcontext::kRowScoreViewpointsOnTop);
    LoadScoreListSubjectColumns();
    showGradeTally = v.Flag(classcontext::kRowScoreGradeTally);
    if (manager) {
        evaluation::LoadEvaluationMarks(*manager);
    }
}

void CClsRepScoreBean::LoadScoreListSubjectColumns() {
    store::XmlTableCursor c;
    // The two print variants are excluded in the selection itself, so they never use up one of the
    // limited column places.
    const QString printVariants =
        u"[@%1!=\"%2\"][@%1!=\"%3\"]"_qs.arg(kSubjectCodeField).arg(kPrintJapanese).arg(kPrintArithmetic);
    if (!classdata::OpenDocument(c, context().archivePath(), kDocument) ||
        !c.Select(kSubjectKindsTable, printVariants)) {
        throw store::CExceptionAppDb{};
    }
    // The position after sorting decides both which subjects get a column and which setting row
    // belongs to it, so this must come before the loop.
    c.SortByKeys({{store::SortKind::Number, kRankField}});
    const int grade = context().screen().classSetting.grade;
    // Outside 1 to 6 there is no usage field to ask for; the columns are then loaded but start as
    // not shown.
    const bool gradeKnown = grade >= 1 && grade <= 6;
    // Places beyond the last subject keep their default state, and matchSubjects skips them as not
    // loaded.
    m_columns = {};
    // A class with more subjects than the list has columns shows the first ten.
    for (size_t i = 0; c.HasRow() && i < m_columns.size(); c.MoveNext(), ++i) {
        m_columns[i] = {true, gradeKnown && c.GetBool(GradeUsageField(grade)),
                        platform::text::cutCharacters(c.GetString(kSubjectNameField), kColumnNameLength)};
    }
    // The grade's usage gives the first choice only; afterwards the teacher's stored choice wins.
    classcontext::ScreenSettingValues& v = context().screen().values;
    // Taken before the flag is set below. On the first run the loop stores the usage flags as the
    // teacher's choice; on later runs it reads them back.
    const bool stored = v.Flag(classcontext::kRowScoreSubjectFlagsSet);
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // The choice belongs to the column's position, not to a subject code: the third column
        // uses the base row plus 2.
        const int row = classcontext::kRowScoreSubjectShown + static_cast<int>(i);
        if (stored) {
            m_columns[i].shown = v.Flag(row);
        } else {
            v.SetFlag(row, m_columns[i].shown);
        }
    }
    v.SetFlag(classcontext::kRowScoreSubjectFlagsSet, true);
}

// Gives 1, 2, 3, 0 for three terms and 4, 5, 0 for any other division. The year has to stay last,
// since Build derives a term's number from its position here.
std::vector<int> CClsRepScoreBean::PeriodCodes() const {
    std::vector<int> codes;
    if (context().screen().header.termDivision == kThreeTerms) {
        codes.assign(kThreeTermCodes.begin(), kThreeTermCodes.end());
    } else {
        codes.assign(kTwoTermCodes.begin(), kTwoTermCodes.end());
    }
    codes.push_back(kYearCode);
    return codes;
}

// The columns hold only names, so this finds each one's subject code by name. The result follows
// the column order and keeps hidden subjects with their flag; a column whose name matches no
// subject is dropped.
std::vector<CClsRepScoreBean::MatchedSubject> CClsRepScoreBean::matchSubjects() const {
    std::vector<std::pair<int, QString>> subjects;
    for (const classcontext::SubjectInfo& s : context().screen().classSubjects) {
        subjects.emplace_back(s.subjectCode, s.subjectName);
    }
    for (const FallbackSubject& f : kFallbackSubjects) {
        // Compared by code, so a class subject with code 50 keeps the fallback for 50 out even
        // when its name differs.
        if (std::none_of(subjects.begin(), subjects.end(), [&](const auto& s) { return s.first == f.code; })) {
            subjects.emplace_back(f.code, QString::fromUtf16(f.name));
        }
    }
    std::vector<MatchedSubject> matched;
    for (const ScoreListSubjectColumn& column : m_columns) {
        if (!column.loaded) {
            continue;
        }
        // The class's own subjects stand first and therefore win over a fallback of the same name.
        const auto found =
            std::find_if(subjects.begin(), subjects.end(), [&](const auto& s) { return s.second == column.name; });
        if (found != subjects.end()) {
            matched.push_back({found->first, found->second, column.shown});
        }
    }
    return matched;
}

// Gives every matched subject its attitude column, then its viewpoints, then the grade column, all
// marked as shown. It appends to the layout, so Build calls it only while the layout has no
// subjects.
void CClsRepScoreBean::buildDefaultOrder(const std::vector<MatchedSubject>& matched) {
    const ViewpointKinds kinds = LoadViewpointKinds(context().archivePath());
    const std::vector<_stViewpointListEntry> merged = MergeViewpointLists(m_cache->viewpointList(), kinds);
    for (const MatchedSubject& m : matched) {
        SupportLinkSubject subject{{}, m.name, m.code, m.shown};
        const QString& attitude =
            m.code == kClsRepScoreBeanEnglish ? classxml::kEnglishAttitudeName : classxml::kAttitudeName;
        subject.viewpoints.push_back({attitude, kinds.AttitudeCode(m.code), true});
        // The indexes refer to the merged list, not to the cache's own, so they must be resolved
        // against the same local list.
        for (const int index : FirstRunOf(merged, m.code)) {
            const _stViewpointListEntry& e = merged[static_cast<size_t>(index)];
            if (!IsLeftOutViewpoint(e.viewpoint)) {
                subject.viewpoints.push_back({e.name, e.viewpoint, true});
            }
        }
        subject.viewpoints.push_back({kGradeColumnName, kGradeColumnCode, true});
        m_layout->subjects.push_back(std::move(subject));
    }
}

std::vector<_stViewpointListEntry> CClsRepScoreBean::MergeCacheViewpoints() const {
    return MergeViewpointLists(m_cache->viewpointList(), LoadViewpointKinds(context().archivePath()));
}

// Makes an empty row in the layout's shape: with four periods each subject gets four equal blocks,
// one cell per viewpoint. Hidden viewpoints get a cell too, carrying their flag, because Build
// addresses cells by the viewpoint's index.
ClsRepChildRow CClsRepScoreBean::rowTemplate(int periods) const {
    ClsRepChildRow row;
    for (const SupportLinkSubject& subject : m_layout->subjects) {
        ScoreListPeriodBlock period;
        for (const SupportLinkViewpoint& v : subject.viewpoints) {
            period.cells.push_back({QString(), v.code, v.shown});
        }
        row.subjects.push_back({std::vector<ScoreListPeriodBlock>(static_cast<size_t>(periods), period), QString()});
    }
    return row;
}

// Chooses the source by column: none for the list's own columns, stored marks or the term result
// for attitude, the viewpoint result for the rest. The order of the tests matters, as the attitude
// test goes by name and must precede the lookup by viewpoint code.
void CClsRepScoreBean::fillCell(ScoreListCell& cell, const AchievementCalculator& calculator, int pupilId, int subject,
                                int period, const SupportLinkViewpoint& column,
                                const evaluation::CGuideRepEvaluationMgr& manager) const {
    cell.text.clear();
    // A level of -1 means that the cell has none; every early return relies on it being set here.
    cell.level = -1;
    // These columns have no achievement result to look up. The grade is put into the period block
    // by Build, not into a cell.
    if (column.code >= kOwnColumnCodes) {
        return;
    }
    if (isAttitudeName(column.name)) {
        if (period == kYearCode) {
            // The year's attitude comes from the stored marks instead of the calculator. A column
            // with code 501 is looked up as 504; other codes go unchanged. The showMarks option
            // has no influence on this cell.
            const int code = column.code == kFirstAttitudeViewpoint ? kYearAttitudeViewpoint : column.code;
            cell.level = evaluation::LevelOfMark(m_termResults.GetMark(pupilId, subject, kYearCode, code));
            cell.text = DisplayMarkOfLevel(&manager, cell.level);
            return;
        }
        const int at = calculator.FindSubjectTermResult(subject, period);
        // A missing result is passed on as null, and the text function decides what such a cell
        // shows.
        const _stSubjectTermResult* result = at >= 0 ? &calculator.termResults()[static_cast<size_t>(at)] : nullptr;
        cell.text = AttitudeTermText(result, showMarks, &manager);
        // The level is given only when marks are shown; with numbers the cell stays at -1.
        cell.level = showMarks && result ? result->attitudeLevel : -1;
        return;
    }
    // With the language viewpoints merged these two cells stay empty but are not removed, which
    // keeps the indexes of the following columns valid.
    if ((column.code == kKanjiViewpoint || column.code == kWordsViewpoint) && mergeLanguage()) {
        return;
    }
    const int at = calculator.FindViewpointTermResult(subject, period, column.code);
    const _stViewpointTermResult* result = at >= 0 ? &calculator.viewpointResults()[static_cast<size_t>(at)] : nullptr;
    cell.text = ViewpointTermText(result, showMarks, &manager);
    // A negative score means there is no result, so its level is withheld; a score of 0 still
    // counts as one.
    cell.level = showMarks && result && result->score >= 0 ? result->level : -1;
}

// Runs in a fixed order: levels, periods, subject order, row template, pupil list, then the rows.
// The template depends on the finished layout, and the rows depend on all of the others.
void CClsRepScoreBean::Build(evaluation::CGuideRepEvaluationMgr& manager) {
    // Returns before anything is cleared, so output objects that were set keep their former
    // content.
    if (!m_layout || !m_rows || !m_flags || !m_cache) {
        return;
    }
    m_rows->orderCaption = u"表示順："_qs;
    // Reloaded ahead of the level count and the PeriodGrade calls below, which both work from this
    // manager.
    manager.ClearLevels();
    manager.LoadLevels();
    manager.LoadGrades();
    m_rows->rows.clear();
    m_layout->periodInitials.clear();
    m_layout->viewpointsOnTop = viewpointsOnTop;
    *m_flags = {};
    // The count becomes the size of each pupil's tally, so a negative one is raised to 0; the
    // tally is then empty and no grade passes the range test below.
    const int levels = std::max(0, manager.GetSelectedLevels());
    m_layout->gradeLevels = levels;

    const std::vector<int> periods = PeriodCodes();
    for (const int code : periods) {
        const auto& terms = context().screen().fullTerms;
        const auto term = std::find_if(terms.begin(), terms.end(),
                                       [&](const classcontext::_stTermInfo& t) { return t.termCode == code; });
        // A code without an entry among the terms still gets an empty text, so that the initials
        // stay aligned with the periods.
        m_layout->periodInitials.push_back(term != terms.end() ? term->termName.left(1) : QString());
    }

    const std::vector<MatchedSubject> matched = matchSubjects();
    // An order already in the layout is kept, including changes not yet saved. Loading appends, so
    // without this test a second Build would double the subjects.
    if (m_layout->subjects.empty()) {
        LoadSupportLinkOrder();
    }
    // Still empty means that no order is stored in the class document.
    if (m_layout->subjects.empty()) {
        buildDefaultOrder(matched);
    }
    const ClsRepChildRow templ = rowTemplate(static_cast<int>(periods.size()));

    // Either call fills the cache's one pupil list, which the row loop below reads; the chosen
    // order is therefore the order of the rows.
    if (pupilOrder == 0) {
        m_cache->FillPupilList();
        m_rows->orderCaption += u"出席番号順"_qs;
    } else {
        // The average takes in every matched subject, also those not shown.
        std::vector<int> codes;
        for (const MatchedSubject& m : matched) {
            codes.push_back(m.code);
        }
        m_cache->FillPupilListByAverage(codes);
        m_rows->orderCaption += u"総合到達度順"_qs;
    }
    // Supplies the stored marks for both the year's attitude cells and the grade points, so it
    // must be loaded before the pupil loop.
    m_termResults.Load(&context());

    const int current = currentTermIndex();
    const CClsRepAchievementBean& own = m_cache->ownClass();
    // A subject's grades come of the term-end marks of the viewpoints the grade uses, as the grade editor shows them,
    // whatever columns the list shows.
    std::map<int, std::vector<evaluation::GradedViewpoint>> graded;
    for (const SupportLinkSubject& subject : m_layout->subjects) {
        // Read once here instead of for each pupil. The pupil loop runs over the same subjects, so
        // its lookup by code always finds an entry; a code occurring twice keeps the first one.
        graded.try_emplace(subject.code, evaluation::LoadGradedViewpoints(context(), subject.code));
    }
    for (const _stPupilRankRow& entry : m_cache->pupilList()) {
        // The index is checked against the own class's pupils, as it is used directly to reach the
        // calculator.
        if (entry.pupilIndex < 0 || entry.pupilIndex >= own.pupilCount()) {
            continue;
        }
        ClsRepChildRow row = templ;
        row.pupil = entry.identity;
        const AchievementCalculator& calculator = own.pupils()[static_cast<size_t>(entry.pupilIndex)].calculator;
        std::vector<int> counts(static_cast<size_t>(levels), 0);
        for (size_t s = 0; s < m_layout->subjects.size(); ++s) {
            const SupportLinkSubject& subject = m_layout->subjects[s];
            ScoreListSubjectBlock& block = row.subjects[s];
            // The points cover all periods of the subject, hence one call ahead of the period
            // loop.
            const evaluation::_stEvalPointTotal points = evaluation::PeriodMarkPoints(
                context(), m_termResults, entry.identity.pupilId, subject.code, graded.at(subject.code));
            for (size_t j = 0; j < periods.size(); ++j) {
                ScoreListPeriodBlock& period = block.periods[j];
                for (size_t v = 0; v < subject.viewpoints.size(); ++v) {
                    fillCell(period.cells[v], calculator, entry.identity.pupilId, subject.code, periods[j],
                             subject.viewpoints[v], manager);
                }
                // Terms are passed by position counted from 1, not by term code: the second of two
                // terms has code 5 but goes in as 2.
                const std::optional<int> grade = evaluation::PeriodGrade(
                    manager, points, entry.identity.pupilId, subject.code,
                    periods[j] == kYearCode ? evaluation::kGuideYear : static_cast<int>(j) + 1, levels);
                // Without a grade the period's text stays empty and nothing is counted.
                if (!grade) {
                    continue;
                }
                period.grade = numberText(*grade);
                // Only the current period feeds the tally, and it does so for hidden subjects as
                // well.
                if (static_cast<int>(j) == current) {
                    block.currentGrade = period.grade;
                    // A grade kept from another level count has no place in the tally.
                    if (*grade >= 1 && *grade <= levels) {
                        // The highest grade comes first: with three levels grade 3 goes to index 0
                        // and grade 1 to index 2.
                        ++counts[static_cast<size_t>(levels - *grade)];
                    }
                }
            }
        }
        row.gradeTally = GradeTallyTexts(counts);
        m_rows->rows.push_back(std::move(row));
    }
    m_flags->showGradeTally = showGradeTally;
    m_flags->mergeLanguage = mergeLanguage();
}

// Throws only when the document cannot be opened. A table that cannot be selected adds nothing,
// and Build falls back to the default order if no subject results.
void CClsRepScoreBean::LoadSupportLinkOrder() {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, context().archivePath(), kDocument)) {
        throw store::CExceptionAppDb{};
    }
    // Collected by subject code first, because the subject rows read afterwards take their
    // viewpoints from here.
    std::map<int, std::vector<SupportLinkViewpoint>> viewpoints;
    if (c.Select(kSupportViewpointTable)) {
        // Ranks restart at 1 in each subject, so this sort mixes the subjects; grouping by code
        // restores each one's own order.
        c.SortByKeys({{store::SortKind::Number, kRankField}});
        for (; c.HasRow(); c.MoveNext()) {
            viewpoints[c.GetInt(kSubjectCodeField)].push_back(
                {c.GetString(kViewpointNameField), c.GetInt(kViewpointCodeField), c.GetBool(kShownField)});
        }
    }
    if (c.Select(kSupportSubjectTable)) {
        c.SortByKeys({{store::SortKind::Number, kRankField}});
        for (; c.HasRow(); c.MoveNext()) {
            const int code = c.GetInt(kSubjectCodeField);
            const auto found = viewpoints.find(code);
            // A subject without viewpoint rows is kept with no columns, while viewpoints whose
            // subject has no row are never used.
            m_layout->subjects.push_back(
                {found != viewpoints.end() ? found->second : std::vector<SupportLinkViewpoint>{},
                 c.GetString(kSubjectNameField), code, c.GetBool(kShownField)});
        }
    }
}

bool CClsRepScoreBean::SaveSupportLinkOrder() {
    if (!m_layout) {
        return false;
    }
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, context().archivePath(), kDocument)) {
        throw store::CExceptionAppDb{};
    }
    bool written = true;
    // Created before the first delete, so that it spans the whole replacement of both tables.
    store::DocumentChange change(c.GetArchivePath(), c.GetXmlName());
    for (const QString& table : {kSupportSubjectTable, kSupportViewpointTable}) {
        // The call stands left of the test so that it runs even after an earlier failure; the
        // inserts below do the same.
        written = c.DeleteRows(table, {}) && written;
    }
    int rank = 0;
    for (const SupportLinkSubject& s : m_layout->subjects) {
        c.AddAttributeInt(kSubjectCodeField, s.code);
        c.AddFieldInt(kSubjectCodeField, s.code);
        c.AddField(kSubjectNameField, s.name);
        c.AddFieldBool(kShownField, s.shown);
        c.AddFieldInt(kRankField, ++rank);
        c.AddRow();
    }
    // With no rows gathered nothing is inserted, and an empty layout leaves both tables empty.
    if (rank > 0) {
        written = c.InsertRows({}, {}, kSupportSubjectTable) && written;
    }
    bool anyViewpoint = false;
    for (const SupportLinkSubject& s : m_layout->subjects) {
        // Restarts for each subject: subjects with three and two columns get the ranks 1, 2, 3, 1,
        // 2.
        int position = 0;
        for (const SupportLinkViewpoint& v : s.viewpoints) {
            c.AddAttributeInt(kViewpointCodeField, v.code);
            c.AddAttributeInt(kSubjectCodeField, s.code);
            c.AddFieldInt(kViewpointCodeField, v.code);
            c.AddFieldInt(kSubjectCodeField, s.code);
            c.AddField(kViewpointNameField, v.name);
            c.AddFieldBool(kShownField, v.shown);
            c.AddFieldInt(kRankField, ++position);
            c.AddRow();
            anyViewpoint = true;
        }
    }
    if (anyViewpoint) {
        written = c.InsertRows({}, {}, kSupportViewpointTable) && written;
    }
    // Receives the combined outcome of all deletes and inserts, so one failed step is enough to
    // report the order as not saved.
    const bool saved = classdata::SaveWritten(change, written);
    c.Close();
    return saved;
}

}  // namespace reports
