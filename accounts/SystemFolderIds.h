/*
 * Holds constants only: control numbers, the look of the button font, and the Japanese texts of
 * the dialog and its messages.
 */
#pragma once

// The system-folder dialog (236): controls, the button font and texts.
namespace accounts::systemfolder {

inline constexpr int kSystemFolderDialog = 236;

inline constexpr int kExplanation = 7058;
inline constexpr int kFolderEdit = 8624;
inline constexpr int kBrowseButton = 7035;
inline constexpr int kNotice = 5570;
inline constexpr int kDoneButton = 7089;
inline constexpr int kCancelButton = 7090;

// The picker hands back up to this many characters.
inline constexpr int kMaxPickedPathLength = 260;

// The full-width letters and the space belong to the font's registered name; a half-width spelling
// is a different string.
inline constexpr char16_t kButtonFace[] = u"ＭＳ Ｐゴシック";
inline constexpr int kButtonFontHeight = 15;
// The heaviest step on the usual 100 to 900 weight scale.
inline constexpr int kButtonFontWeight = 900;

// The dialog's longer texts break lines with \r\n, while the message at the end uses \n alone.
inline constexpr char16_t kRemovableExplanation[] =
    u"データファイルを保存する場所を設定します。保存場所を変更しない場合は，\r\nそのまま[完了]をクリックしてください。";
inline constexpr char16_t kExplanationText[] =
    u"データファイルを保存する場所を設定します。\r\n表示されている場所から変更しない場合は，そのまま[完了]をクリック"
    u"してください。";
inline constexpr char16_t kNoticeText[] =
    u"【ご注意】\r\n既にご使用いただいているにもかかわらずこの画面が表示される場合は，以前に設定した場所を[参照]ボタン"
    u"より選択し，設定しなおしてください。また起動のたびにこの画面が表示される場合は，以下の点をチェックしてください。"
    u"\r\n\r\n○ コンピュータの復元機能により，設定されたフォルダが削除されていませんか？";
inline constexpr char16_t kBrowseTitle[] = u"システムファイルを保存するフォルダを選択してください。";
inline constexpr char16_t kFolderUnavailableMessage[] = u"フォルダの場所を取得できませんでした";
inline constexpr char16_t kEmptyFolderMessage[] =
    u"フォルダの指定が空です。\n設定したいフォルダのパスを入力してください。";

}  // namespace accounts::systemfolder
