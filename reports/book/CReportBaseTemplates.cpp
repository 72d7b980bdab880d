// Report templates: a workbook of 6 or 44 sheets imported through the workbook reader the program installs, and
// pages built from its sheets.
#include "platform/notices/Notices.h"
#include "reports/book/CReportBase.h"
#include "reports/book/ReportBookMessages.h"
#include "reports/book/ReportTexts.h"
#include "reports/book/TemplateWorkbookReader.h"

#include <QFileInfo>

#include <algorithm>
#include <set>
#include <tuple>

namespace reports {

namespace {

using platform::notices::MessageButtons;
using platform::notices::MessageIcon;

// Row heights come in points and column widths in the application's character units: the inverse of the workbook
// writer's sizes.
constexpr double kMmPerPoint = 25.4 / 96;
constexpr double kMmPerCharacterUnit = 11 * 25.4 / 96;
// Style bits of a template font: every one is text-formatted; underline, italic and the two face families.
constexpr int kTemplateFontBase = 64;
constexpr int kTemplateUnderline = 16;
constexpr int kTemplateItalic = 8;
constexpr int kTemplateGothic = 4;
constexpr int kTemplateMincho = 2;
constexpr int kTemplateBold = 1;
// The sizes a sheet holds: font sizes and row heights in points, column widths in characters.
constexpr int kTemplateMinFontSize = 1;
constexpr int kTemplateMaxFontSize = 409;
constexpr double kTemplateMaxRowHeight = 409.5;
constexpr double kTemplateMaxColumnWidth = 255;

// A size of a file from 0 to what a sheet holds; a size that is no number is none.
double sheetSize(double size, double highest) {
    return size > 0 ? std::min(size, highest) : 0;
}

void warnTemplate(const char16_t* text) {
    platform::notices::tell(QString::fromUtf16(text), MessageButtons::Ok, MessageIcon::Exclamation);
}

// A font as the template identifies it: underline, size, face and style text.
using FontKey = std::tuple<int, int, QString, QString>;

FontKey fontKeyOf(const ExcelCell& cell) {
    return {cell.underline, cell.fontSize, cell.fontName, cell.fontStyle};
}

int templateStyleBits(const ExcelCell& cell) {
    int bits = kTemplateFontBase;
    if (cell.underline == kUnderlineSingle) {
        bits |= kTemplateUnderline;
    }
    const QString& style = cell.fontStyle;
    if (style == u"太字" || style == u"Bold") {
        bits |= kTemplateBold;
    } else if (style == u"斜体" || style == u"Italic") {
        bits |= kTemplateItalic;
    } else if (style == u"太字 斜体" || style == u"Bold Italic") {
        bits |= kTemplateBold | kTemplateItalic;
    }
    const QString& face = cell.fontName;
    if (face == u"ＭＳ ゴシック" || face == u"ＭＳ Ｐゴシック") {
        bits |= kTemplateGothic;
    } else if (face == u"ＭＳ 明朝" || face == u"ＭＳ Ｐ明朝") {
        bits |= kTemplateMincho;
    }
    return bits;
}

// The report border style of a template line; 0 for the lines a report does not draw (none, hairline, double,
// thick, dashes).
int borderStyleOf(const ExcelCellBorder& b) {
    if (b.lineStyle == kLineContinuous && b.weight == kWeightThin) {
        return kBorderThin;
    }
    if (b.lineStyle == kLineDotted && b.weight == kWeightThin) {
        return kBorderDotted;
    }
    if (b.lineStyle == kLineDashDotDot && b.weight == kWeightThin) {
        return kBorderDashDot;
    }
    if (b.lineStyle == kLineContinuous && b.weight == kWeightMedium) {
        return kBorderMedium;
    }
    return 0;
}

int formatOf(const ExcelCell& cell) {
    int format = 0;
    if (cell.horizontal == kAlignCentre) {
        format |= kFormatCentre;
    } else if (cell.horizontal == kAlignRight) {
        format |= kFormatRight;
    }
    if (cell.vertical == kAlignCentre) {
        format |= kFormatMiddle;
    } else if (cell.vertical == kAlignBottom) {
        format |= kFormatBottom;
    }
    if (cell.orientation == kOrientationVertical) {
        format |= kFormatVertical;
    }
    if (cell.wrap) {
        format |= kFormatWrap;
    }
    return format;
}

// A sheet the report can take: within the page's size and with no more fonts than the book's slots.
const char16_t* sheetProblem(const TemplateSheet& sheet) {
    if (static_cast<int>(sheet.size()) > kReportRows ||
        (!sheet.empty() && static_cast<int>(sheet.front().size()) > kReportColumns)) {
        return kTemplateTooLargeMessage;
    }
    std::set<FontKey> fonts;
    for (const auto& row : sheet) {
        for (const ExcelCell& cell : row) {
            if (!cell.merged || cell.mergeOrigin) {
                fonts.insert(fontKeyOf(cell));
            }
        }
    }
    return static_cast<int>(fonts.size()) > kFontSlots ? kTemplateTooManyFontsMessage : nullptr;
}

}  // namespace

void CReportBase::ClearTemplateSheets() {
    m_templates.clear();
    m_templateFonts.clear();
}

bool CReportBase::ImportTemplateWorkbook(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        warnTemplate(kTemplateMissingMessage);
        return false;
    }
    const std::unique_ptr<TemplateWorkbookReader> reader = MakeTemplateReader();
    if (!reader || !reader->Open(path)) {
        warnTemplate(kTemplateUnreadableMessage);
        return false;
    }
    // The sheets go into a list of their own: the earlier templates stay until the import has succeeded.
    std::vector<TemplateSheet> imported;
    const int count = reader->SheetCount();
    if (count != kTemplateSheetsSmall && count != kTemplateSheetsLarge) {
        warnTemplate(kTemplateSheetCountMessage);
        reader->Close();
        return false;
    }
    for (int index = 1; index <= count; ++index) {
        if (!reader->SelectSheet(index)) {
            reader->Close();
            warnTemplate(kTemplateUnreadableMessage);
            return false;
        }
        const int rows = reader->RowEnd();
        const int columns = reader->ColumnEnd();
        if (rows < 1 || columns < 1) {
            reader->Close();
            return false;
        }
        if (rows > kReportRows || columns > kReportColumns) {
            reader->Close();
            warnTemplate(kTemplateTooLargeMessage);
            return false;
        }
        TemplateSheet sheet(static_cast<size_t>(rows), std::vector<ExcelCell>(static_cast<size_t>(columns)));
        if (!reader->ReadCells(sheet)) {
            reader->Close();
            warnTemplate(kTemplateUnreadableMessage);
            return false;
        }
        if (const char16_t* problem = sheetProblem(sheet)) {
            reader->Close();
            warnTemplate(problem);
            return false;
        }
        imported.push_back(std::move(sheet));
    }
    reader->Close();
    m_templates = std::move(imported);
    return true;
}

bool CReportBase::BuildPageFromTemplate(int page, const TemplateSheet& sheet) {
    // What the page cannot take is told once, however many cells lie beyond it.
    const bookmessages::TellEachOnce once;
    m_book.ResetPage(page);
    // The slots are the book's: a later page finds the fonts an earlier one defined, else its sheets would print in
    // the last page's fonts.
    std::vector<FontKey>& fonts = m_templateFonts;
    bool beyondPage = false;
    for (size_t r = 0; r < sheet.size(); ++r) {
        if (r >= kReportRows) {
            beyondPage = true;
            break;
        }
        for (size_t c = 0; c < sheet[r].size(); ++c) {
            if (c >= kReportColumns) {
                beyondPage = true;
                break;
            }
            const int row = static_cast<int>(r);
            const int column = static_cast<int>(c);
            ExcelCell cell = sheet[r][c];
            // The sizes come from a file: held to what a sheet holds, whatever the file says.
            cell.fontSize = std::clamp(cell.fontSize, kTemplateMinFontSize, kTemplateMaxFontSize);
            m_book.SetRowHeight(page, row, sheetSize(cell.rowHeight, kTemplateMaxRowHeight) * kMmPerPoint);
            m_book.SetColumnWidth(page, column,
                                  sheetSize(cell.columnWidth, kTemplateMaxColumnWidth) * kMmPerCharacterUnit);
            constexpr int kSides[] = {kSideTop, kSideBottom, kSideLeft, kSideRight, kSideRising, kSideFalling};
            for (size_t b = 0; b < cell.borders.size(); ++b) {
                if (const int style = borderStyleOf(cell.borders[b])) {
                    m_book.SetCellBorder(page, column, row, kSides[b], style, 0);
                }
            }
            if (cell.mergeOrigin) {
                // A merge running off the page is cut short: the page is not the format's.
                if (cell.mergeColumns > kReportColumns - column || cell.mergeRows > kReportRows - row) {
                    beyondPage = true;
                }
                m_book.MergeCells(page, column, row, cell.mergeColumns, cell.mergeRows);
            } else if (cell.merged) {
                continue;  // a covered cell keeps its borders and nothing more
            }
            const FontKey key = fontKeyOf(cell);
            int slot = -1;
            for (size_t k = 0; k < fonts.size(); ++k) {
                if (fonts[k] == key) {
                    slot = static_cast<int>(k);
                }
            }
            if (slot == -1 && static_cast<int>(fonts.size()) < kFontSlots) {
                slot = static_cast<int>(fonts.size());
                m_book.SetFontSlot(slot, cell.fontSize * 10, templateStyleBits(cell), cell.fontName);
                fonts.push_back(key);
            }
            m_currentPage = page;
            OnTemplateCell(page, column, row, cell);
            if (slot != -1) {
                m_book.SetCellFont(slot, page, column, row, cell.fontColour);
            }
            if (CReportCell* target = m_book.GetCell(page, column, row, true)) {
                target->used = true;
                target->background = cell.interiorColour;
                target->format = formatOf(cell);
            }
        }
    }
    if (beyondPage) {
        bookmessages::tellStop(kCellLimitMessage);
    }
    return !beyondPage;
}

}  // namespace reports
