/*
 * Checks how CDbScoreSubject reads one unit's scores and absences from the class store, writes
 * them back and sets the unit's lock. A typical test opens a class through the fixture, loads the
 * unit, edits the pupil list that the service hands out by reference, saves it and compares the
 * rows then found with those expected. The service works on the fixture's context, so it is built
 * after the class is opened and released before the context goes. The later tests make the store
 * fail or swap the archive, and check who reports it and what is left behind.
 */
#include "scores/CDbScoreSubject.h"
#include "store/MyXmlRWApp.h"
#include "tests/scores/ScoreDataFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/UnreadableClass.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace scores;

namespace tests {

namespace {

const QString kUnit = u"K1"_qs;
const QString kUnitScoreDataXmlMissing = u"XMLが存在しなかったためログアウトします。"_qs;

// Scores of the unit K1 of 国語: pupil 11 three scores, 12 two (one twice), 10 none but an absence, 13 twelve
// columns, 14 (transferred) and 99 (no longer on the roster) one each; 12 has an absence row that is no absence.
ScoreClassData storedUnit() {
    ScoreClassData d;
    d.pupils = FivePupils();
    d.units = {{kUnit, 10, 1}, {u"K2"_qs, 10, 2}};
    d.viewpoints = JapaneseViewpoints(kUnit);
    // The fields are pupil, unit, viewpoint code, rank and score. Pupil 12's rows lie out of rank
    // order and hold 102 twice, 7 before 9, so a load has to sort them and to choose.
    d.scores = {{11, kUnit, 102, 2, 8}, {11, kUnit, 103, 3, 0}, {11, kUnit, 105, 4, -1},
                {12, kUnit, 103, 3, 5}, {12, kUnit, 102, 2, 7}, {12, kUnit, 102, 2, 9},
                {14, kUnit, 102, 2, 6}, {99, kUnit, 102, 2, 4}, {11, u"K2"_qs, 102, 2, 3}};
    for (int rank = 1; rank <= 12; ++rank) {
        // Rank runs against the code: the first turn stores column 201 at rank 13 - 1 = 12 with
        // score 1, the last stores column 212 at rank 1 with score 12. A load that kept the stored
        // order would list them backwards.
        d.scores.push_back({13, kUnit, 200 + rank, 13 - rank, rank});
    }
    d.absences = {{10, kUnit}, {12, kUnit, u"0"_qs}};
    return d;
}

// Writes a pupil's entries as code/rank=score, joined by spaces, so that one comparison covers
// values and order. An entry not yet stored ends in a question mark: {102, 2, -1, false} becomes
// 102/2=-1?.
QString entries(const _stUnitScorePupil& p) {
    QStringList out;
    for (const _stUnitScoreEntry& e : p.entries) {
        out << u"%1/%2=%3%4"_qs.arg(e.viewpointCode).arg(e.rank).arg(e.score).arg(e.stored ? u""_qs : u"?"_qs);
    }
    return out.join(u' ');
}

class UnitScoreDataTest : public ScoreDataTest {
protected:
    void SetUp() override {
        ScoreDataTest::SetUp();
        openScoreClass(storedUnit());
        service = std::make_unique<CDbScoreSubject>(m_context.get());
    }
    void TearDown() override {
        // The service was given a raw pointer to the context, so it goes before the base class
        // takes the fixture down.
        service.reset();
        ScoreDataTest::TearDown();
    }
    QStringList unitRows(const QString& table) { return savedRows(table, u"[@単元コード=\"K1\"]"_qs); }

    std::unique_ptr<CDbScoreSubject> service;
};

}  // namespace

TEST_F(UnitScoreDataTest, LoadsThePupilsWhoStayInEntryOrderWithTheirScoresAndAbsences) {
    // Pupils are counted, not rows: 14 is transferred and 99 has no place on the roster, so
    // neither is among the four, though both have a score.
    ASSERT_EQ(service->Load(kUnit), 4);
    struct Expected {
        int id;
        const char16_t* name;
        bool absent;
        bool absenceStored;
        const char16_t* entries;
    };
    const Expected expected[] = {
        {11, u"石田 花子", false, false, u"102/2=8 103/3=0 105/4=-1"},
        {12, u"上野 次郎", false, true, u"102/2=7 103/3=5"},
        {10, u"青木 一郎", true, true, u""},
        {13, u"江口 三郎", false, false,
         u"212/1=12 211/2=11 210/3=10 209/4=9 208/5=8 207/6=7 206/7=6 205/8=5 204/9=4 203/10=3 202/11=2 201/12=1"},
    };
    const UnitScorePupils& pupils = service->pupils();
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        ASSERT_LT(i, pupils.size());
        const _stUnitScorePupil& p = pupils[i];
        EXPECT_EQ(p.pupilId, e.id) << i;
        EXPECT_EQ(p.name, QString::fromUtf16(e.name)) << i;
        EXPECT_EQ(p.unitCode, kUnit) << i;
        EXPECT_EQ(p.absent, e.absent) << "a pupil without scores has his absence too: " << e.id;
        EXPECT_EQ(p.absenceStored, e.absenceStored) << e.id;
        // For pupil 12 the store holds 103, then 102 with 7, then 102 with 9. Sorted by rank and
        // with the first 102 row kept, that gives 102/2=7 103/3=5.
        EXPECT_EQ(entries(p), QString::fromUtf16(e.entries))
            << "ランク order; of two rows of one column the first; nothing beyond the tenth dropped: " << e.id;
    }
    EXPECT_EQ(pupils[2].attendanceNo, 1);
    EXPECT_EQ(pupils[2].entryOrder, 3);
}

TEST_F(UnitScoreDataTest, SavingReplacesTheRowsOfThePupilsWrittenAndKeepsThoseOfPupilsWhoLeft) {
    ASSERT_EQ(service->Load(kUnit), 4);
    UnitScorePupils& pupils = service->pupils();
    pupils[0].entries[0].score = 10;                                 // 11
    pupils[1].absent = false;                                        // 12
    pupils[2].entries = {{102, 2, -1, false}, {103, 3, -1, false}};  // 10, absent
    // Cuts 13 from twelve columns to the two of lowest rank, 212 and 211; the ten rows left out
    // must go from the store.
    pupils[3].entries.resize(2);                                     // 13
    pupils[3].absent = true;
    ASSERT_TRUE(service->Save(kUnit, pupils));

    // The rows of 14 and 99 lead because they are not touched, while the rows of the four written
    // pupils are replaced and follow in list order. Each text holds the values twice, and the new
    // 10 of pupil 11 has to appear in both halves.
    EXPECT_EQ(unitRows(u"単元別得点"_qs),
              (QStringList{u"14,K1,102,2,6|14,K1,102,2,6,10"_qs, u"99,K1,102,2,4|99,K1,102,2,4,10"_qs,
                           u"11,K1,102,2,10|11,K1,102,2,10,10"_qs, u"11,K1,103,3,0|11,K1,103,3,0,10"_qs,
                           u"11,K1,105,4,-1|11,K1,105,4,-1,10"_qs, u"12,K1,102,2,7|12,K1,102,2,7,10"_qs,
                           u"12,K1,103,3,5|12,K1,103,3,5,10"_qs, u"10,K1,102,2,-1|10,K1,102,2,-1,10"_qs,
                           u"10,K1,103,3,-1|10,K1,103,3,-1,10"_qs, u"13,K1,212,1,12|13,K1,212,1,12,10"_qs,
                           u"13,K1,211,2,11|13,K1,211,2,11,10"_qs}))
        << "the transferred pupil's and the removed pupil's rows stay; every entry is written, -1 included";
    EXPECT_EQ(unitRows(u"単元別出欠"_qs), (QStringList{u"10,K1,1|10,K1,1,10"_qs, u"13,K1,1|13,K1,1,10"_qs}))
        << "only absent pupils have a row, and the present pupil's \"0\" row is gone";
    EXPECT_EQ(savedRows(u"単元別得点"_qs, u"[@単元コード=\"K2\"]"_qs).size(), 1u) << "other units stay";
    EXPECT_TRUE(pupils[2].entries[0].stored && pupils[3].absenceStored) << "the save marks what it wrote";
}

TEST_F(UnitScoreDataTest, AScoreOfZeroMarksTheUnitEnteredAndNoScoreDoesNot) {
    struct Case {
        const char* name;
        int score;
        bool entered;
    };
    // Each case opens its own class and gives pupil 12 one entry. In the first case the stored 9
    // of pupil 14 is the one real score of the unit, and the flag must still be 0.
    for (const Case& c : {Case{"no score", -1, false}, Case{"a score of 0", 0, true}, Case{"a score", 7, true}}) {
        ScoreClassData d;
        d.pupils = FivePupils();
        d.units = {{kUnit, 10, 1}};
        d.viewpoints = JapaneseViewpoints(kUnit);
        // The transferred pupil's score never counts.
        d.scores = {{14, kUnit, 102, 2, 9}};
        openScoreClass(d);
        CDbScoreSubject scores(m_context.get());
        ASSERT_EQ(scores.Load(kUnit), 4) << c.name;
        scores.pupils()[1].entries = {{102, 2, c.score, false}};
        ASSERT_TRUE(scores.Save(kUnit, scores.pupils())) << c.name;
        EXPECT_EQ(savedUnitField(kUnit, u"得点入力フラグ"_qs), c.entered ? u"1"_qs : u"0"_qs) << c.name;
        // The flag is kept in the saved file and in the context's unit list, and both have to
        // agree after a save.
        EXPECT_EQ(m_context->units().FindUnit(kUnit)->scoresEntered, c.entered) << c.name;
    }
}

TEST_F(UnitScoreDataTest, AClassWithoutPupilsLoadsNoneAndSavesNothing) {
    ScoreClassData d = storedUnit();
    d.pupils.clear();
    openScoreClass(d);
    ASSERT_EQ(service->Load(kUnit), 0);
    EXPECT_TRUE(service->pupils().empty());
    UnitScorePupils none;
    ASSERT_TRUE(CDbScoreSubject(m_context.get()).Save(kUnit, none));
    // The twenty are 3 rows of pupil 11, 3 of 12, 12 of 13 and one each of 14 and 99. An empty
    // list names no pupil, so no row is replaced.
    EXPECT_EQ(unitRows(u"単元別得点"_qs).size(), 20u) << "the rows of pupils not written stay";
    EXPECT_EQ(savedUnitField(kUnit, u"得点入力フラグ"_qs), u"0"_qs);
}

TEST_F(UnitScoreDataTest, TheLockIsWrittenAndSaved) {
    ASSERT_TRUE(service->SetScoreLock(kUnit, true));
    EXPECT_EQ(savedUnitField(kUnit, u"得点ロックフラグ"_qs), u"1"_qs);
    ASSERT_TRUE(service->SetScoreLock(kUnit, false));
    EXPECT_EQ(savedUnitField(kUnit, u"得点ロックフラグ"_qs), u"0"_qs);
}

TEST_F(UnitScoreDataTest, AnUnreadableClassThrowsForTheScreenToLogOut) {
    m_context->SetArchivePath(m_archive + u".missing"_qs);
    UnitScorePupils pupils(1);
    // The calls are wrapped one by one, since an exception from the first would otherwise keep the
    // other two from being tried.
    const std::function<void()> calls[] = {
        [&] { (void)service->Load(kUnit); },
        [&] { (void)service->Save(kUnit, pupils); },
        [&] { (void)service->SetScoreLock(kUnit, true); },
    };
    for (const auto& call : calls) {
        const auto failure = tests::ClassUnreadableFrom(call);
        ASSERT_TRUE(failure);
        EXPECT_EQ(tests::LogoutMessageOf(*failure), kUnitScoreDataXmlMissing);
    }
    // The service neither shows the message nor logs out; it hands the text on with the exception
    // and leaves both to its caller.
    EXPECT_TRUE(m_prompts.messages().empty());
    EXPECT_EQ(m_menu->logouts, 0);
}

TEST_F(UnitScoreDataTest, ASaveRefusedByTheStoreIsReported) {
    ASSERT_EQ(service->Load(kUnit), 4);
    // Another computer saves the class meanwhile.
    ClassOptions options;
    options.fullApplicationState = true;
    const QString other = makeClass(options, m_program.file(u"other"_qs));
    // QFile::copy does not overwrite, so the old archive is removed first.
    ASSERT_TRUE(QFile::remove(m_archive));
    ASSERT_TRUE(QFile::copy(other, m_archive));
    m_prompts.answerMessage();
    EXPECT_FALSE(service->Save(kUnit, service->pupils()));
    EXPECT_EQ(m_prompts.messageTexts().size(), 1);
}

// A save whose old rows could not go, or whose new rows could not come in, leaves nothing behind: the next save of
// the class (another screen's, the logout's) writes the archive as it was, and the edits stay with the screen.
TEST_F(UnitScoreDataTest, AFailedSaveLeavesNothingForALaterSaveAndKeepsTheEdits) {
    for (const store::StoreWrite failing : {store::StoreWrite::Delete, store::StoreWrite::Insert}) {
        SCOPED_TRACE(failing == store::StoreWrite::Delete ? "delete refused" : "insert refused");
        openScoreClass(storedUnit());
        service = std::make_unique<CDbScoreSubject>(m_context.get());
        ASSERT_EQ(service->Load(kUnit), 4);
        const QStringList before = unitRows(u"単元別得点"_qs);
        const QStringList absencesBefore = unitRows(u"単元別出欠"_qs);
        UnitScorePupils& pupils = service->pupils();
        pupils[0].entries[0].score = 10;
        pupils[3].absent = true;
        {
            NoticeRecorder notices;
            // The fault lasts until this block closes, so the SaveXML and the second Save below
            // run without it.
            const store::ScopedStoreFault fault(Failing({failing, m_archive, u"class.xml"_qs}));
            EXPECT_FALSE(service->Save(kUnit, pupils));
            EXPECT_EQ(notices.texts().size(), 1) << "the failure is told once";
        }
        EXPECT_EQ(pupils[0].entries[0].score, 10);
        EXPECT_TRUE(pupils[3].absent);

        // Writes what the store holds in memory for the class. Had the failed save left half of
        // its changes there, they would reach the file now and the two comparisons would differ.
        ASSERT_EQ(store::MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs), 0);
        EXPECT_EQ(unitRows(u"単元別得点"_qs), before);
        EXPECT_EQ(unitRows(u"単元別出欠"_qs), absencesBefore);

        // Saved again, the edits land whole.
        ASSERT_TRUE(service->Save(kUnit, pupils));
        EXPECT_TRUE(unitRows(u"単元別得点"_qs).contains(u"11,K1,102,2,10|11,K1,102,2,10,10"_qs));
        EXPECT_EQ(unitRows(u"単元別出欠"_qs), (QStringList{u"10,K1,1|10,K1,1,10"_qs, u"13,K1,1|13,K1,1,10"_qs}));
    }
}

}  // namespace tests
