#pragma once

#include "reports/book/ExcelCell.h"

#include <QString>

#include <functional>
#include <memory>

namespace reports {

// What the template import needs of a workbook: the sheets, their used extent and their cells read back. The
// program installs a reader over the spreadsheet builder; without one, templates cannot be imported.
class TemplateWorkbookReader {
public:
    virtual ~TemplateWorkbookReader() = default;

    virtual bool Open(const QString& path) = 0;
    virtual int SheetCount() = 0;
    // Sheets count from 1.
    virtual bool SelectSheet(int index) = 0;
    // The used rows and columns of the selected sheet.
    virtual int RowEnd() = 0;
    virtual int ColumnEnd() = 0;
    // Fills the block's records (rows by columns, from the top-left cell of the sheet).
    virtual bool ReadCells(TemplateSheet& block) = 0;
    // Closes the workbook without saving it.
    virtual void Close() = 0;
};

using TemplateReaderFactory = std::function<std::unique_ptr<TemplateWorkbookReader>()>;
void InstallTemplateReaderFactory(TemplateReaderFactory factory);
std::unique_ptr<TemplateWorkbookReader> MakeTemplateReader();

}  // namespace reports
