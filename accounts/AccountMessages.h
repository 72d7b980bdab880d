#pragma once

// The fixed texts the class list, the class settings, the context loaders and the accounts show.
namespace accounts {

inline constexpr char16_t kFolderLimitMessage[] =
    u"フォルダ数が読み込める上限数を超えています。\n読み込み済みのフォルダからクラスを表示します。";
inline constexpr char16_t kDuplicateClassMessage[] =
    u"指定されたフォルダに重複しているクラスがありました。\n最初に読み込んだクラスのみ表示します。";
inline constexpr char16_t kXmlNotFoundMessage[] = u"XMLが存在しませんでした。";
inline constexpr char16_t kClassXmlUnreadableMessage[] =
    u"クラスXMLが読み取れません。\nデータが破損しているか，ファイルが見つかりません。";
inline constexpr char16_t kDatabaseMissingExitMessage[] = u"データベースが存在しなかったため終了します。";

}  // namespace accounts
