/*
 * Converts between the styles part of an .xlsx package and the workbook's own table of cell
 * styles. On reading, Palette turns RGB, indexed and theme colours into plain RGB, the fonts,
 * fills and borders are gathered into lists, and each xf picks from those lists by position to
 * form one CellStyle. Theme colours are resolved during that pass, so Palette::readTheme has to
 * run before readStyles. Writing goes the other way: writeStyles rebuilds the lists from the
 * styles in use, with equal entries shared. Elements the engine does not model are kept as bytes
 * in the workbook when read and put back when written.
 */
#include "platform/spreadsheet/XlsxStyles.h"

#include "platform/spreadsheet/BuiltinNumberFormats.h"
#include "platform/spreadsheet/Limits.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxNames.h"
#include "platform/spreadsheet/XmlNumber.h"

#include <QColor>
#include <QHash>

#include <cstring>
#include <map>

namespace platform::spreadsheet::xlsx {

namespace {

// The position is the number a file uses in "indexed", so entries must not be moved. This is the
// starting state; a file may replace entries with its own indexedColors.
constexpr QRgb kLegacyPalette[] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF, 0xFF0000,
    0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080,
    0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
    0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699,
    0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333, 0x000000, 0xFFFFFF};

// Used in both directions, by lookup when reading and nameOf when writing. BorderLine::None has no
// entry on purpose: reading falls back to it, and writing gets a null name and leaves the style
// out.
constexpr std::pair<BorderLine, const char*> kBorderNames[] = {
    {BorderLine::Thin, "thin"},
    {BorderLine::Medium, "medium"},
    {BorderLine::Dashed, "dashed"},
    {BorderLine::Dotted, "dotted"},
    {BorderLine::Thick, "thick"},
    {BorderLine::Double, "double"},
    {BorderLine::Hair, "hair"},
    {BorderLine::MediumDashed, "mediumDashed"},
    {BorderLine::DashDot, "dashDot"},
    {BorderLine::MediumDashDot, "mediumDashDot"},
    {BorderLine::DashDotDot, "dashDotDot"},
    {BorderLine::MediumDashDotDot, "mediumDashDotDot"},
    {BorderLine::SlantDashDot, "slantDashDot"},
};

// General is not listed, so it is the fallback on reading and is left out on writing.
constexpr std::pair<HorizontalAlignment, const char*> kHorizontalNames[] = {
    {HorizontalAlignment::Left, "left"},
    {HorizontalAlignment::Center, "center"},
    {HorizontalAlignment::Right, "right"},
    {HorizontalAlignment::Fill, "fill"},
    {HorizontalAlignment::Justify, "justify"},
    {HorizontalAlignment::CenterContinuous, "centerContinuous"},
    {HorizontalAlignment::Distributed, "distributed"},
};

// Bottom, the format's default, is not listed and is treated like General above.
constexpr std::pair<VerticalAlignment, const char*> kVerticalNames[] = {
    {VerticalAlignment::Top, "top"},
    {VerticalAlignment::Center, "center"},
    {VerticalAlignment::Justify, "justify"},
    {VerticalAlignment::Distributed, "distributed"},
};

constexpr std::pair<Underline, const char*> kUnderlineNames[] = {
    {Underline::Single, "single"},
    {Underline::Double, "double"},
    {Underline::SingleAccounting, "singleAccounting"},
    {Underline::DoubleAccounting, "doubleAccounting"},
};

// Names are compared exactly, including case. An unknown name gives the fallback and is not an
// error.
template <typename Enum, std::size_t N>
Enum lookup(const std::pair<Enum, const char*> (&table)[N], const char* name, Enum fallback) {
    for (const auto& [value, text] : table) {
        if (std::strcmp(text, name) == 0) {
            return value;
        }
    }
    return fallback;
}

// Returns null for a value without an entry, which callers take to mean that nothing is to be
// written.
template <typename Enum, std::size_t N>
const char* nameOf(const std::pair<Enum, const char*> (&table)[N], Enum value) {
    for (const auto& [entry, text] : table) {
        if (entry == value) {
            return text;
        }
    }
    return nullptr;
}

// The fallback applies only when the attribute is absent. Any value other than "1" or "true"
// counts as false, even where the fallback is true.
bool flag(const pugi::xml_node& node, const char* name, bool fallback = false) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        return fallback;
    }
    const char* value = attribute.value();
    return std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0;
}

// An element with a boolean "val" that defaults to true when present (<b/>, <i val="0"/>).
bool present(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node node = parent.child(name);
    // The check of the node itself matters: on a missing element flag would find no attribute and
    // return the fallback, true.
    return node && flag(node, "val", true);
}

Font readFont(const pugi::xml_node& node, const Palette& palette) {
    Font font;
    font.bold = present(node, "b");
    font.italic = present(node, "i");
    font.strike = present(node, "strike");
    if (const pugi::xml_node underline = node.child("u")) {
        // A bare <u/> means a single underline, and an unknown name is read as one too.
        font.underline = lookup(kUnderlineNames, underline.attribute("val").as_string("single"), Underline::Single);
    }
    if (const pugi::xml_node size = node.child("sz")) {
        font.size = heldTo(xmlNumber(size.attribute("val"), font.size), kMinFontSize, kMaxFontSize, font.size);
    }
    if (const pugi::xml_node colour = node.child("color")) {
        font.colour = palette.resolve(colour);
    }
    if (const pugi::xml_node name = node.child("name")) {
        font.name = QString::fromUtf8(name.attribute("val").value());
    }
    // pugixml lets a missing child be queried, so an absent element gives 0 here, and writeFont
    // leaves a 0 out again.
    font.family = node.child("family").attribute("val").as_int();
    font.charset = node.child("charset").attribute("val").as_int();
    font.scheme = QString::fromUtf8(node.child("scheme").attribute("val").value());
    return font;
}

// An empty colour means no fill. The pattern keeps the file's own name for it, and patternColour
// is the second colour of a pattern that is not solid.
struct Fill {
    std::optional<QRgb> colour;
    QString pattern;
    std::optional<QRgb> patternColour;
};

Fill readFill(const pugi::xml_node& node, const Palette& palette) {
    Fill fill;
    const pugi::xml_node pattern = node.child("patternFill");
    const QString type = QString::fromUtf8(pattern.attribute("patternType").as_string("none"));
    if (pattern && type != u"none") {
        fill.pattern = type;
        fill.colour = palette.resolve(pattern.child("fgColor"));
        // A solid fill shows its foreground colour alone, so its bgColor is ignored.
        if (type != u"solid") {
            fill.patternColour = palette.resolve(pattern.child("bgColor"));
        }
        // The colour must be set for any real pattern, because writeStyles takes a missing one as
        // no fill. A pattern like gray125 without a usable fgColor becomes black, and a solid one
        // becomes white.
        if (!fill.colour) {
            fill.colour = type == u"solid" ? QRgb(0xffffffff) : QRgb(0xff000000);
        }
    } else if (const pugi::xml_node gradient = node.child("gradientFill")) {
        // A gradient shows as its first colour.
        fill.pattern = QStringLiteral("solid");
        fill.colour = palette.resolve(gradient.child("stop").child("color")).value_or(0xffffffff);
    }
    return fill;
}

Border readBorderSide(const pugi::xml_node& node, const Palette& palette) {
    Border border;
    if (!node) {
        return border;
    }
    // An unknown line name counts as no line, and a side without a usable colour becomes opaque
    // black.
    border.line = lookup(kBorderNames, node.attribute("style").as_string("none"), BorderLine::None);
    border.colour = palette.resolve(node.child("color")).value_or(0xff000000);
    return border;
}

std::array<Border, kBorderSides> readBorder(const pugi::xml_node& node, const Palette& palette) {
    std::array<Border, kBorderSides> borders{};
    auto side = [&](BorderSide which) -> Border& { return borders[static_cast<std::size_t>(which)]; };
    side(BorderSide::Top) = readBorderSide(node.child("top"), palette);
    side(BorderSide::Bottom) = readBorderSide(node.child("bottom"), palette);
    // Some files name the sides "start" and "end" in place of "left" and "right"; the latter win
    // if both are there.
    side(BorderSide::Left) = readBorderSide(node.child("left") ? node.child("left") : node.child("start"), palette);
    side(BorderSide::Right) = readBorderSide(node.child("right") ? node.child("right") : node.child("end"), palette);
    // The file has one diagonal element for both directions, and the two flags say which of them
    // it applies to. With neither flag set it is dropped.
    const Border diagonal = readBorderSide(node.child("diagonal"), palette);
    if (flag(node, "diagonalUp")) {
        side(BorderSide::DiagonalUp) = diagonal;
    }
    if (flag(node, "diagonalDown")) {
        side(BorderSide::DiagonalDown) = diagonal;
    }
    return borders;
}

// Stored under the name without its namespace prefix, since writeStyles asks for the elements by
// their bare names.
void keepStylesElement(PassXml& pass, const pugi::xml_node& node) {
    pass.elements.push_back({QString::fromUtf8(localName(node.name())), nodeBytes(node)});
}

}  // namespace

Palette::Palette() : indexed(std::begin(kLegacyPalette), std::end(kLegacyPalette)) {
    // Theme colours used when no theme is read. They are already in the order of theme numbers,
    // light before dark, so they need no swap as in readTheme.
    const QRgb office[] = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4, 0xED7D31,
                           0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};
    std::copy(std::begin(office), std::end(office), theme.begin());
}

void Palette::readTheme(const QByteArray& themeXml) {
    pugi::xml_document document;
    if (!parseDocument(document, themeXml)) {
        return;
    }
    // Matching on the local name finds the scheme whatever prefix the file uses for its namespace.
    const pugi::xpath_node scheme = document.select_node("//*[local-name()='clrScheme']");
    if (!scheme) {
        return;
    }
    // The file lists dark 1, light 1, dark 2, light 2; theme numbers count light before dark.
    std::vector<QRgb> listed;
    for (const pugi::xml_node entry : scheme.node().children()) {
        const pugi::xml_node value = entry.first_child();
        // For a system colour "val" is a name such as windowText, and the RGB value is in lastClr.
        const char* hex = std::strcmp(localName(value.name()), "sysClr") == 0 ? value.attribute("lastClr").value()
                                                                              : value.attribute("val").value();
        listed.push_back(QString::fromLatin1(hex).toUInt(nullptr, 16));
    }
    // A scheme with fewer than twelve colours is ignored as a whole, so the defaults are never
    // mixed with part of a file's theme.
    if (listed.size() >= 12) {
        std::swap(listed[0], listed[1]);
        std::swap(listed[2], listed[3]);
        std::copy(listed.begin(), listed.begin() + 12, theme.begin());
    }
}

// Gives an opaque colour, or nothing if the element is missing, automatic, has an index beyond the
// palette or names no colour. When several attributes are present, "rgb" goes before "indexed" and
// "indexed" before "theme".
std::optional<QRgb> Palette::resolve(const pugi::xml_node& colour) const {
    if (!colour || flag(colour, "auto")) {
        return std::nullopt;
    }
    QRgb rgb = 0;
    if (const pugi::xml_attribute value = colour.attribute("rgb")) {
        const QString hex = QString::fromLatin1(value.value());
        // The last six digits drop a leading alpha pair: "FF4472C4" is read as 4472C4. Text that
        // is not hexadecimal gives 0, black.
        rgb = hex.right(6).toUInt(nullptr, 16);
    } else if (const pugi::xml_attribute index = colour.attribute("indexed")) {
        const unsigned number = index.as_uint();
        if (number >= indexed.size()) {
            return std::nullopt;
        }
        rgb = indexed[number];
    } else if (const pugi::xml_attribute themed = colour.attribute("theme")) {
        // A theme number past the end is held to the last entry, unlike an index, which gives no
        // colour.
        rgb = theme[std::min<unsigned>(themed.as_uint(), 11)];
    } else {
        return std::nullopt;
    }
    const double tint = xmlNumber(colour.attribute("tint"));
    // fromRgb ignores the alpha bits, so palette entries can be written without them and the
    // result is still opaque.
    QColor shade = QColor::fromRgb(rgb);
    if (tint != 0) {
        float h = 0, s = 0, l = 0;
        shade.getHslF(&h, &s, &l);
        // A negative tint scales lightness towards black and a positive one moves it towards
        // white. From 0.4, a tint of -0.5 gives 0.4 * 0.5 = 0.2, and a tint of 0.5 gives 0.4 * 0.5
        // + 0.5 = 0.7.
        l = tint < 0 ? l * float(1 + tint) : l * float(1 - tint) + float(tint);
        // Qt reports a hue of -1 for greys. Holding it at 0 changes nothing, as their saturation
        // is 0. The clamp covers tints outside -1 to 1.
        shade = QColor::fromHslF(std::max(h, 0.0f), s, std::clamp(l, 0.0f, 1.0f));
    }
    return shade.rgb();
}

// Appends to formatIndex the workbook's style index for each xf, so the vector must start empty
// for position n to mean the file's format n. Returns false if the XML cannot be parsed or there
// are more than kMaxStyles formats; in the second case the palette, the style table and
// formatIndex have already been partly filled.
bool readStyles(const QByteArray& bytes, Palette& palette, Workbook& workbook, std::vector<int>& formatIndex) {
    pugi::xml_document document;
    if (!parseDocument(document, bytes)) {
        return false;
    }
    const pugi::xml_node root = document.document_element();
    // This has to come before the fonts, fills and borders, which resolve their colours through
    // the palette as they are read. A shorter list replaces just the first entries, and surplus
    // ones are ignored.
    if (const pugi::xml_node colours = root.child("colors")) {
        if (const pugi::xml_node custom = colours.child("indexedColors")) {
            std::size_t i = 0;
            for (const pugi::xml_node entry : custom.children("rgbColor")) {
                if (i < palette.indexed.size()) {
                    palette.indexed[i] =
                        QString::fromLatin1(entry.attribute("rgb").value()).right(6).toUInt(nullptr, 16);
                }
                ++i;
            }
        }
    }
    std::map<int, QString> formats;
    for (const pugi::xml_node format : root.child("numFmts").children("numFmt")) {
        formats[format.attribute("numFmtId").as_int()] = QString::fromUtf8(format.attribute("formatCode").value());
    }
    // An xf refers to fonts, fills and borders by position, so an element is added to its list
    // even if nothing useful could be read from it.
    std::vector<Font> fonts;
    for (const pugi::xml_node font : root.child("fonts").children("font")) {
        fonts.push_back(readFont(font, palette));
    }
    std::vector<Fill> fills;
    for (const pugi::xml_node fill : root.child("fills").children("fill")) {
        fills.push_back(readFill(fill, palette));
    }
    std::vector<std::array<Border, kBorderSides>> borders;
    for (const pugi::xml_node border : root.child("borders").children("border")) {
        borders.push_back(readBorder(border, palette));
    }
    for (const pugi::xml_node xf : root.child("cellXfs").children("xf")) {
        if (static_cast<int>(formatIndex.size()) >= kMaxStyles) {
            return false;
        }
        CellStyle style;
        // A missing id reads as 0 and so picks the first font. An id past the end leaves the
        // style's default, and the same goes for fills and borders.
        const auto fontId = xf.attribute("fontId").as_uint();
        if (fontId < fonts.size()) {
            style.font = fonts[fontId];
        }
        const auto fillId = xf.attribute("fillId").as_uint();
        if (fillId < fills.size()) {
            style.fill = fills[fillId].colour;
            style.fillPattern = fills[fillId].pattern;
            style.patternColour = fills[fillId].patternColour;
        }
        const auto borderId = xf.attribute("borderId").as_uint();
        if (borderId < borders.size()) {
            style.borders = borders[borderId];
        }
        const int numberFormat = xf.attribute("numFmtId").as_int();
        const auto custom = formats.find(numberFormat);
        // A code defined in the file wins over the built-in one with the same number.
        style.numberFormat = custom != formats.end() ? custom->second : builtinNumberFormat(numberFormat);
        if (const pugi::xml_node alignment = xf.child("alignment")) {
            style.horizontal =
                lookup(kHorizontalNames, alignment.attribute("horizontal").as_string(), HorizontalAlignment::General);
            style.vertical =
                lookup(kVerticalNames, alignment.attribute("vertical").as_string(), VerticalAlignment::Bottom);
            // Numbers outside the accepted range are held to its ends, so a bad value does not
            // reject the file.
            style.rotation = std::clamp(alignment.attribute("textRotation").as_int(), 0, kStackedRotation);
            style.wrap = flag(alignment, "wrapText");
            style.shrink = flag(alignment, "shrinkToFit");
            style.indent = std::clamp(alignment.attribute("indent").as_int(), 0, 250);
        }
        if (const pugi::xml_node protection = xf.child("protection")) {
            // Cells are locked unless the file says otherwise, so <protection hidden="1"/> leaves
            // the cell locked.
            style.locked = flag(protection, "locked", true);
            style.hidden = flag(protection, "hidden");
        }
        style.quotePrefix = flag(xf, "quotePrefix");
        formatIndex.push_back(workbook.styles().intern(style));
    }
    for (const pugi::xml_attribute attribute : root.attributes()) {
        // Comparing five characters matches both "xmlns" and prefixed forms such as "xmlns:x14".
        // The elements kept below may use these prefixes, and would not be valid XML on writing
        // without the declarations.
        if (std::strncmp(attribute.name(), "xmlns", 5) == 0 || std::strcmp(attribute.name(), "mc:Ignorable") == 0) {
            workbook.stylesPass().rootAttributes.push_back(
                {QString::fromUtf8(attribute.name()), QByteArray(attribute.value())});
        }
    }
    for (const pugi::xml_node child : root.children()) {
        const char* name = localName(child.name());
        if (std::strcmp(name, "dxfs") == 0 || std::strcmp(name, "tableStyles") == 0 ||
            std::strcmp(name, "colors") == 0 || std::strcmp(name, "extLst") == 0) {
            keepStylesElement(workbook.stylesPass(), child);
        }
    }
    return true;
}

namespace {

// Writes eight digits with a fixed opaque alpha. The padding matters: 0x00CC00 prints as "CC00",
// is filled up to "00CC00" and becomes "FF00CC00".
void writeColour(pugi::xml_node parent, const char* name, QRgb rgb) {
    parent.append_child(name).append_attribute("rgb") =
        QStringLiteral("FF%1")
            .arg(QString::number(rgb & 0xffffff, 16).toUpper().rightJustified(6, u'0'))
            .toLatin1()
            .constData();
}

// The bytes of this element serve as the key for finding equal fonts, so the same font must always
// give the same children in the same order.
void writeFont(pugi::xml_node fonts, const Font& font) {
    pugi::xml_node node = fonts.append_child("font");
    if (font.bold) {
        node.append_child("b");
    }
    if (font.italic) {
        node.append_child("i");
    }
    if (font.strike) {
        node.append_child("strike");
    }
    if (const char* underline = nameOf(kUnderlineNames, font.underline)) {
        node.append_child("u").append_attribute("val") = underline;
    }
    node.append_child("sz").append_attribute("val") = xmlNumberText(font.size).c_str();
    if (font.colour) {
        writeColour(node, "color", *font.colour);
    }
    node.append_child("name").append_attribute("val") = font.name.toUtf8().constData();
    if (font.family) {
        node.append_child("family").append_attribute("val") = font.family;
    }
    if (font.charset) {
        node.append_child("charset").append_attribute("val") = font.charset;
    }
    if (!font.scheme.isEmpty()) {
        node.append_child("scheme").append_attribute("val") = font.scheme.toUtf8().constData();
    }
}

void writeBorderSide(pugi::xml_node border, const char* name, const Border& side) {
    // The element is written even without a line. The colour is then left out, so borders that
    // differ only in the colour of an absent line count as equal.
    pugi::xml_node node = border.append_child(name);
    if (const char* style = nameOf(kBorderNames, side.line)) {
        node.append_attribute("style") = style;
        writeColour(node, "color", side.colour);
    }
}

// Adds an entry to a list element unless an equal one is there; returns its number.
template <typename Key>
int listed(QHash<Key, int>& seen, const Key& key, const std::function<void()>& write) {
    const auto found = seen.constFind(key);
    if (found != seen.constEnd()) {
        return found.value();
    }
    // The size before the insert is the new entry's position in the list. That holds as long as
    // write adds exactly one element and entries put there beforehand are in the hash too.
    const int index = static_cast<int>(seen.size());
    seen.insert(key, index);
    write();
    return index;
}

}  // namespace

// Writes one xf per entry of used, in that order, so used[k] gets number k in the file. The Normal
// style at the end refers to font 0 and border 0, which come from the first entry, so used must
// not be empty.
QByteArray writeStyles(const Workbook& workbook, const std::vector<int>& used) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("styleSheet");
    root.append_attribute("xmlns") = kMainNs;
    setRootAttributes(root, workbook.stylesPass().rootAttributes);
    // The sections are created up front to fix the order the format requires; the loop below then
    // fills several of them at once.
    pugi::xml_node numberFormats = root.append_child("numFmts");
    pugi::xml_node fonts = root.append_child("fonts");
    pugi::xml_node fills = root.append_child("fills");
    pugi::xml_node borders = root.append_child("borders");
    // The format reserves the first two fills for these patterns. Both are entered in fillIds
    // below, so the first fill of the workbook's own gets number 2.
    fills.append_child("fill").append_child("patternFill").append_attribute("patternType") = "none";
    fills.append_child("fill").append_child("patternFill").append_attribute("patternType") = "gray125";
    pugi::xml_node styleXfs = root.append_child("cellStyleXfs");
    pugi::xml_node cellXfs = root.append_child("cellXfs");

    QHash<QString, int> formatIds;
    QHash<QByteArray, int> fontIds;
    QHash<QByteArray, int> fillIds;
    fillIds.insert("none", 0);
    fillIds.insert("gray125", 1);
    QHash<QByteArray, int> borderIds;
    int nextFormat = kFirstCustomNumberFormat;

    for (const int index : used) {
        const CellStyle& style = workbook.styles().at(index);
        int formatId = 0;
        // A built-in format is referred to by its number alone. Any other code gets the next free
        // number and one numFmt element, shared by the styles that use it.
        if (const auto builtin = builtinNumberFormatId(style.numberFormat)) {
            formatId = *builtin;
        } else {
            const auto found = formatIds.constFind(style.numberFormat);
            if (found != formatIds.constEnd()) {
                formatId = found.value();
            } else {
                formatId = nextFormat++;
                formatIds.insert(style.numberFormat, formatId);
                pugi::xml_node node = numberFormats.append_child("numFmt");
                node.append_attribute("numFmtId") = formatId;
                node.append_attribute("formatCode") = style.numberFormat.toUtf8().constData();
            }
        }
        // The font is built in a scratch document because its bytes are needed for the comparison
        // first; it is copied to the list only if it is new. Fills and borders work the same way.
        pugi::xml_document scratch;
        writeFont(scratch, style.font);
        const int fontId =
            listed(fontIds, nodeBytes(scratch.first_child()), [&] { fonts.append_copy(scratch.first_child()); });
        int fillId = 0;
        // Without a colour the style keeps fill 0, the reserved "none".
        if (style.fill) {
            pugi::xml_document fillScratch;
            pugi::xml_node pattern = fillScratch.append_child("fill").append_child("patternFill");
            pattern.append_attribute("patternType") =
                (style.fillPattern.isEmpty() ? QStringLiteral("solid") : style.fillPattern).toUtf8().constData();
            writeColour(pattern, "fgColor", *style.fill);
            if (style.patternColour) {
                writeColour(pattern, "bgColor", *style.patternColour);
            } else {
                pattern.append_child("bgColor").append_attribute("indexed") = 64;
            }
            fillId = listed(fillIds, nodeBytes(fillScratch.first_child()),
                            [&] { fills.append_copy(fillScratch.first_child()); });
        }
        pugi::xml_document borderScratch;
        pugi::xml_node border = borderScratch.append_child("border");
        const Border& up = style.border(BorderSide::DiagonalUp);
        const Border& down = style.border(BorderSide::DiagonalDown);
        if (up.line != BorderLine::None) {
            border.append_attribute("diagonalUp") = 1;
        }
        if (down.line != BorderLine::None) {
            border.append_attribute("diagonalDown") = 1;
        }
        writeBorderSide(border, "left", style.border(BorderSide::Left));
        writeBorderSide(border, "right", style.border(BorderSide::Right));
        writeBorderSide(border, "top", style.border(BorderSide::Top));
        writeBorderSide(border, "bottom", style.border(BorderSide::Bottom));
        // Both directions share this one element, so when both have a line, the style and colour
        // of the down line are written.
        writeBorderSide(border, "diagonal", down.line != BorderLine::None ? down : up);
        const int borderId = listed(borderIds, nodeBytes(border), [&] { borders.append_copy(border); });

        pugi::xml_node xf = cellXfs.append_child("xf");
        xf.append_attribute("numFmtId") = formatId;
        xf.append_attribute("fontId") = fontId;
        xf.append_attribute("fillId") = fillId;
        xf.append_attribute("borderId") = borderId;
        xf.append_attribute("xfId") = 0;
        if (formatId != 0) {
            xf.append_attribute("applyNumberFormat") = 1;
        }
        xf.append_attribute("applyFont") = 1;
        if (fillId != 0) {
            xf.append_attribute("applyFill") = 1;
        }
        if (borderId != 0) {
            xf.append_attribute("applyBorder") = 1;
        }
        if (style.quotePrefix) {
            xf.append_attribute("quotePrefix") = 1;
        }
        const char* horizontal = nameOf(kHorizontalNames, style.horizontal);
        const char* vertical = nameOf(kVerticalNames, style.vertical);
        // General and Bottom have no name in the tables, so a style with default alignment gets no
        // alignment element.
        if (horizontal || vertical || style.rotation || style.wrap || style.shrink || style.indent) {
            xf.append_attribute("applyAlignment") = 1;
            pugi::xml_node alignment = xf.append_child("alignment");
            if (horizontal) {
                alignment.append_attribute("horizontal") = horizontal;
            }
            if (vertical) {
                alignment.append_attribute("vertical") = vertical;
            }
            if (style.rotation) {
                alignment.append_attribute("textRotation") = style.rotation;
            }
            if (style.wrap) {
                alignment.append_attribute("wrapText") = 1;
            }
            if (style.indent) {
                alignment.append_attribute("indent") = style.indent;
            }
            if (style.shrink) {
                alignment.append_attribute("shrinkToFit") = 1;
            }
        }
        // Locked and not hidden is the default, which readStyles also assumes when the element is
        // missing.
        if (!style.locked || style.hidden) {
            xf.append_attribute("applyProtection") = 1;
            pugi::xml_node protection = xf.append_child("protection");
            protection.append_attribute("locked") = style.locked ? 1 : 0;
            protection.append_attribute("hidden") = style.hidden ? 1 : 0;
        }
    }
    // The format does not allow an empty numFmts, so the section made in advance is taken out
    // again.
    if (formatIds.isEmpty()) {
        root.remove_child(numberFormats);
    } else {
        numberFormats.append_attribute("count") = static_cast<int>(formatIds.size());
    }
    fonts.prepend_attribute("count") = static_cast<int>(fontIds.size());
    fills.prepend_attribute("count") = static_cast<int>(fillIds.size());
    borders.prepend_attribute("count") = static_cast<int>(borderIds.size());
    cellXfs.prepend_attribute("count") = static_cast<int>(used.size());
    // The single base format that the xfId of 0 on the cell formats and the Normal cell style both
    // point to.
    pugi::xml_node normal = styleXfs.append_child("xf");
    styleXfs.prepend_attribute("count") = 1;
    normal.append_attribute("numFmtId") = 0;
    normal.append_attribute("fontId") = 0;
    normal.append_attribute("fillId") = 0;
    normal.append_attribute("borderId") = 0;
    pugi::xml_node cellStyles = root.append_child("cellStyles");
    cellStyles.append_attribute("count") = 1;
    pugi::xml_node normalStyle = cellStyles.append_child("cellStyle");
    normalStyle.append_attribute("name") = "Normal";
    normalStyle.append_attribute("xfId") = 0;
    normalStyle.append_attribute("builtinId") = 0;
    // These follow cellStyles in the order the format requires, whatever order they were kept in.
    // Their content is the file's own XML, so a kept dxfs can still use indexed colours from the
    // kept colors element.
    for (const char* kept : {"dxfs", "tableStyles", "colors", "extLst"}) {
        appendPassElements(root, workbook.stylesPass().elements, QString::fromLatin1(kept));
    }
    return documentBytes(document);
}

}  // namespace platform::spreadsheet::xlsx
