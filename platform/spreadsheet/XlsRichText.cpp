/*
 * Turns the XML of a cell's formatted runs into one string and a list of run starts with their
 * fonts. parseRichText walks the top-level elements, joins their texts and has runFont work out
 * the font of a run that has text. Element names are compared without their namespace prefix, so
 * x:r counts as r. XML that cannot be parsed gives nullopt.
 */
#include "platform/spreadsheet/XlsRichText.h"

#include "platform/spreadsheet/Limits.h"
#include "platform/spreadsheet/XmlNumber.h"

#include <pugixml.hpp>

#include <cstring>

namespace platform::spreadsheet::xls {

namespace {

const char* bareName(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

bool named(const pugi::xml_node& node, const char* name) {
    return std::strcmp(bareName(node.name()), name) == 0;
}

// The element alone switches the property on: a b without val is bold, while val="0" turns it off.
bool flagged(const pugi::xml_node& node) {
    const pugi::xml_attribute value = node.attribute("val");
    return !value || value.as_bool();
}

Font runFont(const pugi::xml_node& properties, const Font& cellFont) {
    if (!properties) {
        return cellFont;
    }
    // Name, size and colour stay the cell's unless the run states them, but bold, italic, strike
    // and underline start from nothing: a run without b in a bold cell is not bold.
    Font font = cellFont;
    font.bold = font.italic = font.strike = false;
    font.underline = Underline::None;
    for (const pugi::xml_node property : properties.children()) {
        if (named(property, "b")) {
            font.bold = flagged(property);
        } else if (named(property, "i")) {
            font.italic = flagged(property);
        } else if (named(property, "strike")) {
            font.strike = flagged(property);
        } else if (named(property, "u")) {
            // A u without val is a single underline, and so is a kind other than double and none.
            const char* kind = property.attribute("val").as_string("single");
            font.underline = std::strcmp(kind, "double") == 0 ? Underline::Double
                             : std::strcmp(kind, "none") == 0 ? Underline::None
                                                              : Underline::Single;
        } else if (named(property, "sz")) {
            // From a teacher's file: held to what a sheet holds, as a cell's size is.
            font.size =
                heldTo(xmlNumber(property.attribute("val"), cellFont.size), kMinFontSize, kMaxFontSize, cellFont.size);
        } else if (named(property, "rFont")) {
            font.name = QString::fromUtf8(property.attribute("val").value());
        } else if (named(property, "family")) {
            font.family = property.attribute("val").as_int();
        } else if (named(property, "charset")) {
            font.charset = property.attribute("val").as_int();
        } else if (named(property, "color")) {
            const pugi::xml_attribute rgb = property.attribute("rgb");
            // The last six digits leave out the alpha: FFFF0000 becomes 0xFF0000. A color without
            // rgb clears the colour instead of keeping the cell's.
            font.colour =
                rgb ? std::optional<QRgb>(QString::fromLatin1(rgb.value()).right(6).toUInt(nullptr, 16)) : std::nullopt;
        }
    }
    return font;
}

}  // namespace

std::optional<RichText> parseRichText(const QByteArray& runs, const Font& cellFont) {
    pugi::xml_document document;
    // The runs can be several elements side by side with no root of their own, so they are parsed
    // into an si made here.
    pugi::xml_node item = document.append_child("si");
    if (!item.append_buffer(runs.constData(), static_cast<std::size_t>(runs.size()),
                            pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8)) {
        return std::nullopt;
    }
    RichText rich;
    for (const pugi::xml_node child : item.children()) {
        if (named(child, "t")) {
            // Text outside a run joins the whole text but gets no entry in runs.
            rich.text += QString::fromUtf8(child.text().get());
        } else if (named(child, "r")) {
            pugi::xml_node properties;
            QString text;
            for (const pugi::xml_node part : child.children()) {
                if (named(part, "rPr")) {
                    properties = part;
                } else if (named(part, "t")) {
                    text += QString::fromUtf8(part.text().get());
                }
            }
            // A run without text is dropped, so no two runs share a start. The start is taken
            // before the text is appended: after "ab", the run "cd" starts at 2.
            if (!text.isEmpty()) {
                rich.runs.emplace_back(static_cast<int>(rich.text.size()), runFont(properties, cellFont));
                rich.text += text;
            }
        }
    }
    return rich;
}

}  // namespace platform::spreadsheet::xls
