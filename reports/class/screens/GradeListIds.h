#pragma once

// The grade list screen (dialog 8076): its controls.
namespace reports::classscreens::gradelist {

inline constexpr int kTemplate = 8076;
// The id the page knows the screen by.
inline constexpr int kScreenId = 1186;

inline constexpr int kReport = 9933;
inline constexpr int kHorizontalBar = 9938;
inline constexpr int kVerticalBar = 9937;

inline constexpr int kPeriodGroup = 9921;  // 期間
inline constexpr int kYearRadio = 9939;    // 年間
inline constexpr int kTermRadio = 9940;    // 期間
inline constexpr int kTermList = 9922;
inline constexpr int kThreeStepsNote = 9941;
inline constexpr int kNamesGroup = 9934;       // 観点名
inline constexpr int kShortNamesRadio = 9936;  // 省略表示〈viz〉
inline constexpr int kFullNamesRadio = 9935;   // 通常表示
inline constexpr int kMarksGroup = 9925;       // 評価記号
inline constexpr int kCircleDotRadio = 9926;   // ○・×
inline constexpr int kDoubleRadio = 9928;      // ◎○△
inline constexpr int kLettersRadio = 9927;     // ＡＢＣ
inline constexpr int kOutputGroup = 9932;      // 出力
inline constexpr int kPreviewButton = 9929;    // 印刷/プレビュー
inline constexpr int kWorkbookButton = 9930;   // Excel形式で出力
inline constexpr int kCsvButton = 9931;        // CSV形式で出力

// The list's rows of the class's screen settings (画面設定値): the mark style (0 ○・×, 1 ◎○△, 2 ABC) and the
// viewpoint names (0 shortened, 1 in full).
inline constexpr int kRowMarkStyle = 30;
inline constexpr int kRowNameDisplay = 31;

}  // namespace reports::classscreens::gradelist
