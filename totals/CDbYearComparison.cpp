/*
 * Visits the classes of a list one after another, each opened as the context's current class, and
 * collects per pupil either the yearly marks and 評定 or the fields the matching needs. A visit runs
 * openClass, then the reading, then closeClass, so one class at a time is open and none at the
 * end. LoadClass hands the score bean a layout built from m_tables and reads the result back by
 * position, so the order of subjects and items in m_tables must not change. A class that cannot be
 * opened or read goes into m_unreadable and adds no records to that pass.
 */
#include "totals/CDbYearComparison.h"

#include "classcontext/CClassContext.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepScoreBean.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <map>

namespace totals {

using namespace yearcomparison;
namespace classxml = store::classxml;

namespace {

// Paired by index with kSubjects: entry s names the subject whose code is kSubjects[s].code, so a
// change of order there needs the same change here.
constexpr std::array<const char16_t*, kSubjectCount> kFixedSubjectNames{u"国語", u"社会", u"算数", u"理科", u"英語",
                                                                        u"生活", u"音楽", u"図工", u"家庭", u"体育"};

// Viewpoint items start without a name, since only a class document supplies one; 評定 goes last and
// is named at once. The item order set here becomes the order of the cells in the layout and of
// the values in YearResults.
std::array<YearSubjectTable, kSubjectCount> fixedTables() {
    std::array<YearSubjectTable, kSubjectCount> tables;
    for (size_t s = 0; s < tables.size(); ++s) {
        tables[s].code = kSubjects[s].code;
        tables[s].name = QString::fromUtf16(kFixedSubjectNames[s]);
        for (const int v : kSubjects[s].viewpoints) {
            tables[s].items.push_back({v, {}});
        }
        tables[s].items.push_back({kRatingItemCode, kRatingItemName});
    }
    return tables;
}

// The viewpoints some grade uses.
QString usedByAGrade() {
    // A row is dropped only when its usage field equals "0" for all the grades. Negating that
    // whole test keeps a row as soon as one grade has something else there: "0" for five grades
    // and "1" for the sixth still passes.
    QStringList unused;
    for (int grade = 1; grade <= kGrades; ++grade) {
        unused << platform::xml::attributeEquals(classxml::GradeUsageField(grade), u"0"_qs);
    }
    return u"[not("_qs + unused.join(u" and "_qs) + u")]"_qs;
}

// The score list's layout of the comparison: every subject with its fixed viewpoints, then 評定.
reports::ScoreListLayout comparisonLayout(const std::array<YearSubjectTable, kSubjectCount>& tables) {
    // Viewpoints are pushed in item order, with 評定 under the code of the grade column, so cell v
    // of a subject's block belongs to items[v] of that subject.
    reports::ScoreListLayout layout;
    for (const YearSubjectTable& t : tables) {
        reports::SupportLinkSubject subject{{}, t.name, t.code, true};
        for (const YearItem& item : t.items) {
            subject.viewpoints.push_back(item.code == kRatingItemCode
                                             ? reports::SupportLinkViewpoint{kRatingItemName, reports::kGradeColumnCode}
                                             : reports::SupportLinkViewpoint{item.name, item.code});
        }
        layout.subjects.push_back(std::move(subject));
    }
    return layout;
}

// The year's block of the row's subject at that place; null when it has none.
const reports::ScoreListPeriodBlock* yearOf(const reports::ClsRepChildRow& row, size_t subject) {
    // The subject may be absent from the row, or present without periods; both give null, which
    // LoadClass turns into empty values.
    if (subject >= row.subjects.size() || row.subjects[subject].periods.empty()) {
        return nullptr;
    }
    return &row.subjects[subject].periods.back();
}

// A class shows 国語 with 言語 or with 漢字 and 言葉; the comparison keeps all three, so 国語 is evaluated once more
// in the other mode. The rows of that build by pupil, pointing into `rows`.
std::map<int, const reports::ClsRepChildRow*> buildOtherLanguageMode(classcontext::CClassContext& context,
                                                                     reports::CClsRepScoreBean& bean,
                                                                     evaluation::CGuideRepEvaluationMgr& manager,
                                                                     reports::ScoreListLayout& layout,
                                                                     reports::ScoreListRows& rows) {
    // The flag lives in the shared application state, so the reference changes it for its other
    // readers too while the bean builds. It is put back on both ways out, as it would otherwise
    // outlast this call.
    bool& merged = context.applicationState().languageAndKanji;
    const bool kept = merged;
    merged = !kept;
    reports::ScoreListFlags flags;
    bean.SetOutput(&layout, &rows, &flags);
    try {
        bean.Build(manager);
    } catch (...) {
        merged = kept;
        throw;
    }
    merged = kept;
    // The map holds addresses of elements of rows.rows, so the caller must keep rows alive and
    // unchanged while it uses the map. For a pupil id met twice the first row stays.
    std::map<int, const reports::ClsRepChildRow*> byPupil;
    for (const reports::ClsRepChildRow& row : rows.rows) {
        byPupil.emplace(row.pupil.pupilId, &row);
    }
    return byPupil;
}

}  // namespace

CDbYearComparison::CDbYearComparison(classcontext::CClassContext& context, std::vector<YearComparisonClass> classes)
    : m_context(context), m_classes(std::move(classes)), m_tables(fixedTables()) {}

const YearSubjectTable* CDbYearComparison::GetSubjectTable(int subjectCode) const {
    const auto found = std::find_if(m_tables.begin(), m_tables.end(),
                                    [&](const YearSubjectTable& t) { return t.code == subjectCode; });
    return found != m_tables.end() ? &*found : nullptr;
}

const std::vector<YearResults>& CDbYearComparison::gradeResults(int grade) const {
    // Lets a grade outside 1 to 6 get a valid reference too. Grade 3, for example, is element 2 of
    // m_results.
    static const std::vector<YearResults> none;
    return grade >= 1 && grade <= kGrades ? m_results[static_cast<size_t>(grade - 1)] : none;
}

// Starts from empty lists so that a second call does not append the same pupils again.
// m_unreadable is kept; leaveOut prevents double entries there.
void CDbYearComparison::LoadAllClasses() {
    for (std::vector<YearResults>& grade : m_results) {
        grade.clear();
    }
    for (const YearComparisonClass& c : m_classes) {
        // Tighter than the limit in LoadClass, which accepts the sixth grade as well when called
        // directly.
        if (c.grade < 1 || c.grade > kLastComparedGrade) {
            continue;
        }
        std::vector<YearResults> records = LoadClass(c);
        std::vector<YearResults>& list = m_results[static_cast<size_t>(c.grade - 1)];
        std::move(records.begin(), records.end(), std::back_inserter(list));
    }
    // closeClass has already emptied the path after a visited class; this covers a list in which
    // no class was visited.
    m_context.SetArchivePath({});
}

// On true the class is open and the caller has to call closeClass; on false it is already recorded
// and closed, so callers just move on. The path is set first because Reload is given none and
// works on the context.
bool CDbYearComparison::openClass(const YearComparisonClass& c) {
    m_context.SetArchivePath(c.archive);
    // The context's loaders tell a logout for a class they cannot read: nobody logs out here, so a document that
    // cannot be loaded never reaches them.
    if (store::MyXmlRWApp::LoadXML(c.archive, classxml::kDocument) && m_context.Reload(false)) {
        return true;
    }
    leaveOut(c);
    closeClass();
    return false;
}

void CDbYearComparison::leaveOut(const YearComparisonClass& c) {
    if (!isLeftOut(c)) {
        m_unreadable.push_back(c);
    }
}

// The archive path alone identifies a class, so one that fails in both LoadAllClasses and
// BuildThisYearRecords is recorded once.
bool CDbYearComparison::isLeftOut(const YearComparisonClass& c) const {
    return std::any_of(m_unreadable.begin(), m_unreadable.end(),
                       [&](const YearComparisonClass& u) { return u.archive == c.archive; });
}

// Drops what was derived from the class before its documents are released, and empties the path
// last.
void CDbYearComparison::closeClass() {
    m_context.screen().classSubjects.clear();
    if (releaseClassData) {
        releaseClassData();
    }
    // The comparison runs with no class open, and leaves none open: nothing may go on reading this class, and
    // none of its documents (the class list the context read with it too) stays in the store.
    m_context.ReleaseDocuments();
    m_context.SetArchivePath({});
}

// A failed load returns before m_tablesLoaded is set, so the next class gets a try at naming the
// subjects.
void CDbYearComparison::loadSubjectTables() {
    store::XmlTableCursor c;
    if (!store::MyXmlRWApp::LoadXML(m_context.archivePath(), classxml::kDocument) ||
        !c.Open(m_context.archivePath(), classxml::kDocument)) {
        return;
    }
    if (c.Select(classxml::kSubjectKindsTable)) {
        for (; c.HasRow(); c.MoveNext()) {
            // A code outside the fixed subjects finds no table and its row is passed over. The
            // cast is allowed because m_tables belongs to this object, which is not const here.
            if (YearSubjectTable* t =
                    const_cast<YearSubjectTable*>(GetSubjectTable(c.GetInt(classxml::kSubjectCodeField)))) {
                t->name = platform::text::cutCharacters(c.GetString(classxml::kSubjectNameField),
                                                        classxml::kSubjectNameLength);
            }
        }
    }
    // Only viewpoints in use name an item and mark it listed. An item without such a row keeps its
    // empty name but also its place, so positions do not shift.
    if (c.Select(classxml::kViewpointKindTable, usedByAGrade())) {
        for (; c.HasRow(); c.MoveNext()) {
            YearSubjectTable* t = const_cast<YearSubjectTable*>(GetSubjectTable(c.GetInt(classxml::kSubjectCodeField)));
            const int code = c.GetInt(classxml::kViewpointCodeField);
            if (!t) {
                continue;
            }
            for (YearItem& item : t->items) {
                if (item.code == code) {
                    item.name = platform::text::cutCharacters(c.GetString(classxml::kViewpointNameField),
                                                              classxml::kViewpointNameLength);
                    item.listed = true;
                }
            }
        }
    }
    // From here on the names of this class hold for the object's lifetime, whatever later classes
    // call their subjects.
    m_tablesLoaded = true;
}

std::vector<YearResults> CDbYearComparison::LoadClass(const YearComparisonClass& c) {
    std::vector<YearResults> records;
    // The sixth grade has no sheet in the workbook, but its pupils' transition shows this year's column.
    if (c.grade > kGrades || !openClass(c)) {
        return records;
    }
    try {
        // Has to come before comparisonLayout, which copies the names out of m_tables.
        if (!m_tablesLoaded) {
            loadSubjectTables();
        }
        reports::CDbClassAchievement cache(m_context.applicationState().absentCountsAsZero, &m_context);
        cache.PrepareForClassReport();
        evaluation::CGuideRepEvaluationMgr manager(&m_context);
        reports::CClsRepScoreBean bean(m_context);
        reports::ScoreListLayout layout = comparisonLayout(m_tables);
        reports::ScoreListRows rows;
        reports::ScoreListFlags flags;
        bean.SetAchievementCache(&cache);
        bean.SetOutput(&layout, &rows, &flags);
        bean.Init(&manager);
        bean.pupilOrder = 0;
        // The comparison keeps marks, whatever the score list was last left showing.
        bean.showMarks = true;
        bean.Build(manager);
        // Declared in this scope because otherMode points into it until the pupil loop ends.
        reports::ScoreListRows otherRows;
        const std::map<int, const reports::ClsRepChildRow*> otherMode =
            buildOtherLanguageMode(m_context, bean, manager, layout, otherRows);
        for (const reports::ClsRepChildRow& row : rows.rows) {
            YearResults r;
            r.className = platform::text::cutCharacters(c.className, kThisYearClassLength);
            r.grade = c.grade;
            r.number = row.pupil.attendanceNumber;
            r.pupilId = row.pupil.pupilId;
            r.name = platform::text::cutCharacters(row.pupil.name, kNameLength);
            r.code = platform::text::cutCharacters(row.pupil.studentNumber, kCodeLength);
            const auto other = otherMode.find(row.pupil.pupilId);
            // The layout was made from m_tables, so s selects the same subject in the row, in the
            // tables and in r.year.
            for (size_t s = 0; s < row.subjects.size() && s < r.year.size(); ++s) {
                // The year is the last period of the list.
                const reports::ScoreListPeriodBlock* year = yearOf(row, s);
                const reports::ScoreListPeriodBlock* otherYear =
                    other != otherMode.end() && m_tables[s].code == kJapaneseCode ? yearOf(*other->second, s) : nullptr;
                SubjectYear& values = r.year[s];
                // Each item adds exactly one value, an empty one where the subject has no year
                // block, so values[v] matches items[v].
                for (size_t v = 0; v < m_tables[s].items.size(); ++v) {
                    if (!year) {
                        values.emplace_back();
                    } else if (m_tables[s].items[v].code == kRatingItemCode) {
                        values.push_back(platform::text::cutCharacters(year->grade, kMarkLength));
                    } else {
                        // The level, not the text: a class may show two levels alike, or one as nothing.
                        QString mark =
                            v < year->cells.size() ? evaluation::MarkOfLevel(year->cells[v].level) : QString();
                        // With 言語 shown, the first build leaves 漢字 and 言葉 without a mark and the
                        // second supplies them, or the other way round. A mark of the first build
                        // is not replaced.
                        if (mark.isEmpty() && otherYear && v < otherYear->cells.size()) {
                            mark = evaluation::MarkOfLevel(otherYear->cells[v].level);
                        }
                        values.push_back(mark);
                    }
                }
            }
            records.push_back(std::move(r));
        }
    } catch (const store::CExceptionAppDb&) {
        // Pupils read before the failure are thrown away, so that a class is taken over whole or
        // not at all.
        records.clear();
        leaveOut(c);
    }
    // The cache, manager and bean end with the try block, so they are gone before the class they
    // were built on is closed.
    closeClass();
    return records;
}

ThisYearPupils CDbYearComparison::BuildThisYearRecords() {
    ThisYearPupils pupils;
    for (const YearComparisonClass& c : m_classes) {
        // Unlike LoadAllClasses this includes the sixth grade. The range test stands before
        // openClass, so a class out of range is neither opened nor listed as unreadable.
        if (c.grade < 1 || c.grade > kGrades || !openClass(c)) {
            continue;
        }
        for (const classcontext::_stPupilInfo* p : m_context.roster().ActivePupils()) {
            MatchRecord r;
            r.pupilId = p->pupilId;
            r.name = platform::text::cutCharacters(p->name, kNameLength);
            r.code = platform::text::cutCharacters(p->schoolPupilNo, kCodeLength);
            r.className = platform::text::cutCharacters(c.className, kThisYearClassLength);
            r.thisYearClass = r.className;
            r.number = QString::number(p->attendanceNo);
            pupils[static_cast<size_t>(c.grade - 1)].push_back(std::move(r));
        }
        closeClass();
    }
    m_context.SetArchivePath({});
    return pupils;
}

}  // namespace totals
