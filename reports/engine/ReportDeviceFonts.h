#pragma once

namespace platform::paint {
class Font;
}

namespace reports {

// The fonts of a book's slots as one device draws them: the screen's report control, the preview, the printer or a
// workbook's picture, each at its own resolution and scale. The device that draws a graph cell hands its own set
// with the draw request, so a chart's labels are sized for the paper they land on.
class ReportDeviceFonts {
public:
    // The font of a slot the book created; null for any other slot.
    virtual const platform::paint::Font* slotFont(int slot) const = 0;

protected:
    ~ReportDeviceFonts() = default;
};

}  // namespace reports
