/*
 * Reads and changes the subjects and class rows of the grade total kept in a class archive's
 * settings document. The methods open that document through a cursor, in the archive of the given
 * context or else of the open class. The two loads hand out plain pointers to objects this class
 * owns, which stay valid until the same load runs again or the object is destroyed. Inserts,
 * deletes and updates start a DocumentChange before they write and finish in EndChange, which
 * settles whether the result is kept, saved or undone. An import goes through CheckImportArchive
 * first and AddImportedClass after it.
 */
#include "totals/CDbGradeTotalSetting.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/RelativePaths.h"
#include "platform/fs/StoredPath.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"
#include "totals/GradeTotalNames.h"

#include <algorithm>
#include <map>

namespace totals {

using namespace names;
using platform::xml::attributeCondition;
using platform::xml::attributeEquals;

// Builds the predicate that picks a class row. The name alone is not enough, as the flag is part
// of the key too. It matches attributes, so it depends on AppendRow writing both values as
// attributes and not just as fields.
QString GradeTotalRowCondition(const QString& className, bool samePc) {
    return u'[' + attributeEquals(kClassNameField, className) + u" and "_qs +
           attributeEquals(kSamePcField, samePc ? 1 : 0) + u']';
}

CDbGradeTotalSetting::CDbGradeTotalSetting(classcontext::CClassContext* context) : m_context(context) {}

CDbGradeTotalSetting::~CDbGradeTotalSetting() = default;

classcontext::CClassContext& CDbGradeTotalSetting::context() const {
    // Without a context of its own the object needs an open class, since the pointer is
    // dereferenced here.
    return m_context ? *m_context : *classdata::OpenClassContext();
}

QString CDbGradeTotalSetting::archive() const {
    return m_context ? m_context->archivePath() : classdata::OpenClassArchive();
}

// Works in two passes: the used test settings give the names, then the subject kinds table gives
// the order. A subject missing from either is left out. `out` is filled only in the second pass,
// so it is empty whenever this returns false.
bool CDbGradeTotalSetting::LoadUsedSubjects(std::vector<const GradeTotalSubject*>& out) {
    m_subjects.clear();
    out.clear();
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive(), kDocument) ||
        !c.Select(kTestSettingTable, attributeCondition(kUsedField, 1))) {
        return false;
    }
    // The first used test setting of each subject names it.
    std::map<int, QString> names;
    for (; c.HasRow(); c.MoveNext()) {
        names.try_emplace(c.GetInt(kSubjectCodeField),
                          platform::text::cutCharacters(c.GetString(kSubjectNameField), kSubjectNameLength));
    }
    if (!c.Select(kSubjectKindsTable)) {
        return false;
    }
    for (; c.HasRow(); c.MoveNext()) {
        const int code = c.GetInt(kSubjectCodeField);
        if (const auto found = names.find(code); found != names.end()) {
            // Each subject is allocated by itself, so the pointers already in `out` stay good when
            // the vector grows.
            m_subjects.push_back(std::make_unique<GradeTotalSubject>(GradeTotalSubject{code, found->second}));
            out.push_back(m_subjects.back().get());
        }
    }
    return true;
}

bool CDbGradeTotalSetting::LoadClassRows(std::vector<GradeTotalClassRow*>& out) {
    m_rows.clear();
    out.clear();
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive(), kDocument) || !c.Select(kGradeTotalTable)) {
        return false;
    }
    // The callers' list follows the stored rank, whatever the order of the rows in the document.
    c.Sort({kRankField});
    for (; c.HasRow(); c.MoveNext()) {
        auto row = std::make_unique<GradeTotalClassRow>();
        row->rank = c.GetInt(kRankField);
        row->className = platform::text::cutCharacters(c.GetString(kClassNameField), kClassNameLength);
        row->used = c.GetBool(kUsedField);
        row->ownClass = c.GetBool(kOwnClassField);
        row->samePc = c.GetBool(kSamePcField);
        // The length limit applies to the path as stored; the resolved path may be longer.
        row->archivePath = common::ResolveExeRelativePath(
            platform::text::cutCharacters(c.GetString(kOtherArchiveField), kArchivePathLength));
        // The pointer has to be taken before the move, which leaves `row` null.
        out.push_back(row.get());
        m_rows.push_back(std::move(row));
    }
    return true;
}

// A document that cannot be opened also gives false, so a caller sees the name as taken. The flag
// for the same PC plays no part here.
bool CDbGradeTotalSetting::IsClassNameFree(const QString& className) {
    store::XmlTableCursor c;
    return classdata::OpenDocument(c, archive(), kDocument) &&
           !c.Exists(kGradeTotalTable, attributeCondition(kClassNameField, className));
}

ImportCheck CDbGradeTotalSetting::CheckImportArchive(const QString& importArchive, QString& className) {
    // A file from another installation: a document that cannot be read is a wrong file, not a reason to end the
    // session.
    store::XmlTableCursor c;
    const bool read = classdata::OpenDocument(c, importArchive, kDocument) &&
                      c.Select(store::classxml::kClassSettingTable) && c.HasRow();
    // An unreadable document gives grade 0 and an empty name, so `className` is set on all paths.
    const int grade = read ? c.GetInt(store::classxml::kGradeField) : 0;
    className = read ? platform::text::cutCharacters(c.GetString(kClassNameField), kClassNameLength) : QString();
    // A document that could not be read left the cursor closed: closing it again would tell the user of it.
    if (c.IsOpen()) {
        c.Close();
    }
    if (!read) {
        store::MyXmlRWApp::ReleaseXML(importArchive, kDocument);
        return ImportCheck::Unreadable;
    }
    // The grade is tested before the name, so a class of another grade is reported as such even if
    // its name is taken as well.
    if (grade != context().screen().classSetting.grade) {
        return ImportCheck::OtherGrade;
    }
    return IsClassNameFree(className) ? ImportCheck::Free : ImportCheck::Taken;
}

bool CDbGradeTotalSetting::AddImportedClass(std::vector<GradeTotalClassRow*>& list, const QString& importedArchive,
                                            const QString& className) {
    GradeTotalClassRow record;
    record.rank = static_cast<int>(list.size()) + 1;
    record.className = className;
    record.used = true;
    record.ownClass = false;
    record.samePc = false;
    record.archivePath = importedArchive;
    // The document is written first. If that fails, `m_rows` and the caller's list are still as
    // they were.
    if (!InsertClassRows({record})) {
        return false;
    }
    m_rows.push_back(std::make_unique<GradeTotalClassRow>(record));
    // The list is rebuilt from `m_rows`, so it takes on their order, with the new class last.
    list.clear();
    for (const auto& row : m_rows) {
        list.push_back(row.get());
    }
    return true;
}

// Takes the highest rank and not the number of rows, because deleting a row leaves a gap: with
// ranks 1, 2 and 5 the next is 6. An empty table gives 0, so the first row gets rank 1.
int CDbGradeTotalSetting::HighestRank(store::XmlTableCursor& c) {
    int highest = 0;
    if (c.Select(kGradeTotalTable)) {
        for (; c.HasRow(); c.MoveNext()) {
            highest = std::max(highest, c.GetInt(kRankField));
        }
    }
    return highest;
}

void CDbGradeTotalSetting::AppendRow(store::XmlTableCursor& c, const GradeTotalClassRow& r) {
    // Name, used, rank and same PC are written twice: attributes are what the conditions select
    // by, fields are what the loads read.
    c.AddAttribute(kClassNameField, r.className);
    c.AddAttributeBool(kUsedField, r.used);
    c.AddAttributeInt(kRankField, r.rank);
    c.AddAttributeBool(kSamePcField, r.samePc);
    c.AddField(kClassNameField, r.className);
    c.AddFieldBool(kUsedField, r.used);
    c.AddFieldInt(kRankField, r.rank);
    c.AddFieldBool(kOwnClassField, r.ownClass);
    c.AddFieldBool(kSamePcField, r.samePc);
    c.AddField(kOtherArchiveField, platform::fs::toStoredPath(r.archivePath));
    c.AddRow();
}

bool CDbGradeTotalSetting::EndChange(store::DocumentChange& change, bool written) {
    // The administrator's changes stay in the loaded document; the teacher's reach the archive or are undone.
    if (written && common::GetConfig().adminMode()) {
        change.Keep();
        return true;
    }
    return change.Save(written);
}

bool CDbGradeTotalSetting::InsertClassRows(const std::vector<GradeTotalClassRow>& records) {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive(), kDocument)) {
        return false;
    }
    // Returns before a change is started, so nothing is saved for an empty list.
    if (records.empty()) {
        return true;
    }
    store::DocumentChange change(c.GetArchivePath(), c.GetXmlName());
    int rank = HighestRank(c);
    // Copied by value because the rank is replaced: the rank a caller passes is not used, and
    // after a highest rank of 4 two records get 5 and 6. AppendRow only gathers the rows; the
    // single InsertRows below writes them.
    for (GradeTotalClassRow record : records) {
        record.rank = ++rank;
        AppendRow(c, record);
    }
    return EndChange(change, c.InsertRows({}, {}, kGradeTotalTable));
}

bool CDbGradeTotalSetting::DeleteClassRow(const QString& className, bool samePc) {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive(), kDocument)) {
        return false;
    }
    store::DocumentChange change(c.GetArchivePath(), c.GetXmlName());
    // The remaining rows keep their ranks; SaveRanksAndFlags is what writes new ones.
    return EndChange(change, c.Delete(kGradeTotalTable, GradeTotalRowCondition(className, samePc)));
}

bool CDbGradeTotalSetting::SaveRanksAndFlags(const std::vector<GradeTotalClassRow*>& list) {
    store::XmlTableCursor c;
    if (!classdata::OpenDocument(c, archive(), kDocument)) {
        return false;
    }
    store::DocumentChange change(c.GetArchivePath(), c.GetXmlName());
    bool written = true;
    for (const GradeTotalClassRow* row : list) {
        const QString condition = GradeTotalRowCondition(row->className, row->samePc);
        // A row that is no longer in the document is passed over and does not count as a failure.
        if (!c.Select(kGradeTotalTable, condition) || !c.HasRow()) {
            continue;
        }
        written = c.UpdateInt(kRankField, row->rank, kGradeTotalTable, condition) &&
                  c.UpdateBool(kUsedField, row->used, kGradeTotalTable, condition);
        // Stops at the first failed update. EndChange then gets false, which covers the rows
        // already updated in this call as well.
        if (!written) {
            break;
        }
    }
    return EndChange(change, written);
}

}  // namespace totals
