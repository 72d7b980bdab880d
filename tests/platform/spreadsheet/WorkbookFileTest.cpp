// Saving and loading workbook files: the choice by content, and every way a save or a conversion can fail
// leaves the old file as it was.
#include "platform/fs/TemporaryFiles.h"
#include "platform/spreadsheet/CompoundFile.h"
#include "platform/spreadsheet/LegacyConverter.h"
#include "platform/spreadsheet/WorkbookFile.h"
#include "tests/support/CompoundFiles.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::spreadsheet;

namespace {

// Bytes that no save would produce, so reading them back shows that the file on disk was not
// replaced.
const QByteArray kOldContent("the old workbook");
// Only the leading signature. Followed by filler, it passes for a compound file by its first bytes
// but has no streams behind it.
const QByteArray kCompoundMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// An .xls that LibreOffice wrote.
QString legacyFixture() {
    return tests::testDataFile(QStringLiteral("spreadsheet/legacy.xls"));
}

// The smallest book worth saving: one text cell at row 1, column 1, which is A1 because rows and
// columns count from 1.
Workbook sample() {
    Workbook workbook;
    putText(workbook.sheet(0).touch(1, 1), QStringLiteral("値"), false);
    return workbook;
}

class WorkbookFile : public testing::Test {
protected:
    void TearDown() override {
        LegacyConverter::setProgram(QString());
        LegacyConverter::setTimeLimit(std::chrono::milliseconds(0));
    }
    // Points the converter into a subfolder that is never made, so no program can be found there
    // even on a machine with LibreOffice installed.
    void withoutOffice() { LegacyConverter::setProgram(m_folder.file(QStringLiteral("no/soffice"))); }
    tests::TempFolder m_folder;
};

}  // namespace

TEST_F(WorkbookFile, XlsxIsWrittenAndReadBack) {
    const QString path = m_folder.write(QStringLiteral("book.xlsx"), kOldContent);
    ASSERT_EQ(saveWorkbookFile(sample(), path, SaveFormat::Xlsx), FileProblem::None);
    const LoadOutcome loaded = loadWorkbookFile(path);
    ASSERT_TRUE(loaded.workbook);
    EXPECT_EQ(valueText(*loaded.workbook->sheet(0).find(1, 1)), u"値");
    // Only book.xlsx may remain. Hidden files are counted too, so a temporary or lock file left
    // beside it would make the count 2.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(WorkbookFile, ChoosesByContentNotByName) {
    struct Case {
        const char* name;
        QByteArray bytes;
        FileProblem problem;
    };
    // The names contradict the contents on purpose. In zip.xls the first bytes say zip, so the
    // answer is Damaged rather than NotWorkbook, although the extension says .xls.
    const Case cases[] = {
        {"text.xls", QByteArray("名前,番号\n"), FileProblem::NotWorkbook},
        {"empty.xlsx", QByteArray(), FileProblem::NotWorkbook},
        {"zip.xls", QByteArray("PK\x03\x04garbage", 11), FileProblem::Damaged},
        // A compound file without a workbook stream never reaches LibreOffice, which would import it as text.
        {"garbage.xls", kCompoundMagic + QByteArray(2000, 'x'), FileProblem::NotWorkbook},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadWorkbookFile(m_folder.write(QString::fromLatin1(c.name), c.bytes)).problem, c.problem) << c.name;
    }
    EXPECT_EQ(loadWorkbookFile(m_folder.file(QStringLiteral("none.xlsx"))).problem, FileProblem::Missing);
}

TEST_F(WorkbookFile, XlsIsWrittenWithoutTheOfficeProgramWhichOnlyReadsIt) {
    // A stand-in for LibreOffice that leaves a mark when it is started.
    const QString mark = m_folder.file(QStringLiteral("started"));
    const QString script =
        m_folder.write(QStringLiteral("soffice"), QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(mark).toUtf8());
    // Without the execute permission the script could not start at all, and the absent mark below
    // would prove nothing.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    LegacyConverter::setProgram(script);
    const QString path = m_folder.write(QStringLiteral("old.xls"), kOldContent);
    tests::ProgressRecorder progress;
    EXPECT_EQ(saveWorkbookFile(sample(), path, SaveFormat::Xls), FileProblem::None);
    EXPECT_TRUE(holdsLegacyWorkbook(m_folder.read(QStringLiteral("old.xls"))));
    EXPECT_FALSE(QFile::exists(mark)) << "a save never starts the office program";
    EXPECT_TRUE(progress.steps().isEmpty()) << "nor waits for it";

    // The second half needs no program: with none to be found, saving an .xls still succeeds,
    // while loading one reports what is needed.
    withoutOffice();
    EXPECT_EQ(saveWorkbookFile(sample(), m_folder.file(QStringLiteral("new.xls")), SaveFormat::Xls), FileProblem::None);
    const QString legacy = legacyFixture();
    EXPECT_EQ(loadWorkbookFile(legacy).problem, FileProblem::NeedsConverter);
    EXPECT_EQ(describeProblem(FileProblem::NeedsConverter, legacy),
              u"xls形式のファイルを読み込むにはLibreOffice（パッケージ libreoffice-calc-nogui）が必要です。"_qs);
}

TEST_F(WorkbookFile, AFileHeldOpenOrAFailedRenameLeavesTheOldFile) {
    const QString path = m_folder.write(QStringLiteral("held.xlsx"), kOldContent);
    // LibreOffice puts a file of this name pattern beside a document it has open. Its presence
    // alone makes the save answer HeldOpen, before the workbook is touched.
    m_folder.write(QStringLiteral(".~lock.held.xlsx#"), QByteArray("someone,host"));
    EXPECT_EQ(saveWorkbookFile(sample(), path, SaveFormat::Xlsx), FileProblem::HeldOpen);
    EXPECT_EQ(m_folder.read(QStringLiteral("held.xlsx")), kOldContent);

    // A folder where the workbook should go: the rename fails whoever runs the test.
    const QString occupied = m_folder.file(QStringLiteral("occupied.xlsx"));
    m_folder.write(QStringLiteral("occupied.xlsx/inside.txt"), kOldContent);
    EXPECT_EQ(saveWorkbookFile(sample(), occupied, SaveFormat::Xlsx), FileProblem::WriteFailed);
    EXPECT_EQ(m_folder.read(QStringLiteral("occupied.xlsx/inside.txt")), kOldContent);
    // Lists files only, so the folder occupied.xlsx does not appear. What remains is the lock file
    // and the old workbook, which shows that neither failed save left a temporary file behind.
    const QStringList left = QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, (QStringList{".~lock.held.xlsx#", "held.xlsx"}));
}

TEST_F(WorkbookFile, AConversionPastItsTimeEndsWithItsProcessGroup) {
    // A stand-in for LibreOffice that starts a helper and never finishes.
    const QString pids = m_folder.file(QStringLiteral("pids"));
    // The shell starts sleep in the background, records its process id from $! and waits. Killing
    // only the shell would leave sleep running, which is what the test looks for at its end.
    const QString script = m_folder.write(
        QStringLiteral("soffice"), QStringLiteral("#!/bin/sh\nsleep 60 &\necho $! > '%1'\nwait\n").arg(pids).toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    LegacyConverter::setProgram(script);
    LegacyConverter::setTimeLimit(std::chrono::milliseconds(500));
    // A real .xls is needed: other bytes would be turned away by their content before the
    // converter is started.
    QFile::copy(legacyFixture(), m_folder.file(QStringLiteral("slow.xls")));
    const QByteArray brought = m_folder.read(QStringLiteral("slow.xls"));
    tests::ProgressRecorder progress;
    EXPECT_EQ(loadWorkbookFile(m_folder.file(QStringLiteral("slow.xls"))).problem, FileProblem::ConversionTimedOut);
    // The wait showed itself from its start, the bar moving toward the limit, and completed.
    ASSERT_GE(progress.steps().size(), 3);
    // A recorded step is the percentage, a space and the text shown. The size check above keeps
    // the index of the last step but one valid.
    EXPECT_EQ(progress.steps().front(), u"1 エクセルファイルを変換しています... (0秒)"_qs);
    EXPECT_TRUE(progress.steps().at(progress.steps().size() - 2).startsWith(u"99 "_qs));
    EXPECT_EQ(progress.steps().back(), u"100 "_qs);
    EXPECT_EQ(m_folder.read(QStringLiteral("slow.xls")), brought);
    // The shell's echo ends the id with a newline, hence the trim. An empty or missing file gives
    // 0, which the next line rejects before 0 is used as a process id.
    const pid_t helper = m_folder.read(QStringLiteral("pids")).trimmed().toInt();
    ASSERT_GT(helper, 0);
    // The helper was killed with its group: gone, or a zombie waiting to be reaped.
    const auto ended = [helper] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(helper));
        if (!stat.open(QIODevice::ReadOnly)) {
            return true;
        }
        const QByteArray line = stat.readAll();
        // The state letter follows the command name, which stands in parentheses and may itself
        // hold spaces or parentheses, so the search is for the last one. In "1234 (sleep) Z" that
        // is at 11, and 11 + 2 is the Z.
        return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
    };
    // Killed processes vanish a little later, so this polls. Half a second of conversion plus 5
    // seconds here is far below the helper's 60, so it cannot pass because sleep ended by itself.
    EXPECT_TRUE(QTest::qWaitFor(ended, 5000));
}

namespace {

// The rule is installed as a plain function pointer and cannot capture the test's folder, so the
// path passes through this variable.
QString g_temporaryFiles;
QString temporaryFilesRule() {
    return g_temporaryFiles;
}

}  // namespace

TEST_F(WorkbookFile, AConversionWorksAmongTheRunsTemporaryFilesAndLeavesNothingThere) {
    // A stand-in for LibreOffice that writes down its arguments and converts nothing.
    const QString arguments = m_folder.file(QStringLiteral("arguments"));
    // Writes one argument a line and ends normally without producing a workbook, so the failure
    // comes from the missing result. QString's arg fills in %1 and leaves %s for the shell.
    const QString script = m_folder.write(
        QStringLiteral("soffice"), QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(arguments).toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    LegacyConverter::setProgram(script);
    g_temporaryFiles = m_folder.file(QStringLiteral("temporary"));
    platform::fs::installTemporaryFolderRule(&temporaryFilesRule);

    EXPECT_EQ(loadWorkbookFile(legacyFixture()).problem, FileProblem::ConversionFailed);
    // Taken back before the checks and before the fixture's folder is deleted, so that no later
    // test is sent to a path that is gone.
    platform::fs::installTemporaryFolderRule(nullptr);
    const QString given = QString::fromUtf8(m_folder.read(QStringLiteral("arguments")));
    EXPECT_TRUE(given.contains(g_temporaryFiles + u"/talliard-convert-"_qs)) << given.toStdString();
    EXPECT_TRUE(QDir(g_temporaryFiles).isEmpty()) << "the conversion's folder goes with it";
}

TEST_F(WorkbookFile, CompoundFilesAreToldApartByTheirStreams) {
    QFile fixture(legacyFixture());
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray legacy = fixture.readAll();
    EXPECT_TRUE(holdsLegacyWorkbook(legacy));
    // 700 bytes keep the 512-byte header whole but cut off what it refers to, so a valid header
    // alone must not be enough.
    EXPECT_FALSE(holdsLegacyWorkbook(legacy.left(700)));
    EXPECT_FALSE(holdsLegacyWorkbook(kCompoundMagic + QByteArray(2000, 'x')));
    EXPECT_FALSE(holdsLegacyWorkbook(QByteArray("PK\x03\x04", 4)));
}

TEST_F(WorkbookFile, ACompoundFileCountingMoreTablesThanItHoldsIsRefused) {
    // The control: the unchanged layout is accepted, so the refusals below come from the changed
    // table counts and lists alone.
    EXPECT_TRUE(holdsLegacyWorkbook(tests::compoundFile({}))) << "the well-formed file the others change";
    tests::CompoundLayout listedTwice;
    listedTwice.tableCount = 2;
    // The list is as long as the count says; only the repetition of sector 0 is wrong.
    listedTwice.tableList = {0, 0};
    const struct {
        const char* name;
        tests::CompoundLayout layout;
    } cases[] = {
        {"a table sector listed twice", listedTwice},
        {"more table sectors than sectors", tests::overcountedTables(8)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(holdsLegacyWorkbook(tests::compoundFile(c.layout))) << c.name;
    }
}
