/*
 * Checks what a checked save reports to the rest of the program and to its user. The fixture
 * registers a handler that counts saves of the configuration document and copies the busy state at
 * that moment, which lets a test prove the order of the steps. A document has to be opened by an
 * update before it can be saved, so the tests open first and save afterwards.
 */
#include "store/MyXmlRWApp.h"
#include "store/SaveXmlChecked.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/NoticeRecorder.h"

using namespace store;

namespace {

const QString kFailed =
    u"データの保存が、正常に完了できませんでした。\r\n再度保存を実行してください。\r\n"
    u"また、上記操作でも実行できない際は、Velmoraまでお問い合わせください。"_qs;
const QString kConflict =
    u"他のユーザーに更新されているため、データの保存に失敗しました。\r\nログアウト後に再実行してください。"_qs;

class SaveXmlCheckedTest : public tests::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_archive = archive(u"ConfigXML.zip"_qs);
        // Two names that differ only in case, so that one archive serves both sides of the
        // spelling check.
        writeArchive(m_archive,
                     {{u"ConfigXML.xml"_qs, u"<設定><T_更新/></設定>"_qs}, {u"configxml.xml"_qs, u"<設定/>"_qs}});
        SetConfigXmlSavedHandler([this] {
            ++m_configSaved;
            m_busyDuringSave = m_busy;
            m_flagDuringSave = SaveInProgress();
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to be gone before the object is destroyed.
        SetConfigXmlSavedHandler({});
        SetSaveBusyHandler({});
        StoreTest::TearDown();
    }
    // The path names the root element, which both documents have. A failed assertion leaves only
    // this helper, not the test that called it.
    void open(const QString& xml) { ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, xml, u"/設定"_qs, u"x"_qs, 1)); }

    QString m_archive;
    bool m_busy = false;
    QStringList m_busyCalls;
    int m_configSaved = 0;
    bool m_busyDuringSave = false;
    bool m_flagDuringSave = false;
};

TEST_F(SaveXmlCheckedTest, ASaveIsToldToTheProgramAndRecordsTheConfiguration) {
    SetSaveBusyHandler([this](bool saving) {
        m_busy = saving;
        m_busyCalls << (saving ? u"saving"_qs : u"saved"_qs);
    });
    open(u"ConfigXML.xml"_qs);
    EXPECT_TRUE(SaveXmlChecked(m_archive, u"ConfigXML.xml"_qs));
    EXPECT_EQ(m_configSaved, 1);
    // Copied inside the configuration handler: true here means that it ran before the busy handler
    // was told of the end.
    EXPECT_TRUE(m_busyDuringSave);
    EXPECT_TRUE(m_flagDuringSave);
    EXPECT_EQ(m_busyCalls, (QStringList{u"saving"_qs, u"saved"_qs}));
    EXPECT_FALSE(SaveInProgress());

    // Another spelling is another document.
    open(u"configxml.xml"_qs);
    EXPECT_TRUE(SaveXmlChecked(m_archive, u"configxml.xml"_qs));
    EXPECT_EQ(m_configSaved, 1);
}

TEST_F(SaveXmlCheckedTest, TheTwoFailuresAreToldInTheirOwnWords) {
    tests::NoticeRecorder notices;
    // Without a handler nobody hears of the save.
    EXPECT_FALSE(SaveXmlChecked(m_archive, u"ConfigXML.xml"_qs));  // not open: -1
    open(u"ConfigXML.xml"_qs);
    // The rewrite must come after the open, so that the store holds a document older than the
    // archive's.
    writeArchive(m_archive, {{u"ConfigXML.xml"_qs, u"<設定/>"_qs}});  // another user's save: -2
    EXPECT_FALSE(SaveXmlChecked(m_archive, u"ConfigXML.xml"_qs));
    EXPECT_EQ(notices.texts(), (QStringList{kFailed, kConflict}));
    EXPECT_FALSE(notices.notices().front().caption) << "the program's title";
    EXPECT_EQ(m_configSaved, 0);
    EXPECT_FALSE(SaveInProgress());
}

}  // namespace
