// The subject and column order dialog of the class score list on a layout made here.

#include "classcontext/CClassContext.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "reports/class/screens/CClsRepScoreSubjectPoint.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;
using namespace reports::classscreens;

// The controls are found by these numbers, which have to agree with the ids the dialog gives them.
constexpr int kGrid = 10599;
constexpr int kSubjectCombo = 10587;
constexpr int kLanguageMerge = 10585;
constexpr int kAddRow = 10578;
constexpr int kDeleteRow = 10579;
constexpr int kUp = 10580;
constexpr int kClose = 10573;

// Japanese has two columns, codes 151 and 152, that the merged language setting hides; arithmetic
// has none, so its list must not change with it. Code 999 stands in both subjects, so a column
// code alone does not tell the subject.
ScoreListLayout Layout() {
    ScoreListLayout layout;
    layout.subjects = {
        {{{u"関意態"_qs, 101}, {u"漢字"_qs, 151}, {u"言葉"_qs, 152}, {u"言語"_qs, 105}, {u"評定"_qs, 999}},
         u"国語"_qs,
         10},
        {{{u"関意態"_qs, 301}, {u"知識"_qs, 302}, {u"評定"_qs, 999}}, u"算数"_qs, 30},
    };
    return layout;
}

// The dialog works directly on the fixture's layout and context, so the tests can read an edit
// from the layout as soon as a button is pressed, without closing the dialog. The buttons act on
// the row of the current cell, which current() sets.
class OrderDialogTest : public testing::Test {
protected:
    // Settings the dialog reads from the context have to be made before this call, because the
    // dialog is created and filled here.
    void open(int mode) {
        // The registration outlasts a single test, so it is made only when it is still missing.
        if (!platform::ui::isControlClassRegistered(u"EXGRID"_qs)) {
            platform::ui::registerControlClass(u"EXGRID"_qs, platform::ui::createPlaceholderWindow);
        }
        dialog = std::make_unique<CClsRepScoreSubjectPoint>(layout, context, mode);
        ASSERT_TRUE(dialog->create());
        dialog->show();
        SettleEvents();
    }
    QStringList names() const {
        QStringList out;
        for (int row = 0; row < dialog->grid().GetRowCount(); ++row) {
            // A cell the grid cannot give shows as ? in the list, so the comparison fails with a
            // readable difference.
            out << dialog->grid().GetCellText(u"名前"_qs, row).value_or(u"?"_qs);
        }
        return out;
    }
    void current(int row) { dialog->grid().SetCellSelection(u"名前"_qs, row, 1, false); }

    ScriptedPrompter prompts;
    classcontext::CClassContext context;
    ScoreListLayout layout = Layout();
    // Declared last, so it is destroyed first, while the layout, the context and the prompter it
    // was used with still exist.
    std::unique_ptr<CClsRepScoreSubjectPoint> dialog;
};

TEST_F(OrderDialogTest, SubjectsAreAddedMovedAndOnlyAddedOnesDeleted) {
    open(kSubjectMode);
    EXPECT_EQ(dialog->windowTitle(), u"教科名・並び順"_qs);
    EXPECT_FALSE(dialog->itemAs<QWidget>(kSubjectCombo)->isVisible());
    EXPECT_EQ(names(), (QStringList{u"国語"_qs, u"算数"_qs}));
    current(0);
    ASSERT_TRUE(PressButton(*dialog, kAddRow));
    // The new row goes in below the current one: 国語, added, 算数. Moving it up then gives added, 国語,
    // 算数, and the selection has to follow each step, since the next button acts on it.
    EXPECT_EQ(layout.subjects[1].code, kFirstAddedSubjectCode);
    EXPECT_EQ(dialog->grid().GetCurrentCell().row, 1);
    ASSERT_TRUE(PressButton(*dialog, kUp));
    EXPECT_EQ(layout.subjects[0].code, kFirstAddedSubjectCode);
    EXPECT_EQ(dialog->grid().GetCurrentCell().row, 0) << "the current cell follows the row";

    // Row 1 is now 国語, a standard subject. The answer to the refusal has to be queued before the
    // button is pressed, because the message appears during the press.
    current(1);
    prompts.answerMessage();
    ASSERT_TRUE(PressButton(*dialog, kDeleteRow));
    EXPECT_EQ(prompts.messageTexts(), QStringList{u"標準教科は削除できません。"_qs});
    EXPECT_EQ(prompts.messages().front().caption, u"エラー"_qs);
    // The refused deletion changed nothing, so the added subject is still in row 0. Removing it
    // needs no answer and restores the starting order.
    current(0);
    ASSERT_TRUE(PressButton(*dialog, kDeleteRow));
    EXPECT_EQ(names(), (QStringList{u"国語"_qs, u"算数"_qs}));

    // Enter and Escape leave it open; 閉じる ends it with 1.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(dialog.get(), key);
        EXPECT_TRUE(dialog->isVisible()) << key;
    }
    ASSERT_TRUE(PressButton(*dialog, kClose));
    EXPECT_EQ(dialog->result(), 1);
}

TEST_F(OrderDialogTest, MergedLanguageHidesKanjiAndWordsOfJapanese) {
    // Set before open(), so the tick box starts ticked and the list starts with three of the five
    // columns, without 漢字 and 言葉.
    context.applicationState().languageAndKanji = true;
    open(kViewpointMode);
    EXPECT_EQ(dialog->windowTitle(), u"観点名・並び順"_qs);
    EXPECT_EQ(dialog->itemText(10574), u"児童成績一覧表の観点名と並び順を編集します。"_qs);
    EXPECT_EQ(dialog->itemAs<QComboBox>(kSubjectCombo)->count(), 2);
    auto* merge = dialog->itemAs<QAbstractButton>(kLanguageMerge);
    EXPECT_TRUE(merge->isVisible());
    EXPECT_TRUE(merge->isChecked());
    EXPECT_EQ(names(), (QStringList{u"関意態"_qs, u"言語"_qs, u"評定"_qs}));
    saveTestPicture(dialog->grab().toImage(), u"class_reports"_qs, u"score_list_order_columns"_qs);
    // The language group stands below the list, the headings in their band: nothing over anything else.
    for (const LayoutFault& fault : findLayoutFaults(*dialog)) {
        ADD_FAILURE() << fault.describe().toStdString();
    }
    // The headings 表示 and 観点 stand clear of the line along the band's top: under it, only the band's yellow.
    const QImage picture = dialog->grab().toImage();
    for (const int heading : {10576, 10577}) {
        const QRect place = dialog->item(heading)->geometry();
        // Looks at the two pixel rows just under each heading's top edge and leaves out two
        // columns at either side. For a heading with left 10 and right 29, x runs from 12 to 27.
        // The first pixel of another colour ends the test and names its place.
        for (int y = place.top() + 1; y <= place.top() + 2; ++y) {
            for (int x = place.left() + 2; x < place.right() - 1; ++x) {
                ASSERT_EQ(picture.pixelColor(x, y), QColor(255, 255, 224)) << heading << " at " << x << ", " << y;
            }
        }
    }

    // Unticked: every column is a row again, and the setting is the class's.
    merge->click();
    EXPECT_FALSE(context.applicationState().languageAndKanji);
    // The hidden columns were only left out of the rows, not removed from the layout, so all five
    // come back.
    EXPECT_EQ(names().size(), 5);

    // Another subject has no language group.
    dialog->itemAs<QComboBox>(kSubjectCombo)->setCurrentIndex(1);
    // The dialog is told of the new choice by this notification, as when a user picks an entry.
    dialog->notifyCommand(kSubjectCombo, platform::ui::CBN_SELCHANGE);
    EXPECT_FALSE(merge->isVisible());
    EXPECT_EQ(names(), (QStringList{u"関意態"_qs, u"知識"_qs, u"評定"_qs}));
}

}  // namespace
}  // namespace tests
