/*
 * Defines, finds, renumbers and deletes columns. The map by name owns each column, and an array of
 * raw pointers, rebuilt from the map whenever a column is added or deleted, gives access by index.
 * Slots of that array may be null, so code walking it has to test each entry.
 */
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridTexts.h"

#include <algorithm>

namespace controls {

namespace {

constexpr int kNarrowColumnChars = 52;

}  // namespace

// A name that is too long or already defined is reported; a negative or occupied index, or a full
// grid, is refused silently, so a caller cannot tell from the call itself that nothing was added.
void CExGrid::DefineColumn(const QString& name, int index, int width, GridCellType type, int defaultFlags,
                           const std::optional<QFont>& font) {
    if (name.size() > kMaxColumnName) {
        showMessage(QString::fromUtf16(gridtext::kColumnNameTooLong), platform::ui::MessageIcon::None);
        return;
    }
    if (m_columnsByName.count(name)) {
        showMessage(QString::fromUtf16(gridtext::kColumnNameDefined), platform::ui::MessageIcon::Stop);
        return;
    }
    // The index array relies on every column having an index of its own.
    if (columnCount() >= kMaxColumns || index < 0 || column(index)) {
        return;
    }
    auto record = std::make_unique<GridColumn>();
    record->name = name;
    record->index = index;
    record->width = width;
    record->type = type;
    record->defaultFlags = defaultFlags;
    record->font = font ? font : m_defaultColumnFont;
    m_columnsByName.emplace(name, std::move(record));
    RebuildColumnIndex();
    m_relayout = true;
}

// The number becomes the column's name, not its place: number 12 at index 3 is found as "12" or by
// index 3.
void CExGrid::DefineNumberedColumn(int number, int index, int width, int defaultFlags) {
    DefineColumn(QString::number(number), index, width, GridCellType::Text, defaultFlags);
}

int CExGrid::GetColumnIndex(const QString& name) const {
    const GridColumn* found = column(name);
    return found ? found->index : -1;
}

GridColumn* CExGrid::column(const QString& name) const {
    const auto it = m_columnsByName.find(name);
    return it == m_columnsByName.end() ? nullptr : it->second.get();
}

GridColumn* CExGrid::column(int index) const {
    return index >= 0 && index < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(index)] : nullptr;
}

// The array reaches up to the highest index in use: columns at 0 and 3 give four slots, with 1 and
// 2 null. Without columns it is empty.
void CExGrid::RebuildColumnIndex() {
    int slotCount = 0;
    for (const auto& [name, record] : m_columnsByName) {
        slotCount = std::max(slotCount, record->index + 1);
    }
    m_columns.assign(static_cast<size_t>(slotCount), nullptr);
    for (const auto& [name, record] : m_columnsByName) {
        m_columns[static_cast<size_t>(record->index)] = record.get();
    }
}

void CExGrid::SetColumnGroup(const QString& name, int group) {
    if (GridColumn* found = column(name)) {
        found->group = group;
    }
}

// True also comes back for an unknown name, since the column is absent either way.
bool CExGrid::DeleteColumn(const QString& name) {
    const auto it = m_columnsByName.find(name);
    if (it == m_columnsByName.end()) {
        return true;
    }
    endEdit();
    ClearSelection();
    SetDragPreview(false);
    std::vector<const GridCell*> cells;
    for (const auto& cell : it->second->cells) {
        cells.push_back(cell.get());
    }
    // The grid's pointers go first, because this walks the index array, which would hold a dead
    // column once the map entry is erased.
    forgetCells(cells);
    m_columnsByName.erase(it);

    // The remaining columns close the gap in their old order.
    std::vector<GridColumn*> ordered;
    for (const auto& [columnName, record] : m_columnsByName) {
        ordered.push_back(record.get());
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const GridColumn* a, const GridColumn* b) { return a->index < b->index; });
    // Every gap closes, not just the new one: of indexes 0, 2, 5 and 7, deleting 2 leaves 0, 1 and
    // 2. Each cell carries its own copy of the index, so it is renumbered too.
    for (size_t i = 0; i < ordered.size(); ++i) {
        ordered[i]->index = static_cast<int>(i);
        for (const auto& cell : ordered[i]->cells) {
            cell->columnIndex = static_cast<int>(i);
        }
    }
    RebuildColumnIndex();
    m_current = nullptr;
    m_secondClick = nullptr;
    m_relayout = true;
    m_changedCells.clear();
    return true;
}

void CExGrid::LimitColumnTo52Chars(const QString& name) {
    SetInputLimit(nullptr, kLimitMaxChars | kLimitCut, kNarrowColumnChars, column(name), nullptr);
}

// Looks the column up by the number as its name, as DefineNumberedColumn stores it, not by index.
// A read-only grid keeps its insets.
void CExGrid::SetColumnInsets(int number, int left, int right) {
    GridColumn* found = column(QString::number(number));
    if (m_readOnly || !found) {
        return;
    }
    found->leftInset = left;
    found->rightInset = right;
}

}  // namespace controls
