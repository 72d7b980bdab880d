/*
 * Control numbers of the two account login dialogs, with the texts and sizes of the teacher list.
 * The numbers have to agree with the dialog templates, since controls are looked up by them.
 */
#pragma once

// The administrator's login (dialog 391) and the special-subject teachers' login (dialog 402).
namespace accounts::accountlogin {

inline constexpr int kAdminLoginDialog = 391;
inline constexpr int kAdminGroup = 10729;
inline constexpr int kAdminIdCaption = 10728;
inline constexpr int kAdminPasswordCaption = 7069;
inline constexpr int kAdminIdDisplay = 10730;
inline constexpr int kAdminPasswordEdit = 7070;
inline constexpr int kAdminLoginButton = 10731;
inline constexpr int kAdminCancelButton = 10732;
// Prints the support contact sheet with the administrator's data.
inline constexpr int kAdminContactSheetButton = 10801;

inline constexpr int kSpecialLoginDialog = 402;
// The numbers do not follow the order of declaration (10810, 10817, 10812), so none can be worked
// out from its neighbour.
inline constexpr int kTeacherGrid = 10810;
inline constexpr int kTeacherScrollBar = 10817;
inline constexpr int kSpecialGroup = 10812;
inline constexpr int kNameCaption = 10813;
inline constexpr int kSpecialPasswordCaption = 10815;
inline constexpr int kNameDisplay = 10814;
inline constexpr int kSpecialPasswordEdit = 10816;
inline constexpr int kSpecialLoginButton = 10818;
inline constexpr int kSpecialCancelButton = 10819;

// The teacher list.
inline constexpr char16_t kTeacherColumn[] = u"専科先生";
inline constexpr int kTeacherColumnWidth = 190;
inline constexpr int kTeacherRowHeight = 35;
// %1 is Qt's place marker; filling it with a name gives the name followed by 先生.
inline constexpr char16_t kTeacherRowFormat[] = u"%1 先生";

// Shown by ReloadConfiguration when the configuration cannot be read again.
inline constexpr char16_t kConfigUnreadableMessage[] = u"設定XMLからデータを読み込めませんでした。";

}  // namespace accounts::accountlogin
