/*
 * Converts a report's measures, fonts, border styles and texts into the values a workbook takes,
 * and decides which file form a path and a book's width call for. The conversions keep no state;
 * the face choice alone reads the program's settings. Whole-number results are cut, not rounded,
 * so a converted size does not exceed the exact one.
 */
#include "reports/engine/WorkbookExportFormats.h"

#include "gridloom/GridloomTypes.h"
#include "reports/book/ReportFontSet.h"

#include <QFileInfo>

#include <array>
#include <cmath>
#include <utility>

namespace reports {

namespace {

using gridloom::ELineStyle;
using gridloom::ELineWeight;

constexpr double kMmPerPoint = 0.35277777777777775;
constexpr double kMmPerPixel = 0.26458333333333334;
constexpr double kUnitsPerPoint = 0.1527777777777778;
constexpr double kMmPerCharacterUnit = 2.910416666666667;
// Font sizes are tenths of a point; mode 0 writes them a tenth smaller.
constexpr double kFontDivisor[] = {11, 10};
// A picture has 2.5 pixels per point of its area.
constexpr double kPicturePixelsPerPoint = 1.25 * 2;

constexpr ExportLine line(ELineStyle style, ELineWeight weight) {
    return {static_cast<int>(style), static_cast<int>(weight)};
}

// The low byte's bits in the order they are tested.
constexpr std::array<std::pair<int, ExportLine>, 8> kLines{{
    {kBorderThin, line(ELineStyle::Continuous, ELineWeight::Thin)},
    {kBorderDotted, line(ELineStyle::Dot, ELineWeight::Thin)},
    {kBorderThick, line(ELineStyle::Continuous, ELineWeight::Thin)},
    {kBorderThick2, line(ELineStyle::Double, ELineWeight::Thin)},
    {kBorderDashed, line(ELineStyle::Dot, ELineWeight::Thin)},
    {kBorderDashDot, line(ELineStyle::DashDotDot, ELineWeight::Thin)},
    {kBorderDashDotDot, line(ELineStyle::DashDotDot, ELineWeight::Thin)},
    {kBorderMedium, line(ELineStyle::Continuous, ELineWeight::Medium)},
}};
constexpr ExportLine kHairline = line(ELineStyle::Continuous, ELineWeight::Hairline);
constexpr int kLowByte = 0xFF;

}  // namespace

// Cut to a whole number: 10 mm gives 28 in the points mode and 37 in the pixel mode. A mode other
// than pixels counts as points.
int exportRowPoints(double millimetres, int mode) {
    return static_cast<int>(millimetres / (mode == kExportModePixels ? kMmPerPixel : kMmPerPoint));
}

// Only the points mode cuts to whole units: 50 mm gives 21 there, but about 17.18 in the pixel
// mode.
double exportColumnUnits(double millimetres, int mode) {
    if (mode == kExportModePixels) {
        return millimetres / kMmPerCharacterUnit;
    }
    return std::trunc(millimetres / kMmPerPoint * kUnitsPerPoint);
}

// 120 tenths at 90 percent is 108, which gives 9 points in the points mode (108 / 11) and 10 in
// the pixel mode (108 / 10).
int exportFontPoints(int tenths, int percent, int mode) {
    return static_cast<int>(percent / 100.0 * tenths / kFontDivisor[mode == kExportModePixels ? 1 : 0]);
}

std::optional<ExportLine> exportBorderLine(int style, int hairlineStyles) {
    // Tested first, so one shared bit makes the line a hairline even if the style also carries a
    // bit from the table.
    if ((style & hairlineStyles) != 0) {
        return kHairline;
    }
    // The first matching entry wins, so the table's order decides for a style with several bits.
    // Bits above the low byte are masked out here.
    for (const auto& [bit, mapped] : kLines) {
        if ((style & kLowByte) & bit) {
            return mapped;
        }
    }
    if (style & kBorderHairline) {
        return kHairline;
    }
    return std::nullopt;
}

// An area of 30 by 20 mm becomes 212 by 141 pixels.
QSize exportPictureSize(double widthMm, double heightMm) {
    return {static_cast<int>(widthMm / kMmPerPoint * kPicturePixelsPerPoint),
            static_cast<int>(heightMm / kMmPerPoint * kPicturePixelsPerPoint)};
}

QString withoutCarriageReturns(const QString& text) {
    QString result = text;
    result.remove(u'\r');
    return result;
}

ExportFace exportFace(const ReportFontSlot& slot) {
    const ReportFaces faces = ReportFaces::fromSettings();
    const bool first = (slot.style & kSlotFirstFace) != 0;
    ExportFace face{first ? faces.first : faces.second, first ? faces.firstPercent : faces.secondPercent};
    // A slot's own face replaces the name only; the percent remains that of the settings face its
    // style selects.
    if (!slot.face.isEmpty()) {
        face.face = slot.face;
    }
    return face;
}

bool writesXlsx(const QString& path, bool xlsxKind) {
    return xlsxKind || QFileInfo(path).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0;
}

bool widerThanXls(const CReportBook& book) {
    for (const int index : book.outputPages) {
        // The last used column is 0-based, so 255 still fits and 256 is the first that does not.
        // Output pages that have not been built are skipped and do not count as wide.
        if (const CReportPage* page = book.pageAt(index); page && page->lastUsedColumn >= kXlsColumns) {
            return true;
        }
    }
    return false;
}

}  // namespace reports
