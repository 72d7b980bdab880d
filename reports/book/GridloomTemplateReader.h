#pragma once

#include "reports/book/TemplateWorkbookReader.h"

#include <memory>

namespace gridloom {
class CGridloomBuilder;
}

namespace reports {

// The template reader over the spreadsheet builder: the workbook is opened as a builder's template, its sheets'
// extents come from the "$RowEnd$" and "$ColEnd$" markers, and their cells are read back through GetExcelData.
class GridloomTemplateReader final : public TemplateWorkbookReader {
public:
    GridloomTemplateReader();
    ~GridloomTemplateReader() override;

    bool Open(const QString& path) override;
    int SheetCount() override;
    bool SelectSheet(int index) override;
    int RowEnd() override;
    int ColumnEnd() override;
    bool ReadCells(TemplateSheet& block) override;
    void Close() override;

private:
    std::unique_ptr<gridloom::CGridloomBuilder> m_builder;
};

// What the program installs as the template reader factory.
std::unique_ptr<TemplateWorkbookReader> MakeGridloomTemplateReader();

}  // namespace reports
