/*
 * Answers read-only questions about documents in an archive. A query first passes ReadyForQuery,
 * then GetDocument selects the nodes, which go back as a flattened snapshot, as a node list or as
 * a yes or no. The typed getters take single values out of a snapshot by their full path key. The
 * class list lookups at the end work on node lists instead and read a row's children by position,
 * so they depend on the order of the fields in that document.
 */
#include "platform/xml/XPathText.h"
#include "platform/xml/XmlError.h"
#include "store/ClassXml.h"
#include "store/GetDocument.h"
#include "store/MiniClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/Snapshot.h"
#include "store/StoreNames.h"
#include "store/StoreSteps.h"
#include "store/StoredText.h"

namespace store {

using platform::xml::Node;
using platform::xml::NodeList;
using platform::xml::XmlError;

namespace {

QueryMode modeFor(bool select) {
    return select ? QueryMode::SelectNodes : QueryMode::ElementsByTagName;
}

// The rows of the class list that match the condition.
std::optional<NodeList> classListRows(const QString& archive, const QString& condition) {
    // The condition is an XPath predicate put straight after the row path. A failed query gives
    // nullopt, while a query that matched nothing gives an empty list; GetSubjectCodeList treats
    // the two differently.
    NodeList rows;
    if (!MyXmlRWApp::LoadXML(archive, store::miniclass::kDocument,
                             TableRowsPath(store::classxml::kRoot, store::miniclass::kClassInfoTable) + condition, true,
                             rows)) {
        return std::nullopt;
    }
    return rows;
}

}  // namespace

bool MyXmlRWApp::LoadXML(const QString& archive, const QString& xml, const QString& selection, bool select,
                         Snapshot& snapshot) {
    if (!ReadyForQuery(archive, xml)) {
        return false;
    }
    try {
        Selection found;
        if (!GetDocument(archive, xml, selection, modeFor(select), found)) {
            return false;
        }
        // Rows go straight into the caller's snapshot, which is not emptied here, so after a false
        // it may hold the rows flattened before the failing one.
        for (const Node& node : found.nodes) {
            if (!FlattenNodes(node, node, BuildNodePath(node), snapshot)) {
                return false;
            }
        }
        return true;
    } catch (const XmlError&) {
        return false;
    }
}

bool MyXmlRWApp::LoadXML(const QString& archive, const QString& xml, const QString& selection, bool select,
                         NodeList& nodes) {
    if (!ReadyForQuery(archive, xml)) {
        return false;
    }
    try {
        Selection found;
        if (!GetDocument(archive, xml, selection, modeFor(select), found)) {
            return false;
        }
        // Assigned only on success: after a failure the caller's list is as it was.
        nodes = std::move(found.nodes);
        return true;
    } catch (const XmlError&) {
        return false;
    }
}

bool MyXmlRWApp::Exists(const QString& archive, const QString& xml, const QString& selection, bool& found) {
    if (!ReadyForQuery(archive, xml)) {
        return false;
    }
    try {
        Selection selected;
        if (!GetDocument(archive, xml, selection, QueryMode::SelectNodes, selected)) {
            return false;
        }
        // The return value tells whether the query ran, and found whether it matched; found is
        // left untouched when the query fails.
        found = !selected.nodes.isEmpty();
        return true;
    } catch (const XmlError&) {
        return false;
    }
}

std::optional<QString> MyXmlRWApp::GetData(const ValueList& values, const QString& key) {
    if (key.isEmpty()) {
        return std::nullopt;
    }
    return values.valueAfter(key);
}

bool MyXmlRWApp::GetBoolData(const ValueList& values, const QString& key) {
    // Only the exact text "1" is true. A missing value compares unequal to any string, so it reads
    // as false, as does "01".
    return GetData(values, key) == u"1"_qs;
}

int MyXmlRWApp::GetIntData(const ValueList& values, const QString& key) {
    // A missing value is read like an empty one, so callers that must tell them apart need
    // GetData.
    return LeadingInt(GetData(values, key).value_or(QString()));
}

double MyXmlRWApp::GetDoubleData(const ValueList& values, const QString& key) {
    return LeadingDouble(GetData(values, key).value_or(QString()));
}

QDateTime MyXmlRWApp::GetDateData(const ValueList& values, const QString& key) {
    return ParseStoredDate(GetData(values, key).value_or(QString()));
}

bool MyXmlRWApp::GetIntDataSet(const QString& archive, const QString& xml, const QString& rowPath, const QString& field,
                               std::set<int>& values) {
    Snapshot snapshot;
    if (!LoadXML(archive, xml, rowPath, true, snapshot)) {
        return false;
    }
    for (const QString& predicate : snapshot.rowPredicates) {
        // Keys are rebuilt from the row path, the row's predicate and the field: "/a/b" with "[2]"
        // and "c" gives "/a/b[2]/c". The set drops duplicates and keeps what the caller already
        // had in it.
        values.insert(GetIntData(snapshot.values, rowPath + predicate + u'/' + field));
    }
    return true;
}

bool MyXmlRWApp::GetSubjectCodeList(const QString& archive, const QString& condition, std::vector<int>& codes) {
    const std::optional<NodeList> rows = classListRows(archive, condition);
    if (!rows) {
        return false;
    }
    if (rows->isEmpty()) {
        // Thrown outside the try blocks of LoadXML, so it reaches the caller: a list without a
        // matching row is an exception, a failed query a plain false.
        throw XmlError(QString::fromUtf16(kDocumentMissingError));
    }
    const std::vector<Node> children = rows->item(0).children();
    // Only the first matching row counts. Its children from this position to the end are taken as
    // subject codes and appended to the caller's vector.
    for (size_t i = store::miniclass::kFirstSubjectAt; i < children.size(); ++i) {
        codes.push_back(LeadingInt(children[i].text()));
    }
    return true;
}

int MyXmlRWApp::getSpecialID(const QString& archive, const QString& teacherName) {
    using platform::xml::attributeEquals;
    const QString id = store::classxml::kIdField;
    // In XPath, not(@x=0) also holds for a row without the attribute, which @x!=0 would leave out.
    const QString condition =
        u"[not(@"_qs + id + u"=0) and "_qs + attributeEquals(store::classxml::kTeacherNameField, teacherName) + u']';
    const std::optional<NodeList> rows = classListRows(archive, condition);
    if (!rows || rows->isEmpty()) {
        return -1;
    }
    const std::vector<Node> children = rows->item(0).children();
    if (children.size() <= static_cast<size_t>(store::miniclass::kIdAt)) {
        return -1;
    }
    return LeadingInt(children[store::miniclass::kIdAt].text());
}

}  // namespace store
