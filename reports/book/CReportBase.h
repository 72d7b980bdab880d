#pragma once

#include "reports/book/CReportBook.h"
#include "reports/book/ExcelCell.h"
#include "reports/book/ReportSource.h"

#include <QString>

#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

namespace reports {

class ReportView;

// The static description of one cell that report definitions keep in constant tables: its place (-1 not set),
// text (null not set), format flags, background, text colour and font slot.
struct CellDescriptor {
    int column = -1;
    int row = -1;
    const char16_t* text = nullptr;
    int format = 0;
    ColorRef background = kNoFill;
    ColorRef textColour = 0;
    int fontSlot = 0;
};

// A region of a template sheet that a derived definition fills in a loop.
struct LoopRegion {
    int kind = 0;
    int first = 0;
    int end = 0;
};

// The base of every report definition. A definition fills the book it is given (which its caller owns and which
// outlives it) from what its caller hands it: the open class and the absence rule. It reads nothing of the program
// beyond them and needs no window. BuildPage re-creates one page and runs the nine building steps in a fixed order,
// each empty here. Cell helpers write cells from static descriptions, and a spreadsheet template of 6 or 44 sheets
// can be imported and turned into pages, with a hook per template cell.
//
// A screen that shows the book passes its report control as the view: the definition binds the book to it and
// tells it when a page is built (ShowBuiltPage) or there is nothing to show (ShowBlank).
class CReportBase {
public:
    CReportBase(CReportBook& book, const ReportSource& source, ReportView* view = nullptr);
    virtual ~CReportBase();
    CReportBase(const CReportBase&) = delete;
    CReportBase& operator=(const CReportBase&) = delete;

    // Builds page number n (from 1) as page index n - 1 and shows it, where a definition overrides it.
    virtual int ShowPage(int pageNumber) { return 0; }
    // Re-creates the page (its output page place kept) and runs the building steps; the body's result.
    virtual int BuildPage(int page);
    virtual void SetLandscape();
    virtual void SetPortrait();
    virtual int SetupFonts() { return 0; }
    virtual int SetupRowHeights() { return 0; }
    virtual int SetupColumnWidths() { return 0; }
    virtual int SetupBorders() { return 0; }
    virtual int SetupMerges() { return 0; }
    virtual int SetupHeadings() { return 0; }
    virtual int SetupNotes() { return 0; }
    virtual int SetupExtras() { return 0; }
    virtual int SetupBody() { return 0; }
    // Called for every template cell that is no merged area's covered cell: may write the cell's text and change
    // the record's colours, alignment, orientation and wrap, which the building then reads.
    virtual void OnTemplateCell(int page, int column, int row, ExcelCell& cell) {}

    // ---- cell writing, into the current page
    // A null text, -1 place or text colour 0 take the descriptor's. The result of SetCellText.
    int PutCell(const CellDescriptor& d, const std::optional<QString>& text = std::nullopt, int column = -1,
                int row = -1, ColorRef textColour = 0, bool fixedPitch = false);
    int PutCellWithOffsets(const CellDescriptor& d, const std::optional<QString>& text, int column, int row,
                           double offsetLeft, double offsetTop, bool fixedPitch = false, ColorRef textColour = 0);
    int PutNumber(const CellDescriptor& d, int value, int column = -1, int row = -1);
    // A weighted figure kept in hundredths, exact (common::HundredthsText).
    int PutHundredths(const CellDescriptor& d, long long hundredths, int column, int row);
    int PutNumberWithOffsets(const CellDescriptor& d, int value, int column, int row, double offsetLeft,
                             double offsetTop);
    // Numerator times 100 over denominator, cut toward zero; 0 for a denominator of 0.
    int PutPercent(const CellDescriptor& d, int column, int row, double numerator, double denominator);
    // Every descriptor with a place and a text.
    void PutCells(std::span<const CellDescriptor> descriptors);
    int PutPlainNumber(int page, int column, int row, int value);
    // Rows 6, 8, 10, ... below the row count, columns 0 to count - 1, of the current page get a pale yellow.
    int ShadeAlternateRows(int rows, int columns);

    // ---- templates
    // Imports the 6 or 44 sheets of the workbook through the installed reader; what keeps them out is told through
    // the notices, and the earlier templates are kept. True when the sheets were imported.
    bool ImportTemplateWorkbook(const QString& path);
    // The page from a template sheet: sizes, borders, merges, fonts, colours and formats; texts come from the
    // hook only. False when part of the sheet lies beyond the page (told, and left out).
    bool BuildPageFromTemplate(int page, const TemplateSheet& sheet);
    void ClearTemplateSheets();

    CReportBook* book() const { return &m_book; }
    ReportView* view() const { return m_view; }
    const classcontext::CClassContext& classContext() const { return m_source.context; }
    // An absent pupil's score counts as zero (else the pupil is left out of the counts).
    bool absentCountsAsZero() const { return m_source.absentCountsAsZero; }
    int currentPage() const { return m_currentPage; }
    bool landscape() const { return m_landscape; }
    std::vector<TemplateSheet>& templateSheets() { return m_templates; }
    std::vector<LoopRegion>& loopRegions() { return m_loopRegions; }

protected:
    void setCurrentPage(int page) { m_currentPage = page; }
    // The page is built: it becomes the book's current page with its extent and shared lines worked out, and the
    // view, if any, shows it.
    void ShowBuiltPage(int page);
    // There is nothing to show (blank) or there is again: the view, if any, is told.
    void ShowBlank(bool blank);
    // Binds the book to the view afresh in sheet view, in the orientation (the view's printer settings reset).
    void BindView(int orientation);
    // The margins laid out afresh on the view: the book's own, or automatic ones for the page.
    void LayOutMargins();
    // The book's date and page-number stamps; the view lays its margins out again for them.
    void SetPrintDateAndPageNumber(bool printDate, bool pageNumber);

private:
    CReportCell* touchedCell(int column, int row);

    CReportBook& m_book;
    ReportSource m_source;
    ReportView* m_view;
    int m_currentPage = 0;
    bool m_landscape = false;
    std::vector<TemplateSheet> m_templates;
    std::vector<LoopRegion> m_loopRegions;
    // The fonts the template pages gave the book's slots, in slot order (underline, size, face, style): the slots
    // are the book's, so every page built from the templates numbers its fonts alike.
    std::vector<std::tuple<int, int, QString, QString>> m_templateFonts;
};

// Messages of the template import.
inline constexpr char16_t kTemplateSheetCountMessage[] = u"取込対象Excelファイルのシート数が規定の枚数ではありません。";
inline constexpr char16_t kTemplateMissingMessage[] = u"指定されたファイルが見つかりません。";
inline constexpr char16_t kTemplateUnreadableMessage[] = u"Excelファイルを読み込めませんでした。";
inline constexpr char16_t kTemplateTooManyFontsMessage[] =
    u"取込対象Excelファイルのシートで使われているフォントが多すぎます。\n1シートに使えるフォントは17種類までです。";
inline constexpr char16_t kTemplateTooLargeMessage[] =
    u"取込対象Excelファイルのシートが大きすぎます。\n1シートに使えるのは2048行，1024列までです。";
// The sheet counts a template workbook may have.
inline constexpr int kTemplateSheetsSmall = 6;
inline constexpr int kTemplateSheetsLarge = 44;
// A text made fit for a file name: the characters a file name cannot hold become their full-width forms ("/" becomes
// "／"), control characters go.
QString FileNamePart(const QString& text);
inline constexpr char16_t kWorkbookExtension[] = u"xls";
inline constexpr char16_t kCsvExtension[] = u"csv";
inline constexpr char16_t kXlsxExtension[] = u"xlsx";
// The pale yellow of alternate rows.
inline constexpr ColorRef kAlternateRowColour = 0xFFFFE0;

}  // namespace reports
