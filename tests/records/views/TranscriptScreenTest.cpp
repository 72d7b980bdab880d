// The transcript screen on the program's frame: its orientation box, the pages of a range, the CSV as Python reads
// it, and an unreadable class.

#include "app/MainMenuIds.h"
#include "records/sheets/CReportIndTranscript.h"
#include "records/views/CViewINDTranscript.h"
#include "records/views/TranscriptIds.h"
#include "reports/engine/CExReport.h"
#include "store/CExceptionAppDb.h"
#include "store/StoreState.h"
#include "tests/records/views/PerPupilScreenFixture.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/OfficeConversion.h"

#include <QFile>
#include <QTest>

namespace tests {
namespace {

using namespace records::views;

// Adds the choice of 算数 for the transcript to the per-pupil fixture; the figures checked below,
// such as 80 and 50, depend on it.
class TranscriptScreenTest : public PerPupilScreenTest {
protected:
    void SetUp() override {
        PerPupilScreenTest::SetUp();
        chooseMaths(classcontext::kTranscriptSelection);
    }
    CViewINDTranscript& openTranscript() { return open<CViewINDTranscript>(transcript::kTemplate); }
};

TEST_F(TranscriptScreenTest, TheOrientationBoxSwitchesTheLayoutAndIsRemembered) {
    // Set before the screen is opened, which takes its first orientation from this flag.
    frame->ClassContext().screen().values.SetFlag(classcontext::kRowTranscriptLandscape, true);
    CViewINDTranscript& view = openTranscript();
    ASSERT_NE(view.sheet(), nullptr);
    EXPECT_TRUE(checked(view, transcript::kLandscapeCheck));
    EXPECT_EQ(view.sheet()->book()->orientation, reports::kLandscape);
    const QStringList landscape = texts(*view.sheet()->book()->pageAt(0));
    EXPECT_TRUE(landscape.contains(u"3年1組1番 青木"_qs)) << landscape.join(u'|').toStdString();
    EXPECT_TRUE(landscape.contains(u"80"_qs));
    saveTestPicture(view.grab().toImage(), kRecordScreenSuite, u"transcript-screen-landscape"_qs);

    ASSERT_TRUE(PressButton(view, transcript::kLandscapeCheck));
    EXPECT_EQ(view.sheet()->book()->orientation, reports::kPortrait);
    EXPECT_FALSE(frame->ClassContext().screen().values.Flag(classcontext::kRowTranscriptLandscape));
    // Compares how often 80 occurs, not where, since the cells move with the layout. The earlier
    // check that 80 is present keeps this from passing as zero against zero.
    EXPECT_EQ(texts(*view.sheet()->book()->pageAt(0)).count(u"80"_qs), landscape.count(u"80"_qs))
        << "the same figures in the other layout";
    saveTestPicture(view.grab().toImage(), kRecordScreenSuite, u"transcript-screen-portrait"_qs);

    // Destroys the first view, so `view` must not be used from here on. The flag in the frame's
    // class context survives it and is what the second screen starts from.
    screen.reset();
    CViewINDTranscript& again = openTranscript();
    EXPECT_FALSE(checked(again, transcript::kLandscapeCheck));
    EXPECT_EQ(again.sheet()->book()->orientation, reports::kPortrait);
}

TEST_F(TranscriptScreenTest, ARangeCsvLeavesTheTransferredPupilOut) {
    CViewINDTranscript& view = openTranscript();
    ASSERT_TRUE(PressButton(view, kRangeRadio));
    typeAndLeave(kFromEdit, u"1"_qs);
    typeAndLeave(kToEdit, u"4"_qs);
    const QString csv = testOutputFolder(kRecordScreenSuite) + u"/transcript.csv"_qs;
    // Removes the result of an earlier run, which could otherwise pass for this export.
    QFile::remove(csv);
    prompts.answerFile(csv);
    ASSERT_TRUE(PressButton(view, kCsvButton));
    ASSERT_EQ(prompts.fileQuestions().size(), 1u);
    EXPECT_EQ(prompts.fileQuestions().back().fileName, u"成績個表(3年1組).csv"_qs);
    QStringList cells;
    // The rows are joined into one flat list, so the checks ask whether a text is in the file and
    // not in which row.
    for (const QStringList& row : readWithPythonCsv(csv)) {
        cells += row;
    }
    // Of the range 1 to 4, pupils 1, 2 and 4 are expected; 3 falls inside it but has transferred
    // out.
    for (const QString& heading : {u"3年1組1番 青木"_qs, u"3年1組2番 伊藤"_qs, u"3年1組4番 江藤"_qs}) {
        EXPECT_TRUE(cells.contains(heading)) << heading.toStdString();
    }
    EXPECT_FALSE(cells.contains(u"3年1組3番 上田"_qs)) << "transferred out";
    EXPECT_TRUE(cells.contains(u"50"_qs)) << "伊藤's rate";
    // Exporting the range goes through other pupils' pages, yet index 0, the page of pupil 1, must
    // still be current.
    EXPECT_EQ(view.sheet()->book()->currentPage, 0) << "the shown pupil's page stays";
}

TEST_F(TranscriptScreenTest, AnUnreadableClassLogsOutOnce) {
    // The menu is set up while the archive can still be read; only then is the file overwritten.
    SetupMenuAfterLogin(*frame);
    SettleEvents();
    QFile archive(classArchive);
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archive.write("not an archive");
    archive.close();
    // Store state and unit caches are dropped after the overwrite, so the next access has to go to
    // the broken file instead of data read earlier.
    store::resetStoreState();
    subjectdata::ClearUnitDataCaches();
    // Must precede the button press, which opens the sub screen remembered for this page.
    frame->ShellState().mainMenu()->SetRememberedSubScreen(classcontext::MainMenuPage::PersonReport, 1010);
    // Two answers are queued because two messages may come up, but the check at the end allows the
    // logout text in just one of them.
    prompts.answerMessage().answerMessage();
    ASSERT_TRUE(PressButton(*frame->ShellState().mainMenu(), app::kPersonReportButton));
    // The class need not be closed yet when the press returns, so the test processes events for up
    // to five seconds until it is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->IsClassOpen(); }, 5000));
    SettleEvents();
    EXPECT_EQ(prompts.messageTexts().count(QString::fromUtf16(store::kDatabaseOpenFailedLogoutMessage)), 1)
        << prompts.messageTexts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace tests
