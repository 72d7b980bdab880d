#include "settings/ClassSettingsFile.h"

#include "classdata/ClassArchiveQueries.h"
#include "classdata/DocumentAccess.h"
#include "platform/fs/AtomicFile.h"
#include "settings/TestDataNames.h"
#include "store/ClassXml.h"
#include "store/MiniClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreNames.h"
#include "store/XmlTableCursor.h"

#include <QFile>

namespace settings {

namespace {

// The per-pupil and per-run tables a settings file leaves empty.
const QStringList kEmptiedTables = {
    u"アプリケーション状態"_qs,
    kPupilUnitSentence1Table,
    kPupilUnitSentence2Table,
    kPupilTermEndSentence1Table,
    kPupilTermEndSentence2Table,
    kUnitAbsenceTable,
    kUnitScoreTable,
    kUnitAttitudeTable,
    kUnitAttitudeTotalTable,
    u"名簿"_qs,
    u"学年集計設定"_qs,
    kTermEndSentenceTable,
    kUnitSentenceTable,
    u"持出し状態"_qs,
    kRecordEvaluationTable,
    kRecordLockTable,
    u"ポートフォリオ所見"_qs,
    u"道徳総評価"_qs,
    u"校務支援連携教科"_qs,
    u"校務支援連携観点"_qs,
    u"児童所見"_qs,
    u"画面設定値"_qs,
};

const QString& kClassSettingTable = store::classxml::kClassSettingTable;
const QString& kClassInfoTable = store::miniclass::kClassInfoTable;
const QString& kMiniClassXml = store::miniclass::kDocument;

// The file goes to other classes: it carries nobody's password or secret answer.
bool dropSecrets(store::XmlTableCursor& classXml, store::XmlTableCursor& classList) {
    const bool cleared = classXml.Update(u"パスワード"_qs, {}, kClassSettingTable) &&
                         classXml.Update(u"秘密の答え"_qs, {}, kClassSettingTable);
    return classList.Delete(kClassInfoTable, {}) && cleared;
}

void forget(const QString& archive) {
    for (const QString& xml : {kClassXmlName, kMiniClassXml, store::kCommonXml}) {
        store::MyXmlRWApp::ReleaseXML(archive, xml);
    }
}

}  // namespace

SettingsFileWrite WriteClassSettingsFile(const QString& classArchive, const QString& path) {
    if (!platform::fs::copyFileReplacing(classArchive, path)) {
        return SettingsFileWrite::CopyFailed;
    }
    bool written = store::WriteDbCode(path, kSettingsFileDbCode);
    {
        store::XmlTableCursor classXml;
        store::XmlTableCursor classList;
        written = written && store::OpenDocument(classXml, path, kClassXmlName) &&
                  store::OpenDocument(classList, path, kMiniClassXml);
        if (written) {
            store::DeleteAllRowsOfTables(kEmptiedTables, classXml);
            written = dropSecrets(classXml, classList) && classXml.Save() && classList.Save();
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
