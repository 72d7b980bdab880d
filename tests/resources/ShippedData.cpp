/*
 * Turns shipped XML files into trees of XmlNode and looks values up in them. loadShipped skips to
 * the root element, hands the reader to the recursive readElement, then reads on to the end so
 * that an error anywhere rejects the whole file. The table lookups put T_ and R_ before the bare
 * table name and return pointers into the tree, which stay valid only while the document lives
 * unchanged. A missing name gives an empty result, not an error.
 */
#include "tests/resources/ShippedData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

namespace tests {

std::optional<QString> XmlNode::attribute(const QString& attributeName) const {
    for (const auto& [key, value] : attributes) {
        if (key == attributeName) {
            return value;
        }
    }
    return std::nullopt;
}

const XmlNode* XmlNode::child(const QString& childName) const {
    for (const XmlNode& c : children) {
        if (c.name == childName) {
            return &c;
        }
    }
    return nullptr;
}

std::vector<const XmlNode*> XmlNode::childrenNamed(const QString& childName) const {
    std::vector<const XmlNode*> found;
    for (const XmlNode& c : children) {
        if (c.name == childName) {
            found.push_back(&c);
        }
    }
    return found;
}

QString XmlNode::field(const QString& fieldName) const {
    const XmlNode* c = child(fieldName);
    return c ? c->text : QString();
}

QString XmlNode::at(int position) const {
    return position >= 0 && position < static_cast<int>(children.size()) ? children[static_cast<size_t>(position)].text
                                                                         : QString();
}

bool XmlDocument::hasTable(const QString& table) const {
    return root && root->child(u"T_"_qs + table);
}

std::vector<const XmlNode*> XmlDocument::rows(const QString& table) const {
    const XmlNode* t = root ? root->child(u"T_"_qs + table) : nullptr;
    return t ? t->childrenNamed(u"R_"_qs + table) : std::vector<const XmlNode*>{};
}

QString shippedDataFolder() {
    return QStringLiteral(TALLIARD_SHIPPED_DATA);
}

namespace {

// The reader must stand on a start tag; on success it is left on the matching end tag, so the
// caller's loop goes on with the next sibling.
XmlNode readElement(QXmlStreamReader& reader) {
    XmlNode node;
    node.name = reader.name().toString();
    for (const QXmlStreamAttribute& a : reader.attributes()) {
        node.attributes.emplace_back(a.name().toString(), a.value().toString());
    }
    // The recursion consumes the end tags of the children, so the first one seen here closes this
    // node. A parse error yields Invalid and unwinds every level.
    while (reader.readNext() != QXmlStreamReader::Invalid) {
        if (reader.isEndElement()) {
            break;
        }
        if (reader.isStartElement()) {
            node.children.push_back(readElement(reader));
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            // Pieces of text around child elements are joined: a<b/>c gives "ac".
            node.text += reader.text();
        }
    }
    return node;
}

}  // namespace

XmlDocument loadShipped(const QString& relativePath) {
    XmlDocument doc;
    QFile file(shippedDataFolder() + u'/' + relativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        doc.error = u"cannot open "_qs + file.fileName();
        return doc;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd() && !reader.isStartElement()) {
        reader.readNext();
    }
    if (reader.isStartElement()) {
        doc.root = readElement(reader);
        // The rest of the document must be well formed too.
        while (!reader.atEnd()) {
            reader.readNext();
        }
    }
    if (reader.hasError()) {
        doc.error = reader.errorString() + u" at line "_qs + QString::number(reader.lineNumber());
        // A partly read tree is dropped, so testing root is enough to know that the parse
        // succeeded.
        doc.root.reset();
    }
    return doc;
}

const XmlDocument& baseMaster() {
    static const XmlDocument base = loadShipped(u"BaseXML/BaseXML.xml"_qs);
    return base;
}

QStringList shippedDocuments() {
    QStringList files;
    const QDir folder(shippedDataFolder());
    QDirIterator it(folder.path(), {u"*.xml"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << folder.relativeFilePath(it.next());
    }
    // QDirIterator promises no order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tests
