/*
 * Reads the rows of a table in an archive's XML document, in one of two modes chosen by `Select`.
 * Normal mode loads a snapshot of paths and values and finds a field by building its path for the
 * current row. Fast mode steps through the selected nodes and reads the current row's children by
 * position or by tag. `Open` only notes the names; `Select` loads and stands on the first row, and
 * `HasRow` and `MoveNext` lead through the rest. A read in the wrong mode gives a default value.
 */
#include "store/XmlTableCursor.h"

#include "platform/notices/Notices.h"
#include "store/ClassXml.h"
#include "store/StoreMessages.h"
#include "store/StoreSteps.h"
#include "store/StoredText.h"

#include <algorithm>

namespace store {

using platform::xml::Node;
using platform::xml::NodeList;

namespace {

// Ties the start of a document's file name to the root element under which its tables lie.
struct RootPrefix {
    const char16_t* prefix;
    const char16_t* root;
};

// Tested in this order: "BaseReport" before "Base".
constexpr RootPrefix kRootPrefixes[] = {
    {u"BaseReport", u"帳票"}, {u"Config", u"設定"}, {u"Class", u"クラス"},     {u"Mini", u"クラス"},
    {u"Base", u"基本"},       {u"Common", u"共通"}, {u"Interannual", u"経年"}, {u"Matching", u"照合"},
};

void tell(const char16_t* message) {
    platform::notices::tell(QString::fromUtf16(message));
}

}  // namespace

XmlTableCursor::XmlTableCursor() = default;
XmlTableCursor::~XmlTableCursor() = default;

bool XmlTableCursor::Open(const QString& archive, const QString& xml) {
    // An open cursor keeps its names: it must be closed before it can be opened on another
    // document.
    if (m_open) {
        platform::notices::tell(QString::fromUtf16(kAlreadyOpenMessage), platform::notices::MessageButtons::Ok,
                                platform::notices::MessageIcon::Exclamation);
        return false;
    }
    m_archive = archive;
    m_xml = xml;
    m_open = true;
    return true;
}

bool XmlTableCursor::Close() {
    if (!m_open) {
        platform::notices::tell(QString::fromUtf16(kAlreadyClosedMessage), platform::notices::MessageButtons::Ok,
                                platform::notices::MessageIcon::Exclamation);
        return false;
    }
    m_archive.clear();
    m_xml.clear();
    m_open = false;
    return true;
}

std::optional<QString> XmlTableCursor::GetRootName() const {
    // Cuts the folders off at either kind of separator: `a/b\BaseReport1.xml` leaves
    // `BaseReport1.xml`, whose root is 帳票. Tested against "Base" first, it would wrongly come out
    // as 基本.
    const QString name = m_xml.section(u'/', -1).section(u'\\', -1);
    for (const RootPrefix& p : kRootPrefixes) {
        if (name.startsWith(QStringView(p.prefix), Qt::CaseInsensitive)) {
            return QString::fromUtf16(p.root);
        }
    }
    return std::nullopt;
}

bool XmlTableCursor::Select(const QString& table, const QString& condition, bool fast) {
    // Everything of the previous selection goes first, so that a selection that fails or has no
    // root leaves no old row to read.
    m_snapshot = Snapshot();
    m_rows = NodeList();
    m_current = Node();
    m_children.clear();
    m_flatRow.reset();
    m_nextRow = 0;
    m_rowsEnded = true;
    m_rowIndex = 0;
    m_mode = fast ? Mode::Fast : Mode::Normal;
    const std::optional<QString> root = GetRootName();
    if (!root) {
        // A document of no known kind has no tables: nothing to select.
        m_basePath.clear();
        return true;
    }
    m_basePath = TableRowsPath(*root, table);
    // The condition is appended as it stands, so it has to bring its own brackets; an empty one
    // leaves the path to the rows unnarrowed.
    const QString path = m_basePath + condition;
    bool ok = false;
    if (!fast) {
        ok = MyXmlRWApp::LoadXML(m_archive, m_xml, path, true, m_snapshot);
    } else {
        ok = MyXmlRWApp::LoadXML(m_archive, m_xml, path, true, m_rows);
        if (ok) {
            m_rowsEnded = false;
            // Loads the first row. `MoveNext` also counts the index up to 1, which is why it is
            // put back to 0 afterwards.
            MoveNext();
            m_rowIndex = 0;
        }
    }
    if (ok) {
        // Kept without the condition, because `FieldPath` adds each row's own predicate to it.
        m_keyPrefix = TableRowsPath(*root, table);
    }
    return ok;
}

// Makes the nodes found from the current row the cursor's new rows. The earlier rows are given up,
// and getting them back takes another `Select`; when the expression fails, they and the current
// row stay.
bool XmlTableCursor::SelectFromCurrent(const QString& xpath) {
    if (m_mode != Mode::Fast || !m_current || !m_rows.document()) {
        return false;
    }
    std::optional<NodeList> selected = m_rows.document()->selectNodes(xpath, m_current);
    if (!selected) {
        return false;
    }
    m_rows = std::move(*selected);
    m_nextRow = 0;
    m_rowsEnded = false;
    MoveNext();
    m_rowIndex = 0;
    return true;
}

bool XmlTableCursor::HasRow() const {
    if (m_mode == Mode::Fast) {
        return !m_rowsEnded;
    }
    // In normal mode there is one predicate per row, so their number bounds the index.
    const qsizetype rows = m_snapshot.rowPredicates.size();
    if (rows > 0) {
        return m_rowIndex < rows;
    }
    // Rows without attributes read as one row.
    return !m_snapshot.values.isEmpty() && m_rowIndex == 0;
}

void XmlTableCursor::MoveNext() {
    ++m_rowIndex;
    if (m_mode != Mode::Fast) {
        return;
    }
    // Past the last row the list gives a null node, and that is what marks the end; `loadChildren`
    // then leaves no fields to read.
    m_current = m_rows.item(m_nextRow++);
    m_rowsEnded = m_current.isNull();
    loadChildren();
}

void XmlTableCursor::MoveFirst() {
    // Fast mode has to load the first row again, while in normal mode setting the index is enough.
    if (m_mode == Mode::Fast && m_rows.document()) {
        m_nextRow = 0;
        m_rowsEnded = false;
        MoveNext();
    }
    m_rowIndex = 0;
}

void XmlTableCursor::MoveLast() {
    // Has an effect only in normal mode with row predicates; otherwise the cursor stays where it
    // is.
    if (m_mode == Mode::Normal && !m_snapshot.rowPredicates.isEmpty()) {
        m_rowIndex = static_cast<int>(m_snapshot.rowPredicates.size()) - 1;
    }
}

std::optional<QString> XmlTableCursor::RowPredicate() const {
    if (m_mode != Mode::Normal || m_rowIndex < 0 || m_rowIndex >= m_snapshot.rowPredicates.size()) {
        return std::nullopt;
    }
    return m_snapshot.rowPredicates[m_rowIndex];
}

int XmlTableCursor::GetRowCount() const {
    // No rows is -1, not 0. In fast mode the count is also -1 once the cursor has passed the last
    // row.
    if (m_mode == Mode::Fast) {
        return HasRow() ? m_rows.length() : -1;
    }
    if (!m_snapshot.rowPredicates.isEmpty()) {
        return static_cast<int>(m_snapshot.rowPredicates.size());
    }
    return m_snapshot.values.isEmpty() ? -1 : static_cast<int>(m_snapshot.values.size());
}

bool XmlTableCursor::Exists(const QString& table, const QString& condition) {
    const std::optional<QString> root = GetRootName();
    bool found = false;
    // Asks the document directly and leaves the current selection alone. `found` is filled by the
    // call, so it must be tested after it.
    return root && MyXmlRWApp::Exists(m_archive, m_xml, TableRowsPath(*root, table) + condition, found) && found;
}

// ---- normal mode

QString XmlTableCursor::FieldPath(const QString& field) const {
    // With the predicate `[@no='2']` the field `name` becomes the prefix, then `[@no='2']/name`. A
    // row without a predicate has just the prefix and `/name`, the same for each such row.
    if (m_rowIndex >= 0 && m_rowIndex < m_snapshot.rowPredicates.size()) {
        return m_keyPrefix + m_snapshot.rowPredicates[m_rowIndex] + u'/' + field;
    }
    return m_keyPrefix + u'/' + field;
}

bool XmlTableCursor::inNormalMode() {
    if (m_mode == Mode::Fast) {
        tell(kFastModeReadMessage);
        return false;
    }
    return true;
}

std::optional<QString> XmlTableCursor::fieldValue(const QString& field) {
    // Shared by the normal-mode readers: in fast mode the user is told and the field reads as
    // missing.
    if (!inNormalMode()) {
        return std::nullopt;
    }
    return MyXmlRWApp::GetData(m_snapshot.values, FieldPath(field));
}

bool XmlTableCursor::GetBool(const QString& field) {
    // Only the exact text "1" is true; a missing field is false.
    return fieldValue(field) == u"1"_qs;
}

int XmlTableCursor::GetInt(const QString& field) {
    return LeadingInt(fieldValue(field).value_or(QString()));
}

double XmlTableCursor::GetDouble(const QString& field) {
    return LeadingDouble(fieldValue(field).value_or(QString()));
}

QString XmlTableCursor::GetString(const QString& field) {
    // A missing field and an empty one look the same here; `GetBstr` keeps them apart.
    return fieldValue(field).value_or(QString());
}

std::optional<QString> XmlTableCursor::GetBstr(const QString& field) {
    return fieldValue(field);
}

QDateTime XmlTableCursor::GetDate(const QString& field) {
    // Tests the mode itself, since the date is looked up by `GetDateData` and not through
    // `fieldValue`.
    if (!inNormalMode()) {
        return ZeroDate();
    }
    return MyXmlRWApp::GetDateData(m_snapshot.values, FieldPath(field));
}

// ---- fast mode

bool XmlTableCursor::inFastMode(const char16_t* wrongModeMessage) {
    if (m_mode != Mode::Fast) {
        tell(wrongModeMessage);
        return false;
    }
    return true;
}

void XmlTableCursor::loadChildren() {
    m_children = m_current ? m_current.children() : std::vector<Node>();
    // The answer belongs to one row only, so it is dropped with each new row and worked out again
    // when a tag is first asked for.
    m_flatRow.reset();
}

Node XmlTableCursor::fieldByTag(const QString& field) {
    // Fields that hold only text leave the row's own children as the only elements below it: the first of that
    // name among them is the first below the row, found without walking every field's text.
    if (!m_flatRow) {
        // The check matters for a row such as `<a><b/></a><b/>`: the first `b` below it lies
        // inside `a`, and a search of the row's own children would find the other one.
        m_flatRow = std::none_of(m_children.begin(), m_children.end(),
                                 [](const Node& child) { return child.isElement() && child.hasChildElements(); });
    }
    return *m_flatRow ? m_current.firstChildElement(field) : m_current.firstDescendantElement(field);
}

Node XmlTableCursor::childAt(int position) const {
    // Positions start at 0 and count the row's child nodes in document order; outside the range
    // the result is a null node.
    return position >= 0 && static_cast<size_t>(position) < m_children.size() ? m_children[position] : Node();
}

std::optional<QString> XmlTableCursor::childText(int position) {
    if (!inFastMode(kNormalModeReadMessage)) {
        return std::nullopt;
    }
    // Past the last row or the last field there is nothing to read.
    const Node child = childAt(position);
    return child ? std::optional<QString>(child.text()) : std::nullopt;
}

bool XmlTableCursor::GetBoolAt(int position) {
    return childText(position) == u"1"_qs;
}

int XmlTableCursor::GetIntAt(int position) {
    return LeadingInt(childText(position).value_or(QString()));
}

double XmlTableCursor::GetDoubleAt(int position) {
    return LeadingDouble(childText(position).value_or(QString()));
}

QString XmlTableCursor::GetStringAt(int position) {
    return childText(position).value_or(QString());
}

std::optional<QString> XmlTableCursor::GetBstrAt(int position) {
    return childText(position);
}

int XmlTableCursor::GetIntByTag(const QString& field) {
    if (!inFastMode(kNormalModeReadMessage)) {
        return 0;
    }
    if (!m_current) {
        return -1;
    }
    // The first element of that name below the row: an empty one has no opening tag of its own in the row's
    // text, so it counts as absent; otherwise the number its text begins with.
    const Node element = fieldByTag(field);
    // So -1 stands for no row, no such field or an empty field, while 0 can mean the wrong mode, a
    // field that begins with something other than text, or a number that is 0.
    if (!element || !element.hasChildren()) {
        return -1;
    }
    const Node first = element.firstChild();
    return first.kind() == platform::xml::NodeKind::Text ? LeadingInt(first.text()) : 0;
}

QString XmlTableCursor::GetStringByTag(const QString& field) {
    if (!inFastMode(kNormalModeReadMessage) || !m_current) {
        return {};
    }
    const Node element = fieldByTag(field);
    return element ? element.text() : QString();
}

bool XmlTableCursor::GetLockFlag() {
    if (!inFastMode(kNormalModeReadMessage)) {
        return false;
    }
    // A missing or empty lock field reads as -1 and so counts as not locked.
    return m_current && GetIntByTag(classxml::kLockField) == 1;
}

QString XmlTableCursor::GetAttributeAt(int position) const {
    // Unlike the field readers, the attribute readers show no message in normal mode; they just
    // return nothing.
    if (m_mode != Mode::Fast || !m_current) {
        return {};
    }
    const std::vector<platform::xml::Attribute> attributes = m_current.attributes();
    return position >= 0 && static_cast<size_t>(position) < attributes.size() ? attributes[position].value : QString();
}

std::optional<QString> XmlTableCursor::GetAttribute(const QString& name) const {
    if (m_mode != Mode::Fast || !m_current) {
        return std::nullopt;
    }
    return m_current.attribute(name);
}

QString XmlTableCursor::GetFieldNameAt(int position) const {
    // Needs no test of the mode, as a normal selection leaves the list of children empty and the
    // name comes back empty.
    const Node child = childAt(position);
    return child ? child.name() : QString();
}

bool XmlTableCursor::GetRowNodes(const std::optional<QString>& xpath, NodeList& nodes) const {
    if (m_mode != Mode::Fast || !m_current || !m_rows.document()) {
        return false;
    }
    // Without an expression the row's own children are handed out; with one, the nodes it finds
    // starting from the row. `nodes` is changed only when the result is true.
    if (!xpath) {
        nodes = NodeList(m_rows.document(), m_current.children());
        return true;
    }
    std::optional<NodeList> selected = m_rows.document()->selectNodes(*xpath, m_current);
    if (!selected) {
        return false;
    }
    nodes = std::move(*selected);
    return true;
}

}  // namespace store
