/*
 * Turns the cell formats a workbook uses into the font, number format, XF, style and palette
 * records of a BIFF8 file. The constructor walks the cells, rows and columns of each sheet,
 * numbers the formats it meets and enters their fonts and number formats in the tables. font() may
 * add more fonts for formatted runs of text until write() gathers the colours and puts the tables
 * out. Indexes are handed out long before their records exist, so the tables only grow, and the
 * order of writing must match the numbering.
 */
#include "platform/spreadsheet/XlsStyles.h"

#include "platform/spreadsheet/BiffStream.h"
#include "platform/spreadsheet/BuiltinNumberFormats.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsFormat.h"
#include "platform/text/WholeCharacters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::spreadsheet::xls {

namespace {

constexpr std::uint16_t kFontRecord = 0x0031;
constexpr std::uint16_t kFormatRecord = 0x041E;
constexpr std::uint16_t kXfRecord = 0x00E0;
constexpr std::uint16_t kStyleRecord = 0x0293;

constexpr std::uint16_t kNormalWeight = 400;
constexpr std::uint16_t kBoldWeight = 700;
// The bold flag repeats the weight for readers that look only at the flags.
constexpr std::uint16_t kBoldFlag = 0x0001;
constexpr std::uint16_t kItalicFlag = 0x0002;
constexpr std::uint16_t kStrikeFlag = 0x0008;
// Font index 4 does not exist in the format: the first four fonts are 0 to 3, the fifth is 5.
constexpr int kLeadingFonts = 4;
// XFs 0 to 14 are style XFs, which puts the first cell XF at 15, the value of kDefaultXf.
constexpr int kStyleXfs = 15;
constexpr std::uint16_t kNoParent = 0xFFF;
constexpr std::uint16_t kBuiltinStyle = 0x8000;
constexpr std::uint8_t kNormalStyle = 0;
constexpr int kMaxIndent = 15;
constexpr int kMaxFaceLength = 31;
// A cell XF gives every part itself; the Normal style gives every part.
constexpr std::uint8_t kAllAttributes = 0xFC;
constexpr std::uint8_t kWholeStyle = 0x00;
// A style XF other than Normal names only its font.
constexpr std::uint8_t kFontOnlyStyle = 0xF4;

// The eight currency and accounting formats every file lists, in the Japanese form.
constexpr std::pair<int, const char16_t*> kListedFormats[] = {
    {5, u"\"¥\"#,##0;\"¥\"\\-#,##0"},
    {6, u"\"¥\"#,##0;[Red]\"¥\"\\-#,##0"},
    {7, u"\"¥\"#,##0.00;\"¥\"\\-#,##0.00"},
    {8, u"\"¥\"#,##0.00;[Red]\"¥\"\\-#,##0.00"},
    {42, u"_ \"¥\"* #,##0_ ;_ \"¥\"* \\-#,##0_ ;_ \"¥\"* \"-\"_ ;_ @_ "},
    {41, u"_ * #,##0_ ;_ * \\-#,##0_ ;_ * \"-\"_ ;_ @_ "},
    {44, u"_ \"¥\"* #,##0.00_ ;_ \"¥\"* \\-#,##0.00_ ;_ \"¥\"* \"-\"??_ ;_ @_ "},
    {43, u"_ * #,##0.00_ ;_ * \\-#,##0.00_ ;_ * \"-\"??_ ;_ @_ "},
};

// The fill patterns by their names in an .xlsx.
constexpr std::pair<const char*, std::uint8_t> kPatterns[] = {
    {"solid", 1},          {"mediumGray", 2},   {"darkGray", 3},         {"lightGray", 4},
    {"darkHorizontal", 5}, {"darkVertical", 6}, {"darkDown", 7},         {"darkUp", 8},
    {"darkGrid", 9},       {"darkTrellis", 10}, {"lightHorizontal", 11}, {"lightVertical", 12},
    {"lightDown", 13},     {"lightUp", 14},     {"lightGrid", 15},       {"lightTrellis", 16},
    {"gray125", 17},       {"gray0625", 18},
};

// Without a fill the pattern is 0 whatever its name says, and writeXf() then leaves the fill's
// colours automatic. A name that is not in kPatterns, an empty one included, falls back to solid:
// "darkGrid" gives 9, an unknown name gives 1.
std::uint8_t patternOf(const CellStyle& style) {
    if (!style.fill) {
        return 0;
    }
    const QByteArray name = style.fillPattern.toLatin1();
    for (const auto& [text, code] : kPatterns) {
        if (name == text) {
            return code;
        }
    }
    return 1;
}

// The accounting forms are the plain codes plus 0x20: Double is 0x02, DoubleAccounting 0x22.
std::uint8_t underlineOf(Underline underline) {
    switch (underline) {
        case Underline::None:
            return 0x00;
        case Underline::Single:
            return 0x01;
        case Underline::Double:
            return 0x02;
        case Underline::SingleAccounting:
            return 0x21;
        case Underline::DoubleAccounting:
            return 0x22;
    }
    return 0;
}

std::uint8_t verticalOf(VerticalAlignment vertical) {
    switch (vertical) {
        case VerticalAlignment::Top:
            return 0;
        case VerticalAlignment::Center:
            return 1;
        case VerticalAlignment::Bottom:
            return 2;
        case VerticalAlignment::Justify:
            return 3;
        case VerticalAlignment::Distributed:
            return 4;
    }
    return 2;
}

// The enumerators of BorderLine serve as the file's line codes unchanged. writeXf() packs each
// into four bits, so a value above 15 would run into the next field.
std::uint32_t lineOf(const Border& border) {
    return static_cast<std::uint32_t>(border.line);
}

// Maps a place in m_fonts to the index that XFs and text runs refer to: place 0 stays 0, place 1
// becomes 5 and place 2 becomes 6.
int fileFontIndex(int position) {
    return position == 0 ? 0 : position + kLeadingFonts;
}

}  // namespace

// Format 0 is given XF 15 beforehand, and its font takes the first place because the leading FONT
// records are copies of it. The workbook is kept by reference and read again in write(), so it
// must outlive this object and hold at least format 0.
XlsStyles::XlsStyles(const Workbook& workbook) : m_workbook(workbook) {
    m_fonts.push_back(workbook.styles().at(0).font);
    m_xfs.assign(static_cast<std::size_t>(workbook.styles().size()), -1);
    m_xfs[0] = kDefaultXf;
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        const Sheet& sheet = workbook.sheet(i);
        for (const auto& [row, cells] : sheet.cellRows()) {
            for (const ColumnCell& placed : cells) {
                use(placed.cell.style);
            }
        }
        for (const auto& [row, format] : sheet.rows()) {
            use(format.style);
        }
        for (const auto& [column, format] : sheet.columnRuns()) {
            use(format.style);
        }
    }
}

// Numbers a format at its first meeting and does nothing at later ones. Format 0 already has its
// XF, and a negative index is ignored.
void XlsStyles::use(int style) {
    if (style <= 0) {
        return;
    }
    const auto index = static_cast<std::size_t>(style);
    if (index >= m_xfs.size()) {
        m_xfs.resize(index + 1, -1);
    }
    if (m_xfs[index] >= 0) {
        return;
    }
    // The number is taken before the push, so the first format gets 15 + 1 + 0 = 16 and the next
    // 17. write() follows the order of m_used; any other order there would give cells the wrong
    // formats.
    m_xfs[index] = kDefaultXf + 1 + static_cast<int>(m_used.size());
    m_used.push_back(style);
    const CellStyle& format = m_workbook.styles().at(style);
    // The results are dropped, but the entries are needed: FONT and FORMAT records precede the
    // XFs, so writeXf() has to find both in the tables already.
    font(format.font);
    numberFormat(format.numberFormat);
}

// The first font counts four times: 3 fonts make 3 + 4 - 1 = 6 records.
int XlsStyles::fontRecordCount() const {
    return fontCount() + kLeadingFonts - 1;
}

const Font& XlsStyles::cellFont(int style) const {
    return m_workbook.styles().at(style).font;
}

// Equal fonts share one entry, found by a linear search. Fonts are only appended, so an index once
// returned keeps its meaning.
std::uint16_t XlsStyles::font(const Font& font) {
    const auto found = std::find(m_fonts.begin(), m_fonts.end(), font);
    if (found != m_fonts.end()) {
        return static_cast<std::uint16_t>(fileFontIndex(static_cast<int>(found - m_fonts.begin())));
    }
    m_fonts.push_back(font);
    return static_cast<std::uint16_t>(fileFontIndex(static_cast<int>(m_fonts.size()) - 1));
}

std::uint16_t XlsStyles::numberFormat(const QString& code) {
    // An empty code says nothing: General. A code too long for its record never gets here.
    if (code.isEmpty()) {
        return 0;
    }
    if (const std::optional<int> builtin = builtinNumberFormatId(code)) {
        return static_cast<std::uint16_t>(*builtin);
    }
    const auto found = m_customFormats.constFind(code);
    if (found != m_customFormats.constEnd()) {
        return found.value();
    }
    // The size before the insertion is the next free offset: the first custom code gets
    // kFirstCustomNumberFormat itself, the second one more. The hash keeps no order, so
    // m_customOrder holds the sequence for write().
    const auto id = static_cast<std::uint16_t>(kFirstCustomNumberFormat + m_customFormats.size());
    m_customFormats.insert(code, id);
    m_customOrder.push_back(code);
    return id;
}

void XlsStyles::writeXf(BiffStream& stream, const CellStyle& style, bool styleXf, std::uint8_t parts) {
    stream.begin(kXfRecord);
    stream.put16(font(style.font));
    stream.put16(numberFormat(style.numberFormat));
    std::uint16_t kind = (style.locked ? 0x0001 : 0) | (style.hidden ? 0x0002 : 0) | (style.quotePrefix ? 0x0008 : 0);
    // For a style XF the parent bits are all ones, which makes the word 0xFFF4 plus the flags
    // above. A cell XF leaves them at 0 and so has the Normal style, XF 0, as its parent.
    kind |= styleXf ? (0x0004 | (kNoParent << 4)) : 0;
    stream.put16(kind);
    // The horizontal code takes the low bits, wrap is bit 3 and the vertical code starts at bit 4:
    // wrapped and vertically centred gives 0x18 plus the horizontal code.
    stream.put8(static_cast<std::uint8_t>(static_cast<int>(style.horizontal) | (style.wrap ? 0x08 : 0) |
                                          (verticalOf(style.vertical) << 4)));
    // Clamped before the cast, since a value out of range would wrap into some other rotation.
    stream.put8(static_cast<std::uint8_t>(std::clamp(style.rotation, 0, kStackedRotation)));
    stream.put8(static_cast<std::uint8_t>(std::clamp(style.indent, 0, kMaxIndent) | (style.shrink ? 0x10 : 0)));
    stream.put8(parts);
    const Border& left = style.border(BorderSide::Left);
    const Border& right = style.border(BorderSide::Right);
    const Border& top = style.border(BorderSide::Top);
    const Border& bottom = style.border(BorderSide::Bottom);
    const Border& up = style.border(BorderSide::DiagonalUp);
    const Border& down = style.border(BorderSide::DiagonalDown);
    const bool hasUp = up.line != BorderLine::None;
    const bool hasDown = down.line != BorderLine::None;
    // The record has room for one diagonal line and colour, shared by both directions. If both are
    // drawn the downward one decides, while two separate flags still tell which directions exist.
    const Border& diagonal = hasDown ? down : up;
    // An undrawn border gets 0 without a lookup, in step with write(), which adds only the colours
    // of drawn borders.
    const auto colour = [&](const Border& border) -> std::uint32_t {
        return border.line == BorderLine::None ? 0 : m_palette.index(border.colour);
    };
    // From the lowest bit: four line codes of 4 bits, two colours of 7 bits from bits 16 and 23,
    // then the diagonal flags. A left line of 1 and a bottom line of 2 alone give 0x2001, before
    // colours.
    stream.put32(lineOf(left) | (lineOf(right) << 4) | (lineOf(top) << 8) | (lineOf(bottom) << 12) |
                 (colour(left) << 16) | (colour(right) << 23) | (hasDown ? 1u << 30 : 0) | (hasUp ? 1u << 31 : 0));
    const std::uint8_t pattern = patternOf(style);
    stream.put32(colour(top) | (colour(bottom) << 7) | (hasUp || hasDown ? colour(diagonal) << 14 : 0) |
                 (hasUp || hasDown ? lineOf(diagonal) << 21 : 0) | (std::uint32_t(pattern) << 26));
    std::uint16_t fore = XlsPalette::kAutomaticText;
    std::uint16_t back = XlsPalette::kAutomaticBackground;
    if (pattern != 0) {
        fore = m_palette.index(*style.fill);
        back = m_palette.index(style.patternColour, XlsPalette::kAutomaticText);
    }
    stream.put16(static_cast<std::uint16_t>(fore | (back << 7)));
    stream.end();
}

void XlsStyles::write(BiffStream& stream) {
    // Every colour is known before the first XF is written; formatted runs have added their fonts by now.
    const auto addColour = [&](const std::optional<QRgb>& colour) {
        if (colour) {
            m_palette.add(*colour);
        }
    };
    for (const int style : m_used) {
        const CellStyle& format = m_workbook.styles().at(style);
        addColour(format.fill);
        addColour(format.patternColour);
        for (const Border& border : format.borders) {
            if (border.line != BorderLine::None) {
                m_palette.add(border.colour);
            }
        }
    }
    // This also covers the default font and the fonts of formatted runs, which may belong to no
    // format in m_used.
    for (const Font& font : m_fonts) {
        addColour(font.colour);
    }

    const auto writeFont = [&](const Font& font) {
        stream.begin(kFontRecord);
        // Heights are in twips, twentieths of a point, rounded to whole ones: 10.5 points become
        // 210.
        stream.put16(static_cast<std::uint16_t>(std::lround(font.size * kTwipsPerPoint)));
        stream.put16((font.bold ? kBoldFlag : 0) | (font.italic ? kItalicFlag : 0) | (font.strike ? kStrikeFlag : 0));
        stream.put16(m_palette.index(font.colour, XlsPalette::kAutomaticFont));
        stream.put16(font.bold ? kBoldWeight : kNormalWeight);
        stream.put16(0);
        stream.put8(underlineOf(font.underline));
        stream.put8(static_cast<std::uint8_t>(font.family));
        stream.put8(static_cast<std::uint8_t>(font.charset));
        stream.put8(0);
        stream.putShortString(platform::text::leftWholeCharacters(font.name, kMaxFaceLength));
        stream.end();
    };
    // These copies take indexes 0 to 3, so the next font written is the one fileFontIndex() calls
    // 5.
    for (int copy = 0; copy < kLeadingFonts; ++copy) {
        writeFont(m_fonts.front());
    }
    for (std::size_t i = 1; i < m_fonts.size(); ++i) {
        writeFont(m_fonts[i]);
    }

    const auto writeFormat = [&](int id, const QString& code) {
        stream.begin(kFormatRecord);
        stream.put16(static_cast<std::uint16_t>(id));
        stream.putString(code);
        stream.end();
    };
    // The listed formats keep their built-in numbers. Other built-in formats get no record, as
    // readers know them by number.
    for (const auto& [id, code] : kListedFormats) {
        writeFormat(id, QString::fromUtf16(code));
    }
    for (const QString& code : m_customOrder) {
        writeFormat(m_customFormats.value(code), code);
    }

    const CellStyle normal = m_workbook.styles().at(0);
    // The order gives the numbers: one whole style XF and fourteen lesser ones are 0 to 14, the
    // default cell XF is 15, and the formats of m_used follow from 16 as use() numbered them.
    writeXf(stream, normal, true, kWholeStyle);
    for (int i = 1; i < kStyleXfs; ++i) {
        writeXf(stream, normal, true, kFontOnlyStyle);
    }
    writeXf(stream, normal, false, kAllAttributes);
    for (const int style : m_used) {
        writeXf(stream, m_workbook.styles().at(style), false, kAllAttributes);
    }

    stream.begin(kStyleRecord);
    stream.put16(kBuiltinStyle);
    stream.put8(kNormalStyle);
    stream.put8(0xFF);
    stream.end();
    m_palette.write(stream);
}

}  // namespace platform::spreadsheet::xls
