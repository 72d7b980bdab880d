#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <optional>

namespace app {

// What the main frame decides from the screen and the spreadsheet application when it is created.

// The screen at 96 dots per inch both ways and at least 960 x 760 pixels; each warning otherwise.
inline constexpr int kExpectedDpi = 96;
inline constexpr int kMinimumScreenWidth = 960;
inline constexpr int kMinimumScreenHeight = 760;
inline constexpr char16_t kDisplayScalingMessage[] =
    u"画面の表示設定が100％以外になっています。ボタンのレイアウトが崩れて表示されますので、"
    u"デスクトップの設定にて画面の表示設定を100％に設定されたのち、起動しなおしてください。";
inline constexpr char16_t kSmallScreenMessage[] =
    u"ディスプレイの解像度が小さすぎるため，画面が正しく表示できない可能性があります。\n"
    u"このアプリケーションを使用するには1024ドットx768ドット以上の解像度でお使いください。";

QStringList DisplayWarnings(double dpiX, double dpiY, QSize screen);

// The frame is centred in the work area, measured from the screen's origin and never above or left of it; on a
// screen exactly 768 pixels high it sits 4 pixels lower.
inline constexpr int kShortScreenHeight = 768;
inline constexpr int kShortScreenDrop = 4;

QPoint FramePosition(const QRect& workArea, int screenHeight, QSize outerSize);

// Workbook output needs a spreadsheet application, and one of major version 9 or later.
inline constexpr int kMinimumSpreadsheetVersion = 9;

struct SpreadsheetFlags {
    bool available = false;
    bool xlsx = false;

    bool operator==(const SpreadsheetFlags&) const = default;
};

SpreadsheetFlags SpreadsheetFlagsFor(std::optional<int> majorVersion);

}  // namespace app
