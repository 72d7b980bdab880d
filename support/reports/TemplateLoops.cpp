/*
 * Turns a template sheet with one marked block into a sheet with one block per pupil, and tells
 * afterwards which pupil a cell refers to. ExpandLoopRegion finds the markers, removes their rows
 * or columns and inserts copies behind the block; PupilIndexOfCell then works from the LoopRegion
 * it returned, so both must count the region alike. Marker positions and the region count from 1,
 * while sheet indexes and the cells asked about count from 0.
 */
#include "support/reports/TemplateLoops.h"

#include <algorithm>

namespace support {

namespace {

using reports::ExcelCell;
using reports::LoopRegion;
using reports::TemplateSheet;

struct Markers {
    int kind = kNoLoop;
    int start = -1;  // from 1
    int end = -1;    // from 1
};

// The sheet is scanned row by row to its end, so of several start markers the last one decides
// kind and start. Both end positions are kept apart until then, because only the one of the
// start's direction counts, wherever it stands in the scan.
Markers findMarkers(const TemplateSheet& sheet) {
    Markers m;
    int verticalEnd = -1;
    int horizontalEnd = -1;
    for (size_t r = 0; r < sheet.size(); ++r) {
        for (size_t c = 0; c < sheet[r].size(); ++c) {
            const QString& text = sheet[r][c].value;
            if (text == u"$LoopVertStart$") {
                m = {kVerticalLoop, static_cast<int>(r) + 1, m.end};
            } else if (text == u"$LoopVertEnd$") {
                verticalEnd = static_cast<int>(r) + 1;
            } else if (text == u"$LoopHorzStart$") {
                m = {kHorizontalLoop, static_cast<int>(c) + 1, m.end};
            } else if (text == u"$LoopHorzEnd$") {
                horizontalEnd = static_cast<int>(c) + 1;
            }
        }
    }
    m.end = m.kind == kVerticalLoop ? verticalEnd : horizontalEnd;
    return m;
}

// A copy of a block cell: a merge it starts or belongs to starts at its source's place.
ExcelCell copiedCell(const ExcelCell& source, int row, int column) {
    ExcelCell copy = source;
    if (copy.mergeOrigin || copy.merged) {
        copy.mergeOriginRow = row;
        copy.mergeOriginColumn = column;
    }
    return copy;
}

void removeRow(TemplateSheet& sheet, int index) {
    if (index < 0 || index >= static_cast<int>(sheet.size())) {
        return;
    }
    sheet.erase(sheet.begin() + index);
    for (size_t r = static_cast<size_t>(index); r < sheet.size(); ++r) {
        for (ExcelCell& cell : sheet[r]) {
            if (cell.mergeOriginRow > 0) {
                --cell.mergeOriginRow;
            }
        }
    }
}

void removeColumn(std::vector<ExcelCell>& row, int index) {
    // Rows hold their own number of cells, so a row too short to reach the marker's column is left
    // as it is.
    if (index < 0 || index >= static_cast<int>(row.size())) {
        return;
    }
    row.erase(row.begin() + index);
    for (size_t c = static_cast<size_t>(index); c < row.size(); ++c) {
        if (row[c].mergeOriginColumn > 0) {
            --row[c].mergeOriginColumn;
        }
    }
}

void repeatRows(TemplateSheet& sheet, int first, int count, int copies) {
    // The block is copied out before anything is inserted, since growing the sheet would
    // invalidate the rows being read.
    TemplateSheet block;
    for (int r = first; r < first + count && r < static_cast<int>(sheet.size()); ++r) {
        std::vector<ExcelCell> row;
        for (size_t c = 0; c < sheet[static_cast<size_t>(r)].size(); ++c) {
            row.push_back(copiedCell(sheet[static_cast<size_t>(r)][c], r, static_cast<int>(c)));
        }
        block.push_back(std::move(row));
    }
    TemplateSheet repeated;
    for (int k = 0; k < copies; ++k) {
        repeated.insert(repeated.end(), block.begin(), block.end());
    }
    const int at = std::min(first + static_cast<int>(block.size()), static_cast<int>(sheet.size()));
    sheet.insert(sheet.begin() + at, repeated.begin(), repeated.end());
}

void repeatColumns(std::vector<ExcelCell>& row, int rowIndex, int first, int count, int copies) {
    std::vector<ExcelCell> block;
    for (int c = first; c < first + count && c < static_cast<int>(row.size()); ++c) {
        block.push_back(copiedCell(row[static_cast<size_t>(c)], rowIndex, c));
    }
    std::vector<ExcelCell> repeated;
    for (int k = 0; k < copies; ++k) {
        repeated.insert(repeated.end(), block.begin(), block.end());
    }
    const int at = std::min(first + static_cast<int>(block.size()), static_cast<int>(row.size()));
    row.insert(row.begin() + at, repeated.begin(), repeated.end());
}

// The copies of a block a sheet of `size` rows (or columns) takes: what the pupils need, but never more than carry it
// one block past the page, so that a format too big for the page still shows so when it is built while a sheet of
// a file's size cannot be multiplied beyond it.
int copiesWithinPage(int copies, qsizetype size, int blockSize, int page) {
    // With a page of 50, a size of 40 and blocks of 4, 10 / 4 + 1 = 3 copies are allowed, which
    // gives 52; a size of 51 gets none. The division needs a blockSize of at least 1, which
    // ExpandLoopRegion has checked.
    const qsizetype fitting = size > page ? 0 : (page - size) / blockSize + 1;
    return static_cast<int>(std::min<qsizetype>(copies, fitting));
}

}  // namespace

LoopRegion ExpandLoopRegion(TemplateSheet& sheet, int pupils) {
    const Markers m = findMarkers(sheet);
    // Markers in rows 3 and 4 enclose nothing (4 - 3 is below 2), and an end before its start
    // gives a negative difference, so both are turned down here.
    if (m.kind == kNoLoop || m.end < 0 || m.end - m.start < 2) {
        return {kNoLoop, -1, -1};
    }
    const int blockSize = m.end - m.start - 1;
    // The template's own block serves the first pupil: 5 pupils need 4 copies, and a class without
    // pupils keeps the one block.
    const int copies = std::max(pupils, 1) - 1;
    if (m.kind == kVerticalLoop) {
        // The end marker goes first, as removing the start would move it. With markers in rows 3
        // and 6, indexes 5 and 2 are removed, and the block of 2 rows then begins at index 2,
        // which is m.start - 1.
        removeRow(sheet, m.end - 1);
        removeRow(sheet, m.start - 1);
        repeatRows(sheet, m.start - 1, blockSize,
                   copiesWithinPage(copies, static_cast<qsizetype>(sheet.size()), blockSize, reports::kReportRows));
    } else {
        // The limit is worked out for each row from its own length once the markers are gone.
        for (size_t r = 0; r < sheet.size(); ++r) {
            removeColumn(sheet[r], m.end - 1);
            removeColumn(sheet[r], m.start - 1);
            repeatColumns(
                sheet[r], static_cast<int>(r), m.start - 1, blockSize,
                copiesWithinPage(copies, static_cast<qsizetype>(sheet[r].size()), blockSize, reports::kReportColumns));
        }
    }
    // For markers 3 and 6 this is 3 and 5, so that end less first is the block size of 2.
    return {m.kind, m.start, m.end - 1};
}

int PupilIndexOfCell(const LoopRegion& region, int column, int row, int pupils) {
    const int block = region.end - region.first;
    if (region.kind == kNoLoop || block <= 0) {
        return 0;
    }
    const int h = region.kind == kVerticalLoop ? row : column;
    // With first 3, end 5 and 4 pupils the blocks cover indexes 2 to 9, so 10 and above go to the
    // first pupil. Index 4 gives (4 - 3 + 1) / 2 = 1, the second pupil; indexes before the block
    // give zero or less and are raised to 0.
    if (h >= pupils * block + region.first - 1) {
        return 0;
    }
    return std::max((h - region.first + 1) / block, 0);
}

}  // namespace support
