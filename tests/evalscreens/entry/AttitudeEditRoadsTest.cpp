// The ways a teacher's attitude edits reach the class or are given up: the item editor opened from the attitude
// screen (its reset, its save, an item set aside), the unit lock, undo, and a screen setting the class outgrew. After
// each the archive is read back.
#include "classcontext/CClassContext.h"
#include "evalscreens/CEvEdit.h"
#include "evalscreens/EvEditIds.h"
#include "evalscreens/EvaluationSetIds.h"
#include "platform/ui/Notifications.h"
#include "tests/evalscreens/entry/AttitudeScreenFixture.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace evalscreens;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

namespace tests {

namespace {

evaluation::_stAttitudeItemValue markOf(int code, const QString& mark, int number) {
    return {code, mark, number, true, false};
}

// The subject's items with a self-made one (code 1050) besides those the master data knows by code; 石田 (11) has
// a mark of every item in K1, 山本 (12) one of the self-made item in K2.
AttitudeClassData classWithOwnItem() {
    AttitudeClassData d = TwoUnitClass();
    d.items = MarkAndNumberItems();
    d.items.push_back({1050, u"自作"_qs, false, 80, 66, 40, 20});
    d.stored = {
        {11,
         u"K1"_qs,
         u"A"_qs,
         91,
         false,
         false,
         false,
         false,
         {markOf(1001, u"A"_qs, 100),
          markOf(1002, u"B"_qs, 66),
          markOf(1003, u"A"_qs, 100),
          {1004, u"A"_qs, 90, false, true},
          markOf(1050, u"A"_qs, 100)}},
        {12, u"K2"_qs, u"A"_qs, 100, false, false, false, false, {markOf(1050, u"A"_qs, 100)}},
    };
    return d;
}

class AttitudeEditRoadsTest : public AttitudeScreenTest {
protected:
    // Presses 評価項目の編集 on the attitude screen; the editor, shown, is handed to the function.
    void editItems(CEvaluationSetClass& screen, const std::function<void(CEvEdit&)>& edit) {
        bool ran = false;
        platform::ui::Dialog::setModalRunner([&](platform::ui::Dialog& dialog) {
            auto* editor = dynamic_cast<CEvEdit*>(&dialog);
            if (!editor) {
                ADD_FAILURE() << "another modal dialog: " << dialog.templateId();
                return platform::ui::IDCANCEL;
            }
            ran = true;
            editor->show();
            edit(*editor);
            return editor->result();
        });
        click(screen, kItemEditButton);
        platform::ui::Dialog::setModalRunner({});
        settle();
        EXPECT_TRUE(ran) << "the item editor was not shown";
    }
    // The item grid's row of the item name; -1 when none.
    static int editorRow(CEvEdit& editor, const QString& name) {
        controls::CExGrid& grid = editor.itemGrid();
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            if (grid.GetCellTextAt(evedit::kNameColumn, row).value_or(QString()) == name) {
                return row;
            }
        }
        return -1;
    }
    // The attitude screen's item column of the item name; empty when the screen shows none.
    static QString columnOf(CEvaluationSetClass& screen, const QString& name) {
        for (size_t i = 0; i < screen.usedItems().size(); ++i) {
            if (screen.usedItems()[i]->itemName == name) {
                return QString::number(i);
            }
        }
        return {};
    }
    static void chooseUnit(CEvaluationSetClass& screen, int index) {
        screen.itemAs<QComboBox>(app::kUnitChoice)->setCurrentIndex(index);
        screen.notifyCommand(app::kUnitChoice, platform::ui::CBN_SELCHANGE);
    }
    // The stored item rows of one item: "pupil:unit:mark".
    QStringList storedOfItem(int itemCode) const {
        QStringList out;
        for (const QString& unit : {u"K1"_qs, u"K2"_qs, u"K3"_qs}) {
            for (const QString& row : storedItems(unit)) {
                const QStringList parts = row.split(u':');
                if (parts.value(1) == QString::number(itemCode)) {
                    out << parts.value(0) + u':' + unit + u':' + parts.value(2).section(u'/', 0, 0);
                }
            }
        }
        return out;
    }
};

}  // namespace

// 初期値に戻す says the self-made items' evaluations go with them. They went from the items only: the next item the
// teacher made took the freed code, and with it the old item's marks in every unit not saved since.
TEST_F(AttitudeEditRoadsTest, AResetTakesTheSelfMadeItemsEvaluationsWithItAndANewItemStartsEmpty) {
    CEvaluationSetClass& screen = openAttitude(classWithOwnItem());
    ASSERT_EQ(columnOf(screen, u"自作"_qs), u"4"_qs);
    ASSERT_EQ(storedOfItem(1050), (QStringList{u"11:K1:A"_qs, u"12:K2:A"_qs}));

    editItems(screen, [&](CEvEdit& editor) {
        m_prompts.answerMessage(IDOK).answerMessage(IDYES);
        click(editor, evedit::kResetButton);
        click(editor, evedit::kSaveCloseButton);
    });
    EXPECT_TRUE(storedOfItem(1050).isEmpty()) << storedOfItem(1050).join(u' ').toStdString();

    editItems(screen, [&](CEvEdit& editor) {
        const int row = editorRow(editor, QString());
        ASSERT_GE(row, 0);
        // A name in kana as the input method hands it to the cell: the cell's text set with its change notice.
        editor.itemGrid().SetCellText(evedit::kNameColumnName, row, u"新項目"_qs, false, true);
        editor.itemGrid().SetCellTextAt(evedit::kUsedColumn, row, u"11"_qs, std::nullopt, false, true);
        editor.itemGrid().SetCellTextAt(evedit::kFirstItemMarkColumn, row, u"80"_qs, std::nullopt, false, true);
        editor.itemGrid().SetCellTextAt(evedit::kFirstItemMarkColumn + 1, row, u"60"_qs, std::nullopt, false, true);
        m_prompts.answerMessage(IDYES);
        click(editor, evedit::kSaveCloseButton);
    });
    const QString column = columnOf(screen, u"新項目"_qs);
    ASSERT_FALSE(column.isEmpty()) << "the new item is shown";
    chooseUnit(screen, 1);
    ASSERT_EQ(screen.currentUnitCode(), u"K2"_qs);
    EXPECT_EQ(cell(screen.grid(), column, 1), QString()) << "山本 never had a mark of the new item";
}

// 適用 saves the items and leaves the editor open; the class's item list is read anew. The attitude screen behind it
// keeps painting the items it shows until the editor closes and it reloads.
TEST_F(AttitudeEditRoadsTest, TheScreenBehindTheEditorKeepsItsItemsThroughAnApply) {
    CEvaluationSetClass& screen = openAttitude(classWithOwnItem());
    const auto names = [&] {
        QStringList out;
        for (const classcontext::_stEvalItem* item : screen.usedItems()) {
            out << item->itemName;
        }
        return out;
    };
    const QStringList shown = names();
    ASSERT_TRUE(shown.contains(u"関心"_qs));
    QStringList behind;
    editItems(screen, [&](CEvEdit& editor) {
        const int row = editorRow(editor, u"関心"_qs);
        ASSERT_GE(row, 0);
        editor.itemGrid().SetCellText(evedit::kNameColumnName, row, u"興味"_qs, false, true);
        editor.itemGrid().SetCellTextAt(evedit::kUsedColumn, row, u"01"_qs, std::nullopt, false, true);
        m_prompts.answerMessage(IDYES);
        click(editor, evedit::kApplyButton);
        ASSERT_TRUE(editor.isVisible());
        saveTestPicture(screen.grab().toImage(), u"evaluation_screens"_qs, u"attitude-behind-applied-editor"_qs);
        behind = names();
        click(editor, evedit::kCancelButton);
    });
    EXPECT_EQ(behind, shown);
    EXPECT_TRUE(columnOf(screen, u"関心"_qs).isEmpty()) << "reloaded when the editor closed";
    EXPECT_TRUE(columnOf(screen, u"興味"_qs).isEmpty()) << "not in use";
    EXPECT_EQ(names().size(), shown.size() - 1);
}

// 初期値に戻す brings back the items a new class starts with: the master's, ticked as the master ticks them.
TEST_F(AttitudeEditRoadsTest, AResetOffersTheMasterItemsAsTheMasterUsesThem) {
    CEvaluationSetClass& screen = openAttitude(classWithOwnItem());
    QStringList shown;
    editItems(screen, [&](CEvEdit& editor) {
        m_prompts.answerMessage(IDOK);
        click(editor, evedit::kResetButton);
        controls::CExGrid& grid = editor.itemGrid();
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            const QString name = grid.GetCellTextAt(evedit::kNameColumn, row).value_or(QString());
            if (!name.isEmpty()) {
                shown << grid.GetCellTextAt(evedit::kUsedColumn, row).value_or(QString()) + u' ' + name;
            }
        }
        // Given up: the class keeps its items.
        m_prompts.answerMessage(IDNO);
        click(editor, evedit::kCancelButton);
    });
    EXPECT_EQ(shown, (QStringList{u"11 発言・発表"_qs, u"11 ノート"_qs, u"11 音読"_qs, u"01 振り返り"_qs,
                                  u"01 課題への取組"_qs}));
    EXPECT_EQ(columnOf(screen, u"自作"_qs), u"4"_qs) << "the reset given up changed nothing";
    EXPECT_EQ(storedOfItem(1050), (QStringList{u"11:K1:A"_qs, u"12:K2:A"_qs}));
}

// An item whose 使用 the teacher clears for a while is not removed: its marks come back when it is ticked again,
// also in a unit saved meanwhile.
TEST_F(AttitudeEditRoadsTest, AnItemSetAsideKeepsItsMarksThroughASaveOfTheUnit) {
    CEvaluationSetClass& screen = openAttitude(classWithOwnItem());
    const auto tickItem = [&](const QString& name, bool on) {
        editItems(screen, [&](CEvEdit& editor) {
            const int row = editorRow(editor, name);
            ASSERT_GE(row, 0);
            controls::CExGrid& grid = editor.itemGrid();
            grid.SetCellTextAt(evedit::kUsedColumn, row, on ? u"11"_qs : u"01"_qs, std::nullopt, false, true);
            m_prompts.answerMessage(IDYES);
            click(editor, evedit::kSaveCloseButton);
        });
    };
    tickItem(u"意欲"_qs, false);
    ASSERT_TRUE(columnOf(screen, u"意欲"_qs).isEmpty());
    // Another pupil's mark in the same unit, saved.
    clickCell(screen.grid(), u"0"_qs, 1);
    click(screen, app::kSaveButton);
    ASSERT_TRUE(screen.HasNoUnsavedChanges());

    tickItem(u"意欲"_qs, true);
    const QString column = columnOf(screen, u"意欲"_qs);
    ASSERT_FALSE(column.isEmpty());
    EXPECT_EQ(cell(screen.grid(), column, 0), u"B"_qs) << "石田's mark of 意欲";
    EXPECT_EQ(storedOfItem(1002), QStringList{u"11:K1:B"_qs});
}

// A class keeps its current term among its screen settings; one whose year was divided anew (three terms to two
// halves) may keep a term it no longer has. The screen then starts from the first term, not from none.
TEST_F(AttitudeEditRoadsTest, AKeptTermTheClassNoLongerHasStartsTheScreenFromTheFirstTerm) {
    CEvaluationSetClass& screen = openAttitude(classWithOwnItem(), [this] {
        context().screen().setCurrentTermPosition(static_cast<int>(context().screen().termSelection.size()));
    });
    EXPECT_EQ(screen.itemAs<QComboBox>(app::kTermChoice)->currentIndex(), 0);
    EXPECT_EQ(screen.currentUnitCode(), u"K1"_qs);
    ASSERT_GE(screen.grid().GetRowCount(), 1);
    EXPECT_EQ(cell(screen.grid(), u"0"_qs, 0), u"A"_qs) << "石田's K1";
    EXPECT_FALSE(screen.grid().readOnly());
}

// Locking and unlocking a unit writes only its lock; marks entered after the unlock are saved; an undone mark is
// not.
TEST_F(AttitudeEditRoadsTest, LockUnlockThenSaveAndUndoThenSaveWriteWhatTheScreenShows) {
    CEvaluationSetClass& screen = openAttitude(classWithOwnItem());
    controls::CExGrid& grid = screen.grid();
    const QStringList before = storedOverall(u"K1"_qs);
    click(screen, app::kLockCheck);
    EXPECT_EQ(storedUnitField(u"K1"_qs, u"関意態ロックフラグ"_qs), u"1"_qs);
    EXPECT_TRUE(grid.readOnly());
    click(screen, app::kLockCheck);
    EXPECT_EQ(storedUnitField(u"K1"_qs, u"関意態ロックフラグ"_qs), u"0"_qs);
    EXPECT_EQ(storedOverall(u"K1"_qs), before) << "the lock alone writes no evaluation";

    clickCell(grid, u"0"_qs, 1);
    clickCell(grid, u"1"_qs, 1);
    screen.OnUndo();
    EXPECT_EQ(cell(grid, u"1"_qs, 1), QString());
    click(screen, app::kSaveButton);
    const QStringList overall = storedOverall(u"K1"_qs);
    // 山本: A alone; the undone mark is in neither the item rows nor the overall evaluation.
    EXPECT_TRUE(overall.contains(u"12:A/100"_qs)) << overall.join(u' ').toStdString();
    EXPECT_TRUE(overall.contains(u"11:A/91"_qs)) << overall.join(u' ').toStdString();
    const QStringList items = storedItems(u"K1"_qs);
    EXPECT_TRUE(items.contains(u"12:1001:A/100/1/0"_qs)) << items.join(u' ').toStdString();
    EXPECT_TRUE(items.contains(u"12:1002:/-1/0/0"_qs)) << items.join(u' ').toStdString();
}

}  // namespace tests
