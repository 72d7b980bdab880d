/*
 * Holds the user-visible wording as UTF-16 constants, which callers turn into strings with
 * QString::fromUtf16 where they report or log. Some are whole messages, while others are pieces
 * joined to a file name or another text, so their leading or trailing colons and line breaks are
 * part of the layout.
 */
#pragma once

// What the updater says, as it says it. Texts with %1 take one value through QString::arg.

namespace renovo::texts {

// Start-up and the check window.
inline constexpr char16_t kCannotStart[] = u"アプリケーションを起動できません。";
inline constexpr char16_t kCheckCaption[] = u"最新バージョンの確認中...";
inline constexpr char16_t kChecking[] = u"最新バージョンを確認しています";
inline constexpr char16_t kCallerNotFound[] = u"アップデートするアプリケーションが見つかりませんでした。";
inline constexpr char16_t kEventOpenFailed[] = u"イベントハンドルのオープンに失敗しました。";
inline constexpr char16_t kDeleteFailed[] = u"ファイルの削除に失敗しました。";

// The version check and the offer.
inline constexpr char16_t kUrlSplitFailed[] = u"URLの分解に失敗しました。";
inline constexpr char16_t kHttpStatusFormat[] = u"インターネット接続エラー\nHTTPステータスコード:%1";
// What kept an exchange with the update server from its answer.
inline constexpr char16_t kHttpNotHttps[] = u"https以外のアドレスには接続できません。";
inline constexpr char16_t kHttpStart[] = u"インターネット接続の準備に失敗しました。";
inline constexpr char16_t kHttpResolve[] =
    u"アップデートサーバーが見つかりませんでした。\nインターネットへの接続を確認してください。";
inline constexpr char16_t kHttpConnect[] =
    u"アップデートサーバーに接続できませんでした。\nインターネットへの接続を確認してください。";
inline constexpr char16_t kHttpTimeout[] = u"アップデートサーバーからの応答がありませんでした。";
inline constexpr char16_t kHttpSecure[] = u"アップデートサーバーとの安全な接続を確立できませんでした。";
inline constexpr char16_t kHttpTooLarge[] = u"アップデートサーバーから受け取ったデータが大きすぎます。";
inline constexpr char16_t kHttpIncomplete[] = u"アップデートサーバーとの通信が途中で切れました。";
inline constexpr char16_t kHttpFile[] = u"受信したデータをファイルに書き込めませんでした。";
inline constexpr char16_t kHttpOtherFormat[] = u"インターネット接続エラー\nエラーコード:%1";
inline constexpr char16_t kVersionError[] = u"バージョン情報に誤りがあります。";
inline constexpr char16_t kUpdateCaption[] = u"アップデート確認";
inline constexpr char16_t kUpToDate[] = u"お使いのアプリケーションは\n最新バージョンです。";
// The adjacent literals join into one string, so only the written \n breaks a line; the split
// before the third literal does not show.
inline constexpr char16_t kOfferUpdate[] =
    u"最新のバージョンが存在します。\nアップデートを実施しますか？\nネットワーク上で動作している場合、他に実行中の方が"
    u"いると\n"
    u"アップデートに失敗する可能性があります。";
// With the default Timing, 30 waits of 1000 ms give the program about half a minute to end.
inline constexpr char16_t kCallerDidNotEnd[] =
    u"アップデートするアプリケーションを終了することができませんでした。\n再度，アップデートして下さい。";
// The signed version file.
inline constexpr char16_t kPublicKeyMissing[] = u"署名を確認する公開鍵が読み込めません。";
inline constexpr char16_t kSignatureMissing[] = u"バージョン情報の署名を取得できませんでした。";
inline constexpr char16_t kSignatureInvalid[] = u"バージョン情報の署名が正しくありません。";
// ApplyUpdate reports this when staging the new version file fails, which happens before the first
// backup, so no target has been touched.
inline constexpr char16_t kVersionWriteFailed[] = u"バージョン情報の書き込みに失敗しました。";

// The download list and the update folders.
inline constexpr char16_t kTemporaryFolderFailed[] = u"アップデートファイル一時保存先フォルダの作成に失敗しました。";
inline constexpr char16_t kBackupFolderFailed[] = u"バックアップファイル保存先フォルダの作成に失敗しました。";
inline constexpr char16_t kListFailed[] = u"ダウンロードリストの作成に失敗しました。";
inline constexpr char16_t kTargetRefusedFormat[] = u"アップデート先のパスが不正です。\nパス:%1";
inline constexpr char16_t kAddressRefusedFormat[] = u"ダウンロード元のアドレスが不正です。\nアドレス:%1";
// Copies lie flat in the temporary and backup folders under the file's own name, so two targets in
// different folders that share a name would collide there.
inline constexpr char16_t kDuplicateNameFormat[] = u"同じ名前のファイルが複数あります。\nファイル名:%1";
inline constexpr char16_t kNoSpaceFormat[] =
    u"ディスクの空き容量が足りません。\nアップデートするには %1 バイト以上の空き容量が必要です。";
inline constexpr char16_t kFreeSpaceUnknown[] = u"ディスクの空き容量を確認できませんでした。";

// The update run.
inline constexpr char16_t kUpdatingCaption[] = u"アップデート中...";
inline constexpr char16_t kUpdating[] = u"アップデートを実施しています";
inline constexpr char16_t kCancelButton[] = u"キャンセル";
inline constexpr char16_t kCancelQuestion[] =
    u"キャンセルするとデータの更新が行われません。\nアップデートをキャンセルしますか？";
// Has no %1: the file name is appended after the colon. QString::arg would leave the text
// unchanged and lose the name. The next text works the same way.
inline constexpr char16_t kSizeError[] = u"ダウンロードするファイルサイズに誤りがあります。\nファイル名:";
inline constexpr char16_t kHashError[] = u"ダウンロードしたファイルの内容が署名された内容と一致しません。\nファイル名:";
// Covers a target that cannot be examined, copied or hashed. A target that does not exist is no
// failure, as there is nothing to keep.
inline constexpr char16_t kBackupFailed[] = u"ファイルのバックアップに失敗しました。";
// Also the outcome when an archive in the data folder is locked or no longer matches its backup,
// not only when the move itself fails. Earlier files of the list may already be replaced by then.
inline constexpr char16_t kCopyFailedFormat[] = u"ダウンロードしたファイルのコピーに失敗しました。\nファイル名：%1";
inline constexpr char16_t kFolderRemoveFailed[] = u"フォルダの削除に失敗しました。";
inline constexpr char16_t kRecoveryFailed[] = u"致命的なエラーが発生し，ファイルリカバリーに失敗しました。";
inline constexpr char16_t kUnexpectedFormat[] = u"予期しないエラーが発生しました。\nステータスコード=%1";
inline constexpr char16_t kFinished[] = u"アップデートが完了しました。\nアプリケーションを再起動します。";
inline constexpr char16_t kFinishedCaption[] = u"アップデート完了";
// After kFinished, when the update's folders could not be removed; %1: the folders, one a line.
inline constexpr char16_t kFoldersLeftFormat[] =
    u"\n\nアップデートの作業用フォルダを削除できなかったため，次のフォルダが残っています。\n%1";
inline constexpr char16_t kCancelled[] = u"アップデートをキャンセルしました。";
inline constexpr char16_t kCancelledCaption[] = u"アップデートキャンセル";
inline constexpr char16_t kRestartFailed[] = u"アプリケーションの再起動に失敗しました。";
// In ApplyUpdate the journal is written after all backups and before the first replacement, so at
// this message the targets are still the old files.
inline constexpr char16_t kJournalFailed[] = u"アップデートの記録を書き込めませんでした。";
inline constexpr char16_t kJournalSetAsideFormat[] =
    u"前回のアップデートの記録が壊れていたため，ファイルを元に戻せませんでした。\n記録は次のファイルに残しました。"
    u"\nファイル名:%1";
inline constexpr char16_t kInterruptedRestored[] =
    u"前回のアップデートが途中で終了していたため，アップデート前のファイルに戻しました。";
inline constexpr char16_t kUpdateRunning[] =
    u"アップデートを実施しています。\nアップデートが終わってから，もう一度起動してください。";

// The error report.
inline constexpr char16_t kReportHeader[] = u"オンラインアップデートに失敗しました。\n\n【原因】";

// The log lines of the progress window; a file's lines begin with its name.
inline constexpr char16_t kLogDownloadsBegin[] = u"ファイルダウンロード開始";
inline constexpr char16_t kLogDownloadsEnd[] = u"ファイルダウンロード終了";
inline constexpr char16_t kLogUpdateBegin[] = u"アップデート開始";
// Written after a failure or a cancellation too, so in the log it marks the end of the phase, not
// its success.
inline constexpr char16_t kLogUpdateEnd[] = u"アップデート終了";
// The leading colon separates the file name from the words: "/talliard" gives
// "/talliard:ダウンロード開始". It also tells the per-file lines from the phase lines above, which
// otherwise use the same words for the update.
inline constexpr char16_t kLogDownloadBegin[] = u":ダウンロード開始";
inline constexpr char16_t kLogDownloadEnd[] = u":ダウンロード終了";
inline constexpr char16_t kLogBackupBegin[] = u":バックアップ開始";
inline constexpr char16_t kLogBackupEnd[] = u":バックアップ終了";
inline constexpr char16_t kLogReplaceBegin[] = u":アップデート開始";
// Left out when a cancellation is answered right after the file was replaced, so a begin line
// without this one does not prove that the target is still the old file.
inline constexpr char16_t kLogReplaceEnd[] = u":アップデート終了";

}  // namespace renovo::texts
