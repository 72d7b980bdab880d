/*
 * Builds the two tables of drawing resources that are looked up by slot number: the fonts from
 * constants, the brushes partly from constants and partly from the configured colours. A font's
 * slot is its row's position, while a fixed brush carries its slot number beside its colour. Both
 * tables are returned by value, so the caller owns what is in them.
 */
#include "app/FrameResources.h"

#include "common/CConfig.h"
#include "platform/paint/BrushSlots.h"

namespace app {

namespace {

using platform::paint::FontQuality;
using platform::paint::FontRequest;
using platform::paint::rgb;

constexpr int kHeavy = 900;
constexpr int kNormal = 400;

constexpr char16_t kPGothic[] = u"ＭＳ Ｐゴシック";
constexpr char16_t kVerticalPGothic[] = u"@ＭＳ Ｐゴシック";
constexpr char16_t kGothic[] = u"ＭＳ ゴシック";
constexpr char16_t kPMincho[] = u"ＭＳ Ｐ明朝";
constexpr char16_t kUiGothic[] = u"MS UI Gothic";

// A row that sets a later field has to spell out those before it, as the Proof rows do with false
// and 0.
struct FontSlot {
    int height;
    int weight;
    const char16_t* face;
    bool underline = false;
    int escapement = 0;
    FontQuality quality = FontQuality::Draft;
};

// The first row is slot 0 and the last is slot 29, so a row inserted or removed in the middle
// changes the font of each slot after it. Equal rows, such as slots 1 and 12, must both stay for
// the same reason.
constexpr FontSlot kFontSlots[] = {
    {15, 0, kPGothic},
    {15, kHeavy, kPGothic},
    {10, 0, kPGothic},
    {10, kHeavy, kPGothic},
    {18, 0, kPGothic},
    {26, kHeavy, kPGothic},
    {15, kHeavy, kVerticalPGothic, false, platform::paint::kSidewaysEscapement},
    {12, 0, kPGothic},
    {12, kHeavy, kPGothic},
    {16, 0, kPGothic},
    {15, 0, kPGothic, true},
    {13, kNormal, kVerticalPGothic, false, platform::paint::kSidewaysEscapement},
    {15, kHeavy, kPGothic},
    {15, 0, kPGothic},
    {14, 0, kPGothic},
    {17, 0, kGothic},
    {18, kHeavy, kPGothic},
    {16, kHeavy, kPGothic},
    {14, kHeavy, kPGothic},
    {24, kHeavy, kGothic},
    {48, kHeavy, kGothic},
    {15, 0, kPMincho},
    {17, kHeavy, kGothic},
    {13, kHeavy, kPGothic},
    {76, kHeavy, kPGothic},
    {72, kHeavy, kPGothic},
    {45, 0, kUiGothic},
    {14, 0, kPGothic, false, 0, FontQuality::Proof},
    {13, 0, kPGothic, false, 0, FontQuality::Proof},
    {11, 0, kPGothic, false, 0, FontQuality::Proof},
};

struct BrushSlot {
    int slot;
    platform::paint::ColorRef colour;
};

// The order of these rows is free because the slot is written out; if a slot were listed twice,
// the later colour would win.
constexpr BrushSlot kFixedBrushes[] = {
    {1, rgb(255, 0, 0)},      {3, rgb(255, 255, 224)},  {4, rgb(173, 216, 230)},  {5, rgb(255, 255, 255)},
    {6, rgb(169, 169, 169)},  {7, rgb(255, 0, 255)},    {8, rgb(102, 255, 102)},  {9, rgb(255, 160, 122)},
    {10, rgb(100, 149, 237)}, {11, rgb(192, 255, 255)}, {12, rgb(211, 211, 211)}, {13, rgb(0, 0, 0)},
    {14, rgb(255, 182, 193)}, {15, rgb(176, 196, 222)},
};

}  // namespace

FrameFontTable CreateFrameFonts() {
    FrameFontTable fonts;
    // Runs over the rows, not the 64 slots, so slots 30 to 63 keep null pointers. More than 64
    // rows would write past the end of the array.
    for (size_t i = 0; i < std::size(kFontSlots); ++i) {
        const FontSlot& s = kFontSlots[i];
        FontRequest fontRequest;
        fontRequest.face = QString::fromUtf16(s.face);
        fontRequest.height = s.height;
        fontRequest.weight = s.weight;
        fontRequest.underline = s.underline;
        fontRequest.escapement = s.escapement;
        fontRequest.quality = s.quality;
        fonts[i] = std::make_unique<platform::paint::Font>(fontRequest);
    }
    return fonts;
}

FrameBrushTable CreateFrameBrushes(const common::CConfig& config) {
    using platform::paint::toQColor;
    FrameBrushTable brushes;
    // The colour is copied into the brush here, so a later change of the settings shows only in a
    // newly built table.
    brushes[platform::paint::kDialogBackgroundBrush] = QBrush(toQColor(config.color(common::ConfigColor::DialogBg)));
    for (const BrushSlot& b : kFixedBrushes) {
        brushes[static_cast<size_t>(b.slot)] = QBrush(toQColor(b.colour));
    }
    brushes[platform::paint::kTitleBackgroundBrush] = QBrush(toQColor(config.color(common::ConfigColor::TitleBg)));
    brushes[platform::paint::kMainBackgroundBrush] = QBrush(toQColor(config.color(common::ConfigColor::MainBg)));
    brushes[platform::paint::kAdminBackgroundBrush] = QBrush(toQColor(config.color(common::ConfigColor::AdminBg)));
    return brushes;
}

}  // namespace app
