// A score composed with the input method and not yet confirmed when the teacher clicks another page of the menu:
// the click takes the focus from the cell's editor first, and the composition goes into the cell with it, so the
// question about the change saves what the teacher sees.

#include "app/CMainBase.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "controls/CExEdit.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridCell.h"
#include "tests/screens/ArchiveTexts.h"
#include "tests/screens/ProgramClass.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace tests {
namespace {

// The class settings' teacher name and its change button.
constexpr int kTeacherNameField = 3063;
constexpr int kTeacherNameButton = 3065;

class OpenCompositionTest : public ProgramClassTest {};

TEST_F(OpenCompositionTest, ACompositionLeftOpenGoesIntoTheCellWhenAClickTakesTheFocus) {
    login(AwkwardClass(3, 3, false, false));
    platform::ui::Dialog* screen = openScreen(app::kScoreButton);
    ASSERT_NE(screen, nullptr);
    // The screen's own grid of scores, the first pupil's first viewpoint.
    controls::CExGrid* grid = nullptr;
    controls::GridCell* cell = nullptr;
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        auto* g = dynamic_cast<controls::CExGrid*>(w);
        if (g && g->parentWidget() == screen && g->GetCell(u"観点1"_qs, 0)) {
            grid = g;
            cell = g->GetCell(u"観点1"_qs, 0);
        }
    }
    ASSERT_NE(cell, nullptr);
    const QString value = cell->text == u"6"_qs ? u"5"_qs : u"6"_qs;
    const int had = ArchiveTexts::read(m_class.archive).count(value);

    QApplication::setActiveWindow(m_frame.get());
    grid->EnsureCellVisibleByName(u"観点1"_qs, 0);
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCellOrigin(cell) + QPoint(4, 4));
    QInputMethodEvent composing(value, {});
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : grid, &composing);
    ASSERT_EQ(grid->editedCell(), cell) << "the composition opened the cell's editor";

    m_prompts.answerMessage(platform::ui::IDYES);
    auto* evaluation = menu().itemAs<QAbstractButton>(app::kEvaluationButton);
    ASSERT_NE(evaluation, nullptr);
    QTest::mouseClick(evaluation, Qt::LeftButton);
    settle();
    ASSERT_FALSE(m_prompts.messages().empty()) << "no question about the composed score";
    EXPECT_GT(ArchiveTexts::read(m_class.archive).count(value), had) << "the composed score is not saved";
}

// The same in a line field: the class teacher's name composed and not confirmed when the teacher clicks its change
// button, which reads the field: the name is its text by then.
TEST_F(OpenCompositionTest, ACompositionLeftOpenInALineFieldIsWhatItsButtonSaves) {
    login(AwkwardClass(3, 3, false, false));
    platform::ui::Dialog* screen = openScreen(app::kSettingButton, app::kClassSettings);
    ASSERT_NE(screen, nullptr);
    auto* name = screen->itemAs<QLineEdit>(kTeacherNameField);
    ASSERT_NE(name, nullptr);
    const QString composed = u"Wqname"_qs;

    QApplication::setActiveWindow(m_frame.get());
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(4, name->height() / 2));
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent composing(composed, {});
    QApplication::sendEvent(name, &composing);

    m_prompts.answerMessage(platform::ui::IDYES).answerMessage(platform::ui::IDOK);
    auto* change = screen->itemAs<QAbstractButton>(kTeacherNameButton);
    ASSERT_NE(change, nullptr);
    QTest::mouseClick(change, Qt::LeftButton, {}, change->rect().center());
    settle();
    EXPECT_EQ(name->text(), composed) << "the composition was dropped";
    EXPECT_FALSE(m_prompts.messages().empty()) << "the change was not asked about";
}

}  // namespace
}  // namespace tests
