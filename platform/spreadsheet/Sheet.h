#pragma once

#include "platform/spreadsheet/Cell.h"
#include "platform/spreadsheet/CellRange.h"
#include "platform/spreadsheet/PassThrough.h"
#include "platform/spreadsheet/Picture.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform::spreadsheet {

class StyleTable;
struct CellStyle;

struct RowFormat {
    std::optional<double> height;  // points
    int style = -1;                // -1: the row has no format of its own
    bool hidden = false;
    int outline = 0;
    bool operator==(const RowFormat&) const = default;
};

struct ColumnFormat {
    std::optional<double> width;  // the file's width: characters plus padding, see SheetGeometry
    int style = -1;
    bool hidden = false;
    int outline = 0;
    bool operator==(const ColumnFormat&) const = default;
};

// A cell of a row with its column.
struct ColumnCell {
    int column = 0;
    Cell cell;
};

// One worksheet: cells by position, row and column formats, merged areas, pictures, and what a read file held
// that the engine does not model.
class Sheet {
public:
    // A row's cells in column order. Rows keep their cells together, so a read fills each row's block in order
    // instead of making a node per cell.
    using CellRow = std::vector<ColumnCell>;
    // The rows that hold cells, in order; no row is empty.
    using CellRows = std::map<int, CellRow>;
    using StyleChange = std::function<void(CellStyle&)>;

    explicit Sheet(QString name);

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    static quint64 key(int row, int column) { return (quint64(row) << 15) | quint64(column); }
    static int rowOf(quint64 key) { return int(key >> 15); }
    static int columnOf(quint64 key) { return int(key & 0x7fff); }

    const CellRows& cellRows() const { return m_cells; }
    const Cell* find(int row, int column) const;
    // The cell, made with the format the position shows (row, then column format) when it had none.
    Cell& touch(int row, int column);
    void erase(int row, int column);
    // A row's cells read from a file, which lists rows in order and a row's cells in column order.
    void appendReadRow(int row, CellRow&& cells) {
        if (!cells.empty()) {
            m_cells.emplace_hint(m_cells.end(), row, std::move(cells));
        }
    }
    // The format index shown at a position: the cell's, else its row's, else its column's, else 0.
    int styleAt(int row, int column) const;

    // The smallest block holding every cell with a value or a format and every merged area; A1 when none.
    CellRange usedRange() const;

    // Applies a change of format to every cell of the block. Whole rows and whole columns change the row or
    // column format and the cells that exist in them. False when the block would make more cells than one
    // operation may.
    bool changeStyle(const CellRange& range, StyleTable& styles, const StyleChange& change);
    // The same for the cells of the block that exist already; no cell is made.
    void changeExistingStyle(const CellRange& range, StyleTable& styles, const StyleChange& change);

    const std::vector<CellRange>& merges() const { return m_merges; }
    // Merges the block, dropping the merged areas it overlaps and every value but the top-left one.
    void merge(const CellRange& range);
    // Undoes every merged area that overlaps the block.
    void unmerge(const CellRange& range);
    std::optional<CellRange> mergeAt(int row, int column) const;
    void addMergeAsRead(const CellRange& range) { m_merges.push_back(range); }

    std::map<int, RowFormat>& rows() { return m_rows; }
    const std::map<int, RowFormat>& rows() const { return m_rows; }
    RowFormat row(int row) const;

    // Column formats as runs: each key starts a run that lasts until the next key.
    const std::map<int, ColumnFormat>& columnRuns() const { return m_columns; }
    ColumnFormat column(int column) const;
    void setColumns(int first, int last, const std::function<void(ColumnFormat&)>& change);

    double defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(double points) { m_defaultRowHeight = points; }
    double defaultColumnWidth() const { return m_defaultColumnWidth; }
    void setDefaultColumnWidth(double fileWidth) { m_defaultColumnWidth = fileWidth; }

    std::vector<Picture>& pictures() { return m_pictures; }
    const std::vector<Picture>& pictures() const { return m_pictures; }

    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }

    // What a read file held that the engine keeps without modelling it: of the sheet's part and of its drawing
    // (the drawing's elements are its anchors other than pictures).
    PassXml& pass() { return m_pass; }
    const PassXml& pass() const { return m_pass; }
    PassXml& drawingPass() { return m_drawingPass; }
    const PassXml& drawingPass() const { return m_drawingPass; }

private:
    void changeCells(const CellRange& range, const std::function<int(int)>& restyle);
    int rowOrColumnStyle(int row, int column) const;

    QString m_name;
    bool m_hidden = false;
    CellRows m_cells;
    std::map<int, RowFormat> m_rows;
    std::map<int, ColumnFormat> m_columns;
    std::vector<CellRange> m_merges;
    std::vector<Picture> m_pictures;
    double m_defaultRowHeight;
    double m_defaultColumnWidth;
    PassXml m_pass;
    PassXml m_drawingPass;
};

}  // namespace platform::spreadsheet
