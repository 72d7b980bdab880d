/*
 * Loads the grading thresholds of one subject, resets them to master values and writes them back.
 * A SubjectCriteria holds them as rows for the periods, the periods' viewpoints, the units and the
 * units' viewpoints; loading fills these in that order because later steps filter or loop by
 * earlier results. Reading the master changes only these rows in memory. Saving matches them by
 * key to the class document, regrades the attitude totals that depend on them, and stores it all
 * as one change, undone on failure. A second path puts one set of thresholds on all assigned
 * subjects.
 */
#include "evalscreens/CriteriaRows.h"

#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "classcontext/ClassTestList.h"
#include "classdata/DocumentAccess.h"
#include "classdata/EvaluationMarks.h"
#include "common/ConfigPaths.h"
#include "evalitems/EvaluationItems.h"
#include "platform/notices/Progress.h"
#include "platform/xml/XPathText.h"
#include "store/BaseXml.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <set>

namespace evalscreens {

namespace {

namespace cx = store::classxml;
namespace bx = store::basexml;
using platform::notices::ProgressStep;
using platform::xml::attributeEquals;
using platform::xml::xpathLiteral;

using store::classxml::kFiveLevels;
using store::classxml::kThreeTerms;
// Three levels need only two limits, so the last two entries stay zero; writeValues does not write
// them at that level count.
constexpr std::array<int, 4> kFallbackThree = {80, 60, 0, 0};
constexpr std::array<int, 4> kFallbackFive = {90, 80, 60, 40};

constexpr char16_t kSavingText[] = u"データを保存中です...";
constexpr char16_t kSavedText[] = u"データ保存完了しました。";
constexpr char16_t kUpdatingText[] = u"DB更新中です...";
constexpr char16_t kUpdatedText[] = u"DB更新完了しました。";
// Not constexpr: GCC cannot compare the text's address at compile time in the sanitizer build.
const ProgressStep kSaveSteps[] = {{30, kSavingText}, {40, kSavingText}, {50, kSavingText}, {60, kSavingText}};
const ProgressStep kSaveUnitsReloaded{70, kSavingText};
const ProgressStep kSaveCriteriaReloaded{80, kSavingText};
const ProgressStep kSaveDone{100, kSavedText};
const ProgressStep kChangeStart{10, kUpdatingText};
const ProgressStep kChangeSelected{30, kUpdatingText};
const ProgressStep kChangeWritten{40, kUpdatingText};
const ProgressStep kChangeTableDone{50, kUpdatingText};
const ProgressStep kChangeUnitsReloaded{70, kUpdatingText};
const ProgressStep kChangeCriteriaReloaded{80, kUpdatingText};
const ProgressStep kChangeDone{100, kUpdatedText};

// The order of these fields is the index order of every four-value array here: index 0 is
// threshold A, index 3 is threshold D.
const QString* const kThresholdFields[] = {&cx::kThresholdAField, &cx::kThresholdBField, &cx::kThresholdCField,
                                           &cx::kThresholdDField};
const QString* const kThreeLevelFields[] = {&bx::kThreeLevelAField, &bx::kThreeLevelBField};
const QString* const kFiveLevelFields[] = {&bx::kFiveLevelAField, &bx::kFiveLevelBField, &bx::kFiveLevelCField,
                                           &bx::kFiveLevelDField};

// Any setting other than five levels counts as three, so callers have just two cases to handle.
int levelsOf(const classcontext::CClassContext& context) {
    return context.screen().classSetting.evaluationLevels == kFiveLevels ? kFiveLevels : 3;
}

int gradeOf(const classcontext::CClassContext& context) {
    return context.screen().classSetting.grade;
}

bool threeTerms(const classcontext::CClassContext& context) {
    return context.screen().classSetting.termDivision == kThreeTerms;
}

// Rows are chosen by their fields, which every row has; not every writer gives a row its key attributes.
QString fieldEquals(const QString& field, const QString& value) {
    return field + u'=' + xpathLiteral(value);
}

QString fieldCondition(const QString& field, int value) {
    return u'[' + fieldEquals(field, QString::number(value)) + u']';
}

// The class's 学年 and the subject, as the term-end tables key their rows.
QString termRowsOf(const classcontext::CClassContext& context, int subjectCode) {
    // Two predicates in a row, so a row must match both the grade and the subject.
    return fieldCondition(cx::kGradeField, gradeOf(context)) + fieldCondition(cx::kSubjectCodeField, subjectCode);
}

// Joins the values into one predicate: 10 and 30 give a test for the first or the second. An empty
// set would leave empty brackets, which is not a valid XPath predicate, so both callers return
// before calling this with no values.
QString anyOf(const QString& field, const std::set<QString>& values, bool attributes) {
    QStringList terms;
    for (const QString& value : values) {
        terms << (attributes ? attributeEquals(field, value) : fieldEquals(field, value));
    }
    return u'[' + terms.join(u" or "_qs) + u']';
}

// The subject whose viewpoint kinds name a subject's viewpoints: the review prints ＜形成プリント＞ of 国語 (15) and
// 算数 (35) have none of their own.
int kindSubjectOf(int subjectCode) {
    constexpr int kJapaneseReview = 15;
    constexpr int kArithmeticReview = 35;
    constexpr int kJapanese = 10;
    constexpr int kArithmetic = 30;
    if (subjectCode == kJapaneseReview) {
        return kJapanese;
    }
    return subjectCode == kArithmeticReview ? kArithmetic : subjectCode;
}

// A period of the class's term division: the year, or one of its terms.
bool isClassPeriod(const classcontext::CClassContext& context, int code) {
    const auto& terms = context.screen().fullTerms;
    return std::any_of(terms.begin(), terms.end(),
                       [code](const classcontext::_stTermInfo& t) { return t.termCode == code; });
}

// Gives an empty name for an unknown code; loadPeriods checks isClassPeriod first, so its titles
// use a term that was found.
QString periodName(const classcontext::CClassContext& context, int code) {
    for (const classcontext::_stTermInfo& t : context.screen().fullTerms) {
        if (t.termCode == code) {
            return t.termName;
        }
    }
    return {};
}

// Tests with term code -1 and self-made tests do not count. The answer decides whether loadGroups
// lists the attitude viewpoint.
bool hasTest(const classcontext::CClassContext& context, int subjectCode) {
    const auto& tests = context.tests().Tests();
    return std::any_of(tests.begin(), tests.end(), [subjectCode](const classcontext::_stClassTestInfo& t) {
        return t.subjectCode == subjectCode && t.termCode != -1 && t.testKind != classcontext::kSelfMadeTestKind;
    });
}

// Reads all four fields whatever the level count; the limit to the fields in use is applied on
// writing.
std::array<int, 4> readValues(store::XmlTableCursor& cursor) {
    std::array<int, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = cursor.GetInt(*kThresholdFields[i]);
    }
    return values;
}

// Writes the thresholds the class's levels use into the cursor's current (fast-mode) row.
bool writeValues(store::XmlTableCursor& cursor, const std::array<int, 4>& values, int levels) {
    bool written = true;
    // There is one threshold fewer than there are levels: 3 levels write indexes 0 and 1, 5 levels
    // write 0 to 3. The update stands before the && so that one failed field does not keep the
    // later ones from being tried.
    for (int i = 0; i < levels - 1; ++i) {
        written = cursor.UpdateInt(*kThresholdFields[i], values[static_cast<std::size_t>(i)]) && written;
    }
    return written;
}

// Works in two passes: first it collects the viewpoint codes that the subject's term rows use,
// then it walks the viewpoint kinds in rank order and keeps those in use. The names come from the
// second table, which may be keyed by another subject code (see kindSubjectOf).
bool loadGroups(const classcontext::CClassContext& context, int subjectCode, SubjectCriteria& out) {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, context.archivePath(), cx::kDocument) ||
        !cursor.Select(cx::kTermViewpointTable, termRowsOf(context, subjectCode))) {
        return false;
    }
    std::set<int> used;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        used.insert(cursor.GetInt(cx::kViewpointCodeField));
    }
    // This selection reuses the cursor, so the codes in use must have been gathered before it.
    if (!cursor.Select(cx::kViewpointKindTable, fieldCondition(cx::kSubjectCodeField, kindSubjectOf(subjectCode)))) {
        return false;
    }
    cursor.Sort({cx::kRankField});
    const QString attitude = classdata::AttitudeViewpointNameOf(subjectCode);
    // Without a counted test the subject's attitude viewpoint is left out. It is recognised by its
    // name, since the kinds are compared with a name and not with a code.
    const bool withAttitude = hasTest(context, subjectCode);
    // The total group with code 0 heads the list. It is set only after both selections succeeded,
    // so a failed load leaves the groups empty.
    out.groups = {{0, QString::fromUtf16(kTotalGroupName)}};
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const int code = cursor.GetInt(cx::kViewpointCodeField);
        const QString name = cursor.GetString(cx::kViewpointNameField);
        if (used.contains(code) && (withAttitude || name != attitude)) {
            out.groups.push_back({code, name});
        }
    }
    return true;
}

// An empty result means that the viewpoint is not among the listed groups; loadPeriods uses this
// as its filter.
QString groupName(const SubjectCriteria& rows, int viewpointCode) {
    for (const CriteriaGroup& g : rows.groups) {
        if (g.viewpointCode == viewpointCode) {
            return g.name;
        }
    }
    return {};
}

// Needs the groups loaded first: viewpoint rows are kept only if groupName finds their code, so
// with empty groups none would be taken.
bool loadPeriods(const classcontext::CClassContext& context, int subjectCode, SubjectCriteria& out) {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, context.archivePath(), cx::kDocument) ||
        !cursor.Select(cx::kTermSubjectTable, termRowsOf(context, subjectCode))) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const int code = cursor.GetInt(cx::kTermCodeField);
        // The table may hold rows of periods outside the class's term division; they are not
        // shown, and a later save finds no match for them and leaves them as they are.
        if (!isClassPeriod(context, code)) {
            continue;
        }
        _stCriteriaRow row;
        row.period = code;
        row.title = QString::fromUtf16(kPeriodTitle).arg(periodName(context, code));
        row.viewpointName = QString::fromUtf16(kTotalGroupName);
        row.values = readValues(cursor);
        out.periodTotals.push_back(row);
    }
    // loadUnits walks the totals in this order, so the units come out by ascending period code.
    // The sort is stable, which keeps rows of equal code in document order.
    std::stable_sort(out.periodTotals.begin(), out.periodTotals.end(),
                     [](const auto& a, const auto& b) { return a.period < b.period; });
    if (!cursor.Select(cx::kTermViewpointTable, termRowsOf(context, subjectCode))) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const int code = cursor.GetInt(cx::kTermCodeField);
        const int viewpoint = cursor.GetInt(cx::kViewpointCodeField);
        if (!isClassPeriod(context, code) || groupName(out, viewpoint).isEmpty()) {
            continue;
        }
        _stCriteriaRow row;
        row.period = code;
        row.title = QString::fromUtf16(kPeriodTitle).arg(periodName(context, code));
        row.viewpointCode = viewpoint;
        row.viewpointName = groupName(out, viewpoint);
        row.values = readValues(cursor);
        out.periodViewpoints.push_back(row);
    }
    return true;
}

// Takes the units from the context, not from the document, so it shows what was last loaded there.
// It loops over the period totals already read: a period without a total row brings in no units.
void loadUnits(const classcontext::CClassContext& context, int subjectCode, SubjectCriteria& out) {
    const bool three = threeTerms(context);
    const classcontext::TermSystem system =
        three ? classcontext::TermSystem::ThreeTerms : classcontext::TermSystem::TwoTerms;
    for (const _stCriteriaRow& period : out.periodTotals) {
        classcontext::CUnitList::Units units;
        context.units().SelectUnits(units, subjectCode, period.period, true, system);
        for (const classcontext::_stClassUnit* unit : units) {
            _stCriteriaRow row;
            // The period is read from the field of the same term division that was passed to
            // SelectUnits.
            row.period = three ? unit->threeTermPeriod : unit->twoTermPeriod;
            row.title = unit->unitName;
            row.viewpointName = QString::fromUtf16(kTotalGroupName);
            row.unitCode = unit->unitCode;
            row.baseUnitCode = unit->baseUnitCode;
            row.values = {unit->thresholdA, unit->thresholdB, unit->thresholdC, unit->thresholdD};
            out.units.push_back(row);
            for (const classcontext::_stUnitPointEval* criteria :
                 classcontext::FindCriteriaRowsOfUnit(context.criteria(), unit->unitCode)) {
                _stCriteriaRow v;
                // A unit's viewpoint row carries no period of its own; reading the master and
                // saving both find it by unit and viewpoint code.
                v.period = -1;
                v.title = unit->unitName;
                v.viewpointCode = criteria->viewpointCode;
                v.viewpointName = criteria->viewpointName;
                v.unitCode = unit->unitCode;
                v.baseUnitCode = unit->baseUnitCode;
                v.values = {criteria->thresholdA, criteria->thresholdB, criteria->thresholdC, criteria->thresholdD};
                out.unitViewpoints.push_back(v);
            }
        }
    }
}

// Drops what a write left in the loaded document, so that no later save stores half of it.
CriteriaWrite undoWrites(store::DocumentChange& change, CriteriaWrite result) {
    // Undo has to come before the return, as the document object still holds the changed rows. The
    // result is handed through so that a caller can undo and return in one statement.
    change.Undo();
    platform::notices::reportProgress(platform::notices::kProgressCleared);
    return result;
}

// The context keeps its own copy of the unit thresholds, and loadUnits reads that copy, so after a
// save it must be refreshed or the next load would show the old values. With no loaders installed
// nothing is reloaded and neither step is reported.
void reloadContext(classcontext::CClassContext& context, const ProgressStep& units, const ProgressStep& criteria) {
    if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders()) {
        loaders->LoadClassUnits(context);
        platform::notices::reportProgress(units);
        loaders->LoadUnitViewpointCriteria(context);
        platform::notices::reportProgress(criteria);
    }
}

// Returns the first match, or null when there is none. The pointer leads into the given vector, so
// it holds only while that vector is not changed.
template <class Matches>
const _stCriteriaRow* findRow(const std::vector<_stCriteriaRow>& rows, Matches matches) {
    const auto it = std::find_if(rows.begin(), rows.end(), matches);
    return it == rows.end() ? nullptr : &*it;
}

}  // namespace

CriteriaLoad LoadSubjectCriteria(const classcontext::CClassContext& context, int subjectCode, SubjectCriteria& out) {
    // Cleared first, so that a failed load cannot leave rows of the subject shown before. What was
    // read up to a failure stays in the result, and the return value tells which step failed.
    out = {};
    out.subjectCode = subjectCode;
    if (!loadGroups(context, subjectCode, out)) {
        return CriteriaLoad::GroupsUnreadable;
    }
    if (!loadPeriods(context, subjectCode, out)) {
        return CriteriaLoad::PeriodsUnreadable;
    }
    loadUnits(context, subjectCode, out);
    return CriteriaLoad::Loaded;
}

// Replaces the values in the given rows and writes nothing to the class. It returns false only
// when the base document cannot be opened, and then the rows are untouched. Period rows without a
// master row keep their present values, while unit rows fall back to fixed ones.
bool ReadMasterCriteria(const classcontext::CClassContext& context, SubjectCriteria& rows) {
    store::XmlTableCursor master;
    if (!classdata::OpenDocument(master, common::GetBaseArchivePath(), bx::kDocument)) {
        return false;
    }
    const bool five = levelsOf(context) == kFiveLevels;
    // Reads the fields for the class's level count: four at five levels, two at three levels with
    // the other two left zero.
    const auto masterValues = [&]() {
        std::array<int, 4> values{};
        const int n = five ? 4 : 2;
        for (int i = 0; i < n; ++i) {
            values[static_cast<std::size_t>(i)] = master.GetInt(five ? *kFiveLevelFields[i] : *kThreeLevelFields[i]);
        }
        return values;
    };
    const QString selection = termRowsOf(context, rows.subjectCode);
    // A failed selection is not an error here: the period totals just keep the values they have.
    if (master.Select(cx::kTermSubjectTable, selection)) {
        for (; master.HasRow(); master.MoveNext()) {
            const int code = master.GetInt(cx::kTermCodeField);
            for (_stCriteriaRow& row : rows.periodTotals) {
                if (row.period == code) {
                    row.values = masterValues();
                }
            }
        }
    }
    if (master.Select(cx::kTermViewpointTable, selection)) {
        for (; master.HasRow(); master.MoveNext()) {
            const int code = master.GetInt(cx::kTermCodeField);
            const int viewpoint = master.GetInt(cx::kViewpointCodeField);
            for (_stCriteriaRow& row : rows.periodViewpoints) {
                if (row.period == code && row.viewpointCode == viewpoint) {
                    row.values = masterValues();
                }
            }
        }
    }
    master.Close();

    const std::array<int, 4> fallback = five ? kFallbackFive : kFallbackThree;
    std::set<QString> baseCodes;
    std::map<QString, QString> baseOfUnit;
    for (_stCriteriaRow& row : rows.units) {
        // Every unit row starts from the fallback and is overwritten only if the unit master has
        // its base unit. So a unit without a test or base code, or one missing from the master,
        // ends at 90, 80, 60, 40 for five levels or 80, 60 for three.
        row.values = fallback;
        const classcontext::_stClassUnit* unit = context.units().FindUnit(row.unitCode);
        // Only units with both a test code and a base unit code are looked up. baseOfUnit
        // remembers them, so that a unit without a test does not take master values through a base
        // code it shares with another.
        if (unit && !unit->testCode.isEmpty() && !row.baseUnitCode.isEmpty()) {
            baseCodes.insert(row.baseUnitCode);
            baseOfUnit[row.unitCode] = row.baseUnitCode;
        }
    }
    for (_stCriteriaRow& row : rows.unitViewpoints) {
        row.values = fallback;
    }
    // With nothing to look up the fallbacks stand as the result; returning here also keeps anyOf
    // from building an empty condition.
    if (baseCodes.empty()) {
        return true;
    }
    // Reads consecutive columns from the given one on: two for three levels, four for five levels,
    // the rest zero.
    const auto positional = [&](store::XmlTableCursor& m, int first) {
        std::array<int, 4> values{};
        for (int i = 0; i < (five ? 4 : 2); ++i) {
            values[static_cast<std::size_t>(i)] = m.GetIntAt(first + i);
        }
        return values;
    };
    const int grade = gradeOf(context);
    const std::optional<QString> unitMaster = common::GetUnitMasterFileName(grade);
    store::XmlTableCursor units;
    // If the grade has no unit master, or the file or the selection fails, the block is skipped
    // and the unit rows keep their fallback.
    if (unitMaster && classdata::OpenDocument(units, common::GetBaseArchivePath(), *unitMaster) &&
        units.Select(cx::kUnitTable, u'/' + cx::kUnitTable + anyOf(cx::kUnitCodeField, baseCodes, true), true)) {
        for (; units.HasRow(); units.MoveNext()) {
            const QString base = units.GetStringAt(0);
            const std::array<int, 4> values =
                positional(units, five ? bx::kMasterUnitThreshold5At : bx::kMasterUnitThreshold3At);
            // Several class units can share a base unit, so the loop does not stop at the first
            // match.
            for (_stCriteriaRow& row : rows.units) {
                if (baseOfUnit.contains(row.unitCode) && row.baseUnitCode == base) {
                    row.values = values;
                }
            }
        }
    }
    const std::optional<QString> viewpointMaster = common::GetUnitPointMasterFileName(grade);
    store::XmlTableCursor viewpoints;
    if (viewpointMaster && classdata::OpenDocument(viewpoints, common::GetBaseArchivePath(), *viewpointMaster) &&
        viewpoints.Select(cx::kCriteriaTable, u'/' + cx::kCriteriaTable + anyOf(cx::kUnitCodeField, baseCodes, true),
                          true)) {
        for (; viewpoints.HasRow(); viewpoints.MoveNext()) {
            const QString base = viewpoints.GetStringAt(0);
            const int viewpoint = viewpoints.GetIntAt(bx::kMasterViewpointCodeAt);
            const std::array<int, 4> values =
                positional(viewpoints, five ? bx::kMasterViewpointThreshold5At : bx::kMasterViewpointThreshold3At);
            // Here the viewpoint code must match as well, since one base unit has a row for each
            // of its viewpoints.
            for (_stCriteriaRow& row : rows.unitViewpoints) {
                if (baseOfUnit.contains(row.unitCode) && row.baseUnitCode == base && row.viewpointCode == viewpoint) {
                    row.values = values;
                }
            }
        }
    }
    return true;
}

// Changes the loaded document only; storing it is left to the caller. A false result can come
// after some rows were already changed, so the caller must undo then, as SaveSubjectCriteria does.
bool WriteSubjectCriteria(store::XmlTableCursor& cursor, classcontext::CClassContext& context,
                          const SubjectCriteria& rows) {
    const int levels = levelsOf(context);
    const QString ofSubject = fieldCondition(cx::kSubjectCodeField, rows.subjectCode);
    bool written = true;
    // Each table is read once; its rows are matched by their keys and written in place.
    if (!cursor.Select(cx::kTermSubjectTable, termRowsOf(context, rows.subjectCode), true)) {
        return false;
    }
    // The document's rows lead the loop: a row with no counterpart in the given criteria is left
    // alone, and criteria without a document row are not added.
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const int code = cursor.GetIntByTag(cx::kTermCodeField);
        if (const _stCriteriaRow* row = findRow(rows.periodTotals, [&](const auto& r) { return r.period == code; })) {
            // The write stands before the && so that a failure in one row does not stop the rows
            // after it; the failure is still remembered in the result.
            written = writeValues(cursor, row->values, levels) && written;
        }
    }
    platform::notices::reportProgress(kSaveSteps[0]);
    if (!cursor.Select(cx::kTermViewpointTable, termRowsOf(context, rows.subjectCode), true)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const int code = cursor.GetIntByTag(cx::kTermCodeField);
        const int viewpoint = cursor.GetIntByTag(cx::kViewpointCodeField);
        if (const _stCriteriaRow* row = findRow(rows.periodViewpoints, [&](const auto& r) {
                return r.period == code && r.viewpointCode == viewpoint;
            })) {
            written = writeValues(cursor, row->values, levels) && written;
        }
    }
    platform::notices::reportProgress(kSaveSteps[1]);
    // Units and their criteria are selected by subject alone, as the matching below goes by unit
    // code and not by period.
    if (!cursor.Select(cx::kUnitTable, ofSubject, true)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const QString unit = cursor.GetStringAt(cx::kUnitCodeAt);
        if (const _stCriteriaRow* row = findRow(rows.units, [&](const auto& r) { return r.unitCode == unit; })) {
            written = writeValues(cursor, row->values, levels) && written;
        }
    }
    platform::notices::reportProgress(kSaveSteps[2]);
    if (!cursor.Select(cx::kCriteriaTable, ofSubject, true)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const QString unit = cursor.GetStringAt(cx::kCriteriaUnitAt);
        const int viewpoint = cursor.GetIntAt(cx::kCriteriaViewpointAt);
        if (const _stCriteriaRow* row = findRow(rows.unitViewpoints, [&](const auto& r) {
                return r.unitCode == unit && r.viewpointCode == viewpoint;
            })) {
            written = writeValues(cursor, row->values, levels) && written;
        }
    }
    platform::notices::reportProgress(kSaveSteps[3]);
    // The overall attitude evaluations follow their unit's new attitude criteria.
    const QString attitude = classdata::AttitudeViewpointNameOf(rows.subjectCode);
    const int form = classdata::SubjectInputForm(context, rows.subjectCode);
    // Runs after the tables are written because it uses the same cursor, which the loops above
    // need on their own rows. Only rows named as the attitude viewpoint count, and only if the
    // context still knows their unit. The new thresholds are taken from the row, since the context
    // holds the old ones until it is reloaded.
    for (const _stCriteriaRow& row : rows.unitViewpoints) {
        const classcontext::_stClassUnit* unit = context.units().FindUnit(row.unitCode);
        if (row.viewpointName == attitude && unit) {
            const classdata::EvaluationThresholds t{row.values[0], row.values[1], row.values[2], row.values[3]};
            written = evalitems::RegradeUnitTotals(cursor, *unit, form, t, context) && written;
        }
    }
    return written;
}

CriteriaWrite SaveSubjectCriteria(classcontext::CClassContext& context, const SubjectCriteria& rows) {
    const QString archive = context.archivePath();
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, cx::kDocument)) {
        return CriteriaWrite::NotSelected;
    }
    // The change is opened before the first write, so that undoWrites can take back whatever
    // WriteSubjectCriteria did.
    store::DocumentChange change(archive, cx::kDocument);
    // A failed field write or regrade ends here too, so NotSelected covers more than a failed
    // selection.
    if (!WriteSubjectCriteria(cursor, context, rows)) {
        return undoWrites(change, CriteriaWrite::NotSelected);
    }
    if (!change.Save()) {
        return undoWrites(change, CriteriaWrite::NotSaved);
    }
    cursor.Close();
    // Done only after a successful save, so the context does not take up thresholds that were
    // refused.
    reloadContext(context, kSaveUnitsReloaded, kSaveCriteriaReloaded);
    platform::notices::reportProgress(kSaveDone);
    platform::notices::reportProgress(platform::notices::kProgressCleared);
    return CriteriaWrite::Saved;
}

// Puts the same thresholds on all rows of the assigned subjects: term totals, term viewpoints,
// units and unit criteria. No row keys are matched, unlike in WriteSubjectCriteria. It is all or
// nothing: any failed write undoes the whole change.
CriteriaWrite ChangeAllSubjects(classcontext::CClassContext& context, const std::array<int, 4>& values) {
    const int levels = levelsOf(context);
    const QString archive = context.archivePath();
    std::set<QString> subjects;
    for (const int code : context.assignedSubjects()) {
        subjects.insert(QString::number(code));
    }
    platform::notices::reportProgress(kChangeStart);
    store::XmlTableCursor cursor;
    // An empty subject list must stop here, as anyOf needs at least one value. No change is open
    // yet, so clearing the progress is enough.
    if (subjects.empty() || !classdata::OpenDocument(cursor, archive, cx::kDocument)) {
        platform::notices::reportProgress(platform::notices::kProgressCleared);
        return CriteriaWrite::NotSelected;
    }
    store::DocumentChange change(archive, cx::kDocument);
    bool written = true;
    const QString ofSubjects = anyOf(cx::kSubjectCodeField, subjects, false);
    for (const QString* table :
         {&cx::kTermSubjectTable, &cx::kTermViewpointTable, &cx::kUnitTable, &cx::kCriteriaTable}) {
        if (!cursor.Select(*table, ofSubjects, true)) {
            return undoWrites(change, CriteriaWrite::NotSelected);
        }
        platform::notices::reportProgress(kChangeSelected);
        for (; cursor.HasRow(); cursor.MoveNext()) {
            // At three levels only the first two values are written, so thresholds C and D keep
            // what the document holds.
            written = writeValues(cursor, values, levels) && written;
        }
        platform::notices::reportProgress(kChangeWritten);
        platform::notices::reportProgress(kChangeTableDone);
    }
    const classdata::EvaluationThresholds t{values[0], values[1], values[2], values[3]};
    for (const classcontext::SubjectInfo& s : context.gradeSubjects()) {
        // Totals are regraded only for assigned subjects with a used test; the thresholds of the
        // other assigned subjects have still been changed above.
        if (!s.hasUsedTest || !context.assignedSubjects().contains(s.subjectCode)) {
            continue;
        }
        classcontext::CUnitList::Units units;
        context.units().GetTalliedUnits(units, s.subjectCode);
        written = evalitems::RegradeUnitTotalsForUnits(cursor, units, t, context) && written;
    }
    // Checked once after all writes, before Save, so that a partly written change does not reach
    // the archive.
    if (!written) {
        return undoWrites(change, CriteriaWrite::NotSelected);
    }
    if (!change.Save()) {
        return undoWrites(change, CriteriaWrite::NotSaved);
    }
    cursor.Close();
    reloadContext(context, kChangeUnitsReloaded, kChangeCriteriaReloaded);
    platform::notices::reportProgress(kChangeDone);
    platform::notices::reportProgress(platform::notices::kProgressCleared);
    return CriteriaWrite::Saved;
}

}  // namespace evalscreens
