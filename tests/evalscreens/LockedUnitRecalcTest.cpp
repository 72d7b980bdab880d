// Every way the program recalculates stored attitude evaluations (the criteria of one subject, 全教科一括変更, the
// evaluation items' thresholds, entry form and list, a unit's viewpoints as the unit settings and the unit list
// import write them) leaves a unit whose attitude evaluations are locked exactly as it was, and recalculates an
// unlocked unit of the same subject beside it.

#include "evalitems/EvaluationItems.h"
#include "evalscreens/CriteriaRows.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "settings/CDbUnitSetting.h"
#include "tests/classdata/FixtureClass.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using tests::AttitudeItemRow;
using tests::AttitudeOverallRow;

const QString kItems = u"単元別関意態"_qs;
const QString kOverall = u"単元別関意態総評価"_qs;
const QString kLocked = u"U10-1"_qs;
const QString kUnlocked = u"U10-2"_qs;
constexpr int kJapanese = 10;
constexpr int kJapaneseAttitude = 101;
// The limits for A to D, in falling order and all stricter than the 80/60/40/20 the units start
// with. A value of 66 is B under the old limits, being at least 60, but only D under these, below
// 70 and at least 50.
constexpr std::array<int, 4> kNewThresholds = {95, 85, 70, 50};

// Builds the condition that picks one unit's rows from a table: U10-1 gives [@単元コード="U10-1"].
QString ofUnit(const QString& code) {
    return u"[@単元コード=\"%1\"]"_qs.arg(code);
}

// 国語 in a five-level class: U10-1 locked, U10-2 not, both with the attitude viewpoint at 80/60/40/20 and the same
// evaluations of pupils 0 and 2 (pupil 2's overall row locked).
tests::FixtureClassOptions lockedAndUnlocked() {
    tests::FixtureClassOptions o;
    o.evaluationLevels = 5;
    // The terms of the units, as the criteria screen lists them.
    o.termSubjectRows = tests::TermSubjectRow(1, kJapanese) + tests::TermSubjectRow(2, kJapanese);
    // Adds the criteria of U10-2 only. Those of U10-1, and its lock, are not set here and so come
    // with the fixture's defaults.
    o.extraCriteriaRows =
        tests::CriteriaRow(kUnlocked, kJapaneseAttitude, 1, u"関意態"_qs, kJapanese, 50, {80, 60, 40, 20}, 40);
    // Both units get identical rows, so when they differ after a recalculation the lock is the
    // reason.
    for (const QString& unit : {kLocked, kUnlocked}) {
        o.attitudeItemRows += AttitudeItemRow({0, unit, 1001, u"B"_qs, 66, true, false, kJapanese}) +
                              AttitudeItemRow({2, unit, 1001, u"C"_qs, 45, false, true, kJapanese});
        o.overallRows += AttitudeOverallRow({0, unit, u"B"_qs, 66, true, false, false, false, kJapanese}) +
                         AttitudeOverallRow({2, unit, u"C"_qs, 45, false, true, true, false, kJapanese});
    }
    return o;
}

class LockedUnitRecalcTest : public tests::OpenClassTest {
protected:
    // The list holds pointers to the class's own items, not copies, so it is asked for anew at
    // each use.
    classcontext::CEvalItemList::Items previousItems() const {
        classcontext::CEvalItemList::Items items;
        context->evalItems().GetItemsOfSubject(items, kJapanese);
        return items;
    }
    // Copies the items by value, so a path can change or drop them while the class still holds the
    // old ones that the save receives for comparison.
    evalitems::EvalItems editedItems() const {
        evalitems::EvalItems items;
        for (const classcontext::_stEvalItem* item : previousItems()) {
            items.push_back(*item);
        }
        return items;
    }
    // Passes the new attitude limits whatever items it is given. The paths that edit items pass -1
    // as the form, the one for the entry form passes 1 and no items.
    bool saveItems(const evalitems::EvalItems& items, int form) {
        evaluation::CDbEvaluationSetting service(context.get());
        const auto [a, b, c, d] = kNewThresholds;
        return evalitems::SaveEvaluationItems({a, b, c, d}, kJapanese, kJapaneseAttitude, form, items, previousItems(),
                                              *context, service);
    }
    // Changes only the subject list in memory, so it must follow openClass, which sets up the
    // class anew.
    void setEntryForm(int form) {
        for (classcontext::SubjectInfo& subject : context->gradeSubjects()) {
            if (subject.subjectCode == kJapanese) {
                subject.inputFormat = form;
            }
        }
    }
    // Puts the item rows and the overall rows in one list, so a change in either is noticed. The
    // flag chooses between the rows saved in the file and those loaded in memory.
    QStringList rowsOf(const QString& unit, bool saved) {
        const auto read = [&](const QString& table) {
            return saved ? savedRows(table, ofUnit(unit)) : loadedRows(table, ofUnit(unit));
        };
        return read(kItems) + read(kOverall);
    }
};

struct RecalcPath {
    const char* name;
    // Whether the path saves the class document itself.
    bool saves;
    // Returns false when the path could not do its work; otherwise a path that failed early would
    // seem to respect the lock.
    std::function<bool()> run;
};

}  // namespace

TEST_F(LockedUnitRecalcTest, EveryRecalculationLeavesALockedUnitAsItWas) {
    // The functions reach the class through the fixture when they run, not when the table is
    // built, so the same table serves each newly opened class.
    const std::vector<RecalcPath> paths = {
        {"全教科一括変更", true,
         [this] {
             return evalscreens::ChangeAllSubjects(*context, kNewThresholds) == evalscreens::CriteriaWrite::Saved;
         }},
        {"評価基準 of the subject", true,
         [this] {
             evalscreens::SubjectCriteria rows;
             if (evalscreens::LoadSubjectCriteria(*context, kJapanese, rows) != evalscreens::CriteriaLoad::Loaded) {
                 return false;
             }
             for (evalscreens::_stCriteriaRow& row : rows.unitViewpoints) {
                 // Changes the row of the locked unit along with the other, so the lock is tested
                 // against criteria that really are new.
                 if (row.viewpointCode == kJapaneseAttitude) {
                     row.values = kNewThresholds;
                 }
             }
             return evalscreens::SaveSubjectCriteria(*context, rows) == evalscreens::CriteriaWrite::Saved;
         }},
        {"the items' thresholds", true,
         [this] {
             evalitems::EvalItems items = editedItems();
             for (classcontext::_stEvalItem& item : items) {
                 // Item 1001 is the one both pupils have been marked in, in both units, so new
                 // limits for it bear on their rows.
                 if (item.itemCode == 1001) {
                     item.thresholdA = 90;
                     item.thresholdB = 75;
                     item.thresholdC = 50;
                     item.thresholdD = 30;
                 }
             }
             return saveItems(items, -1);
         }},
        {"an item taken out of the list", true,
         [this] {
             evalitems::EvalItems items = editedItems();
             std::erase_if(items, [](const classcontext::_stEvalItem& item) { return item.itemCode == 1001; });
             return saveItems(items, -1);
         }},
        {"the entry form and attitude thresholds of the items' screen", true, [this] { return saveItems({}, 1); }},
        {"a unit's viewpoints written by the unit settings", false,
         [this] {
             settings::CDbUnitSetting service(context.get());
             bool written = true;
             for (const QString& unit : {kLocked, kUnlocked}) {
                 classcontext::_stUnitPointEval attitude;
                 attitude.unitCode = unit;
                 attitude.viewpointCode = kJapaneseAttitude;
                 attitude.rank = 1;
                 attitude.viewpointName = u"関意態"_qs;
                 attitude.subjectCode = kJapanese;
                 std::tie(attitude.thresholdA, attitude.thresholdB, attitude.thresholdC, attitude.thresholdD) =
                     std::tuple{kNewThresholds[0], kNewThresholds[1], kNewThresholds[2], kNewThresholds[3]};
                 // The call stands left of the && so that the second unit is written even if the
                 // first failed.
                 written = settings::WriteUnitViewpointRows(service, {attitude}) && written;
             }
             return written;
         }},
    };
    // Six paths under two entry forms make twelve runs, each on a fresh class, so no run sees what
    // another wrote.
    for (const int form : {0, 1}) {
        for (const RecalcPath& path : paths) {
            SCOPED_TRACE(testing::Message() << path.name << ", entry form " << form);
            openClass(lockedAndUnlocked());
            setEntryForm(form);
            // The rows before the run are the loaded ones, yet they are compared with saved rows
            // where the path saves; this needs both readers to give the same text for an untouched
            // row.
            const QStringList locked = rowsOf(kLocked, false);
            const QStringList unlocked = rowsOf(kUnlocked, false);
            ASSERT_TRUE(path.run());
            EXPECT_EQ(rowsOf(kLocked, path.saves), locked);
            // Keeps the check above from passing for nothing: a path that recalculates no unit
            // would leave the locked one unchanged too.
            EXPECT_NE(rowsOf(kUnlocked, path.saves), unlocked) << "the path recalculates an unlocked unit";
        }
    }
}
