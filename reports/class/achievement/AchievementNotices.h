#pragma once

#include <QString>

#include <functional>

namespace reports {

// What the achievement services tell the user, and how far a long build has come. The services call these two
// functions only, so that where the words go can change in one place: a message goes through the program's prompt
// seam as a box with an OK button and no icon; progress goes to what the program installed (the main frame's
// status bar), or nowhere.

void TellAchievementMessage(const QString& text);

using AchievementProgress = std::function<void(int percent, const QString& text)>;
void ShowAchievementProgress(int percent, const QString& text);
// The program installs the main frame's progress display; tests install a recorder. Empty shows nothing.
void InstallAchievementProgress(AchievementProgress progress);

inline constexpr char16_t kDatabaseOpenFailedMessage[] = u"データベースファイルが開けないためログアウトします。";
inline constexpr char16_t kUnrecoverableMessage[] =
    u"データの処理中に継続不可能なエラーが発生したためログアウトします。";
inline constexpr char16_t kOtherClassUnreadableMessage[] =
    u"集計対象に設定された他クラスのデータベースファイルが開けませんでした。\n"
    u"集計対象を正常に設定する場合は，再度ログインしてください。";
inline constexpr char16_t kBuildingReportText[] = u"帳票を作成しています...";

}  // namespace reports
