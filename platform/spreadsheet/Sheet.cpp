#include "platform/spreadsheet/Sheet.h"

#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/StyleTable.h"

#include <algorithm>
#include <unordered_map>

namespace platform::spreadsheet {

namespace {

// A change of format applied to many cells: each format met is changed once.
class Restyler {
public:
    Restyler(StyleTable& styles, const Sheet::StyleChange& change) : m_styles(styles), m_change(change) {}
    int operator()(int from) {
        const auto found = m_done.find(from);
        if (found != m_done.end()) {
            return found->second;
        }
        CellStyle style = m_styles.at(from);
        m_change(style);
        const int to = m_styles.intern(style);
        m_done.emplace(from, to);
        return to;
    }

private:
    StyleTable& m_styles;
    const Sheet::StyleChange& m_change;
    std::unordered_map<int, int> m_done;
};

}  // namespace

Sheet::Sheet(QString name)
    : m_name(std::move(name)),
      m_defaultRowHeight(kDefaultRowHeightPoints),
      m_defaultColumnWidth(fileWidthFromCharacters(kDefaultColumnCharacters)) {}

namespace {

// The first cell of a row at or after a column.
template <typename Row>
auto cellAtOrAfter(Row& row, int column) {
    return std::lower_bound(row.begin(), row.end(), column,
                            [](const ColumnCell& cell, int wanted) { return cell.column < wanted; });
}

}  // namespace

const Cell* Sheet::find(int row, int column) const {
    const auto cells = m_cells.find(row);
    if (cells == m_cells.end()) {
        return nullptr;
    }
    const auto found = cellAtOrAfter(cells->second, column);
    return found != cells->second.end() && found->column == column ? &found->cell : nullptr;
}

Cell& Sheet::touch(int row, int column) {
    auto cells = m_cells.lower_bound(row);
    if (cells != m_cells.end() && cells->first == row) {
        const auto found = cellAtOrAfter(cells->second, column);
        if (found != cells->second.end() && found->column == column) {
            return found->cell;
        }
    }
    // The position has no cell, so it shows its row's or column's format, which the new cell takes.
    const int style = rowOrColumnStyle(row, column);
    if (cells == m_cells.end() || cells->first != row) {
        cells = m_cells.emplace_hint(cells, row, CellRow());
    }
    CellRow& cellRow = cells->second;
    const auto made = cellRow.insert(cellAtOrAfter(cellRow, column), ColumnCell{column, Cell()});
    made->cell.style = style;
    return made->cell;
}

void Sheet::erase(int row, int column) {
    const auto cells = m_cells.find(row);
    if (cells == m_cells.end()) {
        return;
    }
    const auto found = cellAtOrAfter(cells->second, column);
    if (found != cells->second.end() && found->column == column) {
        cells->second.erase(found);
        if (cells->second.empty()) {
            m_cells.erase(cells);
        }
    }
}

int Sheet::styleAt(int row, int column) const {
    if (const Cell* cell = find(row, column)) {
        return cell->style;
    }
    return rowOrColumnStyle(row, column);
}

int Sheet::rowOrColumnStyle(int row, int column) const {
    const auto rowFormat = m_rows.find(row);
    if (rowFormat != m_rows.end() && rowFormat->second.style >= 0) {
        return rowFormat->second.style;
    }
    const int columnStyle = this->column(column).style;
    return columnStyle >= 0 ? columnStyle : 0;
}

CellRange Sheet::usedRange() const {
    if (m_cells.empty() && m_merges.empty()) {
        return CellRange::cell(1, 1);
    }
    CellRange used{kMaxRows, kMaxColumns, 1, 1};
    for (const auto& [row, cells] : m_cells) {
        for (const ColumnCell& placed : cells) {
            if (!placed.cell.holdsValue() && placed.cell.style == 0) {
                continue;
            }
            used.top = std::min(used.top, row);
            used.bottom = std::max(used.bottom, row);
            used.left = std::min(used.left, placed.column);
            used.right = std::max(used.right, placed.column);
        }
    }
    for (const CellRange& area : m_merges) {
        used.top = std::min(used.top, area.top);
        used.bottom = std::max(used.bottom, area.bottom);
        used.left = std::min(used.left, area.left);
        used.right = std::max(used.right, area.right);
    }
    if (used.top > used.bottom) {
        return CellRange::cell(1, 1);
    }
    return used;
}

void Sheet::changeCells(const CellRange& range, const std::function<int(int)>& restyle) {
    for (auto cells = m_cells.lower_bound(range.top); cells != m_cells.end() && cells->first <= range.bottom; ++cells) {
        for (auto placed = cellAtOrAfter(cells->second, range.left);
             placed != cells->second.end() && placed->column <= range.right; ++placed) {
            placed->cell.style = restyle(placed->cell.style);
        }
    }
}

bool Sheet::changeStyle(const CellRange& range, StyleTable& styles, const StyleChange& change) {
    Restyler restyle(styles, change);
    if (range.wholeColumns()) {
        qint64 crossings = 0;
        for (const auto& [index, format] : m_rows) {
            crossings += format.style >= 0 ? range.columns() : 0;
        }
        if (crossings > kMaxCellsPerOperation) {
            return false;
        }
        // Rows with a format of their own show it over the column's: their crossings become cells.
        for (const auto& [index, format] : m_rows) {
            if (format.style >= 0) {
                for (int column = range.left; column <= range.right; ++column) {
                    touch(index, column);
                }
            }
        }
        changeCells(range, std::ref(restyle));
        setColumns(range.left, range.right,
                   [&](ColumnFormat& format) { format.style = restyle(std::max(format.style, 0)); });
        return true;
    }
    if (range.wholeRows()) {
        changeCells(range, std::ref(restyle));
        for (int row = range.top; row <= range.bottom; ++row) {
            RowFormat& format = m_rows[row];
            format.style = restyle(std::max(format.style, 0));
        }
        return true;
    }
    if (range.cellCount() > kMaxCellsPerOperation) {
        return false;
    }
    for (int row = range.top; row <= range.bottom; ++row) {
        for (int column = range.left; column <= range.right; ++column) {
            Cell& cell = touch(row, column);
            cell.style = restyle(cell.style);
        }
    }
    return true;
}

void Sheet::changeExistingStyle(const CellRange& range, StyleTable& styles, const StyleChange& change) {
    Restyler restyle(styles, change);
    changeCells(range, std::ref(restyle));
}

void Sheet::merge(const CellRange& range) {
    unmerge(range);
    m_merges.push_back(range);
    for (auto cells = m_cells.lower_bound(range.top); cells != m_cells.end() && cells->first <= range.bottom; ++cells) {
        for (auto placed = cellAtOrAfter(cells->second, range.left);
             placed != cells->second.end() && placed->column <= range.right; ++placed) {
            if (!(cells->first == range.top && placed->column == range.left)) {
                placed->cell.clearValue();
            }
        }
    }
}

void Sheet::unmerge(const CellRange& range) {
    std::erase_if(m_merges, [&](const CellRange& area) { return area.intersects(range); });
}

std::optional<CellRange> Sheet::mergeAt(int row, int column) const {
    for (const CellRange& area : m_merges) {
        if (area.contains(row, column)) {
            return area;
        }
    }
    return std::nullopt;
}

RowFormat Sheet::row(int row) const {
    const auto found = m_rows.find(row);
    return found == m_rows.end() ? RowFormat{} : found->second;
}

ColumnFormat Sheet::column(int column) const {
    auto run = m_columns.upper_bound(column);
    if (run == m_columns.begin()) {
        return {};
    }
    return std::prev(run)->second;
}

void Sheet::setColumns(int first, int last, const std::function<void(ColumnFormat&)>& change) {
    first = std::clamp(first, 1, kMaxColumns);
    last = std::clamp(last, first, kMaxColumns);
    const auto split = [&](int at) {
        if (at <= kMaxColumns && !m_columns.contains(at)) {
            const ColumnFormat format = column(at);
            m_columns.emplace(at, format);
        }
    };
    split(first);
    split(last + 1);
    for (auto run = m_columns.find(first); run != m_columns.end() && run->first <= last; ++run) {
        change(run->second);
    }
    // Neighbouring runs that came out equal become one.
    ColumnFormat previous;
    for (auto run = m_columns.begin(); run != m_columns.end();) {
        if (run->second == previous) {
            run = m_columns.erase(run);
        } else {
            previous = run->second;
            ++run;
        }
    }
}

}  // namespace platform::spreadsheet
