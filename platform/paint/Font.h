#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

namespace platform::paint {

// Unhinted: smoothed from the outlines as they are, as paper has them. Hinting snaps a small glyph's strokes to
// the pixels and loses a hairline: a Mincho 8 of eleven pixels comes out a 3.
enum class FontQuality { Default, Draft, Proof, NonAntialiased, Unhinted };

// A font as the screens, settings and report definitions describe one: a face name (Windows names stay), a
// height in pixels of the device drawn on (positive: the cell height, ascent plus descent; negative: the
// character height without internal leading), a weight (0 default, 400 normal, 700 bold, 900 heavy) and an
// escapement in tenths of a degree (2700 with an "@" face: the sideways font of vertical writing).
struct FontRequest {
    QString face;
    int height = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int escapement = 0;
    FontQuality quality = FontQuality::Default;
};

inline constexpr int kSidewaysEscapement = 2700;

// A font made from its fontRequest. Qt places text by its baseline and sizes fonts by the em; this type keeps the
// fontRequest's logical height and gives the Qt font whose cell has that height.
class Font {
public:
    explicit Font(FontRequest fontRequest);

    const FontRequest& fontRequest() const { return m_request; }
    // The logical height of the fontRequest, sign included.
    int logicalHeight() const { return m_request.height; }
    // Written sideways: text runs downwards, narrow characters lie on their side.
    bool isSideways() const;

    const QFont& qfont() const { return m_font; }

private:
    FontRequest m_request;
    QFont m_font;
};

// The Qt font of a fontRequest with no further state: widgets take it with setFont.
QFont makeQFont(const FontRequest& fontRequest);

}  // namespace platform::paint
