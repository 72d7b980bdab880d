#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tests {

// One element of a shipped data document: its attributes in document order, its own text and its child elements.
struct XmlNode {
    QString name;
    QString text;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<XmlNode> children;

    bool operator==(const XmlNode&) const = default;

    std::optional<QString> attribute(const QString& attributeName) const;
    const XmlNode* child(const QString& childName) const;
    std::vector<const XmlNode*> childrenNamed(const QString& childName) const;
    // The text of the first child element of that name; empty when there is none.
    QString field(const QString& fieldName) const;
    // The text of the child element at the position (from 0), as the readers of the masters address it; empty past
    // the last child.
    QString at(int position) const;
};

// A parsed document: the root element, or the parser's error.
struct XmlDocument {
    std::optional<XmlNode> root;
    QString error;

    bool hasTable(const QString& table) const;
    // The rows R_<table> of the table T_<table>; none when the table element is missing.
    std::vector<const XmlNode*> rows(const QString& table) const;
};

// The folder of the shipped data sources, resources/data.
QString shippedDataFolder();
// Parses resources/data/<relative path>.
XmlDocument loadShipped(const QString& relativePath);
// "BaseXML/BaseXML.xml", parsed once for the test program.
const XmlDocument& baseMaster();
// Every .xml file below resources/data, relative to it, sorted.
QStringList shippedDocuments();

}  // namespace tests
