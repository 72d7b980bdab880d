// The store's failure switch: it fails the writes it picks, as a broken disk would, and nothing else.

#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/TempFolders.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FailingWrites.h"

#include <QFileInfo>

#include <functional>

using namespace store;

namespace {

// Each test sets a fault for one scope and compares the store's answers inside that scope with
// those after it. All writes go to one class archive, so later steps build on what earlier ones
// wrote.
class StoreFaultsTest : public tests::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_archive = writeClassArchive();
    }
    // The path matches the three test rows of class.xml, and each of them has both fields that the
    // tests name.
    bool update(const QString& field) {
        return MyXmlRWApp::Update(false, m_archive, u"class.xml"_qs, u"//T_テスト設定/R_テスト設定"_qs, field, u"1"_qs);
    }

    QString m_archive;
};

TEST_F(StoreFaultsTest, FailsTheChosenWriteOnly) {
    {
        // Archive, document and field all have to match, so the update of テストコード passes and does
        // not use up the fault.
        const ScopedStoreFault fault(tests::Failing({StoreWrite::Update, m_archive, u"class.xml"_qs, u"満点"_qs}));
        EXPECT_TRUE(update(u"テストコード"_qs)) << "another field";
        EXPECT_FALSE(update(u"満点"_qs));
        EXPECT_TRUE(update(u"満点"_qs)) << "only the first";
        EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs), 0);
    }
    {
        // The 2 picks the second matching save: the first returns 0, the next one -1. The field is
        // left empty because a save concerns the whole document.
        const ScopedStoreFault fault(tests::Failing({StoreWrite::Save, m_archive, u"class.xml"_qs, {}, 2}));
        ASSERT_TRUE(update(u"満点"_qs));
        EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs), 0);
        // Read from the archive, not from the open document, to compare with after the failed
        // save.
        const QString saved = readEntry(m_archive, u"class.xml"_qs);
        ASSERT_TRUE(update(u"テストコード"_qs));
        EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs), -1);
        EXPECT_EQ(readEntry(m_archive, u"class.xml"_qs), saved) << "a failed save leaves the archive as it was";
    }
    // Off again: every write is made.
    EXPECT_TRUE(update(u"満点"_qs));
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs), 0);
}

TEST_F(StoreFaultsTest, EveryKindOfWriteCanFail) {
    // The cases share one archive and run in this order. The first save has no update of its own
    // and relies on the document that the cases before it opened.
    const struct {
        const char* name;
        StoreWrite write;
        // Returns true on success; SaveXML, which reports success as 0, is compared with 0 to fit.
        std::function<bool()> run;
    } cases[] = {
        {"update", StoreWrite::Update, [&] { return update(u"満点"_qs); }},
        {"delete", StoreWrite::Delete,
         [&] { return MyXmlRWApp::Delete(false, m_archive, u"class.xml"_qs, u"//T_画面設定値/R_画面設定値"_qs); }},
        {"insert", StoreWrite::Insert,
         [&] {
             return MyXmlRWApp::Insert(false, m_archive, u"class.xml"_qs, u"//T_画面設定値"_qs, u"R_画面設定値"_qs,
                                       FieldPairs{{u"ID"_qs, u"1"_qs}}, FieldPairs{});
         }},
        {"save", StoreWrite::Save, [&] { return MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs) == 0; }},
        {"save of several", StoreWrite::Save, [&] { return MyXmlRWApp::SaveXMLAll(m_archive, {u"class.xml"_qs}); }},
        {"document copy", StoreWrite::CopyDocument,
         [&] { return MyXmlRWApp::CopyFileZipToZip(m_archive, u"class.xml"_qs, m_archive, u"class.xml"_qs); }},
    };
    // Every write runs twice, first with the fault and then without it, which shows that the
    // failure came from the fault and not from the arguments.
    for (const auto& c : cases) {
        {
            const ScopedStoreFault fault(tests::Failing({c.write, m_archive, u"class.xml"_qs}));
            EXPECT_FALSE(c.run()) << c.name;
        }
        EXPECT_TRUE(c.run()) << c.name << " without the fault";
    }
}

TEST_F(StoreFaultsTest, ANewTemporaryFolderCanFail) {
    ASSERT_TRUE(update(u"満点"_qs));
    {
        // A temporary folder belongs to no archive or document, so both names stay empty.
        const ScopedStoreFault fault(tests::Failing({StoreWrite::TempFolder, {}, {}}));
        EXPECT_FALSE(MyXmlRWApp::ChangeTempPath());
    }
    EXPECT_TRUE(MyXmlRWApp::ChangeTempPath());
    // The earlier failure must not keep a later change from giving a usable folder.
    EXPECT_TRUE(QFileInfo(TempFolder()).isDir());
}

}  // namespace
