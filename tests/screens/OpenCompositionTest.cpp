// A score composed with the input method and not yet confirmed when the teacher clicks another page of the menu:
// the click takes the focus from the cell's editor first, and the composition goes into the cell with it, so the
// question about the change saves what the teacher sees.

#include "app/CMainBase.h"
#include "app/CScoreEvalSetBase.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "controls/CExEdit.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridCell.h"
#include "store/StoreFaults.h"
#include "tests/screens/ArchiveTexts.h"
#include "tests/screens/ProgramClass.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <optional>

namespace tests {
namespace {

// The class settings' teacher name and its change button.
constexpr int kTeacherNameField = 3063;
constexpr int kTeacherNameButton = 3065;

class OpenCompositionTest : public ProgramClassTest {
protected:
    // Opens the score screen on the awkward class and leaves a composition open in the first pupil's first
    // viewpoint: one of the two values, whichever the cell does not hold. The grid is the screen's own.
    QString composeInFirstScore(const QString& one, const QString& other, controls::CExGrid*& grid) {
        login(AwkwardClass(3, 3, false, false));
        platform::ui::Dialog* screen = openScreen(app::kScoreButton);
        EXPECT_NE(screen, nullptr);
        grid = nullptr;
        controls::GridCell* cell = nullptr;
        for (QWidget* w : screen ? screen->findChildren<QWidget*>() : QList<QWidget*>()) {
            auto* g = dynamic_cast<controls::CExGrid*>(w);
            if (g && g->parentWidget() == screen && g->GetCell(u"観点1"_qs, 0)) {
                grid = g;
                cell = g->GetCell(u"観点1"_qs, 0);
            }
        }
        if (!cell) {
            ADD_FAILURE() << "no score cell";
            return {};
        }
        const QString value = cell->text == one ? other : one;
        QApplication::setActiveWindow(m_frame.get());
        grid->EnsureCellVisibleByName(u"観点1"_qs, 0);
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->GetCellOrigin(cell) + QPoint(4, 4));
        QInputMethodEvent composing(value, {});
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : grid, &composing);
        EXPECT_EQ(grid->editedCell(), cell) << "the composition opened the cell's editor";
        return value;
    }
};

TEST_F(OpenCompositionTest, ACompositionLeftOpenGoesIntoTheCellWhenAClickTakesTheFocus) {
    controls::CExGrid* grid = nullptr;
    const QString value = composeInFirstScore(u"6"_qs, u"5"_qs, grid);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->editedCell(), nullptr);
    const ArchiveTexts had = ArchiveTexts::read(m_class.archive);

    m_prompts.answerMessage(platform::ui::IDYES);
    auto* evaluation = menu().itemAs<QAbstractButton>(app::kEvaluationButton);
    ASSERT_NE(evaluation, nullptr);
    QTest::mouseClick(evaluation, Qt::LeftButton);
    settle();
    ASSERT_FALSE(m_prompts.messages().empty()) << "no question about the composed score";
    EXPECT_TRUE(ArchiveTexts::read(m_class.archive).gained(had, value)) << "the composed score is not saved";
}

// A composition left open in a score cell when the teacher clicks the next unit's button, whose question is answered
// キャンセル or はい with a save that fails: the screen stays as it was, the composed score in its cell, unsaved, and
// leaving still asks about it.
struct KeptSwitch {
    const char* name;
    int answer;
    bool failingSave;
};

class CompositionKeptBySwitch : public OpenCompositionTest, public testing::WithParamInterface<KeptSwitch> {};

TEST_P(CompositionKeptBySwitch, TheComposedScoreStaysInItsCell) {
    controls::CExGrid* grid = nullptr;
    const QString value = composeInFirstScore(u"23"_qs, u"24"_qs, grid);
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->editedCell(), nullptr);
    platform::ui::Dialog* screen = shownScreen();
    ASSERT_NE(screen, nullptr);

    m_prompts.answerMessage(GetParam().answer);
    if (GetParam().failingSave) {
        m_prompts.answerMessage(platform::ui::IDOK);
    }
    {
        std::optional<store::ScopedStoreFault> failing;
        if (GetParam().failingSave) {
            failing.emplace([](const store::StoreWriteCall& call) { return call.write == store::StoreWrite::Save; });
        }
        auto* next = screen->itemAs<QAbstractButton>(app::kNextUnitButton);
        ASSERT_NE(next, nullptr);
        QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
        settle();
    }
    ASSERT_FALSE(m_prompts.messages().empty()) << "no question about the composed score";
    const controls::GridCell* after = grid->GetCell(u"観点1"_qs, 0);
    ASSERT_NE(after, nullptr);
    const QString shown = grid->editedCell() == after ? grid->editor()->toPlainText() : after->text;
    EXPECT_EQ(shown, value) << "the composed score left its cell";

    // Leaving by another page of the menu still asks.
    const size_t asked = m_prompts.messages().size();
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    auto* evaluation = menu().itemAs<QAbstractButton>(app::kEvaluationButton);
    ASSERT_NE(evaluation, nullptr);
    QTest::mouseClick(evaluation, Qt::LeftButton);
    settle();
    EXPECT_GT(m_prompts.messages().size(), asked) << "leaving no longer asks";
}

INSTANTIATE_TEST_SUITE_P(Answers, CompositionKeptBySwitch,
                         testing::Values(KeptSwitch{"Cancel", platform::ui::IDCANCEL, false},
                                         KeptSwitch{"FailedSave", platform::ui::IDYES, true}),
                         [](const testing::TestParamInfo<KeptSwitch>& info) { return std::string(info.param.name); });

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

    m_prompts.answerMessage(platform::ui::IDOK).answerMessage(platform::ui::IDOK);
    auto* change = screen->itemAs<QAbstractButton>(kTeacherNameButton);
    ASSERT_NE(change, nullptr);
    QTest::mouseClick(change, Qt::LeftButton, {}, change->rect().center());
    settle();
    EXPECT_EQ(name->text(), composed) << "the composition was dropped";
    ASSERT_FALSE(m_prompts.messages().empty()) << "the change was not asked about";
    EXPECT_EQ(m_prompts.messages().front().text, u"担任氏名を変更してよろしいですか？"_qs);
    EXPECT_TRUE(ArchiveTexts::read(m_class.archive).holds(composed)) << "the button saved another name";
}

}  // namespace
}  // namespace tests
