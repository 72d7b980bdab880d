#pragma once

#include "platform/ui/Messages.h"

namespace renovo::dialog {

// The icon both windows show, ours.
inline constexpr int kIcon = 131;

// The check window.
inline constexpr int kCheckTemplate = 130;
inline constexpr int kCheckText = 1006;

// The progress window.
inline constexpr int kProgressTemplate = 102;
inline constexpr int kProgressText = 1000;
inline constexpr int kProgressBar = 1001;
inline constexpr int kCancelButton = 1005;
inline constexpr int kPercent = 1008;

// The dots timer of both windows.
inline constexpr int kDotsTimer = 1000;
inline constexpr int kDotsIntervalMs = 500;

// Their messages.
inline constexpr int WM_UPDATE_START = platform::ui::kAppMessage + 1001;
inline constexpr int WM_UPDATE_DONE = platform::ui::kAppMessage + 1002;
inline constexpr int WM_UPDATE_CHECK = platform::ui::kAppMessage + 1003;
// The worker's end and a request to close, as the window's own close box cannot close it.
inline constexpr int WM_CHECK_CLOSE = platform::ui::kAppMessage + 1004;
// The worker's progress: a Progress payload.
inline constexpr int WM_UPDATE_PROGRESS = platform::ui::kAppMessage + 1005;

struct Progress {
    double done = 0;
    double total = 1;
};

// The fonts of the texts: "ＭＳ Ｐゴシック", heavy, at these pixel heights.
inline constexpr char16_t kTextFace[] = u"ＭＳ Ｐゴシック";
inline constexpr int kTextWeight = 1000;
inline constexpr int kCheckTextPixels = 16;
inline constexpr int kProgressTextPixels = 16;
inline constexpr int kPercentPixels = 20;
inline constexpr int kButtonPixels = 13;

// The bar's range: the amount done is shown in parts of this.
inline constexpr int kBarRange = 10000;

}  // namespace renovo::dialog
