#pragma once

#include "platform/spreadsheet/PassThrough.h"
#include "platform/spreadsheet/ZipPackage.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <map>
#include <pugixml.hpp>
#include <vector>

// Pieces the .xlsx reader and writer share: part names, relationships, XML text and the parts kept as read.
namespace platform::spreadsheet::xlsx {

struct Relation {
    QString id;
    QString type;
    QString target;  // a part path relative to the source part, or an external address
    bool external = false;
};

// Collects the parts of a package being written, with unique names and their content types.
class PackageBuilder {
public:
    // A free part path "folder/baseN.ext".
    QString reserve(const QString& folder, const QString& base, const QString& extension);
    void add(const QString& path, QByteArray bytes, const QString& contentType);
    // Writes a part kept from a read file, and the parts it refers to; returns its path.
    QString addPass(const PassPart& part);
    // Relationships of a source part with the kept ones appended (their targets written).
    void addRelations(const QString& sourcePath, std::vector<Relation> relations,
                      const std::vector<PassRelation>& kept);
    std::vector<ZipEntry> finish();

private:
    std::vector<ZipEntry> m_entries;
    std::vector<std::pair<QString, QString>> m_overrides;
    QSet<QString> m_taken;
};

// The path of a part's relationships part ("xl/_rels/workbook.xml.rels").
QString relationsPathOf(const QString& partPath);
// A target as written in a relationship of `from`, and back to a package path.
QString relativeTarget(const QString& from, const QString& to);
QString resolveTarget(const QString& from, const QString& target);
// A relationship id not among `taken`.
QString freshId(QSet<QString>& taken, const QString& stem);

inline constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The document as UTF-8 with the standalone declaration.
QByteArray documentBytes(const pugi::xml_document& document);
QByteArray nodeBytes(const pugi::xml_node& node);
bool parseDocument(pugi::xml_document& document, const QByteArray& bytes);

// Text in XML: characters XML cannot hold are written as "_xHHHH_" and read back.
std::string encodeText(const QString& text);
QString decodeText(const char* text);

// Appends kept elements and root attributes to a node being written.
void appendPassElements(pugi::xml_node parent, const std::vector<PassElement>& elements, const QString& name);
void setRootAttributes(pugi::xml_node root, const std::vector<PassElement>& attributes);

// Local name of an element or attribute ("x:row" -> "row").
const char* localName(const char* name);

}  // namespace platform::spreadsheet::xlsx
