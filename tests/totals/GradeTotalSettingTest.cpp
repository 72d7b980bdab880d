// The grade-total settings of a class among the classes of its grade in a data folder: reconciled with the class
// archives found, and classes brought in from and written out for other installations.

#include "classcontext/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "platform/xml/Dom.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/XmlTableCursor.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/totals/GradeClasses.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/ExternalClassFiles.h"
#include "totals/GradeTotalNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace totals {
namespace {

// The tests rename, delete and rewrite the archives reached through this object, so none may count
// on their state beyond what TearDown's Restore() gives back.
GradeClasses& grade() {
    return GradeClasses::get();
}

// Class 2 is the open class, and the table under test, 学年集計設定, lives in the class.xml of its
// archive. m_setting reads and changes that table through m_context. The tests look at it from two
// sides: rows() gives the table as loaded, RowsOnDisk() the table as the archive holds it. Where
// the two must agree or differ is the point of several tests.
class GradeTotalSettingTest : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, but TearDown still runs, so it must
    // cope with a class that was not opened.
    void SetUp() override {
        ASSERT_TRUE(grade().error().isEmpty()) << grade().error().toStdString();
        ASSERT_TRUE(m_outside.isValid());
        ASSERT_TRUE(grade().folder().OpenClass(m_context, archive(u"2"_qs)));
    }
    // Administrator mode and the list of read data folders belong to the program-wide
    // configuration, not to this fixture. Left set, they would carry over from the administrator's
    // test into the next one.
    void TearDown() override {
        common::GetConfig().setAdminMode(false);
        common::GetConfig().ClearReadDataFolders();
        grade().Restore();
    }
    static QString archive(const QString& name) { return grade().archive(name); }
    // Copies the rows out of the pointers LoadClassRows hands over, so a test can keep one result
    // and compare it after further calls on m_setting. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    std::vector<GradeTotalClassRow> rows() {
        std::vector<GradeTotalClassRow*> loaded;
        EXPECT_TRUE(m_setting.LoadClassRows(loaded));
        std::vector<GradeTotalClassRow> out;
        for (const GradeTotalClassRow* r : loaded) {
            out.push_back(*r);
        }
        return out;
    }
    // The rows as "組/kind/ランク/使用", in ランク order.
    static QStringList describe(const std::vector<GradeTotalClassRow>& rows) {
        QStringList out;
        for (const GradeTotalClassRow& r : rows) {
            // An imported class 9, fourth in order and not in use, reads "9/ext/4/0". The archive
            // path and the mark of the open class are left out, so lists that differ only there
            // compare equal.
            out << u"%1/%2/%3/%4"_qs.arg(r.className).arg(r.samePc ? u"pc"_qs : u"ext"_qs).arg(r.rank).arg(r.used);
        }
        return out;
    }
    // An imported class's row, as an import writes it.
    void addImported(const QString& name, const QString& path) {
        // AddImportedClass works from the rows as they stand, hence the fresh load. A failed
        // ASSERT leaves only this helper, not the test that called it.
        std::vector<GradeTotalClassRow*> list;
        ASSERT_TRUE(m_setting.LoadClassRows(list));
        ASSERT_TRUE(m_setting.AddImportedClass(list, path, name));
    }
    // Changes the loaded document of class 2 directly, past m_setting, and does not save it: the
    // case "a reconciliation's save" below counts on the archive still holding the old flag. The
    // condition's true picks the data folder's row, not an imported one of the same 組.
    void setUsed(const QString& name, bool used) {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, archive(u"2"_qs), u"class.xml"_qs));
        ASSERT_TRUE(c.UpdateBool(u"使用フラグ"_qs, used, u"学年集計設定"_qs, GradeTotalRowCondition(name, true)));
    }

    // Gathers the notices raised during a test. Tests that count the notices of a single case
    // declare a recorder of their own inside the loop.
    tests::NoticeRecorder m_notices;
    classcontext::CClassContext m_context;
    // Holds a pointer to m_context, so it has to stay declared after it: built later, destroyed
    // earlier.
    CDbGradeTotalSetting m_setting{&m_context};
    // A folder apart from the data folder, so that archives put here are not found by Reconcile as
    // classes of this installation.
    QTemporaryDir m_outside;
};

// Three archives of the grade give ranks 1 to 3 in the order of their 組. Class 2 is open, so the
// row at index 1 alone has ownClass set.
TEST_F(GradeTotalSettingTest, AnEmptyTableTakesTheGradesClassesAndTheOpenClassIsMarked) {
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    const std::vector<GradeTotalClassRow> r = rows();
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[static_cast<size_t>(i)].rank, i + 1);
        EXPECT_EQ(r[static_cast<size_t>(i)].className, QString::number(i + 1));
        EXPECT_TRUE(r[static_cast<size_t>(i)].used);
        EXPECT_TRUE(r[static_cast<size_t>(i)].samePc);
        EXPECT_EQ(r[static_cast<size_t>(i)].ownClass, i == 1);
        // Compared as files, not as strings, so a different spelling of the same location does not
        // fail the test.
        EXPECT_EQ(QFileInfo(r[static_cast<size_t>(i)].archivePath), QFileInfo(archive(QString::number(i + 1))));
    }
    // The fourth grade's class is none of them; a second call changes nothing.
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    EXPECT_EQ(rows().size(), 3u);
}

// A row is known by its 組 together with its kind, data folder or imported, and not by its path.
// The test follows class 3 through a rename, a removal and a return while an imported class of the
// same 組 stands beside it.
TEST_F(GradeTotalSettingTest, AMovedArchiveKeepsItsRowARemovedOneLosesItImportedRowsStay) {
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    // The cleared flag tells a kept row from a new one: a row dropped and inserted again would
    // come back in use, as the rows of an empty table do.
    setUsed(u"3"_qs, false);
    const QString moved = grade().folder().dataFolder() + u"class3_3moved.zip"_qs;
    ASSERT_TRUE(QFile::rename(archive(u"3"_qs), moved));
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    std::vector<GradeTotalClassRow> r = rows();
    ASSERT_EQ(r.size(), 3u);
    const GradeTotalClassRow* three = FindRow(r, u"3"_qs);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->rank, 3);
    EXPECT_FALSE(three->used) << "outside administrator mode the flag stays";
    EXPECT_EQ(QFileInfo(three->archivePath), QFileInfo(moved));

    // An imported class sharing the removed class's 組: only the data folder's row goes.
    const QString copy = m_outside.filePath(u"other3.zip"_qs);
    ASSERT_TRUE(QFile::copy(grade().pristine(u"3"_qs), copy));
    addImported(u"3"_qs, copy);
    ASSERT_TRUE(QFile::remove(moved));
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    r = rows();
    ASSERT_EQ(r.size(), 3u);
    // Both kinds of 3 were in the table until this call, four rows in all; the file that vanished
    // takes only the row marked as the data folder's.
    EXPECT_EQ(FindRow(r, u"3"_qs, true), nullptr);
    const GradeTotalClassRow* imported = FindRow(r, u"3"_qs, false);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(QFileInfo(imported->archivePath), QFileInfo(copy)) << "never given another path";
    // The import was appended behind ranks 1, 2 and 3 as rank 4. With the data folder's 3 gone,
    // reconciling closes the gap and moves it up to 3.
    EXPECT_EQ(imported->rank, 3);

    // The class comes back beside the imported one: both rows, each deleted on its own.
    ASSERT_TRUE(QFile::copy(grade().pristine(u"3"_qs), archive(u"3"_qs)));
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    r = rows();
    ASSERT_EQ(r.size(), 4u);
    ASSERT_NE(FindRow(r, u"3"_qs, true), nullptr);
    ASSERT_NE(FindRow(r, u"3"_qs, false), nullptr);
    // The second argument is the kind: false deletes the imported 3 and leaves the data folder's,
    // so four rows become three.
    ASSERT_TRUE(m_setting.DeleteClassRow(u"3"_qs, false));
    r = rows();
    EXPECT_EQ(r.size(), 3u);
    EXPECT_NE(FindRow(r, u"3"_qs, true), nullptr);
}

// Reconcile's second argument stands for the first opening. With false, even an administrator
// finds the flags as they were; with true, every row is switched to in use. Afterwards a save in
// administrator mode must reach the loaded document but not the archive.
TEST_F(GradeTotalSettingTest, TheAdministratorsFirstOpeningUsesEveryClassAndHisSaveLeavesTheArchive) {
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    setUsed(u"1"_qs, false);
    setUsed(u"3"_qs, false);
    common::GetConfig().setAdminMode(true);
    // Cleared first, so that the grade's data folder is the only entry in the list.
    common::GetConfig().ClearReadDataFolders();
    common::GetConfig().AddReadDataFolder(grade().folder().dataFolder());
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    EXPECT_FALSE(FindRow(rows(), u"1"_qs)->used) << "only the first opening";
    ASSERT_EQ(m_setting.Reconcile(kGrade, true), ReconcileResult::Done);
    for (const GradeTotalClassRow& r : rows()) {
        EXPECT_TRUE(r.used) << r.className.toStdString();
    }

    // Taken after the reconciliations and right before the save, so a difference could only come
    // from SaveRanksAndFlags.
    const QByteArray before = FileDigest(archive(u"2"_qs));
    std::vector<GradeTotalClassRow*> list;
    ASSERT_TRUE(m_setting.LoadClassRows(list));
    // Only the ranks are exchanged, not the places in the list: class 1 gets rank 3 and class 3
    // rank 1. The next load sorts by rank and so must begin with class 3.
    std::swap(list[0]->rank, list[2]->rank);
    list[1]->used = false;
    ASSERT_TRUE(m_setting.SaveRanksAndFlags(list));
    EXPECT_EQ(FileDigest(archive(u"2"_qs)), before);
    const std::vector<GradeTotalClassRow> r = rows();
    EXPECT_EQ(r.front().className, u"3"_qs) << "the loaded document changed";
    EXPECT_FALSE(FindRow(r, u"2"_qs)->used);
}

// Opens the export as an archive of its own and goes through its tables: the two settings tables
// must exist without rows, while the roster and the unit scores must be filled.
TEST_F(GradeTotalSettingTest, TheExportIsAGradeTotalArchiveWithTheRosterAndWithoutTheSettings) {
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    const QString exported = m_outside.filePath(u"学年集計用データ(3年2組).zip"_qs);
    ASSERT_TRUE(m_setting.ExportClassArchive(exported)) << m_notices.texts().join(u'|').toStdString();
    // The export reads as 13, whereas the class's own archive must still read as 11 at the end of
    // the test.
    EXPECT_EQ(classdata::ReadDbCode(exported), 13);
    store::XmlTableCursor c;
    ASSERT_TRUE(classdata::OpenDocument(c, exported, u"class.xml"_qs));
    ASSERT_TRUE(c.Select(u"学年集計設定"_qs));
    EXPECT_FALSE(c.HasRow());
    ASSERT_TRUE(c.Select(u"テスト設定"_qs));
    EXPECT_FALSE(c.HasRow());
    ASSERT_TRUE(c.Select(u"名簿"_qs));
    EXPECT_EQ(c.GetRowCount(), 4);
    ASSERT_TRUE(c.Select(u"単元別得点"_qs));
    EXPECT_GT(c.GetRowCount(), 0);
    // Of the class's state only whether an absence counts as 0, by which the class rates its pupils.
    ASSERT_TRUE(c.Select(u"アプリケーション状態"_qs, {}, true));
    ASSERT_EQ(c.GetRowCount(), 1);
    // The fields are listed from the row itself instead of being asked for by name, so a further
    // field slipping into the export makes the comparison fail.
    platform::xml::NodeList fields;
    ASSERT_TRUE(c.GetRowNodes(std::nullopt, fields));
    QStringList carried;
    for (const platform::xml::Node& field : fields) {
        carried << field.baseName() + u'=' + field.text();
    }
    EXPECT_EQ(carried, (QStringList{u"ID=0"_qs, u"欠席の扱い=0"_qs}));
    c.Close();
    // Drops the loaded document of the exported archive, after the cursor reading it has been
    // closed.
    store::MyXmlRWApp::ReleaseXML(exported, u"class.xml"_qs);
    // Hidden files are counted too, so a hidden leftover of the export would show. The one file
    // expected is the export itself.
    EXPECT_EQ(QDir(m_outside.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no work file left";
    // Never over the class's own archive.
    EXPECT_FALSE(m_setting.ExportClassArchive(archive(u"2"_qs)));
    EXPECT_EQ(classdata::ReadDbCode(archive(u"2"_qs)), 11);
}

// Goes through the refusals first, then two successful imports, then deletion. The same list is
// passed to each import and grows with it, from three rows to five, so the later checks rest on
// the earlier calls.
TEST_F(GradeTotalSettingTest, ImportsAreCheckedAndTwoOfOneFileNameAreBothKept) {
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    const QString external = m_outside.filePath(u"external"_qs);
    ASSERT_TRUE(QDir().mkpath(external));
    std::vector<GradeTotalClassRow*> list;
    ASSERT_TRUE(m_setting.LoadClassRows(list));

    // An installation's own export is its class already.
    const QString own = m_outside.filePath(u"own.zip"_qs);
    ASSERT_TRUE(m_setting.ExportClassArchive(own));
    ImportOutcome out = ImportExternalClass(m_setting, list, own, external);
    EXPECT_EQ(out.result, ImportResult::AlreadyImported);
    EXPECT_EQ(out.className, u"2"_qs);
    // An ordinary class archive, a missing file, another extension, no folder.
    EXPECT_EQ(ImportExternalClass(m_setting, list, archive(u"1"_qs), external).result, ImportResult::NotGradeTotal);
    // The name becomes "own.zipx", which does not exist. A missing file is therefore reported
    // ahead of a wrong extension.
    EXPECT_EQ(ImportExternalClass(m_setting, list, own + u"x"_qs, external).result, ImportResult::NotAFile);
    // A byte-for-byte copy of a valid export, which leaves the extension as the only ground for
    // refusal.
    const QString renamed = m_outside.filePath(u"own.zap"_qs);
    ASSERT_TRUE(QFile::copy(own, renamed));
    EXPECT_EQ(ImportExternalClass(m_setting, list, renamed, external).result, ImportResult::NotZip);
    // The file is the one that gave AlreadyImported above, so BadFolder shows that the folder is
    // checked before the class is looked up.
    EXPECT_EQ(ImportExternalClass(m_setting, list, own, external + u"/none"_qs).result, ImportResult::BadFolder);

    // Exports of another installation: classes 4 and 5 of this grade, both under one file name, and a class of
    // the fourth grade.
    const QString four = m_outside.filePath(u"a/学年集計用データ.zip"_qs);
    const QString five = m_outside.filePath(u"b/学年集計用データ.zip"_qs);
    const QString work = m_outside.filePath(u"class3_work.zip"_qs);
    // One copy of class 1 serves for both exports; only the 組 written into them, 4 and then 5,
    // sets the two classes apart. They lie in separate folders because they share a file name.
    ASSERT_TRUE(QFile::copy(grade().pristine(u"1"_qs), work));
    ASSERT_TRUE(ExportAsAnotherInstallation(work, u"4"_qs, four));
    ASSERT_TRUE(ExportAsAnotherInstallation(work, u"5"_qs, five));
    const QString fourth = m_outside.filePath(u"c/学年集計用データ.zip"_qs);
    ASSERT_TRUE(ExportAsAnotherInstallation(grade().archive(u"1"_qs, kGrade + 1), u"1"_qs, fourth));

    EXPECT_EQ(ImportExternalClass(m_setting, list, fourth, external).result, ImportResult::OtherGrade);
    out = ImportExternalClass(m_setting, list, four, external);
    ASSERT_EQ(out.result, ImportResult::Imported);
    const ImportOutcome second = ImportExternalClass(m_setting, list, five, external);
    ASSERT_EQ(second.result, ImportResult::Imported);
    // The second copy must not replace the first: it gets "(2)" before the extension. The digests
    // below show that both arrive unchanged.
    EXPECT_NE(out.copy, second.copy);
    EXPECT_EQ(QFileInfo(out.copy).fileName(), u"学年集計用データ.zip"_qs);
    EXPECT_EQ(QFileInfo(second.copy).fileName(), u"学年集計用データ(2).zip"_qs);
    EXPECT_EQ(FileDigest(out.copy), FileDigest(four));
    EXPECT_EQ(FileDigest(second.copy), FileDigest(five));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[3]->className, u"4"_qs);
    EXPECT_EQ(list[3]->rank, 4);
    EXPECT_FALSE(list[4]->samePc);
    EXPECT_EQ(ImportExternalClass(m_setting, list, five, external).result, ImportResult::AlreadyImported);
    // Only classes 4 and 5 left a copy; the refused files and the repeated import of class 5 left
    // none.
    EXPECT_EQ(QDir(external).entryList(QDir::Files).size(), 2);

    // A file another process holds stays, and so does its row; once free both go.
    const GradeTotalClassRow held = *list[3];
    {
        // The file counts as held only inside this block. The call after it is the same one, so
        // the end of the hold alone turns InUse into Deleted.
        OtherHolder holder(held.archivePath);
        ASSERT_TRUE(holder.held());
        EXPECT_EQ(DeleteExternalClass(m_setting, held, external, 2, std::chrono::milliseconds(10)),
                  DeleteResult::InUse);
        EXPECT_TRUE(QFile::exists(held.archivePath));
        EXPECT_NE(FindRow(rows(), u"4"_qs, false), nullptr);
    }
    EXPECT_EQ(DeleteExternalClass(m_setting, held, external, 2, std::chrono::milliseconds(10)), DeleteResult::Deleted);
    EXPECT_FALSE(QFile::exists(held.archivePath));
    EXPECT_EQ(FindRow(rows(), u"4"_qs, false), nullptr);
    EXPECT_NE(FindRow(rows(), u"5"_qs, false), nullptr);
}

// An export whose class document cannot be read, or holds no class: refused as no grade-total export, told by the
// screen's one box alone, the table and the external folder as they were.
TEST_F(GradeTotalSettingTest, ACraftedExportIsRefusedWithTheScreensMessageAlone) {
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    const QString external = m_outside.filePath(u"external"_qs);
    ASSERT_TRUE(QDir().mkpath(external));
    const QString work = m_outside.filePath(u"class3_work.zip"_qs);
    ASSERT_TRUE(QFile::copy(grade().pristine(u"1"_qs), work));
    // A valid export of class 4 as the starting point. The cases replace nothing but its
    // class.xml, so whatever is refused is refused because of that document.
    const QString exported = m_outside.filePath(u"学年集計用データ(3年4組).zip"_qs);
    ASSERT_TRUE(ExportAsAnotherInstallation(work, u"4"_qs, exported));
    const QString noClass = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><クラス/>"_qs;
    // The byte order mark FF FE followed by the text's UTF-16 units. The length is doubled because
    // size() counts units of two bytes each.
    const QByteArray noClassBytes =
        QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(noClass.utf16()), noClass.size() * 2);
    const struct {
        const char* what;
        QByteArray classXml;
    } cases[] = {
        {"a class document that is no document", "not a document"},
        {"a class document without the class", noClassBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString crafted = m_outside.filePath(u"crafted.zip"_qs);
        QFile file(crafted);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(tests::craftedCopy(exported, common::GetConfig().archivePassword(), u"class.xml"_qs,
                                      tests::deflatedEntry({}, c.classXml)));
        // Closed before it is read, since bytes still in the write buffer would be missing from
        // the archive.
        file.close();
        // The crafted file still passes as a grade-total export by its code, so the refusal below
        // has to come from reading the class document.
        ASSERT_EQ(classdata::ReadDbCode(crafted), names::kGradeTotalDbCode);
        std::vector<GradeTotalClassRow*> list;
        ASSERT_TRUE(m_setting.LoadClassRows(list));
        const QStringList before = describe(rows());
        // Declared after the rows have been loaded, so it records what the import itself raises.
        const tests::NoticeRecorder notices;
        EXPECT_EQ(ImportExternalClass(m_setting, list, crafted, external).result, ImportResult::NotGradeTotal);
        EXPECT_EQ(notices.texts(), QStringList()) << "the screen tells the refusal in its one box";
        EXPECT_EQ(describe(rows()), before);
        EXPECT_EQ(QDir(external).entryList(QDir::Files), QStringList());
    }
}

// Compares the archive's table with the loaded one after a reconciliation, an import and a
// deletion, with no separate save call in between.
TEST_F(GradeTotalSettingTest, EveryChangeOfTheTableReachesTheArchiveAtOnce) {
    const QString own = archive(u"2"_qs);
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    EXPECT_EQ(describe(RowsOnDisk(own)), describe(rows())) << "the reconciled rows are saved";
    // Keeps the comparison above from passing on two empty lists.
    EXPECT_EQ(RowsOnDisk(own).size(), 3u);
    const QByteArray reconciled = FileDigest(own);
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    // Equal bytes show that the second call wrote nothing. The failure test below depends on this
    // and has to give Reconcile something to change before a save can fail.
    EXPECT_EQ(FileDigest(own), reconciled) << "a table already in step costs no save";

    const QString copy = m_outside.filePath(u"other.zip"_qs);
    ASSERT_TRUE(QFile::copy(grade().pristine(u"3"_qs), copy));
    // The file is a copy of class 3; the row is called 9 because the name comes from the argument,
    // which keeps it apart from the three classes present.
    addImported(u"9"_qs, copy);
    EXPECT_NE(FindRow(RowsOnDisk(own), u"9"_qs, false), nullptr) << "an import is saved at once";
    ASSERT_TRUE(m_setting.DeleteClassRow(u"9"_qs, false));
    EXPECT_EQ(FindRow(RowsOnDisk(own), u"9"_qs, false), nullptr) << "so is a deletion";
    EXPECT_TRUE(m_notices.texts().isEmpty()) << m_notices.texts().join(u'|').toStdString();
}

// Each case makes one kind of store write fail during a change. The change must then report
// failure, raise exactly one notice and leave both the loaded table and the archive at the four
// rows stored beforehand. As every case returns to that state, the cases can run one after
// another.
TEST_F(GradeTotalSettingTest, AFailedWriteOrSaveLeavesTheTableAsTheArchiveHoldsIt) {
    const QString own = archive(u"2"_qs);
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    const QString copy = m_outside.filePath(u"other.zip"_qs);
    ASSERT_TRUE(QFile::copy(grade().pristine(u"3"_qs), copy));
    addImported(u"9"_qs, copy);
    const QStringList stored = describe(RowsOnDisk(own));
    ASSERT_EQ(stored.size(), 4);

    // Its only use is the insertion whose save fails, so class 8 must not turn up in any later
    // case.
    GradeTotalClassRow another;
    another.className = u"8"_qs;
    another.archivePath = copy;
    const struct {
        const char* name;
        store::StoreWrite write;
        // Returns whether the change succeeded; with the fault in place the loop expects false.
        std::function<bool()> change;
    } cases[] = {
        // Class 3 gone from the data folder and class 1's row missing: a deletion, then an insertion refused.
        {"a reconciliation", store::StoreWrite::Insert,
         [&] {
             // Under the name ending in ".away" the archive is no longer found as class 3, so
             // Reconcile has a row to delete before it comes to the insertion.
             EXPECT_TRUE(QFile::rename(archive(u"3"_qs), archive(u"3"_qs) + u".away"_qs));
             store::XmlTableCursor c;
             EXPECT_TRUE(classdata::OpenDocument(c, own, u"class.xml"_qs));
             // The fault is already active here but applies to insertions, so this deletion goes
             // through. It leaves class 1 without a row, which Reconcile then tries to insert.
             EXPECT_TRUE(c.Delete(u"学年集計設定"_qs, GradeTotalRowCondition(u"1"_qs, true)));
             // The result is kept so that the archive gets its name back before the case returns;
             // later cases need class 3 in place.
             const bool done = m_setting.Reconcile(kGrade, false) == ReconcileResult::Done;
             EXPECT_TRUE(QFile::rename(archive(u"3"_qs) + u".away"_qs, archive(u"3"_qs)));
             return done;
         }},
        {"a reconciliation's save", store::StoreWrite::Save,
         [&] {
             // An unsaved change made before Reconcile. The failed save must take it back as well:
             // afterwards class 1 reads as in use again.
             setUsed(u"1"_qs, false);
             EXPECT_TRUE(QFile::rename(archive(u"3"_qs), archive(u"3"_qs) + u".away"_qs));
             const bool done = m_setting.Reconcile(kGrade, false) == ReconcileResult::Done;
             EXPECT_TRUE(QFile::rename(archive(u"3"_qs) + u".away"_qs, archive(u"3"_qs)));
             return done;
         }},
        {"an import's save", store::StoreWrite::Save, [&] { return m_setting.InsertClassRows({another}); }},
        {"a deletion", store::StoreWrite::Delete, [&] { return m_setting.DeleteClassRow(u"9"_qs, false); }},
        {"a deletion's save", store::StoreWrite::Save, [&] { return m_setting.DeleteClassRow(u"9"_qs, false); }},
    };
    for (const auto& c : cases) {
        tests::NoticeRecorder told;
        {
            // Limited to the change itself; the fault is lifted before the tables are read for
            // comparison.
            store::ScopedStoreFault fault(tests::Failing({c.write, own, u"class.xml"_qs}));
            EXPECT_FALSE(c.change()) << c.name;
        }
        EXPECT_EQ(told.texts().size(), 1) << c.name << ": " << told.texts().join(u'|').toStdString();
        EXPECT_EQ(describe(RowsOnDisk(own)), stored) << c.name;
        EXPECT_EQ(describe(rows()), stored) << c.name << ": nothing of it stays in the loaded document";
    }
}

// The folder starts out empty, so after each failed export it must be empty again: neither the
// target nor a file used in building it may remain.
TEST_F(GradeTotalSettingTest, AnExportThatCannotBeBuiltIsNotWritten) {
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    const QString exported = m_outside.filePath(u"学年集計用データ(3年2組).zip"_qs);
    const QString own = archive(u"2"_qs);
    // The archive the export is built in is the only other archive it writes: its rows, then its save.
    for (const store::StoreWrite write : {store::StoreWrite::Insert, store::StoreWrite::Save}) {
        tests::NoticeRecorder told;
        // The test does not know the path of the archive being built, so the fault matches every
        // archive except the class's own. It returns true for the write that is to fail.
        store::ScopedStoreFault fault(
            [own, write](const store::StoreWriteCall& call) { return call.write == write && call.archive != own; });
        EXPECT_FALSE(m_setting.ExportClassArchive(exported));
        EXPECT_FALSE(QFileInfo::exists(exported));
        EXPECT_TRUE(QDir(m_outside.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no work file left";
    }
}

// The row is deleted in each case, but the file only if it lies directly in the external folder.
// In "climbing out" the path begins with that folder's name and yet leads to the file beside it,
// so comparing the beginnings of paths would not be enough.
TEST_F(GradeTotalSettingTest, OnlyAFileInTheExternalFolderIsDeletedWithItsClass) {
    ASSERT_EQ(m_setting.Reconcile(kGrade, false), ReconcileResult::Done);
    const QString external = m_outside.filePath(u"external"_qs);
    ASSERT_TRUE(QDir().mkpath(external + u"/deeper"_qs));
    const QString outside = m_outside.filePath(u"teacher's own.zip"_qs);
    const struct {
        const char* name;
        QString file;   // what is on disk
        QString named;  // what the class document names
        DeleteResult result;
    } cases[] = {
        {"in the folder", external + u"/a.zip"_qs, external + u"/a.zip"_qs, DeleteResult::Deleted},
        {"outside it", outside, outside, DeleteResult::FileKept},
        {"climbing out", outside, external + u"/../teacher's own.zip"_qs, DeleteResult::FileKept},
        {"a folder deeper", external + u"/deeper/b.zip"_qs, external + u"/deeper/b.zip"_qs, DeleteResult::FileKept},
        {"the folder itself", external, external, DeleteResult::FileKept},
    };
    for (const auto& c : cases) {
        // In the last case the path is the external folder itself, which already exists, so there
        // is nothing to copy.
        if (!QFileInfo(c.file).isDir()) {
            ASSERT_TRUE(QFile::copy(grade().pristine(u"3"_qs), c.file)) << c.name;
        }
        addImported(u"9"_qs, c.named);
        GradeTotalClassRow row;
        row.className = u"9"_qs;
        row.samePc = false;
        row.archivePath = c.named;
        // The folder is passed with a trailing slash here, and a file directly inside it must
        // still be recognised.
        EXPECT_EQ(DeleteExternalClass(m_setting, row, external + u'/', 2, std::chrono::milliseconds(10)), c.result)
            << c.name;
        EXPECT_EQ(QFileInfo::exists(c.file), c.result != DeleteResult::Deleted) << c.name;
        EXPECT_EQ(FindRow(rows(), u"9"_qs, false), nullptr) << c.name << ": the row goes in any case";
        // Clears away a file that was kept. Two cases use the same outside file, and QFile::copy
        // does not overwrite, so a leftover would make the next copy fail.
        if (QFileInfo(c.file).isFile()) {
            QFile::remove(c.file);
        }
    }
}

}  // namespace
}  // namespace totals
