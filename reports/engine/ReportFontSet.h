#pragma once

#include "platform/paint/Font.h"
#include "reports/engine/CReportBook.h"
#include "reports/engine/ReportDeviceFonts.h"

#include <QString>

#include <array>
#include <memory>
#include <span>

namespace reports {

// The faces a slot without a face name takes, from the settings ([FONT] REPORT1, REPORT2 and their size
// percentages): the first when the slot's style asks for it, else the second.
struct ReportFaces {
    QString first;
    QString second;
    int firstPercent = 100;
    int secondPercent = 100;

    static ReportFaces fromSettings();
};

// The face and the cell height (device pixels) of a slot's font on a device of the dots per inch at the scale.
struct SlotFace {
    QString face;
    int height = 1;
};
SlotFace slotFace(const ReportFontSlot& slot, const ReportFaces& faces, int dpi, double scale);

// The advance of every character position when a slot's text is laid out in fixed pitch: the pitch's integer
// part, its fraction spread by adding one pixel whenever the running sum of the hundredths reaches 100.
std::array<int, kPitchTableSize> makePitchTable(double pitch);

// The fonts a report control draws a book's slots with on one device at one scale: per created slot the font, the
// vertical ("@") font and the pitch table, and the stamp font. Built again only when the device, the scale or the
// slots change. The set is what a device hands a graph owner with its draw requests.
class ReportFontSet final : public ReportDeviceFonts {
public:
    struct Slot {
        std::unique_ptr<platform::paint::Font> font;
        std::unique_ptr<platform::paint::Font> vertical;
        std::array<int, kPitchTableSize> pitch{};
        double em = 0;  // the slot's size in pixels: the height of one line of fixed-pitch text
    };

    // Builds (or keeps) the fonts for the table scale, and the stamp font for the page scale; printer fonts get
    // proof quality.
    void Build(const std::array<ReportFontSlot, kFontSlots>& fontSlots, int dpi, double scale, double stampScale,
               bool printer);
    void Invalidate() { m_dpi = -1; }

    const Slot* slot(int index) const;
    const platform::paint::Font* font(int index) const;
    const platform::paint::Font* slotFont(int slot) const override { return font(slot); }
    const platform::paint::Font* stampFont() const { return m_stamp.get(); }
    int dpi() const { return m_dpi; }
    double scale() const { return m_scale; }

private:
    std::array<Slot, kFontSlots> m_slots;
    std::array<ReportFontSlot, kFontSlots> m_builtFrom{};
    std::unique_ptr<platform::paint::Font> m_stamp;
    int m_dpi = -1;
    double m_scale = 0;
    double m_stampScale = 0;
};

// The stamps' size in tenths of a point.
inline constexpr int kStampSize = 90;

}  // namespace reports
