/*
 * Gathers message wording, captions and grid column names as UTF-16 constants in one namespace, so
 * a name may be used once across all the screens.
 */
#pragma once

// The texts of the school support's screens.
namespace support::screens {

inline constexpr char16_t kImportQuestion[] =
    u"Excelデータを取り込んで上書きします。\r\n現在のデータは消えてしまいます。\r\n\r\n取り込みを実行しますか？";
inline constexpr char16_t kImportCaption[] = u"取込確認";
inline constexpr char16_t kImportNoFile[] = u"ファイルの場所を取得できませんでした。";
inline constexpr char16_t kOpenTitle[] = u"開く";
inline constexpr char16_t kPasteWrongTerm[] = u"入力可能な期のセルではないため，所見を貼り付けすることができません。";
inline constexpr char16_t kPasteTooLong[] = u"入力可能文字数を超過しているため，貼り付けできない所見がありました。";
// The limit of three is part of the wording, so the text has to change together with the limit
// itself.
inline constexpr char16_t kTooManyItems[] = u"ひとつの大項目(上部のボタン)で選択できる文例は3つまでです。";
inline constexpr char16_t kPickerCaption[] = u"文例集の呼び出し";
inline constexpr char16_t kReportSheetName[] = u"所見";

// Grid columns of the opinion list.
inline constexpr char16_t kNumberColumn[] = u"番号";
inline constexpr char16_t kNameColumn[] = u"氏名";
inline constexpr char16_t kTermColumn[] = u"期";
inline constexpr char16_t kOpinionColumn[] = u"所見文";
// Grid columns of the picker.
inline constexpr char16_t kCodeColumn[] = u"文例コード";
inline constexpr char16_t kSentenceColumn[] = u"文例";
// The sel prefix keeps these two names different from those of the sentence columns above.
inline constexpr char16_t kSelectedCodeColumn[] = u"sel文例コード";
inline constexpr char16_t kSelectedSentenceColumn[] = u"sel文例";

}  // namespace support::screens
