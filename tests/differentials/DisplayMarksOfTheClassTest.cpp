// The class reports show a class's own display marks (学級集計得点表示), whichever class was open before it in the same
// run: class B (あ い う え お) is left on 得点分布表, class A (◎ ○ △ ▲ ×) is opened and a class report looked at,
// then B is logged into again. Its restored 得点分布表 names B's marks, 評価記号の変更 offers them, and 保存して閉じる
// keeps them in B's archive.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "platform/ui/Dialog.h"
#include "reports/class/screens/CRepScoreDspChg.h"
#include "tests/differentials/ClassSessions.h"
#include "tests/differentials/DifferentialClasses.h"
#include "tests/support/ProgramFrame.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace tests::differentials {
namespace {

constexpr int kDistribution = 6007;
constexpr int kMarkChangeSave = 10541;

// Every text of the report pages the screen built, as the differentials read them.
QStringList pageTexts(const platform::ui::Dialog& screen) {
    Reading reading;
    ReadDialog(screen, u"screen"_qs, reading);
    QStringList texts;
    for (const auto& [where, surface] : reading) {
        if (!where.contains(u" report "_qs)) {
            continue;
        }
        for (const std::vector<QString>& row : surface.rows) {
            for (const QString& text : row) {
                if (!text.isEmpty()) {
                    texts << text;
                }
            }
        }
    }
    return texts;
}

bool mentions(const QStringList& texts, const QString& mark) {
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(mark); });
}

TEST(DisplayMarksOfTheClass, ClassBShowsOffersAndKeepsItsOwnMarksAfterClassA) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    QString error;
    const ReadClass b = ClassB();
    const ReadClass a = ClassA(true);
    ASSERT_NE(a.marks, b.marks);
    const std::optional<QString> classB = MakeReadClass(folder, b, error);
    ASSERT_TRUE(classB) << error.toStdString();
    const std::optional<QString> classA = MakeReadClass(folder, a, error);
    ASSERT_TRUE(classA) << error.toStdString();

    std::unique_ptr<app::CMainFrame> frame = MakeShownFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(LogInto(*frame, *classB));
    platform::ui::Dialog* screen = OpenMenuScreen(*frame, app::kClassReportPage, app::kDistributionReport);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->templateId(), kDistribution);
    EXPECT_TRUE(mentions(pageTexts(*screen), b.marks[0])) << "B's own marks, read first";
    ASSERT_TRUE(LogOut(*frame));

    ASSERT_TRUE(LogInto(*frame, *classA));
    screen = OpenMenuScreen(*frame, app::kClassReportPage, app::kDistributionReport);
    ASSERT_NE(screen, nullptr) << "A's class report";
    EXPECT_TRUE(mentions(pageTexts(*screen), a.marks[0]));
    ASSERT_TRUE(LogOut(*frame));

    ASSERT_TRUE(LogInto(*frame, *classB));
    screen = frame->ShellState().subScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->templateId(), kDistribution) << "the screen B was left on";
    const QStringList shown = pageTexts(*screen);
    for (size_t level = 0; level < 3; ++level) {
        EXPECT_TRUE(mentions(shown, b.marks[level] + u':')) << "B's mark " << b.marks[level].toStdString();
        EXPECT_FALSE(mentions(shown, a.marks[level] + u':')) << "A's mark " << a.marks[level].toStdString();
    }

    // 評価記号の変更: what it offers, and what its 保存して閉じる keeps.
    QStringList offered;
    bool opened = false;
    platform::ui::Dialog::setModalRunner([&](platform::ui::Dialog& dialog) {
        opened = dialog.templateId() == app::kMarkChangeDialog;
        for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            offered << edit->text();
        }
        PressButton(dialog, kMarkChangeSave);
        SettleEvents();
        return platform::ui::IDOK;
    });
    app::CMenuPage* page = frame->ShellState().mainMenu()->pageOfId(app::kClassReportPage);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(PressButton(*page, app::kMarkChangeButton));
    SettleEvents();
    platform::ui::Dialog::setModalRunner({});
    ASSERT_TRUE(opened);
    EXPECT_EQ(offered, (QStringList{b.marks[0], b.marks[1], b.marks[2]}));
    ASSERT_TRUE(LogOut(*frame));
    frame.reset();
    ForgetProgramFrameServices();
    EXPECT_EQ(StoredDisplayMarks(*classB), b.marks) << "B's archive after 保存して閉じる";
}

}  // namespace
}  // namespace tests::differentials
