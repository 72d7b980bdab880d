/*
 * Turns the bytes of an .xlsx file into a Workbook, or null when the package, the workbook part,
 * the styles, the shared strings or a sheet cannot be taken. readXlsx() finds the workbook part
 * through the package's relationships, then loads the palette, formats and shared strings, which
 * cells refer to by index and which must be there first. SheetReader then fills one sheet after
 * another from cell and picture budgets that span the whole workbook. Content the model does not
 * take up is mostly kept as raw XML and PassPart trees. Too many cells fail the read, while a
 * damaged drawing or too many pictures do not.
 */
#include "platform/spreadsheet/XlsxReader.h"

#include "platform/spreadsheet/Limits.h"
#include "platform/spreadsheet/MergedAreas.h"
#include "platform/spreadsheet/SheetEdges.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxNames.h"
#include "platform/spreadsheet/XlsxPackage.h"
#include "platform/spreadsheet/XlsxStyles.h"
#include "platform/spreadsheet/XmlNumber.h"
#include "platform/text/WholeCharacters.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>

namespace platform::spreadsheet {

using namespace xlsx;

namespace {

// A part first reached below this depth is not kept, and the relation that led to it is dropped.
constexpr int kMaxPartDepth = 4;
constexpr char kNumberError[] = "#NUM!";

bool is(const pugi::xml_node& node, const char* name) {
    // Most parts name their elements without a prefix: that case needs no search for the colon.
    const char* own = node.name();
    return std::strcmp(own, name) == 0 || std::strcmp(localName(own), name) == 0;
}

pugi::xml_node childNamed(const pugi::xml_node& parent, const char* name) {
    for (const pugi::xml_node child : parent.children()) {
        if (is(child, name)) {
            return child;
        }
    }
    // An empty node, on which pugixml's lookups and text() give empty results; callers chain these
    // calls without checks because of it.
    return {};
}

pugi::xml_attribute attributeNamed(const pugi::xml_node& node, const char* name) {
    for (const pugi::xml_attribute attribute : node.attributes()) {
        // The prefix is ignored, so "r:id" is found as "id" whatever prefix the file uses for the
        // relationships namespace. The first match wins.
        if (std::strcmp(localName(attribute.name()), name) == 0) {
            return attribute;
        }
    }
    return {};
}

// The two spellings of true in XML Schema. A missing attribute has an empty value and so counts as
// false.
bool truth(const pugi::xml_attribute& attribute) {
    return std::strcmp(attribute.value(), "1") == 0 || std::strcmp(attribute.value(), "true") == 0;
}

// How many elements of that local name a part's text starts ("<c ", "<x:c>", "<c/>"), counted before the part is
// parsed: a part that holds more than the read may take is refused before it takes the memory of its tree.
qint64 countElements(const QByteArray& bytes, std::string_view localName) {
    const auto nameCharacter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
    };
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qint64 count = 0;
    // Each '<' starts a candidate, even inside a comment, so the count can exceed the parsed
    // number. A closing tag goes on with '/', which is no name character, and gives an empty name;
    // "<cols" gives "cols", which is not "c".
    for (qsizetype at = bytes.indexOf('<'); at >= 0; at = bytes.indexOf('<', at + 1)) {
        qsizetype end = at + 1;
        qsizetype local = end;
        while (end < size && nameCharacter(data[end])) {
            if (data[end] == ':') {
                local = end + 1;
            }
            ++end;
        }
        if (std::string_view(data + local, static_cast<std::size_t>(end - local)) == localName) {
            ++count;
        }
    }
    return count;
}

struct RelationEntry {
    QString type;
    QString target;  // package path, or the address of an external target
    bool external = false;
};

// Holds the unzipped parts by path and hands out their bytes, their relationships and the trees of
// parts to keep. Kept parts are cached by path for the reader's lifetime, so relations from
// different sheets to one part share one PassPart.
class PackageReader {
public:
    explicit PackageReader(std::map<QString, QByteArray> entries) : m_entries(std::move(entries)) {
        pugi::xml_document types;
        if (parseDocument(types, part(QStringLiteral("[Content_Types].xml")))) {
            for (const pugi::xml_node node : types.document_element().children()) {
                if (is(node, "Default")) {
                    m_defaults[QString::fromUtf8(node.attribute("Extension").value()).toLower()] =
                        QString::fromUtf8(node.attribute("ContentType").value());
                } else if (is(node, "Override")) {
                    // An override names its part with a leading slash, which the paths of the
                    // entries lack: "/xl/workbook.xml" is stored as "xl/workbook.xml".
                    m_overrides[QString::fromUtf8(node.attribute("PartName").value()).mid(1)] =
                        QString::fromUtf8(node.attribute("ContentType").value());
                }
            }
        }
    }

    bool has(const QString& path) const { return m_entries.contains(path); }
    QByteArray part(const QString& path) const {
        const auto found = m_entries.find(path);
        // A missing part reads as empty bytes. parseDocument() refuses those, so its callers treat
        // missing and damaged parts alike.
        return found == m_entries.end() ? QByteArray() : found->second;
    }

    std::map<QString, RelationEntry> relations(const QString& source) const {
        std::map<QString, RelationEntry> result;
        pugi::xml_document document;
        if (!parseDocument(document, part(relationsPathOf(source)))) {
            return result;
        }
        for (const pugi::xml_node node : document.document_element().children()) {
            RelationEntry entry;
            entry.type = QString::fromUtf8(node.attribute("Type").value());
            entry.external = std::strcmp(node.attribute("TargetMode").value(), "External") == 0;
            const QString target = QString::fromUtf8(node.attribute("Target").value());
            entry.target = entry.external ? target : resolveTarget(source, target);
            result[QString::fromUtf8(node.attribute("Id").value())] = entry;
        }
        return result;
    }

    // A part kept as it is, with what it refers to.
    std::shared_ptr<const PassPart> passPart(const QString& path, int depth = 0) {
        const auto cached = m_passParts.find(path);
        if (cached != m_passParts.end()) {
            return cached->second;
        }
        // The null is not cached, so a part refused for its depth can still be taken when a
        // shorter way leads to it later.
        if (!has(path) || depth > kMaxPartDepth) {
            return nullptr;
        }
        auto made = std::make_shared<PassPart>();
        // Entered before its relations are read: a part that leads back to itself finds this
        // entry, and the recursion ends there. The cached pointer sees the fields filled in below.
        m_passParts[path] = made;
        const QFileInfo info(path);
        made->folder = path.left(std::max<qsizetype>(0, path.lastIndexOf(u'/')));
        made->extension = info.suffix();
        QString base = info.completeBaseName();
        // PackageBuilder::reserve() appends its own number, so the old one goes: "image12" becomes
        // "image". A name made of digits only becomes "part".
        while (!base.isEmpty() && base.back().isDigit()) {
            base.chop(1);
        }
        made->baseName = base.isEmpty() ? QStringLiteral("part") : base;
        // Empty when the package has no override for the part; on writing, the default for the
        // extension then applies.
        made->contentType = m_overrides.contains(path) ? m_overrides.at(path) : QString();
        made->bytes = part(path);
        made->relations = passRelations(path, {}, depth + 1);
        return made;
    }

    // Callers name in skippedTypes what they read into the model themselves or drop, so that it is
    // not kept a second time. Ids stay as read, because kept XML refers to them, and the result is
    // in the order of the ids.
    std::vector<PassRelation> passRelations(const QString& source, const std::vector<QString>& skippedTypes,
                                            int depth = 0) {
        std::vector<PassRelation> kept;
        for (const auto& [id, entry] : relations(source)) {
            if (std::find(skippedTypes.begin(), skippedTypes.end(), entry.type) != skippedTypes.end()) {
                continue;
            }
            PassRelation relation{id, entry.type, nullptr, QString()};
            if (entry.external) {
                relation.externalTarget = entry.target;
            } else {
                relation.part = passPart(entry.target, depth);
                if (!relation.part) {
                    continue;
                }
            }
            kept.push_back(relation);
        }
        return kept;
    }

private:
    std::map<QString, QByteArray> m_entries;
    std::map<QString, QString> m_defaults;
    std::map<QString, QString> m_overrides;
    std::map<QString, std::shared_ptr<const PassPart>> m_passParts;
};

// Kept elements are raw XML cut out from under this root, so the prefixes they use have to be
// declared again on the root that later takes them. "mc:Ignorable" lists such prefixes and goes
// with them. The declarations of the r prefix and of the default namespace are not kept.
void keepRootAttributes(PassXml& pass, const pugi::xml_node& root) {
    for (const pugi::xml_attribute attribute : root.attributes()) {
        const char* name = attribute.name();
        if ((std::strncmp(name, "xmlns:", 6) == 0 && std::strcmp(name, "xmlns:r") != 0) ||
            std::strcmp(name, "mc:Ignorable") == 0) {
            pass.rootAttributes.push_back({QString::fromUtf8(name), QByteArray(attribute.value())});
        }
    }
}

void keepElement(PassXml& pass, const pugi::xml_node& node) {
    pass.elements.push_back({QString::fromUtf8(localName(node.name())), nodeBytes(node)});
}

// A shared string decoded once; the cells that show it share its text and its runs.
struct SharedString {
    QString text;
    std::shared_ptr<const CellSource> rich;
};

// A text element's pieces, plain and in formatted runs, joined; and the runs kept as they were when there are any.
QString readText(const pugi::xml_node& item, std::shared_ptr<const CellSource>& rich) {
    QString text;
    bool runs = false;
    for (const pugi::xml_node child : item.children()) {
        const char* piece = nullptr;
        if (is(child, "t")) {
            piece = child.text().get();
        } else if (is(child, "r")) {
            piece = childNamed(child, "t").text().get();
            runs = true;
        }
        if (piece) {
            // Most texts are one piece: taking it as it is spares a copy.
            text = text.isNull() ? decodeText(piece) : text + decodeText(piece);
        }
    }
    if (runs) {
        // All children are stored in order, not just the runs, so the item's other content is not
        // lost. Without a run, rich stays as the caller gave it.
        auto source = std::make_shared<CellSource>();
        for (const pugi::xml_node child : item.children()) {
            source->richText += nodeBytes(child);
        }
        rich = std::move(source);
    }
    return text;
}

bool readSharedStrings(const QByteArray& bytes, std::vector<SharedString>& strings) {
    // A workbook without shared strings has no such part; that is no failure.
    if (bytes.isEmpty()) {
        return true;
    }
    // No workbook the read takes shows more texts than it may hold cells.
    if (countElements(bytes, "si") > kMaxCellsPerWorkbook) {
        return false;
    }
    pugi::xml_document document;
    if (!parseDocument(document, bytes)) {
        return false;
    }
    const pugi::xml_node root = document.document_element();
    // The count the part claims, as far as its bytes can hold that many items ("<si/>").
    const qint64 claimed = std::min<qint64>(root.attribute("uniqueCount").as_llong(), bytes.size() / 5);
    strings.reserve(static_cast<std::size_t>(std::max<qint64>(claimed, 0)));
    for (const pugi::xml_node item : root.children()) {
        if (is(item, "si")) {
            // Each item gets an entry, even an empty one: cells refer to strings by position, and
            // a gap would shift all that follow.
            SharedString& entry = strings.emplace_back();
            entry.text = readText(item, entry.rich);
        }
    }
    return true;
}

// A cell's number. Most are plain decimals, which from_chars reads at once; the rest (a leading plus, spaces) go
// through the reading of the workbook's other numbers. Both would also read "nan", "inf" and a number too large for a
// double, which no sheet holds as a value: none for those.
std::optional<double> numberOf(const pugi::xml_text& value) {
    const char* text = value.get();
    const char* end = text + std::strlen(text);
    double number = 0;
    const auto [stop, error] = std::from_chars(text, end, number);
    // The whole text has to be used up: for "12 " from_chars stops after the 2, and xmlNumber()
    // gets the text instead. A text that xmlNumber() cannot read either counts as 0.
    if (error != std::errc() || stop != end) {
        number = xmlNumber(text).value_or(0);
    }
    return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

struct CellPosition {
    int row = 0;
    int column = 0;
};

// Reads the letters as a base 26 number without a zero: in "AB12", A gives 1, B gives 1 * 26 + 2 =
// 28, and the digits give row 12. The limits are checked at every step, so long input ends before
// an int can overflow. Lower case, '$', a missing half or anything after the digits gives none.
std::optional<CellPosition> parseCellName(const char* text) {
    CellPosition position;
    const char* p = text;
    while (*p >= 'A' && *p <= 'Z') {
        position.column = position.column * 26 + (*p - 'A' + 1);
        if (position.column > kMaxColumns) {
            return std::nullopt;
        }
        ++p;
    }
    while (*p >= '0' && *p <= '9') {
        position.row = position.row * 10 + (*p - '0');
        if (position.row > kMaxRows) {
            return std::nullopt;
        }
        ++p;
    }
    if (*p != '\0' || position.row < 1 || position.column < 1) {
        return std::nullopt;
    }
    return position;
}

// Reads one sheet part at a time into the model. The strings, formats and both budgets are
// references to variables of readXlsx(), which must outlive this object. The budgets keep falling
// from sheet to sheet, so the limits hold for the workbook as a whole.
class SheetReader {
public:
    SheetReader(PackageReader& package, const std::vector<SharedString>& strings, const std::vector<int>& formats,
                qint64& cellBudget, int& pictureBudget)
        : m_package(package),
          m_strings(strings),
          m_formats(formats),
          m_cellBudget(cellBudget),
          m_pictureBudget(pictureBudget) {}

    bool read(const QString& path, Sheet& sheet) {
        const QByteArray bytes = m_package.part(path);
        // What the earlier sheets left over is the limit here; readCells() then takes the cells
        // off the budget one by one.
        if (countElements(bytes, "c") > m_cellBudget) {
            return false;
        }
        pugi::xml_document document;
        if (!parseDocument(document, bytes)) {
            return false;
        }
        const pugi::xml_node root = document.document_element();
        keepRootAttributes(sheet.pass(), root);
        QString drawingId;
        std::vector<CellRange> mergedAreas;
        // Children are handled in file order. The format puts sheetFormatPr before sheetData,
        // which matters because readCells() passes the sheet's default row height as the fallback
        // for a row's own.
        for (const pugi::xml_node child : root.children()) {
            const char* name = localName(child.name());
            if (std::strcmp(name, "sheetData") == 0) {
                if (!readCells(child, sheet)) {
                    return false;
                }
            } else if (std::strcmp(name, "sheetFormatPr") == 0) {
                if (const pugi::xml_attribute height = child.attribute("defaultRowHeight")) {
                    sheet.setDefaultRowHeight(heldTo(xmlNumber(height), 0, kMaxRowHeight, sheet.defaultRowHeight()));
                }
                if (const pugi::xml_attribute width = child.attribute("defaultColWidth")) {
                    sheet.setDefaultColumnWidth(
                        heldTo(xmlNumber(width), 0, kMaxColumnWidth, sheet.defaultColumnWidth()));
                }
            } else if (std::strcmp(name, "cols") == 0) {
                readColumns(child, sheet);
            } else if (std::strcmp(name, "mergeCells") == 0) {
                for (const pugi::xml_node merge : child.children()) {
                    const auto area = parseRange(QString::fromUtf8(merge.attribute("ref").value()));
                    if (area && area->cellCount() > 1) {
                        mergedAreas.push_back(*area);
                    }
                }
            } else if (std::strcmp(name, "drawing") == 0) {
                // Only the id is noted. The drawing waits until the rows and columns are in, since
                // picture positions are worked out from the sheet's edges.
                drawingId = QString::fromUtf8(attributeNamed(child, "id").value());
            } else if (std::strcmp(name, "dimension") != 0) {
                // The dimension element merely states the extent of the cells, so it is dropped;
                // every other element not handled above is kept as XML.
                keepElement(sheet.pass(), child);
            }
        }
        // The office programs never write overlapping areas; of a crafted file's, the first one holds.
        for (const CellRange& area : withoutOverlaps(mergedAreas)) {
            sheet.addMergeAsRead(area);
        }
        const auto relations = m_package.relations(path);
        // The drawing goes through readDrawing() instead, so its relation is not kept here.
        sheet.pass().relations = m_package.passRelations(path, {QString::fromLatin1(kRelDrawing)});
        const auto drawing = relations.find(drawingId);
        if (drawing != relations.end() && !drawing->second.external) {
            return readDrawing(drawing->second.target, sheet);
        }
        return true;
    }

private:
    int styleOf(const pugi::xml_attribute& attribute) const {
        // A missing attribute reads as index 0. The index counts the file's cell formats,
        // m_formats turns it into the workbook's own style number, and an index past the end gives
        // 0.
        const unsigned index = attribute.as_uint();
        return index < m_formats.size() ? m_formats[index] : 0;
    }

    void readColumns(const pugi::xml_node& cols, Sheet& sheet) {
        for (const pugi::xml_node col : cols.children()) {
            // Both ends are 1-based and inclusive. Holding max to at least first keeps the range
            // from being reversed: min 5 with max 3 becomes 5 to 5.
            const int first = std::clamp(col.attribute("min").as_int(), 1, kMaxColumns);
            const int last = std::clamp(col.attribute("max").as_int(first), first, kMaxColumns);
            ColumnFormat format;
            if (truth(col.attribute("customWidth")) || col.attribute("width")) {
                format.width = heldTo(xmlNumber(col.attribute("width")), 0, kMaxColumnWidth, 0);
            }
            if (col.attribute("style")) {
                format.style = styleOf(col.attribute("style"));
            }
            format.hidden = truth(col.attribute("hidden"));
            format.outline = std::clamp(col.attribute("outlineLevel").as_int(), 0, 7);
            sheet.setColumns(first, last, [&](ColumnFormat& target) { target = format; });
        }
    }

    bool readCells(const pugi::xml_node& sheetData, Sheet& sheet) {
        int row = 0;
        for (const pugi::xml_node rowNode : sheetData.children()) {
            if (!is(rowNode, "row")) {
                continue;
            }
            // Row numbers must rise strictly, as each row is appended behind the last. A row
            // without r follows the one before, so after row 3 it is row 4. A repeated or falling
            // number refuses the sheet.
            const int numbered = rowNode.attribute("r").as_int(row + 1);
            if (numbered <= row || numbered > kMaxRows) {
                return false;
            }
            row = numbered;
            RowFormat format;
            if (truth(rowNode.attribute("customHeight")) && rowNode.attribute("ht")) {
                format.height = heldTo(xmlNumber(rowNode.attribute("ht")), 0, kMaxRowHeight, sheet.defaultRowHeight());
            }
            if (truth(rowNode.attribute("customFormat"))) {
                format.style = styleOf(rowNode.attribute("s"));
            }
            format.hidden = truth(rowNode.attribute("hidden"));
            format.outline = std::clamp(rowNode.attribute("outlineLevel").as_int(), 0, 7);
            if (!(format == RowFormat{})) {
                sheet.rows()[row] = format;
            }
            int column = 0;
            Sheet::CellRow cells;
            cells.reserve(std::distance(rowNode.begin(), rowNode.end()));
            for (const pugi::xml_node c : rowNode.children()) {
                if (!is(c, "c")) {
                    continue;
                }
                // One pass over the attributes: a cell has few, and looking each up by name walks them all.
                pugi::xml_attribute reference;
                pugi::xml_attribute styleIndex;
                pugi::xml_attribute type;
                for (const pugi::xml_attribute attribute : c.attributes()) {
                    const char* name = attribute.name();
                    if (name[0] != '\0' && name[1] == '\0') {
                        switch (name[0]) {
                            case 'r':
                                reference = attribute;
                                break;
                            case 's':
                                styleIndex = attribute;
                                break;
                            case 't':
                                type = attribute;
                                break;
                            default:
                                break;
                        }
                    }
                }
                if (reference) {
                    const auto position = parseCellName(reference.value());
                    // The reference has to agree with the row around it and lie to the right of
                    // the cell before: in row 5, "C5" is taken after column 2 but not after column
                    // 3. A cell without a reference takes the next column.
                    if (!position || position->row != row || position->column <= column) {
                        return false;
                    }
                    column = position->column;
                } else if (++column > kMaxColumns) {
                    return false;
                }
                // Cells that turn out empty count as well, although they are not stored below.
                if (--m_cellBudget < 0) {
                    return false;
                }
                Cell cell;
                cell.style = styleOf(styleIndex);
                readValue(c, type.as_string("n"), cell);
                // A style alone is worth storing, since it shows in an empty cell; a cell with
                // neither value nor style is left out.
                if (cell.holdsValue() || cell.style != 0) {
                    cells.push_back({column, std::move(cell)});
                }
            }
            // Called for rows without cells as well. The checks above guarantee ascending columns
            // without duplicates.
            sheet.appendReadRow(row, std::move(cells));
        }
        return true;
    }

    // The children are gathered first, because the type decides how v is read and the formula is
    // attached last, whatever the type. For shared strings, plain strings, dates, booleans and
    // numbers, a missing v leaves the cell's kind untouched; an inline string has its text in an
    // "is" child instead.
    void readValue(const pugi::xml_node& c, const char* type, Cell& cell) const {
        pugi::xml_node value;
        QByteArray formula;
        for (const pugi::xml_node child : c.children()) {
            if (is(child, "v")) {
                value = child;
            } else if (is(child, "f")) {
                formula = nodeBytes(child);
            }
        }
        if (std::strcmp(type, "s") == 0) {
            // A missing v gives the largest unsigned value, which fails the range test like any
            // other bad index. The text and the runs are shared with the string table instead of
            // being decoded for each cell.
            const unsigned index = value.text().as_uint(~0u);
            if (index < m_strings.size()) {
                cell.kind = Cell::Kind::Text;
                cell.text = m_strings[index].text;
                cell.source = m_strings[index].rich;
            }
        } else if (std::strcmp(type, "inlineStr") == 0) {
            const pugi::xml_node inlineString = childNamed(c, "is");
            cell.kind = Cell::Kind::Text;
            cell.text = readText(inlineString, cell.source);
        } else if (std::strcmp(type, "str") == 0 || std::strcmp(type, "d") == 0) {
            if (value) {
                cell.kind = Cell::Kind::Text;
                cell.text = decodeText(value.text().get());
            }
        } else if (std::strcmp(type, "b") == 0) {
            if (value) {
                cell.kind = Cell::Kind::Boolean;
                cell.number = value.text().as_int() != 0 ? 1 : 0;
            }
        } else if (std::strcmp(type, "e") == 0) {
            cell.kind = Cell::Kind::Error;
            cell.text = QString::fromUtf8(value.text().get());
        } else if (value) {
            if (const std::optional<double> number = numberOf(value.text())) {
                cell.kind = Cell::Kind::Number;
                cell.number = *number;
            } else {
                // What a spreadsheet shows for a number it cannot hold; a reader that wants a number refuses it.
                cell.kind = Cell::Kind::Error;
                cell.text = QString::fromLatin1(kNumberError);
            }
        }
        if (cell.text.size() > kMaxCellTextLength) {
            cell.text = platform::text::leftWholeCharacters(cell.text, kMaxCellTextLength);
        }
        if (!formula.isEmpty()) {
            // The present source is const and may belong to a shared string, so a formula gets a
            // new one. The cell's rich text is copied before that new source takes the old one's
            // place.
            auto source = std::make_shared<CellSource>();
            source->richText = cell.richText();
            source->formula = std::move(formula);
            cell.source = std::move(source);
        }
    }

    // Offsets in drawing units are scaled to points before they are added to the edges: a colOff
    // of 127000 adds 10 points. The three anchor kinds fix two corners, a corner and a size, or a
    // position and a size; an element of another name gives none.
    std::optional<QRectF> anchorRect(const pugi::xml_node& anchor, const SheetEdges& edges) const {
        const auto emu = [](const pugi::xml_node& node, const char* name) {
            return xmlNumber(childNamed(node, name).text()) / kEmuPerPoint;
        };
        const auto cornerAt = [&](const pugi::xml_node& corner) {
            // Drawing markers count columns and rows from 0 while the sheet counts from 1, so col
            // 0 is column 1.
            const int column = std::clamp(childNamed(corner, "col").text().as_int() + 1, 1, kMaxColumns);
            const int row = std::clamp(childNamed(corner, "row").text().as_int() + 1, 1, kMaxRows);
            return QPointF(edges.columnLeft(column) + emu(corner, "colOff"), edges.rowTop(row) + emu(corner, "rowOff"));
        };
        const auto extent = [&](const pugi::xml_node& ext) {
            return QSizeF(xmlNumber(attributeNamed(ext, "cx")) / kEmuPerPoint,
                          xmlNumber(attributeNamed(ext, "cy")) / kEmuPerPoint);
        };
        if (is(anchor, "twoCellAnchor")) {
            return QRectF(cornerAt(childNamed(anchor, "from")), cornerAt(childNamed(anchor, "to")));
        }
        if (is(anchor, "oneCellAnchor")) {
            return QRectF(cornerAt(childNamed(anchor, "from")), extent(childNamed(anchor, "ext")));
        }
        if (is(anchor, "absoluteAnchor")) {
            const pugi::xml_node position = childNamed(anchor, "pos");
            return QRectF(QPointF(xmlNumber(attributeNamed(position, "x")) / kEmuPerPoint,
                                  xmlNumber(attributeNamed(position, "y")) / kEmuPerPoint),
                          extent(childNamed(anchor, "ext")));
        }
        return std::nullopt;
    }

    // Turns an anchor into a Picture where it can and keeps the anchor's XML otherwise. It returns
    // true in every case, so nothing in a drawing makes the sheet fail.
    bool readDrawing(const QString& path, Sheet& sheet) {
        pugi::xml_document document;
        if (!parseDocument(document, m_package.part(path))) {
            return true;  // a damaged drawing loses its pictures, not the sheet
        }
        const pugi::xml_node root = document.document_element();
        keepRootAttributes(sheet.drawingPass(), root);
        const auto relations = m_package.relations(path);
        std::vector<QString> taken;
        // Every anchor's corners from edges summed once: thousands of anchors below a million rows of their own
        // heights would each walk the rows above them.
        const SheetEdges edges(sheet);
        for (const pugi::xml_node anchor : root.children()) {
            const pugi::xml_node pic = childNamed(anchor, "pic");
            const QString embed =
                QString::fromUtf8(attributeNamed(childNamed(childNamed(pic, "blipFill"), "blip"), "embed").value());
            const auto relation = relations.find(embed);
            const auto rect = anchorRect(anchor, edges);
            if (pic && rect && relation != relations.end() && !relation->second.external) {
                const QByteArray bytes = m_package.part(relation->second.target);
                const auto image = readPictureBytes(bytes);
                // The budget is spent only on images that could be read. Once it is used up, the
                // remaining anchors are kept as XML and the read goes on.
                if (image && --m_pictureBudget >= 0) {
                    Picture picture;
                    const QString suffix = QFileInfo(relation->second.target).suffix().toLower();
                    // The bytes stay as they are when the file extension and the first bytes agree
                    // on PNG or JPEG. Other images are encoded anew as PNG, for instance a .gif,
                    // or JPEG data named .png.
                    const bool keepBytes = (suffix == u"png" && bytes.startsWith("\x89PNG")) ||
                                           ((suffix == u"jpeg" || suffix == u"jpg") && bytes.startsWith("\xff\xd8"));
                    picture.bytes = keepBytes ? bytes : encodePicture(*image);
                    picture.extension = keepBytes ? suffix : QStringLiteral("png");
                    // Corners given in reverse order would yield a negative width or height.
                    picture.rect = rect->normalized();
                    picture.name = QString::fromUtf8(
                        attributeNamed(childNamed(childNamed(pic, "nvPicPr"), "cNvPr"), "name").value());
                    sheet.pictures().push_back(std::move(picture));
                    // Relations of pictures now in the model are left out of the kept ones below.
                    taken.push_back(embed);
                    continue;
                }
            }
            keepElement(sheet.drawingPass(), anchor);
        }
        for (PassRelation& relation : m_package.passRelations(path, {})) {
            if (std::find(taken.begin(), taken.end(), relation.id) == taken.end()) {
                sheet.drawingPass().relations.push_back(std::move(relation));
            }
        }
        return true;
    }

    PackageReader& m_package;
    const std::vector<SharedString>& m_strings;
    const std::vector<int>& m_formats;
    qint64& m_cellBudget;
    int& m_pictureBudget;
};

QString findOfficeDocument(const PackageReader& package) {
    // The empty source stands for the package, whose relations are in "_rels/.rels". The suffix
    // test also accepts this relation type under another namespace.
    for (const auto& [id, entry] : package.relations(QString())) {
        if (entry.type == QLatin1String(kRelOfficeDocument) ||
            entry.type.endsWith(QStringLiteral("/relationships/officeDocument"))) {
            return entry.target;
        }
    }
    return {};
}

}  // namespace

std::unique_ptr<Workbook> readXlsx(const QByteArray& bytes) {
    auto entries = readZipPackage(bytes);
    if (!entries) {
        return nullptr;
    }
    PackageReader package(std::move(*entries));
    const QString workbookPath = findOfficeDocument(package);
    pugi::xml_document document;
    if (workbookPath.isEmpty() || !parseDocument(document, package.part(workbookPath))) {
        return nullptr;
    }
    auto workbook = Workbook::empty();
    const auto relations = package.relations(workbookPath);
    Palette palette;
    QString stylesPath;
    QString stringsPath;
    // Sheets, styles and strings go into the model, and the calculation chain is dropped. The
    // theme is not in this list: it is read for the palette and also kept as a part.
    std::vector<QString> skipped = {QString::fromLatin1(kRelWorksheet), QString::fromLatin1(kRelStyles),
                                    QString::fromLatin1(kRelSharedStrings), QString::fromLatin1(kRelCalcChain)};
    // Relations come sorted by id, so the styles may turn up before the theme. Their path is only
    // noted here, and readStyles() runs after the loop, when the palette has been filled.
    for (const auto& [id, entry] : relations) {
        if (entry.type == QLatin1String(kRelTheme)) {
            palette.readTheme(package.part(entry.target));
        } else if (entry.type == QLatin1String(kRelStyles)) {
            stylesPath = entry.target;
        } else if (entry.type == QLatin1String(kRelSharedStrings)) {
            stringsPath = entry.target;
        }
    }
    std::vector<int> formats;
    if (!stylesPath.isEmpty() && !readStyles(package.part(stylesPath), palette, *workbook, formats)) {
        return nullptr;
    }
    std::vector<SharedString> strings;
    // Without a strings relation the path is empty and the part reads as empty bytes, which counts
    // as success with no strings.
    if (!readSharedStrings(package.part(stringsPath), strings)) {
        return nullptr;
    }
    const pugi::xml_node root = document.document_element();
    keepRootAttributes(workbook->pass(), root);
    qint64 cellBudget = kMaxCellsPerWorkbook;
    int pictureBudget = kMaxPicturesPerWorkbook;
    SheetReader sheetReader(package, strings, formats, cellBudget, pictureBudget);
    int activeTab = 0;
    for (const pugi::xml_node child : root.children()) {
        if (is(child, "sheets")) {
            for (const pugi::xml_node entry : child.children()) {
                const auto relation = relations.find(QString::fromUtf8(attributeNamed(entry, "id").value()));
                if (relation == relations.end() || relation->second.type != QLatin1String(kRelWorksheet)) {
                    continue;  // chart sheets and dialog sheets are not kept
                }
                if (workbook->sheetCount() >= kMaxSheets) {
                    return nullptr;
                }
                QString name = platform::text::cutCharacters(decodeText(entry.attribute("name").value()),
                                                             kMaxSheetNameLength, platform::text::Measure::Units);
                // The name was cut to the allowed length before this check, so length alone does
                // not cost a sheet its name. A name that is still refused gives way to the sheet's
                // position: the third sheet becomes "Sheet3".
                if (workbook->checkSheetName(name, -1) != SheetNameProblem::None) {
                    name = QStringLiteral("Sheet%1").arg(workbook->sheetCount() + 1);
                }
                Sheet& sheet = workbook->appendSheet(name);
                sheet.setHidden(std::strcmp(entry.attribute("state").as_string("visible"), "visible") != 0);
                if (!sheetReader.read(relation->second.target, sheet)) {
                    return nullptr;
                }
            }
        } else if (is(child, "bookViews")) {
            // Only noted for now, since bookViews comes before the sheets in the file.
            activeTab = childNamed(child, "workbookView").attribute("activeTab").as_int();
        } else if (is(child, "definedNames")) {
            for (const pugi::xml_node entry : child.children()) {
                DefinedName defined;
                defined.name = decodeText(entry.attribute("name").value());
                // Without localSheetId the name belongs to no single sheet and applies to the
                // whole workbook.
                if (const pugi::xml_attribute local = entry.attribute("localSheetId")) {
                    defined.sheet = local.as_int();
                }
                defined.hidden = truth(entry.attribute("hidden"));
                defined.formula = decodeText(entry.text().get());
                workbook->definedNames().push_back(defined);
            }
        } else {
            keepElement(workbook->pass(), child);
        }
    }
    if (workbook->sheetCount() == 0) {
        return nullptr;
    }
    // This waits until all sheets are in, because the final sheet count is the bound. Names
    // without a sheet stay.
    std::erase_if(workbook->definedNames(), [&](const DefinedName& defined) {
        return defined.sheet && (*defined.sheet < 0 || *defined.sheet >= workbook->sheetCount());
    });
    // The tab number comes from the file, so it is clamped. The sheet count is at least 1 here,
    // which keeps the upper bound from falling below 0.
    workbook->setActiveSheet(std::clamp(activeTab, 0, workbook->sheetCount() - 1));
    workbook->pass().relations = package.passRelations(workbookPath, skipped);
    std::vector<PassRelation> packageRelations;
    // Relations of the package itself, such as those to document properties, are held apart from
    // the relations of the workbook part.
    for (PassRelation& relation : package.passRelations(QString(), {QString::fromLatin1(kRelOfficeDocument)})) {
        packageRelations.push_back(std::move(relation));
    }
    workbook->packageRelations() = std::move(packageRelations);
    return workbook;
}

}  // namespace platform::spreadsheet
