#pragma once

#include "platform/xml/Dom.h"
#include "store/MyXmlRWApp.h"

namespace store {

// The attributes of an element as the row keys of snapshots carry them: [@name=value] for each, in document
// order, the value bare when it is a decimal integer or empty and in double quotes otherwise.
QString BuildAttributePredicate(platform::xml::Node element);

// The same attributes as an XPath condition that selects the element again: every value quoted safely.
QString BuildAttributeCondition(platform::xml::Node element);

// "/name[@…]" for every ancestor element of the node, from the document element down to its parent.
QString BuildNodePath(platform::xml::Node node);

// Appends the node's leaves to the snapshot; false when it holds a node that is neither element nor text.
bool FlattenNodes(platform::xml::Node top, platform::xml::Node node, const QString& path, Snapshot& snapshot);

}  // namespace store
