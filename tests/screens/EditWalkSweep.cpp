// The walk's actions for the sweep: a command or a switch taken on a screen opened anew, a cell deleted, pasted onto
// or typed into, and the same in the dialogs the screens' commands open; each answered はい and ended by leaving the
// screen with はい, so that the archive read afterwards holds whatever the action did.
#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "controls/CExEdit.h"
#include "controls/grid/CExGrid.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/ui/Dialog.h"
#include "tests/screens/EditWalk.h"
#include "tests/support/ProgramFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <map>

namespace tests {

namespace {

// What a pasted text is made of: a free text or a line of text gets two lines, as a word processor copies them; a
// figure or a mark gets one value with the CR LF a spreadsheet cell copies after it.
const QString kPastedLines = u"貼り付けた一行目\r\n貼り付けた二行目"_qs;
// pressSave matches this as the start of a command's name, so a longer caption that begins with it
// counts as the save command too.
const QString kSaveCaption = u"保存"_qs;
// More presses than a switch and an edit leave steps for: an undo that stays on offer beyond them loops.
constexpr int kUndoPressesAtMost = 8;
// A grid of at most this many figures in a row shows one record's parts, each walked for the undo.
constexpr int kUndoColumnsAtMost = 8;

// The order matters a little: sweptCells keeps its choices in a map keyed by this, so a grid's
// cells come out as free text, text, figure, mark.
enum class Sort { FreeText, Text, Figure, Mark };

// Sorts a cell by what can be put into it; nullopt keeps it out of the sweep, as for a locked cell
// or the inner part of a merged one. The tests run from the most particular to the most general,
// and the first that holds decides.
std::optional<Sort> sortOf(const controls::GridCell& cell) {
    if (cell.type != controls::GridCellType::Text || cell.isLockedOrDisabled() || cell.isMergedInner()) {
        return std::nullopt;
    }
    // Asked before the flags below, so a cell without an editor is a mark even when it also
    // carries a limit or a free-text flag.
    if (cell.hasFlag(controls::kCellNoEditor)) {
        return Sort::Mark;
    }
    // Free text as the screen marks its column (an opinion that keeps lines, a sentence or wording kept on one), so
    // that a column of sentences added later is swept as one; any other text is a name, pasted on as a block.
    if (cell.hasFlag(controls::kCellFreeText) || cell.hasFlag(controls::kCellFreeTextLine)) {
        return Sort::FreeText;
    }
    // One limit alone is enough to make a figure; anotherValue fills in the bound that is missing.
    if (cell.hasFlag(controls::kCellDigits) || cell.hasLimit(controls::kLimitMinValue) ||
        cell.hasLimit(controls::kLimitMaxValue)) {
        return Sort::Figure;
    }
    return Sort::Text;
}

// A value the cell takes that it does not hold: another of its marks, a figure next to the one it holds.
QString anotherValue(const controls::GridCell& cell) {
    // A list of allowed values settles the matter and the limits are not looked at. With "A;B" in
    // the list, a cell holding A gets B; a list with nothing but the held value gives an empty
    // string.
    if (!cell.allowedValues.isEmpty()) {
        for (const QString& v : cell.allowedValues.split(u';', Qt::SkipEmptyParts)) {
            if (v != cell.text) {
                return v;
            }
        }
        return {};
    }
    // A bound the cell does not set is taken as 0 below and 100 above.
    const int low = cell.hasLimit(controls::kLimitMinValue) ? cell.limits.minValue : 0;
    const int high = cell.hasLimit(controls::kLimitMaxValue) ? cell.limits.maxValue : 100;
    bool number = false;
    const int held = cell.text.toInt(&number);
    // Neighbours come first, then the bounds. Within 0 to 100 a held 5 gives 4, a held 0 gives 1
    // because -1 is out of range, and a held 150 falls back to 0. Text that is no number can only
    // give the lower bound. When the one value in range is already held, the result is empty.
    for (const int v : {held - 1, held + 1, low, high}) {
        if ((number || v == low) && v >= low && v <= high && QString::number(v) != cell.text) {
            return QString::number(v);
        }
    }
    return {};
}

}  // namespace

QString describe(CellAction action) {
    switch (action) {
        case CellAction::Delete:
            return u"Delete"_qs;
        case CellAction::Paste:
            return u"貼り付け"_qs;
        case CellAction::Type:
            return u"入力"_qs;
    }
    return {};
}

// Scans the whole grid behind each grid target, so the row and column the target arrives with are
// replaced by those of the chosen cells. Empty cells are passed over, since deleting or pasting
// there would not touch held data. Each sort found yields its chosen cell and, where there is one
// further down, a last cell marked as such.
std::vector<SweptCell> EditWalk::sweptCells(platform::ui::Dialog& window) const {
    std::vector<SweptCell> cells;
    for (const EditTarget& target : editTargets(window)) {
        if (target.kind != EditKind::GridCell) {
            continue;
        }
        const auto* grid = dynamic_cast<const controls::CExGrid*>(find(window, target));
        if (!grid) {
            continue;
        }
        // Of each sort the first cell that holds data, on a row whose next row holds data too where there is one; and
        // the last cell of the sort that holds data.
        std::map<Sort, std::pair<SweptCell, bool>> chosen;
        for (int row = 0; row < grid->GetRowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                const controls::GridCell* cell = grid->GetCell(column, row);
                const std::optional<Sort> sort = cell ? sortOf(*cell) : std::nullopt;
                if (!sort || cell->text.isEmpty()) {
                    continue;
                }
                const controls::GridCell* next = grid->GetCell(column, row + 1);
                // The row below counts only when it holds data of the same sort, so that a pasted
                // second line would land on a cell of the same kind.
                const bool followed = next && !next->text.isEmpty() && sortOf(*next) == sort;
                SweptCell swept;
                swept.target = target;
                swept.target.column = column;
                swept.target.row = row;
                swept.target.direct = *sort == Sort::Mark;
                swept.column = grid->column(column) ? grid->column(column)->name : QString();
                swept.target.name = gridCellName(target.controlId, swept.column, row);
                swept.held = cell->text;
                swept.freeText = *sort == Sort::FreeText;
                swept.mark = *sort == Sort::Mark;
                swept.figure = *sort == Sort::Figure;
                const auto it = chosen.find(*sort);
                // The first cell found stands until one with a filled row below turns up, and that
                // one is never replaced. In a single column with rows 0, 3 and 4 filled, row 0 is
                // taken first and then gives way to row 3, which row 4 follows.
                if (it == chosen.end() || (!it->second.second && followed)) {
                    chosen[*sort] = {swept, followed};
                }
            }
        }
        for (const auto& [sort, first] : chosen) {
            cells.push_back(first.first);
            // The last row of the column holding data of the sort.
            for (int row = grid->GetRowCount() - 1; row > first.first.target.row; --row) {
                const controls::GridCell* cell = grid->GetCell(first.first.target.column, row);
                if (cell && !cell->text.isEmpty() && sortOf(*cell) == sort) {
                    // Copied from the chosen cell, since column and sort are the same; only the
                    // row, the name, the held text and the last mark differ. The loop stops above
                    // the chosen row, so a lone cell is not listed twice.
                    SweptCell last = first.first;
                    last.target.row = row;
                    last.target.name = gridCellName(target.controlId, last.column, row);
                    last.held = cell->text;
                    last.last = true;
                    cells.push_back(last);
                    break;
                }
            }
        }
    }
    return cells;
}

// Starts from the figure cells sweptCells chose and spreads each over the figures that hold data
// in its row. The last-row copies are skipped, so a column is not walked a second time for its
// lower end.
std::vector<SweptCell> EditWalk::undoCells(platform::ui::Dialog& window) const {
    std::vector<SweptCell> cells;
    for (const SweptCell& first : sweptCells(window)) {
        if (!first.figure || first.last) {
            continue;
        }
        const auto* grid = dynamic_cast<const controls::CExGrid*>(find(window, first.target));
        std::vector<SweptCell> row;
        for (int column = 0; grid && column < grid->columnCount(); ++column) {
            const controls::GridCell* cell = grid->GetCell(column, first.target.row);
            if (!cell || cell->text.isEmpty() || sortOf(*cell) != Sort::Figure) {
                continue;
            }
            SweptCell swept = first;
            swept.target.column = column;
            swept.column = grid->column(column) ? grid->column(column)->name : QString();
            swept.target.name = gridCellName(first.target.controlId, swept.column, first.target.row);
            swept.held = cell->text;
            row.push_back(swept);
        }
        // Eight figures in a row are all kept; nine are cut to the leftmost one, which need not be
        // the cell sweptCells chose.
        if (static_cast<int>(row.size()) > kUndoColumnsAtMost) {
            row.resize(1);
        }
        cells.insert(cells.end(), row.begin(), row.end());
    }
    return cells;
}

// The common end of the sweeps. It leaves by another band if a screen is still shown, collects
// what was asked on the way, and logs in again when the action closed the frame or the class, so
// that the next sweep has a program to work in.
void EditWalk::leaveSaying(SweepOutcome& outcome) {
    m_prompts.setAnswer(WalkAnswer::Yes);
    closeStrayWindows();
    if (frame()->isVisible() && frame()->IsClassOpen() && shownScreen()) {
        QApplication::setActiveWindow(frame());
        clickOtherBand();
        m_fixture.settle();
        closeStrayWindows();
    }
    // Gathered after leaving, so the questions raised by leaving are included, and before the
    // login below, so its own are not. The file answer is then dropped, lest a later action
    // inherit it.
    outcome.asked = m_prompts.questions();
    outcome.shown = m_prompts.shown();
    outcome.files = m_prompts.fileQuestions();
    m_prompts.setFileAnswer({});
    if (!frame()->isVisible() || !frame()->IsClassOpen()) {
        m_fixture.relogin();
    }
}

// Takes one way on a freshly opened screen and, if given, a second way after it. Prompts are
// cleared only once the screen is open, so the outcome holds what the action and the leaving
// asked, not what the opening did.
SweepOutcome EditWalk::sweepWay(const ScreenRoute& route, const WayOut& way, const WalkPrompter::FileAnswer& files,
                                const WayOut* then) {
    SweepOutcome outcome;
    platform::ui::Dialog* screen = open(route);
    if (!screen) {
        outcome.note = u"画面が開かない"_qs;
        return outcome;
    }
    if (!find(*screen, way)) {
        outcome.note = u"操作が見つからない"_qs;
        return outcome;
    }
    outcome.reached = true;
    QApplication::setActiveWindow(frame());
    m_prompts.clear();
    m_prompts.setAnswer(WalkAnswer::Yes);
    m_prompts.setFileAnswer(files);
    const auto* list = qobject_cast<const QComboBox*>(find(*screen, way));
    const int line = !list                                      ? -1
                     : list->currentIndex() + 1 < list->count() ? list->currentIndex() + 1
                                                                : list->currentIndex() - 1;
    const QString lineText = list && line >= 0 ? list->itemText(line) : QString();
    const WalkCase c{route, {}, WayIn::Keys, way, WalkAnswer::Yes};
    // Taking the way may destroy the screen; the guarded pointer then turns null, and the checks
    // below skip the second way and the undo button.
    QPointer<platform::ui::Dialog> shown(screen);
    // Points at a local, so it must be set back to null before this function returns.
    m_taking = &c;
    take(*screen, way);
    m_fixture.settle();
    m_taking = nullptr;
    noteShownInPlace(route, way, line, lineText);
    if (then && shown && shownScreen() == shown && find(*shown, *then)) {
        take(*shown, *then);
        m_fixture.settle();
    }
    // Must be read before leaveSaying, which moves away from the screen that owns the button.
    outcome.undoOffered = shown && shownScreen() == shown && offersUndo(*shown);
    leaveSaying(outcome);
    return outcome;
}

// Here the opening is itself the action, so the prompts are cleared before it and the questions it
// asks belong to the outcome.
SweepOutcome EditWalk::sweepOpen(const ScreenRoute& route) {
    SweepOutcome outcome;
    m_prompts.clear();
    m_prompts.setAnswer(WalkAnswer::Yes);
    outcome.reached = open(route) != nullptr;
    if (!outcome.reached) {
        outcome.note = u"画面が開かない"_qs;
        return outcome;
    }
    leaveSaying(outcome);
    return outcome;
}

// Does one action on a cell of a screen or a dialog; saving and leaving are the caller's part. The
// held value and the texts of the row are noted before anything is touched, so the caller can
// compare them with what is stored afterwards.
void EditWalk::actOnCell(platform::ui::Dialog& window, const SweptCell& swept, CellAction action,
                         SweepOutcome& outcome) {
    auto* grid = dynamic_cast<controls::CExGrid*>(find(window, swept.target));
    controls::GridCell* cell = grid ? grid->GetCell(swept.target.column, swept.target.row) : nullptr;
    if (!cell) {
        outcome.note = u"セルが見つからない"_qs;
        return;
    }
    outcome.reached = true;
    outcome.held = cell->text;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (const controls::GridCell* inRow = grid->GetCell(c, swept.target.row)) {
            outcome.rowTexts << inRow->text;
        }
    }
    if (action == CellAction::Type) {
        outcome.value = type(window, swept.target, WayIn::Keys);
        // Tab ends the edit that typing leaves open. It goes to whatever has the focus, which may
        // be the cell's editor, and to the grid only when nothing has.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid, Qt::Key_Tab);
        m_fixture.settle();
        return;
    }
    // Scrolled into view first, because the click point is worked out from where the cell then
    // lies.
    grid->EnsureCellVisible(swept.target.row, swept.target.column, 0);
    QTest::mouseClick(grid, Qt::LeftButton, {}, cellClickPoint(*grid, *cell));
    QApplication::processEvents();
    if (grid->editedCell()) {
        // The cell is chosen, not edited: what the key does to a chosen cell is swept.
        QTest::keyClick(grid->editor(), Qt::Key_Escape);
        QApplication::processEvents();
    }
    if (action == CellAction::Delete) {
        QTest::keyClick(grid, Qt::Key_Delete);
    } else {
        // Free text and plain text get the two lines; a figure or mark gets a new value with the
        // line break, so a figure holding 5 with no limits set gets "4" and CR LF.
        outcome.value =
            swept.freeText || (!swept.figure && !swept.mark) ? kPastedLines : anotherValue(*cell) + u"\r\n"_qs;
        if (!platform::clipboard::setText(outcome.value)) {
            outcome.note = u"クリップボードに置けない"_qs;
            return;
        }
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    }
    m_fixture.settle();
}

// Takes the first command whose name starts with the save caption and tells whether there was one.
// Without one, the edit is left to the question asked on leaving.
bool EditWalk::pressSave(platform::ui::Dialog& window) {
    for (const WayOut& way : waysOut(window)) {
        if (way.kind == WayKind::Command && way.name.startsWith(kSaveCaption)) {
            take(window, way);
            m_fixture.settle();
            return true;
        }
    }
    return false;
}

bool EditWalk::offersUndo(platform::ui::Dialog& window) {
    const auto* button = window.itemAs<QAbstractButton>(app::kUndoButton);
    return button && button->isVisible() && button->isEnabled();
}

// Acts on the cell, saves if the same screen is still shown, then leaves. The undo button is read
// before saving, so it tells what the action alone left on offer.
SweepOutcome EditWalk::sweepCell(const ScreenRoute& route, const SweptCell& cell, CellAction action) {
    SweepOutcome outcome;
    QPointer<platform::ui::Dialog> screen(open(route));
    if (!screen) {
        outcome.note = u"画面が開かない"_qs;
        return outcome;
    }
    QApplication::setActiveWindow(frame());
    m_prompts.clear();
    m_prompts.setAnswer(WalkAnswer::Yes);
    actOnCell(*screen, cell, action, outcome);
    if (outcome.reached && screen && shownScreen() == screen) {
        outcome.undoOffered = offersUndo(*screen);
        pressSave(*screen);
    }
    leaveSaying(outcome);
    return outcome;
}

// Types into the cell, takes the switch, presses undo until it is no longer offered or the limit
// is met, then saves what the undo left. The order is the point: undo is tried across a switch
// made after the edit.
SweepOutcome EditWalk::sweepUndo(const ScreenRoute& route, const SweptCell& cell, const WayOut& switchWay) {
    SweepOutcome outcome;
    QPointer<platform::ui::Dialog> screen(open(route));
    if (!screen) {
        outcome.note = u"画面が開かない"_qs;
        return outcome;
    }
    QApplication::setActiveWindow(frame());
    m_prompts.clear();
    m_prompts.setAnswer(WalkAnswer::Yes);
    actOnCell(*screen, cell, CellAction::Type, outcome);
    if (outcome.value.isEmpty() || !screen || !find(*screen, switchWay)) {
        // actOnCell has already set this to true for a cell it found, so it is taken back when
        // nothing was typed or the switch is gone. The screen is still left in the usual way,
        // since an edit may be pending.
        outcome.reached = false;
        outcome.note = outcome.value.isEmpty() ? u"入力を受け付けない"_qs : u"切替が見つからない"_qs;
        leaveSaying(outcome);
        return outcome;
    }
    take(*screen, switchWay);
    m_fixture.settle();
    if (screen && shownScreen() == screen) {
        for (int i = 0; i < kUndoPressesAtMost && offersUndo(*screen); ++i) {
            PressButton(*screen, app::kUndoButton);
            m_fixture.settle();
        }
        pressSave(*screen);
    }
    leaveSaying(outcome);
    return outcome;
}

// Lists what can be swept in a dialog without acting on it: commands and switches are added to the
// caller's list, while the cells replace it. The dialog is hidden and answered as cancelled once
// read.
bool EditWalk::readModalForSweep(const ModalRoute& modal, std::vector<WayOut>& commands,
                                 std::vector<SweptCell>& cells) {
    const bool opened = withModal(modal, [&](platform::ui::Dialog& dialog) {
        for (const WayOut& way : waysOut(dialog)) {
            if (way.kind == WayKind::Command || way.kind == WayKind::Switch) {
                commands.push_back(way);
            }
        }
        cells = sweptCells(dialog);
        dialog.hide();
        return platform::ui::IDCANCEL;
    });
    closeStrayWindows();
    return opened;
}

// The dialog's counterpart of sweepWay, run inside the callback while the dialog is open. Clearing
// the prompts there keeps out the questions asked on the way to opening it.
SweepOutcome EditWalk::sweepModalWay(const ModalRoute& modal, const WayOut& way, const WalkPrompter::FileAnswer& files,
                                     const WayOut* then) {
    SweepOutcome outcome;
    const bool opened = withModal(modal, [&](platform::ui::Dialog& dialog) {
        if (!find(dialog, way)) {
            outcome.note = u"操作が見つからない"_qs;
            dialog.hide();
            return platform::ui::IDCANCEL;
        }
        outcome.reached = true;
        m_prompts.clear();
        m_prompts.setAnswer(WalkAnswer::Yes);
        m_prompts.setFileAnswer(files);
        takeInDialog(dialog, way);
        m_fixture.settle();
        if (then && dialog.isVisible() && find(dialog, *then)) {
            takeInDialog(dialog, *then);
            m_fixture.settle();
        }
        // A way that closed the dialog passes on the dialog's own result; one that left it open is
        // ended as a cancel, so the screen behind takes nothing from it.
        if (dialog.isVisible()) {
            dialog.hide();
            return platform::ui::IDCANCEL;
        }
        return dialog.result();
    });
    if (!opened) {
        outcome.note = u"ダイアログが開かない"_qs;
    }
    leaveSaying(outcome);
    return outcome;
}

// As sweepCell, but the given closing way stands in place of the save command, and it is taken
// only when the cell was found. A dialog still open after it is cancelled.
SweepOutcome EditWalk::sweepModalCell(const ModalRoute& modal, const SweptCell& cell, CellAction action,
                                      const WayOut& closing) {
    SweepOutcome outcome;
    const bool opened = withModal(modal, [&](platform::ui::Dialog& dialog) {
        m_prompts.clear();
        m_prompts.setAnswer(WalkAnswer::Yes);
        actOnCell(dialog, cell, action, outcome);
        if (outcome.reached) {
            takeInDialog(dialog, closing);
            m_fixture.settle();
        }
        if (dialog.isVisible()) {
            dialog.hide();
            return platform::ui::IDCANCEL;
        }
        return dialog.result();
    });
    if (!opened) {
        outcome.note = u"ダイアログが開かない"_qs;
    }
    leaveSaying(outcome);
    return outcome;
}

}  // namespace tests
