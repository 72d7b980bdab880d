#include "accounts/CDbClassCreate.h"

#include "accounts/AccountNames.h"
#include "accounts/ApplicationState.h"
#include "accounts/ClassCreationTexts.h"
#include "accounts/ClassRegistration.h"
#include "accounts/MasterImports.h"
#include "accounts/StoredSecret.h"
#include "accounts/TransientDocument.h"
#include "app/PathChecks.h"
#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/MessageCaptions.h"
#include "common/RunMode.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/StoredPath.h"
#include "platform/notices/Notices.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "settings/CTestSettings.h"
#include "settings/SettingsFileContents.h"
#include "settings/TestDataNames.h"
#include "settings/UnitTables.h"
#include "store/ArchiveBuilds.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"
#include "store/GetDocument.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreNames.h"
#include "store/WholeArchive.h"
#include "store/XmlTableCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace accounts {

namespace {

using store::XmlTableCursor;

constexpr int kDbClassCreateClassArchiveCode = 11;

const QString& kHeartCheckTable = store::classxml::kHeartCheckTable;
const QString& kMoralUnitsTable = store::classxml::kMoralUnitsTable;

void showError(const char16_t* message) {
    platform::notices::tell(QString::fromUtf16(message), QString::fromUtf16(common::kErrorCaption));
}

void showInterrupted() {
    platform::notices::tell(QString::fromUtf16(kCreationInterruptedMessage));
}

// Every document the store may hold of a class archive.
void forgetArchive(const QString& archive) {
    store::ForgetArchive(archive);
    store::MyXmlRWApp::DeleteTempZip(archive);
}

// A new class archive built under a name of its own beside its final one, whose lock it holds from before the file
// exists until the file is gone or has its final name: the start's clean-up leaves it alone while it is built and
// removes it when a kill cut the creation short. It takes the final name when it is complete and is removed on every
// other way out.
class ArchiveBuild {
public:
    explicit ArchiveBuild(QString finalPath)
        : m_final(std::move(finalPath)), m_name(store::ReserveArchiveBuild(m_final)) {}
    ~ArchiveBuild() {
        if (!m_name) {
            return;
        }
        if (!m_committed) {
            forgetArchive(m_name->path);
            QFile::remove(m_name->path);
        }
    }
    ArchiveBuild(const ArchiveBuild&) = delete;
    ArchiveBuild& operator=(const ArchiveBuild&) = delete;

    // The archive to build, copied from the source; false, after telling, when it could not be.
    bool Begin(const QString& source) {
        if (!m_name || !platform::fs::copyFileReplacing(source, m_name->path)) {
            showError(kFileCopyFailedMessage);
            return false;
        }
        return true;
    }

    QString path() const { return m_name ? m_name->path : QString(); }

    // Puts the archive in place; false, after telling, when it could not be moved there.
    bool Commit() {
        forgetArchive(m_name->path);
        store::MyXmlRWApp::DeleteTempZip(m_final);
        if (!store::ChangeArchiveWhole(m_final,
                                       [&] { return platform::fs::moveFileReplacing(m_name->path, m_final); }) ||
            !platform::fs::syncFolder(QFileInfo(m_final).absolutePath())) {
            showError(kFileCopyFailedMessage);
            return false;
        }
        m_committed = true;
        return true;
    }

private:
    QString m_final;
    std::optional<store::ArchiveBuildName> m_name;
    bool m_committed = false;
};

// The checks of a new class's archive name: false, after the message, when the class is registered, when a file of
// that name holds a class or cannot be read. Sets the record's ID to 0 and its new archive path.
bool checkNewClassArchive(_stClassCreateInfo& record) {
    record.id = 0;
    const std::optional<QString> target = ClassArchivePath(record.input.grade, record.input.className);
    if (!target) {
        showError(kInvalidClassMessage);
        return false;
    }
    if (IsClassRegistered(record.input.grade, record.input.className)) {
        showError(kClassRegisteredMessage);
        return false;
    }
    record.newArchivePath = *target;
    // A file of the name without a class row is a leftover that may go; one that cannot be read is kept.
    if (const ArchiveInTheWay found = CheckArchiveInTheWay(*target);
        found == ArchiveInTheWay::Unreadable || found == ArchiveInTheWay::Taken) {
        showError(kClassArchiveExistsMessage);
        return false;
    }
    return true;
}

QString storedFolder(const QString& absolute, const QString& relative) {
    return platform::fs::toStoredPath(common::runMode().variant == common::Variant::SharedSystemFolder ? absolute
                                                                                                       : relative);
}

QString flag(bool on) {
    return on ? u"1"_qs : u"0"_qs;
}

}  // namespace

bool CopyNewClassArchive(_stClassCreateInfo& record, const QString& source) {
    if (!checkNewClassArchive(record)) {
        return false;
    }
    // Copied straight to its name, the class replaces a leftover there whole.
    if (!store::ChangeArchiveWhole(record.newArchivePath,
                                   [&] { return platform::fs::copyFileReplacing(source, record.newArchivePath); })) {
        showError(kFileCopyFailedMessage);
        return false;
    }
    return true;
}

bool ClassInfoFromCreateInfo(_stClassCreateInfo& record, SecretOrigin origin) {
    const _stClassInputInfo& input = record.input;
    const std::optional<QString> password = SecretFormOf(input.password, origin);
    const std::optional<QString> answer = SecretFormOf(input.secretAnswer, origin);
    if (!password || !answer) {
        return false;
    }
    _stClassInfo& info = record.classInfo;
    info = {};
    info.id = record.id;
    info.grade = input.grade;
    info.className = platform::text::cutCharacters(input.className, kClassNameLength);
    info.teacherName = platform::text::cutCharacters(input.teacherName, kAccountNameLength);
    info.archivePath = record.newArchivePath;
    info.password = *password;
    info.secretQuestionCode = StoredQuestionCode(input.secretQuestionCode, *answer);
    info.secretAnswer = *answer;
    return true;
}

bool WriteClassSettingRow(XmlTableCursor& cursor, const _stClassCreateInfo& record, bool settingsFileMode) {
    const _stClassInfo& info = record.classInfo;
    const common::DataPaths& paths = common::GetConfig().dataPaths();
    if (settingsFileMode) {
        // The file's grade, terms and levels stay; the class becomes the new one. Its saving and backups are this
        // computer's, as a new class's: a colleague's file names folders of the colleague's computer.
        bool written = cursor.UpdateInt(fields::kId, record.id, tables::kClassSetting);
        written = cursor.Update(fields::kDefaultSave, flag(true), tables::kClassSetting) && written;
        written = cursor.Update(fields::kAutoBackup, flag(true), tables::kClassSetting) && written;
        written = cursor.Update(fields::kAutoBackupFolder,
                                storedFolder(paths.autoBackupFolder, paths.autoBackupFolderRelative),
                                tables::kClassSetting) &&
                  written;
        written =
            cursor.Update(fields::kExternalClassFolder, storedFolder(paths.outsideFolder, paths.outsideFolderRelative),
                          tables::kClassSetting) &&
            written;
        written = cursor.Update(fields::kClassName, info.className, tables::kClassSetting) && written;
        written = cursor.Update(fields::kTeacherName, info.teacherName, tables::kClassSetting) && written;
        written = cursor.Update(fields::kPassword, info.password, tables::kClassSetting) && written;
        written =
            cursor.UpdateInt(fields::kSecretQuestionCode, info.secretQuestionCode, tables::kClassSetting) && written;
        return cursor.Update(fields::kSecretAnswer, info.secretAnswer, tables::kClassSetting) && written;
    }
    cursor.AddAttributeInt(fields::kId, record.id);
    cursor.AddFieldInt(fields::kId, record.id);
    cursor.AddFieldInt(fields::kGrade, info.grade);
    cursor.AddField(fields::kClassName, info.className);
    cursor.AddField(fields::kTeacherName, info.teacherName);
    cursor.AddField(fields::kPassword, info.password);
    cursor.AddFieldInt(fields::kSecretQuestionCode, info.secretQuestionCode);
    cursor.AddField(fields::kSecretAnswer, info.secretAnswer);
    cursor.AddFieldInt(fields::kTermDivision, record.termDivision);
    cursor.AddFieldInt(fields::kEvaluationLevels, record.evaluationLevels);
    cursor.AddField(fields::kDefaultSave, flag(true));
    cursor.AddField(fields::kAutoBackup, flag(true));
    cursor.AddField(fields::kAutoBackupFolder, storedFolder(paths.autoBackupFolder, paths.autoBackupFolderRelative));
    cursor.AddField(fields::kExternalClassFolder, storedFolder(paths.outsideFolder, paths.outsideFolderRelative));
    return cursor.Insert({}, {}, tables::kClassSetting);
}

bool WriteInitialApplicationState(XmlTableCursor& cursor) {
    bool written = InsertDefaultApplicationState(cursor);
    // A settings file brings the rows of the class it came from: one row each is what a class has.
    for (const QString& table : {kHeartCheckTable, kMoralUnitsTable}) {
        written =
            cursor.DeleteRows(table, platform::xml::attributeCondition(fields::kSubjectCode, kMoralSubject)) && written;
        cursor.AddAttributeInt(fields::kSubjectCode, kMoralSubject);
        cursor.AddFieldInt(table, 1);
        written = cursor.Insert({}, {}, table) && written;
    }
    return written;
}

bool InitTakeOutState(XmlTableCursor& cursor) {
    if (!cursor.Select(tables::kSubjectKinds, {}, true)) {
        return false;
    }
    bool any = false;
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const QString code = cursor.GetStringAt(0);
        cursor.AddAttribute(fields::kSubjectCode, code);
        cursor.AddField(fields::kSubjectCode, code);
        cursor.AddField(fields::kOutside, u"0"_qs);
        cursor.AddField(fields::kTakenOutAt, {});
        cursor.AddField(fields::kDestination, {});
        cursor.AddRow();
        any = true;
    }
    return !any || cursor.InsertRows({}, {}, tables::kTakeOut);
}

void CDbClassCreate::ReadSettingsFileClassSetting(_stClassCreateInfo& record, XmlTableCursor& cursor) {
    if (cursor.Select(tables::kClassSetting) && cursor.HasRow()) {
        record.termDivision = cursor.GetInt(fields::kTermDivision);
        record.evaluationLevels = cursor.GetInt(fields::kEvaluationLevels);
        record.defaultSave = cursor.GetBool(fields::kDefaultSave);
        record.autoBackup = cursor.GetBool(fields::kAutoBackup);
        record.autoBackupFolder = cursor.GetString(fields::kAutoBackupFolder).left(kStoredFolderLength);
        record.externalClassFolder = cursor.GetString(fields::kExternalClassFolder).left(kStoredFolderLength);
    }
    m_units.clear();
    if (!cursor.Select(tables::kUnits, {}, true)) {
        return;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        SettingsFileUnit unit;
        unit.unitCode = cursor.GetStringAt(store::classxml::kUnitCodeAt).left(kUnitCodeLength);
        unit.baseUnitCode = cursor.GetStringAt(store::classxml::kUnitBaseCodeAt).left(kUnitCodeLength);
        unit.subjectCode = cursor.GetIntAt(store::classxml::kUnitSubjectAt);
        unit.selfMade = cursor.GetBoolAt(store::classxml::kUnitSelfMadeAt);
        unit.subTest = cursor.GetBoolAt(store::classxml::kUnitSubTestAt);
        m_units[unit.unitCode] = unit;
    }
}

bool CDbClassCreate::CreateClass(_stClassCreateInfo& record) {
    m_settingsFileMode = false;
    if (!record.testSettings) {
        showError(kTestsNotWrittenMessage);
        return false;
    }
    if (!checkNewClassArchive(record)) {
        return false;
    }
    ArchiveBuild build(record.newArchivePath);
    if (!build.Begin(common::GetClassTemplateArchivePath())) {
        return false;
    }
    XmlTableCursor cursor;
    if (!ClassInfoFromCreateInfo(record, SecretOrigin::Typed) ||
        !classdata::OpenDocument(cursor, build.path(), documents::kClassXml)) {
        showInterrupted();
        return false;
    }
    try {
        if (!WriteClassSettingRow(cursor, record, false) || !WriteInitialApplicationState(cursor) ||
            !classdata::WriteDbCode(build.path(), kDbClassCreateClassArchiveCode)) {
            throw store::CExceptionAppDb{};
        }
        ImportMasterTables(cursor);
        // A class whose tests could not all be written is no class: it is not registered, so nobody could open it.
        if (!record.testSettings->ApplyToClass(cursor, record.input.grade, record.evaluationLevels,
                                               record.termDivision)) {
            showError(kTestsNotWrittenMessage);
            return false;
        }
        // The save routine has said why a save failed.
        if (!RegisterClassInfo(record, false, build.path()) || !cursor.Save()) {
            return false;
        }
    } catch (const store::CExceptionAppDb&) {
        showInterrupted();
        return false;
    }
    return build.Commit();
}

bool CDbClassCreate::CreateClassFromSettingsFile(_stClassCreateInfo& record) {
    m_settingsFileMode = true;
    const QString source = record.input.settingsFilePath.left(kStoredFolderLength);
    // The class is built from the template and takes in only what a settings file carries: a file of an older
    // release held the other class's pupils' data and special-subject teachers' documents besides.
    if (!checkNewClassArchive(record)) {
        return false;
    }
    ArchiveBuild build(record.newArchivePath);
    if (!build.Begin(common::GetClassTemplateArchivePath())) {
        return false;
    }
    const int grade = record.input.grade;
    try {
        XmlTableCursor cursor;
        if (!ClassInfoFromCreateInfo(record, SecretOrigin::Typed) ||
            !settings::CopySettingsFileContents(source, build.path()) ||
            !classdata::OpenDocument(cursor, build.path(), documents::kClassXml)) {
            throw store::CExceptionAppDb{};
        }
        ReadSettingsFileClassSetting(record, cursor);
        if (!WriteInitialApplicationState(cursor) || !WriteClassSettingRow(cursor, record, true) ||
            !InitTakeOutState(cursor)) {
            throw store::CExceptionAppDb{};
        }
        XmlTableCursor termEnd;
        if (!classdata::OpenDocument(termEnd, common::GetBaseArchivePath(), settings::kTermEndMasterName)) {
            throw store::CExceptionAppDb{};
        }
        // Without sentences of its tests the class still works; the teacher can fill them in later.
        ImportTermEndOpinions(build.path(), record.termDivision, grade, record.evaluationLevels, termEnd);
        const std::optional<QString> sentenceMaster = common::GetUnitSentenceMasterFileName(grade);
        XmlTableCursor unitSentences;
        if (!sentenceMaster || !classdata::OpenDocument(unitSentences, common::GetBaseArchivePath(), *sentenceMaster)) {
            throw store::CExceptionAppDb{};
        }
        ImportUnitOpinions(cursor, *this, unitSentences, record.evaluationLevels);
        if (!classdata::WriteDbCode(build.path(), kDbClassCreateClassArchiveCode)) {
            throw store::CExceptionAppDb{};
        }
        // The file's own class rows go: the class teacher's row of the new class replaces them.
        if (!RegisterClassInfo(record, true, build.path()) || !cursor.Save()) {
            return false;
        }
    } catch (const store::CExceptionAppDb&) {
        showInterrupted();
        return false;
    }
    return build.Commit();
}

}  // namespace accounts
