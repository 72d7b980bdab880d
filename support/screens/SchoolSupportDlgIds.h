#pragma once

// The output-format dialog (校務支援) of the class score list.
namespace support::screens::formats {

inline constexpr int kTemplate = 10181;
inline constexpr int kGrid = 10600;
inline constexpr int kGridBar = 10598;
inline constexpr int kSelectButton = 10184;
inline constexpr int kDeleteButton = 10709;
inline constexpr int kLoadButton = 10708;
inline constexpr int kImportButton = 10183;
inline constexpr int kCloseButton = 10186;

inline constexpr char16_t kNameColumn[] = u"名前";

inline constexpr char16_t kDeleteQuestion[] = u"「%1」を削除してもよろしいですか？";
inline constexpr char16_t kDeleteQuestionCaption[] = u"書式削除確認";
inline constexpr char16_t kDeletedMessage[] = u"書式の削除が完了しました。";
inline constexpr char16_t kDeletedCaption[] = u"削除完了";
inline constexpr char16_t kInUseMessage[] = u"書式は使用中です。削除することができません。";
inline constexpr char16_t kInUseCaption[] = u"削除失敗";
inline constexpr char16_t kLoadTitle[] = u"開く";
inline constexpr char16_t kMissingMessage[] = u"指定されたファイルは存在しません。";
inline constexpr char16_t kNotAFormatMessage[] = u"フォーマットが異なるzipファイルが選択されました。";
// 書式読込 that cannot copy the archive, and 書式選択 with a format whose document cannot be read.
inline constexpr char16_t kFormatNotReadMessage[] = u"書式を読み込めませんでした。";
inline constexpr char16_t kImportedMessage[] = u"取込が完了しました。";
inline constexpr char16_t kImportedCaption[] = u"取込完了";
inline constexpr char16_t kImportFailedMessage[] = u"書式を取り込めませんでした。";
inline constexpr char16_t kLoadingStatus[] = u"読み込み中";
// 書式選択 with a format that has no sheet for the class's grade (%1).
inline constexpr char16_t kNoGradeSheetMessage[] =
    u"この書式には%1年の帳票がありません。\n別の書式を選択してください。";
// 書式選択 with a format whose marks of the pupils are all blank: the workbook would hold headings and names alone.
inline constexpr char16_t kNoMarkMessage[] =
    u"この書式で出力する成績が入力されていません。\n別の書式を選択してください。";
// 書式選択 with a format none of whose pupils' cells names a mark or 評定 of a subject the class's grade learns.
inline constexpr char16_t kNoMarkCellMessage[] =
    u"この書式には出力する成績の欄がありません。\n別の書式を選択してください。";

}  // namespace support::screens::formats
