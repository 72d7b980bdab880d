#pragma once

// Deleting a class (dialog 8049 and the login screen's steps around it) and restoring one from a backup (dialog
// 138): controls and texts.
namespace accounts::classdelete {

inline constexpr int kDeleteDialog = 8049;
inline constexpr int kDeleteGroup = 7061;
inline constexpr int kDeletePasswordCaption = 7065;
inline constexpr int kDeletePassword = 7063;
inline constexpr int kDeleteExplanation = 7064;
inline constexpr int kDeleteButton = 7062;
inline constexpr int kDeleteCancelButton = 7066;

inline constexpr int kRestoreDialog = 138;
inline constexpr int kRestoreGroup = 3042;
inline constexpr int kRestorePathCaption = 3046;
inline constexpr int kRestorePath = 3043;
inline constexpr int kRestoreBrowseButton = 3044;
inline constexpr int kRestoreExplanation = 3045;
inline constexpr int kRestoreButton = 7083;
inline constexpr int kRestoreCancelButton = 7084;

inline constexpr int kClassArchiveDbCode = 11;

// The delete, in the login screen.
inline constexpr char16_t kClassMissingQuestion[] =
    u"指定されたクラスデータが見つかりません。\nこのクラスをリストから削除してもよろしいですか？";
inline constexpr char16_t kRemoveFromListCaption[] = u"削除の確認";
inline constexpr char16_t kFirstConfirmation[] =
    u"%1年%"
    u"2組を削除します。\r\n削除すると，入力したデータも消えます。\r\n一度削除したクラスは復活させることができません。"
    u"\r\n自動バックアップファイルがあった場合，それも削除されます。\r\n\r\n削除しますか？";
inline constexpr char16_t kSecondConfirmation[] = u"%1年%2組を本当に削除してもいいですか？";
inline constexpr char16_t kDeletingMessage[] = u"クラスを削除しています...";
inline constexpr char16_t kInUseMessage[] = u"対象のデータベースファイルは現在使用中です。削除することができません。";
// The archive or its backups could not be removed.
inline constexpr char16_t kArchiveNotDeletedMessage[] =
    u"クラスのデータファイルを削除できませんでした。\nファイルは削除前のまま残っています。";
inline constexpr char16_t kBackupsNotDeletedMessage[] =
    u"クラスは削除しましたが，自動バックアップファイルの一部を削除できませんでした。";

// The restore.
inline constexpr char16_t kOpenFileTitle[] = u"ファイルを開く";
inline constexpr char16_t kRestoredMessage[] = u"クラスデータを復元しました。";

}  // namespace accounts::classdelete
