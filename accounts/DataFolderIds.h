#pragma once

// The data-folder dialog (384) and its administrator variant: controls, font slots and texts (caption "エラー"
// unless said otherwise).
namespace accounts::datafolder {

inline constexpr int kDataFolderDialog = 384;

inline constexpr int kGroup = 10702;
inline constexpr int kExplanation = 10704;
inline constexpr int kCurrentCaption = 10717;
inline constexpr int kCurrentPath = 10716;
inline constexpr int kNewCaption = 10703;
inline constexpr int kNewPath = 10698;
inline constexpr int kBrowseButton = 10699;
inline constexpr int kLocalCopyCheck = 10727;
inline constexpr int kChangeButton = 10700;
inline constexpr int kCancelButton = 10701;
inline constexpr int kAdminChangeButton = 10803;
inline constexpr int kAdminCancelButton = 10804;

// The dialog ends with this when its window is closed.
inline constexpr int kClosedResult = 0;

inline constexpr char16_t kConfigArchiveName[] = u"ConfigXML.zip";

inline constexpr char16_t kBrowseTitle[] = u"フォルダの参照";
inline constexpr char16_t kLocalCopyQuestion[] =
    u"ローカルコピーの設定を変更するには、アプリケーションの終了が必要です。\nアプリケーションを終了しますか？";
inline constexpr char16_t kEnterPathMessage[] = u"パスを入力してください。";
inline constexpr char16_t kFolderNotFoundMessage[] = u"フォルダの場所を取得できませんでした";
inline constexpr char16_t kChooseDataFolderMessage[] = u"Dataフォルダを指定してください。";
inline constexpr char16_t kNoConfigMessage[] = u"指定されたフォルダにコンフィグデータがありません。";
inline constexpr char16_t kSavedMessage[] = u"保存しました。";
// The settings file could not be written: nothing was changed.
inline constexpr char16_t kSettingsNotWrittenMessage[] =
    u"設定ファイル(config.ini)に書き込めなかったため，変更できませんでした。";
// The data folder was written, the local-copy setting was not, and the data folder could not be written back.
inline constexpr char16_t kSettingsHalfWrittenMessage[] =
    u"設定ファイル(config.ini)にローカルコピーの設定を書き込めず，データフォルダの変更も元に戻せませんでした。\n"
    u"設定ファイルのデータフォルダの指定を確認してください。";
// The settings name the new data folder, but no working folder could be made for it.
inline constexpr char16_t kTempFolderNotMadeMessage[] =
    u"新しいデータフォルダに作業用のフォルダを作成できませんでした。\n"
    u"データフォルダに書き込みができるか確認してください。";

// The administrator's variant.
inline constexpr char16_t kAdminTitle[] = u"読み込みフォルダの変更";
inline constexpr char16_t kAdminExplanation[] = u"指定されたフォルダ内にあるデータフォルダを全て読み込みます。";
inline constexpr char16_t kAdminCurrentCaption[] = u"現在の読み込みフォルダパス";
inline constexpr char16_t kAdminNewCaption[] = u"変更後の読み込みフォルダパス";
inline constexpr char16_t kNoDataFolderFoundMessage[] = u"指定されたフォルダにデータフォルダが見つかりませんでした。";
// The read folder without data folders could not be taken back out of config.ini.
inline constexpr char16_t kReadFolderNotRestoredMessage[] =
    u"設定ファイル(config.ini)に書き込めなかったため，読み込みフォルダの変更を元に戻せませんでした。";
// Data folders were found below it, but none holds this administrator's account.
inline constexpr char16_t kNoOwnDataFolderMessage[] =
    u"指定されたフォルダに，この管理者のデータフォルダが見つかりませんでした。";
inline constexpr char16_t kFolderLimitNoDataFolderMessage[] =
    u"フォルダ数が読み込める上限数を超えています。\n指定されたフォルダにデータフォルダが見つかりませんでした。";

// The data-folder check of the login screen's entrances; a folder that is there but cannot be used is named (%1).
inline constexpr char16_t kDataFolderMissingQuestion[] =
    u"データフォルダが見つかりません。\nデータフォルダの保存先フォルダを変更しますか？";
inline constexpr char16_t kDataFolderUnreadableQuestion[] =
    u"データフォルダの中を読み込むことができません。\n%1\n\nフォルダのアクセス権を確認してください。\n"
    u"データフォルダの保存先フォルダを変更しますか？";
inline constexpr char16_t kDataFolderUnwritableQuestion[] =
    u"データフォルダに書き込むことができません。\n%1\n\nフォルダのアクセス権を確認してください。\n"
    u"データフォルダの保存先フォルダを変更しますか？";

// The data-folder dialog's refusal of a folder that is there but cannot be used (%1: the folder).
inline constexpr char16_t kFolderUnreadableMessage[] =
    u"指定されたフォルダの中を読み込むことができません。\n%1\n\nフォルダのアクセス権を確認してください。";
inline constexpr char16_t kFolderUnwritableMessage[] =
    u"指定されたフォルダに書き込むことができません。\n%1\n\nフォルダのアクセス権を確認してください。";

}  // namespace accounts::datafolder
