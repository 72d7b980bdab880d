/*
 * Exercises how a class roster is loaded from class.xml inside a zip archive, edited and saved
 * back. Each test takes a fixture archive, points a class context at it and hands lists of pupils
 * to CDbNameList. Results are checked through a second list, a raw read of the archive entry or a
 * table cursor, so that what Save changed is seen apart from the list that did it. A saved list
 * stands for the whole roster: pupils missing from it leave but keep their row, and pupils with
 * identifier -1 come in as new.
 */
#include "classdata/CDbNameList.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"

#include "classcontext/CClassContext.h"

using namespace store;
using namespace classdata;

namespace {

class NameListTest : public tests::ClassFixtureTest {
protected:
    // The base fixture is set up first, and the context is then pointed at its classArchive, the
    // file that lists built on this context load and save.
    void SetUp() override {
        ClassFixtureTest::SetUp();
        context.SetArchivePath(classArchive);
    }

    // Keeps the order of the list, so comparing the result checks the order of the pupils as well
    // as their names.
    QStringList names(CDbNameList& list) {
        QStringList out;
        for (const classcontext::_stPupilInfo& p : list.pupils()) {
            out << p.name;
        }
        return out;
    }
    // The unit's two entry flags as the document holds them now.
    QString entryFlags(const QString& unitCode) {
        // The score flag comes first and the 関意態 flag second: "10" means scores are entered and no
        // 関意態 mark is. The unit code goes between double quotes in the predicate, so it must not
        // hold one itself.
        XmlTableCursor c;
        c.Open(classArchive, u"class.xml"_qs);
        c.Select(u"単元情報"_qs, u"[@単元コード=\""_qs + unitCode + u"\"]"_qs);
        return c.GetString(u"得点入力フラグ"_qs) + c.GetString(u"関意態入力フラグ"_qs);
    }
    classcontext::_stPupilInfo newPupil(int number, int order, const QString& name) {
        classcontext::_stPupilInfo p;
        // -1 marks a pupil who has no identifier yet; a successful Save puts the real one here.
        p.pupilId = -1;
        p.attendanceNo = number;
        p.entryOrder = order;
        p.name = name;
        return p;
    }

    classcontext::CClassContext context;
};

}  // namespace

TEST_F(NameListTest, LoadSkipsPupilsRemovedFromTheRosterAndKeepsDocumentOrder) {
    tests::FixtureClassOptions options;
    // The null third argument, the entry order, is what takes pupil 2 off the roster. The other
    // two have entry orders 2 and 1, so finding 一 first shows that Load follows the rows and does
    // not sort by entry order.
    options.rosterRows = tests::PupilRow(5, 1, u"2"_qs, u"一"_qs, false) +
                         tests::PupilRow(2, 2, QString(), u"外れた"_qs, false) +
                         tests::PupilRow(7, 3, u"1"_qs, u"属性なし"_qs, true, false);
    writeFixtureClass(options);
    CDbNameList list(&context);
    EXPECT_EQ(list.Load(), 2);
    EXPECT_EQ(names(list), (QStringList{u"一"_qs, u"属性なし"_qs})) << "a row without the attribute is read";
    EXPECT_EQ(list.pupils()[0].schoolPupilNo, u"S5"_qs);
    EXPECT_TRUE(list.pupils()[1].transferred);
    // The largest identifier is 7, so the next one is 8.
    EXPECT_EQ(list.NextChildId(), 8) << "removed pupils keep their identifiers";
    EXPECT_FALSE(list.openedHere()) << "a loader closes what it opened";

    // An archive that cannot be read gives -1, which callers can tell from the 0 of an empty
    // roster.
    classcontext::CClassContext nowhere;
    nowhere.SetArchivePath(archive(u"missing.zip"_qs));
    EXPECT_EQ(CDbNameList(&nowhere).Load(), -1);
}

TEST_F(NameListTest, SaveRewritesTheRosterAndNumbersNewPupils) {
    CDbNameList list(&context);
    ASSERT_EQ(list.Load(), 3);
    std::vector<classcontext::_stPupilInfo> pupils = {list.pupils()[2], list.pupils()[0]};  // 上野, 青木; 石田 leaves
    pupils[0].attendanceNo = 1;
    pupils[0].entryOrder = 1;
    pupils[0].name = u"上野 次朗"_qs;
    pupils[1].attendanceNo = 2;
    pupils[1].entryOrder = 2;
    pupils.push_back(newPupil(3, 3, u"O'Neil \"Jr\""_qs));
    pupils.push_back(newPupil(4, 4, u"新 四郎"_qs));
    // Save writes the new identifiers into the caller's own vector, which is why the vector is
    // checked afterwards.
    ASSERT_TRUE(list.Save(pupils));
    EXPECT_EQ(pupils[2].pupilId, 4) << "after the largest identifier ever given, removed pupils included";
    EXPECT_EQ(pupils[3].pupilId, 5);

    const QString saved = readEntry(classArchive, u"class.xml"_qs);
    EXPECT_TRUE(saved.contains(u"上野 次朗"_qs)) << "written to the archive";
    EXPECT_TRUE(saved.contains(u"石田 花子"_qs)) << "a pupil who left keeps the row";

    CDbNameList again(&context);
    ASSERT_EQ(again.Load(), 4);
    // 上野 was saved first, with entry order 1, yet still follows 青木 here: existing rows stay where
    // they are and new ones go to the end.
    EXPECT_EQ(names(again), (QStringList{u"青木 一郎"_qs, u"上野 次朗"_qs, u"O'Neil \"Jr\""_qs, u"新 四郎"_qs}))
        << "document order";
    EXPECT_EQ(again.pupils()[1].entryOrder, 1);
    EXPECT_EQ(again.pupils()[2].pupilId, 4);
}

TEST_F(NameListTest, NewPupilsOfAnEmptyRosterAreZeroAndOne) {
    tests::FixtureClassOptions options;
    // emplace() sets an empty text, which gives a roster without rows; leaving the option unset
    // would give the fixture's own three pupils.
    options.rosterRows.emplace();
    writeFixtureClass(options);
    CDbNameList list(&context);
    ASSERT_EQ(list.Load(), 0);
    EXPECT_EQ(list.NextChildId(), 0);
    std::vector<classcontext::_stPupilInfo> pupils = {newPupil(1, 1, u"一"_qs), newPupil(2, 2, u"二"_qs)};
    ASSERT_TRUE(list.Save(pupils));
    EXPECT_EQ(pupils[0].pupilId, 0);
    EXPECT_EQ(pupils[1].pupilId, 1);
}

TEST_F(NameListTest, UnitEntryFlagsFollowThePupilsStillInTheClass) {
    tests::FixtureClassOptions options;
    // Pupil 0's 40 sets the score flag of U10-1. Pupil 1's 30 does not count for U30-1, and pupil
    // 2's -1 does not count for U10-2. In the overall rows below, the "A" sets the second flag of
    // U30-1, while the blank mark leaves that of U10-1 at 0.
    options.unitScoreRows = tests::UnitScoreRow(0, u"U10-1"_qs, 40) +
                            tests::UnitScoreRow(1, u"U30-1"_qs, 30) +  // transferred out
                            tests::UnitScoreRow(2, u"U10-2"_qs, -1);   // nothing entered
    options.overallRows = tests::OverallRow(2, u"U30-1"_qs, u"A"_qs) + tests::OverallRow(0, u"U10-1"_qs, u" "_qs);
    // The units start out marked as entered, so a flag found at 0 after the save was cleared by it
    // and was not simply left alone.
    options.unitsMarkedEntered = true;
    writeFixtureClass(options);
    CDbNameList list(&context);
    ASSERT_EQ(list.Load(), 3);
    std::vector<classcontext::_stPupilInfo> pupils = list.pupils();
    ASSERT_TRUE(list.Save(pupils));
    EXPECT_EQ(entryFlags(u"U10-1"_qs), u"10"_qs);
    EXPECT_EQ(entryFlags(u"U30-1"_qs), u"01"_qs) << "only a transferred pupil's score";
    EXPECT_EQ(entryFlags(u"U10-2"_qs), u"00"_qs) << "-1 is no score";
    EXPECT_EQ(entryFlags(u"U60-1"_qs), u"00"_qs);

    // Pupil 0, who has the 40 in U10-1, is not in this list, so that score no longer counts and
    // the flag falls to 0.
    std::vector<classcontext::_stPupilInfo> leaving = {pupils[1]};  // only the transferred pupil
    options = {};
    options.unitScoreRows = tests::UnitScoreRow(0, u"U10-1"_qs, 40);
    options.unitsMarkedEntered = true;
    writeFixtureClass(options);
    CDbNameList second(&context);
    // This list was never loaded; Save works from the pupils it is given.
    ASSERT_TRUE(second.Save(leaving));
    for (const QString& code : {u"U10-1"_qs, u"U30-1"_qs, u"U30-X"_qs}) {
        EXPECT_EQ(entryFlags(code), u"00"_qs) << code.toStdString();
    }
}

// New pupils whose rows could not be added are not saved and keep no identifier: the next save adds them. Nothing of
// the roster stays in the loaded class for another save (the logout's) to write.
TEST_F(NameListTest, NewPupilsNotAddedAreNotSavedAndComeInWithTheNextSave) {
    CDbNameList list(&context);
    ASSERT_EQ(list.Load(), 3);
    std::vector<classcontext::_stPupilInfo> pupils = list.pupils();
    pupils[0].name = u"改名 一郎"_qs;
    pupils.push_back(newPupil(4, 4, u"新 四郎"_qs));
    {
        tests::NoticeRecorder notices;
        // Only inserts into this class.xml are made to fail, and only until the block ends, so the
        // saves further down run normally.
        const ScopedStoreFault fault(tests::Failing({StoreWrite::Insert, classArchive, u"class.xml"_qs}));
        EXPECT_FALSE(list.Save(pupils));
    }
    // Still -1, so the next save again takes the pupil as new.
    EXPECT_EQ(pupils[3].pupilId, -1);
    EXPECT_FALSE(readEntry(classArchive, u"class.xml"_qs).contains(u"新 四郎"_qs)) << "nothing saved";
    // SaveXML writes out whatever the store holds for class.xml. Had the failed save left the new
    // name in the loaded document, this call would carry it into the archive.
    ASSERT_EQ(store::MyXmlRWApp::SaveXML(classArchive, u"class.xml"_qs), 0);
    EXPECT_FALSE(readEntry(classArchive, u"class.xml"_qs).contains(u"改名 一郎"_qs)) << "nor by a later save";
    // The caller's vector keeps the edit, so the same vector can be saved again below.
    EXPECT_EQ(pupils[0].name, u"改名 一郎"_qs);

    ASSERT_TRUE(list.Save(pupils));
    EXPECT_EQ(pupils[3].pupilId, 4) << "after the largest identifier ever given";
    CDbNameList again(&context);
    ASSERT_EQ(again.Load(), 4);
    // One row exactly: the failed attempt left none behind for the second to double.
    EXPECT_EQ(names(again).count(u"新 四郎"_qs), 1);
}

// The pupils a save would take out of the roster, for the question that names them: those on it (transferred ones
// included) the list does not hold, in their entry order, with their names as saved; none already out of it.
TEST_F(NameListTest, LeavingNamesThePupilsASaveWouldTakeOut) {
    tests::FixtureClassOptions options;
    // Entry orders are 3 for pupil 5, 1 for pupil 7 and 2 for pupil 8; pupil 2 has none and is
    // already out. With only pupil 8 kept, the answer is 7 and then 5, the reverse of their order
    // in the document.
    options.rosterRows.emplace(
        tests::PupilRow(5, 1, u"3"_qs, u"後"_qs, false) + tests::PupilRow(2, 2, QString(), u"外れた"_qs, false) +
        tests::PupilRow(7, 3, u"1"_qs, u"先"_qs, true) + tests::PupilRow(8, 4, u"2"_qs, u"残る"_qs, false));
    writeFixtureClass(options);
    CDbNameList list(&context);
    ASSERT_EQ(list.Load(), 3);
    // Index 2 is pupil 8, because the skipped row takes no place in the list. The new name shows
    // that pupils are matched by identifier, not by name.
    classcontext::_stPupilInfo kept = list.pupils()[2];
    kept.name = u"改名"_qs;
    const std::vector<classcontext::_stPupilInfo> leaving = list.Leaving({kept, newPupil(9, 4, u"新"_qs)});
    ASSERT_EQ(leaving.size(), 2u);
    EXPECT_EQ(leaving[0].pupilId, 7);
    EXPECT_EQ(leaving[0].name, u"先"_qs);
    EXPECT_EQ(leaving[1].pupilId, 5);
    EXPECT_TRUE(list.Leaving(list.pupils()).empty());
}
