// The grade-total page of the program's main frame over two linked full classes: the class settings open
// reconciled, and each result list lays out its page.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"
#include "tests/totals/GradeClasses.h"
#include "totals/screens/CSclYearTTLSetClass.h"
#include "totals/screens/CSclYearTtlClassRsltLst.h"
#include "totals/screens/CSclYearTtlCldRsltLst.h"

#include <gtest/gtest.h>

namespace totals {
namespace {

TEST(GradeTotalPageTest, TheSettingsOpenReconciledAndBothListsLayOutTheirPages) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    QString first;
    for (const QString& name : {u"1"_qs, u"2"_qs}) {
        tests::FullClassOptions options;
        options.className = name;
        options.pupils = 8;
        const auto made = folder.MakeClass(options);
        ASSERT_TRUE(made) << folder.lastError().toStdString();
        if (first.isEmpty()) {
            first = made->archive;
        }
    }
    tests::ScriptedPrompter prompts;
    GradeTotalFrame opened = OpenGradeTotalPage(first);
    ASSERT_NE(opened.settings, nullptr);
    app::CMainFrame& frame = *opened.frame;
    screens::CSclYearTTLSetClass* settings = opened.settings;
    ASSERT_EQ(settings->rows().size(), 2u);
    EXPECT_TRUE(settings->rows().front()->ownClass);
    tests::saveTestPicture(frame.grab().toImage(), u"totals"_qs, u"class_settings_115"_qs);

    auto* page = frame.ShellState().mainMenu()->page(classcontext::MainMenuPage::GradeTotal);
    ASSERT_NE(page, nullptr);
    page->notifyCommand(app::kGradePupilList, 0);
    tests::SettleEvents();
    auto* pupils = dynamic_cast<screens::CSclYearTtlCldRsltLst*>(frame.ShellState().subScreen());
    ASSERT_NE(pupils, nullptr);
    EXPECT_TRUE(pupils->hasClasses());
    EXPECT_EQ(pupils->options().rankEntries.size(), 16u);
    tests::saveTestPicture(frame.grab().toImage(), u"totals"_qs, u"pupil_list_131"_qs);

    page->notifyCommand(app::kGradeClassList, 0);
    tests::SettleEvents();
    auto* classes = dynamic_cast<screens::CSclYearTtlClassRsltLst*>(frame.ShellState().subScreen());
    ASSERT_NE(classes, nullptr);
    EXPECT_TRUE(classes->hasClasses());
    tests::saveTestPicture(frame.grab().toImage(), u"totals"_qs, u"class_list_136"_qs);

    CloseGradeTotalFrame(opened);
}

}  // namespace
}  // namespace totals
