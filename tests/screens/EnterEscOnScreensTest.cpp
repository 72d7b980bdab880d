// Enter and Esc with the keyboard on a list, a choice, a check box or a field of a screen the menu shows: the
// screen stays where it is, and the program around it can still be used. The screens are those that hid themselves
// at such a key, leaving the frame with nothing to click: the score and evaluation entry screens with their tally
// ways, the seal screen and the master browser.

#include "app/CMainBase.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "controls/grid/CExGrid.h"
#include "evalscreens/EvaluationSetIds.h"
#include "scores/ScoreScreenIds.h"
#include "tests/screens/ProgramClass.h"
#include "tests/support/ProgramFrame.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>

namespace tests {
namespace enteresc {

struct ShownScreen {
    const char* name;
    int band;
    int pageButton;
    // The input mode chosen by a key on the score screen's mode list (0: none), and the screen it shows.
    Qt::Key mode;
    int templateId;
};

const ShownScreen kScreens[] = {
    {"得点入力", app::kScoreButton, 0, Qt::Key_unknown, scores::kScoreSubjectDialog},
    // The page opens the way of entry chosen last: the last line of the list, then the one before it.
    {"得点入力 観点集計", app::kScoreButton, 0, Qt::Key_End, scores::kScorePointDialog},
    {"得点入力 単元集計", app::kScoreButton, 0, Qt::Key_Up, scores::kScoreUnitDialog},
    {"関意態入力", app::kEvaluationButton, 0, Qt::Key_unknown, evalscreens::kEvaluationSetDialog},
    {"シール印刷", app::kSealButton, app::kSealButtonOfPage, Qt::Key_unknown, 276},
    {"マスタ閲覧", app::kUseDatabaseButton, 0, Qt::Key_unknown, 506},
};

bool insideCompound(const QWidget* w, const QWidget& screen) {
    for (const QWidget* p = w->parentWidget(); p && p != &screen; p = p->parentWidget()) {
        if (dynamic_cast<const controls::CExGrid*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p)) {
            return true;
        }
    }
    return false;
}

// The controls the keyboard reaches that are no push button (a push button takes Enter as its click).
std::vector<QWidget*> keyboardControls(platform::ui::Dialog& screen) {
    std::vector<QWidget*> controls;
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const bool push = button && !qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w);
        if (!push && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !insideCompound(w, screen)) {
            controls.push_back(w);
        }
    }
    return controls;
}

class EnterEscOnScreensTest : public ProgramClassTest {};

TEST_F(EnterEscOnScreensTest, EnterAndEscLeaveTheScreenShown) {
    FullClassOptions options;
    options.pupils = 5;
    login(options);
    for (const ShownScreen& s : kScreens) {
        SCOPED_TRACE(s.name);
        platform::ui::Dialog* screen = openScreen(s.band, s.pageButton);
        ASSERT_NE(screen, nullptr);
        if (s.mode != Qt::Key_unknown) {
            auto* mode = screen->itemAs<QComboBox>(scores::kInputModeChoice);
            ASSERT_NE(mode, nullptr);
            mode->setFocus();
            QTest::keyClick(mode, s.mode);
            settle();
            screen = shownScreen();
        }
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->templateId(), s.templateId);
        const std::vector<QWidget*> controls = keyboardControls(*screen);
        EXPECT_FALSE(controls.empty());
        for (QWidget* control : controls) {
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
                SCOPED_TRACE(testing::Message() << control->metaObject()->className() << " "
                                                << platform::ui::controlIdOf(control) << ", key " << key);
                QApplication::setActiveWindow(m_frame.get());
                control->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), control);
                QTest::keyClick(control, key);
                settle();
                ASSERT_EQ(shownScreen(), screen) << "the key took the screen away";
                ASSERT_TRUE(screen->isVisible()) << "the key hid the screen";
                EXPECT_TRUE(m_frame->isVisible() && m_frame->isEnabled());
                EXPECT_TRUE(menu().isVisible()) << "the menu's band is still there to click";
            }
        }
    }
}

}  // namespace enteresc
}  // namespace tests
