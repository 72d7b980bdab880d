#include "accounts/CDbTakeOut.h"
#include "classdata/DocumentAccess.h"
#include "platform/fs/AtomicFile.h"
#include "platform/xml/XPathText.h"
#include "store/MyXmlRWApp.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"

#include <gtest/gtest.h>

namespace tests {

namespace {

using platform::xml::attributeCondition;

class TakeOutDataTest : public AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        m_class = makeClass();
        m_copy = m_program.file(u"copy/class3_1.zip"_qs);
        QDir().mkpath(m_program.file(u"copy"_qs));
        ASSERT_TRUE(platform::fs::copyFileReplacing(m_class, m_copy));
    }

    static void addScore(store::XmlTableCursor& c, int pupil, const QString& unit, int subject, int score) {
        AddRow(c, u"単元別得点"_qs,
               {{u"児童管理番号"_qs, QString::number(pupil)},
                {u"単元コード"_qs, unit},
                {u"観点コード"_qs, u"0"_qs},
                {u"教科コード"_qs, QString::number(subject)}},
               {{u"児童管理番号"_qs, QString::number(pupil)},
                {u"単元コード"_qs, unit},
                {u"観点コード"_qs, u"0"_qs},
                {u"ランク"_qs, u"1"_qs},
                {u"得点"_qs, QString::number(score)}});
    }
    // 外部作業状態 of 国語 as the store holds it now, what a later save would write.
    static QString heldOutside(const QString& archive) {
        store::XmlTableCursor c;
        if (!classdata::OpenDocument(c, archive, u"class.xml"_qs) ||
            !c.Select(u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, 10)) || !c.HasRow()) {
            return u"<none>"_qs;
        }
        return c.GetString(u"外部作業状態"_qs);
    }
    // The texts of a field over the rows the condition selects, in document order.
    static QStringList values(const QString& archive, const QString& table, const QString& condition,
                              const QString& field) {
        store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
        store::XmlTableCursor c;
        QStringList texts;
        if (classdata::OpenDocument(c, archive, u"class.xml"_qs) && c.Select(table, condition)) {
            for (; c.HasRow(); c.MoveNext()) {
                texts << c.GetString(field);
            }
        }
        return texts;
    }

    QString m_class;
    QString m_copy;
};

TEST_F(TakeOutDataTest, OnlyTheChosenSubjectsRowsMoveAndUnitsAreNeverMade) {
    {
        store::XmlTableCursor source;
        ASSERT_TRUE(classdata::OpenDocument(source, m_class, u"class.xml"_qs));
        addScore(source, 0, u"U10-1"_qs, 10, 90);
        addScore(source, 0, u"U30-1"_qs, 30, 70);
        // The attitude viewpoint's thresholds travel; those of another viewpoint come from the master.
        ASSERT_TRUE(
            source.Update(u"観点名"_qs, u"関意態"_qs, u"単元観点評価"_qs, attributeCondition(u"観点コード"_qs, 101)));
        ASSERT_TRUE(source.Update(u"A評価"_qs, u"45"_qs, u"単元観点評価"_qs, {}));
        ASSERT_TRUE(source.Update(u"得点ロックフラグ"_qs, u"1"_qs, u"単元情報"_qs,
                                  attributeCondition(u"単元コード"_qs, u"U10-1"_qs)));
        ASSERT_TRUE(source.Save());
    }
    {
        store::XmlTableCursor target;
        ASSERT_TRUE(classdata::OpenDocument(target, m_copy, u"class.xml"_qs));
        addScore(target, 0, u"U10-1"_qs, 10, 10);  // replaced
        addScore(target, 1, u"U30-1"_qs, 30, 30);  // another subject's: kept
        ASSERT_TRUE(target.Delete(u"単元情報"_qs, attributeCondition(u"単元コード"_qs, u"U10-2"_qs)));
        ASSERT_TRUE(target.Save());
    }

    const std::vector<classcontext::_stTakeOutState> states = {{10, true, u"2026/12/12"_qs, u"/media/usb"_qs}};
    ASSERT_EQ(accounts::CDbTakeOut().MergeSubjects(states, m_class, m_copy, {10}, 1), 1);

    EXPECT_EQ(values(m_copy, u"単元別得点"_qs, {}, u"得点"_qs), (QStringList{u"30"_qs, u"90"_qs}));
    EXPECT_EQ(values(m_copy, u"単元情報"_qs, attributeCondition(u"単元コード"_qs, u"U10-2"_qs), u"単元名"_qs),
              QStringList())
        << "a unit only the class has is not made in the copy";
    EXPECT_EQ(values(m_copy, u"単元情報"_qs, attributeCondition(u"単元コード"_qs, u"U10-1"_qs), u"得点ロックフラグ"_qs),
              QStringList{u"1"_qs});
    EXPECT_EQ(values(m_copy, u"単元観点評価"_qs, attributeCondition(u"単元コード"_qs, u"U10-1"_qs), u"A評価"_qs),
              (QStringList{u"40"_qs, u"45"_qs}))
        << "viewpoint 102 keeps its own thresholds";
    EXPECT_EQ(values(m_copy, u"単元観点評価"_qs, attributeCondition(u"単元コード"_qs, u"U30-1"_qs), u"A評価"_qs),
              QStringList{u"40"_qs});
    // Both documents say where 国語 is; the copy uses its tests.
    for (const QString& archive : {m_class, m_copy}) {
        EXPECT_EQ(values(archive, u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, 10), u"持出し先パス"_qs),
                  QStringList{u"/media/usb"_qs});
    }
    EXPECT_EQ(values(m_copy, u"テスト設定"_qs, attributeCondition(u"教科コード"_qs, 10), u"使用フラグ"_qs),
              (QStringList{u"1"_qs, u"1"_qs}));
}

// A merge whose write or save fails says so, and neither document keeps half of it for a later save; the class
// records nothing the copy does not hold, nor the copy anything the class does not.
TEST_F(TakeOutDataTest, AFailedMergeSaysSoAndLeavesNoHalfMerge) {
    using store::StoreWrite;
    const struct {
        const char* name;
        WriteToFail write;
        QString copyOutside;  // in the copy's archive afterwards
    } cases[] = {
        {"the copy's tests not switched on", {StoreWrite::Update, m_copy, u"class.xml"_qs, u"使用フラグ"_qs}, u"0"_qs},
        {"the class's state not written", {StoreWrite::Update, m_class, u"class.xml"_qs, u"外部作業状態"_qs}, u"0"_qs},
        {"the copy not saved", {StoreWrite::Save, m_copy, u"class.xml"_qs}, u"0"_qs},
        {"the class not saved after the copy", {StoreWrite::Save, m_class, u"class.xml"_qs}, u"0"_qs},
    };
    const std::vector<classcontext::_stTakeOutState> states = {{10, true, u"2026/12/12"_qs, u"/media/usb"_qs}};
    NoticeRecorder notices;  // a failed save is told by the store
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::fs::copyFileReplacing(m_class, m_copy)) << c.name;
        store::MyXmlRWApp::ReleaseXML(m_copy, u"class.xml"_qs);
        {
            // A copy that does not use 国語's tests yet.
            store::XmlTableCursor copy;
            ASSERT_TRUE(classdata::OpenDocument(copy, m_copy, u"class.xml"_qs));
            ASSERT_TRUE(
                copy.Update(u"使用フラグ"_qs, u"0"_qs, u"テスト設定"_qs, attributeCondition(u"教科コード"_qs, 10)));
            ASSERT_TRUE(copy.Save());
        }
        {
            const store::ScopedStoreFault fault(Failing(c.write));
            EXPECT_EQ(accounts::CDbTakeOut().MergeSubjects(states, m_class, m_copy, {10}, 1), 0) << c.name;
        }
        EXPECT_EQ(heldOutside(m_class), u"0"_qs) << c.name << ": nothing waits for a later save";
        EXPECT_EQ(heldOutside(m_copy), c.copyOutside) << c.name;
        EXPECT_EQ(values(m_class, u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, 10), u"外部作業状態"_qs),
                  QStringList{u"0"_qs})
            << c.name;
        EXPECT_EQ(values(m_copy, u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, 10), u"外部作業状態"_qs),
                  QStringList{c.copyOutside})
            << c.name;
        EXPECT_EQ(values(m_copy, u"テスト設定"_qs, attributeCondition(u"教科コード"_qs, 10), u"使用フラグ"_qs),
                  (QStringList{u"0"_qs, u"0"_qs}))
            << c.name << ": the copy offers no work on a subject the class has at home";
    }
    // Made again without the fault, the merge lands in both.
    ASSERT_EQ(accounts::CDbTakeOut().MergeSubjects(states, m_class, m_copy, {10}, 1), 1);
    for (const QString& archive : {m_class, m_copy}) {
        EXPECT_EQ(values(archive, u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, 10), u"外部作業状態"_qs),
                  QStringList{u"1"_qs});
    }
}

// A return whose class cannot be saved leaves the copy as it was: it still uses the subject's tests and holds it out,
// so the take-out screen, looking at the copy again later, still offers to bring the work back.
TEST_F(TakeOutDataTest, AReturnTheClassCannotSaveLeavesTheCopyOfferingItAgain) {
    const std::vector<classcontext::_stTakeOutState> out = {{10, true, u"2026/12/12"_qs, u"/media/usb"_qs}};
    ASSERT_EQ(accounts::CDbTakeOut().MergeSubjects(out, m_class, m_copy, {10}, 1), 1);
    {
        store::XmlTableCursor copy;
        ASSERT_TRUE(classdata::OpenDocument(copy, m_copy, u"class.xml"_qs));
        addScore(copy, 0, u"U10-1"_qs, 10, 77);  // the work done outside
        ASSERT_TRUE(copy.Save());
    }
    const QString copyBefore = readEntry(m_copy, u"class.xml"_qs);
    ASSERT_FALSE(copyBefore.isEmpty());
    const std::vector<classcontext::_stTakeOutState> back = {{10, false, {}, {}}};
    NoticeRecorder notices;
    {
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, m_class, u"class.xml"_qs}));
        EXPECT_EQ(accounts::CDbTakeOut().MergeSubjects(back, m_copy, m_class, {10}, 0), 0);
    }
    EXPECT_EQ(readEntry(m_copy, u"class.xml"_qs), copyBefore) << "the copy's archive is as it was";
    EXPECT_EQ(values(m_copy, u"テスト設定"_qs, attributeCondition(u"教科コード"_qs, 10), u"使用フラグ"_qs),
              (QStringList{u"1"_qs, u"1"_qs}));
    EXPECT_EQ(values(m_copy, u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, 10), u"外部作業状態"_qs),
              QStringList{u"1"_qs});
    EXPECT_EQ(values(m_class, u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, 10), u"外部作業状態"_qs),
              QStringList{u"1"_qs});
    EXPECT_EQ(values(m_class, u"単元別得点"_qs, attributeCondition(u"単元コード"_qs, u"U10-1"_qs), u"得点"_qs),
              QStringList());

    // Made again, the return brings the work home.
    ASSERT_EQ(accounts::CDbTakeOut().MergeSubjects(back, m_copy, m_class, {10}, 0), 1);
    EXPECT_EQ(values(m_class, u"単元別得点"_qs, attributeCondition(u"単元コード"_qs, u"U10-1"_qs), u"得点"_qs),
              QStringList{u"77"_qs});
    EXPECT_EQ(values(m_copy, u"テスト設定"_qs, attributeCondition(u"教科コード"_qs, 10), u"使用フラグ"_qs),
              (QStringList{u"0"_qs, u"0"_qs}));
}

// A merge replaces the target's work on a subject with the source's, unit by unit: a unit the source does not know
// keeps the target's scores, and a source that knows none of the subject's units cannot stand for the subject at
// all: the merge is refused and neither archive changes. Both directions: a return (copy to class) and a further
// take-out (class to copy).
TEST_F(TakeOutDataTest, AMergeNeverLeavesASubjectWithFewerScoresThanEitherSideHolds) {
    const QStringList home = {u"71"_qs, u"72"_qs, u"73"_qs};     // U10-1 pupils 0 and 1, U10-2 pupil 0
    const QStringList outside = {u"81"_qs, u"82"_qs, u"83"_qs};  // the same, worked on in the copy
    const struct {
        const char* name;
        QStringList unitsGone;  // from the source
        int direction;
        int result;
        QStringList target;  // the target's scores afterwards, U10-1 then U10-2
    } cases[] = {
        {"whole copy, return", {}, 0, 1, outside},
        {"copy without U10-2, return", {u"U10-2"_qs}, 0, 1, {u"81"_qs, u"82"_qs, u"73"_qs}},
        {"copy without 国語's units, return", {u"U10-1"_qs, u"U10-2"_qs}, 0, 0, home},
        {"whole class, take-out", {}, 1, 1, home},
        {"class without U10-2, take-out", {u"U10-2"_qs}, 1, 1, {u"71"_qs, u"72"_qs, u"83"_qs}},
        {"class without 国語's units, take-out", {u"U10-1"_qs, u"U10-2"_qs}, 1, 0, outside},
    };
    const auto scores = [](const QString& archive) {
        return values(archive, u"単元別得点"_qs, attributeCondition(u"単元コード"_qs, u"U10-1"_qs), u"得点"_qs) +
               values(archive, u"単元別得点"_qs, attributeCondition(u"単元コード"_qs, u"U10-2"_qs), u"得点"_qs);
    };
    const auto testUse = [](const QString& archive) {
        return values(archive, u"テスト設定"_qs, attributeCondition(u"教科コード"_qs, 10), u"使用フラグ"_qs);
    };
    const std::vector<classcontext::_stTakeOutState> states = {{10, true, u"2026/12/12"_qs, u"/media/usb"_qs}};
    const QString pristine = m_program.file(u"pristine.zip"_qs);
    ASSERT_TRUE(platform::fs::copyFileReplacing(m_class, pristine));
    for (const auto& c : cases) {
        for (const auto& [archive, marks] : {std::pair{m_class, home}, std::pair{m_copy, outside}}) {
            ASSERT_TRUE(platform::fs::copyFileReplacing(pristine, archive)) << c.name;
            store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
            store::XmlTableCursor cursor;
            ASSERT_TRUE(classdata::OpenDocument(cursor, archive, u"class.xml"_qs));
            addScore(cursor, 0, u"U10-1"_qs, 10, marks[0].toInt());
            addScore(cursor, 1, u"U10-1"_qs, 10, marks[1].toInt());
            addScore(cursor, 0, u"U10-2"_qs, 10, marks[2].toInt());
            const bool isSource = (archive == m_copy) == (c.direction == 0);
            for (const QString& unit : isSource ? c.unitsGone : QStringList()) {
                ASSERT_TRUE(cursor.Delete(u"単元情報"_qs, attributeCondition(u"単元コード"_qs, unit))) << c.name;
            }
            ASSERT_TRUE(cursor.Save()) << c.name;
        }
        const QString& source = c.direction == 0 ? m_copy : m_class;
        const QString& target = c.direction == 0 ? m_class : m_copy;
        const QStringList sourceScores = scores(source);
        const QStringList targetUse = testUse(target);
        const QStringList sourceUse = testUse(source);

        EXPECT_EQ(accounts::CDbTakeOut().MergeSubjects(states, source, target, {10}, c.direction), c.result) << c.name;
        EXPECT_EQ(scores(target), c.target) << c.name;
        EXPECT_EQ(scores(source), sourceScores) << c.name << ": the source keeps its work";
        if (c.result == 0) {
            EXPECT_EQ(testUse(target), targetUse) << c.name << ": nothing of a refused merge is written";
            EXPECT_EQ(testUse(source), sourceUse) << c.name;
        }
    }
}

// A unit one document files under 国語 and the other under 算数 (a copy crafted so, or damaged) belongs to no subject
// that moves: a return of 国語 takes back nothing of it, and a take-out of 国語 sends nothing of it, neither its
// scores nor its unit flags nor its thresholds. The units both file under 国語 move as ever; a source that shares no
// unit of 国語 with the target cannot stand for it, and nothing changes.
TEST_F(TakeOutDataTest, AUnitFiledUnderAnotherSubjectInEitherDocumentNeverMovesWithTheSubject) {
    enum class Filed { U30AsJapanese, EveryUnitSwapped };
    const struct {
        const char* name;
        bool inCopy;  // whose "class.xml" files the units otherwise: the copy's, or the class's
        Filed filed;
        int direction;
        int result;
        QStringList target;  // the target's U10-1 score, U30-1 score, U30-1 score lock and U30-1 threshold afterwards
    } cases[] = {
        {"the copy files 算数's unit under 国語, return",
         true,
         Filed::U30AsJapanese,
         0,
         1,
         {u"81"_qs, u"31"_qs, u"0"_qs, u"40"_qs}},
        {"the class files 算数's unit under 国語, return",
         false,
         Filed::U30AsJapanese,
         0,
         1,
         {u"81"_qs, u"31"_qs, u"0"_qs, u"40"_qs}},
        {"the class files 算数's unit under 国語, take-out",
         false,
         Filed::U30AsJapanese,
         1,
         1,
         {u"71"_qs, u"39"_qs, u"1"_qs, u"49"_qs}},
        {"the copy files 算数's unit under 国語, take-out",
         true,
         Filed::U30AsJapanese,
         1,
         1,
         {u"71"_qs, u"39"_qs, u"1"_qs, u"49"_qs}},
        {"the copy swaps 国語's and 算数's units, return",
         true,
         Filed::EveryUnitSwapped,
         0,
         0,
         {u"71"_qs, u"31"_qs, u"0"_qs, u"40"_qs}},
    };
    const auto field = [](const QString& archive, const QString& table, const QString& unit, const QString& name) {
        const QStringList found = values(archive, table, attributeCondition(u"単元コード"_qs, unit), name);
        return found.isEmpty() ? u"<none>"_qs : found.join(u',');
    };
    const auto state = [&](const QString& archive) {
        return QStringList{field(archive, u"単元別得点"_qs, u"U10-1"_qs, u"得点"_qs),
                           field(archive, u"単元別得点"_qs, u"U30-1"_qs, u"得点"_qs),
                           field(archive, u"単元情報"_qs, u"U30-1"_qs, u"得点ロックフラグ"_qs),
                           field(archive, u"単元観点評価"_qs, u"U30-1"_qs, u"A評価"_qs)};
    };
    const QString pristine = m_program.file(u"pristine.zip"_qs);
    ASSERT_TRUE(platform::fs::copyFileReplacing(m_class, pristine));
    for (const auto& c : cases) {
        // The class holds 71 and 31 at home; the copy 81 and 39, 算数's unit locked and its threshold 49 there.
        for (const bool isCopy : {false, true}) {
            const QString& archive = isCopy ? m_copy : m_class;
            ASSERT_TRUE(platform::fs::copyFileReplacing(pristine, archive)) << c.name;
            store::MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
            store::XmlTableCursor cursor;
            ASSERT_TRUE(classdata::OpenDocument(cursor, archive, u"class.xml"_qs));
            addScore(cursor, 0, u"U10-1"_qs, 10, isCopy ? 81 : 71);
            addScore(cursor, 0, u"U30-1"_qs, 30, isCopy ? 39 : 31);
            const QString u30 = attributeCondition(u"単元コード"_qs, u"U30-1"_qs);
            ASSERT_TRUE(cursor.Update(u"観点名"_qs, u"関意態"_qs, u"単元観点評価"_qs, u30));
            if (isCopy) {
                ASSERT_TRUE(cursor.Update(u"得点ロックフラグ"_qs, u"1"_qs, u"単元情報"_qs, u30));
                ASSERT_TRUE(cursor.Update(u"A評価"_qs, u"49"_qs, u"単元観点評価"_qs, u30));
            }
            if (isCopy == c.inCopy) {
                ASSERT_TRUE(cursor.Update(u"教科コード"_qs, u"10"_qs, u"単元情報"_qs, u30));
                if (c.filed == Filed::EveryUnitSwapped) {
                    for (const QString& unit : {u"U10-1"_qs, u"U10-2"_qs}) {
                        ASSERT_TRUE(cursor.Update(u"教科コード"_qs, u"30"_qs, u"単元情報"_qs,
                                                  attributeCondition(u"単元コード"_qs, unit)));
                    }
                }
            }
            ASSERT_TRUE(cursor.Save()) << c.name;
        }
        const QString& source = c.direction == 0 ? m_copy : m_class;
        const QString& target = c.direction == 0 ? m_class : m_copy;
        const QStringList sourceBefore = state(source);
        const QStringList targetBefore = state(target);
        const std::vector<classcontext::_stTakeOutState> states = {{10, c.direction == 1,
                                                                    c.direction == 1 ? u"2026/12/12"_qs : QString(),
                                                                    c.direction == 1 ? u"/media/usb"_qs : QString()}};

        EXPECT_EQ(accounts::CDbTakeOut().MergeSubjects(states, source, target, {10}, c.direction), c.result) << c.name;
        const QStringList after = state(target);
        // 国語's shared unit takes the source's score; the unit filed otherwise keeps the target's everything.
        const QStringList merged = {sourceBefore[0], targetBefore[1], targetBefore[2], targetBefore[3]};
        EXPECT_EQ(after, c.result == 1 ? merged : targetBefore) << c.name;
        EXPECT_EQ(after, c.target) << c.name;
        EXPECT_EQ(state(source), sourceBefore) << c.name << ": the source keeps its work";
    }
}

TEST_F(TakeOutDataTest, AMissingCopyChangesNothing) {
    const std::vector<classcontext::_stTakeOutState> states = {{10, true, u"2026/12/12"_qs, u"/media/usb"_qs}};
    EXPECT_EQ(accounts::CDbTakeOut().MergeSubjects(states, m_class, m_program.file(u"gone.zip"_qs), {10}, 1), 0);
    EXPECT_EQ(accounts::CDbTakeOut().StartTakeOut({10}, m_class, m_copy, m_program.file(u"gone.zip"_qs), states,
                                                  accounts::NewTakeOutIdentity()),
              0);
    EXPECT_EQ(values(m_class, u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, 10), u"外部作業状態"_qs),
              QStringList{u"0"_qs});
}

}  // namespace

}  // namespace tests
