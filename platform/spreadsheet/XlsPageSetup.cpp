/*
 * Carries a sheet's page setup from the XML elements kept with the model to records of the legacy
 * stream. Reading starts from a PageSetup full of defaults; readPageSetup picks out the elements
 * it knows, parses each as a small document of its own and lets read overwrite the matching
 * fields. Writing takes that struct alone and never goes back to the XML. The two writers are
 * separate because the breaks and the setup block are distinct groups of records, with the breaks
 * first. The fit-to-page, grid line and heading settings are read here but not written by these
 * writers.
 */
#include "platform/spreadsheet/XlsPageSetup.h"

#include "platform/spreadsheet/BiffStream.h"
#include "platform/spreadsheet/Sheet.h"
#include "platform/spreadsheet/XlsFormat.h"
#include "platform/spreadsheet/XmlNumber.h"
#include "platform/text/WholeCharacters.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

namespace platform::spreadsheet::xls {

namespace {

constexpr std::uint16_t kHorizontalBreaksRecord = 0x001B;
constexpr std::uint16_t kVerticalBreaksRecord = 0x001A;
constexpr std::uint16_t kHeaderRecord = 0x0014;
constexpr std::uint16_t kFooterRecord = 0x0015;
constexpr std::uint16_t kHCenterRecord = 0x0083;
constexpr std::uint16_t kVCenterRecord = 0x0084;
constexpr std::uint16_t kLeftMarginRecord = 0x0026;
constexpr std::uint16_t kRightMarginRecord = 0x0027;
constexpr std::uint16_t kTopMarginRecord = 0x0028;
constexpr std::uint16_t kBottomMarginRecord = 0x0029;
constexpr std::uint16_t kSetupRecord = 0x00A1;

// With six bytes a break and two for the count, a full record holds 2 + 1026 * 6 = 6158 bytes.
constexpr int kMaxBreaks = 1026;

// Some of these bits state the opposite of the field they come from, so a cleared bit can be the
// one that carries a setting: landscape is kPortrait left out.
constexpr std::uint16_t kOverThenDown = 0x0001;
constexpr std::uint16_t kPortrait = 0x0002;
constexpr std::uint16_t kNoPrinterSettings = 0x0004;
constexpr std::uint16_t kNoColour = 0x0008;
constexpr std::uint16_t kDraft = 0x0010;
constexpr std::uint16_t kUseFirstPage = 0x0080;

// A missing attribute has an empty value in pugixml and so counts as off, as does any spelling
// other than these two.
bool on(const pugi::xml_attribute& attribute) {
    const char* value = attribute.value();
    return std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0;
}

// Drops a namespace prefix, so x:brk matches brk. The result points into the given string and
// lives no longer than it does.
const char* localName(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Without a match the result is a null node, whose attributes and text pugixml reads as empty, so
// callers chain on it unchecked.
pugi::xml_node childNamed(const pugi::xml_node& parent, const char* name) {
    for (const pugi::xml_node child : parent.children()) {
        if (std::strcmp(localName(child.name()), name) == 0) {
            return child;
        }
    }
    return {};
}

// Returns the positions ascending and without duplicates, which writeBreaks relies on when it cuts
// the list. A missing id becomes -1 and is dropped together with 0, since no page can break before
// the first row or column: 20, 5, 20, 0 gives 5, 20.
std::vector<int> breaks(const pugi::xml_node& node) {
    std::vector<int> at;
    for (const pugi::xml_node brk : node.children()) {
        if (std::strcmp(localName(brk.name()), "brk") == 0) {
            const int id = brk.attribute("id").as_int(-1);
            if (id > 0) {
                at.push_back(id);
            }
        }
    }
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

// Fills only the fields of the element named. Attributes that are absent mostly fall back to the
// value already in the struct, so the defaults stay in one place.
void read(PageSetup& setup, const char* name, const pugi::xml_node& node) {
    if (std::strcmp(name, "pageSetup") == 0) {
        setup.hasPrinterSettings = true;
        setup.paperSize = node.attribute("paperSize").as_int(setup.paperSize);
        // A scale outside 10 to 400 is pulled to the nearer end: 5 becomes 10.
        setup.scale = std::clamp(node.attribute("scale").as_int(setup.scale), 10, 400);
        setup.fitToWidth = node.attribute("fitToWidth").as_int(1);
        setup.fitToHeight = node.attribute("fitToHeight").as_int(1);
        setup.landscape = std::strcmp(node.attribute("orientation").value(), "landscape") == 0;
        setup.downThenOver = std::strcmp(node.attribute("pageOrder").value(), "overThenDown") != 0;
        setup.blackAndWhite = on(node.attribute("blackAndWhite"));
        setup.draft = on(node.attribute("draft"));
        // The number counts only if its switch is on; otherwise the optional stays empty, which
        // later clears kUseFirstPage.
        if (on(node.attribute("useFirstPageNumber"))) {
            setup.firstPageNumber = node.attribute("firstPageNumber").as_int(1);
        }
        setup.horizontalDpi = node.attribute("horizontalDpi").as_int(setup.horizontalDpi);
        setup.verticalDpi = node.attribute("verticalDpi").as_int(setup.verticalDpi);
        setup.copies = std::max(1, node.attribute("copies").as_int(1));
    } else if (std::strcmp(name, "pageMargins") == 0) {
        setup.left = xmlNumber(node.attribute("left"), setup.left);
        setup.right = xmlNumber(node.attribute("right"), setup.right);
        setup.top = xmlNumber(node.attribute("top"), setup.top);
        setup.bottom = xmlNumber(node.attribute("bottom"), setup.bottom);
        setup.header = xmlNumber(node.attribute("header"), setup.header);
        setup.footer = xmlNumber(node.attribute("footer"), setup.footer);
    } else if (std::strcmp(name, "printOptions") == 0) {
        setup.centreHorizontally = on(node.attribute("horizontalCentered"));
        setup.centreVertically = on(node.attribute("verticalCentered"));
        setup.gridLines = on(node.attribute("gridLines"));
        setup.headings = on(node.attribute("headings"));
    } else if (std::strcmp(name, "headerFooter") == 0) {
        // Only the odd-page texts are taken. They are cut here, so the writer can rely on the
        // length limit.
        setup.headerText = platform::text::leftWholeCharacters(
            QString::fromUtf8(childNamed(node, "oddHeader").text().get()), kMaxHeaderLength);
        setup.footerText = platform::text::leftWholeCharacters(
            QString::fromUtf8(childNamed(node, "oddFooter").text().get()), kMaxHeaderLength);
    } else if (std::strcmp(name, "rowBreaks") == 0) {
        setup.rowBreaks = breaks(node);
    } else if (std::strcmp(name, "colBreaks") == 0) {
        setup.columnBreaks = breaks(node);
    } else if (std::strcmp(name, "sheetPr") == 0) {
        // The switch sits on a child of sheetPr, not on the element itself.
        setup.fitToPage = on(childNamed(node, "pageSetUpPr").attribute("fitToPage"));
    }
}

// Writes the breaks up to limit, each running across the sheet from 0 to spanEnd: a row break at
// 20 becomes 20, 0, 255. Places past the grid go first, then the count is capped, so the lowest
// ones survive. If none is left there is no record at all.
void writeBreaks(BiffStream& stream, std::uint16_t type, const std::vector<int>& at, int limit, int spanEnd) {
    std::vector<int> kept;
    std::copy_if(at.begin(), at.end(), std::back_inserter(kept), [&](int place) { return place <= limit; });
    if (kept.empty()) {
        return;
    }
    kept.resize(std::min<std::size_t>(kept.size(), kMaxBreaks));
    stream.begin(type);
    stream.put16(static_cast<std::uint16_t>(kept.size()));
    for (const int place : kept) {
        stream.put16(static_cast<std::uint16_t>(place));
        stream.put16(0);
        stream.put16(static_cast<std::uint16_t>(spanEnd));
    }
    stream.end();
}

void writeText(BiffStream& stream, std::uint16_t type, const QString& text) {
    stream.begin(type);
    // An empty text gives a record without data instead of a string of length zero.
    if (!text.isEmpty()) {
        stream.putString(text);
    }
    stream.end();
}

void writeMargin(BiffStream& stream, std::uint16_t type, double inches) {
    stream.begin(type);
    stream.putDouble(inches);
    stream.end();
}

}  // namespace

PageSetup readPageSetup(const Sheet& sheet) {
    PageSetup setup;
    for (const PassElement& element : sheet.pass().elements) {
        static const char* const kRead[] = {"pageSetup", "pageMargins", "printOptions", "headerFooter",
                                            "rowBreaks", "colBreaks",   "sheetPr"};
        const QByteArray name = element.name.toLatin1();
        const auto wanted =
            std::find_if(std::begin(kRead), std::end(kRead), [&](const char* known) { return name == known; });
        // Other elements are skipped before any parsing.
        if (wanted == std::end(kRead)) {
            continue;
        }
        pugi::xml_document document;
        // An element that fails to parse is passed over, and its fields keep what they had.
        if (document.load_buffer(element.xml.constData(), static_cast<std::size_t>(element.xml.size()),
                                 pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8)) {
            read(setup, *wanted, document.document_element());
        }
    }
    return setup;
}

void writePageBreaks(BiffStream& stream, const PageSetup& setup) {
    // The limits swap roles: row breaks go up to 65535 and span columns 0 to 255, column breaks
    // the reverse.
    writeBreaks(stream, kHorizontalBreaksRecord, setup.rowBreaks, kXlsRows - 1, kXlsColumns - 1);
    writeBreaks(stream, kVerticalBreaksRecord, setup.columnBreaks, kXlsColumns - 1, kXlsRows - 1);
}

void writePageSetup(BiffStream& stream, const PageSetup& setup) {
    writeText(stream, kHeaderRecord, setup.headerText);
    writeText(stream, kFooterRecord, setup.footerText);
    stream.record16(kHCenterRecord, setup.centreHorizontally ? 1 : 0);
    stream.record16(kVCenterRecord, setup.centreVertically ? 1 : 0);
    writeMargin(stream, kLeftMarginRecord, setup.left);
    writeMargin(stream, kRightMarginRecord, setup.right);
    writeMargin(stream, kTopMarginRecord, setup.top);
    writeMargin(stream, kBottomMarginRecord, setup.bottom);
    // This record has a fixed layout of 34 bytes: eight 16-bit values, two doubles and the copies.
    // Fields are recognised by position alone, so none may be omitted or moved.
    stream.begin(kSetupRecord);
    stream.put16(static_cast<std::uint16_t>(setup.paperSize));
    stream.put16(static_cast<std::uint16_t>(setup.scale));
    // Without a number of its own the sheet gets 1 here, and the cleared flag marks it as not set.
    stream.put16(static_cast<std::uint16_t>(setup.firstPageNumber.value_or(1)));
    stream.put16(static_cast<std::uint16_t>(std::max(0, setup.fitToWidth)));
    stream.put16(static_cast<std::uint16_t>(std::max(0, setup.fitToHeight)));
    // An untouched PageSetup yields 0x0006, portrait without printer settings. A landscape draft
    // read from a pageSetup element, with a first page number, yields 0x0010 + 0x0080 = 0x0090.
    std::uint16_t flags = setup.downThenOver ? 0 : kOverThenDown;
    flags |= setup.landscape ? 0 : kPortrait;
    flags |= setup.hasPrinterSettings ? 0 : kNoPrinterSettings;
    flags |= setup.blackAndWhite ? kNoColour : 0;
    flags |= setup.draft ? kDraft : 0;
    flags |= setup.firstPageNumber ? kUseFirstPage : 0;
    stream.put16(flags);
    stream.put16(static_cast<std::uint16_t>(setup.horizontalDpi));
    stream.put16(static_cast<std::uint16_t>(setup.verticalDpi));
    // The header and footer distances travel in this record, unlike the four page margins, which
    // have records of their own.
    stream.putDouble(setup.header);
    stream.putDouble(setup.footer);
    stream.put16(static_cast<std::uint16_t>(setup.copies));
    stream.end();
}

}  // namespace platform::spreadsheet::xls
