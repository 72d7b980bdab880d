/*
 * Keeps the wording that the screens show to the user as compile-time UTF-16 arrays; being inline
 * constants, they can be included from several sources without clashing. Texts with %1 are
 * templates that have to be filled in before they are shown, while the rest can be used as they
 * stand.
 */
#pragma once

// The messages, captions and fixed texts of the moral-education screens.
namespace moral::screens {

inline constexpr char16_t kDiscardQuestion[] = u"今までの入力を破棄し，前回保存した状態に戻します。";
inline constexpr char16_t kChooseItem[] = u"--選択--";

// The questionnaire.
inline constexpr int kHeartCheckPublisherShown = 10;
inline constexpr char16_t kHeartCheckPublisherQuestion[] =
    u"教科書会社を変更すると，所見自動生成画面の「もっとも心に残った授業」のデータが削除されることがあります。\r\n"
    u"教科書会社の変更とデータを保存しますか？";
inline constexpr char16_t kImportQuestion[] =
    u"CSVデータを読み込んで現在の入力を上書きします。\r\n入力したデータは消えてしまいます。\r\n\r\n"
    u"読み込みを実行しますか？";
inline constexpr char16_t kImportCaption[] = u"読込確認";
inline constexpr char16_t kCsvFilter[] = u"CSV(カンマ区切り)(*.csv)";
inline constexpr char16_t kOpenTitle[] = u"開く";
inline constexpr char16_t kNoFileMessage[] = u"ファイルの場所を取得できませんでした";
inline constexpr char16_t kUnreadableFileMessage[] = u"CSVファイルを読み込めませんでした。";
inline constexpr char16_t kWrongGradeMessage[] =
    u"読み込まれたデータの出席番号，\r\n%1\r\nの生徒は，ログインした学年とは異なるデータでした。";
inline constexpr char16_t kWrongClassMessage[] =
    u"読み込まれたデータの出席番号，\r\n%1\r\nの生徒は，ログインしたクラスとは異なるデータでした。";
inline constexpr char16_t kNotFoundMessage[] =
    u"読み込まれたデータの出席番号，\r\n%1\r\nの生徒は，ログインしたクラスに存在しませんでした。";
inline constexpr char16_t kDuplicateMessage[] =
    u"読み込まれたデータの出席番号，\r\n%1\r\nの生徒は，重複が存在しました。";

// The portfolio.
inline constexpr char16_t kPortfolioPublisherQuestion[] =
    u"変更後の教科書会社に存在しない教材番号のデータは削除されます。\r\n教科書会社の変更とデータを保存しますか？";
inline constexpr char16_t kMaterialOptionQuestion[] =
    u"ロックをしていない所見文はすべて削除されてしまいます。\r\n教材有無の変更とデータを保存しますか？";
// The unit comes with the inserted text: %1 replaced by 80文字 gives 80文字以内. The too-long message of
// the sentence editor already has 文字 after its %1, so it takes the bare number, and one value
// fills both places there.
inline constexpr char16_t kLengthCaption[] = u"%1以内";
inline constexpr char16_t kShortLength[] = u"80文字";
inline constexpr char16_t kLongLength[] = u"90文字";

// The sentence editor.
inline constexpr char16_t kRegeneratedTooLongMessage[] =
    u"自動作成した所見文が%1文字を超えたため，%1文字までを入れました。";

}  // namespace moral::screens
