#pragma once

#include "accounts/ClassInfo.h"
#include "accounts/RowRead.h"
#include "accounts/StoredSecret.h"
#include "classcontext/ClassRecords.h"

#include <QString>

namespace accounts {

// A class's own settings: the row of クラス設定 in its "class.xml" and the class teacher's row of クラス情報 in its
// "mini_class.xml", kept in step by the writers below.

// What the writers write, by number; WriteClassSetting and UpdateMiniClassItems agree on 1, 3 and 4.
enum ClassSettingItem {
    kItemTeacherName = 1,
    kItemArchivePath = 2,  // クラス情報 only
    kItemSecretQuestion = 3,
    kItemPassword = 4,
    kItemAutoBackup = 5,        // クラス設定 only
    kItemAutoBackupFolder = 6,  // クラス設定 only
    kItemDefaultSave = 7,       // クラス設定 only
};

// Reads クラス設定 into the record (a later row overwrites an earlier one). The backup folder is the data folder's
// "AutoBackUp" on removable media and when taken out; both folders come back whole. Unreadable: "class.xml" cannot
// be read, after "XMLが存在しなかったためログアウトします。".
RowRead ReadClassSetting(const QString& archive, classcontext::_stClassSetting& setting);
RowRead ReadOpenClassSetting(classcontext::_stClassSetting& setting);

// Writes the item (the text is the new password or secret answer, stored as its hash) into the row with the
// record's ID and saves "class.xml" (also when no row matched). 1 when saved; 0 when it could not be read (after
// the logout message) or not saved (after the save's own message, nothing of it left in the loaded document).
[[nodiscard]] int WriteClassSetting(const QString& archive, const classcontext::_stClassSetting& setting,
                                    const QString& text, int item);

// Writes the item of each record into the class teacher's row of the archive's "mini_class.xml", saves it and lets
// the store forget it. A password or secret answer is what the user typed unless the origin says it was read from a
// document. 1 when saved, 0 when it could not be read or saved.
[[nodiscard]] int UpdateMiniClassItems(const QString& archive, const ClassRecords& records, int item,
                                       SecretOrigin origin = SecretOrigin::Typed);
[[nodiscard]] int UpdateMiniClassItem(const QString& archive, const _stClassInfo& record, int item,
                                      SecretOrigin origin = SecretOrigin::Typed);
[[nodiscard]] int UpdateOpenClassMiniItem(const _stClassInfo& record, int item,
                                          SecretOrigin origin = SecretOrigin::Typed);

// The path from its last separator on, separator included ("/b.zip"), or with the strip flag without any
// separator ("b.zip"); a path without a separator whole.
QString GetFileNameFromPath(const QString& path, bool strip);
// The path before its last separator; empty when it has none.
QString GetFolderFromPath(const QString& path);

}  // namespace accounts
