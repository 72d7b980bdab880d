#include "gridloom/CGridloomBuilder.h"
#include "gridloom/CellCodes.h"
#include "platform/spreadsheet/Colour.h"
#include "platform/spreadsheet/Limits.h"
#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/text/WholeCharacters.h"

#include <cmath>

namespace gridloom {

using namespace platform::spreadsheet;

namespace {

const QString kTooLarge = QStringLiteral("範囲が大きすぎるため、書式を設定できません。");

}  // namespace

const CellStyle& CGridloomBuilder::rangeStyle() const {
    return m_workbook->styles().at(m_sheet->styleAt(m_range->top, m_range->left));
}

bool CGridloomBuilder::changeStyle(const std::function<void(CellStyle&)>& change) {
    if (!m_sheet->changeStyle(*m_range, m_workbook->styles(), change)) {
        return fail(kTooLarge);
    }
    return SetErrorCode(EGridloomErrorCode::Success);
}

long CGridloomBuilder::GetForegroundColor() {
    return guarded(0L, [&] {
        return need(Needs::Range) ? long(bgrFromRgb(rangeStyle().font.colour.value_or(qRgb(0, 0, 0)))) : 0L;
    });
}

bool CGridloomBuilder::SetForegroundColor(long colour) {
    return guarded(false, [&] {
        return need(Needs::Range) &&
               changeStyle([&](CellStyle& style) { style.font.colour = rgbFromBgr(static_cast<int>(colour)); });
    });
}

long CGridloomBuilder::GetBackgroundColor() {
    return guarded(0L, [&] {
        return need(Needs::Range) ? long(bgrFromRgb(rangeStyle().fill.value_or(qRgb(255, 255, 255)))) : 0L;
    });
}

bool CGridloomBuilder::SetBackgroundColor(long colour) {
    return guarded(false, [&] {
        return need(Needs::Range) && changeStyle([&](CellStyle& style) {
                   style.fill = rgbFromBgr(static_cast<int>(colour));
                   style.fillPattern = QStringLiteral("solid");
                   style.patternColour.reset();
               });
    });
}

ExcelCellBorder CGridloomBuilder::readBorder(int row, int column, int slot) const {
    const auto side = static_cast<BorderSide>(slot);
    Border border = m_workbook->styles().at(m_sheet->styleAt(row, column)).border(side);
    // An edge two cells share shows on both, whichever of them holds it.
    if (border.line == BorderLine::None) {
        int otherRow = row;
        int otherColumn = column;
        BorderSide otherSide = side;
        switch (side) {
            case BorderSide::Top:
                otherRow = row - 1;
                otherSide = BorderSide::Bottom;
                break;
            case BorderSide::Bottom:
                otherRow = row + 1;
                otherSide = BorderSide::Top;
                break;
            case BorderSide::Left:
                otherColumn = column - 1;
                otherSide = BorderSide::Right;
                break;
            case BorderSide::Right:
                otherColumn = column + 1;
                otherSide = BorderSide::Left;
                break;
            default:
                break;
        }
        if (otherSide != side && otherRow >= 1 && otherRow <= kMaxRows && otherColumn >= 1 &&
            otherColumn <= kMaxColumns) {
            border = m_workbook->styles().at(m_sheet->styleAt(otherRow, otherColumn)).border(otherSide);
        }
    }
    ExcelCellBorder out;
    const auto [style, weight] = codes::borderCodes(border.line);
    out.lineStyle = style;
    out.weight = weight;
    out.colour = border.line == BorderLine::None ? 0 : bgrFromRgb(border.colour);
    return out;
}

bool CGridloomBuilder::GetBorder(EBorder border, ExcelCellBorder& out) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        const CellRange& r = *m_range;
        switch (border) {
            case EBorder::EdgeTop:
                out = readBorder(r.top, r.left, int(BorderSide::Top));
                break;
            case EBorder::EdgeBottom:
                out = readBorder(r.bottom, r.left, int(BorderSide::Bottom));
                break;
            case EBorder::EdgeLeft:
                out = readBorder(r.top, r.left, int(BorderSide::Left));
                break;
            case EBorder::EdgeRight:
                out = readBorder(r.top, r.right, int(BorderSide::Right));
                break;
            case EBorder::InsideVertical:
                out = r.columns() > 1 ? readBorder(r.top, r.left + 1, int(BorderSide::Left)) : ExcelCellBorder{};
                break;
            case EBorder::InsideHorizontal:
                out = r.rows() > 1 ? readBorder(r.top + 1, r.left, int(BorderSide::Top)) : ExcelCellBorder{};
                break;
            case EBorder::DiagonalUp:
                out = readBorder(r.top, r.left, int(BorderSide::DiagonalUp));
                break;
            case EBorder::DiagonalDown:
                out = readBorder(r.top, r.left, int(BorderSide::DiagonalDown));
                break;
            default:
                return fail(QStringLiteral("罫線の位置（%1）が正しくありません。").arg(int(border)));
        }
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

bool CGridloomBuilder::SetBorder(EBorder border, ELineStyle style, ELineWeight weight, long colour) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        const auto line = codes::borderLine(int(style), int(weight));
        if (!line) {
            return fail(QStringLiteral("罫線の種類（%1, %2）が正しくありません。").arg(int(style)).arg(int(weight)));
        }
        const Border value{*line, rgbFromBgr(static_cast<int>(colour))};
        const CellRange r = *m_range;
        StyleTable& styles = m_workbook->styles();
        bool fits = true;
        // Each edge is set on the cells inside the range; the neighbour's copy of the same edge is cleared, so
        // the edge reads back as set from either side.
        const auto set = [&](const CellRange& part, BorderSide side) {
            fits = fits && m_sheet->changeStyle(part, styles, [&](CellStyle& s) { s.border(side) = value; });
        };
        const auto clear = [&](const CellRange& part, BorderSide side) {
            if (part.top >= 1 && part.left >= 1 && part.bottom <= kMaxRows && part.right <= kMaxColumns &&
                part.top <= part.bottom && part.left <= part.right) {
                m_sheet->changeExistingStyle(part, styles, [&](CellStyle& s) { s.border(side) = Border{}; });
            }
        };
        switch (border) {
            case EBorder::EdgeTop:
                set({r.top, r.left, r.top, r.right}, BorderSide::Top);
                clear({r.top - 1, r.left, r.top - 1, r.right}, BorderSide::Bottom);
                break;
            case EBorder::EdgeBottom:
                set({r.bottom, r.left, r.bottom, r.right}, BorderSide::Bottom);
                clear({r.bottom + 1, r.left, r.bottom + 1, r.right}, BorderSide::Top);
                break;
            case EBorder::EdgeLeft:
                set({r.top, r.left, r.bottom, r.left}, BorderSide::Left);
                clear({r.top, r.left - 1, r.bottom, r.left - 1}, BorderSide::Right);
                break;
            case EBorder::EdgeRight:
                set({r.top, r.right, r.bottom, r.right}, BorderSide::Right);
                clear({r.top, r.right + 1, r.bottom, r.right + 1}, BorderSide::Left);
                break;
            case EBorder::InsideVertical:
                if (r.columns() > 1) {
                    set({r.top, r.left + 1, r.bottom, r.right}, BorderSide::Left);
                    clear({r.top, r.left, r.bottom, r.right - 1}, BorderSide::Right);
                }
                break;
            case EBorder::InsideHorizontal:
                if (r.rows() > 1) {
                    set({r.top + 1, r.left, r.bottom, r.right}, BorderSide::Top);
                    clear({r.top, r.left, r.bottom - 1, r.right}, BorderSide::Bottom);
                }
                break;
            case EBorder::DiagonalUp:
                set(r, BorderSide::DiagonalUp);
                break;
            case EBorder::DiagonalDown:
                set(r, BorderSide::DiagonalDown);
                break;
            default:
                return fail(QStringLiteral("罫線の位置（%1）が正しくありません。").arg(int(border)));
        }
        return fits ? SetErrorCode(EGridloomErrorCode::Success) : fail(kTooLarge);
    });
}

bool CGridloomBuilder::GetFont(ExcelCellFont& out) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        const Font& font = rangeStyle().font;
        out.name = platform::text::cutCharacters(font.name, kExcelFontTextLength, platform::text::Measure::Units);
        out.size = static_cast<int>(font.size);
        out.style = platform::text::cutCharacters(codes::fontStyleName(font.bold, font.italic), kExcelFontTextLength,
                                                  platform::text::Measure::Units);
        out.underline = codes::underlineCode(font.underline);
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

bool CGridloomBuilder::SetFont(const QString& face, long size, const QString& style, int underline,
                               const QString& numberFormat) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        const auto fontStyle = codes::fontStyle(style);
        const auto underlined = codes::underline(underline);
        if (!fontStyle || !underlined || size < 1 || size > kMaxFontSize || face.isEmpty()) {
            return fail(
                QStringLiteral("フォントの指定（%1, %2, %3）が正しくありません。").arg(face).arg(size).arg(style));
        }
        return changeStyle([&](CellStyle& cell) {
            cell.font.name = face;
            cell.font.size = static_cast<double>(size);
            cell.font.bold = fontStyle->bold;
            cell.font.italic = fontStyle->italic;
            cell.font.underline = *underlined;
            cell.font.scheme.clear();
            cell.font.charset = charsetForFace(face);
            cell.font.family = cell.font.charset == kShiftJisCharset ? kModernFamily : 0;
            if (!numberFormat.isNull()) {
                cell.numberFormat = numberFormat;
            }
        });
    });
}

bool CGridloomBuilder::GetAlignment(ExcelCellAlignment& out) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        out.horizontal = codes::horizontalCode(rangeStyle().horizontal);
        out.vertical = codes::verticalCode(rangeStyle().vertical);
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

bool CGridloomBuilder::SetAlignment(EAlignment horizontal, EAlignment vertical) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        const auto h = codes::horizontal(int(horizontal));
        const auto v = codes::vertical(int(vertical));
        if (!h || !v) {
            return fail(QStringLiteral("配置（%1, %2）が正しくありません。").arg(int(horizontal)).arg(int(vertical)));
        }
        return changeStyle([&](CellStyle& style) {
            style.horizontal = *h;
            style.vertical = *v;
        });
    });
}

int CGridloomBuilder::GetOrient() {
    return guarded(0, [&] { return need(Needs::Range) ? codes::orientationCode(rangeStyle().rotation) : 0; });
}

bool CGridloomBuilder::SetOrient(EAlignment orientation) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        const auto rotation = codes::rotation(int(orientation));
        if (!rotation) {
            return fail(QStringLiteral("文字の方向（%1）が正しくありません。").arg(int(orientation)));
        }
        return changeStyle([&](CellStyle& style) { style.rotation = *rotation; });
    });
}

bool CGridloomBuilder::WrapText(bool wrap) {
    return guarded(false, [&] { return need(Needs::Range) && changeStyle([&](CellStyle& s) { s.wrap = wrap; }); });
}

bool CGridloomBuilder::ShrinkToFit(bool shrink) {
    return guarded(false, [&] { return need(Needs::Range) && changeStyle([&](CellStyle& s) { s.shrink = shrink; }); });
}

bool CGridloomBuilder::MergeCells(bool merge) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        if (!merge) {
            m_sheet->unmerge(*m_range);
        } else if (m_range->cellCount() > 1) {
            m_sheet->merge(*m_range);
        }
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

double CGridloomBuilder::GetRowSize() {
    return guarded(0.0, [&] { return need(Needs::Range) ? rowHeightPoints(*m_sheet, m_range->top) : 0.0; });
}

bool CGridloomBuilder::SetRowSize(double points) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        if (!(points >= 0 && points <= kMaxRowHeight)) {
            return fail(QStringLiteral("行の高さ（%1）が正しくありません。").arg(points));
        }
        if (m_range->wholeColumns()) {
            m_sheet->setDefaultRowHeight(points);
            for (auto& [row, format] : m_sheet->rows()) {
                format.height.reset();
            }
        } else {
            for (int row = m_range->top; row <= m_range->bottom; ++row) {
                m_sheet->rows()[row].height = points;
            }
        }
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

double CGridloomBuilder::GetColSize() {
    return guarded(0.0, [&] {
        if (!need(Needs::Range)) {
            return 0.0;
        }
        return charactersFromFileWidth(m_sheet->column(m_range->left).width.value_or(m_sheet->defaultColumnWidth()));
    });
}

bool CGridloomBuilder::SetColSize(double characters) {
    return guarded(false, [&] {
        if (!need(Needs::Range)) {
            return false;
        }
        if (!(characters >= 0 && characters <= kMaxColumnWidth)) {
            return fail(QStringLiteral("列の幅（%1）が正しくありません。").arg(characters));
        }
        const double width = fileWidthFromCharacters(characters);
        m_sheet->setColumns(m_range->left, m_range->right, [&](ColumnFormat& format) { format.width = width; });
        return SetErrorCode(EGridloomErrorCode::Success);
    });
}

}  // namespace gridloom
