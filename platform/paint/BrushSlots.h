#pragma once

namespace platform::paint {

// The solid brushes the main frame makes once and every screen borrows by slot number. The backgrounds take their
// colours from the settings; the other slots have fixed colours.
inline constexpr int kDialogBackgroundBrush = 0;  // dialogs and the login pages
inline constexpr int kLightYellowBrush = 3;       // RGB(255, 255, 224): headings and captions
inline constexpr int kWhiteBrush = 5;             // RGB(255, 255, 255): values
inline constexpr int kTitleBackgroundBrush = 16;  // the login screen
inline constexpr int kMainBackgroundBrush = 17;   // the screens of the main view
inline constexpr int kAdminBackgroundBrush = 18;  // the login screen in administrator mode

}  // namespace platform::paint
