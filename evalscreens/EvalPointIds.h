/*
 * Holds the fixed numbers and texts of a screen that edits evaluation thresholds in several grids:
 * control ids, pixel geometry, colours, column names and messages. Nothing here runs beyond
 * setting up the constants. Several values depend on each other, so a change to a row height, a
 * column width or a mark order has to be carried through the related constants by hand.
 */
#pragma once

#include "platform/paint/ColorRef.h"

#include <QString>

// The evaluation criteria screen: its controls, grids, colours and texts.
namespace evalscreens::evalpoint {

using platform::paint::rgb;

inline constexpr int kTemplate = 6009;

inline constexpr int kSubjectLabel = 3161;
inline constexpr int kSubjectCombo = 3162;
inline constexpr int kDirectionGroup = 3174;
inline constexpr int kRightButton = 3175;
inline constexpr int kDownButton = 3176;
inline constexpr int kTitleGridId = 3171;
inline constexpr int kMainGridId = 3177;
inline constexpr int kRowChangeGridId = 3179;
inline constexpr int kInputGridId = 3181;
inline constexpr int kGroupButtonGridId = 3180;
inline constexpr int kTopBarGridId = 3206;
inline constexpr int kHeaderGridId = 3207;
inline constexpr int kVerticalBar = 3182;
inline constexpr int kHorizontalBar = 3183;
inline constexpr int kResetButton = 3184;
inline constexpr int kSaveButton = 3185;
inline constexpr int kCancelButton = 3186;

// The two direction buttons are in this list but not among the editing buttons below, so a new
// button may belong in one list or in both.
inline constexpr int kSkinnedButtons[] = {kRightButton, kDownButton, kResetButton, kSaveButton, kCancelButton};
// Enabled only for a subject of the user's.
inline constexpr int kEditingButtons[] = {kResetButton, kSaveButton, kCancelButton};
inline constexpr int kButtonFont = 1;
inline constexpr int kFontOneControls[] = {kSubjectLabel, kDirectionGroup, kResetButton, kSaveButton, kCancelButton};

// Grid geometry, in pixels of the screen.
inline constexpr int kRowHeight = 21;
// A three-level group has two thresholds and is 2 × 35 = 70 wide; a five-level group has four and
// is 140 wide.
inline constexpr int kValueWidth = 35;
inline constexpr int kTitleWidth = 234;
inline constexpr int kChangeWidth = 70;
inline constexpr int kMaxThreshold = 100;
// The header has room for at least this many groups of three or five levels.
inline constexpr int kShownGroupsThree = 6;
// Six groups of 70 and three groups of 140 both come to 420 pixels, so the two minimums reserve
// the same width.
inline constexpr int kShownGroupsFive = 3;
inline constexpr int kLeft = 12;
inline constexpr int kTopBarTop = 44;
inline constexpr int kHeaderTop = 112;
// One row height below the header's top: 112 + 21 = 133.
inline constexpr int kLettersTop = 133;
inline constexpr int kMainTop = 152;
// 15 rows of 21 are 315 pixels, which from a top of 152 reach down to 467.
inline constexpr int kMainRows = 15;
inline constexpr int kGap = 6;
inline constexpr int kBarSize = 16;
inline constexpr int kCaptionHeight = 18;
inline constexpr int kResetWidth = 64;
inline constexpr int kButtonWidth = 56;
inline constexpr int kButtonHeight = 40;

// These names are QString objects, while the texts below are plain char16_t arrays that need
// converting where a QString is wanted.
inline const QString kTitleColumn = u"単元/期末"_qs;
inline const QString kTopBarTitle = u"一括変更"_qs;
inline const QString kChangeColumn = u"変更"_qs;
inline const QString kRowChangeColumn = u"行変更"_qs;
inline constexpr char16_t kAllSubjectsRow[] = u"全教科一括変更";
inline constexpr char16_t kSubjectRow[] = u"%1一括変更";
inline constexpr char16_t kTitleCaption[] = u"単元/期末";
inline constexpr char16_t kRowChangeCaption[] = u"単元/期末一括変更";
inline constexpr char16_t kGroupChangeCaption[] = u"観点一括変更";
// In threshold order, highest first; three levels use just A and B.
inline constexpr const char16_t* kMarkNames[] = {u"A", u"B", u"C", u"D"};

inline constexpr auto kGreyGroup = rgb(211, 211, 211);
inline constexpr auto kPeriodRowBack = rgb(255, 240, 200);
inline constexpr auto kCaptionBack = rgb(224, 255, 255);
inline constexpr auto kCaptionLine = rgb(128, 128, 128);
inline constexpr auto kBlack = rgb(0, 0, 0);
inline constexpr char16_t kQueryFailed[] = u"データベースの問い合わせに失敗しました。";
inline constexpr char16_t kMissingValues[] = u"全ての評価基準を設定してください。";
inline constexpr char16_t kOrderRule[] = u"評価基準は %1 になるように設定してください。";
// The first two places name the cell and the third takes the order text, whereas kOrderRule has
// the order text as its first place.
inline constexpr char16_t kGroupOrderRule[] = u"「%1」・「%2」\r\nの評価基準を %3 になるように設定してください。";
inline constexpr char16_t kEmptyCell[] = u"「%1」・「%2」\r\nの評価基準がすべて設定されていません。";
// EvEditItemRows.cpp keeps its own copies of these two order texts, so a new wording has to be
// made in both.
inline constexpr char16_t kThreeLevelOrder[] = u"A > B";
inline constexpr char16_t kFiveLevelOrder[] = u"A > B > C > D";
inline constexpr char16_t kAllSubjectsQuestion[] =
    u"全ての評価基準を変更します。\r\nこの操作は「取消」ができません。\r\n(初期値には戻すことができます。)"
    u"\r\n\r\n実行しますか?";
inline constexpr char16_t kAllSubjectsFailed[] = u"全教科一括変更に失敗しました。";
// Begins with a particle and has no %1, so the name it refers to has to be put in front of it.
inline constexpr char16_t kResetQuestion[] = u"の評価基準を初期値に戻します。";
inline constexpr char16_t kDiscardQuestion[] = u"今までの入力を破棄し，前回保存した状態に戻します。";
inline constexpr char16_t kEditedQuestion[] = u"データが編集されています。保存しますか？";

}  // namespace evalscreens::evalpoint
