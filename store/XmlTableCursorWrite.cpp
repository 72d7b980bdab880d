/*
 * Changes the cursor's document in two ways: through MyXmlRWApp by XPath, or straight on the live
 * nodes of the current row in fast mode. A new row is built in two lists, attributes and fields;
 * Insert writes it at once, while AddRow moves it to the pending lists that InsertRows writes
 * together. Saving is a separate step, made by Save or by Update with its save argument. Sorting
 * reorders the rows of the snapshot, not those of the document, and CopyTable joins a fast
 * selection of the source to the pending lists of the target.
 */
#include "platform/notices/Notices.h"
#include "store/MiniClassXml.h"
#include "store/SaveXmlChecked.h"
#include "store/StoreMessages.h"
#include "store/StoreSteps.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <numeric>

namespace store {

using platform::xml::Node;

namespace {

void tellCopyFailure(const char16_t* message) {
    platform::notices::tell(QString::fromUtf16(message));
}

}  // namespace

bool XmlTableCursor::RemoveFieldAt(int position) {
    const Node child = childAt(position);
    if (m_mode != Mode::Fast || !child || !m_current.removeChild(child)) {
        return false;
    }
    // Removing a child shifts the ones behind it: after position 2 is gone, the former position 3
    // is read as 2. The child list is loaded again so that positions match the row.
    loadChildren();
    return true;
}

bool XmlTableCursor::AppendSubjectCode(const QString& code) {
    return AppendField(miniclass::kAssignedSubjectField, code);
}

bool XmlTableCursor::AppendField(const QString& field, const QString& value) {
    if (m_mode != Mode::Fast || !m_current) {
        return false;
    }
    Node added = m_current.appendElement(field);
    if (!added || !added.setText(value)) {
        return false;
    }
    // The new element must be in the child list before it can be read by position.
    loadChildren();
    return true;
}

void XmlTableCursor::AddAttribute(const QString& name, const QString& value) {
    m_attributes.emplace_back(name, value);
}

void XmlTableCursor::AddAttributeInt(const QString& name, int value) {
    AddAttribute(name, QString::number(value));
}

void XmlTableCursor::AddAttributeBool(const QString& name, bool value) {
    AddAttribute(name, value ? u"1"_qs : u"0"_qs);
}

void XmlTableCursor::AddField(const QString& name, const QString& value) {
    m_fields.emplace_back(name, value);
}

void XmlTableCursor::AddFieldInt(const QString& name, int value) {
    AddField(name, QString::number(value));
}

void XmlTableCursor::AddFieldBool(const QString& name, bool value) {
    AddField(name, value ? u"1"_qs : u"0"_qs);
}

// Fixed notation with six decimals, never an exponent: 2.5 is stored as "2.500000".
void XmlTableCursor::AddFieldDouble(const QString& name, double value) {
    AddField(name, QString::number(value, 'f', 6));
}

void XmlTableCursor::AddFieldLong(const QString& name, qint64 value) {
    AddField(name, QString::number(value));
}

void XmlTableCursor::ClearFields() {
    m_attributes.clear();
    m_fields.clear();
}

namespace {

// Below the table, or below its first row that matches the parent condition.
QString insertParent(const QString& root, const QString& table, const QString& parentCondition) {
    QString parent = TablePath(root, table);
    if (!parentCondition.isEmpty()) {
        // The condition is appended as it stands, so the caller supplies the brackets: table "X"
        // with "[@k='1']" ends in "/R_X[@k='1']".
        parent += u"/R_"_qs + table + parentCondition;
    }
    return parent;
}

}  // namespace

// Without a root name the store is not called and the result is false. The lists are cleared on
// failure too, so a caller that tries again must build the row again.
bool XmlTableCursor::Insert(const QString& nodeName, const QString& parentCondition, const QString& table) {
    const std::optional<QString> root = GetRootName();
    const bool ok =
        root && MyXmlRWApp::Insert(false, m_archive, m_xml, insertParent(*root, table, parentCondition),
                                   nodeName.isEmpty() ? u"R_"_qs + table : nodeName, m_fields, m_attributes);
    ClearFields();
    return ok;
}

// Both lists are pushed together, even when one is empty, so that the same index in the two
// pending lists means the same row. ClearFields follows because a moved-from list is not
// guaranteed to be empty, and leftovers would slip into the next row.
void XmlTableCursor::AddRow() {
    m_pendingAttributes.push_back(std::move(m_attributes));
    m_pendingFields.push_back(std::move(m_fields));
    ClearFields();
}

bool XmlTableCursor::InsertRows(const QString& nodeName, const QString& parentCondition, const QString& table) {
    // No rows to add is no failure, also where the document lacks the table.
    if (m_pendingFields.empty()) {
        ClearRows();
        return true;
    }
    const std::optional<QString> root = GetRootName();
    const bool ok = root && MyXmlRWApp::Insert(false, m_archive, m_xml, insertParent(*root, table, parentCondition),
                                               nodeName.isEmpty() ? u"R_"_qs + table : nodeName, m_pendingFields,
                                               &m_pendingAttributes);
    // The pending rows are dropped whether or not the store took them, so they cannot be added
    // twice by a later call.
    ClearRows();
    return ok;
}

void XmlTableCursor::ClearRows() {
    m_pendingAttributes.clear();
    m_pendingFields.clear();
}

// With a table the path is built from the names and the cursor's own row plays no part. Without
// one the condition is ignored, and the path comes from the selection and the current row.
QString XmlTableCursor::RowXPath(const QString& table, const QString& condition) const {
    if (!table.isEmpty()) {
        const std::optional<QString> root = GetRootName();
        return root ? TableRowsPath(*root, table) + condition : QString();
    }
    // The current row again, by its attributes (all rows of the selection when it has none).
    const bool onRow = m_rowIndex >= 0 && m_rowIndex < m_snapshot.rowConditions.size();
    return m_basePath + (onRow ? m_snapshot.rowConditions[m_rowIndex] : QString());
}

// In normal mode, or with a table given, the rows are addressed by XPath in the store; in fast
// mode without a table the current row's node is edited directly. The snapshot is not touched, so
// in normal mode a field read by name keeps its old value until the next Select.
bool XmlTableCursor::Update(const QString& field, const QString& value, const QString& table, const QString& condition,
                            bool save) {
    bool ok = false;
    if (m_mode == Mode::Normal || !table.isEmpty()) {
        const QString path = RowXPath(table, condition);
        const bool element = MyXmlRWApp::Update(false, m_archive, m_xml, path, field, value);
        // Called even when the element could not be written, since both results are taken before
        // they are combined.
        const bool attribute = MyXmlRWApp::UpdateAttribute(false, m_archive, m_xml, path, field, value);
        ok = element && attribute;
    } else {
        if (!m_current) {
            return false;
        }
        // Only an attribute the row already has is rewritten; a plain field does not gain one.
        if (m_current.isElement() && m_current.attribute(field)) {
            m_current.setAttribute(field, value);
        }
        // The first child of that name is changed and the loop ends, so further children of the
        // same name keep their text.
        for (Node child = m_current.firstChild(); child; child = child.nextSibling()) {
            if (child.isElement() && child.nameIs(field)) {
                child.setText(value);
                break;
            }
        }
        ok = true;
    }
    // A failed change is not followed by a save.
    return ok && (!save || Save());
}

bool XmlTableCursor::UpdateInt(const QString& field, int value, const QString& table, const QString& condition,
                               bool save) {
    return Update(field, QString::number(value), table, condition, save);
}

bool XmlTableCursor::UpdateBool(const QString& field, bool value, const QString& table, const QString& condition) {
    return Update(field, value ? u"1"_qs : u"0"_qs, table, condition, false);
}

// The condition is placed right behind the row path, so an empty one addresses all rows of the
// table.
bool XmlTableCursor::Delete(const QString& table, const QString& condition) {
    const std::optional<QString> root = GetRootName();
    return root && MyXmlRWApp::Delete(false, m_archive, m_xml, TableRowsPath(*root, table) + condition);
}

bool XmlTableCursor::DeleteRows(const QString& table, const QString& condition) {
    const std::optional<QString> root = GetRootName();
    return root && DeleteIfAny(false, m_archive, m_xml, TableRowsPath(*root, table) + condition);
}

bool XmlTableCursor::ReleaseDocument() {
    return MyXmlRWApp::ReleaseXML(m_archive, m_xml);
}

bool XmlTableCursor::Save() {
    // A save asked for while another runs (from inside its message) is not made; saying so keeps the caller
    // from believing it landed.
    if (SaveInProgress()) {
        return false;
    }
    return SaveXmlChecked(m_archive, m_xml);
}

void XmlTableCursor::Sort(const QStringList& fields) {
    std::vector<SortKey> keys;
    for (const QString& field : fields) {
        keys.push_back({SortKind::Number, field});
    }
    SortByKeys(keys);
}

// Works on the normal-mode snapshot; in fast mode the call leaves the rows as they are.
void XmlTableCursor::SortByKeys(const std::vector<SortKey>& keys) {
    const qsizetype rows = m_snapshot.rowPredicates.size();
    if (m_mode != Mode::Normal || rows == 0) {
        return;
    }
    // Each row's key: per field (length for numbers, 0 for texts; then the text). Shorter numbers without
    // leading zeros are smaller, so the lengths order them numerically, empty values first.
    using KeyPart = std::pair<qsizetype, QString>;
    std::vector<std::vector<KeyPart>> rowKeys(static_cast<size_t>(rows));
    for (qsizetype row = 0; row < rows; ++row) {
        for (const SortKey& key : keys) {
            const QString value =
                MyXmlRWApp::GetData(m_snapshot.values, m_keyPrefix + m_snapshot.rowPredicates[row] + u'/' + key.field)
                    .value_or(QString());
            // As numbers, "9" gives (1, "9") and "10" gives (2, "10"), so 9 comes first. As texts
            // both lengths are 0 and "10" comes before "9".
            rowKeys[static_cast<size_t>(row)].emplace_back(key.kind == SortKind::Number ? value.size() : 0, value);
        }
    }
    std::vector<qsizetype> order(static_cast<size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    // The keys are compared field by field, so a later field counts only where the earlier ones
    // are equal. Rows equal in all of them keep their order.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return rowKeys[static_cast<size_t>(a)] < rowKeys[static_cast<size_t>(b)];
    });
    QStringList predicates;
    QStringList conditions;
    for (const qsizetype row : order) {
        predicates << m_snapshot.rowPredicates[row];
        conditions << m_snapshot.rowConditions[row];
    }
    // Both lists take the same new order because one index serves both. m_rowIndex is left alone
    // and may now stand on a different row, so sort before walking the rows.
    m_snapshot.rowPredicates = predicates;
    m_snapshot.rowConditions = conditions;
}

// The source's previous selection is replaced by a fast one. Rows this cursor already collected
// with AddRow are inserted along with the copied ones.
bool XmlTableCursor::CopyTable(XmlTableCursor& source, const QString& table, const QString& condition) {
    if (!source.m_open) {
        tellCopyFailure(kCopySourceNotOpenMessage);
        return false;
    }
    if (!m_open) {
        tellCopyFailure(kCopyTargetNotOpenMessage);
        return false;
    }
    if (!source.Select(table, condition, true)) {
        tellCopyFailure(kCopySourceUnreadableMessage);
        return false;
    }
    for (const Node& row : source.m_rows) {
        for (const platform::xml::Attribute& a : row.attributes()) {
            // Keeps the part behind the last colon, so a prefixed name such as "p:id" becomes
            // "id"; a name without a colon stays whole.
            AddAttribute(a.name.section(u':', -1), a.value);
        }
        for (Node child = row.firstChild(); child; child = child.nextSibling()) {
            AddField(child.baseName(), child.text());
        }
        AddRow();
    }
    // The empty arguments name the elements "R_" plus the table and put them directly below the
    // table. When nothing matched, no rows are pending and the copy succeeds.
    if (!InsertRows({}, {}, table)) {
        tellCopyFailure(kCopyFailedMessage);
        return false;
    }
    return true;
}

bool DeleteAllRowsOfTables(const QStringList& tables, XmlTableCursor& cursor) {
    bool deleted = true;
    for (const QString& table : tables) {
        // DeleteRows stands before the && so that it runs for the remaining tables even after one
        // has failed.
        deleted = cursor.DeleteRows(table, {}) && deleted;
    }
    return deleted;
}

}  // namespace store
