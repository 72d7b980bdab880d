/*
 * Reads template workbooks through a gridloom builder, held from a successful Open until Close or
 * the next Open. Whether the builder is there is the reader's only state: without it the counts
 * and ends are 0, and selecting or reading returns false. ReadCells lets the builder fill cells of
 * its own type, then copies them field by field into the caller's block.
 */
#include "reports/engine/GridloomTemplateReader.h"

#include "gridloom/CGridloomBuilder.h"
#include "gridloom/GridloomMessages.h"

namespace reports {

using gridloom::EGridloomErrorCode;

namespace {

void copyCell(const gridloom::ExcelCell& from, ExcelCell& to) {
    to.value = from.value;
    // The target's border count drives the loop, so the source must have at least as many borders,
    // in the same order.
    for (size_t k = 0; k < to.borders.size(); ++k) {
        to.borders[k] = {from.borders[k].lineStyle, from.borders[k].weight,
                         static_cast<ColorRef>(from.borders[k].colour)};
    }
    to.fontName = from.font.name;
    to.fontSize = from.font.size;
    to.fontStyle = from.font.style;
    to.underline = from.font.underline;
    to.horizontal = from.alignment.horizontal;
    to.vertical = from.alignment.vertical;
    to.columnWidth = from.columnWidth;
    to.rowHeight = from.rowHeight;
    to.fontColour = static_cast<ColorRef>(from.fontColour);
    to.interiorColour = static_cast<ColorRef>(from.interiorColour);
    to.orientation = from.orientation;
    to.wrap = from.wrap;
    to.mergeOrigin = from.mergeOrigin;
    to.merged = from.merged;
    to.mergeOriginColumn = from.mergeOriginColumn;
    to.mergeOriginRow = from.mergeOriginRow;
    to.mergeColumns = from.mergeColumns;
    to.mergeRows = from.mergeRows;
}

// The template import tells a sheet it cannot read in one message of its own; while the builder reads the cells
// its reason goes to the log only (the builder logs every failure it tells).
class HeldBuilderMessages final : public gridloom::GridloomMessages {
public:
    // The handler in place is remembered before this one replaces it; the destructor puts it back,
    // so nested holders must end in reverse order.
    HeldBuilderMessages() : m_previous(&gridloom::messages()) { gridloom::installMessages(this); }
    ~HeldBuilderMessages() override { gridloom::installMessages(m_previous); }
    HeldBuilderMessages(const HeldBuilderMessages&) = delete;
    HeldBuilderMessages& operator=(const HeldBuilderMessages&) = delete;

    // Shows nothing and answers at once: true for a message with only an OK button, false for any
    // other choice of buttons.
    bool show(const QString&, const QString&, gridloom::MessageButtons buttons) override {
        return buttons == gridloom::MessageButtons::Ok;
    }

private:
    gridloom::GridloomMessages* m_previous;
};

}  // namespace

GridloomTemplateReader::GridloomTemplateReader() = default;
GridloomTemplateReader::~GridloomTemplateReader() = default;

bool GridloomTemplateReader::Open(const QString& path) {
    m_builder = std::make_unique<gridloom::CGridloomBuilder>(path);
    // A workbook without sheets counts as not opened, and dropping the builder leaves the reader
    // closed.
    if (m_builder->GetSheetCount() == 0) {
        m_builder.reset();
        return false;
    }
    return true;
}

int GridloomTemplateReader::SheetCount() {
    return m_builder ? static_cast<int>(m_builder->GetSheetCount()) : 0;
}

bool GridloomTemplateReader::SelectSheet(int index) {
    // Sheets count from 1; the check comes before the cast, which would turn a negative index into
    // a huge unsigned one.
    return m_builder && index >= 1 && m_builder->SelectSheet(static_cast<unsigned>(index));
}

int GridloomTemplateReader::RowEnd() {
    return m_builder ? m_builder->SearchRowEnd() : 0;
}

int GridloomTemplateReader::ColumnEnd() {
    return m_builder ? m_builder->SearchColEnd() : 0;
}

bool GridloomTemplateReader::ReadCells(TemplateSheet& block) {
    if (!m_builder || block.empty()) {
        return false;
    }
    const int rows = static_cast<int>(block.size());
    // The first row sets the width read for the whole block: if it has 3 cells and another row 5,
    // that row's last two stay as they were.
    const int columns = static_cast<int>(block.front().size());
    std::vector<std::vector<gridloom::ExcelCell>> read(static_cast<size_t>(rows),
                                                       std::vector<gridloom::ExcelCell>(static_cast<size_t>(columns)));
    {
        // Lives only in this inner scope, so the previous handler is back before the copying
        // starts, and also when the read fails and returns with the block untouched.
        const HeldBuilderMessages held;
        if (!m_builder->GetExcelData(rows, columns, read)) {
            return false;
        }
    }
    for (size_t r = 0; r < block.size(); ++r) {
        for (size_t c = 0; c < block[r].size() && c < read[r].size(); ++c) {
            copyCell(read[r][c], block[r][c]);
        }
    }
    return true;
}

// The builder closes its workbook without saving when it goes.
void GridloomTemplateReader::Close() {
    m_builder.reset();
}

std::unique_ptr<TemplateWorkbookReader> MakeGridloomTemplateReader() {
    return std::make_unique<GridloomTemplateReader>();
}

}  // namespace reports
