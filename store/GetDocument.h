#pragma once

#include "platform/xml/Dom.h"
#include "store/MyXmlRWApp.h"

#include <memory>

namespace store {

// What a selection of GetDocument found.
struct Selection {
    platform::xml::NodeList nodes;  // SelectNodes, ElementsByTagName
    platform::xml::Node node;       // SelectSingleNode
};

// The one way to a document: finds it in the open-document table or loads it from its archive, then runs the
// selection. Null when the document cannot be loaded or the selection fails (malformed, or nothing for
// SelectSingleNode). Throws platform::xml::XmlError when the table is full or the entry lost its document.
std::shared_ptr<platform::xml::Document> GetDocument(const QString& archive, const QString& xml, const QString& text,
                                                     QueryMode mode, Selection& selection);

// Reads the open document again from its archive, also one whose last save did not complete: what the caller
// changed in memory goes (kept for the exit's rescue when its save did not complete). ReLoadXML keeps such a
// document.
bool ReadAgainDiscardingChanges(const QString& archive, const QString& xml);

// The open document of that key, or null.
std::shared_ptr<platform::xml::Document> OpenDocument(const QString& archive, const QString& xml);

}  // namespace store
