/*
 * Builds the contents of a package: parts are added with their content types, relationships are
 * written beside their source part, and finish() turns the collection into ZIP entries led by the
 * content types list. The set of taken paths ties the calls together, since a path added by name
 * must be known before reserve() looks for a free one. The free functions translate between
 * package paths and relationship targets, and between text and XML; the reader uses several of
 * them for the way back.
 */
#include "platform/spreadsheet/XlsxPackage.h"

#include "platform/spreadsheet/XlsxNames.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace platform::spreadsheet::xlsx {

// Counts up from 1 until the lower-cased path is free, because part names that differ only in case
// mean the same part. With "xl/media/image1.png" taken, the same request gives image2.png. The
// path is only set aside; the caller still has to add() the bytes.
QString PackageBuilder::reserve(const QString& folder, const QString& base, const QString& extension) {
    for (int n = 1;; ++n) {
        const QString path = folder + u'/' + base + QString::number(n) + u'.' + extension;
        if (!m_taken.contains(path.toLower())) {
            m_taken.insert(path.toLower());
            return path;
        }
    }
}

void PackageBuilder::add(const QString& path, QByteArray bytes, const QString& contentType) {
    // Entering fixed paths too keeps a later reserve() from handing one out.
    m_taken.insert(path.toLower());
    m_entries.push_back({path, std::move(bytes)});
    // Without a content type the part depends on the default that finish() lists for its
    // extension.
    if (!contentType.isEmpty()) {
        m_overrides.emplace_back(path, contentType);
    }
}

QString PackageBuilder::addPass(const PassPart& part) {
    // The new path comes first, as the targets in the part's own relationships are written
    // relative to it. addRelations() calls back here for each internal part, so the whole tree
    // below is written.
    const QString path = reserve(part.folder, part.baseName, part.extension);
    add(path, part.bytes, part.contentType);
    addRelations(path, {}, part.relations);
    return path;
}

void PackageBuilder::addRelations(const QString& sourcePath, std::vector<Relation> relations,
                                  const std::vector<PassRelation>& kept) {
    for (const PassRelation& relation : kept) {
        if (relation.part) {
            const QString target = addPass(*relation.part);
            // The id stays as it was read, since kept XML refers to the relation by it. The ids of
            // the caller's own relations must therefore differ from the kept ones.
            relations.push_back({relation.id, relation.type, relativeTarget(sourcePath, target), false});
        } else {
            relations.push_back({relation.id, relation.type, relation.externalTarget, true});
        }
    }
    if (relations.empty()) {
        return;
    }
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Relationships");
    root.append_attribute("xmlns") = kPackageRelNs;
    for (const Relation& relation : relations) {
        pugi::xml_node node = root.append_child("Relationship");
        node.append_attribute("Id") = relation.id.toUtf8().constData();
        node.append_attribute("Type") = relation.type.toUtf8().constData();
        node.append_attribute("Target") = relation.target.toUtf8().constData();
        if (relation.external) {
            node.append_attribute("TargetMode") = "External";
        }
    }
    add(relationsPathOf(sourcePath), documentBytes(document), QString());
}

// Call this last: it moves the collected parts out and leaves the entry list empty.
std::vector<ZipEntry> PackageBuilder::finish() {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Types");
    root.append_attribute("xmlns") = kContentTypesNs;
    const std::pair<const char*, const char*> defaults[] = {
        {"rels", kTypeRelationships},
        {"xml", "application/xml"},
        {"png", "image/png"},
        {"jpeg", "image/jpeg"},
        {"jpg", "image/jpeg"},
        {"bin", "application/octet-stream"},
        {"vml", "application/vnd.openxmlformats-officedocument.vmlDrawing"}};
    for (const auto& [extension, type] : defaults) {
        pugi::xml_node node = root.append_child("Default");
        node.append_attribute("Extension") = extension;
        node.append_attribute("ContentType") = type;
    }
    for (const auto& [path, type] : m_overrides) {
        pugi::xml_node node = root.append_child("Override");
        node.append_attribute("PartName") = (u'/' + path).toUtf8().constData();
        node.append_attribute("ContentType") = type.toUtf8().constData();
    }
    std::vector<ZipEntry> entries;
    entries.reserve(m_entries.size() + 1);
    entries.push_back({QStringLiteral("[Content_Types].xml"), documentBytes(document)});
    for (ZipEntry& entry : m_entries) {
        entries.push_back(std::move(entry));
    }
    m_entries.clear();
    return entries;
}

QString relationsPathOf(const QString& partPath) {
    const qsizetype slash = partPath.lastIndexOf(u'/');
    // The empty path stands for the package itself and gives "_rels/.rels".
    const QString folder = slash < 0 ? QString() : partPath.left(slash + 1);
    return folder + QStringLiteral("_rels/") + partPath.mid(slash + 1) + QStringLiteral(".rels");
}

QString relativeTarget(const QString& from, const QString& to) {
    const qsizetype slash = from.lastIndexOf(u'/');
    // Both paths are made absolute so that the current directory plays no part: seen from
    // "xl/worksheets/sheet1.xml", "xl/media/image1.png" becomes "../media/image1.png".
    const QString folder = slash < 0 ? QStringLiteral("/") : u'/' + from.left(slash);
    return QDir(folder).relativeFilePath(u'/' + to);
}

QString resolveTarget(const QString& from, const QString& target) {
    if (target.startsWith(u'/')) {
        return QDir::cleanPath(target).mid(1);
    }
    const qsizetype slash = from.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : from.left(slash + 1);
    // The leading slash gives cleanPath a root to resolve ".." against and is cut off again:
    // "../media/image1.png" in "xl/worksheets/sheet1.xml" gives "xl/media/image1.png".
    const QString path = QDir::cleanPath(u'/' + folder + target);
    return path.mid(1);
}

QString freshId(QSet<QString>& taken, const QString& stem) {
    // Unlike part paths, ids are compared with case. With rId1 and rId2 taken, the stem "rId"
    // gives rId3, which enters the set so that the next call cannot return it again.
    for (int n = 1;; ++n) {
        const QString id = stem + QString::number(n);
        if (!taken.contains(id)) {
            taken.insert(id);
            return id;
        }
    }
}

namespace {

struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};

}  // namespace

QByteArray documentBytes(const pugi::xml_document& document) {
    ByteWriter writer;
    writer.bytes = kXmlDeclaration;
    // pugixml leaves out its own declaration because the buffer already starts with the standalone
    // one; the raw format adds no indentation.
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.bytes;
}

QByteArray nodeBytes(const pugi::xml_node& node) {
    ByteWriter writer;
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

bool parseDocument(pugi::xml_document& document, const QByteArray& bytes) {
    // No DOCTYPE is parsed, so no entity of the file can expand.
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                             pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_auto);
    return bool(result) && document.document_element();
}

std::string encodeText(const QString& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x20 ? u < 0xFFFE : (u == 0x9 || u == 0xA || u == 0xD);
    });
    if (plain) {
        return text.toStdString();
    }
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u != 0xFFFE && u != 0xFFFF);
        if (allowed) {
            out.append(c);
        } else {
            // A vertical tab, 0x0B, becomes "_x000B_": upper-case hex filled up to four digits.
            out.append(QStringLiteral("_x%1_").arg(QString::number(u, 16).toUpper().rightJustified(4, u'0')));
        }
    }
    return out.toStdString();
}

QString decodeText(const char* text) {
    if (!std::strstr(text, "_x")) {
        return QString::fromUtf8(text);
    }
    QString value = QString::fromUtf8(text);
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // An escape takes seven characters, so its closing underscore is at i + 6. "_x000B_" gives
        // 0x0B, and the loop's own ++i steps over the last of the seven. If the four characters
        // are no hex number, the underscore is copied as ordinary text.
        if (value[i] == u'_' && i + 6 < value.size() && value[i + 1] == u'x' && value[i + 6] == u'_') {
            bool ok = false;
            const int code = value.mid(i + 2, 4).toInt(&ok, 16);
            if (ok) {
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(value[i]);
    }
    return out;
}

void appendPassElements(pugi::xml_node parent, const std::vector<PassElement>& elements, const QString& name) {
    for (const PassElement& element : elements) {
        if (element.name == name) {
            parent.append_buffer(element.xml.constData(), static_cast<size_t>(element.xml.size()),
                                 pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8);
        }
    }
}

void setRootAttributes(pugi::xml_node root, const std::vector<PassElement>& attributes) {
    for (const PassElement& attribute : attributes) {
        const QByteArray name = attribute.name.toUtf8();
        // An attribute already set on the root wins over the kept one. The xml field holds the
        // attribute's bare value here, not markup.
        if (!root.attribute(name.constData())) {
            root.append_attribute(name.constData()) = attribute.xml.constData();
        }
    }
}

const char* localName(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

}  // namespace platform::spreadsheet::xlsx
