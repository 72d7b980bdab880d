#pragma once

#include "accounts/ClassCreateInfo.h"
#include "accounts/StoredSecret.h"
#include "store/ClassValues.h"

#include <QString>

#include <map>

namespace store {
class XmlTableCursor;
}

namespace accounts {

// A unit of a class settings file, as the standard unit sentences of a new class need it.
struct SettingsFileUnit {
    QString unitCode;      // 単元コード, up to 12
    QString baseUnitCode;  // BaseDB単元コード, up to 12
    int subjectCode = 0;   // 教科コード
    bool selfMade = false;
    bool subTest = false;
};
using store::classxml::kUnitCodeLength;

// The class-creation service that makes a new class archive in the data folder: from the class template with the
// wizard's settings, the masters and the chosen tests, or as a copy of a class settings file. The archive is built
// beside its final name (store/ArchiveBuilds.h) and put in place only when it is complete: a creation that fails
// leaves nothing in the data folder, and one a kill cut short nothing after the next start. The main frame owns one
// for the whole run.
class CDbClassCreate {
public:
    CDbClassCreate() = default;
    CDbClassCreate(const CDbClassCreate&) = delete;
    CDbClassCreate& operator=(const CDbClassCreate&) = delete;

    // From "ClassXMLTemp.zip": the record's class settings, the initial application state, the master tables and
    // the tests of the record's test settings. False, after telling why, when no class was made.
    bool CreateClass(_stClassCreateInfo& record);
    // From the class settings file the record names: its tests, units and settings, the new class's identity, an
    // application state, the take-out state and the standard sentences. False, after telling why, when no class
    // was made.
    bool CreateClassFromSettingsFile(_stClassCreateInfo& record);

    // The term division, evaluation levels and backup settings of a "class.xml" copied from a settings file into
    // the record, and its units into the unit map.
    void ReadSettingsFileClassSetting(_stClassCreateInfo& record, store::XmlTableCursor& cursor);

    // True while a creation from a settings file runs (and after it, until the next creation).
    bool settingsFileMode() const { return m_settingsFileMode; }
    // The units of the last settings file read, by 単元コード.
    const std::map<QString, SettingsFileUnit>& unitMap() const { return m_units; }

private:
    bool m_settingsFileMode = false;
    std::map<QString, SettingsFileUnit> m_units;
};

// The duplicate checks, then the copy of the source to the record's class archive: false, after the message, when the
// class is registered, when a file of that name holds a class or cannot be read, or when the copy fails. Sets the
// record's ID to 0 and its new archive path.
bool CopyNewClassArchive(_stClassCreateInfo& record, const QString& source);

// The record's class record from its input: ID, grade, names, the new archive, the secret question and the stored
// forms of the password and the answer (their hashes; the input holds what was typed, or what a class archive holds
// when a class is restored). False when a hash cannot be made.
bool ClassInfoFromCreateInfo(_stClassCreateInfo& record, SecretOrigin origin);

// クラス設定 of a new "class.xml": a new row from the template, or, in settings-file mode, the identity of the new
// class written over the file's row, with this computer's save and backup settings. Not saved.
bool WriteClassSettingRow(store::XmlTableCursor& cursor, const _stClassCreateInfo& record, bool settingsFileMode);
// The application state of a new class and its moral-education rows (ハートチェック出力文字数20文字, 道徳単元有り),
// which replace any the document has. Not saved.
bool WriteInitialApplicationState(store::XmlTableCursor& cursor);
// One 持出し状態 row per subject of the document's 教科種類, none taken out. Not saved.
bool InitTakeOutState(store::XmlTableCursor& cursor);

}  // namespace accounts
