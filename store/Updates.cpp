/*
 * Changes the nodes a selection finds in an archive's document: sets texts and attributes, deletes
 * nodes, inserts elements, and then writes the document back when the caller passes `save`.
 * Updates and deletions go through `updateEach`, which puts the checks, the selection and the save
 * around a body run per node; the inserts take the same steps around one parent node. Without
 * `save` the change stays in the loaded document. An `XmlError` thrown by the selection, the
 * change or the save ends as a false result.
 */
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XmlError.h"
#include "store/GetDocument.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StoreSteps.h"

namespace store {

using platform::xml::Node;
using platform::xml::XmlError;

namespace {

// Texts written through the store keep at most this many characters.
constexpr qsizetype kMaxValueLength = 1023;

// Whether an update that selects nothing has failed.
enum class NoneSelected { Fails, Succeeds };

// The selected nodes of an update, or nullopt when the document is not available or (when that fails) nothing is
// selected.
std::optional<platform::xml::NodeList> selectForUpdate(const QString& archive, const QString& xml,
                                                       const QString& selection, NoneSelected none) {
    // `none` decides only what an empty selection means. A document that cannot be had is nullopt
    // in both cases, while `Succeeds` lets an empty list through, over which the caller's loop
    // simply does nothing.
    Selection found;
    if (!GetDocument(archive, xml, selection, QueryMode::SelectNodes, found) ||
        (found.nodes.isEmpty() && none == NoneSelected::Fails)) {
        return std::nullopt;
    }
    // A member of a local variable is not moved on return by itself, so without the `std::move`
    // the list would be copied.
    return std::move(found.nodes);
}

// A change that is not to be saved counts as done. `SaveXML` reports success as 0, which is turned
// into true here.
bool saved(bool save, const QString& archive, const QString& xml) {
    return !save || MyXmlRWApp::SaveXML(archive, xml) == 0;
}

// Runs the body on every selected node; the store's common steps around it.
template <typename Body>
bool updateEach(StoreWrite write, const QString& field, bool save, const QString& archive, const QString& xml,
                const QString& selection, Body body, NoneSelected none = NoneSelected::Fails) {
    // Both checks come before the document is touched, so a refused write leaves it as it was.
    if (!ReadyForQuery(archive, xml) || WriteFails(write, archive, xml, field)) {
        return false;
    }
    try {
        const auto nodes = selectForUpdate(archive, xml, selection, none);
        if (!nodes) {
            return false;
        }
        // The first node whose body answers false ends the update before the save, so a false from
        // the body never leads to a write by this call.
        for (const Node& node : *nodes) {
            if (!body(node)) {
                return false;
            }
        }
        // The save comes once, after the last node, and runs for an empty list too when `none` is
        // `Succeeds`.
        return saved(save, archive, xml);
    } catch (const XmlError&) {
        return false;
    }
}

// Removal is asked of the parent, so the node's own parent is looked up first. As a plain function
// it serves as the body for both `Delete` and `DeleteIfAny`.
bool removeFromParent(Node node) {
    return node.parent().removeChild(node);
}

}  // namespace

// Walks the node and everything below it, writing the value into each element named `field` at any
// depth, the selected node included. An element without such a field is no failure: the result is
// false only when a text could not be set.
bool MyXmlRWApp::UpdateElement(Node node, const QString& field, const QString& value) {
    // Text and other non-element nodes turn up among the children; they answer true so that the
    // walk goes on past them.
    if (!node.isElement()) {
        return true;
    }
    if (node.nameIs(field) && !node.setText(value)) {
        return false;
    }
    for (Node child = node.firstChild(); child; child = child.nextSibling()) {
        if (!UpdateElement(child, field, value)) {
            return false;
        }
    }
    return true;
}

bool MyXmlRWApp::Update(bool save, const QString& archive, const QString& xml, const QString& selection,
                        const QString& field, const QString& value) {
    // Cut once, ahead of the loop, so that all selected nodes get the same text: of 1100
    // characters at most 1023 are written.
    const QString text = platform::text::cutCharacters(value, kMaxValueLength);
    return updateEach(StoreWrite::Update, field, save, archive, xml, selection,
                      [&](Node node) { return UpdateElement(node, field, text); });
}

bool MyXmlRWApp::Update(bool save, const QString& archive, const QString& xml, const QString& selection,
                        const QString& field, int value) {
    // `QString::number` gives a `QString`, which picks the text overload; the number takes the
    // same path as any text.
    return Update(save, archive, xml, selection, field, QString::number(value));
}

bool MyXmlRWApp::Update(bool save, const QString& archive, const QString& xml, const QString& selection,
                        const QString& field, bool value) {
    // Written as "1" or "0"; `XmlTableCursor::GetBool` reads exactly "1" as true. Both branches
    // are `QString`, as a bare string literal would convert to `bool` and call this overload
    // again.
    return Update(save, archive, xml, selection, field, value ? u"1"_qs : u"0"_qs);
}

bool MyXmlRWApp::UpdateAttribute(bool save, const QString& archive, const QString& xml, const QString& selection,
                                 const QString& attribute, const QString& value) {
    return updateEach(StoreWrite::Update, attribute, save, archive, xml, selection, [&](Node node) {
        // Only an attribute that is already there is changed, even when its value is empty.
        // Elements without it and non-elements pass as done, so this never adds an attribute.
        return !node.isElement() || !node.attribute(attribute) || node.setAttribute(attribute, value);
    });
}

bool MyXmlRWApp::UpdateAttribute(bool save, const QString& archive, const QString& xml, const QString& selection,
                                 const QString& attribute, int value) {
    return UpdateAttribute(save, archive, xml, selection, attribute, QString::number(value));
}

// A selection that finds nothing fails here, unlike in `DeleteIfAny`.
bool MyXmlRWApp::Delete(bool save, const QString& archive, const QString& xml, const QString& selection) {
    return updateEach(StoreWrite::Delete, {}, save, archive, xml, selection, removeFromParent);
}

bool DeleteIfAny(bool save, const QString& archive, const QString& xml, const QString& selection) {
    return updateEach(StoreWrite::Delete, {}, save, archive, xml, selection, removeFromParent, NoneSelected::Succeeds);
}

bool MyXmlRWApp::DeleteChildren(bool save, const QString& archive, const QString& xml, const QString& selection) {
    return updateEach(StoreWrite::Delete, {}, save, archive, xml, selection, [](Node node) {
        if (!node.isElement()) {
            return true;
        }
        // The first child is asked for afresh on every turn, as a node just removed can no longer
        // lead to its next sibling. A removal that fails must leave the loop, or the same child
        // would come up for ever.
        while (Node child = node.firstChild()) {
            if (!node.removeChild(child)) {
                return false;
            }
        }
        return true;
    });
}

bool MyXmlRWApp::DeleteAttribute(bool save, const QString& archive, const QString& xml, const QString& selection,
                                 const QString& attribute) {
    // An element without the attribute is no failure.
    return updateEach(StoreWrite::Delete, {}, save, archive, xml, selection, [&](Node node) {
        if (node.isElement()) {
            node.removeAttribute(attribute);
        }
        return true;
    });
}

bool MyXmlRWApp::CreateNewNode(Node parent, Node& created, const QString& name, const FieldPairs& children,
                               const FieldPairs& attributes) {
    // `created` is set before any part is added, so after a failure the caller can tell a
    // half-built element, which it must remove, from one that was never appended.
    created = parent.appendElement(name);
    if (!created) {
        return false;
    }
    // Children are appended in the order given. `XmlTableCursor` reads fields by position in fast
    // mode, so changing the order changes what those reads return.
    for (const auto& [childName, text] : children) {
        Node child = created.appendElement(childName);
        if (!child || !child.setText(text)) {
            return false;
        }
    }
    for (const auto& [attributeName, value] : attributes) {
        if (!created.setAttribute(attributeName, value)) {
            return false;
        }
    }
    return true;
}

bool MyXmlRWApp::Insert(bool save, const QString& archive, const QString& xml, const QString& parentSelection,
                        const QString& name, const FieldPairs& children, const FieldPairs& attributes) {
    // Wraps the one row and its attributes into lists of one for the overload below. The attribute
    // list is passed by pointer, so it needs a name that lives until the call returns.
    const std::vector<FieldPairs> attributeRows{attributes};
    return Insert(save, archive, xml, parentSelection, name, std::vector<FieldPairs>{children}, &attributeRows);
}

// Appends one element per entry of `childRows` to the one parent selected, and saves once after
// the last. With no rows the parent must still be found, and the document is saved if asked.
bool MyXmlRWApp::Insert(bool save, const QString& archive, const QString& xml, const QString& parentSelection,
                        const QString& name, const std::vector<FieldPairs>& childRows,
                        const std::vector<FieldPairs>* attributeRows) {
    if (!ReadyForQuery(archive, xml) || WriteFails(StoreWrite::Insert, archive, xml)) {
        return false;
    }
    try {
        Selection found;
        if (!GetDocument(archive, xml, parentSelection, QueryMode::SelectSingleNode, found)) {
            return false;
        }
        for (size_t row = 0; row < childRows.size(); ++row) {
            const FieldPairs none;
            // Rows and attributes are matched by index, and a row past the end of the attribute
            // list gets none: with three rows and two attribute sets, row 2 has no attributes. The
            // named empty `none` lets the reference bind without copying either side.
            const FieldPairs& attributes = attributeRows && row < attributeRows->size() ? (*attributeRows)[row] : none;
            Node created;
            if (!CreateNewNode(found.node, created, name, childRows[row], attributes)) {
                // A half-built element is no row: take it out again.
                if (created) {
                    found.node.removeChild(created);
                }
                return false;
            }
        }
        return saved(save, archive, xml);
    } catch (const XmlError&) {
        return false;
    }
}

namespace {

// Appends the element and everything below it; `created` is what was appended, also when a part failed.
bool buildTree(Node parent, const NewElement& element, Node& created) {
    // Set before anything below it can fail, so that `InsertTree` has the top element to remove.
    created = parent.appendElement(element.name);
    if (!created) {
        return false;
    }
    for (const auto& [attributeName, value] : element.attributes) {
        if (!created.setAttribute(attributeName, value)) {
            return false;
        }
    }
    // An element has either children or text: its `text` is written only when it has no children
    // and is ignored otherwise.
    if (element.children.empty()) {
        return created.setText(element.text);
    }
    for (const NewElement& child : element.children) {
        // A child that fails half-built is not removed here. It hangs below `created`, so taking
        // out the top element takes it along.
        Node made;
        if (!buildTree(created, child, made)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Inserts one nested element as a whole, where `Insert` adds rows whose fields hold only text.
bool MyXmlRWApp::InsertTree(bool save, const QString& archive, const QString& xml, const QString& parentSelection,
                            const NewElement& element) {
    if (!ReadyForQuery(archive, xml) || WriteFails(StoreWrite::Insert, archive, xml)) {
        return false;
    }
    try {
        Selection found;
        if (!GetDocument(archive, xml, parentSelection, QueryMode::SelectSingleNode, found)) {
            return false;
        }
        Node created;
        if (!buildTree(found.node, element, created)) {
            // A half-built element is no row: take it out again.
            if (created) {
                found.node.removeChild(created);
            }
            return false;
        }
        return saved(save, archive, xml);
    } catch (const XmlError&) {
        return false;
    }
}

}  // namespace store
