/*
 * Turns a workbook into the bytes of an xlsx package. XML parts are built as pugi documents, given
 * to a shared PackageBuilder with their relations, and zipped at the end. Formats are numbered
 * before any sheet is written, because the sheets look those numbers up; the sheets in turn fill
 * the shared strings, so that part is serialised after the last of them. Elements and relations
 * held in the pass() data go back in among the generated ones, and new relation ids are chosen
 * against the ids already held there.
 */
#include "platform/spreadsheet/XlsxWriter.h"

#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxNames.h"
#include "platform/spreadsheet/XlsxPackage.h"
#include "platform/spreadsheet/XlsxSheetData.h"
#include "platform/spreadsheet/XlsxSheetOrder.h"
#include "platform/spreadsheet/XlsxStyles.h"
#include "platform/spreadsheet/XmlNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace platform::spreadsheet {

using namespace xlsx;

namespace {

// The formats the workbook's cells, rows and columns use, numbered in the file in the order they are met.
class StyleNumbers {
public:
    // Goes through the sheets in order, taking cells, then rows, then columns, and numbers a
    // format when it is first met. If the cells use formats 5, 0, 5 and 3, used() becomes 0, 5, 3
    // and the numbers of 5 and 3 are 1 and 2; the second 5 changes nothing.
    explicit StyleNumbers(const Workbook& workbook)
        : m_numbers(static_cast<std::size_t>(workbook.styles().size()), -1) {
        // A cell without a style attribute has format 0 in the file, so the workbook's format 0
        // must take that number even when nothing uses it.
        use(0);
        for (int i = 0; i < workbook.sheetCount(); ++i) {
            const Sheet& sheet = workbook.sheet(i);
            for (const auto& [row, cells] : sheet.cellRows()) {
                for (const ColumnCell& placed : cells) {
                    use(placed.cell.style);
                }
            }
            for (const auto& [row, format] : sheet.rows()) {
                // A negative style means the row has no format. It must not reach use(), where the
                // cast to size_t would turn it into a huge index. The same holds for columns
                // below.
                if (format.style >= 0) {
                    use(format.style);
                }
            }
            for (const auto& [column, format] : sheet.columnRuns()) {
                if (format.style >= 0) {
                    use(format.style);
                }
            }
        }
    }
    // The style is not range-checked: it must be an index into the workbook's table. Callers ask
    // for styles the constructor has met, so they get 0 or more.
    int number(int style) const { return m_numbers[static_cast<std::size_t>(style)]; }
    // A format's number by its index in the workbook's table; -1 for a format no cell uses.
    const std::vector<int>& numbers() const { return m_numbers; }
    // The inverse of numbers(): used()[number(s)] is s. writeStyles depends on this, since it
    // takes a format's position here as its number.
    const std::vector<int>& used() const { return m_used; }

private:
    // Numbers a format at its first call and does nothing for it afterwards.
    void use(int style) {
        const auto index = static_cast<std::size_t>(style);
        // An index past the table makes it grow, with the new slots marked as unnumbered, so the
        // lookup below stays in bounds.
        if (index >= m_numbers.size()) {
            m_numbers.resize(index + 1, -1);
        }
        if (m_numbers[index] < 0) {
            // The size before the push is the position the format is about to take. Pushing first
            // would make every number one too high.
            m_numbers[index] = static_cast<int>(m_used.size());
            m_used.push_back(style);
        }
    }
    // From the workbook's index to the number in the file.
    std::vector<int> m_numbers;
    // From the number in the file to the workbook's index.
    std::vector<int> m_used;
};

// The order written is that of the name list, not that of `elements`, because the schema fixes the
// sequence of these children.
void appendKept(pugi::xml_node parent, const std::vector<PassElement>& elements, const char* const* first,
                const char* const* last) {
    for (const char* const* name = first; name != last; ++name) {
        appendPassElements(parent, elements, QString::fromLatin1(*name));
    }
}

// A run is keyed by its first column and lasts until the next key. With keys 1, 4 and 6 and a
// default format at 4, the file gets columns 1 to 3, nothing for 4 and 5, and 6 to kMaxColumns.
// The default run writes nothing itself but still ends the run before it.
void writeColumns(pugi::xml_node root, const Sheet& sheet, const StyleNumbers& styles) {
    const auto& runs = sheet.columnRuns();
    if (runs.empty()) {
        return;
    }
    pugi::xml_node cols = root.append_child("cols");
    for (auto run = runs.begin(); run != runs.end(); ++run) {
        const ColumnFormat& format = run->second;
        if (format == ColumnFormat{}) {
            continue;
        }
        const auto next = std::next(run);
        const int last = next == runs.end() ? kMaxColumns : next->first - 1;
        pugi::xml_node col = cols.append_child("col");
        col.append_attribute("min") = run->first;
        col.append_attribute("max") = last;
        // The width is written even when the run has none of its own, using the sheet's default.
        // customWidth below tells the two cases apart.
        col.append_attribute("width") = xmlNumberText(format.width.value_or(sheet.defaultColumnWidth())).c_str();
        if (format.style >= 0) {
            col.append_attribute("style") = styles.number(format.style);
        }
        if (format.hidden) {
            col.append_attribute("hidden") = 1;
        }
        if (format.width) {
            col.append_attribute("customWidth") = 1;
        }
        if (format.outline) {
            col.append_attribute("outlineLevel") = format.outline;
        }
    }
    // If all runs had the default format, no col was added, and the schema does not allow an empty
    // cols element.
    if (!cols.first_child()) {
        root.remove_child(cols);
    }
}

// Writes the sheet's pictures as new anchors, followed by the kept ones, and returns the part's
// path so that writeSheet can relate the sheet to it. The path is reserved first because the media
// targets are relative to it.
QString writeDrawing(PackageBuilder& package, const Sheet& sheet) {
    const QString path =
        package.reserve(QStringLiteral("xl/drawings"), QStringLiteral("drawing"), QStringLiteral("xml"));
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("xdr:wsDr");
    root.append_attribute("xmlns:xdr") = kDrawingNs;
    root.append_attribute("xmlns:a") = kDrawingMainNs;
    root.append_attribute("xmlns:r") = kRelNs;
    setRootAttributes(root, sheet.drawingPass().rootAttributes);
    // Kept anchors are written back as they stand and refer to relations by id, so those ids must
    // survive and new pictures have to choose others.
    QSet<QString> ids;
    for (const PassRelation& relation : sheet.drawingPass().relations) {
        ids.insert(relation.id);
    }
    std::vector<Relation> relations;
    int shapeId = 1;
    for (const Picture& picture : sheet.pictures()) {
        const QString media = package.reserve(QStringLiteral("xl/media"), QStringLiteral("image"), picture.extension);
        package.add(media, picture.bytes, QString());
        const QString id = freshId(ids, QStringLiteral("rIdTp"));
        relations.push_back({id, QString::fromLatin1(kRelImage), relativeTarget(path, media), false});

        // Drawings measure in whole EMU, 12700 to a point, so the value is rounded, not cut off. A
        // position beyond about 169,000 points would overflow 32 bits, hence long long.
        const auto emu = [](double points) { return static_cast<long long>(std::llround(points * kEmuPerPoint)); };
        pugi::xml_node anchor = root.append_child("xdr:twoCellAnchor");
        // With oneCell the picture moves with its cells but keeps its size when they are resized.
        anchor.append_attribute("editAs") = "oneCell";
        // Turns a point on the sheet into a cell and an offset inside it. Grid positions count
        // from 1 and the drawing's from 0, so column index 3 is written as 2.
        const auto corner = [&](const char* name, double x, double y) {
            const GridPosition column = columnAt(sheet, x);
            const GridPosition row = rowAt(sheet, y);
            pugi::xml_node node = anchor.append_child(name);
            node.append_child("xdr:col").text().set(column.index - 1);
            node.append_child("xdr:colOff").text().set(emu(column.offset));
            node.append_child("xdr:row").text().set(row.index - 1);
            node.append_child("xdr:rowOff").text().set(emu(row.offset));
        };
        // The schema wants from, to, the object and clientData in this order. corner() appends to
        // the anchor, so both calls must come before pic is added.
        corner("xdr:from", picture.rect.left(), picture.rect.top());
        corner("xdr:to", picture.rect.right(), picture.rect.bottom());
        pugi::xml_node pic = anchor.append_child("xdr:pic");
        pugi::xml_node nv = pic.append_child("xdr:nvPicPr");
        pugi::xml_node cNvPr = nv.append_child("xdr:cNvPr");
        cNvPr.append_attribute("id") = ++shapeId;
        // shapeId has already been raised, so the first picture has id 2 and the name "Picture 1".
        // A picture with its own name still uses up a number.
        const QString name = picture.name.isEmpty() ? QStringLiteral("Picture %1").arg(shapeId - 1) : picture.name;
        cNvPr.append_attribute("name") = name.toUtf8().constData();
        nv.append_child("xdr:cNvPicPr").append_child("a:picLocks").append_attribute("noChangeAspect") = 0;
        pugi::xml_node blipFill = pic.append_child("xdr:blipFill");
        // Refers to the relation pushed above by id, not to the media path.
        blipFill.append_child("a:blip").append_attribute("r:embed") = id.toUtf8().constData();
        blipFill.append_child("a:stretch").append_child("a:fillRect");
        pugi::xml_node spPr = pic.append_child("xdr:spPr");
        // The same rectangle again, in absolute units, where the anchor gives it by cells.
        pugi::xml_node xfrm = spPr.append_child("a:xfrm");
        pugi::xml_node off = xfrm.append_child("a:off");
        off.append_attribute("x") = emu(picture.rect.left());
        off.append_attribute("y") = emu(picture.rect.top());
        pugi::xml_node ext = xfrm.append_child("a:ext");
        ext.append_attribute("cx") = emu(picture.rect.width());
        ext.append_attribute("cy") = emu(picture.rect.height());
        pugi::xml_node geometry = spPr.append_child("a:prstGeom");
        geometry.append_attribute("prst") = "rect";
        geometry.append_child("a:avLst");
        anchor.append_child("xdr:clientData");
    }
    // Kept anchors are stored as XML text and parsed into the tree here. With parse_doctype off,
    // pugixml leaves out a document type declaration.
    for (const PassElement& anchor : sheet.drawingPass().elements) {
        root.append_buffer(anchor.xml.constData(), static_cast<size_t>(anchor.xml.size()),
                           pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8);
    }
    package.add(path, documentBytes(document), QString::fromLatin1(kTypeDrawing));
    package.addRelations(path, std::move(relations), sheet.drawingPass().relations);
    return path;
}

// The sheet's document with its cells in place of their marker.
QByteArray withSheetData(const QByteArray& document, const std::string& cells) {
    // kSheetDataMarker must match, character for character, the text documentBytes gives for the
    // instruction node added in writeSheet.
    const qsizetype at = document.indexOf(kSheetDataMarker);
    const qsizetype markerLength = qsizetype(std::strlen(kSheetDataMarker));
    QByteArray bytes;
    // Room for the result in one allocation: a document of 1000 bytes with a marker of 20 and 5000
    // bytes of cells comes to 5980.
    bytes.reserve(document.size() - markerLength + qsizetype(cells.size()));
    bytes.append(document.constData(), at);
    bytes.append(cells.data(), qsizetype(cells.size()));
    bytes.append(document.constData() + at + markerLength, document.size() - at - markerLength);
    return bytes;
}

// Builds everything but the cells as a tree and splices the cells in as text afterwards. Some
// elements are generated from the sheet's own data; the rest are copied from the kept ones. On the
// way it may add a drawing part, and it adds to `strings`, which all sheets share.
void writeSheet(PackageBuilder& package, const QString& path, const Sheet& sheet, bool active,
                const StyleNumbers& styles, SharedStrings& strings) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("worksheet");
    root.append_attribute("xmlns") = kMainNs;
    root.append_attribute("xmlns:r") = kRelNs;
    setRootAttributes(root, sheet.pass().rootAttributes);
    const std::vector<PassElement>& kept = sheet.pass().elements;
    const auto has = [&](const char* name) {
        return std::any_of(kept.begin(), kept.end(),
                           [&](const PassElement& e) { return e.name == QLatin1String(name); });
    };
    QSet<QString> ids;
    for (const PassRelation& relation : sheet.pass().relations) {
        ids.insert(relation.id);
    }
    std::vector<Relation> relations;
    // The schema fixes the order of a worksheet's children. Each branch appends to the end of the
    // root, so this list alone decides the order, and a kept element whose name is not in it is
    // not written.
    for (const char* name : kWorksheetOrder) {
        const QLatin1String element(name);
        if (element == QLatin1String("dimension")) {
            root.append_child("dimension").append_attribute("ref") =
                rangeReference(sheet.usedRange()).toLatin1().constData();
        } else if (element == QLatin1String("sheetViews")) {
            if (has(name)) {
                appendPassElements(root, kept, element);
                // last_child() is the sheetViews element just appended, which has(name) showed to
                // exist. The old tabSelected is removed from each view, active sheet or not,
                // because several selected tabs would open as a group in which an edit goes to all
                // of them.
                for (pugi::xml_node view : root.last_child().children("sheetView")) {
                    view.remove_attribute("tabSelected");
                    if (active) {
                        view.prepend_attribute("tabSelected") = 1;
                    }
                }
            } else {
                pugi::xml_node view = root.append_child("sheetViews").append_child("sheetView");
                if (active) {
                    view.append_attribute("tabSelected") = 1;
                }
                // Points at the single workbookView that workbookXml writes, counting from 0.
                view.append_attribute("workbookViewId") = 0;
            }
        } else if (element == QLatin1String("sheetFormatPr")) {
            pugi::xml_node format = root.append_child("sheetFormatPr");
            // An exact comparison: the attribute is left out just when the default width is the
            // very number this conversion yields.
            if (sheet.defaultColumnWidth() != fileWidthFromCharacters(kDefaultColumnCharacters)) {
                format.append_attribute("defaultColWidth") = xmlNumberText(sheet.defaultColumnWidth()).c_str();
            }
            // The schema requires this attribute, so it is written even for the standard height;
            // customHeight marks a height that differs.
            format.append_attribute("defaultRowHeight") = xmlNumberText(sheet.defaultRowHeight()).c_str();
            if (sheet.defaultRowHeight() != kDefaultRowHeightPoints) {
                format.append_attribute("customHeight") = 1;
            }
        } else if (element == QLatin1String("cols")) {
            writeColumns(root, sheet, styles);
        } else if (element == QLatin1String("sheetData")) {
            // A processing instruction holds the place of the cells until withSheetData replaces
            // it in the serialised bytes.
            root.append_child(pugi::node_pi).set_name(kSheetDataMarkerName);
        } else if (element == QLatin1String("mergeCells")) {
            if (!sheet.merges().empty()) {
                pugi::xml_node merges = root.append_child("mergeCells");
                merges.append_attribute("count") = static_cast<int>(sheet.merges().size());
                for (const CellRange& area : sheet.merges()) {
                    merges.append_child("mergeCell").append_attribute("ref") =
                        rangeReference(area).toLatin1().constData();
                }
            }
        } else if (element == QLatin1String("drawing")) {
            // Kept anchors alone are enough to need a drawing part, even when the sheet has no
            // pictures.
            if (!sheet.pictures().empty() || !sheet.drawingPass().elements.empty()) {
                const QString drawing = writeDrawing(package, sheet);
                const QString id = freshId(ids, QStringLiteral("rIdTd"));
                relations.push_back({id, QString::fromLatin1(kRelDrawing), relativeTarget(path, drawing), false});
                root.append_child("drawing").append_attribute("r:id") = id.toUtf8().constData();
            }
        } else {
            appendPassElements(root, kept, element);
        }
    }
    std::string cells;
    // Adds the sheet's texts to `strings`, so this must run before writeXlsx asks for the shared
    // strings' bytes.
    writeSheetData(cells, sheet, styles.numbers(), strings);
    package.add(path, withSheetData(documentBytes(document), cells), QString::fromLatin1(kTypeWorksheet));
    package.addRelations(path, std::move(relations), sheet.pass().relations);
}

// Needs one relation id per sheet in `sheetIds`, in sheet order. The kept elements go in three
// groups around the generated sheets and names, to hold to the schema's order.
QByteArray workbookXml(const Workbook& workbook, const std::vector<QString>& sheetIds) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("workbook");
    root.append_attribute("xmlns") = kMainNs;
    root.append_attribute("xmlns:r") = kRelNs;
    setRootAttributes(root, workbook.pass().rootAttributes);
    const std::vector<PassElement>& kept = workbook.pass().elements;
    appendKept(root, kept, std::begin(kWorkbookBeforeSheets), std::end(kWorkbookBeforeSheets));
    pugi::xml_node view = root.append_child("bookViews").append_child("workbookView");
    view.append_attribute("activeTab") = workbook.activeSheet();
    pugi::xml_node sheets = root.append_child("sheets");
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        pugi::xml_node sheet = sheets.append_child("sheet");
        sheet.append_attribute("name") = encodeText(workbook.sheet(i).name()).c_str();
        // Sheet ids must be unique and start at 1, so the third sheet gets 3.
        sheet.append_attribute("sheetId") = i + 1;
        if (workbook.sheet(i).hidden()) {
            sheet.append_attribute("state") = "hidden";
        }
        sheet.append_attribute("r:id") = sheetIds[static_cast<std::size_t>(i)].toUtf8().constData();
    }
    appendKept(root, kept, std::begin(kWorkbookBeforeNames), std::end(kWorkbookBeforeNames));
    if (!workbook.definedNames().empty()) {
        pugi::xml_node names = root.append_child("definedNames");
        for (const DefinedName& defined : workbook.definedNames()) {
            pugi::xml_node name = names.append_child("definedName");
            name.append_attribute("name") = encodeText(defined.name).c_str();
            // A name without a sheet applies to the whole workbook. localSheetId is a position
            // counted from 0, not a sheetId: a name local to the third sheet has 2 here, though
            // that sheet's id is 3.
            if (defined.sheet) {
                name.append_attribute("localSheetId") = *defined.sheet;
            }
            if (defined.hidden) {
                name.append_attribute("hidden") = 1;
            }
            name.text().set(encodeText(defined.formula).c_str());
        }
    }
    appendKept(root, kept, std::begin(kWorkbookAfterNames), std::end(kWorkbookAfterNames));
    return documentBytes(document);
}

}  // namespace

// Returns empty bytes for a workbook without sheets, as the format needs at least one. Otherwise
// the sheets come first, then styles and shared strings, then the workbook part, which needs the
// relation ids given to the sheets.
QByteArray writeXlsx(const Workbook& workbook) {
    if (workbook.sheetCount() == 0) {
        return {};
    }
    PackageBuilder package;
    const QString workbookPath = QStringLiteral("xl/workbook.xml");
    const StyleNumbers styles(workbook);
    SharedStrings strings;

    // Kept workbook elements may refer to these ids, so new relations have to avoid them.
    QSet<QString> ids;
    for (const PassRelation& relation : workbook.pass().relations) {
        ids.insert(relation.id);
    }
    std::vector<Relation> relations;
    std::vector<QString> sheetIds;
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        const QString path =
            package.reserve(QStringLiteral("xl/worksheets"), QStringLiteral("sheet"), QStringLiteral("xml"));
        writeSheet(package, path, workbook.sheet(i), i == workbook.activeSheet(), styles, strings);
        // One id is pushed per pass of the loop, which keeps sheetIds[i] the id of sheet i, as
        // workbookXml expects.
        sheetIds.push_back(freshId(ids, QStringLiteral("rIdTs")));
        relations.push_back(
            {sheetIds.back(), QString::fromLatin1(kRelWorksheet), relativeTarget(workbookPath, path), false});
    }
    package.add(QStringLiteral("xl/styles.xml"), writeStyles(workbook, styles.used()),
                QString::fromLatin1(kTypeStyles));
    // Relation targets are relative to the folder of the workbook part, so "styles.xml" here is
    // the part added as xl/styles.xml.
    relations.push_back(
        {freshId(ids, QStringLiteral("rIdTy")), QString::fromLatin1(kRelStyles), QStringLiteral("styles.xml"), false});
    package.add(QStringLiteral("xl/sharedStrings.xml"), strings.bytes(), QString::fromLatin1(kTypeSharedStrings));
    relations.push_back({freshId(ids, QStringLiteral("rIdTt")), QString::fromLatin1(kRelSharedStrings),
                         QStringLiteral("sharedStrings.xml"), false});
    package.add(workbookPath, workbookXml(workbook, sheetIds), QString::fromLatin1(kTypeWorkbook));
    package.addRelations(workbookPath, std::move(relations), workbook.pass().relations);

    // The package's own relations form a separate list from the workbook's, and ids need to be
    // unique only within one list, so this set starts afresh.
    QSet<QString> packageIds;
    for (const PassRelation& relation : workbook.packageRelations()) {
        packageIds.insert(relation.id);
    }
    package.addRelations(
        QString(),
        {{freshId(packageIds, QStringLiteral("rIdTw")), QString::fromLatin1(kRelOfficeDocument), workbookPath, false}},
        workbook.packageRelations());
    return writeZipPackage(package.finish());
}

}  // namespace platform::spreadsheet
