#pragma once

#include "gridloom/GridloomExport.h"
#include "gridloom/GridloomTypes.h"
#include "platform/spreadsheet/CellRange.h"

#include <QRectF>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::spreadsheet {
class Workbook;
class Sheet;
struct CellStyle;
}  // namespace platform::spreadsheet

namespace gridloom {

// The spreadsheet application every builder of the process shares: the in-process workbook engine. It lives
// while a builder (or an Initialize not yet matched by Terminate) does.
class GRIDLOOM_EXPORT CGridloomApplication {
public:
    unsigned majorVersion() const;
    unsigned minorVersion() const;
};

// Builds, formats, saves and reads back one workbook. Each operation returns whether it succeeded and leaves
// its result in the builder's error code; missing prerequisites are checked in the order application (3),
// workbook (4), current sheet (5), current range (6). Rows, columns and sheet numbers are 1-based. No exception
// leaves the library: a failure inside an operation is reported in a box and gives code 2.
class GRIDLOOM_EXPORT CGridloomBuilder {
public:
    // A new workbook: blank, or based on the file at the path (which is used as a template, not opened). A file
    // that cannot be read leaves the builder without workbook; later operations give code 4.
    explicit CGridloomBuilder(const QString& templatePath = QString());
    ~CGridloomBuilder();
    CGridloomBuilder(const CGridloomBuilder&) = delete;
    CGridloomBuilder& operator=(const CGridloomBuilder&) = delete;

    static void Initialize();
    static void Terminate();
    static bool isExcel() { return s_pApplication != nullptr; }
    // 0: the major version, 1: the minor version; 0 for anything else or without application.
    static unsigned getVersion(int which);

    EGridloomErrorCode errorCode() const { return m_error; }

    // Saves to a new file as .xlsx or .xls; without a path, where the workbook was last saved. Five failed
    // attempts are made silently, then the user is asked whether to try again.
    bool Save(const QString& path, bool xlsx);
    bool ReOpen(const QString& path);

    // Sheets.
    bool NewSheet(const QString& name = QString());
    bool GetSheetName(QString& buffer, int size);
    bool SetSheetName(const QString& name);
    // Names the current sheet after a text that may hold anything (a pupil's name, a subject's), by the workbook's
    // rule of usable names (Workbook::usableSheetName): what no sheet name holds is replaced, and the name stays
    // unique. A null text keeps the name.
    bool NameSheet(const QString& wanted);
    bool SelectSheet(const QString& name);
    bool SelectSheet(unsigned index);
    bool CopySheet(const QString& name, unsigned before);
    unsigned GetSheetCount();
    bool DeleteSheet();
    // The current sheet's printed pages: the paper's orientation, the leading rows and columns repeated on every
    // page (0: none), the print date in the header and the page number in the footer. Replaces what it had.
    bool SetPrintLayout(const PrintLayout& layout);

    // Ranges and cells.
    bool SelectRange(const QString& reference);
    bool SelectCells(unsigned row, unsigned column, unsigned rowCount, unsigned columnCount);
    // The same block by its place alone: no A1 text is formed, so it reaches every column of the sheet, past ZZ.
    bool SelectBlock(unsigned row, unsigned column, unsigned rowCount, unsigned columnCount);
    bool SelectRows(unsigned first, unsigned count);
    bool SelectCols(unsigned first, unsigned count);
    bool GetText(QString& buffer, int size);
    // The text of one cell, at most `length` characters, which stays selected; empty when it cannot be selected or
    // read. An importer passes the most it keeps of the cell.
    QString CellText(unsigned row, unsigned column, int length);
    // A text that reads as a plain number becomes that number; in a cell of the General format it shows as the
    // text reads (decimals and leading zeros kept).
    bool SetText(const QString& text);
    bool CopyCells(unsigned row, unsigned column);
    bool PasteCsv(const QString& path, unsigned row, unsigned column, unsigned rowCount, unsigned columnCount);
    bool PasteImage(const QString& path, bool transparent, int colour);
    bool PasteImage(const QString& path, bool fit, EAlignment horizontal, EAlignment vertical);

    // Formats of the current range (colours 0x00BBGGRR; the getters give 0 on failure).
    long GetForegroundColor();
    bool SetForegroundColor(long colour);
    long GetBackgroundColor();
    bool SetBackgroundColor(long colour);
    bool GetBorder(EBorder border, ExcelCellBorder& out);
    bool SetBorder(EBorder border, ELineStyle style, ELineWeight weight, long colour);
    bool GetFont(ExcelCellFont& out);
    bool SetFont(const QString& face, long size, const QString& style, int underline,
                 const QString& numberFormat = QString());
    bool GetAlignment(ExcelCellAlignment& out);
    bool SetAlignment(EAlignment horizontal, EAlignment vertical);
    int GetOrient();
    bool SetOrient(EAlignment orientation);
    bool WrapText(bool wrap);
    bool ShrinkToFit(bool shrink);
    bool MergeCells(bool merge);
    double GetRowSize();
    bool SetRowSize(double points);
    double GetColSize();
    bool SetColSize(double characters);

    // Read-back and template markers.
    bool GetExcelData(int rows, int columns, std::vector<std::vector<ExcelCell>>& block);
    int SearchRowEnd();
    int SearchColEnd();
    int SearchLoopType(int& column, int& row);

    static CGridloomApplication* s_pApplication;

private:
    enum class Needs { Application, Workbook, Sheet, Range };
    bool need(Needs what);
    bool SetErrorCode(EGridloomErrorCode code);
    bool fail(const QString& text);
    template <typename Result, typename Body>
    Result guarded(Result onFailure, Body&& body);

    bool selectBlock(const std::optional<platform::spreadsheet::CellRange>& range);
    bool changeStyle(const std::function<void(platform::spreadsheet::CellStyle&)>& change);
    const platform::spreadsheet::CellStyle& rangeStyle() const;
    ExcelCellBorder readBorder(int row, int column, int slot) const;
    void readCell(int row, int column, ExcelCell& cell) const;
    bool placePicture(const QString& path, const std::function<QRectF(const QRectF& range, QSizeF own)>& place,
                      std::optional<int> transparent);
    int scanForMarker(int count, bool downColumnA, const QString& marker);

    std::unique_ptr<platform::spreadsheet::Workbook> m_workbook;
    platform::spreadsheet::Sheet* m_sheet = nullptr;
    std::optional<platform::spreadsheet::CellRange> m_range;
    EGridloomErrorCode m_error = EGridloomErrorCode::Success;
    QString m_savedPath;
    bool m_savedXlsx = true;
};

template <typename Result, typename Body>
Result CGridloomBuilder::guarded(Result onFailure, Body&& body) {
    try {
        return body();
    } catch (const std::exception& error) {
        fail(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        fail(QStringLiteral("原因不明"));
    }
    return onFailure;
}

}  // namespace gridloom
