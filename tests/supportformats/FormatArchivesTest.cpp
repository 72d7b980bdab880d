// The output-format archives of a data folder's Format folder: template workbooks of 6 and 44 sheets imported as
// numbered archives, read back through the store, listed by name, copied in and removed.

#include "classcontext/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "common/CConfig.h"
#include "platform/fs/AtomicFile.h"
#include "reports/book/CReportBase.h"
#include "reports/book/GridloomTemplateReader.h"
#include "reports/book/ReportTexts.h"
#include "store/ArchiveBuilds.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/TempFolders.h"
#include "store/XmlTableCursor.h"
#include "support/BaseReportXml.h"
#include "support/FormatArchives.h"
#include "support/reports/CReportClsScoreSS.h"
#include "support/reports/FormatTables.h"
#include "tests/support/ClassTables.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TemplateWorkbooks.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace tests {
namespace {

namespace brx = support::basereportxml;
using support::FormatImportResult;

// One data folder serves the whole suite, so each test must leave the Format folder without
// numbered archives. The class context, the temporary files and the noted messages are new for
// each test.
class FormatArchives : public testing::Test {
protected:
    static void SetUpTestSuite() { s_folder = new FullClassFolder(); }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(s_folder->ok()) << s_folder->lastError().toStdString();
        // Installed for the length of one test; TearDown puts an empty factory back.
        reports::InstallTemplateReaderFactory(reports::MakeGridloomTemplateReader);
    }
    void TearDown() override {
        reports::InstallTemplateReaderFactory({});
        for (const QString& file : QDir(formats()).entryList({u"format_0*.zip"_qs}, QDir::Files)) {
            // Released before the file goes, since the next test makes an archive of the same
            // name.
            store::MyXmlRWApp::ReleaseXML(formats() + file, brx::kDocument);
            QFile::remove(formats() + file);
        }
    }
    // File names are appended to this as they are, so the configured folder has to end with a
    // separator.
    static QString formats() { return common::GetConfig().dataPaths().formatFolder; }

    // Imports the workbook the user chose, told what went wrong, if anything.
    FormatImportResult import(const QString& workbook, int messages = 0) {
        ScriptedPrompter prompts;
        // One answer is queued for each message the caller expects. The texts shown are kept in
        // m_messages for the caller to compare.
        for (int m = 0; m < messages; ++m) {
            prompts.answerMessage();
        }
        reports::CReportBook book;
        support::CReportClsScoreSS definition(book, reports::ReportSource{m_noClass});
        const FormatImportResult result = definition.ImportFormat(workbook, formats());
        m_messages = prompts.messageTexts();
        return result;
    }
    // The name matters beyond the path: an import lists the format under the file's base name, so
    // 通知表A.xlsx becomes 通知表A.
    QString workbook(const QString& name, const TemplateWorkbookShape& shape) {
        const QString path = m_files.file(name);
        EXPECT_TRUE(WriteTemplateWorkbook(path, shape));
        return path;
    }
    // Gives -1 when the archive does not open or the selection fails, so that a failure is not
    // taken for an empty table's 0.
    static int rowCount(const QString& archive, const QString& table, const QString& condition = {}) {
        store::XmlTableCursor cursor;
        return cursor.Open(archive, brx::kDocument) && cursor.Select(table, condition, true) ? cursor.GetRowCount()
                                                                                             : -1;
    }

    static FullClassFolder* s_folder;
    classcontext::CClassContext m_noClass;
    TempFolder m_files;
    QStringList m_messages;
};

FullClassFolder* FormatArchives::s_folder = nullptr;

TEST_F(FormatArchives, ASixSheetWorkbookGivesOneSheetPerGrade) {
    TemplateWorkbookShape shape;
    shape.rows = 10;
    shape.columns = 8;
    // Each text tells its own place: the sheet counts from 0, the row and the column from 1.
    shape.text = [](int sheet, int row, int column) { return u"%1-%2-%3"_qs.arg(sheet).arg(row).arg(column); };
    ASSERT_EQ(import(workbook(u"通知表A.xlsx"_qs, shape)), FormatImportResult::Imported);

    const QString archive = formats() + u"format_0001.zip"_qs;
    EXPECT_EQ(classdata::ReadDbCode(archive), support::kFormatDbCode);
    store::XmlTableCursor sheets;
    ASSERT_TRUE(sheets.Open(archive, brx::kDocument));
    ASSERT_TRUE(sheets.Select(brx::kSheetTable));
    ASSERT_EQ(sheets.GetRowCount(), 6);
    // The grade counts along with the cursor, so this also holds the rows to the order of grades 1
    // to 6.
    for (int grade = 1; sheets.HasRow(); sheets.MoveNext(), ++grade) {
        EXPECT_EQ(sheets.GetInt(brx::kGradeField), grade);
        EXPECT_EQ(sheets.GetString(brx::kFormatNameField), u"通知表A"_qs);
        EXPECT_EQ(sheets.GetInt(brx::kRowCountField), 10);
        EXPECT_EQ(sheets.GetInt(brx::kColumnCountField), 8);
    }
    // With one sheet per grade, each of the six is sheet number 1 of its grade; the number does
    // not run through the workbook.
    EXPECT_EQ(rowCount(archive, brx::kSheetTable, u"[@シート番号=\"1\"]"_qs), 6);
    const QString ofGrade2 = u"[@学年=\"2\"]"_qs;
    // 10 rows of 8 columns make 80 cells, and 480 border rows are six for each cell.
    EXPECT_EQ(rowCount(archive, brx::kCellTable, ofGrade2), 80);
    EXPECT_EQ(rowCount(archive, brx::kBorderTable, ofGrade2), 480);

    reports::TemplateSheet sheet;
    ASSERT_TRUE(support::ReadFormatSheet(archive, 2, 1, true, sheet));
    ASSERT_EQ(sheet.size(), 10u);
    ASSERT_EQ(sheet[9].size(), 8u);
    // Grade 2's sheet is the workbook's second, index 1, and [9][7] is its row 10, column 8. The
    // sizes are asserted first because the indexing itself checks nothing.
    EXPECT_EQ(sheet[9][7].value, u"1-10-8"_qs);
    EXPECT_EQ(support::ListFormats(formats()),
              (std::vector<support::FormatEntry>{{u"通知表A"_qs, u"format_0001.zip"_qs}}));
}

TEST_F(FormatArchives, AFortyFourSheetWorkbookGivesOneSheetPerGradeAndSubject) {
    TemplateWorkbookShape shape;
    shape.sheets = 44;
    // Only the top left cell has a text, the sheet's index, which is enough to tell which sheet of
    // the workbook was stored under a grade.
    shape.text = [](int sheet, int row, int column) {
        return row == 1 && column == 1 ? QString::number(sheet) : QString();
    };
    ASSERT_EQ(import(workbook(u"全教科.xlsx"_qs, shape)), FormatImportResult::Imported);
    const QString archive = formats() + u"format_0001.zip"_qs;
    EXPECT_EQ(rowCount(archive, brx::kSheetTable), 44);
    // The shares add up to the whole workbook: 6 + 6 + 7 + 7 + 9 + 9 = 44.
    const int perGrade[] = {6, 6, 7, 7, 9, 9};
    for (int grade = 1; grade <= 6; ++grade) {
        EXPECT_EQ(support::CountFormatSheets(archive, grade), perGrade[grade - 1]) << grade;
    }
    // Grades 1 and 2 take six sheets each, indexes 0 to 11, so grade 3 begins at index 12.
    reports::TemplateSheet thirteenth;
    ASSERT_TRUE(support::ReadFormatSheet(archive, 3, 1, false, thirteenth));
    EXPECT_EQ(thirteenth[0][0].value, u"12"_qs) << "the 13th sheet is grade 3's first";
}

TEST_F(FormatArchives, WorkbooksThatAreNoTemplateWriteNoArchive) {
    TemplateWorkbookShape wrongCount;
    wrongCount.sheets = 5;
    TemplateWorkbookShape noMarkers;
    noMarkers.markers = false;
    // Each case lists the messages its refusal shows. A workbook without end markers is refused
    // without one, so its list is empty.
    const struct {
        const char* name;
        QString path;
        QStringList messages;
    } cases[] = {
        {"five sheets",
         workbook(u"five.xlsx"_qs, wrongCount),
         {QString::fromUtf16(reports::kTemplateSheetCountMessage)}},
        {"no end markers", workbook(u"plain.xlsx"_qs, noMarkers), {}},
        {"missing file", m_files.file(u"gone.xls"_qs), {QString::fromUtf16(reports::kTemplateMissingMessage)}},
    };
    for (const auto& c : cases) {
        // The length of the list is also the number of answers queued, so a case's expected texts
        // and its scripted answers cannot drift apart.
        EXPECT_EQ(import(c.path, static_cast<int>(c.messages.size())), FormatImportResult::Refused) << c.name;
        EXPECT_EQ(m_messages, c.messages) << c.name;
        // The cases share the folder, so an archive left by one would show in the later ones as
        // well.
        EXPECT_TRUE(QDir(formats()).entryList({u"format_0*.zip"_qs}).isEmpty()) << c.name;
    }
}

TEST_F(FormatArchives, NewArchivesTakeTheLowestFreeNumber) {
    const QString path = workbook(u"a.xlsx"_qs, {});
    ASSERT_EQ(import(path), FormatImportResult::Imported);
    // The same workbook again does not replace its first archive: it takes number 2.
    ASSERT_EQ(import(path), FormatImportResult::Imported);
    EXPECT_TRUE(QFile::exists(formats() + u"format_0002.zip"_qs));
    ASSERT_TRUE(support::RemoveFormat(formats(), u"format_0001.zip"_qs));
    EXPECT_FALSE(QFile::exists(formats() + u"format_0001.zip"_qs));
    // Number 1 is free and 2 is taken, so this import fills the gap instead of going on to 3.
    ASSERT_EQ(import(path), FormatImportResult::Imported);
    EXPECT_TRUE(QFile::exists(formats() + u"format_0001.zip"_qs));
    EXPECT_EQ(support::ListFormats(formats()).size(), 2u);
}

// Every teacher of the data folder lists and loads the formats: an imported one is as readable as its template.
TEST_F(FormatArchives, AnImportedFormatIsReadableByWhomeverTheTemplateIs) {
    const QString templatePath = formats() + support::kFormatTemplateName;
    const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions before = QFile::permissions(templatePath);
    // The template gets a known mode, so that the expected result does not depend on how the data
    // folder was made.
    ASSERT_TRUE(QFile::setPermissions(templatePath, shared));
    const FormatImportResult result = import(workbook(u"共有.xlsx"_qs, {}));
    // Put back before the result is asserted: a failed ASSERT returns at once and would leave the
    // suite's shared folder changed.
    QFile::setPermissions(templatePath, before);
    ASSERT_EQ(result, FormatImportResult::Imported);
    // Owner, group and others; the "user" bits only repeat whichever of them applies to us.
    const int ownerGroupOther = 0x7077;
    // Qt keeps one hex digit for each of owner, user, group and others. The mode set here is
    // 0x6044 after the mask: read and write for the owner, read for the group and for others.
    EXPECT_EQ(QFile::permissions(formats() + u"format_0001.zip"_qs).toInt() & ownerGroupOther,
              shared.toInt() & ownerGroupOther);
}

TEST_F(FormatArchives, OnlyMarkedArchivesAreLoadedAndListed) {
    const QString path = workbook(u"様式.xlsx"_qs, {});
    ASSERT_EQ(import(path), FormatImportResult::Imported);
    // The copy outside the Format folder stands for a file brought from elsewhere.
    const QString received = m_files.file(u"received.zip"_qs);
    ASSERT_TRUE(QFile::copy(formats() + u"format_0001.zip"_qs, received));

    EXPECT_EQ(support::LoadFormat(formats(), received), support::LoadFormatResult::Loaded);
    // Loading does not look for a format already there: the second load makes another archive.
    EXPECT_EQ(support::LoadFormat(formats(), received), support::LoadFormatResult::Loaded);
    EXPECT_EQ(support::LoadFormat(formats(), m_files.file(u"gone.zip"_qs)), support::LoadFormatResult::Missing);
    // The class archive and the Format folder's own template do not carry the format mark. Both
    // are turned down, and neither adds an entry to the list below.
    const QString classArchive = s_folder->dataFolder() + u"ClassXMLTemp.zip"_qs;
    EXPECT_EQ(support::LoadFormat(formats(), classArchive), support::LoadFormatResult::NotAFormat);
    EXPECT_EQ(support::LoadFormat(formats(), formats() + support::kFormatTemplateName),
              support::LoadFormatResult::NotAFormat);

    // Number 1 is the import, 2 and 3 are the two loads. The refused files used up no number.
    const std::vector<support::FormatEntry> expected = {
        {u"様式"_qs, u"format_0001.zip"_qs}, {u"様式"_qs, u"format_0002.zip"_qs}, {u"様式"_qs, u"format_0003.zip"_qs}};
    EXPECT_EQ(support::ListFormats(formats()), expected) << "the same format twice, each its own entry";
}

// A format made on one computer and loaded on another (the archive copied from its Format folder) holds every sheet
// and cell the format held, under the same name: for the six sheets of the grades and the forty-four of the grades'
// subjects, with texts, placeholders and loop markers in them.
TEST_F(FormatArchives, ALoadedFormatHoldsEveryTableOfTheFormatItCameFrom) {
    for (const int sheets : {6, 44}) {
        SCOPED_TRACE(sheets);
        TemplateWorkbookShape shape;
        shape.sheets = sheets;
        shape.rows = 4;
        shape.columns = 5;
        // Besides the placeholder and a text with a line break, each cell names its sheet and
        // place, so that swapped sheets or cells show up as differences.
        shape.text = [](int sheet, int row, int column) {
            return row == 1 && column == 1   ? u"$氏名$"_qs
                   : row == 2 && column == 2 ? u"第%1表の所見\n二行目"_qs.arg(sheet)
                                             : u"%1-%2-%3"_qs.arg(sheet).arg(row).arg(column);
        };
        ASSERT_EQ(import(workbook(u"成績一覧%1.xlsx"_qs.arg(sheets), shape)), FormatImportResult::Imported);
        // Nothing is removed between the two passes: the first leaves archives 1 and 2, and the
        // second works on 3 and 4. The list runs in the order of the numbers, so back() is the
        // archive made last.
        const std::vector<support::FormatEntry> before = support::ListFormats(formats());
        ASSERT_FALSE(before.empty());
        const QString made = formats() + before.back().file;
        const QString received = m_files.file(u"received_%1.zip"_qs.arg(sheets));
        ASSERT_TRUE(QFile::copy(made, received));
        ASSERT_EQ(support::LoadFormat(formats(), received), support::LoadFormatResult::Loaded);
        const std::vector<support::FormatEntry> listed = support::ListFormats(formats());
        ASSERT_EQ(listed.size(), before.size() + 1);
        EXPECT_EQ(listed.back().name, before.back().name) << "listed under the same name";
        const QString loaded = formats() + listed.back().file;
        const TableComparison comparison =
            CompareTables(ReadClassTables(made, brx::kDocument), ReadClassTables(loaded, brx::kDocument));
        RecordRoundTrip(u"format_*.zip (school-support format)"_qs, u"%1 sheets"_qs.arg(sheets), comparison);
        // At most the first twelve differences are printed, which keeps a failure of the 44-sheet
        // pass readable.
        EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.mid(0, 12).join(u'\n').toStdString();
        // Two empty readings would agree as well; this makes sure that more than one field per
        // sheet was compared.
        EXPECT_GT(comparison.fields, sheets);
    }
}

// The import in a child process, ended at its k-th step: right before the store saves an archive, or right after a
// file took its name.
int g_formatKillAt = 0;
// Counts in the child only. Each fork starts from the parent's 0, so the k-th step means the same
// for every child.
int g_formatSteps = 0;

// SIGKILL cannot be caught, so no destructor and no clean-up of the import runs after it, as in a
// real kill.
void killFormatImportAtTheKth() {
    if (++g_formatSteps == g_formatKillAt) {
        ::raise(SIGKILL);
    }
}

// An import cut short at any step (a kill, a power cut) leaves the format in the list whole, or not at all: never a
// format without its sheets.
TEST_F(FormatArchives, AnImportKilledAtAnyStepListsTheFormatWholeOrNotAtAll) {
    const QString path = workbook(u"通知表.xlsx"_qs, {});
    const std::vector<support::FormatEntry> whole = {{u"通知表"_qs, u"format_0001.zip"_qs}};
    constexpr int kImportMs = 60000;
    // Each round kills one step later. An import of n steps is killed for k = 1 to n and runs to
    // its end at k = n + 1, which ends the loop.
    int k = 1;
    for (;; ++k) {
        const pid_t child = ::fork();
        // The child has its own copy of the memory but works in the same Format folder. It leaves
        // through _exit, so that the fixture's teardown and the static destructors run in the
        // parent alone.
        if (child == 0) {
            g_formatKillAt = k;
            platform::fs::setReplacedHookForTests([](const QString&) { killFormatImportAtTheKth(); });
            const store::ScopedStoreFault beforeEachSave([](const store::StoreWriteCall& call) {
                if (call.write == store::StoreWrite::Save) {
                    killFormatImportAtTheKth();
                }
                // False lets the save go ahead; this callback counts the steps and makes none of
                // them fail.
                return false;
            });
            import(path);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_GT(child, 0);
        // Polling with WNOHANG puts a limit on the wait: a child that hangs fails the test after a
        // minute instead of blocking it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, kImportMs)) << k;
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        const std::vector<support::FormatEntry> listed = support::ListFormats(formats());
        EXPECT_TRUE(listed.empty() || listed == whole)
            << "killed at step " << k << ": " << listed.size() << " formats, the first named "
            << (listed.empty() ? std::string() : listed[0].name.toStdString());
        // A listed name is not enough: the default workbook has a sheet for each grade, so grade 1
        // must have its one sheet as well.
        if (listed == whole) {
            EXPECT_EQ(support::CountFormatSheets(formats() + whole[0].file, 1), 1) << k;
        }
        if (!killed) {
            EXPECT_EQ(listed, whole) << "the import that ran to its end";
            break;
        }
        // The next round has to find the numbers free, or its import would become format_0002.zip
        // and not match `whole`. Listing opened the archive in this process, so it is released
        // first. What a killed import staged has another kind of name and stays for the checks
        // after the loop.
        for (const QString& file : QDir(formats()).entryList({u"format_0*.zip"_qs}, QDir::Files)) {
            store::MyXmlRWApp::ReleaseXML(formats() + file, brx::kDocument);
            QFile::remove(formats() + file);
        }
    }
    // k ends one past the last step, so more than 2 means that the import was cut short at two
    // places at least.
    EXPECT_GT(k, 2) << "the mark and the sheets are steps of their own";
    // What the killed imports staged goes at the next start.
    const auto staged = [&] {
        QStringList builds;
        // Hidden files are listed too, so that a build whose name starts with a dot is not missed.
        for (const QString& name : QDir(formats()).entryList(QDir::Files | QDir::Hidden)) {
            if (store::IsArchiveBuildName(name)) {
                builds << name;
            }
        }
        return builds;
    };
    ASSERT_FALSE(staged().isEmpty()) << "a kill after the staging leaves its archive";
    store::RemoveAbandonedTempFolders();
    EXPECT_TRUE(staged().isEmpty()) << staged().join(u", "_qs).toStdString();
    // What an earlier version staged goes with an import once it is old.
    QFile earlier(formats() + u"new_format_Ab3xZ9.zip"_qs);
    // Flushed before the time is set: bytes still in the buffer would be written on closing and
    // make the file new again.
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("part") == 4 && earlier.flush());
    // Two hours back counts as old here. The file must still be open, since setFileTime works on
    // an open file.
    ASSERT_TRUE(
        earlier.setFileTime(QDateTime::currentDateTime().addSecs(-2 * 3600), QFileDevice::FileModificationTime));
    earlier.close();
    ASSERT_EQ(import(path), FormatImportResult::Imported);
    EXPECT_FALSE(earlier.exists());
    EXPECT_TRUE(staged().isEmpty()) << "an import that ends leaves nothing beside its format";
}

// An archive marked as a format whose sheets were never written is listed by its file name, and the names after
// it still reach their own archives.
TEST_F(FormatArchives, ANamelessArchiveIsListedByItsFileName) {
    // A new archive without sheets takes number 1; the mark written next is what brings it into
    // the list.
    ASSERT_TRUE(support::CreateFormatArchive(formats()));
    ASSERT_TRUE(classdata::WriteDbCode(formats() + u"format_0001.zip"_qs, support::kFormatDbCode));
    ASSERT_EQ(import(workbook(u"名前あり.xlsx"_qs, {})), FormatImportResult::Imported);
    // If the nameless archive gave no entry of its own, the imported name could end up beside
    // format_0001.zip.
    const std::vector<support::FormatEntry> expected = {{u"format_0001.zip"_qs, u"format_0001.zip"_qs},
                                                        {u"名前あり"_qs, u"format_0002.zip"_qs}};
    EXPECT_EQ(support::ListFormats(formats()), expected);
}

// A marked archive whose format document fails its checksum or lies only in a folder: the list could not show it,
// so it is not loaded, and one already in the folder is left out of the list.
TEST_F(FormatArchives, AFormatWhoseDocumentCannotBeReadIsNeitherLoadedNorListed) {
    ASSERT_EQ(import(workbook(u"様式.xlsx"_qs, {})), FormatImportResult::Imported);
    const QString sound = formats() + u"format_0001.zip"_qs;
    CraftedEntry damaged = deflatedEntry({}, "<帳票/>");
    // One flipped bit is enough: the stored checksum no longer fits the data, which is itself
    // intact.
    damaged.crc ^= 1;
    const CraftedEntry nested = deflatedEntry(u"sub/"_qs + brx::kDocument, "<帳票/>");
    const std::vector<support::FormatEntry> soundOnly = {{u"様式"_qs, u"format_0001.zip"_qs}};
    for (const CraftedEntry& document : {damaged, nested}) {
        // Both copies are made from an archive that loads, with the format document exchanged, so
        // the refusal comes from the document and not from a lacking mark.
        const QByteArray bytes = craftedCopy(sound, common::GetConfig().archivePassword(), brx::kDocument, document);
        ASSERT_FALSE(bytes.isEmpty());
        const QString received = m_files.write(u"received.zip"_qs, bytes);
        EXPECT_EQ(support::LoadFormat(formats(), received), support::LoadFormatResult::NotAFormat);
        EXPECT_EQ(support::ListFormats(formats()), soundOnly);
        // Copied straight into the folder, past LoadFormat, to see that the list does its own
        // check.
        ASSERT_TRUE(QFile::copy(received, formats() + u"format_0002.zip"_qs));
        EXPECT_EQ(support::ListFormats(formats()), soundOnly) << "one the folder holds already";
        // Both passes use number 2, so it is released and removed before the next one.
        store::MyXmlRWApp::ReleaseXML(formats() + u"format_0002.zip"_qs, brx::kDocument);
        QFile::remove(formats() + u"format_0002.zip"_qs);
    }
}

// A loaded format whose sheets are wider than a page (the fifth grade's nine sheets each a row of 1,030 cells) is
// built as far as each page goes, and says so once for the whole format, not once per cell.
TEST_F(FormatArchives, AFormatWiderThanThePageSaysSoOnce) {
    const std::optional<QString> archive = support::CreateFormatArchive(formats());
    ASSERT_TRUE(archive);
    ASSERT_TRUE(classdata::WriteDbCode(*archive, support::kFormatDbCode));
    // Six cells more than a page has columns: of the 1,030 cells in a row, 1,024 fit.
    constexpr int kWide = reports::kReportColumns + 6;
    std::vector<reports::TemplateSheet> sheets(44, reports::TemplateSheet(1, std::vector<reports::ExcelCell>(1)));
    // Grades 1 to 4 take 6 + 6 + 7 + 7 = 26 sheets, so the fifth grade has indexes 26 to 34. The
    // other sheets keep their single empty cell.
    for (int index = 26; index < 35; ++index) {
        reports::TemplateSheet& sheet = sheets[static_cast<size_t>(index)];
        sheet[0].resize(kWide);
        for (int c = 0; c < kWide; ++c) {
            sheet[0][static_cast<size_t>(c)].value = u"%1:%2"_qs.arg(index).arg(c);
        }
    }
    ASSERT_TRUE(support::WriteFormatSheets(*archive, u"横長"_qs, sheets));
    ASSERT_EQ(support::CountFormatSheets(*archive, 5), 9);

    // The context is passed by reference, and its grade decides which of the 44 sheets are built.
    m_noClass.screen().classSetting.grade = 5;
    ScriptedPrompter prompts;
    // A single answer is queued for all nine pages.
    prompts.answerMessage();
    reports::CReportBook book;
    support::CReportClsScoreSS definition(book, reports::ReportSource{m_noClass});
    EXPECT_EQ(definition.BuildFromFormat(*archive), 9);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(reports::kCellLimitMessage)});
    EXPECT_FALSE(definition.FitsThePages());
    ASSERT_EQ(book.pages.size(), 9u);
    for (size_t p = 0; p < book.pages.size(); ++p) {
        // The last column that fits must still be filled: the first page ends with 26:1023, the
        // text of sheet 26's cell 1023.
        const reports::CReportCell* last = book.pages[p]->cellAt(reports::kReportColumns - 1, 0);
        ASSERT_NE(last, nullptr) << p;
        EXPECT_EQ(last->text, u"%1:%2"_qs.arg(26 + p).arg(reports::kReportColumns - 1)) << p;
    }
}

// The grade's sheets of a format share the book's font slots: a sheet meeting its fonts in another order than the
// last one still prints its heading and its body each in its own font.
TEST_F(FormatArchives, EverySheetKeepsItsOwnFontsWhateverTheirOrder) {
    const std::optional<QString> archive = support::CreateFormatArchive(formats());
    ASSERT_TRUE(archive);
    ASSERT_TRUE(classdata::WriteDbCode(*archive, support::kFormatDbCode));
    reports::ExcelCell heading;
    heading.value = u"見出し"_qs;
    heading.fontName = u"ＭＳ 明朝"_qs;
    heading.fontSize = 16;
    heading.fontStyle = u"太字"_qs;
    reports::ExcelCell body;
    body.value = u"本文"_qs;
    body.fontName = u"ＭＳ ゴシック"_qs;
    body.fontSize = 9;
    body.fontStyle = u"標準"_qs;
    std::vector<reports::TemplateSheet> sheets(44, reports::TemplateSheet(1, std::vector<reports::ExcelCell>(1)));
    // The fifth grade's nine sheets, every other one meeting the body first.
    for (int index = 26; index < 35; ++index) {
        // Even indexes have the heading on top, odd ones the body, so sheets 26 and 27 already
        // meet the two fonts in opposite orders.
        sheets[static_cast<size_t>(index)] =
            index % 2 == 0 ? reports::TemplateSheet{{heading}, {body}} : reports::TemplateSheet{{body}, {heading}};
    }
    ASSERT_TRUE(support::WriteFormatSheets(*archive, u"書体"_qs, sheets));
    m_noClass.screen().classSetting.grade = 5;
    reports::CReportBook book;
    support::CReportClsScoreSS definition(book, reports::ReportSource{m_noClass});
    ASSERT_EQ(definition.BuildFromFormat(*archive), 9);
    for (int p = 0; p < 9; ++p) {
        for (int row = 0; row < 2; ++row) {
            const reports::CReportCell* cell = book.pages[static_cast<size_t>(p)]->cellAt(0, row);
            ASSERT_NE(cell, nullptr);
            // Page p comes from sheet 26 + p. On an even sheet row 0 is the heading; on an odd one
            // both sides of the comparison swap roles. For p = 1, sheet 27, row 0 gives true ==
            // false, so it is the body.
            const bool isHeading = (row == 0) == ((26 + p) % 2 == 0);
            const reports::ExcelCell& wanted = isHeading ? heading : body;
            // The cell holds only a slot number. If a later sheet filled a slot anew, the cells of
            // earlier pages would change their font too, which is why the pages are checked after
            // the whole book is built.
            const reports::ReportFontSlot& font = book.fontSlots[static_cast<size_t>(cell->fontSlot)];
            SCOPED_TRACE(testing::Message() << "sheet " << p + 1 << ", row " << row + 1);
            EXPECT_EQ(font.face, wanted.fontName);
            // Slots keep the size in tenths: 16 becomes 160 and 9 becomes 90.
            EXPECT_EQ(font.size, wanted.fontSize * 10);
            // The style text 太字 sets the bold bit, and 標準 leaves it clear.
            EXPECT_EQ((font.style & reports::kSlotBold) != 0, isHeading);
        }
    }
}

}  // namespace
}  // namespace tests
