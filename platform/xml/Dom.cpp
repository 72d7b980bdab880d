/*
 * Puts a Qt-facing layer over pugixml. A Document owns the pugi tree, and a Node is a bare pointer
 * into it that each method turns back into a pugi handle, so a Node must not be used after its
 * element is removed or its document is loaded again. Names and values are held as UTF-8 and
 * converted at this border. Both loaders parse with the same flags, and both toUtf16 and save run
 * through writeUtf16. Selections come back as a NodeList that shares ownership of the document.
 */
#include "platform/xml/Dom.h"

#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathCache.h"
#include "platform/xml/XPathCount.h"

#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <cstring>

#include <pugixml.hpp>

namespace platform::xml {

namespace {

// A field whose whole text is blanks or line breaks keeps it; the line breaks that lay the document out between
// its elements are still no text.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi |
                                 pugi::parse_doctype | pugi::parse_ws_pcdata_single;
constexpr char kUtf16LeBom[] = "\xFF\xFE";

// A null pointer gives a null pugi handle, whose queries answer with empty values; that is why
// most Node methods have no null check.
pugi::xml_node wrap(pugi::xml_node_struct* n) {
    return pugi::xml_node(n);
}

QString fromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

// A value as the document holds it. UTF-8 has no form for half of a surrogate pair, which the conversion would write
// as "?", a character the teacher may have typed: the half becomes U+FFFD, which says that something was lost.
QByteArray utf8Value(const QString& text) {
    return platform::text::hasLoneSurrogate(text) ? platform::text::withLoneSurrogatesReplaced(text).toUtf8()
                                                  : text.toUtf8();
}

// Walks depth first, so "a<b>c</b>d" gives "acd"; comments and processing instructions add
// nothing.
void appendText(pugi::xml_node node, QString& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                out += fromUtf8(child.value());
                break;
            case pugi::node_element:
                appendText(child, out);
                break;
            default:
                break;
        }
    }
}

// Looser than the XML standard: each UTF-16 unit from 0x80 up passes, which also admits both
// halves of a surrogate pair.
bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u':' || c.unicode() >= 0x80;
}

bool isNameChar(QChar c) {
    return isNameStart(c) || c.isDigit() || c == u'-' || c == u'.';
}

bool isValidName(const QString& name) {
    if (name.isEmpty() || !isNameStart(name[0])) {
        return false;
    }
    for (QChar c : name) {
        // The space test catches blanks beyond ASCII, such as U+3000, which isNameStart lets
        // through; the loop covers the first character again for the same reason.
        if (!isNameChar(c) || c.isSpace()) {
            return false;
        }
    }
    return true;
}

// A name in UTF-8, as the parser holds names, so that a search compares bytes: encoded once per search, on the stack
// for the usual short names, rather than once per node compared.
class Utf8Name {
public:
    // One UTF-16 unit needs at most three bytes in UTF-8, and one more byte holds the terminator.
    // A name of 42 units asks for 127 bytes and stays within the 128 on the stack; 43 units ask
    // for 130 and go to the heap.
    explicit Utf8Name(QStringView name) : m_bytes(name.size() * 3 + 1) {
        QStringEncoder encoder(QStringEncoder::Utf8);
        *encoder.appendToBuffer(m_bytes.data(), name) = '\0';
    }
    bool matches(const char* name) const { return std::strcmp(name, m_bytes.constData()) == 0; }

private:
    QVarLengthArray<char, 128> m_bytes;
};

// Hands the parser's output on to a sink that may refuse more: the rest is then dropped.
class SinkWriter final : public pugi::xml_writer {
public:
    // Keeps a reference, so the sink must outlive the writer.
    explicit SinkWriter(const std::function<bool(QByteArrayView)>& sink) : m_sink(sink) {}
    void write(const void* data, size_t size) override {
        // pugi has no way to be told to stop, so it goes on calling; the short circuit keeps the
        // sink from being called again after its first refusal.
        m_refused = m_refused || !m_sink(QByteArrayView(static_cast<const char*>(data), static_cast<qsizetype>(size)));
    }

private:
    const std::function<bool(QByteArrayView)>& m_sink;
    bool m_refused = false;
};

class ByteWriter final : public pugi::xml_writer {
public:
    explicit ByteWriter(QByteArray& out) : m_out(out) {}
    void write(const void* data, size_t size) override {
        m_out.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

private:
    QByteArray& m_out;
};

}  // namespace

// ---- Node

NodeKind Node::kind() const {
    // A null handle has the type node_null and falls to the default.
    switch (wrap(m_node).type()) {
        case pugi::node_document:
            return NodeKind::Document;
        case pugi::node_element:
            return NodeKind::Element;
        case pugi::node_pcdata:
            return NodeKind::Text;
        case pugi::node_cdata:
            return NodeKind::CData;
        case pugi::node_comment:
            return NodeKind::Comment;
        case pugi::node_pi:
            return NodeKind::ProcessingInstruction;
        case pugi::node_declaration:
            return NodeKind::Declaration;
        case pugi::node_doctype:
            return NodeKind::Doctype;
        default:
            return NodeKind::Null;
    }
}

QString Node::name() const {
    switch (kind()) {
        case NodeKind::Text:
            return u"#text"_qs;
        case NodeKind::CData:
            return u"#cdata-section"_qs;
        case NodeKind::Comment:
            return u"#comment"_qs;
        case NodeKind::Document:
            return u"#document"_qs;
        default:
            return fromUtf8(wrap(m_node).name());
    }
}

// "a:b" gives "b", and a name without a colon comes back whole.
QString Node::baseName() const {
    const NodeKind k = kind();
    if (k != NodeKind::Element && k != NodeKind::ProcessingInstruction) {
        return {};
    }
    const QString full = fromUtf8(wrap(m_node).name());
    const qsizetype colon = full.indexOf(u':');
    return colon < 0 ? full : full.mid(colon + 1);
}

bool Node::nameIs(QStringView name) const {
    // The null check matters here: pugi gives a null node the name "", which would match an empty
    // name. The comparison covers the whole name with its prefix and minds case.
    return m_node && Utf8Name(name).matches(wrap(m_node).name());
}

QString Node::text() const {
    const pugi::xml_node node = wrap(m_node);
    switch (node.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
        case pugi::node_comment:
        case pugi::node_pi:
            return fromUtf8(node.value());
        case pugi::node_element:
        case pugi::node_document: {
            // Most fields hold one text node: read it directly.
            const pugi::xml_node first = node.first_child();
            if (!first) {
                return {};
            }
            // A single child that is an element or a comment still takes the walk below, since its
            // own value is not the text wanted.
            if (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)) {
                return fromUtf8(first.value());
            }
            QString out;
            appendText(node, out);
            return out;
        }
        default:
            return {};
    }
}

bool Node::setText(const QString& text) {
    pugi::xml_node node = wrap(m_node);
    if (node.type() != pugi::node_element) {
        return false;
    }
    // Removing a child destroys its whole subtree, so Nodes pointing into it become invalid. The
    // element's attributes stay.
    while (pugi::xml_node child = node.first_child()) {
        node.remove_child(child);
    }
    if (!text.isEmpty()) {
        pugi::xml_node value = node.append_child(pugi::node_pcdata);
        return value && value.set_value(utf8Value(text).constData());
    }
    return true;
}

// At the edge of the tree pugi returns a null handle, so this method and the two after it give a
// null Node there.
Node Node::parent() const {
    return Node(wrap(m_node).parent().internal_object());
}

Node Node::firstChild() const {
    return Node(wrap(m_node).first_child().internal_object());
}

Node Node::nextSibling() const {
    return Node(wrap(m_node).next_sibling().internal_object());
}

// The handles are collected first, so a caller can remove the current child while looping. Text
// and comments are included.
std::vector<Node> Node::children() const {
    std::vector<Node> out;
    for (pugi::xml_node child = wrap(m_node).first_child(); child; child = child.next_sibling()) {
        out.push_back(Node(child.internal_object()));
    }
    return out;
}

// The search goes depth first: a match inside the first child comes before a match that is the
// second child. The node itself is not tested.
Node Node::firstDescendantElement(QStringView name) const {
    const pugi::xml_node root = wrap(m_node);
    const Utf8Name wanted(name);
    pugi::xml_node found =
        root.find_node([&](pugi::xml_node n) { return n.type() == pugi::node_element && wanted.matches(n.name()); });
    return Node(found.internal_object());
}

Node Node::firstChildElement(QStringView name) const {
    const Utf8Name wanted(name);
    for (pugi::xml_node child = wrap(m_node).first_child(); child; child = child.next_sibling()) {
        // The type is tested as well because a processing instruction can carry the same name as
        // an element.
        if (wanted.matches(child.name()) && child.type() == pugi::node_element) {
            return Node(child.internal_object());
        }
    }
    return Node();
}

bool Node::hasChildElements() const {
    for (pugi::xml_node child = wrap(m_node).first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            return true;
        }
    }
    return false;
}

std::vector<Attribute> Node::attributes() const {
    std::vector<Attribute> out;
    for (pugi::xml_attribute a = wrap(m_node).first_attribute(); a; a = a.next_attribute()) {
        out.push_back({fromUtf8(a.name()), fromUtf8(a.value())});
    }
    return out;
}

std::optional<QString> Node::attribute(QStringView name) const {
    // Looks for an attribute before encoding the name, so a node without attributes costs no
    // conversion.
    const pugi::xml_attribute first = wrap(m_node).first_attribute();
    if (!first) {
        return std::nullopt;
    }
    const Utf8Name wanted(name);
    for (pugi::xml_attribute a = first; a; a = a.next_attribute()) {
        if (wanted.matches(a.name())) {
            return fromUtf8(a.value());
        }
    }
    return std::nullopt;
}

bool Node::setAttribute(const QString& name, const QString& value) {
    pugi::xml_node node = wrap(m_node);
    // The name is checked here because pugi writes names out unescaped, and a bad one would make
    // the saved text malformed.
    if (node.type() != pugi::node_element || !isValidName(name)) {
        return false;
    }
    const QByteArray utf8Name = name.toUtf8();
    pugi::xml_attribute a = node.attribute(utf8Name.constData());
    if (!a) {
        a = node.append_attribute(utf8Name.constData());
    }
    // An attribute that already exists keeps its place among the others; a failed append leaves a
    // null handle and gives false.
    return a && a.set_value(utf8Value(value).constData());
}

bool Node::removeAttribute(QStringView name) {
    pugi::xml_node node = wrap(m_node);
    // In pugi the XML declaration has attributes too; the type test keeps them out of reach here,
    // as in setAttribute. An absent attribute gives false.
    return node.type() == pugi::node_element && node.remove_attribute(name.toUtf8().constData());
}

Node Node::appendElement(const QString& name) {
    pugi::xml_node node = wrap(m_node);
    // The refusals all come before the append, so a refused call leaves the tree unchanged.
    if (!isValidName(name)) {
        return Node();
    }
    if (node.type() == pugi::node_document &&
        node.find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; })) {
        return Node();  // a document has one document element
    }
    if (node.type() != pugi::node_element && node.type() != pugi::node_document) {
        return Node();
    }
    pugi::xml_node child = node.append_child(name.toUtf8().constData());
    return Node(child.internal_object());
}

bool Node::removeChild(Node child) {
    // pugi removes only a direct child of this node and returns false for other nodes. The child's
    // subtree goes with it.
    return m_node && child.m_node && wrap(m_node).remove_child(wrap(child.m_node));
}

QString Node::xml() const {
    QByteArray out;
    ByteWriter writer(out);
    // The raw format adds no indentation or line breaks of its own.
    wrap(m_node).print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromUtf8(out);
}

// ---- Document

struct Document::Impl {
    pugi::xml_document doc;
};

Document::Document() : m_impl(std::make_unique<Impl>()) {}
Document::~Document() = default;

std::shared_ptr<Document> Document::create() {
    // std::make_shared cannot reach the private constructor. A shared owner is required, as the
    // selections call shared_from_this.
    return std::shared_ptr<Document>(new Document());
}

bool Document::loadXml(QStringView text) {
    if (text.startsWith(QChar(0xFEFF))) {
        text = text.mid(1);
    }
    // The size is in bytes: "<a/>" is 4 units and so 8 bytes. Naming the encoding makes the parser
    // ignore what the declaration says about it.
    const pugi::xml_parse_result result = m_impl->doc.load_buffer(
        text.utf16(), static_cast<size_t>(text.size()) * sizeof(char16_t), kParseFlags, pugi::encoding_utf16_le);
    if (!result) {
        // A failed parse can leave the part before the error in the tree, so it is cleared.
        m_impl->doc.reset();
        return false;
    }
    return true;
}

bool Document::loadBytes(const QByteArray& bytes) {
    // pugi parses a copy of its own, so the caller's array need not outlive the call.
    const pugi::xml_parse_result result =
        m_impl->doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kParseFlags, pugi::encoding_auto);
    if (!result) {
        m_impl->doc.reset();
        return false;
    }
    return true;
}

void Document::writeUtf16(const std::function<bool(QByteArrayView)>& sink) const {
    unsigned flags = pugi::format_raw | pugi::format_write_bom;
    pugi::xml_node declaration = m_impl->doc.first_child();
    if (declaration.type() == pugi::node_declaration) {
        // The text says how it is encoded; after this save that is UTF-16.
        if (pugi::xml_attribute encoding = declaration.attribute("encoding")) {
            encoding.set_value("UTF-16");
        }
    } else {
        // Without this flag pugi would put a declaration of its own in front of a document that
        // has none.
        flags |= pugi::format_no_declaration;
    }
    SinkWriter writer(sink);
    m_impl->doc.save(writer, "", flags, pugi::encoding_utf16_le);
}

QByteArray Document::toUtf16() const {
    QByteArray out;
    writeUtf16([&](QByteArrayView bytes) {
        out.append(bytes);
        return true;
    });
    return out;
}

bool Document::save(const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    bool written = true;
    writeUtf16([&](QByteArrayView bytes) {
        // Holds the result of the latest write only. That is enough because SinkWriter makes no
        // further call after a false, so a failure cannot be overwritten.
        written = file.write(bytes.data(), bytes.size()) == bytes.size();
        return written;
    });
    // QFile buffers its writes, so some errors show only at the flush.
    return written && file.flush();
}

// This is the node above the document element, where top-level comments and the declaration hang
// as well.
Node Document::node() const {
    return Node(m_impl->doc.internal_object());
}

Node Document::documentElement() const {
    return Node(m_impl->doc.document_element().internal_object());
}

std::optional<NodeList> Document::selectNodes(QStringView xpath, Node context) {
    const auto query = compiledXPath(xpath);
    if (!query) {
        return std::nullopt;
    }
    // A path that begins with "/" starts at the document root even when a context is given.
    const pugi::xml_node from = context ? wrap(context.m_node) : pugi::xml_node(m_impl->doc);
    std::vector<Node> nodes;
    // Counted before the evaluation, so one that throws counts too, while an expression without a
    // compiled query does not.
    CountXPathEvaluation();
    try {
        pugi::xpath_node_set set = query->evaluate_node_set(from);
        // pugi does not promise document order for a raw result, and NodeList and selectSingleNode
        // rely on it.
        set.sort();
        nodes.reserve(set.size());
        for (const pugi::xpath_node& n : set) {
            // Attributes selected by an expression are not nodes of this layer; the program never selects them.
            if (n.node()) {
                nodes.push_back(Node(n.node().internal_object()));
            }
        }
    } catch (const pugi::xpath_exception&) {
        return std::nullopt;
    }
    return NodeList(shared_from_this(), std::move(nodes));
}

std::optional<Node> Document::selectSingleNode(QStringView xpath, Node context) {
    // Evaluates the whole selection and then takes its first node, so it costs as much as
    // selectNodes.
    std::optional<NodeList> list = selectNodes(xpath, context);
    if (!list) {
        return std::nullopt;
    }
    return list->item(0);
}

NodeList Document::elementsByTagName(QStringView name) {
    const QByteArray utf8 = name.toUtf8();
    const bool all = name == u"*";
    struct Walker final : pugi::xml_tree_walker {
        const QByteArray* name = nullptr;
        bool all = false;
        std::vector<pugi::xml_node_struct*> found;
        bool for_each(pugi::xml_node& n) override {
            // Compares the full name, prefix included.
            if (n.type() == pugi::node_element && (all || *name == n.name())) {
                found.push_back(n.internal_object());
            }
            // Returning false would end the walk at this node.
            return true;
        }
    } walker;
    walker.name = &utf8;
    walker.all = all;
    // The walk is depth first, which yields document order without a sort.
    m_impl->doc.traverse(walker);
    std::vector<Node> nodes;
    nodes.reserve(walker.found.size());
    for (pugi::xml_node_struct* n : walker.found) {
        nodes.push_back(Node(n));
    }
    return NodeList(shared_from_this(), std::move(nodes));
}

}  // namespace platform::xml
