/*
 * Checks how attitude evaluations and unit locks are read from and written to a class's document,
 * and how marks and numbers are turned into each other. The fixture opens a small class whose
 * stored rows include duplicates, overlong texts and pupils who are no longer active, and puts a
 * CDbEvaluationSetting on its context. Tests call that service and then compare its results with
 * the document's rows, the unit list in the context, or both. Where a result must have reached the
 * archive, the loaded document is released before it is read again.
 */
#include "classdata/DocumentAccess.h"
#include "evaluation/AttitudeTables.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "store/CExceptionAppDb.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/UnreadableClass.h"

#include <gtest/gtest.h>

#include <functional>

using namespace evaluation;
using tests::AttitudeItem;
using tests::AttitudeItemRow;
using tests::AttitudeOverall;
using tests::AttitudeOverallRow;

namespace {

const QString kUnit = u"U30-1"_qs;
// The places of the lock flags among the fields of a 単元情報 row.
constexpr int kScoreLockAt = 24;
constexpr int kAttitudeLockAt = 25;

// Pupils 0 and 2 are active, 1 has transferred out, 3 is no longer on the roster.
tests::FixtureClassOptions storedAttitude() {
    tests::FixtureClassOptions o;
    // Each row tests one rule of reading: pupil 3 has an item value but no overall row, one row of
    // pupil 2 belongs to another unit, and the mark "AB" is longer than the single character a
    // mark may have.
    o.attitudeItemRows = AttitudeItemRow({0, kUnit, 3001, u"B"_qs, 66, true, false}) +
                         AttitudeItemRow({0, kUnit, 3002, u"A"_qs, 85, false, true}) +
                         AttitudeItemRow({1, kUnit, 3001, u"C"_qs, 33, true, false}) +
                         AttitudeItemRow({3, kUnit, 3001, u"A"_qs, 100, true, false}) +
                         AttitudeItemRow({2, u"U30-2"_qs, 3001, u"A"_qs, 100, true, false}) +
                         AttitudeItemRow({2, kUnit, 3001, u"AB"_qs, 100, true, false});
    // Pupil 0 has two overall rows, so that the reader must choose one. The text of pupil 2 has 13
    // characters, one more than is kept.
    o.overallRows = AttitudeOverallRow({0, kUnit, u"B"_qs, 75, true, false, false, false}) +
                    AttitudeOverallRow({0, kUnit, u"C"_qs, 30}) +
                    AttitudeOverallRow({2, kUnit, u"とても良く頑張っていました"_qs, -1, false, false, true, true}) +
                    AttitudeOverallRow({1, kUnit, u"C"_qs, 33, true});
    return o;
}

// The base class provides the open class and its context; the service is built on that context and
// therefore has to be created after it and dropped before it.
class AttitudeDataTest : public tests::OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        openClass(storedAttitude());
        service = std::make_unique<CDbEvaluationSetting>(context.get());
    }
    void TearDown() override {
        service.reset();
        OpenClassTest::TearDown();
    }

    // Looks the flag up with a cursor of its own, apart from the context's unit list, so that a
    // test can tell whether both were updated. It sees the loaded document; to see what was saved,
    // release that document first.
    QString attitudeEnteredInDocument(const QString& unitCode) {
        store::XmlTableCursor c;
        classdata::OpenDocument(c, classArchive, u"class.xml"_qs);
        c.Select(u"単元情報"_qs, u"[@単元コード=\""_qs + unitCode + u"\"]"_qs);
        return c.GetString(u"関意態入力フラグ"_qs);
    }

    std::unique_ptr<CDbEvaluationSetting> service;
};

}  // namespace

TEST_F(AttitudeDataTest, ReadsAUnitsOverallRowsWithTheirItemValues) {
    // The entry for pupil 9 stands for rows left from an earlier load, which must not survive this
    // one.
    UnitAttitudeMap rows{{9, {}}};
    ASSERT_TRUE(service->LoadUnitAttitude(rows, kUnit));
    // The three are pupils 0, 1 and 2: a transferred pupil with an overall row is read too.
    ASSERT_EQ(rows.size(), 3u) << "one row per pupil with an overall row; the caller's old rows are gone";
    EXPECT_EQ(rows, service->attitudeRows()) << "the caller gets a copy";

    const _stUnitAttitudeEval& first = rows.at(0);
    EXPECT_EQ(first.overallMark, u"B"_qs) << "the first row of a pupil wins";
    EXPECT_EQ(first.overallNumber, 75);
    EXPECT_TRUE(first.overallMarkEntered);
    EXPECT_FALSE(first.overallNumberEntered || first.locked || first.absent);
    // Pupil 0's items come in stored order, each with its own mark, number and flags.
    EXPECT_EQ(first.items,
              (std::vector<_stAttitudeItemValue>{{3001, u"B"_qs, 66, true, false}, {3002, u"A"_qs, 85, false, true}}));

    const _stUnitAttitudeEval& third = rows.at(2);
    EXPECT_EQ(third.overallMark, u"とても良く頑張っていました"_qs.left(12)) << "cut to 12 characters";
    EXPECT_EQ(third.overallNumber, -1);
    EXPECT_TRUE(third.locked && third.absent);
    ASSERT_EQ(third.items.size(), 1u) << "the other unit's row is not read";
    EXPECT_EQ(third.items[0].mark, u"A"_qs) << "a mark is one character";

    EXPECT_EQ(rows.count(3), 0u) << "item rows without an overall row are left out";
}

// The first load fills both the caller's map and the service's, as otherwise finding them empty
// later would prove nothing. Having nothing to read counts as success, not as a failure.
TEST_F(AttitudeDataTest, AnEmptyUnitCodeOrAUnitWithoutOverallRowsReadsNothing) {
    UnitAttitudeMap rows;
    ASSERT_TRUE(service->LoadUnitAttitude(rows, kUnit));
    ASSERT_FALSE(rows.empty());

    EXPECT_TRUE(service->LoadUnitAttitude(rows, QString()));
    EXPECT_TRUE(rows.empty()) << "the caller never keeps rows of an earlier load";
    EXPECT_TRUE(service->attitudeRows().empty());

    EXPECT_TRUE(service->LoadUnitAttitude(rows, u"U30-2"_qs)) << "the unit has item rows only";
    EXPECT_TRUE(rows.empty());
}

// Only pupils 0 and 2 are handed over, so the stored rows of pupils 1 and 3 show what saving must
// leave alone.
TEST_F(AttitudeDataTest, SavingReplacesTheRowsOfTheListedPupilsAndKeepsTheOthers) {
    _stUnitAttitudeEval aoki;
    aoki.pupilId = 0;
    aoki.items = {{3001, u"A"_qs, 100, true, false}, {3002, QString(), -1, false, false}};
    aoki.overallMark = u"A"_qs;
    aoki.overallNumber = 100;
    aoki.overallMarkEntered = true;
    aoki.absent = true;
    // A pupil with nothing entered still gets rows, with empty marks and -1, which replace the
    // values stored before.
    _stUnitAttitudeEval ueno;  // nothing entered
    ueno.pupilId = 2;
    ueno.items = {{3001, QString(), -1, false, false}, {3002, QString(), -1, false, false}};

    ASSERT_TRUE(service->SaveUnitAttitude({aoki, ueno}, kUnit));

    const QString condition = u"[@単元コード=\"U30-1\"]"_qs;
    // In each text the row's fields stand before the bar and its attributes after it. Kept rows
    // come first and the written ones follow in the order of the list. The closing 30 is the
    // subject, which the saved records do not carry.
    EXPECT_EQ(savedRows(u"単元別関意態"_qs, condition),
              (QStringList{u"C,1,U30-1,3001,33,1,0|1,U30-1,3001,30"_qs, u"A,3,U30-1,3001,100,1,0|3,U30-1,3001,30"_qs,
                           u"A,0,U30-1,3001,100,1,0|0,U30-1,3001,30"_qs, u",0,U30-1,3002,-1,0,0|0,U30-1,3002,30"_qs,
                           u",2,U30-1,3001,-1,0,0|2,U30-1,3001,30"_qs, u",2,U30-1,3002,-1,0,0|2,U30-1,3002,30"_qs}))
        << "the transferred pupil's and the removed pupil's rows stay";
    // Pupil 0 had two overall rows; both give way to the single new one.
    EXPECT_EQ(savedRows(u"単元別関意態総評価"_qs, condition),
              (QStringList{u"1,U30-1,C,33,1,0,0,0|1,U30-1,C,30"_qs, u"0,U30-1,A,100,1,0,0,1|0,U30-1,A,30"_qs,
                           u"2,U30-1,,-1,0,0,0,0|2,U30-1,,30"_qs}));
    EXPECT_EQ(savedRows(u"単元別関意態"_qs, u"[@単元コード=\"U30-2\"]"_qs).size(), 1u) << "other units stay";

    // The flag has to change in two places, the document and the unit the context already holds,
    // or the two would disagree until the class is opened again.
    EXPECT_EQ(attitudeEnteredInDocument(kUnit), u"1"_qs);
    EXPECT_TRUE(context->units().FindUnit(kUnit)->attitudeEntered);
}

// Each case opens a new class. A mark of a single space counts as nothing entered, and the
// transferred pupil's stored mark does not count either.
TEST_F(AttitudeDataTest, TheUnitCountsAsEnteredWhenAnActivePupilHasAnOverallMark) {
    struct Case {
        const char* name;
        QString aokiMark;
        QString uenoMark;
        QString transferredMark;
        bool entered;
    };
    const Case cases[] = {
        {"nothing entered", QString(), u" "_qs, QString(), false},
        {"an active pupil's mark", QString(), u"B"_qs, QString(), true},
        {"only a transferred pupil's mark", u" "_qs, QString(), u"A"_qs, false},
    };
    for (const Case& c : cases) {
        tests::FixtureClassOptions o;
        // The units start with the opposite of the expected flag, so a save that leaves the flag
        // alone fails in every case, whether it should be set or cleared.
        o.unitsMarkedEntered = !c.entered;
        o.overallRows = AttitudeOverallRow({1, kUnit, c.transferredMark});
        openClass(o);
        _stUnitAttitudeEval aoki;
        aoki.pupilId = 0;
        aoki.overallMark = c.aokiMark;
        _stUnitAttitudeEval ueno;
        ueno.pupilId = 2;
        ueno.overallMark = c.uenoMark;
        ASSERT_TRUE(service->SaveUnitAttitude({aoki, ueno}, kUnit)) << c.name;
        // Without the release the next line could read the flag from the loaded document and miss
        // that it was not saved.
        store::MyXmlRWApp::ReleaseXML(classArchive, u"class.xml"_qs);
        EXPECT_EQ(attitudeEnteredInDocument(kUnit), c.entered ? u"1"_qs : u"0"_qs) << c.name;
        EXPECT_EQ(context->units().FindUnit(kUnit)->attitudeEntered, c.entered) << c.name;
    }
}

// Values are matched by item code. Item 3001 is missing from the source and stays empty, 3002 is
// taken over, and 3009, which the target does not have, is not added. The overall values and flags
// are taken over whether or not items match.
TEST(AttitudeRows, ApplyingValuesKeepsItemsTheSourceLacks) {
    _stUnitAttitudeEval shown;
    shown.pupilId = 4;
    shown.items = {{3001, QString(), -1, false, false}, {3002, QString(), -1, false, false}};
    _stUnitAttitudeEval stored;
    stored.pupilId = 4;
    stored.items = {{3002, u"B"_qs, 60, true, false}, {3009, u"A"_qs, 100, true, false}};
    stored.overallMark = u"B"_qs;
    stored.overallNumber = 60;
    stored.locked = true;
    stored.overallNumberEntered = true;
    shown.ApplyValues(stored);
    EXPECT_EQ(shown.items, (std::vector<_stAttitudeItemValue>{{3001, QString(), -1, false, false},
                                                              {3002, u"B"_qs, 60, true, false}}));
    EXPECT_EQ(shown.overallMark, u"B"_qs);
    EXPECT_EQ(shown.overallNumber, 60);
    EXPECT_TRUE(shown.locked && shown.overallNumberEntered);
    EXPECT_FALSE(shown.overallMarkEntered || shown.absent);
}

TEST_F(AttitudeDataTest, LockRowsComeInTheOrderTheUnitsAreTaught) {
    // 実施順 10 sorts after 2 as a number.
    store::XmlTableCursor c;
    // As text "10" would come before "2", so the expected order shows that numbers are compared.
    // The changed document is not saved; the service reads the same loaded one.
    classdata::OpenDocument(c, classArchive, u"class.xml"_qs);
    ASSERT_TRUE(c.Update(u"実施順"_qs, u"10"_qs, u"単元情報"_qs, u"[@単元コード=\"U30-1\"]"_qs));

    std::vector<_stUnitLockState> locks;
    ASSERT_TRUE(service->LoadUnitLocks(30, locks));
    EXPECT_EQ(locks, (std::vector<_stUnitLockState>{{u"U30-2"_qs, u"単元U30-2"_qs, false, false},
                                                    {u"U30-1"_qs, u"単元U30-1"_qs, false, false}}))
        << "the unused unit is left out";
    ASSERT_TRUE(service->LoadUnitLocks(10, locks));
    // Subject 10 has one unit with only the attitude lock and one with only the score lock, so
    // mixing up the two flags would show.
    EXPECT_EQ(locks, (std::vector<_stUnitLockState>{{u"U10-1"_qs, u"単元U10-1"_qs, false, true},
                                                    {u"U10-2"_qs, u"単元U10-2"_qs, true, false}}));
}

// Rows that cannot be applied are passed over without making the save fail. Unit U10-2 is listed
// with flags opposite to its stored ones, so writing it by mistake would be noticed.
TEST_F(AttitudeDataTest, LocksAreWrittenForTheSubjectsUnitsThatStillExist) {
    const std::map<int, _stUnitLockState> rows = {
        {0, {u"U30-2"_qs, {}, true, true}},
        {1, {u"U30-9"_qs, {}, true, true}},   // deleted meanwhile
        {2, {u"U10-2"_qs, {}, false, true}},  // another subject's unit
        {3, {u"U30-1"_qs, {}, false, true}},
    };
    ASSERT_TRUE(service->SaveUnitLocks(rows, 30));
    const QStringList units = savedRows(u"単元情報"_qs);
    // Gives a unit's score lock and attitude lock as two digits: "01" means that only the attitude
    // is locked. The fields are those before the bar, with the unit code first; an unknown code
    // gives an empty text.
    const auto locksOf = [&](const QString& code) {
        for (const QString& row : units) {
            const QStringList fields = row.section(u'|', 0, 0).split(u',');
            if (fields[0] == code) {
                return fields[kScoreLockAt] + fields[kAttitudeLockAt];
            }
        }
        return QString();
    };
    EXPECT_EQ(locksOf(u"U30-2"_qs), u"11"_qs);
    EXPECT_EQ(locksOf(u"U30-1"_qs), u"01"_qs);
    EXPECT_EQ(locksOf(u"U10-2"_qs), u"10"_qs) << "as it was";

    ASSERT_TRUE(service->SetAttitudeLock(u"U30-1"_qs, false));
    store::MyXmlRWApp::ReleaseXML(classArchive, u"class.xml"_qs);
    std::vector<_stUnitLockState> locks;
    ASSERT_TRUE(service->LoadUnitLocks(30, locks));
    // The first unit is U30-1, whose attitude lock was set by the save above and cleared by
    // SetAttitudeLock; U30-2 still has its own.
    EXPECT_FALSE(locks[0].attitudeLocked);
}

TEST_F(AttitudeDataTest, AClassWithoutItsDocumentThrowsForTheScreenToLogOut) {
    // The context now points to an archive that does not exist, so the calls below cannot reach a
    // document.
    context->SetArchivePath(dataFolder() + u"/missing.zip"_qs);
    tests::ScriptedPrompter prompter;
    UnitAttitudeMap rows;
    std::vector<_stUnitLockState> locks;
    const std::function<void()> calls[] = {
        [&] { (void)service->LoadUnitAttitude(rows, kUnit); },
        [&] { (void)service->SaveUnitAttitude({}, kUnit); },
        [&] { (void)service->LoadUnitLocks(30, locks); },
        [&] { (void)service->SetAttitudeLock(kUnit, true); },
    };
    for (const auto& call : calls) {
        const auto failure = tests::ClassUnreadableFrom(call);
        ASSERT_TRUE(failure);
        EXPECT_EQ(tests::LogoutMessageOf(*failure), QString::fromUtf16(store::kXmlMissingLogoutMessage));
    }
    // The service neither tells nor logs out: the screen's guard does.
    EXPECT_TRUE(prompter.messages().empty());
    EXPECT_EQ(menu->logouts, 0);
}

TEST(AttitudeMarks, ItemValuesAndMarks) {
    // The thresholds of A to D. On three levels C is half of 60, on five E is half of 20, and an
    // unknown mark gives -1. In the other direction -1 gives no mark, while 0 gives the lowest
    // one.
    const classdata::EvaluationThresholds t{80, 60, 40, 20};
    EXPECT_EQ(EvaluationItemValue(u"A"_qs, t, classdata::EvaluationSteps::Three), 100);
    EXPECT_EQ(EvaluationItemValue(u"C"_qs, t, classdata::EvaluationSteps::Three), 30);
    EXPECT_EQ(EvaluationItemValue(u"E"_qs, t, classdata::EvaluationSteps::Five), 10);
    EXPECT_EQ(EvaluationItemValue(u"x"_qs, t, classdata::EvaluationSteps::Five), -1);
    EXPECT_EQ(EvaluationItemMark(-1, t, classdata::EvaluationSteps::Five), QString());
    EXPECT_EQ(EvaluationItemMark(0, t, classdata::EvaluationSteps::Five), u"E"_qs);
    EXPECT_EQ(EvaluationItemMark(0, t, classdata::EvaluationSteps::Three), u"C"_qs);
}
