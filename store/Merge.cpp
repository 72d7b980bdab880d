#include "common/CConfig.h"
#include "common/RunMode.h"
#include "platform/xml/XPathText.h"
#include "store/ClassXml.h"
#include "store/MiniClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreSteps.h"
#include "store/StoredText.h"
#include "store/SubjectTables.h"

#include <tuple>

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

// The special-subject teachers of the class: their IDs in the class list, in its order.
std::vector<int> specialTeacherIds(const QString& archive) {
    NodeList rows;
    MyXmlRWApp::LoadXML(archive, store::miniclass::kDocument,
                        TableRowsPath(root(), store::miniclass::kClassInfoTable) + u"[not("_qs +
                            attributeEquals(store::classxml::kIdField, 0) + u")]"_qs,
                        true, rows);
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

}  // namespace

bool MyXmlRWApp::ConvertXMLFileName(const QString& archive, QString& xml) {
    const QString teacher = common::GetConfig().specialTeacherName();
    if (xml != store::classxml::kDocument || teacher.isEmpty()) {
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
    if (common::runMode().takeOut && !config.specialTeacherMode()) {
        return true;
    }
    const std::vector<int> teachers = specialTeacherIds(archive);
    if (teachers.empty()) {
        return true;
    }
    const std::vector<int> classSubjects = subjectsOf(archive, 0);
    if (config.specialTeacherMode()) {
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
    QString condition = u"[not("_qs + attributeEquals(subjectCode(), -1) + u')';
    for (const int code : classSubjects) {
        condition += u" and not("_qs + attributeEquals(subjectCode(), code) + u')';
    }
    condition += u']';
    DeleteSpecialSubjectXml(archive, classXml(), condition);
    for (const int id : teachers) {
        if (!CopyXml(archive, specialXml(id), archive, classXml(), root(), SubjectTables(), {})) {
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
    return CopyXml(archive, classXml(), archive, xml, root(), SubjectTables(), condition);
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
    for (const QString& table : tables) {
        NodeList rows;
        if (!LoadXML(sourceArchive, sourceXml, TableRowsPath(rootName, table) + condition, true, rows)) {
            return false;
        }
        if (rows.isEmpty()) {
            continue;
        }
        std::vector<FieldPairs> childRows;
        std::vector<FieldPairs> attributeRows;
        for (const Node& row : rows) {
            FieldPairs attributes;
            for (const platform::xml::Attribute& a : row.attributes()) {
                attributes.emplace_back(a.name.section(u':', -1), a.value);
            }
            FieldPairs children;
            for (Node child = row.firstChild(); child; child = child.nextSibling()) {
                children.emplace_back(child.baseName(), child.text());
            }
            childRows.push_back(std::move(children));
            attributeRows.push_back(std::move(attributes));
        }
        // A target without the table receives nothing; the other tables are still copied.
        std::ignore = Insert(false, targetArchive, targetXml, TablePath(rootName, table), u"R_"_qs + table, childRows,
                             &attributeRows);
    }
    return true;
}

}  // namespace store
