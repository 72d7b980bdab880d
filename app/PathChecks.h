#pragma once

#include <QString>

#include <optional>

namespace app {

// Checks of names and paths the user gives, with their fixed messages (caption "エラー").

// True only when the text from the path's last dot is exactly ".zip" or ".ZIP".
bool HasZipExtension(const QString& path);
// True when the path names an existing file (not a folder).
bool FileExists(const QString& path);
// The text from the path's last dot (the whole path when it has no dot after its first character); nullopt when it
// is longer than five characters.
std::optional<QString> GetExtensionText(const QString& path);
// The last component of a path with the separator before it ("/b.zip"); the whole path when it has no separator;
// nullopt when that is longer than 260 characters.
std::optional<QString> GetLastPathComponent(const QString& path);
// A folder chosen for output or class data: it exists and is no file-system root, or the user agrees to create it
// and it could be made.
bool CheckOutputFolder(const std::optional<QString>& folder);
// False for an empty name, telling the user when asked.
bool CheckFileNameEntered(const QString& name, bool showMessage);
// The 1-based position of the first character that is not printable ASCII other than space; 0 when there is none.
int FindNonGraphicAscii(const QString& text);
// True for an absolute or network folder path; otherwise the user is asked whether to keep it.
bool ConfirmFolderPathForm(const QString& path);
// False, after telling the user, for a path longer than the 220 characters a folder field takes.
bool CheckPathLength(const QString& path);
// True when a name holds none of the characters \ / : * ? " < > | % (file and class names).
bool IsValidFileName(const QString& name);
// True when a path holds a control character (a line break, a tab, NUL …). A folder name may hold one, but such a
// folder is refused: written into a settings file, it would break its line.
bool HasControlCharacter(const QString& path);

inline constexpr int kMaxFolderPathLength = 220;
inline constexpr int kMaxExtensionLength = 5;
inline constexpr int kMaxPathComponentLength = 260;
inline constexpr char16_t kEnterFolderMessage[] = u"フォルダ名を入力してください。";
inline constexpr char16_t kRootFolderMessage[] = u"ルートにクラスデータを置くことはできません。";
inline constexpr char16_t kCannotOutputMessage[] = u"このフォルダに出力することはできません。";
inline constexpr char16_t kCreateFolderCaption[] = u"フォルダ作成確認";
inline constexpr char16_t kCreateFolderQuestion[] = u"は存在しません。作成しますか？";
inline constexpr char16_t kCreateFolderFailedMessage[] =
    u"フォルダの指定が間違っているため，フォルダを作成できません。";
inline constexpr char16_t kEnterFileNameMessage[] = u"ファイル名を入力してください。";
inline constexpr char16_t kFolderFormMessage[] =
    u"フォルダ名の指定が正しくない可能性があります。\n\nローカルドライブ上のパスを指定する場合は，\n"
    u"/[フォルダ名(パス名)] \n\nネットワーク上のパスを指定する場合は，\n"
    u"//[ネットワークドライブ名/IPアドレス]/[フォルダ名(パス名)]\n\nの形式で指定する必要があります。\n\n\n"
    u"このまま設定をしてもよろしいですか？";
inline constexpr char16_t kControlCharacterMessage[] =
    u"フォルダのパスに改行などの制御文字が含まれているため，指定できません。\n別のフォルダを指定してください。";
inline constexpr char16_t kPathTooLongMessage[] =
    u"パス名，またはファイル名が長すぎます。\nフォルダ階層を浅くするか，ファイル名を短縮してください。";

}  // namespace app
