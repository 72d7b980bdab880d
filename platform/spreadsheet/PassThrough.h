#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace platform::spreadsheet {

struct PassPart;

// A relationship the engine does not model, kept with the id the XML that refers to it uses.
struct PassRelation {
    QString id;
    QString type;
    std::shared_ptr<const PassPart> part;  // none for an external target
    QString externalTarget;
};

// A part of a read file that the engine keeps as it was, with the parts it refers to. It is written again
// under a fresh name, so a copied sheet carries its own copy.
struct PassPart {
    QString folder;     // "xl/printerSettings"
    QString baseName;   // "printerSettings"
    QString extension;  // "bin"
    QString contentType;
    QByteArray bytes;
    std::vector<PassRelation> relations;
};

// An element of a read file's XML that the engine does not model, kept as its text. `name` is its local name,
// which decides where the writer puts it.
struct PassElement {
    QString name;
    QByteArray xml;
};

}  // namespace platform::spreadsheet

namespace platform::spreadsheet {

// What one XML part of a read file held beyond the model: its root's attributes (namespace declarations), its
// unmodelled elements, and the relationships they refer to.
struct PassXml {
    std::vector<PassElement> rootAttributes;  // name and value
    std::vector<PassElement> elements;
    std::vector<PassRelation> relations;
};

}  // namespace platform::spreadsheet
