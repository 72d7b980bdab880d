#pragma once

#include "gridloom/GridloomTypes.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportFontSet.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace gridloom {
class CGridloomBuilder;
}

namespace reports {

class BookPrinter;

// Writes a report control's output pages into a workbook through the spreadsheet builder: one sheet per output
// page that looks like the printed page. Nothing is written to the path unless the whole workbook was built;
// the first failing step ends the export with one message. The writers show no window: messages go through the
// notices, progress through the progress display.
class ReportWorkbookWriter {
public:
    explicit ReportWorkbookWriter(BookPrinter& report);
    ~ReportWorkbookWriter();
    ReportWorkbookWriter(const ReportWorkbookWriter&) = delete;
    ReportWorkbookWriter& operator=(const ReportWorkbookWriter&) = delete;

    // A template sheet formatted from the first page, copied for every page and filled; sizes by the mode.
    bool WriteTemplated(const QString& path, int mode);
    // Every page formatted on a sheet of its own.
    bool WriteBySheet(const QString& path);
    // The year comparison's .xlsx: three ruled heading rows from the first page, data rows below.
    bool WriteYearComparison(const QString& path);
    // The unit list: a fixed title row and list body per page.
    bool WriteList(const QString& path);
    // A workbook of one empty sheet: the output of a range that holds no page.
    bool WriteEmpty(const QString& path);

    // The extent the writer takes of a page: its last used column and row.
    struct Extent {
        int lastColumn = 0;
        int lastRow = 0;
    };

private:
    struct Stopped {};
    struct Defaults {
        int slot = 0;
        int horizontal = 0;
        int vertical = 0;
    };

    bool run(const QString& path, bool xlsx, const std::function<void()>& body);
    void check(bool result);
    void refuse(const char16_t* message);
    CReportPage& buildPage(int page);
    CReportPage* existingPage(int page);
    void select(int column, int row, int columns = 1, int rows = 1);
    void formatSheet(const CReportPage& page, int rowMode, int columnMode, int fontMode, int columnBound);
    Defaults chooseDefaults(const CReportPage& page, int columnBound);
    void formatCell(const CReportCell& cell, int column, int row, const Defaults& defaults, int fontMode);
    void setSlotFont(int slot, int mode, const QString& style, const QString& numberFormat = {});
    void fillSheet(CReportPage& page, int page_, bool dropCarriageReturns);
    // The current sheet prints as the book's pages do: orientation, repeated titles, date and page number.
    void setPrintLayout(const CReportPage& page);
    void placePicture(const CReportCell& cell, int page, QSizeF areaMm);
    void dropPictures();
    void deleteAllButFirstSheet();
    void freshLastSheet(int number);
    // The sheet width of the file the path names (.xlsx by the flag or the name, .xls otherwise): what a page may
    // fill before it is refused, and the message that refuses it.
    void takeFileForm(const QString& path, bool xlsx);
    void refuseWiderThanTheFile(const CReportPage& page);
    // Sheet 1 copied once per output page (each page built first), then removed: with one page it is kept.
    void copyTemplates(const std::vector<int>& outputs);
    void save(const QString& path, bool xlsx);
    void progress(int percent, const QString& text);
    // Lines and fonts of the fixed layouts: a thin black edge of a block (0-based places), the list face.
    void rule(int firstColumn, int firstRow, int lastColumn, int lastRow, gridloom::EBorder border);
    void setListFont(int slot, const QString& style, const QString& numberFormat = {});
    void align(gridloom::EAlignment horizontal, gridloom::EAlignment vertical);
    void writeHeadingCells(const CReportPage& page, int columnBound);
    void formatDataRows(const CReportPage& page);
    void writeListPage(const CReportPage& page);

    BookPrinter& m_report;
    CReportBook& m_book;
    std::unique_ptr<gridloom::CGridloomBuilder> m_builder;
    std::optional<QTemporaryDir> m_pictures;
    std::vector<QString> m_pictureFiles;
    int m_pictureCounter = 0;
    // The fonts the owner draws a graph picture with, at the picture's own scale.
    ReportFontSet m_pictureFonts;
    int m_columnLimit = 256;
    const char16_t* m_tooWideMessage = nullptr;
};

}  // namespace reports
