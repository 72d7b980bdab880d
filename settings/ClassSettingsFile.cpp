#include "settings/ClassSettingsFile.h"

#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "platform/fs/AtomicFile.h"
#include "store/ClassXml.h"
#include "store/MiniClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreNames.h"
#include "store/XmlTableCursor.h"

#include <QFile>

namespace settings {

namespace {

namespace classxml = store::classxml;

// The per-pupil and per-run tables a settings file leaves empty.
const QStringList kEmptiedTables = {
    classxml::kApplicationStateTable,   classxml::kPupilUnitSentence1Table,
    classxml::kPupilUnitSentence2Table, classxml::kPupilTermSentence1Table,
    classxml::kPupilTermSentence2Table, classxml::kUnitAbsenceTable,
    classxml::kUnitScoreTable,          classxml::kAttitudeItemTable,
    classxml::kAttitudeOverallTable,    classxml::kRosterTable,
    classxml::kGradeTotalTable,         classxml::kTermSentenceTable,
    classxml::kUnitSentenceTable,       classxml::kTakeOutTable,
    classxml::kRecordEvaluationTable,   classxml::kRecordLockTable,
    classxml::kPortfolioTable,          classxml::kMoralOverallTable,
    classxml::kSupportSubjectTable,     classxml::kSupportViewpointTable,
    classxml::kPupilOpinionTable,       classxml::kScreenSettingsTable,
};

const QString& kClassSettingTable = classxml::kClassSettingTable;
const QString& kClassInfoTable = store::miniclass::kClassInfoTable;
const QString& kMiniClassXml = store::miniclass::kDocument;

// The file goes to other classes: it carries nobody's password or secret answer.
bool dropSecrets(store::XmlTableCursor& classXml, store::XmlTableCursor& classList) {
    const bool cleared = classXml.Update(classxml::kPasswordField, {}, kClassSettingTable) &&
                         classXml.Update(classxml::kSecretAnswerField, {}, kClassSettingTable);
    return classList.Delete(kClassInfoTable, {}) && cleared;
}

void forget(const QString& archive) {
    for (const QString& xml : {classxml::kDocument, kMiniClassXml, store::kCommonXml}) {
        store::MyXmlRWApp::ReleaseXML(archive, xml);
    }
}

}  // namespace

SettingsFileWrite WriteClassSettingsFile(const QString& classArchive, const QString& path) {
    if (!platform::fs::copyFileReplacing(classArchive, path)) {
        return SettingsFileWrite::CopyFailed;
    }
    bool written = classdata::WriteDbCode(path, kSettingsFileDbCode);
    {
        store::XmlTableCursor classXml;
        store::XmlTableCursor classList;
        written = written && classdata::OpenDocument(classXml, path, classxml::kDocument) &&
                  classdata::OpenDocument(classList, path, kMiniClassXml);
        if (written) {
            written = store::DeleteAllRowsOfTables(kEmptiedTables, classXml) && dropSecrets(classXml, classList) &&
                      classXml.Save() && classList.Save();
        }
    }
    forget(path);
    // Half a settings file would hand out the pupils' names and scores.
    if (!written) {
        QFile::remove(path);
        return SettingsFileWrite::NotSaved;
    }
    return SettingsFileWrite::Written;
}

}  // namespace settings
