#pragma once

// The score distribution screen (dialog 6007): its controls.
namespace reports::classscreens::distribution {

inline constexpr int kTemplate = 6007;
// The class-report page's button and the screen's id there.
inline constexpr int kPageButton = 1164;

inline constexpr int kYearRadio = 2180;  // 年間
inline constexpr int kTermRadio = 2181;  // 期間
inline constexpr int kTermCombo = 2182;
inline constexpr int kPeriodGroup = 2183;  // 期間
inline constexpr int kSubjectCombo = 2184;
inline constexpr int kSubjectGroup = 2185;    // 教科
inline constexpr int kItemGroup = 2186;       // 単元/観点
inline constexpr int kUnitRadio = 2187;       // 単元別
inline constexpr int kViewpointRadio = 2188;  // 観点別
inline constexpr int kUnitCombo = 2189;
inline constexpr int kViewpointCombo = 2190;
inline constexpr int kOverallRadio = 2191;  // 総合評価
inline constexpr int kOutputGroup = 2192;   // 出力
inline constexpr int kPrintButton = 2193;   // 印刷/プレビュー
inline constexpr int kExcelButton = 2194;   // Excel形式で出力
inline constexpr int kCsvButton = 2195;     // CSV形式で出力
inline constexpr int kReportPlaceholder = 8642;
inline constexpr int kHorizontalBar = 9011;
inline constexpr int kVerticalBar = 8009;

// The preview's zoom option of the distribution.
inline constexpr int kPreviewOption = 1;
// Where the chart opens: 100 mm into it each way, as far as it scrolls.
inline constexpr double kOpeningScrollMm = 100;

inline constexpr char16_t kNoReportMessage[] = u"帳票クラスが設定されていません。";

}  // namespace reports::classscreens::distribution
