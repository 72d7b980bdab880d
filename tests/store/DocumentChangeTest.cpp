// A change of a loaded document reaches the archive or is undone in memory.

#include "common/CConfig.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StoreState.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"

#include <QFile>

#include <stdexcept>

using namespace store;

namespace {

const QString kClass = u"class.xml"_qs;
const QString kPupil = u"//R_名簿[@児童管理番号=\"1\"]"_qs;
const QString kPupilTwo = u"//R_名簿[@児童管理番号=\"2\"]"_qs;
const QString kMusicTest = u"//R_テスト設定[@テストコード=\"S1\"]"_qs;

class DocumentChangeTest : public tests::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_archive = writeClassArchive();
    }

    // The first pupil's name as the loaded document holds it.
    QString loadedName(const QString& row = kPupil) {
        Snapshot rows;
        if (!MyXmlRWApp::LoadXML(m_archive, kClass, row + u"/氏名"_qs, true, rows)) {
            return u"<unreadable>"_qs;
        }
        return rows.values.size() >= 2 ? rows.values.at(1) : u"<none>"_qs;
    }
    // A rename and a new pupil, saved when both writes landed.
    bool change(DocumentChange& scope) {
        const bool renamed = MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"変更後"_qs);
        const bool added = MyXmlRWApp::Insert(false, m_archive, kClass, u"/クラス/T_名簿"_qs, u"R_名簿"_qs,
                                              {{u"氏名"_qs, u"新入生"_qs}}, {{u"児童管理番号"_qs, u"9"_qs}});
        return scope.Save(renamed && added);
    }

    QString m_archive;
};

TEST_F(DocumentChangeTest, ASavedChangeStaysInTheArchiveAndTheDocument) {
    tests::NoticeRecorder notices;
    DocumentChange scope(m_archive, kClass);
    EXPECT_TRUE(change(scope));
    EXPECT_EQ(loadedName(), u"変更後"_qs);
    EXPECT_TRUE(readEntry(m_archive, kClass).contains(u"新入生"_qs));
    EXPECT_TRUE(notices.texts().isEmpty());
}

// Each way a change can fail: the document is back to the archive's, and the next save (another screen's, the
// logout's) writes none of it.
TEST_F(DocumentChangeTest, AFailedChangeIsUndoneSoThatNoLaterSaveWritesIt) {
    const struct {
        const char* name;
        StoreWrite failing;
    } cases[] = {{"insert refused", StoreWrite::Insert}, {"save failed", StoreWrite::Save}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store::resetStoreState();
        // Loaded first: the load's own merge writes are not the change's.
        ASSERT_EQ(loadedName(), u"青木 一郎"_qs);
        tests::NoticeRecorder notices;
        {
            const ScopedStoreFault fault(tests::Failing({c.failing, m_archive, kClass}));
            DocumentChange scope(m_archive, kClass);
            EXPECT_FALSE(change(scope));
        }
        EXPECT_EQ(notices.texts().size(), 1) << "the failure is told once";
        EXPECT_EQ(loadedName(), u"青木 一郎"_qs);

        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kPupilTwo, u"氏名"_qs, u"後の保存"_qs));
        ASSERT_EQ(MyXmlRWApp::SaveXML(m_archive, kClass), 0);
        const QString after = readEntry(m_archive, kClass);
        EXPECT_TRUE(after.contains(u"後の保存"_qs));
        EXPECT_FALSE(after.contains(u"変更後"_qs));
        EXPECT_FALSE(after.contains(u"新入生"_qs));
        EXPECT_TRUE(after.contains(u"青木 一郎"_qs));
    }
}

TEST_F(DocumentChangeTest, AChangeLeftByAnExceptionOrUnsavedIsUndone) {
    try {
        DocumentChange scope(m_archive, kClass);
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"途中"_qs));
        throw std::runtime_error("the service gave up");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(loadedName(), u"青木 一郎"_qs);

    {
        DocumentChange scope(m_archive, kClass);
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"保存せず"_qs));
    }
    EXPECT_EQ(loadedName(), u"青木 一郎"_qs);

    // Kept on purpose, the change stays in memory.
    {
        DocumentChange scope(m_archive, kClass);
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"残す"_qs));
        scope.Keep();
    }
    EXPECT_EQ(loadedName(), u"残す"_qs);
}

TEST_F(DocumentChangeTest, AnArchiveThatCannotBeReadDropsTheDocumentUntilItCanBeReadAgain) {
    tests::NoticeRecorder notices;
    ASSERT_EQ(loadedName(), u"青木 一郎"_qs);
    const QString moved = m_archive + u".away"_qs;
    {
        // The stick is pulled out while the save runs.
        const ScopedStoreFault fault([&](const StoreWriteCall& call) {
            return call.write == StoreWrite::Save && QFile::rename(m_archive, moved);
        });
        DocumentChange scope(m_archive, kClass);
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"変更後"_qs));
        EXPECT_FALSE(scope.Save());
    }
    EXPECT_FALSE(storeState().table.find(m_archive, kClass)) << "nothing of the change is left to be saved";
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kClass), -1);
    ASSERT_TRUE(QFile::rename(moved, m_archive));
    EXPECT_EQ(loadedName(), u"青木 一郎"_qs);
}

TEST_F(DocumentChangeTest, ASpecialSubjectTeachersFileIsUndoneWithTheClass) {
    common::GetConfig().setSpecialTeacherMode(true);
    common::GetConfig().SetSpecialTeacherName(u"音楽 花子"_qs);
    const QString special = u"class_s_3.xml"_qs;
    {
        // The save merges the change into the teacher's own file before it fails.
        const ScopedStoreFault fault(
            [&](const StoreWriteCall& call) { return call.write == StoreWrite::Save && call.xml == kClass; });
        tests::NoticeRecorder notices;
        DocumentChange scope(m_archive, kClass);
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kMusicTest, u"満点"_qs, 30));
        QString own = kClass;
        ASSERT_TRUE(MyXmlRWApp::ConvertXMLFileName(m_archive, own));
        EXPECT_FALSE(scope.Save());
    }
    ASSERT_EQ(MyXmlRWApp::SaveXML(m_archive, kClass), 0);
    const QString saved = readEntry(m_archive, special);
    EXPECT_TRUE(saved.contains(u"<満点>20</満点>"_qs));
    EXPECT_FALSE(saved.contains(u"<満点>30</満点>"_qs));
}

}  // namespace
