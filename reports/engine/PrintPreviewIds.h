#pragma once

// The print preview (dialog 229 in the main view, 390 as a window of its own): controls, timers, messages.
namespace reports::preview {

inline constexpr int kPreviewDialog = 229;
inline constexpr int kPreviewPopupDialog = 390;

inline constexpr int kReportControl = 8601;
inline constexpr int kVerticalBar = 8009;
inline constexpr int kHorizontalBar = 9008;
inline constexpr int kPreviousButton = 8604;
inline constexpr int kNextButton = 1184;
inline constexpr int kSheetEdit = 5568;
inline constexpr int kSheetSpin = 8608;
inline constexpr int kSheetCountLabel = 8622;
inline constexpr int kPreviewModeCombo = 8605;
inline constexpr int kPreviewZoomEdit = 8606;
inline constexpr int kPreviewZoomSpin = 8607;
inline constexpr int kPreviewZoomTrack = 8623;
inline constexpr int kPrintDateCheck = 7129;
inline constexpr int kRangeAllRadio = 1207;
inline constexpr int kRangeCurrentRadio = 8615;
inline constexpr int kRangeGivenRadio = 8616;
inline constexpr int kRangeFromEdit = 8617;
inline constexpr int kRangeFromSpin = 8618;
inline constexpr int kRangeToEdit = 8619;
inline constexpr int kRangeToSpin = 8620;
inline constexpr int kPrintModeCombo = 8609;
inline constexpr int kPrintZoomEdit = 8610;
inline constexpr int kPrintZoomSpin = 8611;
inline constexpr int kPrintZoomTrack = 8612;
inline constexpr int kCopiesEdit = 8613;
inline constexpr int kCopiesSpin = 8614;
inline constexpr int kPageSetupButton = 8621;
inline constexpr int kPrinterButton = 8624;
inline constexpr int kCloseButton = 8603;
inline constexpr int kPrintButton = 8602;

// One-shot timers: the preview zoom, the print zoom and the sheet typed in; 25 ms after typing, 10 ms after a
// button, track bar or spin.
inline constexpr int kPreviewZoomTimer = 12;
inline constexpr int kPrintZoomTimer = 13;
inline constexpr int kSheetTimer = 14;
inline constexpr int kTypingDelayMs = 25;
inline constexpr int kControlDelayMs = 10;

// Limits.
inline constexpr int kMinimumZoom = 10;
inline constexpr int kPrintZoomLimit = 300;
inline constexpr int kPreviewZoomLimit = 1000;
inline constexpr int kMostCopies = 99;
inline constexpr int kMostSheets = 999;
inline constexpr int kSheetDigits = 3;
inline constexpr int kCopiesDigits = 2;
// Only the first characters of an edit are read.
inline constexpr int kReadDigits = 4;

// The zoom-mode lists, in this order; option 4 and 1000 + n choose the free zoom.
enum ZoomMode { kWholePage = 0, kFitWidth = 1, kFitHeight = 2, kActualSize = 3, kFreeZoom = 4 };
inline constexpr int kFixedZoomOption = 1000;
inline constexpr char16_t kZoomModes[][10] = {u"全体を表示", u"横に合わせる", u"縦に合わせる", u"等倍(100%)",
                                              u"任意の倍率"};

// Texts.
inline constexpr char16_t kPrintCaption[] = u"印刷";
inline constexpr char16_t kNoBookMessage[] = u"データセットが登録されていません。";
inline constexpr char16_t kNoControlMessage[] = u"帳票コントロールがセットされていません。";
inline constexpr char16_t kNoOutputMessage[] = u"印刷対象ページが指定されていません。";
inline constexpr char16_t kSingleSheetTitle[] = u"%1　[ %2 ]";
inline constexpr char16_t kSingleSheetWarning[] = u"この帳票は複数ページにまたがった印刷をすることができません";
inline constexpr char16_t kTooWideStatus[] =
    u"横幅が不足しているため印刷できません。印刷倍率を下げるか，左右の余白を調節してください。";
inline constexpr char16_t kTooHighStatus[] =
    u"縦幅が不足しているため印刷できません。印刷倍率を下げるか，上下の余白を調節してください。";
inline constexpr char16_t kTooManyStatus[] =
    u"印刷が可能な枚数を超えています。印刷倍率を下げるか，余白を調節してください。";
inline constexpr char16_t kReadyStatus[] = u"印刷を開始するには「印刷」ボタンを押下してください。";
inline constexpr char16_t kRequestingPage[] = u"ページ %1 をリクエスト中...";
inline constexpr char16_t kPageReceived[] = u"ページを取得しました。";
inline constexpr char16_t kNoSheets[] = u"-";
inline constexpr char16_t kDefaultTitle[] = u"Talliard2019";

}  // namespace reports::preview
