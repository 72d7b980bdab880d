#include "controls/grid/CExGrid.h"
#include "controls/grid/GridClipboardText.h"
#include "controls/grid/GridMessages.h"
#include "controls/grid/GridTexts.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/text/PastedLine.h"

#include <algorithm>
#include <limits>
#include <set>

namespace controls {

namespace {

constexpr int kOutsideOrLocked = 0x1;
constexpr int kRefusedByCell = 0x2;

// What a text cell takes of a pasted field: a cell that holds one line takes the field's first line that holds
// something, as its one-line editor takes a pasted text, and a blank field empties it, as the blank cell of a copied
// block was empty.
QString pastedValue(const GridCell& cell, const QString& field) {
    if (cell.hasFlag(kCellFreeText)) {
        return field;
    }
    return platform::text::PastedLine(field).value_or(QString());
}

}  // namespace

QString CExGrid::CopyText() const {
    std::vector<CopyItem> items;
    items.reserve(m_selection.size());
    for (const GridCell* cell : m_selection) {
        items.push_back({cell->column->positionOf(cell), cell->column->index, CopyField(*cell)});
    }
    return BuildCopyText(std::move(items));
}

bool CExGrid::OnCopy() {
    if (m_selection.empty() || !platform::clipboard::setText(CopyText())) {
        return false;
    }
    ShowStatusText(QString::fromUtf16(gridtext::kCopied));
    return true;
}

int CExGrid::PasteText(const QString& text) {
    // An empty clipboard changes nothing: no cell emptied, no check box moved, no undo step. Any other text is a
    // block, blank fields included: a blank field empties its text or list cell and leaves a check box as it is.
    std::vector<PasteField> fields = ParsePasteText(text);
    if (m_selection.empty() || m_columns.empty() || fields.empty()) {
        return 0;
    }
    // The paste goes where the teacher aimed it. Several chosen cells are the range the block fills from its top
    // left, and nothing past them is written. One chosen cell is where the block starts, as far as the grid goes (a
    // column of names or figures copied from a workbook goes down from it), but a cell of free text (another pupil's
    // opinion, the next sentence or wording) is written only when it is the one chosen: it takes lines of text as its
    // editor does (whole where it keeps several lines, the first that holds something where it keeps one), and only
    // cells as a spreadsheet writes them (tabs between cells, quotes around a cell of several lines) spread from it.
    const bool oneCell = m_selection.size() == 1;
    int firstRow = std::numeric_limits<int>::max();
    int firstColumn = std::numeric_limits<int>::max();
    for (const GridCell* each : m_selection) {
        firstRow = std::min(firstRow, each->column->positionOf(each));
        firstColumn = std::min(firstColumn, each->column->index);
    }
    const GridCell* anchor = m_selection.front();
    const std::set<const GridCell*> chosen(m_selection.begin(), m_selection.end());
    const auto freeText = [](const GridCell& cell) {
        return cell.type == GridCellType::Text && (cell.hasFlag(kCellFreeText) || cell.hasFlag(kCellFreeTextLine));
    };
    const auto aimedAt = [&](const GridCell* cell) {
        return oneCell ? cell == anchor || !freeText(*cell) : chosen.contains(cell);
    };
    if (oneCell && freeText(*anchor) && IsOneTextOfLines(fields)) {
        fields = {{0, 0, WholePastedText(text), false}};
    }
    const int width = static_cast<int>(m_columns.size()) - firstColumn;
    int height = 0;
    for (int i = firstColumn; i < static_cast<int>(m_columns.size()); ++i) {
        if (const GridColumn* each = column(i)) {
            height = std::max(height, each->cellCount() - firstRow);
        }
    }

    const bool wasRunning = m_pasteRunning;
    m_pasteRunning = true;
    // The paste's own step opens with its first change, so that check-box changes join it as they happen; a paste
    // that changes nothing leaves the steps, the redo ones included, as they were.
    bool stepOpen = false;
    const auto record = [&](const GridUndoList& change) {
        if (change.empty()) {
            return;
        }
        stepOpen ? AppendUndoStep(change) : PushUndoStep(change);
        stepOpen = true;
    };
    GridUndoList textRecords;
    int refused = 0;
    for (const PasteField& field : fields) {
        if (field.column >= width || field.row >= height) {
            refused |= kOutsideOrLocked;
            continue;
        }
        GridCell* cell = GetCell(firstColumn + field.column, firstRow + field.row);
        if (!cell) {
            continue;
        }
        if (cell->isLockedOrDisabled() || !aimedAt(cell)) {
            refused |= kOutsideOrLocked;
            continue;
        }
        // Only the start of a field longer than any cell reads came through: no cell takes part of a value.
        if (field.cut) {
            refused |= kRefusedByCell;
            continue;
        }
        if (cell->type == GridCellType::Text) {
            if (!SetCellValue(cell, pastedValue(*cell, field.value), std::nullopt, false, true, false, &textRecords)) {
                refused |= kRefusedByCell;
            }
        } else if (cell->type == GridCellType::List) {
            // One of the list's own values, or none.
            const QString value = platform::text::PastedLine(field.value).value_or(QString());
            if (value.isEmpty() || cell->reading.split(u';', Qt::SkipEmptyParts).contains(value)) {
                SetCellValue(cell, value, std::nullopt, false, true, false, &textRecords);
            } else {
                refused |= kRefusedByCell;
            }
        } else if (cell->type == GridCellType::CheckBox && cell->isCheckActive()) {
            // The state pasted, told as a click only when it changes the box: a screen that toggles its own record
            // on the click (a lock) then follows the box, whatever it held before.
            const std::optional<bool> checked = field.value == QString(kClipChecked)     ? std::optional(true)
                                                : field.value == QString(kClipUnchecked) ? std::optional(false)
                                                                                         : std::nullopt;
            if (!checked) {
                if (!platform::text::IsBlankPaste(field.value)) {
                    refused |= kRefusedByCell;
                }
                continue;
            }
            if (*checked != cell->isChecked()) {
                GridUndoList change;
                SetCellValue(cell, QString::fromUtf16(*checked ? kCheckedActive : kUncheckedActive), std::nullopt,
                             false, true, false, &change);
                record(change);
                notifyCell(WM_EXGRID_CELLCLICK, cell, cell->hasFlag(kCellPostClick));
            }
        }
    }
    record(textRecords);
    notify(WM_EXGRID_EDITDONE);
    m_pasteRunning = wasRunning;
    return refused;
}

bool CExGrid::OnPaste() {
    const std::optional<QString> text = platform::clipboard::text();
    if (!text) {
        return false;
    }
    const int refused = PasteText(*text);
    HideCellControls();
    Refresh(3);
    if (refused) {
        showMessage(QString::fromUtf16(gridtext::kNotPasted), platform::ui::MessageIcon::Information);
    }
    return true;
}

void CExGrid::OnMenuCallerItem() {
    notify(WM_EXGRID_MENUCOMMAND);
}

}  // namespace controls
