/*
 * Turns the book's font slots into device fonts for one resolution and scale, and keeps them until
 * a build asks for something different. Each created slot is resolved to a face and height, then
 * gets an upright font, a sideways one and a table of whole-dot pitches. The stamp font is built
 * alongside with a scale of its own. Build has to run before the lookups, which give null for a
 * slot that has no font.
 */
#include "reports/book/ReportFontSet.h"

#include "common/CConfig.h"
#include "reports/book/ReportTexts.h"

#include <cmath>

namespace reports {

using platform::paint::Font;
using platform::paint::FontQuality;
using platform::paint::FontRequest;

namespace {

constexpr int kBoldWeight = 700;
// Slot sizes are tenths of a point: size 105 at 96 dpi and scale 1 gives 105 * 96 / 720 = 14 dots.
constexpr double kTenthPointsPerInch = 720.0;

bool sameSlots(const std::array<ReportFontSlot, kFontSlots>& a, const std::array<ReportFontSlot, kFontSlots>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].created != b[i].created || a[i].size != b[i].size || a[i].style != b[i].style ||
            a[i].face != b[i].face) {
            return false;
        }
    }
    return true;
}

}  // namespace

// An empty face name or a size that is not positive falls back by itself, so one setting can be
// given without the others.
ReportFaces ReportFaces::fromSettings() {
    const common::CConfig& config = common::GetConfig();
    ReportFaces faces;
    faces.first = config.reportFont1().isEmpty() ? QString::fromUtf16(kDefaultFirstFace) : config.reportFont1();
    faces.second = config.reportFont2().isEmpty() ? QString::fromUtf16(kDefaultSecondFace) : config.reportFont2();
    faces.firstPercent = config.reportFont1Size() > 0 ? config.reportFont1Size() : 100;
    faces.secondPercent = config.reportFont2Size() > 0 ? config.reportFont2Size() : 100;
    return faces;
}

// A face named by the slot itself wins and ignores the settings' percentages.
SlotFace slotFace(const ReportFontSlot& slot, const ReportFaces& faces, int dpi, double scale) {
    SlotFace result;
    int percent = 100;
    if (!slot.face.isEmpty()) {
        result.face = slot.face;
    } else if (slot.style & kSlotFirstFace) {
        result.face = faces.first;
        percent = faces.firstPercent;
    } else {
        result.face = faces.second;
        percent = faces.secondPercent;
    }
    const int height = std::max(1, static_cast<int>(std::trunc(slot.size * dpi / kTenthPointsPerInch * scale)));
    // The percentage applies to the height already cut to whole dots: size 100 at 96 dpi gives 13,
    // and 90 percent of that gives 11, not 12.
    result.height = std::max(1, static_cast<int>(std::trunc(height * percent / 100.0)));
    return result;
}

// Spreads a fractional pitch over whole dots by carrying hundredths: 13.25 gives 13, 13, 13, 14
// and repeats, so the running total stays within a dot of the true one. A pitch below 1 counts as
// 1.
std::array<int, kPitchTableSize> makePitchTable(double pitch) {
    std::array<int, kPitchTableSize> table{};
    const double p = std::max(pitch, 1.0);
    const int whole = static_cast<int>(std::trunc(p));
    const int hundredths = static_cast<int>(std::trunc((p - whole) * 100));
    int running = 0;
    for (int& entry : table) {
        entry = whole;
        running += hundredths;
        if (running >= 100) {
            ++entry;
            running -= 100;
        }
    }
    return table;
}

void ReportFontSet::Build(const std::array<ReportFontSlot, kFontSlots>& fontSlots, int dpi, double scale,
                          double stampScale, bool printer) {
    if (dpi == m_dpi && scale == m_scale && stampScale == m_stampScale && sameSlots(fontSlots, m_builtFrom)) {
        return;
    }
    const ReportFaces faces = ReportFaces::fromSettings();
    // Screen text is smoothed from the outlines as the printed text is: unsmoothed, the Japanese faces fall back to
    // bitmap strikes of their own that look unlike the glyphs on paper, and hinted, the small figures lose strokes.
    const FontQuality quality = printer ? FontQuality::Proof : FontQuality::Unhinted;
    for (size_t i = 0; i < fontSlots.size(); ++i) {
        Slot& built = m_slots[i];
        if (!fontSlots[i].created) {
            // Emptying the slot drops a font left from an earlier build, so the lookups give null
            // for it.
            built = Slot{};
            continue;
        }
        const SlotFace face = slotFace(fontSlots[i], faces, dpi, scale);
        FontRequest fontRequest;
        fontRequest.face = face.face;
        fontRequest.height = face.height;
        fontRequest.weight = (fontSlots[i].style & kSlotBold) ? kBoldWeight : 0;
        fontRequest.quality = quality;
        built.font = std::make_unique<Font>(fontRequest);
        FontRequest vertical = fontRequest;
        // On Windows a leading @ selects the face's variant with glyphs turned for vertical
        // writing.
        vertical.face = u'@' + face.face;
        vertical.escapement = platform::paint::kSidewaysEscapement;
        built.vertical = std::make_unique<Font>(vertical);
        // Taken from the untruncated size and without the face percentage, so that setting changes
        // the glyph height but not the pitch.
        built.em = std::max(1.0, scale * dpi * fontSlots[i].size / kTenthPointsPerInch);
        built.pitch = makePitchTable(built.em);
    }
    FontRequest stamp;
    stamp.face = QString::fromUtf16(kStampFace);
    stamp.height = std::max(1, static_cast<int>(std::trunc(kStampSize * dpi / kTenthPointsPerInch * stampScale)));
    stamp.quality = quality;
    m_stamp = std::make_unique<Font>(stamp);
    // Recorded last, so a call repeated after a font failed with an exception builds again instead
    // of returning early.
    m_builtFrom = fontSlots;
    m_dpi = dpi;
    m_scale = scale;
    m_stampScale = stampScale;
}

const ReportFontSet::Slot* ReportFontSet::slot(int index) const {
    if (index < 0 || index >= kFontSlots || !m_slots[static_cast<size_t>(index)].font) {
        return nullptr;
    }
    return &m_slots[static_cast<size_t>(index)];
}

// The set keeps ownership; a later Build that does not return early destroys the font behind this
// pointer.
const Font* ReportFontSet::font(int index) const {
    const Slot* s = slot(index);
    return s ? s->font.get() : nullptr;
}

}  // namespace reports
