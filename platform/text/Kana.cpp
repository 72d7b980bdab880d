/*
 * Widens text in one pass, joining a half-width kana with the sound mark after it, and then turns
 * katakana into hiragana by a fixed shift between the two blocks. The hiragana form relies on the
 * widening having run first, since its ranges hold full-width katakana only.
 */
#include "platform/text/Kana.h"

namespace platform::text {

namespace {

constexpr char16_t kHalfwidthFirst = 0xFF61;  // "｡"
constexpr char16_t kHalfwidthLast = 0xFF9F;   // "ﾟ"
constexpr char16_t kHalfwidthVoiced = 0xFF9E;
constexpr char16_t kHalfwidthSemiVoiced = 0xFF9F;
constexpr char16_t kAsciiFirst = 0x21;
constexpr char16_t kAsciiLast = 0x7E;
constexpr char16_t kFullwidthOffset = 0xFEE0;
constexpr char16_t kIdeographicSpace = 0x3000;
constexpr char16_t kKatakanaFirst = 0x30A1;  // "ァ"
constexpr char16_t kKatakanaLast = 0x30F6;   // "ヶ"
constexpr char16_t kKatakanaIterationFirst = 0x30FD;
constexpr char16_t kKatakanaIterationLast = 0x30FE;
constexpr char16_t kKanaDistance = 0x60;  // katakana minus hiragana
constexpr char16_t kVoicedKatakanaVu = 0x30F4;
constexpr char16_t kKatakanaU = 0x30A6;

// Full-width katakana of U+FF61 to U+FF9F.
constexpr char16_t kHalfwidthToFull[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリ"
    u"ルレロワン゛゜";

// The small ッ lies between ヂ and ツ and takes no mark. The ranges also span voiced and semi-voiced
// kana, which isPlainKanaRow rules out.
bool takesVoicedMark(char16_t k) {
    return (k >= u'カ' && k <= u'ト' && k != u'ッ') || (k >= u'ハ' && k <= u'ホ') || k == kKatakanaU;
}

bool takesSemiVoicedMark(char16_t k) {
    return k >= u'ハ' && k <= u'ホ';
}

// A voiced katakana sits one code point after its plain form (ハ, バ, パ: two steps apart); ウ becomes ヴ.
char16_t voiced(char16_t k) {
    return k == kKatakanaU ? kVoicedKatakanaVu : static_cast<char16_t>(k + 1);
}

// Tells a plain kana from its voiced forms by its place in the row. ッ shifts the pairs by one,
// hence two ranges: チ is 22 after カ, an even step, but ツ is 25 after it and has to be counted
// afresh.
bool isPlainKanaRow(char16_t k) {
    // カ..ト run in pairs (plain, voiced); ハ..ホ in triples.
    if (k >= u'ハ' && k <= u'ホ') {
        return (k - u'ハ') % 3 == 0;
    }
    if (k >= u'カ' && k <= u'ヂ') {
        return (k - u'カ') % 2 == 0;
    }
    if (k >= u'ツ' && k <= u'ド') {
        return (k - u'ツ') % 2 == 0;
    }
    return k == kKatakanaU;
}

}  // namespace

QString toFullwidth(const QString& text) {
    QString wide;
    wide.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= kAsciiFirst && c <= kAsciiLast) {
            wide += QChar(static_cast<char16_t>(c + kFullwidthOffset));
        } else if (c == u' ') {
            // The space lies outside the offset rule: U+0020 plus FEE0 would be U+FF00, not the
            // ideographic space U+3000.
            wide += QChar(kIdeographicSpace);
        } else if (c >= kHalfwidthFirst && c <= kHalfwidthLast) {
            // The table must keep the order of the code points: ｱ, U+FF71, is entry 16.
            char16_t full = kHalfwidthToFull[c - kHalfwidthFirst];
            // 0 at the end of the text matches neither mark.
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            // "ｶﾞ" becomes カ (U+30AB), then ガ (U+30AC), and the extra step of `i` keeps the mark
            // from being written again. After a kana that cannot take it, as in "ｱﾞ", the mark
            // stays and becomes "゛" on its own turn.
            if (next == kHalfwidthVoiced && takesVoicedMark(full) && isPlainKanaRow(full)) {
                full = voiced(full);
                ++i;
            } else if (next == kHalfwidthSemiVoiced && takesSemiVoicedMark(full) && isPlainKanaRow(full)) {
                full = static_cast<char16_t>(full + 2);
                ++i;
            }
            wide += QChar(full);
        } else {
            wide += QChar(c);
        }
    }
    return wide;
}

QString toFullwidthHiragana(const QString& text) {
    QString wide = toFullwidth(text);
    for (QChar& c : wide) {
        const char16_t k = c.unicode();
        // ヴ and ヵ ヶ have hiragana forms too; ヷ to ヺ do not.
        if ((k >= kKatakanaFirst && k <= kKatakanaLast) ||
            (k >= kKatakanaIterationFirst && k <= kKatakanaIterationLast)) {
            // ガ (U+30AC) becomes が (U+304C). The long vowel mark ー (U+30FC) falls between the two
            // ranges and stays.
            c = QChar(static_cast<char16_t>(k - kKanaDistance));
        }
    }
    return wide;
}

}  // namespace platform::text
