// The text of a cell: laid out by the fixed-pitch or the measured method, moved by the cell's text offsets and
// written run by run; vertical runs go through the paint context's vertical writing.
#include "platform/paint/PaintContext.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/CellTextLayout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace reports {

using namespace platform::paint;

namespace {

// Turns a cell's text into positioned runs and then either measures or writes them. Layout,
// horizontal span and drawing all go through the same layout step, so the span describes the runs
// that drawing writes. That step reads the device state in m_draw (resolution, table scale,
// printing or not), which must be set beforehand because the resolution pointer is dereferenced at
// once. The fonts it returns are borrowed pointers into the printer's font sets.
constexpr int kBoldWeight = 700;
constexpr double kTenthPointsPerInch = 720.0;
// Plain wrapped text keeps off the right edge by 30 percent of the width of "あ" at 8 points.
constexpr int kWrapMarginSize = 80;
constexpr double kWrapMarginShare = 0.3;
constexpr char16_t kWideCharacter[] = u"あ";

}  // namespace

// Fixed-pitch cells, or a class that is fixed-pitch throughout, use the slot's ready-made fonts;
// other cells are measured at printer resolution and scaled to the device. An unusable slot gives
// a result without runs, which both callers treat as nothing to show.
BookPrinter::LaidOutText BookPrinter::layOutCellText(const CReportCell& cell, const QRect& rect) {
    LaidOutText out;
    const bool printing = m_draw.printing;
    const double ts = m_draw.tableScale;
    const ResolutionScale& res = *m_draw.resolution;
    const ReportFontSet& fonts = fontsFor(printing);
    const ReportFontSet::Slot* slot = fonts.slot(cell.fontSlot);
    if (!slot || cell.fontSlot < 0 || cell.fontSlot >= kFontSlots) {
        return out;  // a slot never defined has no font to write with
    }
    const ReportFontSlot& definition = m_book->fontSlots[static_cast<size_t>(cell.fontSlot)];
    // The offsets are in millimetres, and the print offsets count only on paper. With 4 dots per
    // mm and a table scale of 1.5, an offset of 2 mm becomes 12 dots.
    const double offsetLeft = (cell.textOffsetLeft + (printing ? cell.printOffsetLeft : 0)) * res.dotsPerMmX * ts;
    const double offsetTop = (cell.textOffsetTop + (printing ? cell.printOffsetTop : 0)) * res.dotsPerMmY * ts;
    // The vertical start offset is in screen pixels at 100 percent.
    const double toDevice = printing ? m_printerScale.dotsPerMmY / m_screenScale.dotsPerMmY : 1.0;
    // Printing converts screen pixels to printer dots: 10 pixels with 4 screen and 12 printer dots
    // per mm give 30 at scale 1.
    const int verticalStart = static_cast<int>(std::lround(cell.verticalStartOffset * toDevice * ts));

    CellTextInput base;
    base.text = cell.text;
    base.format = cell.format;
    base.rect = rect;
    base.em = slot->em;
    base.charsPerLine = cell.charsPerLine;
    base.columnCount = cell.columnCount;
    base.lineGap = cell.lineGap * res.dotsPerMmY * ts;
    base.textOffsetLeft = offsetLeft;
    base.textOffsetTop = offsetTop;
    base.verticalStart = verticalStart;
    base.noBegin = noBeginList();

    CellTextPlacement& placement = out.placement;
    const Font*& font = out.font;
    const Font*& verticalFont = out.verticalFont;
    if (cell.fixedPitch || classFixedPitch()) {
        FixedPitchInput in;
        static_cast<CellTextInput&>(in) = base;
        in.pitch = slot->pitch;
        in.cellFixedPitch = cell.fixedPitch;
        // A count of 0 means the cell sets none. It is worked out here only for wrapped text on
        // the screen; a count given by the cell is kept.
        if (in.charsPerLine == 0 && (cell.format & kFormatWrap) && !printing) {
            // Lines break where the paper's do: the count comes from the printer's pitch at the print zoom.
            const double toPrinter = m_printerScale.dotsPerMmX / res.dotsPerMmX * m_printZoom / ts;
            // The slot's size is in tenths of a point: 90 at 600 dpi and print zoom 1 is 75 dots.
            // The floor of 1 keeps a tiny size from giving an em below one dot.
            const double printerEm =
                std::max(1.0, m_printZoom * m_printerScale.dpiX * definition.size / kTenthPointsPerInch);
            // Vertical text fills columns, so the cell's height limits it instead of its width.
            // With 24 printer and 4 screen dots per mm, print zoom 1 and table scale 2, toPrinter
            // is 3, and 200 pixels count as 600 dots.
            in.charsPerLine = (cell.format & kFormatVertical)
                                  ? fixedCharsPerColumn(rect.height() * toPrinter, printerEm)
                                  : fixedCharsPerLine(rect.width() * toPrinter, offsetLeft * toPrinter,
                                                      makePitchTable(printerEm), printerEm, cell.fixedPitch);
            // A cell too narrow for one character still gets one, as 0 would again mean that no
            // count is set.
            in.charsPerLine = std::max(in.charsPerLine, 1);
        }
        const QFont measuring = slot->font->qfont();
        placement =
            layoutFixedPitch(in, [&](const QString& s) { return QFontMetricsF(measuring).horizontalAdvance(s); });
        font = slot->font.get();
        verticalFont = slot->vertical.get();
    } else {
        const ReportFaces faces = ReportFaces::fromSettings();
        const int printerDpi = m_printerScale.dpiX;
        // The face is taken at the printer's resolution even for the screen, so the measuring
        // starts from the same height on both devices.
        const SlotFace face = slotFace(definition, faces, printerDpi, 1.0);
        const int weight = (definition.style & kSlotBold) ? kBoldWeight : 0;
        FontMeasure& measure = m_textFonts.measure(face.face, weight);
        // The height must be set before the wide character is measured below. At 96 dpi it is 80 *
        // 96 / 720, cut to 10 pixels.
        measure.SetHeight(std::max(1, static_cast<int>(std::trunc(kWrapMarginSize * res.dpiX / kTenthPointsPerInch))));
        MeasuredInput in;
        static_cast<CellTextInput&>(in) = base;
        static const QString wideCharacter = QString::fromUtf16(kWideCharacter);
        in.wrapMargin = kWrapMarginShare * measure.advance(wideCharacter) * ts;
        in.printerDpi = printerDpi;
        in.measureHeight = face.height;
        // Measured lengths are in printer dots, so the screen also scales by the ratio of the
        // resolutions: at 96 against 600 dpi and table scale 1.5 the factor is 0.24.
        in.drawScale = printing ? ts : ts * res.dpiX / static_cast<double>(printerDpi);
        placement = layoutMeasured(in, measure);
        FontRequest fontRequest;
        fontRequest.face = face.face;
        fontRequest.height = placement.fontHeight;
        fontRequest.weight = weight;
        fontRequest.quality = printing ? FontQuality::Proof : FontQuality::Unhinted;
        font = &m_textFonts.font(fontRequest);
        // The sideways font is requested only if some run needs it. It keeps the height, weight
        // and quality of the upright one; the "@" prefix selects the face with glyphs turned for
        // vertical writing.
        const bool vertical =
            std::any_of(placement.runs.begin(), placement.runs.end(), [](const TextRun& run) { return run.vertical; });
        if (vertical) {
            fontRequest.face = u'@' + face.face;
            fontRequest.escapement = kSidewaysEscapement;
            verticalFont = &m_textFonts.font(fontRequest);
        }
    }
    // The runs' positions do not yet contain this shift; both callers add it to each run.
    out.shift = QPoint(static_cast<int>(std::lround(offsetLeft)), static_cast<int>(std::lround(offsetTop)));
    return out;
}

// Returns the left edge and the exclusive right edge of the inked text in device units, or nullopt
// for an empty text, an object cell or a layout without runs.
std::optional<std::pair<int, int>> BookPrinter::cellTextSpan(const CReportCell& cell, const QRect& rect) {
    if (cell.text.isEmpty() || cell.object) {
        return std::nullopt;
    }
    const LaidOutText text = layOutCellText(cell, rect);
    std::optional<std::pair<int, int>> span;
    for (const TextRun& run : text.placement.runs) {
        int width = 0;
        for (const int advance : run.advances) {
            width += advance;
        }
        // A vertical run takes at least one em across. The slot can be dereferenced because runs
        // exist only when layOutCellText found it.
        if (run.vertical) {
            width = std::max(width, static_cast<int>(std::lround(fontsFor(m_draw.printing).slot(cell.fontSlot)->em)));
        }
        const int left = run.at.x() + text.shift.x();
        const int right = left + width;
        span = span ? std::pair{std::min(span->first, left), std::max(span->second, right)} : std::pair{left, right};
    }
    // Overflowing text is clipped when drawn, so its span is cut to the cell too. QRect::right()
    // is the last pixel inside, hence the 1: left 10 and width 50 give 59 and an edge of 60.
    if (span && text.placement.overflow) {
        span = std::pair{std::max(span->first, rect.left()), std::min(span->second, rect.right() + 1)};
    }
    return span;
}

void BookPrinter::drawCellText(PaintContext& pc, const CReportCell& cell, const QRect& rect, const QRect& clip) {
    const LaidOutText laidOut = layOutCellText(cell, rect);
    const CellTextPlacement& placement = laidOut.placement;
    const Font* font = laidOut.font;
    const Font* verticalFont = laidOut.verticalFont;
    if (placement.runs.empty()) {
        return;
    }
    // This narrows the current clip for overflowing text only; the end of the method has to undo
    // it.
    if (placement.overflow) {
        pc.AddClipRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    }
    pc.SetTextColor(m_dimmed ? dimmedColour(cell.textColour) : cell.textColour);
    const QPoint shift = laidOut.shift;
    // Only a text that overflows is clipped to its cell; the rest may ink a pixel past it.
    pc.SetTextCell(placement.overflow ? rect : QRect());
    for (const TextRun& run : placement.runs) {
        const QRect at(run.at + shift, QSize(1, 1));
        if (run.vertical) {
            // A vertical run passes both fonts, the sideways one first and the upright one as
            // well.
            pc.OutputText(verticalFont, run.text, &at, 0, font, run.advances, false, false, false, true);
        } else {
            pc.OutputText(nullptr, run.text, &at, 0, font, run.advances, false, false, false, false);
        }
    }
    // The text cell is state of the paint context and would otherwise apply to the next text
    // written.
    pc.SetTextCell(std::nullopt);
    if (placement.overflow) {
        // A null clip means the caller set none, so the client area grown by one pixel on each
        // side is restored.
        const QRect restore = clip.isNull() ? m_draw.client.adjusted(-1, -1, 1, 1) : clip;
        pc.SetClipRect(restore.left(), restore.top(), restore.right() + 1, restore.bottom() + 1);
    }
}

}  // namespace reports
