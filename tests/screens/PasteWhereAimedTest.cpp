// Every screen the menu shows, the screens their commands show in their place and the dialogs those commands open,
// on the awkward class: in each of their grids, each column of free text (an opinion or a remark that keeps several
// lines, a sentence or a wording kept on one, as the screen marks the column) gets a text of two lines pasted with
// Ctrl+V on one chosen cell, as a teacher pastes what she copied from a word processor. The chosen cell holds the text
// as its editor takes it (whole where it keeps lines, its first line where it keeps one) and no other cell of the grid
// changes: no line goes into another pupil's row or the next sentence. The windows come from the menu and the commands
// themselves, so a screen, dialog or column added later is swept without being named here. The tables go to
// build/test-output/screens_paste/.

#include "app/ScreenRegistry.h"
#include "controls/CExEdit.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridColumn.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/ui/Dialog.h"
#include "support/screens/SupportScreenIds.h"
#include "tests/screens/EditWalk.h"
#include "tests/screens/WalkedClass.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace tests {
namespace {

const QString kPasteSuite = u"screens_paste"_qs;
const QString kTwoLines = u"一行目の所見です。\r\n二行目の所見です。\r\n"_qs;
const QString kTwoLinesKept = u"一行目の所見です。\r\n二行目の所見です。"_qs;
const QString kFirstLineKept = u"一行目の所見です。"_qs;

// The grids of a screen. The grid has no meta-object of its own: each widget is asked with dynamic_cast.
std::vector<controls::CExGrid*> gridsOf(platform::ui::Dialog& screen) {
    std::vector<controls::CExGrid*> grids;
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        if (auto* grid = dynamic_cast<controls::CExGrid*>(w); grid && grid->isVisible()) {
            grids.push_back(grid);
        }
    }
    return grids;
}

bool isFreeText(const controls::GridCell* cell) {
    return cell && cell->type == controls::GridCellType::Text &&
           (cell->hasFlag(controls::kCellFreeText) || cell->hasFlag(controls::kCellFreeTextLine));
}

// Every cell's text, "column,row=text".
QStringList cellsOf(const controls::CExGrid& grid) {
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const controls::GridColumn* column = grid.column(c);
        for (int row = 0; column && row < column->cellCount(); ++row) {
            cells << u"%1,%2=%3"_qs.arg(c).arg(row).arg(grid.GetCellTextAt(c, row).value_or(QString()));
        }
    }
    return cells;
}

// What the sweep found and did, for its table.
struct PasteSweep {
    QStringList table;
    int windows = 0;
    int windowsWithGrids = 0;
    int swept = 0;
};

// Shows a window anew and hands it to `inside`; false when it did not come.
using ShowWindow = std::function<bool(const std::function<void(platform::ui::Dialog&)>&)>;

// Two lines pasted with Ctrl+V on one chosen cell of the grid's column: the cell holds them as its editor takes them
// and no other cell of the grid changed. A row of the table.
QString pasteOnOneCell(const QString& where, controls::CExGrid& grid, int c, int& swept) {
    // The first cell of the column the teacher can paste into, with another row below it.
    int chosenRow = -1;
    for (int row = 0; row + 1 < grid.column(c)->cellCount() && chosenRow < 0; ++row) {
        const controls::GridCell* cell = grid.GetCell(c, row);
        if (isFreeText(cell) && !cell->isLockedOrDisabled() && cell->hasFlag(controls::kCellSelectable)) {
            chosenRow = row;
        }
    }
    if (chosenRow < 0) {
        return where + u" | | | 貼り付けられるセルなし |"_qs;
    }
    ++swept;
    controls::GridCell* cell = grid.GetCell(c, chosenRow);
    grid.EnsureCellVisible(chosenRow, c, 0);
    QApplication::setActiveWindow(grid.window());
    QTest::mouseClick(&grid, Qt::LeftButton, {}, cellClickPoint(grid, *cell));
    if (grid.editedCell()) {
        // A screen whose click opens the editor: Esc leaves the cell chosen, as moving onto it with the keys does.
        QTest::keyClick(grid.editor(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(grid.selection().size(), 1u);
    EXPECT_EQ(grid.editedCell(), nullptr) << "the cell is chosen, not edited";
    const QStringList before = cellsOf(grid);
    EXPECT_TRUE(platform::clipboard::setText(kTwoLines));
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const QStringList after = cellsOf(grid);
    const QString chosen = u"%1,%2="_qs.arg(c).arg(chosenRow);
    QStringList changed;
    for (qsizetype i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i] && !after[i].startsWith(chosen)) {
            changed << after[i];
        }
    }
    const QString held = grid.GetCellTextAt(c, chosenRow).value_or(QString());
    const bool keepsLines = cell->hasFlag(controls::kCellFreeText);
    const bool whole = held == (keepsLines ? kTwoLinesKept : kFirstLineKept);
    const bool pass = whole && changed.isEmpty() && before.size() == after.size();
    EXPECT_TRUE(whole) << where.toStdString() << ": the chosen cell holds " << held.toStdString();
    EXPECT_TRUE(changed.isEmpty()) << where.toStdString() << ": " << changed.join(u" / "_qs).toStdString();
    EXPECT_EQ(before.size(), after.size());
    const auto oneLine = [](QString text) { return text.replace(u"\r\n"_qs, u"⏎"_qs); };
    return where + u" %1 | %2 | %3 | %4 |"_qs.arg(chosenRow)
                       .arg(whole ? (keepsLines ? u"二行そのまま"_qs : u"一行目"_qs) : u"× "_qs + oneLine(held))
                       .arg(changed.isEmpty() ? u"なし"_qs : oneLine(changed.join(u"; "_qs)))
                       .arg(pass ? u"○"_qs : u"×"_qs);
}

// Every column of free text of the window's grids, each on the window shown anew: a paste leaves edits, which the
// walk gives up.
void sweepWindow(const QString& name, const ShowWindow& show, PasteSweep& sweep) {
    SCOPED_TRACE(name.toStdString());
    std::vector<std::pair<size_t, int>> lineColumns;
    size_t gridCount = 0;
    const bool shown = show([&](platform::ui::Dialog& window) {
        const std::vector<controls::CExGrid*> grids = gridsOf(window);
        gridCount = grids.size();
        for (size_t g = 0; g < grids.size(); ++g) {
            for (int c = 0; c < grids[g]->columnCount(); ++c) {
                if (isFreeText(grids[g]->GetCell(c, 0))) {
                    lineColumns.emplace_back(g, c);
                }
            }
        }
    });
    if (!shown) {
        ADD_FAILURE() << "the window did not come";
        sweep.table << u"| %1 | | | | | | × 開けない |"_qs.arg(name);
        return;
    }
    ++sweep.windows;
    sweep.windowsWithGrids += gridCount > 0 ? 1 : 0;
    if (lineColumns.empty()) {
        sweep.table << u"| %1 | 表 %2 枚 | (自由な文の列なし) | | | | |"_qs.arg(name).arg(gridCount);
    }
    for (const auto& [g, c] : lineColumns) {
        const bool again = show([&](platform::ui::Dialog& window) {
            const std::vector<controls::CExGrid*> grids = gridsOf(window);
            if (grids.size() != gridCount) {
                ADD_FAILURE() << "the window shown anew shows other grids";
                return;
            }
            controls::CExGrid& grid = *grids[g];
            const QString where = u"| %1 | 表 %2 | %3 |"_qs.arg(name).arg(g).arg(grid.column(c)->name);
            sweep.table << pasteOnOneCell(where, grid, c, sweep.swept);
        });
        EXPECT_TRUE(again) << "the window did not come again";
    }
}

// The menu's screens are dealt out among the shards; each sweeps what its screens show and open.
constexpr int kPasteShards = 2;

class PasteWhereAimedTest : public WalkedClassTest, public testing::WithParamInterface<int> {};

TEST_P(PasteWhereAimedTest, TwoLinesPastedOnOneCellOfFreeTextStayInThatCell) {
    ASSERT_TRUE(loginForTheWalk());
    EditWalk walk(walkFixture());
    const std::vector<ScreenRoute> menu = walk.menuScreens();
    ASSERT_FALSE(menu.empty());
    std::vector<ScreenRoute> routes;
    for (size_t i = 0; i < menu.size(); ++i) {
        if (static_cast<int>(i) % kPasteShards == GetParam()) {
            routes.push_back(menu[i]);
        }
    }
    const size_t menuRoutes = routes.size();
    PasteSweep sweep;
    sweep.table << u"| 画面・ダイアログ | 表 | 列 | 選んだ行 | 選んだセル | 他のセルの変化 | 判定 |"_qs
                << u"|---|---|---|---|---|---|---|"_qs;
    // The menu's screens, then the screens their commands and switches showed in their place (each once), each also
    // taken through its commands and switches, answered キャンセル, to find the dialogs and screens they show.
    for (size_t i = 0; i < routes.size(); ++i) {
        const ScreenRoute route = routes[i];
        const QString name = u"%1 %2"_qs.arg(route.templateId).arg(route.name.simplified());
        sweepWindow(
            name,
            [&](const std::function<void(platform::ui::Dialog&)>& inside) {
                platform::ui::Dialog* screen = walk.open(route);
                if (screen) {
                    inside(*screen);
                }
                return screen != nullptr;
            },
            sweep);
        if (platform::ui::Dialog* screen = walk.open(route)) {
            for (const WayOut& way : walk.waysOut(*screen)) {
                if ((way.kind == WayKind::Command || way.kind == WayKind::Switch) && !walk.takeAlone(route, way)) {
                    break;
                }
            }
        }
        walk.leave();
        for (const ScreenRoute& next : walk.shownInPlace()) {
            const auto same = [&](const ScreenRoute& r) { return r.templateId == next.templateId; };
            const bool known =
                std::any_of(menu.begin(), menu.end(), same) || std::any_of(routes.begin(), routes.end(), same);
            if (!known) {
                routes.push_back(next);
            }
        }
    }
    // The dialogs those commands opened over their screens.
    const std::vector<ModalRoute> modals = walk.modalsOpened();
    for (const ModalRoute& modal : modals) {
        // A dialog of a menu page is swept once, by the shard that has the page's first screen.
        const auto page = std::find_if(menu.begin(), menu.end(),
                                       [&](const ScreenRoute& r) { return r.templateId == modal.screen.templateId; });
        if (modal.onPage && page != menu.end() && (page - menu.begin()) % kPasteShards != GetParam()) {
            continue;
        }
        const QString name =
            u"%1 %2 (%3 の「%4」から)"_qs.arg(modal.templateId)
                .arg(modal.name.simplified(), QString::number(modal.screen.templateId), modal.opener.name.simplified());
        sweepWindow(
            name, [&](const std::function<void(platform::ui::Dialog&)>& inside) { return walk.inModal(modal, inside); },
            sweep);
        walk.leave();
    }
    // The opinion list keeps lines: the shard that has it found at least that column.
    const bool opinionList = std::any_of(routes.begin(), routes.end(), [](const ScreenRoute& r) {
        return r.templateId == support::screens::opinion::kTemplate;
    });
    if (opinionList) {
        EXPECT_GT(sweep.swept, 0) << "the opinion list's column was not swept";
    }
    QStringList summary{
        u"# 一つのセルへの二行の貼り付け (分割 %1/%2)"_qs.arg(GetParam() + 1).arg(kPasteShards), QString(),
        u"- 画面登録簿の画面: %1、メニューが示した画面: %2 (この分割: %3)、その場に示された画面: %4、開いたダイアログ: %5"_qs
            .arg(app::RegisteredScreenIds().size())
            .arg(menu.size())
            .arg(menuRoutes)
            .arg(routes.size() - menuRoutes)
            .arg(modals.size()),
        u"- 表のある画面・ダイアログ: %1 / %2、二行を貼り付けた列: %3"_qs.arg(sweep.windowsWithGrids)
            .arg(sweep.windows)
            .arg(sweep.swept),
        QString()};
    QFile file(testOutputFolder(kPasteSuite) + u"/paste-%1.md"_qs.arg(GetParam() + 1));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((summary + sweep.table).join(u'\n').toUtf8());
}

INSTANTIATE_TEST_SUITE_P(Shards, PasteWhereAimedTest, testing::Range(0, kPasteShards));

}  // namespace
}  // namespace tests
