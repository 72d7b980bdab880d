/*
 * Checks how saving a subject's evaluation items, or new attitude thresholds, reworks the
 * evaluations already stored for the pupils. Most tests open a small class built from prepared
 * rows, save edited copies of its items or new thresholds, and compare whole table rows, written
 * out as text, with the expected ones. The path under test runs from an item's thresholds to its
 * marks and numbers, from those to a pupil's average in a unit, and from there to the overall
 * mark. The other cases show what has to stay untouched, such as locked rows, and how a missing
 * document is reported.
 */
#include "classdata/DocumentAccess.h"
#include "evalitems/EvaluationItems.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "store/CExceptionAppDb.h"
#include "store/XmlTableCursor.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/UnreadableClass.h"

#include <gtest/gtest.h>

using namespace store;
using namespace classdata;
using namespace evalitems;
using tests::AttitudeItem;
using tests::AttitudeItemRow;
using tests::AttitudeOverall;
using tests::AttitudeOverallRow;

namespace {

// Rows of this table are per pupil, unit and item; those of the next are per pupil and unit and
// hold the average worked out from them.
const QString kItems = u"単元別関意態"_qs;
const QString kOverall = u"単元別関意態総評価"_qs;
const QString kU301 = u"[@単元コード=\"U30-1\"]"_qs;
constexpr int kAttitude30 = 301;

// 算数 evaluated in U30-1 (attitude thresholds 80/60/40/20) and U30-2 (no attitude viewpoint); 国語 in U10-1
// (locked) and U10-2. Pupil 2's overall evaluation of U30-1 is locked.
tests::FixtureClassOptions evaluatedClass(int levels = 3) {
    tests::FixtureClassOptions o;
    o.evaluationLevels = levels;
    // Fields run pupil, unit, item, mark, number. The trailing 10 is the subject code, which comes
    // back as the last field of the row text; rows that leave it out come back with 30.
    o.attitudeItemRows = AttitudeItemRow({0, u"U30-1"_qs, 3001, u"B"_qs, 66, true, false}) +
                         AttitudeItemRow({0, u"U30-1"_qs, 3002, u"B"_qs, 70, false, true}) +
                         AttitudeItemRow({0, u"U30-1"_qs, 3003, u"E"_qs, 33, true, false}) +
                         AttitudeItemRow({2, u"U30-1"_qs, 3001, u"A"_qs, 100, true, false}) +
                         AttitudeItemRow({2, u"U30-1"_qs, 3002, u"A"_qs, 90, false, true}) +
                         AttitudeItemRow({0, u"U30-2"_qs, 3001, u"B"_qs, 66, true, false}) +
                         AttitudeItemRow({0, u"U10-1"_qs, 1001, u"B"_qs, 66, true, false, 10}) +
                         AttitudeItemRow({0, u"U10-2"_qs, 1001, u"B"_qs, 66, true, false, 10});
    // Pupil 0's 68 is the mean of 66 and 70. The locked rows disagree with their items on purpose
    // of the checks: pupil 2's 100 and 90 would average 95, an A, so a rework of the locked C with
    // 30 could not go unnoticed.
    o.overallRows = AttitudeOverallRow({0, u"U30-1"_qs, u"B"_qs, 68, true, false}) +
                    AttitudeOverallRow({2, u"U30-1"_qs, u"C"_qs, 30, false, false, true}) +
                    AttitudeOverallRow({0, u"U30-2"_qs, u"C"_qs, 45, false, true}) +
                    AttitudeOverallRow({0, u"U10-1"_qs, u"C"_qs, 30, true, false, false, false, 10});
    return o;
}

class EvaluationItemsTest : public tests::OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        // The service gets a bare pointer to the context, so it is made after the base class has
        // set up and is released in TearDown before the base class cleans up.
        service = std::make_unique<evaluation::CDbEvaluationSetting>(context.get());
    }
    void TearDown() override {
        service.reset();
        OpenClassTest::TearDown();
    }

    // The subject's items as the class holds them, and a copy to edit.
    classcontext::CEvalItemList::Items previous(int subject) const {
        // This list holds pointers to the items, while edited() copies what they point to.
        // Changing a copy therefore leaves the old thresholds intact, and save() can hand over
        // both states for comparison.
        classcontext::CEvalItemList::Items items;
        context->evalItems().GetItemsOfSubject(items, subject);
        return items;
    }
    EvalItems edited(int subject) const {
        EvalItems items;
        for (const classcontext::_stEvalItem* item : previous(subject)) {
            items.push_back(*item);
        }
        return items;
    }
    static void setThresholds(classcontext::_stEvalItem& item, EvaluationThresholds t) {
        item.thresholdA = t.a;
        item.thresholdB = t.b;
        item.thresholdC = t.c;
        item.thresholdD = t.d;
    }
    bool save(const EvalItems& items, int subject, int form = -1, EvaluationThresholds t = {}) {
        // The attitude viewpoint's code follows from the subject: 30 gives 301, 10 gives 101. With
        // the default form of -1 and zero thresholds only the items are being saved, and the units
        // go on being marked by their own thresholds.
        return SaveEvaluationItems(t, subject, subject * 10 + 1, form, items, previous(subject), *context, *service);
    }

    std::unique_ptr<evaluation::CDbEvaluationSetting> service;
};

}  // namespace

TEST_F(EvaluationItemsTest, ChangedItemThresholdsReDeriveTheItemAndOverallEvaluations) {
    openClass(evaluatedClass());
    EvalItems items = edited(30);
    ASSERT_EQ(items.size(), 3u);
    setThresholds(items[0], {80, 70, 0, 0});    // 計算, entered as marks
    // Pupil 0's 70 misses the new 75 and becomes a C, the lowest mark in three steps; pupil 2's 90
    // just reaches A. The 40 and 20 play no part in the marks here but are stored with the item.
    setThresholds(items[1], {90, 75, 40, 20});  // ノート, entered as numbers
    ASSERT_TRUE(save(items, 30));

    // Each text gives mark, pupil, unit, item, number and two flags, then the row's attributes
    // after the bar. For 3001 the B stays and its number moves from 66 to 70; for 3002 the number
    // stays and the mark moves.
    EXPECT_EQ(savedRows(kItems, kU301), (QStringList{
                                            u"B,0,U30-1,3001,70,1,0|0,U30-1,3001,30"_qs,
                                            u"C,0,U30-1,3002,70,0,1|0,U30-1,3002,30"_qs,
                                            u"E,0,U30-1,3003,33,1,0|0,U30-1,3003,30"_qs,
                                            u"A,2,U30-1,3001,100,1,0|2,U30-1,3001,30"_qs,
                                            u"A,2,U30-1,3002,90,0,1|2,U30-1,3002,30"_qs,
                                        }))
        << "a mark gets its number, a number its mark; the unchanged item stays";
    // An item evaluation depends only on the item's own thresholds, so it is reworked here too,
    // although the unit has no attitude viewpoint to mark an overall evaluation by.
    EXPECT_EQ(savedRows(kItems, u"[@単元コード=\"U30-2\"]"_qs),
              QStringList{u"B,0,U30-2,3001,70,1,0|0,U30-2,3001,30"_qs});
    // Pupil 0: (70 + 70) / 2, the unused item left out; pupil 2 is locked.
    EXPECT_EQ(savedRows(kOverall, kU301),
              (QStringList{u"0,U30-1,B,70,1,0,0,0|0,U30-1,B,30"_qs, u"2,U30-1,C,30,0,0,1,0|2,U30-1,C,30"_qs}));
    EXPECT_EQ(savedRows(kOverall, u"[@単元コード=\"U30-2\"]"_qs), QStringList{u"0,U30-2,C,45,0,1,0,0|0,U30-2,C,30"_qs})
        << "a unit without an attitude viewpoint keeps its overall evaluations";
    // The figure after the subject is the used flag, 0 for 発表, which keeps its 33 out of the
    // average. The one just before the four thresholds is the entry form: 0 for marks, 1 for
    // numbers.
    EXPECT_EQ(savedRows(u"評価項目"_qs, u"[@教科コード=\"30\"]"_qs),
              (QStringList{u"3001,30,1,計算,1,0,80,70,0,0|3001,30"_qs, u"3002,30,1,ノート,2,1,90,75,40,20|3002,30"_qs,
                           u"3003,30,0,発表,3,0,80,66,0,0|3003,30"_qs}));
    EXPECT_EQ(savedRows(u"評価項目"_qs, u"[@教科コード=\"10\"]"_qs).size(), 2u) << "other subjects' items stay";
}

// Two units of the subject with attitude viewpoints of their own thresholds, their rows interleaved in the tables:
// each unit is averaged from its own rows and marked by its own thresholds; a second overall row of a pupil takes
// the same evaluation.
TEST_F(EvaluationItemsTest, EachUnitIsAveragedFromItsOwnRowsAndMarkedByItsOwnThresholds) {
    tests::FixtureClassOptions o = evaluatedClass();
    const QString u303 = u"U30-3"_qs;
    o.extraUnitRows = tests::UnitRow(u303, 30, 5, 2, 4);
    o.extraCriteriaRows = tests::CriteriaRow(u303, 301, 1, u"関意態"_qs, 30, 50, {90, 70, 50, 30});
    // The rows of 3002 have a number but no mark. That item is entered as numbers, so the 95 and
    // the 50 count in the averages all the same.
    o.attitudeItemRows = AttitudeItemRow({0, u303, 3001, u"A"_qs, 100, true, false}) +
                         AttitudeItemRow({0, u"U30-1"_qs, 3001, u"B"_qs, 66, true, false}) +
                         AttitudeItemRow({0, u303, 3002, QString(), 95, false, true}) +
                         AttitudeItemRow({0, u"U30-1"_qs, 3002, QString(), 50, false, true});
    // The first and third rows are the same pupil and unit with different old values, so the test
    // fails if only the first match is rewritten.
    o.overallRows = AttitudeOverallRow({0, u303, u"C"_qs, 40}) + AttitudeOverallRow({0, u"U30-1"_qs, u"C"_qs, 40}) +
                    AttitudeOverallRow({0, u303, u"D"_qs, 10});
    openClass(o);
    EvalItems items = edited(30);
    setThresholds(items[0], {80, 70, 0, 0});
    ASSERT_TRUE(save(items, 30));
    // U30-1: B is now 70, with 50 that is 60, a B by 80/60/40/20. U30-3: 100 and 95 make 97, an A by 90/70/50/30.
    EXPECT_EQ(savedRows(kOverall), (QStringList{
                                       u"0,U30-3,A,97,0,0,0,0|0,U30-3,A,30"_qs,
                                       u"0,U30-1,B,60,0,0,0,0|0,U30-1,B,30"_qs,
                                       u"0,U30-3,A,97,0,0,0,0|0,U30-3,A,30"_qs,
                                   }));
}

TEST_F(EvaluationItemsTest, ItemsWithTheirOldThresholdsAreRewrittenButNoItemEvaluation) {
    openClass(evaluatedClass());
    const QStringList before = loadedRows(kItems);
    EvalItems items = edited(30);
    // Only the name changes. The thresholds equal the previous ones, so no item evaluation has a
    // reason to be worked out again, while the item's own row must still be written.
    items[0].itemName = u"計算力"_qs;
    ASSERT_TRUE(save(items, 30));
    EXPECT_EQ(savedRows(kItems), before);
    EXPECT_EQ(savedRows(u"評価項目"_qs, u"[@評価項目コード=\"3001\"]"_qs),
              QStringList{u"3001,30,1,計算力,1,0,80,66,0,0|3001,30"_qs});
}

TEST_F(EvaluationItemsTest, ALockedUnitKeepsItsItemAndOverallEvaluations) {
    openClass(evaluatedClass());
    const QString u101 = u"[@単元コード=\"U10-1\"]"_qs;
    // Taken before the save, as the reference for the locked unit. Item 1001 has rows in both
    // U10-1 and U10-2, so the same threshold change concerns both units and only the lock tells
    // them apart.
    const QStringList items101 = loadedRows(kItems, u101);
    const QStringList overall101 = loadedRows(kOverall, u101);
    EvalItems items = edited(10);
    setThresholds(items[0], {80, 70, 0, 0});
    ASSERT_TRUE(save(items, 10));
    EXPECT_EQ(savedRows(kItems, u101), items101);
    EXPECT_EQ(savedRows(kOverall, u101), overall101);
    EXPECT_EQ(savedRows(kItems, u"[@単元コード=\"U10-2\"]"_qs),
              QStringList{u"B,0,U10-2,1001,70,1,0|0,U10-2,1001,10"_qs})
        << "the unlocked unit of the subject follows";
}

TEST_F(EvaluationItemsTest, AValueThatIsNoMarkIsLeftOutOfTheAverage) {
    tests::FixtureClassOptions o;
    o.attitudeItemRows = AttitudeItemRow({0, u"U30-1"_qs, 3001, u"-"_qs, -1, true, false}) +
                         AttitudeItemRow({0, u"U30-1"_qs, 3002, QString(), 90, false, true}) +
                         AttitudeItemRow({2, u"U30-1"_qs, 3001, u"C"_qs, 33, true, false}) +
                         AttitudeItemRow({2, u"U30-1"_qs, 3002, QString(), -1, false, false});
    o.overallRows = AttitudeOverallRow({0, u"U30-1"_qs}) + AttitudeOverallRow({2, u"U30-1"_qs});
    openClass(o);
    // The items go back with unchanged thresholds, yet the overall evaluations are still worked
    // out. Counting the -1 values would give pupil 0 (90 - 1) / 2 = 44 and pupil 2 (33 - 1) / 2 =
    // 16.
    ASSERT_TRUE(save(edited(30), 30));
    // Pupil 0: only the 90 counts; pupil 2: only C, which is 33 (half of B 66 in three steps).
    EXPECT_EQ(savedRows(kOverall, kU301),
              (QStringList{u"0,U30-1,A,90,0,0,0,0|0,U30-1,A,30"_qs, u"2,U30-1,C,33,0,0,0,0|2,U30-1,C,30"_qs}));
}

TEST_F(EvaluationItemsTest, NewAttitudeThresholdsRegradeTheUnitsOverallEvaluations) {
    openClass(evaluatedClass(5));
    tests::ScriptedPrompter prompter;
    // The call asks for entry as numbers (1) along with the new thresholds. Pupil 0's old B with
    // 68 shows which form does the grading: as a mark it becomes 70, as a number it would have
    // dropped to a C below 70.
    ASSERT_TRUE(save({}, 30, 1, {90, 70, 50, 30}));

    EXPECT_EQ(savedRows(kOverall, kU301),
              (QStringList{u"0,U30-1,B,70,1,0,0,0|0,U30-1,B,30"_qs, u"2,U30-1,C,30,0,0,1,0|2,U30-1,C,30"_qs}))
        << "graded as marks, the entry form the class had; the locked row stays";
    EXPECT_EQ(savedRows(kOverall, u"[@単元コード=\"U30-2\"]"_qs), QStringList{u"0,U30-2,C,45,0,1,0,0|0,U30-2,C,30"_qs});
    EXPECT_EQ(savedRows(u"単元観点評価"_qs, u"[@観点コード=\"301\"]"_qs),
              QStringList{u"U30-1,301,0,1,90,70,50,30,50,40,30,関意態,16777215|U30-1,301"_qs});
    EXPECT_EQ(savedRows(u"単元観点評価"_qs, u"[@観点コード=\"101\"]"_qs),
              QStringList{u"U10-1,101,0,1,80,60,40,20,50,40,10,関意態,16777215|U10-1,101"_qs})
        << "another subject's attitude viewpoint";
    // The fourth field is the subject's entry form. It ends up as the new 1, so the regrading
    // above has to go by the old form and not by the one being stored.
    EXPECT_EQ(savedRows(u"教科種類"_qs, u"[@教科コード=\"30\"]"_qs).value(0).section(u',', 3, 3), u"1"_qs);
    EXPECT_EQ(savedRows(kItems), loadedRows(kItems)) << "the items were not touched";
    EXPECT_TRUE(prompter.messages().empty());
}

TEST_F(EvaluationItemsTest, AThreeStepClassKeepsTheCAndDThresholds) {
    openClass(evaluatedClass(3));
    // Of these thresholds a three-step class takes over only A and B; the 50 and 30 are dropped
    // and the unit's 40 and 20 remain in its row.
    ASSERT_TRUE(save({}, 30, 0, {90, 70, 50, 30}));
    EXPECT_EQ(savedRows(u"単元観点評価"_qs, u"[@観点コード=\"301\"]"_qs),
              QStringList{u"U30-1,301,0,1,90,70,40,20,50,40,30,関意態,16777215|U30-1,301"_qs});
    // Pupil 0's B is worth the new B threshold.
    EXPECT_EQ(savedRows(kOverall, kU301).value(0), u"0,U30-1,B,70,1,0,0,0|0,U30-1,B,30"_qs);
}

TEST_F(EvaluationItemsTest, SeveralUnitsAreRegradedEachByItsSubjectsEntryForm) {
    tests::FixtureClassOptions o = evaluatedClass(5);
    // Gives U10-2 an attitude viewpoint, without which its overall evaluation would not be
    // regraded, as U30-2 shows.
    o.extraCriteriaRows = tests::CriteriaRow(u"U10-2"_qs, 101, 1, u"関意態"_qs, 10, 50, {80, 60, 40, 20}, 40);
    o.overallRows += AttitudeOverallRow({0, u"U10-2"_qs, u"C"_qs, 30, true, false, false, false, 10});
    openClass(o);
    for (classcontext::SubjectInfo& subject : context->gradeSubjects()) {
        if (subject.subjectCode == 10) {
            // Set on the open class, since the regrading gets the form through the context. 算数
            // stays with marks, so one call has to handle both forms.
            subject.inputFormat = 1;  // 国語 entered as numbers
        }
    }
    classcontext::CUnitList::Units units = {
        context->units().FindUnit(u"U30-1"_qs), context->units().FindUnit(u"U10-1"_qs),
        context->units().FindUnit(u"U30-2"_qs), context->units().FindUnit(u"U10-2"_qs)};
    XmlTableCursor cursor;
    ASSERT_TRUE(OpenDocument(cursor, classArchive, u"class.xml"_qs));
    ASSERT_TRUE(RegradeUnitTotalsForUnits(cursor, units, {90, 70, 50, 30}, *context));
    // The regrading is called directly on the cursor and nothing here saves, hence the loaded
    // rows. U10-2's 30 just reaches the D threshold of 30, and its two entry flags turn from 1,0
    // to 0,1; taken as a mark, its C would have become 50.
    EXPECT_EQ(loadedRows(kOverall), (QStringList{
                                        u"0,U30-1,B,70,1,0,0,0|0,U30-1,B,30"_qs,
                                        u"2,U30-1,C,30,0,0,1,0|2,U30-1,C,30"_qs,
                                        u"0,U30-2,C,45,0,1,0,0|0,U30-2,C,30"_qs,
                                        u"0,U10-1,C,30,1,0,0,0|0,U10-1,C,10"_qs,
                                        u"0,U10-2,D,30,0,1,0,0|0,U10-2,D,10"_qs,
                                    }))
        << "U10-2's number gives its mark; U30-2 has no attitude viewpoint; the locked U10-1 stays";
}

TEST_F(EvaluationItemsTest, AClassWithoutItsDocumentThrowsForTheScreenToLogOut) {
    context->SetArchivePath(dataFolder() + u"/missing.zip"_qs);
    tests::ScriptedPrompter prompter;
    // The returned bool is discarded because the save is expected to end in an exception, which is
    // caught and handed back for the checks below.
    const auto failure = tests::ClassUnreadableFrom([&] { (void)save(edited(30), 30); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(tests::LogoutMessageOf(*failure), QString::fromUtf16(store::kXmlMissingLogoutMessage));
    EXPECT_TRUE(prompter.messages().empty());
    // The exception only carries the logout message. The save itself neither shows it nor logs
    // out, which leaves both to whoever catches the exception.
    EXPECT_EQ(menu->logouts, 0);
}
