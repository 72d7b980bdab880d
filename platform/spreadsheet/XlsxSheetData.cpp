/*
 * Turns a sheet's rows and cells into the sheetData XML, and collects their texts into the
 * shared-strings XML. writeSheetData walks the row formats and the cell rows together, opens each
 * row with startRow and passes its cells to writeCell. Most cell kinds are appended as plain text,
 * while formulas, errors and formatted runs go through a small pugixml tree. A text cell stores
 * just a number handed out by SharedStrings, so SharedStrings::bytes has to be called after the
 * last sheet that uses the same object is written.
 */
#include "platform/spreadsheet/XlsxSheetData.h"

#include "platform/spreadsheet/Limits.h"
#include "platform/spreadsheet/XlsxNames.h"
#include "platform/spreadsheet/XlsxPackage.h"

#include <charconv>
#include <string_view>

namespace platform::spreadsheet::xlsx {

namespace {

struct StringWriter : pugi::xml_writer {
    std::string& out;
    explicit StringWriter(std::string& target) : out(target) {}
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

void print(std::string& out, const pugi::xml_node& node) {
    StringWriter writer(out);
    // Raw format adds no indentation or line breaks, so a printed piece can sit in the middle of
    // directly written text.
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
}

template <typename Number>
void appendNumber(std::string& out, Number value) {
    // For a double, to_chars gives the shortest digits that read back as the same value, at most
    // 24 characters, and it ignores the locale.
    char buffer[32];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

template <typename Number>
void appendAttribute(std::string& out, std::string_view name, Number value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendNumber(out, value);
    out += '"';
}

// Element text escaped as the tree prints it. The text has been through encodeText, so the only control
// characters left are tab, line feed and carriage return, which the tree prints as they are.
void appendEscaped(std::string& out, std::string_view text) {
    // Unescaped stretches are copied whole: for "a<b" the loop appends "a" and "&lt;" and sets
    // from to 2, and the final append adds "b".
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            default:
                continue;
        }
        out.append(text.substr(from, i - from));
        out += entity;
        from = i + 1;
    }
    out.append(text.substr(from));
}

void appendCellName(std::string& out, int row, int column) {
    // Columns count from 1 and letters come out last first, hence the reversed copy below. Column
    // 28 gives 'B' (27 % 26 = 1), then 27 / 26 = 1 gives 'A', so the name starts with "AB". Four
    // letters reach column 475254.
    char letters[4];
    int n = 0;
    for (; column > 0; column = (column - 1) / 26) {
        letters[n++] = char('A' + (column - 1) % 26);
    }
    while (n > 0) {
        out += letters[--n];
    }
    appendNumber(out, row);
}

void setNumber(pugi::xml_node node, double value) {
    // to_chars writes no terminator, so one byte is held back for the one that set() needs.
    char buffer[32];
    *std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr = '\0';
    node.text().set(buffer);
}

// A cell with a formula or an error, built as a tree: its kept formula element is printed as the tree prints it.
void printCellTree(std::string& out, int row, int column, const Cell& cell, int styleNumber) {
    pugi::xml_document scratch;
    std::string name;
    appendCellName(name, row, column);
    pugi::xml_node c = scratch.append_child("c");
    c.append_attribute("r") = name.c_str();
    // A cell without "s" is read as having format 0, so style 0 has to be number 0 in the file as
    // well. writeCell leaves it out in the same way.
    if (cell.style != 0) {
        c.append_attribute("s") = styleNumber;
    }
    const QByteArray& formula = cell.formula();
    // writeCell sends a cell without a formula here only when it is an error, so the type can be
    // fixed as "e".
    if (formula.isEmpty()) {
        c.append_attribute("t") = "e";
        c.append_child("v").text().set(cell.text.toUtf8().constData());
        print(out, c);
        return;
    }
    if (cell.kind == Cell::Kind::Text) {
        c.append_attribute("t") = "str";
    } else if (cell.kind == Cell::Kind::Boolean) {
        c.append_attribute("t") = "b";
    } else if (cell.kind == Cell::Kind::Error) {
        c.append_attribute("t") = "e";
    }
    c.append_buffer(formula.constData(), static_cast<size_t>(formula.size()),
                    pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8);
    // The value must follow the formula element added above. A formula whose cell kind is Empty
    // gets no value at all.
    if (cell.kind == Cell::Kind::Number || cell.kind == Cell::Kind::Boolean) {
        setNumber(c.append_child("v"), cell.number);
    } else if (cell.kind != Cell::Kind::Empty) {
        c.append_child("v").text().set(encodeText(cell.text).c_str());
    }
    print(out, c);
}

void writeCell(std::string& out, int row, int column, const Cell& cell, const std::vector<int>& styleNumbers,
               SharedStrings& strings) {
    // An empty cell is still written when it has a style, or its formatting would be lost.
    if (!cell.holdsValue() && cell.style == 0) {
        return;
    }
    const int styleNumber = styleNumbers[static_cast<std::size_t>(cell.style)];
    if (!cell.formula().isEmpty() || cell.kind == Cell::Kind::Error) {
        printCellTree(out, row, column, cell, styleNumber);
        return;
    }
    out += "<c r=\"";
    appendCellName(out, row, column);
    out += '"';
    if (cell.style != 0) {
        appendAttribute(out, "s", styleNumber);
    }
    switch (cell.kind) {
        case Cell::Kind::Number:
            out += "><v>";
            appendNumber(out, cell.number);
            break;
        case Cell::Kind::Text:
            out += " t=\"s\"><v>";
            // The number returned is the text's position among the shared strings, and this call
            // also adds the text there if needed.
            appendNumber(out, cell.richText().isEmpty() ? strings.plain(cell.text) : strings.rich(cell.richText()));
            break;
        case Cell::Kind::Boolean:
            out += " t=\"b\"><v>";
            out += cell.number != 0 ? '1' : '0';
            break;
        case Cell::Kind::Error:
        case Cell::Kind::Empty:
            out += "/>";
            return;
    }
    out += "</v></c>";
}

// Leaves the tag open without its '>', so that the caller can close it as a start tag or as an
// empty element. A negative style means the row has none.
void startRow(std::string& out, int row, const RowFormat& format, const std::vector<int>& styleNumbers) {
    out += "<row";
    appendAttribute(out, "r", row);
    if (format.style >= 0) {
        appendAttribute(out, "s", styleNumbers[static_cast<std::size_t>(format.style)]);
        out += " customFormat=\"1\"";
    }
    if (format.height) {
        appendAttribute(out, "ht", *format.height);
        out += " customHeight=\"1\"";
    }
    if (format.hidden) {
        out += " hidden=\"1\"";
    }
    if (format.outline) {
        appendAttribute(out, "outlineLevel", format.outline);
    }
}

}  // namespace

int SharedStrings::plain(const QString& text) {
    const auto found = m_plain.constFind(text);
    if (found != m_plain.constEnd()) {
        return found.value();
    }
    m_items += "<si><t";
    // Without this attribute a reader may drop blanks at the ends of the text.
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace())) {
        m_items += " xml:space=\"preserve\"";
    }
    m_items += '>';
    appendEscaped(m_items, encodeText(text));
    m_items += "</t></si>";
    m_plain.insert(text, m_count);
    return m_count++;
}

// Plain and formatted texts share m_count, so a number is the item's position in m_items.
// Formatted runs are not looked up first: the same runs passed twice make two items.
int SharedStrings::rich(const QByteArray& runs) {
    pugi::xml_document scratch;
    pugi::xml_node item = scratch.append_child("si");
    item.append_buffer(runs.constData(), static_cast<size_t>(runs.size()), pugi::parse_default & ~pugi::parse_doctype,
                       pugi::encoding_utf8);
    print(m_items, item);
    return m_count++;
}

QByteArray SharedStrings::bytes() const {
    std::string out = kXmlDeclaration;
    out += "<sst";
    appendAttribute(out, "uniqueCount", m_count);
    out += " xmlns=\"";
    out += kMainNs;
    out += '"';
    if (m_items.empty()) {
        out += "/>";
    } else {
        out += '>';
        out += m_items;
        out += "</sst>";
    }
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

void writeSheetData(std::string& out, const Sheet& sheet, const std::vector<int>& styleNumbers,
                    SharedStrings& strings) {
    const std::size_t start = out.size();
    out += "<sheetData>";
    const std::size_t firstRow = out.size();
    const auto& rows = sheet.rows();
    auto format = rows.begin();
    auto cells = sheet.cellRows().begin();
    const auto cellsEnd = sheet.cellRows().end();
    while (format != rows.end() || cells != cellsEnd) {
        // A finished side gets a row number past the last valid one, so min picks the other side.
        // With formats at 2 and 5 and cells at 5, the rows are 2 (format alone) and then 5 (both).
        // This needs both sides in ascending order and no row above kMaxRows.
        const int cellRow = cells != cellsEnd ? cells->first : kMaxRows + 1;
        const int formatRow = format != rows.end() ? format->first : kMaxRows + 1;
        const int row = std::min(cellRow, formatRow);
        RowFormat rowFormat;
        if (formatRow == row) {
            rowFormat = format->second;
            ++format;
        }
        const std::size_t rowStart = out.size();
        startRow(out, row, rowFormat, styleNumbers);
        out += '>';
        const std::size_t cellsStart = out.size();
        if (cellRow == row) {
            for (const ColumnCell& placed : cells->second) {
                writeCell(out, row, placed.column, placed.cell, styleNumbers, strings);
            }
            ++cells;
        }
        // Judged by output and not by the cell list, since writeCell may have skipped all of the
        // row's cells.
        if (out.size() > cellsStart) {
            out += "</row>";
        } else if (rowFormat == RowFormat{}) {
            out.resize(rowStart);  // a row with neither cells nor a format of its own is not written
        } else {
            // Turns the '>' just written into "/>", so <row r="3" hidden="1"> becomes <row r="3"
            // hidden="1"/>.
            out.back() = '/';
            out += '>';
        }
    }
    if (out.size() > firstRow) {
        out += "</sheetData>";
    } else {
        out.resize(start);
        out += "<sheetData/>";
    }
}

}  // namespace platform::spreadsheet::xlsx
