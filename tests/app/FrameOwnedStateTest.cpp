/*
 * Checks state that a CMainFrame owns but that callers reach through free functions: the shell
 * state, the background brushes, the open class, the taken-out mark and the dialog fonts. Each
 * test builds a real frame over a temporary program folder with an empty config.ini. SetUp
 * redirects the folder and resets the run mode before the frame is constructed, then installs the
 * frame's class context, services and window. TearDown undoes this in the opposite order, so that
 * no global is left pointing into a destroyed frame.
 */
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/LockedLabel.h"
#include "app/ProgramPaths.h"
#include "classcontext/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DisplayTables.h"
#include "classdata/DocumentAccess.h"
#include "common/RunMode.h"
#include "controls/CExStatic.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/ui/Dialog.h"
#include "program/FrameServicesMaker.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace app;
using namespace classcontext;
using namespace common;
using namespace program;

namespace {

class FrameOwnedStateTest : public testing::Test {
protected:
    void SetUp() override {
        platform::fs::overrideProgramFolder(m_program.path());
        m_program.write("config.ini", "");
        runMode() = RunMode{};
        frame = std::make_unique<CMainFrame>();
        // The class-data helpers work on the open class the program installs: the frame's.
        classdata::InstallOpenClassContext(&frame->ClassContext());
        frame->InstallServices(MakeFrameServices());
        ASSERT_TRUE(frame->Create());
    }
    // GoogleTest runs this even when the ASSERT in SetUp fails, so the globals are put back for
    // the next test in that case too.
    void TearDown() override {
        classdata::InstallOpenClassContext(nullptr);
        frame.reset();
        platform::fs::overrideProgramFolder({});
    }

    // Declared before the frame and therefore destroyed after it, so the folder exists for the
    // frame's whole life.
    tests::TempFolder m_program;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace

TEST_F(FrameOwnedStateTest, TheFrameMakesTheShellStateAndTheClassContext) {
    ASSERT_EQ(GetShellState(), &frame->ShellState());
    EXPECT_EQ(frame->ShellState().frame(), frame.get());
    EXPECT_EQ(frame->ShellState().subScreenId(), -1);
    // A machine without a printer, whatever printers this one has.
    platform::print::PdfPrinterSystem none(m_program.path());
    none.SetInstalled(false);
    platform::print::installPrinterSystem(&none);
    EXPECT_FALSE(frame->ShellState().QueryDefaultPrinter(true));
    EXPECT_EQ(frame->ShellState().printerPage(), platform::print::PrinterPageMetrics{}) << "kept as they were";
    // The printer system installed above is a local variable, so its address has to be withdrawn
    // before the test returns.
    platform::print::installPrinterSystem(nullptr);

    EXPECT_EQ(GetScreenBackgroundBrush(0, kColorRequestDialog), frame->GetBrush(0)) << "the screens' background";
    EXPECT_EQ(GetScreenBackgroundBrush(17, kColorRequestStatic), frame->GetBrush(17));
    EXPECT_EQ(GetScreenBackgroundBrush(0, 1), nullptr) << "an edit's colour request";
    EXPECT_EQ(GetScreenBackgroundBrush(2, kColorRequestDialog), nullptr) << "an empty slot";

    // Nothing below may use the class-data helpers: the installed class context died with the
    // frame, and only TearDown withdraws it.
    frame.reset();
    EXPECT_EQ(GetShellState(), nullptr);
}

TEST_F(FrameOwnedStateTest, HelpersOfTheOpenClass) {
    CClassContext& context = frame->ClassContext();
    context.screen().header.grade = 4;
    context.screen().header.className = u"さくら"_qs;
    EXPECT_EQ(classdata::ClassLabel(), u"(4年さくら組)"_qs);

    SubjectInfo special;
    special.subjectCode = 15;
    special.hasUsedTest = true;
    special.largestTestKind = 99;
    SubjectInfo ordinary;
    ordinary.subjectCode = 10;
    ordinary.hasUsedTest = true;
    ordinary.largestTestKind = 1;
    context.gradeSubjects() = {ordinary, special};
    // Position 3 is a marker, since the grade has just two subjects. It must survive the call
    // while code 10 is current, and drop to 0 once code 15 is.
    context.screen().setCurrentSubjectPosition(3);
    context.screen().currentSubjectCode = 10;
    classdata::ResetCurrentSubjectIfSpecial();
    EXPECT_EQ(context.screen().currentSubjectPosition(), 3);
    context.screen().currentSubjectCode = 15;
    classdata::ResetCurrentSubjectIfSpecial();
    EXPECT_EQ(context.screen().currentSubjectPosition(), 0) << "self-made tests only";

    // With the class's first subject tested with self-made tests only too, the first subject that is not becomes
    // current, its place and its code together.
    context.screen().classSubjects = {special, ordinary};
    // The special subject is at index 0 and the ordinary one at index 1, so the current pair must
    // go from position 0, code 15 to position 1, code 10.
    context.screen().setCurrentSubjectPosition(0);
    context.screen().currentSubjectCode = 15;
    classdata::ResetCurrentSubjectIfSpecial();
    EXPECT_EQ(context.screen().currentSubjectCode, 10);
    EXPECT_EQ(context.screen().currentSubjectPosition(), 1);
}

TEST_F(FrameOwnedStateTest, TheTakenOutMarkShowsOnlyOnTheComputerThatStayed) {
    CClassContext& context = frame->ClassContext();
    // Entry 10 is not taken out; entry 30 is, with a date and a place. The two ids give the two
    // answers below.
    context.takeOutStates() = {{10, false, {}, {}}, {30, true, u"2019/06/01"_qs, u"/media/usb"_qs}};
    QWidget page;
    auto* screen = new QWidget(&page);  // a screen is a child of its page
    auto* label = new controls::CExStatic(screen);
    // In Qt a widget is visible only if its ancestors are. With the page shown, the label's
    // visibility below is decided by PaintLockedControl and not by a hidden parent.
    page.show();

    EXPECT_FALSE(PaintLockedControl(*label, 10));
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(PaintLockedControl(*label, 30));
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->format(), 37u);
    EXPECT_EQ(label->backColor(), platform::paint::rgb(255, 235, 235)) << "on a screen without a caption";
    EXPECT_EQ(label->borderWidth(), 0);

    platform::ui::Dialog popup(0, platform::ui::WindowKind::Dialog);  // a window with a caption
    auto* popupLabel = new controls::CExStatic(&popup);
    popup.show();
    EXPECT_TRUE(PaintLockedControl(*popupLabel, 30));
    EXPECT_EQ(popupLabel->backColor(), platform::paint::rgb(240, 240, 224));

    // Entry 30 is still marked as taken out. Only this flag changes, and it alone turns the answer
    // to false and hides the label again.
    context.SetExternalWork(true);
    EXPECT_FALSE(PaintLockedControl(*label, 30)) << "the taken-out copy itself";
    EXPECT_FALSE(label->isVisible());
}

TEST_F(FrameOwnedStateTest, AFontTableTellsOfEachControlTheDialogLacksAndGoesOn) {
    tests::ScriptedPrompter prompter;
    // One answer for each of the two missing controls, 7001 and 7002.
    prompter.answerMessage().answerMessage();
    platform::ui::Dialog dialog(9901, platform::ui::WindowKind::Screen);  // the tests' screen: one button, 101
    ASSERT_TRUE(dialog.create());

    // The existing control 101 stands between two missing ones, so stopping at the first failure
    // would leave it without its bold font and the second message unsaid.
    const ControlFont table[] = {{7001, kRegularDialogFont}, {101, kBoldDialogFont}, {7002, kRegularDialogFont}};
    EXPECT_FALSE(ApplyControlFonts(dialog, table));
    EXPECT_EQ(prompter.messageTexts(), QStringList(2, u"ダイアログのIDが不正です"_qs))
        << "one message per missing control";
    const QFont bold = frame->GetFont(kBoldDialogFont)->qfont();
    EXPECT_EQ(dialog.item(101)->font().family(), bold.family()) << "the listed control still gets its font";
    EXPECT_EQ(dialog.item(101)->font().weight(), bold.weight());
    EXPECT_EQ(dialog.item(101)->font().pixelSize(), bold.pixelSize());

    // Control 101 is bold from the first table, so the regular weight afterwards shows that a
    // later table replaces an earlier font.
    const ControlFont present[] = {{101, kRegularDialogFont}};
    EXPECT_TRUE(ApplyControlFonts(dialog, present));
    EXPECT_EQ(dialog.item(101)->font().weight(), frame->GetFont(kRegularDialogFont)->qfont().weight());
}
