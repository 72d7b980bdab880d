// The ways a teacher's attitude edits reach the class or are given up: the item editor opened from the attitude
// screen (its reset, its save, an item set aside), the unit lock, undo, and a screen setting the class outgrew. After
// each the archive is read back.
#include "classcontext/CClassContext.h"
#include "controls/CExEdit.h"
#include "evalscreens/CEvEdit.h"
#include "evalscreens/EvEditIds.h"
#include "evalscreens/EvaluationSetIds.h"
#include "platform/ui/Notifications.h"
#include "tests/evalscreens/entry/AttitudeScreenFixture.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QTest>

#include <algorithm>
#include <map>
#include <set>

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

// 意欲 (1002) is marked in K1 and K2 beside the other items; the overall rows are stale until a save works them out.
AttitudeClassData classWithItemToClear(int levels, bool storedWithoutName) {
    AttitudeClassData d = TwoUnitClass();
    d.levels = levels;
    d.items = MarkAndNumberItems();
    if (storedWithoutName) {
        // As an older version saved an item whose name the teacher had cleared.
        d.items[1].name.clear();
        d.items[1].used = false;
    }
    d.stored = {
        {11,
         u"K1"_qs,
         u"C"_qs,
         1,
         false,
         false,
         false,
         false,
         {markOf(1001, u"A"_qs, 100),
          markOf(1002, u"C"_qs, 33),
          markOf(1003, u"B"_qs, 66),
          {1004, {}, 72, false, true}}},
        {12, u"K1"_qs, u"C"_qs, 1, false, false, false, false, {markOf(1001, u"B"_qs, 66), markOf(1002, u"A"_qs, 100)}},
        {11, u"K2"_qs, u"C"_qs, 1, false, false, false, false, {markOf(1002, u"B"_qs, 66), markOf(1003, u"A"_qs, 100)}},
    };
    return d;
}

// A teacher's overall evaluation of each pupil of the unit, "pupil:mark/number": every value of a used item counts,
// a mark worth 100 for A, the item's B for B, its C for C (half its B with three levels), its D for D and half of it
// for E, a number itself; the mean cut to a whole, marked by the unit's criteria.
QStringList teacherOverall(const AttitudeClassData& d, const QString& unit, const std::set<int>& usedItems) {
    QStringList rows;
    for (const StoredAttitude& s : d.stored) {
        if (s.unit != unit) {
            continue;
        }
        int sum = 0;
        int count = 0;
        for (const evaluation::_stAttitudeItemValue& v : s.items) {
            const auto item = std::find_if(d.items.begin(), d.items.end(),
                                           [&](const AttitudeItem& i) { return i.code == v.itemCode; });
            if (!usedItems.contains(v.itemCode) || item == d.items.end()) {
                continue;
            }
            const std::map<QString, int> worth = {{u"A"_qs, 100},
                                                  {u"B"_qs, item->b},
                                                  {u"C"_qs, d.levels == 5 ? item->c : item->b / 2},
                                                  {u"D"_qs, item->d},
                                                  {u"E"_qs, item->d / 2}};
            sum += item->numeric ? v.number : worth.at(v.mark);
            ++count;
        }
        const int mean = sum / count;
        const QString mark = mean >= d.criteriaA   ? u"A"_qs
                             : mean >= d.criteriaB ? u"B"_qs
                             : d.levels == 3       ? u"C"_qs
                             : mean >= d.criteriaC ? u"C"_qs
                             : mean >= d.criteriaD ? u"D"_qs
                                                   : u"E"_qs;
        rows << QString::number(s.pupil) + u':' + mark + u'/' + QString::number(mean);
    }
    rows.sort();
    return rows;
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
    // 新項目, used, A from 80 and B from 60, typed into an empty row of the item grid. A name in kana reaches the
    // cell as the input method hands it over: the cell's text set with its change notice.
    static void nameNewItem(CEvEdit& editor, int row) {
        controls::CExGrid& grid = editor.itemGrid();
        grid.SetCellText(evedit::kNameColumnName, row, u"新項目"_qs, false, true);
        grid.SetCellTextAt(evedit::kUsedColumn, row, u"11"_qs, std::nullopt, false, true);
        grid.SetCellTextAt(evedit::kFirstItemMarkColumn, row, u"80"_qs, std::nullopt, false, true);
        grid.SetCellTextAt(evedit::kFirstItemMarkColumn + 1, row, u"60"_qs, std::nullopt, false, true);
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
        nameNewItem(editor, row);
        m_prompts.answerMessage(IDYES);
        click(editor, evedit::kSaveCloseButton);
    });
    const QString column = columnOf(screen, u"新項目"_qs);
    ASSERT_FALSE(column.isEmpty()) << "the new item is shown";
    chooseUnit(screen, 1);
    ASSERT_EQ(screen.currentUnitCode(), u"K2"_qs);
    EXPECT_EQ(cell(screen.grid(), column, 1), QString()) << "山本 never had a mark of the new item";
}

// A locked unit keeps the marks of an item the teacher removes. The next item made takes the freed code: it starts
// without marks in the locked unit too, not with the removed item's.
TEST_F(AttitudeEditRoadsTest, ANewItemOnAFreedCodeFindsNoMarksInALockedUnit) {
    CEvaluationSetClass& screen = openAttitude(classWithOwnItem());
    chooseUnit(screen, 1);
    ASSERT_EQ(screen.currentUnitCode(), u"K2"_qs);
    click(screen, app::kLockCheck);
    ASSERT_EQ(storedUnitField(u"K2"_qs, u"関意態ロックフラグ"_qs), u"1"_qs);

    editItems(screen, [&](CEvEdit& editor) {
        m_prompts.answerMessage(IDOK).answerMessage(IDYES);
        click(editor, evedit::kResetButton);
        click(editor, evedit::kSaveCloseButton);
    });
    EXPECT_EQ(storedOfItem(1050), QStringList{u"12:K2:A"_qs}) << "the locked unit keeps 自作's mark";

    editItems(screen, [&](CEvEdit& editor) {
        const int row = editorRow(editor, QString());
        ASSERT_GE(row, 0);
        nameNewItem(editor, row);
        m_prompts.answerMessage(IDYES);
        click(editor, evedit::kSaveCloseButton);
        EXPECT_EQ(editor.rows()[static_cast<std::size_t>(row)].itemCode, 1050) << "the freed code";
    });
    EXPECT_TRUE(storedOfItem(1050).isEmpty()) << storedOfItem(1050).join(u' ').toStdString();
    const QString column = columnOf(screen, u"新項目"_qs);
    ASSERT_FALSE(column.isEmpty());
    chooseUnit(screen, 1);
    ASSERT_EQ(screen.currentUnitCode(), u"K2"_qs);
    EXPECT_EQ(cell(screen.grid(), column, 1), QString()) << "山本 never had a mark of the new item";
}

// A teacher who clears an item's name and saves removes the item: its marks go, its row comes back empty, and the
// next name typed there is a new item with no marks, whether the row was emptied in an earlier save, in the same
// one, or by an older version that kept the cleared item. The overall evaluations count the items left in use.
TEST_F(AttitudeEditRoadsTest, AClearedItemGoesWithItsMarksAndANameTypedInItsRowStartsEmpty) {
    enum class Emptied { SavedBefore, InTheSameSave, StoredWithoutName };
    struct Case {
        const char* name;
        int levels;
        Emptied emptied;
    };
    const Case cases[] = {
        {"3 levels, cleared and saved, named later", 3, Emptied::SavedBefore},
        {"5 levels, cleared and saved, named later", 5, Emptied::SavedBefore},
        {"3 levels, cleared and named in one save", 3, Emptied::InTheSameSave},
        {"5 levels, cleared and named in one save", 5, Emptied::InTheSameSave},
        {"3 levels, stored without a name", 3, Emptied::StoredWithoutName},
        {"5 levels, stored without a name", 5, Emptied::StoredWithoutName},
    };
    const int row = 1;  // 意欲's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AttitudeClassData data = classWithItemToClear(c.levels, c.emptied == Emptied::StoredWithoutName);
        CEvaluationSetClass& screen = openAttitude(data);
        const auto rowShown = [&](CEvEdit& editor) {
            QStringList cells;
            for (const int column : {evedit::kUsedColumn, evedit::kNameColumn, evedit::kFormColumn,
                                     evedit::kFirstItemMarkColumn, evedit::kFirstItemMarkColumn + 1}) {
                cells << editor.itemGrid().GetCellTextAt(column, row).value_or(u"?"_qs);
            }
            return cells.join(u'|');
        };
        const auto nameNewItem = [&](CEvEdit& editor) {
            controls::CExGrid& grid = editor.itemGrid();
            // The name comes through the input method, composed in kana and converted, then entered.
            select(grid, evedit::kNameColumnName, row);
            grid.setFocus();
            for (const auto& [preedit, commit] :
                 {std::pair{u"しんこうもく"_qs, QString()}, std::pair{QString(), u"新項目"_qs}}) {
                QInputMethodEvent event(preedit, {});
                event.setCommitString(commit);
                QApplication::sendEvent(&grid, &event);
            }
            ASSERT_NE(grid.editor(), nullptr);
            QTest::keyClick(grid.editor(), Qt::Key_Return);
            // The box stands in the middle of its cell.
            const controls::GridCell* box = grid.GetCell(evedit::kUsedColumn, row);
            ASSERT_NE(box, nullptr);
            QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier,
                              grid.GetCellOrigin(box) + QPoint(box->column->width / 2, evedit::kRowHeight / 2));
            const char* thresholds[] = {"80", "60", "40", "20"};
            for (int i = 0; i < c.levels - 1; ++i) {
                // Keys to the grid: the first opens the cell's editor, which takes the others.
                const QString digits = QString::fromLatin1(thresholds[i]);
                select(grid, QString::fromUtf16(evedit::kMarkNames[i]), row);
                QTest::keyClicks(&grid, digits.left(1));
                ASSERT_NE(grid.editor(), nullptr);
                QTest::keyClicks(grid.editor(), digits.mid(1));
                QTest::keyClick(grid.editor(), Qt::Key_Return);
            }
            EXPECT_EQ(rowShown(editor), u"11|新項目|ABC|80|60"_qs);
        };
        // 適用 asks first; a save that removes an item names it and asks again.
        const auto apply = [&](CEvEdit& editor, bool removes) {
            m_prompts.answerMessage(IDYES);
            if (removes) {
                m_prompts.answerMessage(IDYES);
            }
            click(editor, evedit::kApplyButton);
            EXPECT_FALSE(editor.IsEdited());
            click(editor, evedit::kCancelButton);
        };
        if (c.emptied != Emptied::StoredWithoutName) {
            editItems(screen, [&](CEvEdit& editor) {
                ASSERT_EQ(editorRow(editor, u"意欲"_qs), row);
                select(editor.itemGrid(), evedit::kNameColumnName, row);
                // The Delete key as the grid takes it.
                editor.itemGrid().HandleKey(Qt::Key_Delete, Qt::NoModifier);
                EXPECT_EQ(rowShown(editor), u"01||||"_qs);
                if (c.emptied == Emptied::InTheSameSave) {
                    nameNewItem(editor);
                }
                apply(editor, true);
            });
            EXPECT_TRUE(storedOfItem(1002).isEmpty()) << storedOfItem(1002).join(u' ').toStdString();
        }
        if (c.emptied != Emptied::InTheSameSave) {
            editItems(screen, [&](CEvEdit& editor) {
                EXPECT_EQ(rowShown(editor), u"01||||"_qs);
                nameNewItem(editor);
                apply(editor, false);
            });
        }
        // The class's items: 意欲 is gone, 新項目 stands in its row under a code of its own.
        classcontext::CEvalItemList::Items items;
        context().evalItems().GetItemsOfSubject(items, data.subject);
        QStringList names;
        for (const classcontext::_stEvalItem* item : items) {
            names << QString::number(item->itemCode) + u' ' + item->itemName;
        }
        ASSERT_EQ(names.size(), 4) << names.join(u", ").toStdString();
        EXPECT_EQ(names[0], u"1001 関心"_qs);
        EXPECT_TRUE(names[1].endsWith(u" 新項目"_qs)) << names[1].toStdString();
        const int newCode = items[1]->itemCode;
        EXPECT_NE(newCode, 1002);
        EXPECT_TRUE(storedOfItem(newCode).isEmpty()) << storedOfItem(newCode).join(u' ').toStdString();
        EXPECT_TRUE(storedOfItem(1002).isEmpty()) << storedOfItem(1002).join(u' ').toStdString();
        // The overall evaluations of the items left in use; 新項目 has no mark to add.
        for (const QString& unit : {u"K1"_qs, u"K2"_qs}) {
            EXPECT_EQ(storedOverall(unit), teacherOverall(data, unit, {1001, 1003, 1004})) << unit.toStdString();
        }
        // The screen shows the new item with no marks and the overall marks the teacher works out.
        const QString column = columnOf(screen, u"新項目"_qs);
        if (column.isEmpty()) {
            ADD_FAILURE() << "the attitude screen does not show 新項目";
            continue;
        }
        const QStringList expected = teacherOverall(data, u"K1"_qs, {1001, 1003, 1004});
        for (int pupil = 0; pupil < 2; ++pupil) {
            EXPECT_EQ(cell(screen.grid(), column, pupil), QString()) << pupil;
            EXPECT_EQ(cell(screen.grid(), u"総評価"_qs, pupil), expected[pupil].section(u':', 1).section(u'/', 0, 0))
                << pupil;
        }
    }
}

// Clearing an item's name removes the item and every evaluation given under it: the save names the item and asks
// before anything is written. いいえ keeps the item, its marks and the edit on screen; はい removes them.
TEST_F(AttitudeEditRoadsTest, AClearedItemGoesOnlyAfterAQuestionNamingIt) {
    const AttitudeClassData data = classWithItemToClear(3, false);
    CEvaluationSetClass& screen = openAttitude(data);
    const QStringList marks = storedOfItem(1002);
    ASSERT_FALSE(marks.isEmpty());
    editItems(screen, [&](CEvEdit& editor) {
        const int row = editorRow(editor, u"意欲"_qs);
        ASSERT_GE(row, 0);
        select(editor.itemGrid(), evedit::kNameColumnName, row);
        editor.itemGrid().HandleKey(Qt::Key_Delete, Qt::NoModifier);
        m_prompts.answerMessage(IDYES).answerMessage(IDNO);
        click(editor, evedit::kApplyButton);
        ASSERT_EQ(m_prompts.messages().size(), 2u);
        const QString asked = m_prompts.messages().back().text;
        EXPECT_TRUE(asked.contains(u"「意欲」"_qs)) << asked.toStdString();
        EXPECT_TRUE(asked.contains(u"削除"_qs)) << asked.toStdString();
        EXPECT_TRUE(editor.IsEdited()) << "the cleared name stays on screen, unsaved";
        EXPECT_EQ(storedOfItem(1002), marks) << "nothing was written";

        m_prompts.answerMessage(IDYES).answerMessage(IDYES);
        click(editor, evedit::kApplyButton);
        EXPECT_FALSE(editor.IsEdited());
        click(editor, evedit::kCancelButton);
    });
    EXPECT_TRUE(storedOfItem(1002).isEmpty()) << storedOfItem(1002).join(u' ').toStdString();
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
