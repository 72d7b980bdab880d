#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace platform::xml {

class Document;

enum class NodeKind { Null, Document, Element, Text, CData, Comment, ProcessingInstruction, Declaration, Doctype };

struct Attribute {
    QString name;
    QString value;
};

// A node of a document: a light handle, valid while its document lives (a NodeList keeps it alive).
class Node {
public:
    Node() = default;
    bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const Node&) const = default;

    NodeKind kind() const;
    bool isElement() const { return kind() == NodeKind::Element; }
    // The element's name; "#text", "#cdata-section", "#comment" for the other kinds.
    QString name() const;
    // The name without a namespace prefix; empty for nodes without a name.
    QString baseName() const;
    bool nameIs(QStringView name) const;
    // The text of the node and all its descendants, in document order.
    QString text() const;
    // Replaces the children of an element by one text node (none for an empty text); false for other nodes.
    bool setText(const QString& text);

    Node parent() const;
    Node firstChild() const;
    Node nextSibling() const;
    bool hasChildren() const { return !firstChild().isNull(); }
    std::vector<Node> children() const;
    // The first element named `name` below this node, in document order.
    Node firstDescendantElement(QStringView name) const;
    // The first child element named `name`; its children alone are looked at.
    Node firstChildElement(QStringView name) const;
    // Whether a child of this node is an element.
    bool hasChildElements() const;

    std::vector<Attribute> attributes() const;
    std::optional<QString> attribute(QStringView name) const;
    // Sets an attribute, adding it after the others when the element has none of that name; false when the node
    // is no element or the name is not a valid XML name.
    bool setAttribute(const QString& name, const QString& value);
    bool removeAttribute(QStringView name);

    // Appends a new element as the last child; null when this node cannot hold it or the name is not valid.
    Node appendElement(const QString& name);
    bool removeChild(Node child);

    // The node written out as XML text.
    QString xml() const;

private:
    friend class Document;
    friend class NodeList;
    explicit Node(pugi::xml_node_struct* node) : m_node(node) {}
    pugi::xml_node_struct* m_node = nullptr;
};

// The nodes of a selection, in document order. Holding the list keeps their document alive.
class NodeList {
public:
    NodeList() = default;
    NodeList(std::shared_ptr<Document> owner, std::vector<Node> nodes)
        : m_owner(std::move(owner)), m_nodes(std::move(nodes)) {}

    int length() const { return static_cast<int>(m_nodes.size()); }
    bool isEmpty() const { return m_nodes.empty(); }
    // Null past the end.
    Node item(int index) const { return index >= 0 && index < length() ? m_nodes[index] : Node(); }
    auto begin() const { return m_nodes.begin(); }
    auto end() const { return m_nodes.end(); }
    const std::shared_ptr<Document>& document() const { return m_owner; }

private:
    std::shared_ptr<Document> m_owner;
    std::vector<Node> m_nodes;
};

// One XML document in memory. The documents of the program's archives are UTF-16LE text with a byte-order
// mark; they are read and written so.
class Document : public std::enable_shared_from_this<Document> {
public:
    static std::shared_ptr<Document> create();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Parses UTF-16 text (a leading byte-order mark is skipped); false, with the document emptied, when the
    // text is not well-formed XML.
    bool loadXml(QStringView text);
    // Parses a file's bytes, finding their encoding from the byte-order mark (UTF-8 without one).
    bool loadBytes(const QByteArray& bytes);

    // The document as UTF-16LE text with a byte-order mark.
    QByteArray toUtf16() const;
    // The same bytes given to the sink piece by piece, until it returns false.
    void writeUtf16(const std::function<bool(QByteArrayView)>& sink) const;
    // Writes `toUtf16()` to a file; false when the file cannot be written completely.
    bool save(const QString& path) const;

    Node node() const;
    Node documentElement() const;

    // The nodes that an XPath expression selects, from the document or from a context node; nullopt when the
    // expression is malformed or does not select nodes.
    std::optional<NodeList> selectNodes(QStringView xpath, Node context = {});
    // The first node selected; a null node when nothing matches; nullopt as above.
    std::optional<Node> selectSingleNode(QStringView xpath, Node context = {});
    // Every element of that name ("*": every element) in document order.
    NodeList elementsByTagName(QStringView name);

private:
    Document();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::xml
