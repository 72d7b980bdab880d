// The two workbook layouts partly fixed in code: the year comparison (.xlsx) and the unit list (.xls).
#include "gridloom/CGridloomBuilder.h"
#include "platform/notices/Notices.h"
#include "reports/book/ReportFontSet.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/ReportExportTexts.h"
#include "reports/engine/ReportWorkbookWriter.h"
#include "reports/engine/WorkbookExportFormats.h"

#include <algorithm>

namespace reports {

namespace {

using gridloom::EAlignment;
using gridloom::EBorder;

// The first version of the spreadsheet application that writes .xlsx.
constexpr unsigned kFirstXlsxVersion = 12;
// The year comparison: three heading rows; its first five columns are ruled apart from the rest.
constexpr int kHeadingRows = 3;
constexpr int kLeadColumns = 5;
// The first four columns are aligned as one block and the fifth on its own; all five lead columns
// end up left-aligned in the data rows.
constexpr int kLeftAlignedColumns = 4;
// The unit list: the title cells, the heading row and the slots of its fonts.
constexpr ColorRef kTitleFill = 0x0000FF;
constexpr ColorRef kTitleText = 0xFFFFFF;
constexpr int kListTitleColumns = 7;
constexpr int kListTitleLabelColumns = 2;
constexpr int kListHeadingRow = 2;
constexpr int kListBodySlot = 2;
constexpr int kListTextSlot = 4;
// The progress percentage the page loops scale to; neither loop reports more than this.
constexpr int kReportWorkbookWriterListsPagesShare = 90;

}  // namespace

// The corner places are inclusive, so the sizes passed to select() are one more than their
// differences. The block stays selected afterwards, so a caller that formats something else must
// select it again.
void ReportWorkbookWriter::rule(int firstColumn, int firstRow, int lastColumn, int lastRow, EBorder border) {
    select(firstColumn, firstRow, lastColumn - firstColumn + 1, lastRow - firstRow + 1);
    check(m_builder->SetBorder(border, gridloom::ELineStyle::Continuous, gridloom::ELineWeight::Thin, 0));
}

// Both layouts write every font in the second face of the settings.
void ReportWorkbookWriter::setListFont(int slot, const QString& style, const QString& numberFormat) {
    // Works on the current selection, and the slot must exist in the book's font slots. Sizes use
    // the points mode even where the caller measures its sheet in pixels: 105 tenths at 100
    // percent gives 105 / 11, cut to 9 points.
    const ReportFaces faces = ReportFaces::fromSettings();
    const int tenths = m_book.fontSlots[static_cast<size_t>(slot)].size;
    check(m_builder->SetFont(faces.second, exportFontPoints(tenths, faces.secondPercent, kExportModePoints), style,
                             kNoUnderline, numberFormat));
}

void ReportWorkbookWriter::align(EAlignment horizontal, EAlignment vertical) {
    check(m_builder->SetAlignment(horizontal, vertical));
}

// The heading rows' merges, fills, placements and texts.
void ReportWorkbookWriter::writeHeadingCells(const CReportPage& page, int columnBound) {
    // The column bound is inclusive. Rows stop at the third heading row or at the page's last used
    // row, whichever comes first, so a shorter page is not read past its end.
    for (int c = 0; c <= columnBound; ++c) {
        for (int r = 0; r < kHeadingRows && r <= page.lastUsedRow; ++r) {
            const CReportCell* cell = page.cellAt(c, r);
            if (!cell) {
                continue;
            }
            select(c, r);
            if (cell->isAnchor) {
                // An anchor without a stored span counts as one column by one row. The whole span
                // stays selected, so the fill and placement below apply to the merged block.
                select(c, r, std::max(cell->mergeColumns, 1), std::max(cell->mergeRows, 1));
                check(m_builder->MergeCells(true));
            }
            // A covered cell lies under another cell's merge; writing its fill or text would
            // disturb the block its anchor has formatted.
            if (cell->isCovered()) {
                continue;
            }
            check(m_builder->SetBackgroundColor(static_cast<long>(cell->background)));
            align(EAlignment::Center, EAlignment::Bottom);
            // Right wins over centre and bottom over middle when both flags are set; with neither
            // flag the cell goes left or top. The second align() is skipped when the result equals
            // the centre and bottom placement just written.
            const EAlignment horizontal = cell->format & kFormatRight    ? EAlignment::Right
                                          : cell->format & kFormatCentre ? EAlignment::Center
                                                                         : EAlignment::Left;
            const EAlignment vertical = cell->format & kFormatBottom   ? EAlignment::Bottom
                                        : cell->format & kFormatMiddle ? EAlignment::Center
                                                                       : EAlignment::Top;
            if (horizontal != EAlignment::Center || vertical != EAlignment::Bottom) {
                align(horizontal, vertical);
            }
            if (!cell->text.isEmpty()) {
                // Narrows the selection from the merged span back to its anchor, so the colour and
                // text are addressed to that one cell.
                select(c, r);
                if (cell->textColour != 0) {
                    check(m_builder->SetForegroundColor(static_cast<long>(cell->textColour)));
                }
                check(m_builder->SetText(withoutCarriageReturns(cell->text)));
            }
        }
    }
}

// The data rows below the headings: placements, the text font and the ruling over every column of the page, the
// last included.
void ReportWorkbookWriter::formatDataRows(const CReportPage& page) {
    // The last column is a 0-based place, so the cap is 16383. The caller guarantees at least one
    // data row, which keeps the row counts below positive.
    const int last = std::min(page.lastUsedColumn, kXlsxColumns - 1);
    const int first = kHeadingRows;
    const int end = page.lastUsedRow;
    // With last = 9, columns 0 to 3 and then 4 go left and columns 5 to 9 are centred. With last =
    // 2 the first block shrinks to three columns and the other two are skipped.
    select(0, first, std::min(kLeftAlignedColumns, last + 1), end - first + 1);
    align(EAlignment::Left, EAlignment::Bottom);
    if (last >= kLeftAlignedColumns) {
        select(kLeftAlignedColumns, first, 1, end - first + 1);
        align(EAlignment::Left, EAlignment::Bottom);
    }
    if (last >= kLeadColumns) {
        select(kLeadColumns, first, last - kLeadColumns + 1, end - first + 1);
        align(EAlignment::Center, EAlignment::Bottom);
    }
    select(0, first, last + 1, end - first + 1);
    // The text number format has to be in place before the texts are written, otherwise the
    // spreadsheet may turn entries that look like numbers or dates into values, such as 007 into
    // 7.
    setListFont(0, QString::fromUtf16(kPlainStyle), QString::fromUtf16(kTextNumberFormat));
    for (int r = first; r <= end; ++r) {
        rule(0, r, last, r, EBorder::EdgeBottom);
    }
    // Bottom edges per row, one left edge and right edges per column complete the grid. The line
    // above the first data row is the bottom rule of the third heading row.
    rule(0, first, 0, end, EBorder::EdgeLeft);
    for (int c = 0; c <= last; ++c) {
        rule(c, first, c, end, EBorder::EdgeRight);
    }
    // Texts come last, one cell at a time, because the steps above each select whole blocks.
    for (int c = 0; c <= last; ++c) {
        for (int r = first; r <= end; ++r) {
            const CReportCell* cell = page.cellAt(c, r);
            if (!cell || cell->isCovered() || cell->text.isEmpty()) {
                continue;
            }
            select(c, r);
            if (cell->textColour != 0) {
                check(m_builder->SetForegroundColor(static_cast<long>(cell->textColour)));
            }
            check(m_builder->SetText(withoutCarriageReturns(cell->text)));
        }
    }
}

// The first page supplies what the sheets share: sizes, base font, heading rules and heading
// cells. That sheet is then copied per output page, and only the data rows, name and print layout
// are set on the copies.
bool ReportWorkbookWriter::WriteYearComparison(const QString& path) {
    takeFileForm(path, true);
    return run(path, true, [&] {
        if (gridloom::CGridloomBuilder::getVersion(0) < kFirstXlsxVersion) {
            refuse(kNoXlsxMessage);
        }
        // A copy of the list keeps the order and count fixed while pages are being built.
        const std::vector<int> outputs = m_book.outputPages;
        const int count = static_cast<int>(outputs.size());
        // Needs at least one output page, since front() on an empty list is undefined; a range
        // without pages goes to WriteEmpty.
        CReportPage& first = buildPage(outputs.front());
        refuseWiderThanTheFile(first);
        const int n = first.lastUsedColumn;
        check(m_builder->SelectSheet(1u));
        for (int r = 0; r <= first.lastUsedRow; ++r) {
            select(0, r);
            check(m_builder->SetRowSize(exportRowPoints(first.heightMm(r, r), kExportModePoints)));
        }
        for (int c = 0; c <= n; ++c) {
            select(c, 0);
            check(m_builder->SetColSize(exportColumnUnits(first.widthMm(c, c), kExportModePoints)));
        }
        select(0, 0, n + 1, first.lastUsedRow + 1);
        check(m_builder->ShrinkToFit(true));
        m_book.exportDefaultSlot = 0;
        setListFont(0, QString::fromUtf16(kPlainStyle));
        align(EAlignment::Center, EAlignment::Bottom);
        // A provisional name for the template; the loop below gives each output sheet the name of
        // its page.
        check(m_builder->SetSheetName(QString::fromUtf16(kNumberedSheetFormat).arg(0)));
        // Columns from the sixth on get a full grid over all three heading rows. A page with five
        // columns or fewer has none of them.
        if (n >= kLeadColumns) {
            rule(kLeadColumns, 0, n, 0, EBorder::EdgeTop);
            for (int r = 0; r < kHeadingRows; ++r) {
                rule(kLeadColumns, r, n, r, EBorder::EdgeBottom);
            }
        }
        // Starts one column early, because the right edge of the fifth column is also the left
        // edge of the sixth.
        for (int c = kLeadColumns - 1; c <= n; ++c) {
            rule(c, 0, c, kHeadingRows - 1, EBorder::EdgeRight);
        }
        // The last lead column that exists: 4 for n = 9, but 2 for n = 2. These columns are boxed
        // in the third heading row only, leaving the two rows above them unruled.
        const int lead = std::min(kLeadColumns, n + 1) - 1;
        rule(0, kHeadingRows - 1, lead, kHeadingRows - 1, EBorder::EdgeTop);
        rule(0, kHeadingRows - 1, lead, kHeadingRows - 1, EBorder::EdgeBottom);
        for (int c = 0; c <= lead; ++c) {
            rule(c, kHeadingRows - 1, c, kHeadingRows - 1, EBorder::EdgeLeft);
        }
        writeHeadingCells(first, n);
        // Everything common to the sheets must be on the first sheet by now, as later changes to
        // it would not reach the copies. The loop below relies on this step having built the
        // remaining pages.
        copyTemplates(outputs);
        for (int k = 0; k < count; ++k) {
            CReportPage* page = existingPage(outputs[static_cast<size_t>(k)]);
            // The dereferences below depend on check() not returning when the page is null.
            check(page != nullptr);
            // Sheets are numbered from 1 while k counts from 0; the copies stand in output order.
            check(m_builder->SelectSheet(static_cast<unsigned>(k + 1)));
            check(m_builder->NameSheet(page->sheetName));
            // A page that ends within the headings has no data rows, and formatDataRows would
            // compute a row count of zero or less.
            if (page->lastUsedRow >= kHeadingRows) {
                formatDataRows(*page);
            }
            setPrintLayout(*page);
            // Reported after the page is done: four pages give 22, 45, 67 and 90.
            progress(kReportWorkbookWriterListsPagesShare * (k + 1) / count,
                     QString::fromUtf16(kWorkbookDataProgress).arg(k + 1, 2).arg(count, 2));
        }
    });
}

// The unit list's fixed title row (white on red), its heading row and body.
void ReportWorkbookWriter::writeListPage(const CReportPage& page) {
    // Formats the selected sheet from the outside in: sizes, title row, heading row, body, then
    // texts. Unlike the year comparison it measures rows and columns in the pixel mode.
    const int n = page.lastUsedColumn;
    const int last = page.lastUsedRow;
    for (int r = 0; r <= last; ++r) {
        select(0, r);
        check(m_builder->SetRowSize(exportRowPoints(page.heightMm(r, r), kExportModePixels)));
    }
    for (int c = 0; c <= n; ++c) {
        select(c, 0);
        check(m_builder->SetColSize(exportColumnUnits(page.widthMm(c, c), kExportModePixels)));
    }
    select(0, 0, n + 1, last + 1);
    check(m_builder->ShrinkToFit(true));
    check(m_builder->NameSheet(page.sheetName));
    // The title row spans seven columns whatever the page's width. Columns 0 and 1 become the
    // coloured label, columns 2 to 6 one right-aligned cell.
    select(0, 0, kListTitleColumns, 1);
    setListFont(0, QString::fromUtf16(kBoldStyle));
    select(0, 0, kListTitleLabelColumns, 1);
    check(m_builder->MergeCells(true));
    align(EAlignment::Center, EAlignment::Center);
    check(m_builder->SetBackgroundColor(static_cast<long>(kTitleFill)));
    check(m_builder->SetForegroundColor(static_cast<long>(kTitleText)));
    select(kListTitleLabelColumns, 0, kListTitleColumns - kListTitleLabelColumns, 1);
    check(m_builder->MergeCells(true));
    align(EAlignment::Right, EAlignment::Center);
    select(0, kListHeadingRow, n + 1, 1);
    align(EAlignment::Center, EAlignment::Center);
    if (last >= kListHeadingRow) {
        // Includes the heading row, so the body font and the grid cover it too; the rows below are
        // realigned afterwards.
        select(0, kListHeadingRow, n + 1, last - kListHeadingRow + 1);
        setListFont(kListBodySlot, QString::fromUtf16(kPlainStyle));
        for (const EBorder edge :
             {EBorder::EdgeLeft, EBorder::EdgeTop, EBorder::EdgeRight, EBorder::EdgeBottom, EBorder::InsideVertical}) {
            check(m_builder->SetBorder(edge, gridloom::ELineStyle::Continuous, gridloom::ELineWeight::Thin, 0));
        }
        // A single row has no line between rows to set. With last = 10 the body below the heading
        // is rows 3 to 10, which is last - 2 = 8 rows.
        if (last > kListHeadingRow) {
            check(m_builder->SetBorder(EBorder::InsideHorizontal, gridloom::ELineStyle::Continuous,
                                       gridloom::ELineWeight::Thin, 0));
            select(0, kListHeadingRow + 1, n + 1, last - kListHeadingRow);
            align(EAlignment::Left, EAlignment::Center);
            check(m_builder->WrapText(true));
            // The first body row decides for its whole column: if its cell uses the text slot,
            // every row below the heading gets that font and the text format. Other columns keep
            // the body font set above.
            for (int c = 0; c <= n; ++c) {
                const CReportCell* cell = page.cellAt(c, kListHeadingRow + 1);
                if (cell && cell->fontSlot == kListTextSlot) {
                    select(c, kListHeadingRow + 1, 1, last - kListHeadingRow);
                    setListFont(kListTextSlot, QString::fromUtf16(kPlainStyle), QString::fromUtf16(kTextNumberFormat));
                }
            }
        }
    }
    // Written after the formats, so that the columns in text format take their entries as text.
    for (int c = 0; c <= n; ++c) {
        for (int r = 0; r <= last; ++r) {
            const CReportCell* cell = page.cellAt(c, r);
            if (cell && !cell->isCovered() && !cell->text.isEmpty()) {
                select(c, r);
                check(m_builder->SetText(cell->text));
            }
        }
    }
}

bool ReportWorkbookWriter::WriteList(const QString& path) {
    takeFileForm(path, false);
    return run(path, false, [&] {
        const std::vector<int> outputs = m_book.outputPages;
        const int count = static_cast<int>(outputs.size());
        // Pages are built and written one after another without a template. Each is checked for
        // width before its sheet is added, and the first uses the sheet the workbook already has.
        for (int k = 1; k <= count; ++k) {
            CReportPage& page = buildPage(outputs[static_cast<size_t>(k - 1)]);
            refuseWiderThanTheFile(page);
            if (k > 1) {
                freshLastSheet(k);
            }
            // Reported before the page is written, hence k - 1: four pages give 0, 22, 45 and 67.
            progress(kReportWorkbookWriterListsPagesShare * (k - 1) / count,
                     QString::fromUtf16(kWorkbookDataProgress).arg(k, 2).arg(count, 2));
            check(m_builder->SelectSheet(static_cast<unsigned>(k)));
            writeListPage(page);
            setPrintLayout(page);
        }
    });
}

}  // namespace reports
