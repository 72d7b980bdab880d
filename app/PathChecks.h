#pragma once

#include <QString>

#include <optional>

namespace app {

// Checks of names and paths the user gives that tell the user, with their fixed messages (caption "エラー"); the
// checks that need no window are in common/PathNames.h.

// A folder chosen for output or class data: it exists and is no file-system root, or the user agrees to create it
// and it could be made.
bool CheckOutputFolder(const std::optional<QString>& folder);
// False for an empty name, telling the user when asked.
bool CheckFileNameEntered(const QString& name, bool showMessage);
// True for an absolute or network folder path (common::IsAbsoluteFolderPath); otherwise false after telling the
// user the forms a folder takes.
bool CheckFolderPathForm(const QString& path);
// False, after telling the user, for a path longer than the 220 characters a folder field takes.
bool CheckPathLength(const QString& path);

inline constexpr int kMaxFolderPathLength = 220;
inline constexpr char16_t kEnterFolderMessage[] = u"フォルダ名を入力してください。";
inline constexpr char16_t kRootFolderMessage[] = u"ルートにクラスデータを置くことはできません。";
inline constexpr char16_t kCannotOutputMessage[] = u"このフォルダに出力することはできません。";
inline constexpr char16_t kCreateFolderCaption[] = u"フォルダ作成確認";
inline constexpr char16_t kCreateFolderQuestion[] = u"は存在しません。作成しますか？";
inline constexpr char16_t kCreateFolderFailedMessage[] =
    u"フォルダの指定が間違っているため，フォルダを作成できません。";
inline constexpr char16_t kEnterFileNameMessage[] = u"ファイル名を入力してください。";
inline constexpr char16_t kFolderFormMessage[] =
    u"フォルダ名の指定が正しくありません。\n\nローカルドライブ上のパスを指定する場合は，\n"
    u"/[フォルダ名(パス名)] \n\nネットワーク上のパスを指定する場合は，\n"
    u"//[ネットワークドライブ名/IPアドレス]/[フォルダ名(パス名)]\n\nの形式で指定する必要があります。";
inline constexpr char16_t kControlCharacterMessage[] =
    u"フォルダのパスに改行などの制御文字が含まれているため，指定できません。\n別のフォルダを指定してください。";
inline constexpr char16_t kPathTooLongMessage[] =
    u"パス名，またはファイル名が長すぎます。\nフォルダ階層を浅くするか，ファイル名を短縮してください。";

}  // namespace app
