#pragma once

namespace platform::ui {

// Command notification codes a dialog's onCommand receives from its standard controls.
inline constexpr int BN_CLICKED = 0;
// A static of the template style "notify" was clicked.
inline constexpr int STN_CLICKED = 0;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DBLCLK = 2;
inline constexpr int CBN_SETFOCUS = 3;
inline constexpr int CBN_KILLFOCUS = 4;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr int CBN_DROPDOWN = 7;
inline constexpr int CBN_CLOSEUP = 8;
// The program's combo boxes: a selection change at once, and once more when the choice has settled.
inline constexpr int CBN_EX_SELCHANGE = 0x80C9;
inline constexpr int CBN_EX_SELCHANGE_DELAYED = 0x80C8;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int EN_SETFOCUS = 0x100;
inline constexpr int EN_KILLFOCUS = 0x200;
inline constexpr int EN_CHANGE = 0x300;

}  // namespace platform::ui
