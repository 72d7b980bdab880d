#pragma once

// The fixed texts of class creation and class restore (caption "エラー" unless said otherwise).
namespace accounts {

inline constexpr char16_t kClassRegisteredMessage[] = u"このクラスは既に登録されています。";
inline constexpr char16_t kClassArchiveExistsMessage[] = u"クラスのデータファイルが既に存在しています。";
inline constexpr char16_t kFileCopyFailedMessage[] = u"ファイルのコピーに失敗しました。\r\n";
// The framework's message box, captioned with the program's title.
inline constexpr char16_t kCreationInterruptedMessage[] = u"XMLが存在しなかったため処理を中断します。";
inline constexpr char16_t kInvalidClassMessage[] = u"学年または組名が正しくないため，クラスを作成できません。";
inline constexpr char16_t kTestsNotWrittenMessage[] =
    u"テストの設定を書き込めなかったため，クラスを作成できませんでした。";

inline constexpr char16_t kNoFileMessage[] = u"ファイルがありません。";
inline constexpr char16_t kNotClassDatabaseMessage[] = u"ファイルを開くことができないか，不正なデータベースです。";
// Error icon, the program's title as caption.
inline constexpr char16_t kDatabaseLockedMessage[] = u"データベースファイルがロックされているため，削除できません。";
inline constexpr char16_t kRestoreFailedMessage[] = u"クラスデータの復元に失敗しました。";

}  // namespace accounts
