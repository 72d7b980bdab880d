#include "accounts/ClassRegistration.h"

#include "accounts/AccountData.h"
#include "accounts/AccountNames.h"
#include "accounts/CDbClassCreate.h"
#include "accounts/CDbClassList.h"
#include "accounts/ClassArchiveScan.h"
#include "accounts/ClassCreationTexts.h"
#include "accounts/StoredSecret.h"
#include "accounts/SubjectTeachers.h"
#include "accounts/TransientDocument.h"
#include "app/PathChecks.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileAccessWait.h"
#include "platform/notices/Notices.h"
#include "platform/xml/XPathText.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/WholeArchive.h"
#include "store/XmlTableCursor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace accounts {

namespace {

using store::XmlTableCursor;

constexpr int kLowestGrade = 1;
constexpr int kHighestGrade = 6;
constexpr int kClassArchiveCode = 11;

void showError(const char16_t* message) {
    platform::notices::tell(QString::fromUtf16(message), QString::fromUtf16(common::kErrorCaption));
}

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The archive is a class archive with its class settings.
bool holdsClass(const QString& archive) {
    if (!classdata::CheckArchiveDbCode(archive, kClassArchiveCode)) {
        return false;
    }
    const TransientDocument classXml(archive, documents::kClassXml);
    XmlTableCursor cursor;
    return classXml.Open(cursor) && cursor.Exists(tables::kClassSetting, {});
}

// Whether an archive of the data folder other than the one named lists the class.
bool classListedBy(int grade, const QString& className, const QString& except) {
    bool found = false;
    forEachClassArchive(common::GetConfig().dataPaths().dataFolder, kClassArchivePattern,
                        [&](const QString& archive, XmlTableCursor& cursor, bool read) {
                            found = archive != except && read && cursor.HasRow() &&
                                    cursor.GetInt(fields::kGrade) == grade &&
                                    cursor.GetString(fields::kClassName) == className;
                            return !found;
                        });
    return found;
}

}  // namespace

// The backup is copied over the damaged archive under its lock, through a temporary file beside it that takes its name
// only when whole: the damaged one gives way only to a complete copy, and a restore cut short leaves no copy of the
// class under another name, only that temporary file, which the archive's next change or the next start removes.
bool ReplaceDamagedArchive(const QString& damaged, const QString& backup) {
    return store::ChangeArchiveWhole(damaged, [&] { return platform::fs::copyFileReplacing(backup, damaged); });
}

bool RemoveClassArchive(const QString& archive) {
    if (!store::ChangeArchiveWhole(archive, [&] { return QFile::remove(archive); })) {
        return false;
    }
    store::MyXmlRWApp::DeleteTempZip(archive);
    return true;
}

QString ClassArchiveName(int grade, const QString& className) {
    return u"class%1_%2.zip"_qs.arg(grade).arg(className);
}

bool IsValidClassIdentity(int grade, const QString& className) {
    return grade >= kLowestGrade && grade <= kHighestGrade && !className.isEmpty() &&
           className.size() <= kClassNameLength && common::IsValidFileName(className) &&
           !hasControlCharacter(className);
}

std::optional<QString> ClassArchivePath(int grade, const QString& className) {
    if (!IsValidClassIdentity(grade, className)) {
        return std::nullopt;
    }
    return QDir(common::GetConfig().dataPaths().dataFolder).filePath(ClassArchiveName(grade, className));
}

ArchiveInTheWay CheckArchiveInTheWay(const QString& archive) {
    if (!QFileInfo::exists(archive)) {
        return ArchiveInTheWay::None;
    }
    const TransientDocument classList(archive, documents::kMiniClassXml);
    XmlTableCursor cursor;
    if (!classList.Open(cursor) || !cursor.Select(tables::kClassInfo)) {
        return ArchiveInTheWay::Unreadable;
    }
    return cursor.HasRow() ? ArchiveInTheWay::Taken : ArchiveInTheWay::Leftover;
}

bool IsClassRegistered(int grade, const QString& className) {
    return classListedBy(grade, className, {});
}

bool RegisterClassInfo(const _stClassCreateInfo& record, bool deleteExistingRows, const QString& archive) {
    const QString target = archive.isEmpty() ? record.newArchivePath : archive;
    const _stClassInfo& info = record.classInfo;
    const std::optional<std::vector<classcontext::SubjectInfo>> subjects =
        classdata::ReadSubjectsForGrade(documents::kMasterXml, info.grade, common::GetBaseArchivePath());
    XmlTableCursor cursor;
    if (!subjects || !classdata::OpenDocument(cursor, target, documents::kMiniClassXml)) {
        return false;
    }
    const bool cleared = !deleteExistingRows || cursor.DeleteRows(tables::kClassInfo, {});
    std::vector<int> codes;
    for (const classcontext::SubjectInfo& subject : *subjects) {
        codes.push_back(subject.subjectCode);
    }
    _stClassInfo row = info;
    row.id = kClassTeacherId;
    const bool saved =
        cleared &&
        InsertClassInfoRow(row, cursor, codes, StoredClassDbPath(info.archivePath, info.grade, info.className)) &&
        cursor.Save();
    if (!saved) {
        store::UndoDocumentChanges(target, documents::kMiniClassXml);
    }
    store::MyXmlRWApp::ReleaseXML(target, documents::kMiniClassXml);
    return saved;
}

RowRead ReadCreateInfoFromArchive(const QString& archive, _stClassCreateInfo& record) {
    const TransientDocument classXml(archive, documents::kClassXml);
    XmlTableCursor cursor;
    if (!classXml.Open(cursor) || !cursor.Select(tables::kClassSetting)) {
        return RowRead::Unreadable;
    }
    if (!cursor.HasRow()) {
        return RowRead::NoRow;
    }
    record.id = cursor.GetInt(fields::kId);
    record.input.grade = cursor.GetInt(fields::kGrade);
    record.classInfo.grade = record.input.grade;
    record.input.className = cursor.GetString(fields::kClassName);
    record.input.teacherName = cursor.GetString(fields::kTeacherName);
    record.input.password = cursor.GetString(fields::kPassword);
    record.input.secretQuestionCode = cursor.GetInt(fields::kSecretQuestionCode);
    record.input.secretAnswer = cursor.GetString(fields::kSecretAnswer);
    return RowRead::Read;
}

_stClassInfo UnreadableClassRecord(const QString& archive) {
    static const QRegularExpression kClassFile(u"^class([0-9]+)_(.+)\\.zip$"_qs,
                                               QRegularExpression::CaseInsensitiveOption);
    _stClassInfo record;
    record.archivePath = archive;
    record.unreadable = true;
    const QRegularExpressionMatch named = kClassFile.match(QFileInfo(archive).fileName());
    if (named.hasMatch() && IsValidClassIdentity(named.captured(1).toInt(), named.captured(2))) {
        record.grade = named.captured(1).toInt();
        record.className = named.captured(2);
    }
    return record;
}

std::optional<QString> SetArchiveAside(const QString& archive) {
    const QString aside = u"%1.%2.damaged"_qs.arg(archive, QDateTime::currentDateTime().toString(u"yyyyMMddhhmmss"_qs));
    // A rename within the folder: the file is whole under one name or the other. One set aside in the same second
    // is never overwritten.
    if (!store::ChangeArchiveWhole(archive,
                                   [&] { return !QFileInfo::exists(aside) && QFile::rename(archive, aside); })) {
        return std::nullopt;
    }
    return aside;
}

bool RestoreClassArchive(const QString& backup) {
    _stClassCreateInfo record;
    if (!common::FileExists(backup)) {
        showError(kNoFileMessage);
        return false;
    }
    // Only a class archive becomes a class; its class name becomes part of a path, so it is checked first.
    if (!classdata::CheckArchiveDbCode(backup, kClassArchiveCode) ||
        ReadCreateInfoFromArchive(backup, record) != RowRead::Read ||
        !IsValidClassIdentity(record.input.grade, record.input.className)) {
        showError(kNotClassDatabaseMessage);
        return false;
    }
    bool copiedIn = true;
    const QString existing = *ClassArchivePath(record.input.grade, record.input.className);
    const bool registered = IsClassRegistered(record.input.grade, record.input.className);
    // An archive that holds the class, or another that lists it, is no archive to replace.
    if (registered && (!QFileInfo::exists(existing) || holdsClass(existing) ||
                       classListedBy(record.input.grade, record.input.className, existing))) {
        showError(kClassRegisteredMessage);
        return false;
    }
    // The class's own archive is damaged: it lists the class but holds no class settings, or it cannot be read at
    // all (cut short by a pulled stick or a full disk), so that it lists nothing. The backup of the class the file
    // is named after takes its place: the way back the login screen tells of such a file.
    if (registered || CheckArchiveInTheWay(existing) == ArchiveInTheWay::Unreadable) {
        if (!platform::fs::waitFileAccessible(existing)) {
            platform::notices::tell(QString::fromUtf16(kDatabaseLockedMessage), platform::notices::MessageButtons::Ok,
                                    platform::notices::MessageIcon::Stop);
            return false;
        }
        if (!ReplaceDamagedArchive(existing, backup)) {
            showError(kFileCopyFailedMessage);
            showError(kRestoreFailedMessage);
            return false;
        }
        record.id = 0;
        record.newArchivePath = existing;
        copiedIn = false;
    } else if (!CopyNewClassArchive(record, backup)) {
        showError(kRestoreFailedMessage);
        return false;
    }
    // A restore that fails from here takes a copy it brought in away again: the class list would show it though
    // the teacher was told the restore failed.
    const auto failed = [&] {
        if (copiedIn) {
            RemoveClassArchive(record.newArchivePath);
        }
        showError(kRestoreFailedMessage);
        return false;
    };
    if (!ClassInfoFromCreateInfo(record, SecretOrigin::Document)) {
        return failed();
    }
    bool idWritten = false;
    {
        const TransientDocument classXml(record.newArchivePath, documents::kClassXml);
        XmlTableCursor cursor;
        idWritten = classXml.Open(cursor) && cursor.UpdateInt(fields::kId, record.id, tables::kClassSetting, {}, true);
    }
    if (!idWritten) {
        return failed();
    }
    std::set<QString> added;
    return RestoreSpecialTeacherAccounts({&record.classInfo}, added);
}

}  // namespace accounts
