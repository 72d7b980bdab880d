/*
 * Answers small questions about class, master and configuration archives and makes a few small
 * writes, mostly on a fresh cursor per call. Reading or writing the DB code ends with releasing
 * the document, whereas the "class.xml" queries do not release theirs here. Failure is reported in
 * different ways: a value such as -1 or false, an empty optional, or an exception where the work
 * on the class cannot go on. ReadSubjectsForGrade builds the subject list, and
 * LoadSubjectsForGrade turns its failure into an exception.
 */
#include "classdata/ClassArchiveQueries.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/MasterVersionRow.h"
#include "classdata/SecretChecks.h"
#include "common/ConfigPaths.h"
#include "common/PathNames.h"
#include "platform/notices/Notices.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/BaseXml.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/ConfigXml.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreNames.h"

#include <QDateTime>

#include <algorithm>

namespace classdata {

namespace {

const QString kDbCodeTable = u"DBコード"_qs;
const QString kDbCodeField = u"コード"_qs;
const QString& kGradeField = store::classxml::kGradeField;
const QString& kClassNameField = store::classxml::kClassNameField;
const QString& kClassArchiveQueriesUnitTable = store::classxml::kUnitTable;
const QString& kUnitCodeAttribute = store::classxml::kUnitCodeField;
const QString& kSubjectTable = store::classxml::kSubjectKindsTable;
const QString& kSubjectCodeField = store::classxml::kSubjectCodeField;
const QString& kSubjectNameField = store::classxml::kSubjectNameField;
const QString& kRankField = store::classxml::kRankField;
const QString& kInputFormatField = store::classxml::kInputFormField;
const QString& kTestSettingTable = store::classxml::kTestSettingTable;
const QString& kUsedAttribute = store::classxml::kUsedField;
const QString kVersionField = u"バージョン番号"_qs;
const QString& kUpdateTable = store::configxml::kUpdateTable;
const QString kDistributedField = u"配布日"_qs;
const QString& kUpdatedField = store::configxml::kUpdatedField;

using store::classxml::kClassNameLength;
constexpr int kVersionLength = 10;
constexpr int kLowestGrade = 1;
constexpr int kHighestGrade = 6;

const QString kStampFormat = u"yyyy/MM/dd HH:mm:ss"_qs;

QString commonXml() {
    return store::kCommonXml;
}

QString classXml() {
    return store::classxml::kDocument;
}

}  // namespace

// Gives -1 when the document cannot be opened, which keeps that case apart from 0, the answer when
// the table cannot be selected.
int ReadDbCode(const QString& archive) {
    store::XmlTableCursor cursor;
    if (!cursor.Open(archive, commonXml())) {
        return -1;
    }
    const int code = cursor.Select(kDbCodeTable) ? cursor.GetInt(kDbCodeField) : 0;
    store::MyXmlRWApp::ReleaseXML(archive, commonXml());
    return code;
}

bool WriteDbCode(const QString& archive, int code) {
    store::XmlTableCursor cursor;
    if (!OpenDocument(cursor, archive, commonXml())) {
        return false;
    }
    // The short circuit matters: without a row no update is tried, so a missing code row is
    // reported as false and not created.
    const bool written =
        cursor.Select(kDbCodeTable) && cursor.HasRow() && cursor.UpdateInt(kDbCodeField, code, kDbCodeTable);
    const bool saved = written && cursor.Save();
    // Unsaved changes go too: what the store holds is what the archive holds.
    store::MyXmlRWApp::ReleaseXML(archive, commonXml());
    return saved;
}

bool CheckArchiveDbCode(const QString& archive, int code) {
    // The file and extension tests come first, so no document is opened for a path that fails
    // them.
    return common::FileExists(archive) && common::HasZipExtension(archive) && ReadDbCode(archive) == code;
}

bool ClearClassTable(const QString& archive, const QString& table) {
    store::XmlTableCursor cursor;
    return OpenDocument(cursor, archive, classXml()) && cursor.Delete(table, {});
}

std::optional<ClassGradeAndName> ReadClassGradeAndName(const QString& archive) {
    store::XmlTableCursor cursor;
    if (!OpenDocument(cursor, archive, classXml())) {
        throw store::CExceptionAppDb{.message = store::kXmlMissingLogoutMessage};
    }
    if (!cursor.Select(store::classxml::kClassSettingTable) || !cursor.HasRow()) {
        return std::nullopt;
    }
    return ClassGradeAndName{platform::text::cutCharacters(cursor.GetString(kClassNameField), kClassNameLength),
                             cursor.GetInt(kGradeField)};
}

int GetUnitSubjectCode(const QString& archive, const QString& unitCode) {
    store::XmlTableCursor cursor;
    if (!OpenDocument(cursor, archive, classXml()) ||
        !cursor.Select(kClassArchiveQueriesUnitTable, platform::xml::attributeCondition(kUnitCodeAttribute, unitCode),
                       true) ||
        !cursor.HasRow()) {
        return -1;
    }
    // Read by child position, which relies on the fast mode requested by the last argument of
    // Select above.
    return cursor.GetIntAt(store::classxml::kUnitSubjectAt);
}

std::optional<std::vector<classcontext::SubjectInfo>> ReadSubjectsForGrade(const QString& xml, int grade,
                                                                           const QString& archive) {
    // One empty argument replaces both: a document name passed with an empty archive is ignored,
    // and "class.xml" of the open class is read.
    const bool openClass = xml.isEmpty() || archive.isEmpty();
    const QString document = openClass ? classXml() : xml;
    const QString source = openClass ? OpenClassArchive() : archive;
    store::XmlTableCursor cursor;
    if (!OpenDocument(cursor, source, document)) {
        platform::notices::tell(QString::fromUtf16(store::kXmlMissingLogoutMessage));
        return std::nullopt;
    }
    std::vector<classcontext::SubjectInfo> subjects;
    // A grade outside 1 to 6 is no failure: the list stays empty and the caller gets an empty
    // vector, not nullopt.
    if (grade >= kLowestGrade && grade <= kHighestGrade && cursor.Select(kSubjectTable)) {
        // Sorting comes before the filter loop because the order of the rows becomes the order of
        // the returned list.
        cursor.Sort({kRankField});
        // The field name carries the grade: grade 3 reads 使用区分3年.
        const QString usedInGrade = u"使用区分%1年"_qs.arg(grade);
        for (; cursor.HasRow(); cursor.MoveNext()) {
            if (!cursor.GetBool(usedInGrade)) {
                continue;
            }
            classcontext::SubjectInfo subject;
            subject.subjectCode = cursor.GetInt(kSubjectCodeField);
            subject.subjectName =
                platform::text::cutCharacters(cursor.GetString(kSubjectNameField), store::classxml::kSubjectNameLength);
            subject.inputFormat = cursor.GetInt(kInputFormatField);
            subjects.push_back(std::move(subject));
        }
    }
    // The same cursor now moves to the test settings, so the subjects must be complete by here. If
    // this selection fails, they are still returned, without test data.
    if (cursor.Select(kTestSettingTable, platform::xml::attributeCondition(kUsedAttribute, u"1"_qs), true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            const int code = cursor.GetIntAt(store::classxml::kSettingSubjectAt);
            const auto it = std::find_if(subjects.begin(), subjects.end(),
                                         [&](const classcontext::SubjectInfo& s) { return s.subjectCode == code; });
            // A setting may name a subject that is not used in this grade; it is passed over
            // rather than added.
            if (it == subjects.end()) {
                continue;
            }
            it->hasUsedTest = true;
            const int kind = cursor.GetIntAt(store::classxml::kSettingTestKindAt);
            // Keeps the maximum over the subject's rows: kinds 2, 5 and 3 leave 5. A kind of 0
            // still marks the subject as having a used test but leaves the largest kind untouched.
            if (kind > 0 && kind > it->largestTestKind) {
                it->largestTestKind = kind;
            }
        }
    }
    return subjects;
}

std::vector<classcontext::SubjectInfo> LoadSubjectsForGrade(const QString& xml, int grade, const QString& archive) {
    auto subjects = ReadSubjectsForGrade(xml, grade, archive);
    if (!subjects) {
        throw store::CExceptionAppDb{.logoutTold = true};
    }
    // Dereferencing the optional gives an lvalue, so without std::move the vector would be copied.
    return std::move(*subjects);
}

void ResetCurrentSubjectIfSpecial() {
    classcontext::CClassContext* context = OpenClassContext();
    if (!context) {
        return;
    }
    context->LeaveSubjectOfSelfMadeTestsOnly();
}

bool StampDataVersion() {
    // The master data is read first: without a version row the configuration is not even opened.
    const std::optional<MasterVersionRow> master = ReadLastVersionRow(common::GetBaseArchivePath());
    if (!master) {
        return false;
    }
    const QString version = platform::text::cutCharacters(master->versionNumber, kVersionLength);
    const QDateTime& lastUpdate = master->lastUpdate;

    store::XmlTableCursor config;
    if (!OpenDocument(config, common::GetConfigArchivePath(), store::configxml::kDocument)) {
        return false;
    }
    store::DocumentChange change(config.GetArchivePath(), config.GetXmlName());
    bool written = config.Update(kVersionField, version, kUpdateTable);
    // With the call on the left of &&, this update is carried out even if the one before failed,
    // while written stays false once it has become false.
    written = config.Update(kDistributedField, lastUpdate.toString(kStampFormat), kUpdateTable) && written;
    written =
        config.Update(kUpdatedField, QDateTime::currentDateTime().toString(kStampFormat), kUpdateTable) && written;
    // The combined result goes to the change, so one failed update out of the three is enough to
    // pass false.
    return change.Save(written);
}

}  // namespace classdata
