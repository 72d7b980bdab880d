#pragma once

// The messages of the report control.
namespace reports {

inline constexpr char16_t kPageMissingMessage[] = u"ページが作成されていません。";
inline constexpr char16_t kCellLimitMessage[] = u"セルの最大数を超えています。";
inline constexpr char16_t kAlreadyMergedMessage[] = u"すでにセルが結合されています。";
inline constexpr char16_t kGraphExistsMessage[] = u"そのセルにはすでにグラフが作られています。";
inline constexpr char16_t kImageExistsMessage[] = u"そのセルにはすでにイメージが作られています。";
inline constexpr char16_t kFontMissingMessage[] = u"フォントが作成されていません。";
inline constexpr char16_t kFontFailedMessage[] = u"フォントが作成できませんでした。";
inline constexpr char16_t kCopiedMessage[] = u"クリップボードにデータをコピーしました。";

// Names of pages made without one.
inline constexpr char16_t kUnnamedSheetFormat[] = u"未記名シート%1";
inline constexpr char16_t kDefaultSheetFormat[] = u"Sheet%1";

// The stamps on printed sheets.
inline constexpr char16_t kPrintDateFormat[] = u"印刷日:%1/%2/%3";
inline constexpr char16_t kPageNumberFormat[] = u"%1/%2ページ";

// The faces a slot without a face name takes when the settings name none.
inline constexpr char16_t kDefaultFirstFace[] = u"ＭＳ 明朝";
inline constexpr char16_t kDefaultSecondFace[] = u"ＭＳ ゴシック";
inline constexpr char16_t kStampFace[] = u"ＭＳ ゴシック";

}  // namespace reports
