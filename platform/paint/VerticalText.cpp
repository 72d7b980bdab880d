#include "platform/paint/VerticalText.h"

#include "platform/paint/PaintConstants.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace platform::paint {

namespace {

VerticalTextLists& installed() {
    static VerticalTextLists lists;
    return lists;
}

// Full-width characters whose vertical form is the rotated glyph: dashes, brackets, the long vowel mark.
constexpr char16_t kRotatedForms[] = u"ー－～〜（）［］｛｝「」『』〔〕〈〉《》【】＝―‐…‥：；｜＿";

}  // namespace

int characterLength(const QString& text, qsizetype i) {
    // Most characters are one unit followed by a character that joins nothing (ASCII, kana, kanji, full-width
    // forms): no boundary search for those.
    const auto joinsNothing = [](char16_t u) {
        return u < 0x0300 || (u >= 0x3000 && u <= 0x3003) || (u >= 0x3041 && u <= 0x3096) ||
               (u >= 0x30A1 && u <= 0x30FA) || u == 0x30FC || (u >= 0x3400 && u <= 0x4DBF) ||
               (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF01 && u <= 0xFF5E);
    };
    const bool plain =
        !text[i].isSurrogate() && text[i] != u'\r' && (i + 1 >= text.size() || joinsNothing(text[i + 1].unicode()));
    if (plain) {
        return 1;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(i);
    const qsizetype next = finder.toNextBoundary();
    return next > i ? static_cast<int>(next - i) : 1;
}

void setVerticalTextLists(const VerticalTextLists& lists) {
    installed() = lists;
}

void clearVerticalTextLists() {
    installed() = {};
}

const VerticalTextLists& verticalTextLists() {
    return installed();
}

bool listContains(const QString& list, const QString& character) {
    return !list.isEmpty() && !character.isEmpty() && list.contains(character);
}

bool standsUprightInSidewaysFace(char32_t c) {
    for (const char16_t* p = kRotatedForms; *p; ++p) {
        if (*p == c) {
            return false;
        }
    }
    return (c >= 0x0391 && c <= 0x0451) || (c >= 0x2010 && c <= 0x2BFF) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

std::vector<GlyphPlacement> layoutVerticalText(const VerticalTextRequest& r, const VerticalTextLists& lists) {
    std::vector<GlyphPlacement> placements;
    const int h = r.uprightHeight;
    const QString& text = r.text;
    const bool oneCharacter = !text.isEmpty() && characterLength(text, 0) == text.size();
    const auto advanceAt = [&](qsizetype unit, int which) {
        const auto index = static_cast<size_t>(2 * unit + which);
        return index < r.advances.size() ? r.advances[index] : h;
    };
    int running = 0;
    for (qsizetype i = 0; i < text.size();) {
        const int length = characterLength(text, i);
        const QString ch = text.mid(i, length);
        int advanceX = r.advances.empty() ? h : advanceAt(i, 0);
        int advanceY = r.advances.empty() ? h : advanceAt(i, 1);
        for (int k = 1; k < length && !r.advances.empty(); ++k) {
            advanceX += advanceAt(i + k, 0);
            advanceY += advanceAt(i + k, 1);
        }

        int offsetX = 0;
        int offsetY = 0;
        if (listContains(lists.pos, ch)) {
            offsetX = static_cast<int>(std::trunc(2.0 * h / 3.0));
            offsetY = static_cast<int>(std::trunc(-2.0 * h / 3.0));
        } else if (oneCharacter && listContains(lists.vert, ch)) {
            offsetX = static_cast<int>(std::trunc(h * 0.25));
        }

        GlyphPlacement p{ch, {}, GlyphFont::Upright, TA_TOP};
        if (listContains(lists.rotate, ch)) {
            p.font = GlyphFont::Sideways;
            p.alignment = TA_BOTTOM;
        } else if (r.perCharacterUpright && !listContains(lists.vert, ch)) {
            p.font = GlyphFont::Sideways;
            if (!r.keepColumn) {
                offsetX = h;
            }
        }
        p.position = QPoint(r.origin.x() + offsetX + running, r.origin.y() + offsetY);
        placements.push_back(p);

        running += (r.options & ETO_PDY) ? advanceY : advanceX;
        i += length;
    }
    return placements;
}

}  // namespace platform::paint
