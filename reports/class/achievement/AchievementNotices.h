#pragma once

#include <QString>

namespace reports {

// How far a long build of the achievement services has come, through the progress display the program installs;
// and the messages told for them: the logout messages travel with store::CExceptionAppDb to the screen's guard.

void ShowAchievementProgress(int percent, const QString& text);

inline constexpr char16_t kDatabaseOpenFailedMessage[] = u"データベースファイルが開けないためログアウトします。";
inline constexpr char16_t kUnrecoverableMessage[] =
    u"データの処理中に継続不可能なエラーが発生したためログアウトします。";
inline constexpr char16_t kOtherClassUnreadableMessage[] =
    u"集計対象に設定された他クラスのデータベースファイルが開けませんでした。\n"
    u"集計対象を正常に設定する場合は，再度ログインしてください。";
inline constexpr char16_t kBuildingReportText[] = u"帳票を作成しています...";

}  // namespace reports
