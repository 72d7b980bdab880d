#pragma once

#include "platform/paint/ColorRef.h"

namespace app {

// The main menu's pages (their dialog ids, which the application state stores as the page last shown).
inline constexpr int kScorePage = 106;
inline constexpr int kEvaluationPage = 119;
inline constexpr int kMoralPage = 10234;
inline constexpr int kClassReportPage = 120;
inline constexpr int kPersonReportPage = 121;
inline constexpr int kGradeTotalPage = 113;
inline constexpr int kSchoolSupportPage = 378;
inline constexpr int kSettingPage = 122;
inline constexpr int kOtherPcPage = 123;
inline constexpr int kUseDatabasePage = 124;
inline constexpr int kSealPage = 275;

// The buttons of the menu's band.
inline constexpr int kScoreButton = 1001;
inline constexpr int kEvaluationButton = 1003;
inline constexpr int kMoralButton = 10232;
inline constexpr int kClassReportButton = 1005;
inline constexpr int kPersonReportButton = 1007;
inline constexpr int kGradeTotalButton = 1154;
inline constexpr int kSchoolSupportButton = 10594;
inline constexpr int kSettingButton = 1091;
inline constexpr int kOtherPcButton = 1093;
inline constexpr int kUseDatabaseButton = 1095;
inline constexpr int kSealButton = 1107;
inline constexpr int kLogoutButton = 1089;

// The band of the menu and the band of a page.
inline constexpr int kMenuBandHeight = 64;
// A page is made this much less high than the menu; switching and resizing fit it below the band.
inline constexpr int kPageMadeHeightLess = 60;
inline constexpr int kPageBandHeight = 32;
inline constexpr platform::paint::ColorRef kBandColour = platform::paint::rgb(255, 235, 235);

// The subject of the settings screens a new class is sent to.
inline constexpr int kNameListSettings = 1169;
inline constexpr int kTestSettings = 1170;

// The modal dialogs some pages open, refreshing their report afterwards.
inline constexpr int kTallyRangeDialog = 202;
inline constexpr int kMarkChangeDialog = 373;

// The moral-education subject among the assigned subjects.
inline constexpr int kMoralSubject = 99;

}  // namespace app
