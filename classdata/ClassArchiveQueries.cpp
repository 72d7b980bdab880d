#include "classdata/ClassArchiveQueries.h"

#include "app/CClassContext.h"
#include "app/PathChecks.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/ConfigPaths.h"
#include "platform/notices/Notices.h"
#include "platform/xml/XPathText.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreNames.h"

#include <QDateTime>

#include <algorithm>

namespace store {

namespace {

const QString kDbCodeTable = u"DBコード"_qs;
const QString kDbCodeField = u"コード"_qs;
const QString kGradeField = u"学年"_qs;
const QString kClassNameField = u"組"_qs;
const QString kUnitTable = u"単元情報"_qs;
const QString kUnitCodeAttribute = u"単元コード"_qs;
const QString kSubjectTable = u"教科種類"_qs;
const QString kSubjectCodeField = u"教科コード"_qs;
const QString kSubjectNameField = u"教科名"_qs;
const QString kRankField = u"ランク"_qs;
const QString kInputFormatField = u"入力形式フラグ"_qs;
const QString kTestSettingTable = u"テスト設定"_qs;
const QString kUsedAttribute = u"使用フラグ"_qs;
const QString kVersionTable = u"バージョン情報"_qs;
const QString kVersionField = u"バージョン番号"_qs;
const QString kLastUpdateField = u"最終更新日"_qs;
const QString kUpdateTable = u"更新"_qs;
const QString kDistributedField = u"配布日"_qs;
const QString kUpdatedField = u"更新日"_qs;
const QString kMasterXml = u"BaseXML.xml"_qs;

constexpr int kUnitSubjectPosition = 3;
constexpr int kSettingSubjectPosition = 4;
constexpr int kSettingTestKindPosition = 7;
constexpr int kClassNameLength = 5;
constexpr int kVersionLength = 10;
constexpr int kLowestGrade = 1;
constexpr int kHighestGrade = 6;

const QString kStampFormat = u"yyyy/MM/dd HH:mm:ss"_qs;

QString commonXml() {
    return QString::fromUtf16(kCommonXml);
}

QString classXml() {
    return QString::fromUtf16(kClassXml);
}

}  // namespace

int ReadDbCode(const QString& archive) {
    XmlTableCursor cursor;
    if (!cursor.Open(archive, commonXml())) {
        return -1;
    }
    const int code = cursor.Select(kDbCodeTable) ? cursor.GetInt(kDbCodeField) : 0;
    MyXmlRWApp::ReleaseXML(archive, commonXml());
    return code;
}

bool WriteDbCode(const QString& archive, int code) {
    XmlTableCursor cursor;
    if (!OpenDocument(cursor, archive, commonXml())) {
        return false;
    }
    const bool hasRow = cursor.Select(kDbCodeTable) && cursor.HasRow();
    if (hasRow) {
        cursor.UpdateInt(kDbCodeField, code, kDbCodeTable);
    }
    const bool saved = cursor.Save();
    MyXmlRWApp::ReleaseXML(archive, commonXml());
    return hasRow && saved;
}

bool CheckArchiveDbCode(const QString& archive, int code) {
    return app::FileExists(archive) && app::HasZipExtension(archive) && ReadDbCode(archive) == code;
}

bool ClearClassTable(const QString& archive, const QString& table) {
    XmlTableCursor cursor;
    return OpenDocument(cursor, archive, classXml()) && cursor.Delete(table, {});
}

std::optional<ClassGradeAndName> ReadClassGradeAndName(const QString& archive) {
    XmlTableCursor cursor;
    if (!OpenDocument(cursor, archive, classXml())) {
        LogoutAfterMessage(QString::fromUtf16(kXmlMissingLogoutMessage));
        return std::nullopt;
    }
    if (!cursor.Select(QString::fromUtf16(kClassSettingTable)) || !cursor.HasRow()) {
        return std::nullopt;
    }
    return ClassGradeAndName{cursor.GetString(kClassNameField).left(kClassNameLength), cursor.GetInt(kGradeField)};
}

int GetUnitSubjectCode(const QString& archive, const QString& unitCode) {
    XmlTableCursor cursor;
    if (!OpenDocument(cursor, archive, classXml()) ||
        !cursor.Select(kUnitTable, platform::xml::attributeCondition(kUnitCodeAttribute, unitCode), true) ||
        !cursor.HasRow()) {
        return -1;
    }
    return cursor.GetIntAt(kUnitSubjectPosition);
}

std::optional<std::vector<app::SubjectInfo>> ReadSubjectsForGrade(const QString& xml, int grade,
                                                                  const QString& archive) {
    const bool openClass = xml.isEmpty() || archive.isEmpty();
    const QString document = openClass ? classXml() : xml;
    const QString source = openClass ? OpenClassArchive() : archive;
    XmlTableCursor cursor;
    if (!OpenDocument(cursor, source, document)) {
        platform::notices::tell(QString::fromUtf16(kXmlMissingLogoutMessage));
        return std::nullopt;
    }
    std::vector<app::SubjectInfo> subjects;
    if (grade >= kLowestGrade && grade <= kHighestGrade && cursor.Select(kSubjectTable)) {
        cursor.Sort({kRankField});
        const QString usedInGrade = u"使用区分%1年"_qs.arg(grade);
        for (; cursor.HasRow(); cursor.MoveNext()) {
            if (!cursor.GetBool(usedInGrade)) {
                continue;
            }
            app::SubjectInfo subject;
            subject.subjectCode = cursor.GetInt(kSubjectCodeField);
            subject.subjectName = cursor.GetString(kSubjectNameField).left(app::kSubjectNameLength);
            subject.inputFormat = cursor.GetInt(kInputFormatField);
            subjects.push_back(std::move(subject));
        }
    }
    if (cursor.Select(kTestSettingTable, platform::xml::attributeCondition(kUsedAttribute, u"1"_qs), true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            const int code = cursor.GetIntAt(kSettingSubjectPosition);
            const auto it = std::find_if(subjects.begin(), subjects.end(),
                                         [&](const app::SubjectInfo& s) { return s.subjectCode == code; });
            if (it == subjects.end()) {
                continue;
            }
            it->hasUsedTest = true;
            const int kind = cursor.GetIntAt(kSettingTestKindPosition);
            if (kind > 0 && kind > it->largestTestKind) {
                it->largestTestKind = kind;
            }
        }
    }
    return subjects;
}

std::vector<app::SubjectInfo> LoadSubjectsForGrade(const QString& xml, int grade, const QString& archive) {
    auto subjects = ReadSubjectsForGrade(xml, grade, archive);
    if (!subjects) {
        LogoutOpenClass();
        return {};
    }
    return std::move(*subjects);
}

void ResetCurrentSubjectIfSpecial() {
    app::CClassContext* context = OpenClassContext();
    if (!context) {
        return;
    }
    if (context->HasOnlySelfMadeTest(context->screen().currentSubjectCode)) {
        context->screen().setCurrentSubjectPosition(0);
    }
}

bool StampDataVersion() {
    XmlTableCursor master;
    if (!OpenDocument(master, app::GetBaseArchivePath(), kMasterXml) || !master.Select(kVersionTable)) {
        return false;
    }
    const QString version = master.GetString(kVersionField).left(kVersionLength);
    const QDateTime lastUpdate = master.GetDate(kLastUpdateField);

    XmlTableCursor config;
    if (!OpenDocument(config, app::GetConfigArchivePath(), QString::fromUtf16(kConfigXml))) {
        return false;
    }
    config.Update(kVersionField, version, kUpdateTable);
    config.Update(kDistributedField, lastUpdate.toString(kStampFormat), kUpdateTable);
    config.Update(kUpdatedField, QDateTime::currentDateTime().toString(kStampFormat), kUpdateTable);
    return config.Save();
}

}  // namespace store
