// The grade-total page of the program's main frame over two linked full classes: the class settings open
// reconciled, and each result list lays out its page with figures the teacher can read.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "reports/engine/CExReport.h"
#include "tests/support/FullClass.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"
#include "tests/totals/GradeClasses.h"
#include "totals/screens/CSclYearTTLSetClass.h"
#include "totals/screens/CSclYearTtlClassRsltLst.h"
#include "totals/screens/CSclYearTtlCldRsltLst.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

namespace totals {
namespace {

// The small round figures (0, 3, 5, 6, 8, 9 of the rates) the report shows whole that show shorter than their
// outline, and how many it shows. Hinting squeezes such a figure into fewer pixel rows and drops the strokes that
// tell an 8 from a 3; smoothed from its outline, as on paper, it keeps a row of ink for every row of its outline.
std::pair<QStringList, int> squeezedFigures(QWidget& report) {
    tests::PaperTexts drawn;
    drawn.BeginScreen();
    const QImage image = report.grab().toImage();
    drawn.EndScreen();
    constexpr int kVisibleInk = 48;  // darkness out of 255
    QStringList squeezed;
    int figures = 0;
    for (const platform::paint::DrawnText& t : drawn.screenDrawn()) {
        constexpr double kSmall = 10;  // pixels: the rates, not the class labels
        if (t.text.size() != 1 || !u"035689"_qs.contains(t.text) || t.ink.height() > kSmall ||
            !image.rect().contains(t.ink.toAlignedRect()) || (!t.clip.isNull() && !t.clip.contains(t.ink))) {
            continue;
        }
        ++figures;
        // The rows around the outline, over its columns: the cell's rules lie farther off.
        const QRect around = t.ink.toAlignedRect().adjusted(0, -2, 0, 2) & image.rect();
        int rows = 0;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            int darkest = 0;
            for (int x = around.left(); x <= around.right(); ++x) {
                darkest = std::max(darkest, 255 - qGray(image.pixel(x, y)));
            }
            rows += darkest >= kVisibleInk ? 1 : 0;
        }
        const int outline = static_cast<int>(std::lround(t.ink.height()));
        if (rows < outline) {
            squeezed << u"%1 at %2,%3: %4 rows of %5"_qs.arg(t.text).arg(t.ink.x()).arg(t.ink.y()).arg(rows).arg(
                outline);
        }
    }
    return {squeezed, figures};
}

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
    const auto [squeezedPupilFigures, pupilFigures] = squeezedFigures(*pupils->report());
    EXPECT_GT(pupilFigures, 300) << "the rates in sight";
    EXPECT_EQ(squeezedPupilFigures, QStringList());

    page->notifyCommand(app::kGradeClassList, 0);
    tests::SettleEvents();
    auto* classes = dynamic_cast<screens::CSclYearTtlClassRsltLst*>(frame.ShellState().subScreen());
    ASSERT_NE(classes, nullptr);
    EXPECT_TRUE(classes->hasClasses());
    tests::saveTestPicture(frame.grab().toImage(), u"totals"_qs, u"class_list_136"_qs);
    const auto [squeezedClassFigures, classFigures] = squeezedFigures(*classes->report());
    EXPECT_GT(classFigures, 150) << "the rates in sight";
    EXPECT_EQ(squeezedClassFigures, QStringList());

    CloseGradeTotalFrame(opened);
}

}  // namespace
}  // namespace totals
