#pragma once

#include <QString>

namespace totals {

// One row of 学年集計設定: a class of the grade and whether and where it takes part. A row is named by its 組 and
// 同PC登録 together, since a class of this installation and an imported class may share a 組.
struct GradeTotalClassRow {
    int rank = 0;           // ランク, from 1
    QString className;      // 組, up to 5
    bool used = false;      // 使用フラグ
    bool ownClass = false;  // 自クラス
    bool samePc = false;    // 同PC登録: the archive lies in this installation's data folder
    QString archivePath;  // 外部クラスDBファイル名 (native); for an imported class its copy in the external folder
};

// A subject the result lists offer.
struct GradeTotalSubject {
    int subjectCode = 0;  // 教科コード
    QString name;         // 教科名, up to 8
};
inline constexpr int kSubjectNameLength = 8;

}  // namespace totals
