#pragma once

#include "accounts/ClassInfo.h"

#include <QString>

namespace settings {
class CTestSettings;
}

namespace accounts {

// What the new-class wizard's first page collected. Passwords and the answer are as typed; the writers store their
// hashes.
struct _stClassInputInfo {
    int grade = 1;                 // 1-6
    QString className;             // 組
    QString teacherName;           // 担任氏名
    QString password;              // パスワード
    QString passwordConfirmation;  // the password typed again
    int secretQuestionCode = 0;    // 0: no secret question
    QString secretAnswer;          // 秘密の答え
    QString settingsFilePath;      // the class settings file the class is copied from; empty for a new one
};

// The class-creation record: the wizard fills the input, the term division, the evaluation levels and the test
// settings; the creation service fills and uses the rest. A restore of a backup fills one of its own.
struct _stClassCreateInfo {
    _stClassInfo classInfo;  // the class as listed, from the input once its archive is copied
    _stClassInputInfo input;
    int termDivision = 0;      // 期区分: 2 or 3 terms
    int evaluationLevels = 0;  // 評価段階: 3 or 5 levels
    int id = 0;                // ID of the クラス設定 row
    QString newArchivePath;    // the class archive being made
    // Read from a class settings file.
    bool defaultSave = false;     // デフォルトセーブフラグ
    bool autoBackup = false;      // 自動バックアップフラグ
    QString autoBackupFolder;     // 自動バックアップフォルダパス, up to 260
    QString externalClassFolder;  // 外部クラスDB保存フォルダパス, up to 260
    // The tests a class made from the template gets; not owned.
    settings::CTestSettings* testSettings = nullptr;
};
inline constexpr int kStoredFolderLength = 260;

}  // namespace accounts
