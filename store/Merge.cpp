#include "common/CConfig.h"
#include "common/RunMode.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/xml/XPathText.h"
#include "store/ClassXml.h"
#include "store/MiniClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/StoreSteps.h"
#include "store/StoredText.h"
#include "store/SubjectTables.h"
#include "store/WholeClassDocument.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace store {

using platform::xml::attributeCondition;
using platform::xml::attributeEquals;
using platform::xml::Node;
using platform::xml::NodeList;

namespace {

QString root() {
    return store::classxml::kRoot;
}

QString classXml() {
    return store::classxml::kDocument;
}

QString subjectCode() {
    return store::classxml::kSubjectCodeField;
}

QString specialXml(int id) {
    return store::classxml::kSpecialPrefix + QString::number(id) + store::classxml::kSuffix;
}

// The special-subject teachers of the class: their IDs in the class list, in its order. nullopt when the archive holds
// a list that cannot be read (the store's table full, a damaged list): that is no class without such teachers.
std::optional<std::vector<int>> specialTeacherIds(const QString& archive) {
    NodeList rows;
    if (!MyXmlRWApp::LoadXML(archive, store::miniclass::kDocument,
                             TableRowsPath(root(), store::miniclass::kClassInfoTable) + u"[not("_qs +
                                 attributeEquals(store::classxml::kIdField, 0) + u")]"_qs,
                             true, rows)) {
        if (platform::archive::GetArchiveEntryTime(store::miniclass::kDocument, archive, archivePassword())) {
            return std::nullopt;
        }
        return std::vector<int>{};
    }
    std::vector<int> ids;
    for (const Node& row : rows) {
        const std::vector<Node> children = row.children();
        if (children.size() > static_cast<size_t>(store::miniclass::kIdAt)) {
            ids.push_back(LeadingInt(children[store::miniclass::kIdAt].text()));
        }
    }
    return ids;
}

std::vector<int> subjectsOf(const QString& archive, int teacherId) {
    std::vector<int> codes;
    MyXmlRWApp::GetSubjectCodeList(archive, attributeCondition(store::classxml::kIdField, teacherId), codes);
    return codes;
}

QString noSingleSubject() {
    return attributeEquals(subjectCode(), store::classxml::kNoSingleSubject);
}

QString copiedFrom(int id) {
    return attributeEquals(store::classxml::kCopiedFromField, id);
}

bool ofNoSingleSubject(const FieldPairs& attributes) {
    const QString code = QString::number(store::classxml::kNoSingleSubject);
    return std::any_of(attributes.begin(), attributes.end(),
                       [&](const auto& a) { return a.first == subjectCode() && a.second == code; });
}

// A row's attributes and its children, as (base name, text) pairs in document order.
std::pair<FieldPairs, FieldPairs> rowFields(const Node& row) {
    std::pair<FieldPairs, FieldPairs> fields;
    for (const platform::xml::Attribute& a : row.attributes()) {
        fields.first.emplace_back(a.name.section(u':', -1), a.value);
    }
    for (Node child = row.firstChild(); child; child = child.nextSibling()) {
        fields.second.emplace_back(child.baseName(), child.text());
    }
    return fields;
}

// A row's attributes but the copy mark, and its children: two rows alike in this are copies of one row.
QString rowContent(const FieldPairs& attributes, const FieldPairs& children) {
    QStringList parts;
    for (const auto& [name, value] : attributes) {
        if (name != store::classxml::kCopiedFromField) {
            parts << u'@' + name << value;
        }
    }
    for (const auto& [name, text] : children) {
        parts << name << text;
    }
    return parts.join(QChar(0));
}

// Sees each row about to be copied (with its table) and may change its attributes; false leaves the row behind.
using RowFilter = std::function<bool(const QString& table, FieldPairs& attributes, const FieldPairs& children)>;

bool copyRows(const QString& sourceArchive, const QString& sourceXml, const QString& targetArchive,
              const QString& targetXml, const QString& rootName, const QStringList& tables, const QString& condition,
              const RowFilter& filter) {
    for (const QString& table : tables) {
        NodeList rows;
        if (!MyXmlRWApp::LoadXML(sourceArchive, sourceXml, TableRowsPath(rootName, table) + condition, true, rows)) {
            return false;
        }
        std::vector<FieldPairs> childRows;
        std::vector<FieldPairs> attributeRows;
        for (const Node& row : rows) {
            auto [attributes, children] = rowFields(row);
            if (filter && !filter(table, attributes, children)) {
                continue;
            }
            childRows.push_back(std::move(children));
            attributeRows.push_back(std::move(attributes));
        }
        if (childRows.empty()) {
            continue;
        }
        // A target without the table receives nothing; the other tables are still copied.
        std::ignore = MyXmlRWApp::Insert(false, targetArchive, targetXml, TablePath(rootName, table), u"R_"_qs + table,
                                         childRows, &attributeRows);
    }
    return true;
}

// The rows of no single subject the open class document holds now, by content. A table that cannot be read
// gives none: then nothing is left out as held already, as before copies were marked.
std::set<QString> rowsOfNoSingleSubject(const QString& archive, const QString& table) {
    NodeList rows;
    std::set<QString> contents;
    std::ignore = MyXmlRWApp::LoadXML(archive, classXml(),
                                      TableRowsPath(root(), table) + u'[' + noSingleSubject() + u']', true, rows);
    for (const Node& row : rows) {
        auto [attributes, children] = rowFields(row);
        contents.insert(rowContent(attributes, children));
    }
    return contents;
}

// A teacher's rows into the class teacher's view. The teacher's copies of the class's own rows stay out, and so
// does a row of no single subject the class document holds alike already (a file made before copies were marked);
// the others of no single subject are marked as the teacher's, for the next merge to take out again.
bool copyTeacherRows(const QString& archive, int id) {
    std::map<QString, std::set<QString>> present;
    const RowFilter filter = [&](const QString& table, FieldPairs& attributes, const FieldPairs& children) {
        if (!ofNoSingleSubject(attributes)) {
            return true;
        }
        auto known = present.find(table);
        if (known == present.end()) {
            known = present.emplace(table, rowsOfNoSingleSubject(archive, table)).first;
        }
        if (!known->second.insert(rowContent(attributes, children)).second) {
            return false;
        }
        attributes.emplace_back(store::classxml::kCopiedFromField, QString::number(id));
        return true;
    };
    return copyRows(archive, specialXml(id), archive, classXml(), root(), SubjectTables(),
                    u"[not(@"_qs + store::classxml::kCopiedFromField + u")]"_qs, filter);
}

}  // namespace

bool MyXmlRWApp::ConvertXMLFileName(const QString& archive, QString& xml) {
    const QString teacher = common::GetConfig().specialTeacherName();
    if (xml != store::classxml::kDocument || teacher.isEmpty() || IsWholeClassDocument(archive)) {
        return true;
    }
    // A teacher the class list does not know has no file of their own to save into.
    const int id = getSpecialID(archive, teacher);
    if (id < 0) {
        return false;
    }
    // A merge left half done would save the teacher's file without some of the class's rows.
    if (!MergeSpecialSubjectXml(archive)) {
        return false;
    }
    xml = specialXml(id);
    return true;
}

bool MyXmlRWApp::MergeAllClassXml(const QString& archive) {
    const common::CConfig& config = common::GetConfig();
    const bool teachersView = config.specialTeacherMode() && !IsWholeClassDocument(archive);
    if (common::runMode().takeOut && !teachersView) {
        return true;
    }
    const std::optional<std::vector<int>> listed = specialTeacherIds(archive);
    if (!listed) {
        return false;
    }
    const std::vector<int>& teachers = *listed;
    if (teachers.empty()) {
        return true;
    }
    const std::vector<int> classSubjects = subjectsOf(archive, 0);
    if (teachersView) {
        DeleteSpecialSubjectXml(archive, classXml(), {});
        const int own = getSpecialID(archive, config.specialTeacherName());
        if (own < 0) {
            return false;
        }
        QString condition = u'[' + attributeEquals(subjectCode(), -1);
        for (const int code : subjectsOf(archive, own)) {
            condition += u" or "_qs + attributeEquals(subjectCode(), code);
        }
        condition += u']';
        if (!CopyXml(archive, specialXml(own), archive, classXml(), root(), SubjectTables(), condition)) {
            return false;
        }
        return CopyXml(archive, specialXml(own), archive, classXml(), root(), ClassWideTables(), {});
    }
    // Out go the rows of other subjects than the class's, and the rows of no single subject an earlier merge
    // copied in from the files merged now: a save kept them, and they are copied afresh below.
    QString condition = u"[(not("_qs + noSingleSubject() + u')';
    for (const int code : classSubjects) {
        condition += u" and not("_qs + attributeEquals(subjectCode(), code) + u')';
    }
    condition += u')';
    for (const int id : teachers) {
        condition += u" or "_qs + copiedFrom(id);
    }
    condition += u']';
    DeleteSpecialSubjectXml(archive, classXml(), condition);
    for (const int id : teachers) {
        if (!copyTeacherRows(archive, id)) {
            return false;
        }
    }
    return true;
}

bool MyXmlRWApp::MergeSpecialSubjectXml(const QString& archive) {
    const QString own = specialXml(getSpecialID(archive, common::GetConfig().specialTeacherName()));
    return DeleteSpecialSubjectXml(archive, own, {}) &&
           CopyXml(archive, classXml(), archive, own, root(), SubjectTables(), {}) &&
           CopyXml(archive, classXml(), archive, own, root(), ClassWideTables(), {});
}

bool MyXmlRWApp::SetSpecialSubjectXml(const QString& archive, const QString& xml, const QString& condition) {
    // Rows the class document holds as copies of other teachers' rows are theirs, not the class's to hand on.
    const RowFilter markClassRows = [](const QString&, FieldPairs& attributes, const FieldPairs&) {
        if (ofNoSingleSubject(attributes)) {
            attributes.emplace_back(store::classxml::kCopiedFromField, u"0"_qs);
        }
        return true;
    };
    return copyRows(archive, classXml(), archive, xml, root(), SubjectTables(),
                    condition + u"[not(@"_qs + store::classxml::kCopiedFromField + u")]"_qs, markClassRows);
}

bool MyXmlRWApp::AdoptSpecialSubjectRows(const QString& archive, int teacherId) {
    bool adopted = true;
    for (const QString& table : SubjectTables()) {
        const QString rows = TableRowsPath(root(), table) + u'[' + copiedFrom(teacherId) + u']';
        bool found = false;
        if (!Exists(archive, classXml(), rows, found)) {
            return false;
        }
        if (found) {
            adopted = DeleteAttribute(false, archive, classXml(), rows, store::classxml::kCopiedFromField) && adopted;
        }
    }
    return adopted;
}

bool MyXmlRWApp::DeleteSpecialSubjectXml(const QString& archive, const QString& xml, const QString& condition) {
    bool deleted = true;
    for (const QString& table : SubjectTables()) {
        deleted = DeleteIfAny(false, archive, xml, TableRowsPath(root(), table) + condition) && deleted;
    }
    if (condition.isEmpty()) {
        for (const QString& table : ClassWideTables()) {
            deleted = DeleteIfAny(false, archive, xml, TableRowsPath(root(), table)) && deleted;
        }
    }
    return deleted;
}

bool MyXmlRWApp::CopyXml(const QString& sourceArchive, const QString& sourceXml, const QString& targetArchive,
                         const QString& targetXml, const QString& rootName, const QStringList& tables,
                         const QString& condition) {
    return copyRows(sourceArchive, sourceXml, targetArchive, targetXml, rootName, tables, condition, {});
}

}  // namespace store
