#pragma once

#include "platform/paint/ColorRef.h"

#include <QString>

// The evaluation item editor: its controls, grids, colours and texts.
namespace evalscreens::evedit {

using platform::paint::rgb;

inline constexpr int kTemplate = 127;

inline constexpr int kSubjectLabel = 5120;
inline constexpr int kSubjectCombo = 5033;
inline constexpr int kBulkGridId = 9907;
inline constexpr int kItemGridId = 5163;
inline constexpr int kOverallGridId = 9908;
inline constexpr int kMoveUp = 5037;
inline constexpr int kMoveDown = 5038;
inline constexpr int kMoveLabel = 5967;
inline constexpr int kResetButton = 5035;
inline constexpr int kSaveCloseButton = 5036;
inline constexpr int kCancelButton = 5009;
inline constexpr int kApplyButton = 5034;
inline constexpr int kTakenOutLabel = 8600;
// The column headers over the item grid.
inline constexpr int kUsedHeader = 2018;
inline constexpr int kNameHeader = 5130;
inline constexpr int kFormHeader = 5131;
inline constexpr int kMarksHeader = 5134;
inline constexpr int kThreeLevelHeaders[] = {5132, 5133};
inline constexpr int kFiveLevelHeaders[] = {5135, 5136, 5137, 5138};

inline constexpr int kSkinnedButtons[] = {kMoveUp,          kMoveDown,     kResetButton,
                                          kSaveCloseButton, kCancelButton, kApplyButton};
// Disabled while the subject is out on another computer.
inline constexpr int kEditingButtons[] = {kMoveUp, kMoveDown, kSaveCloseButton, kApplyButton, kResetButton};
inline constexpr int kHeaderFont = 0;
inline constexpr int kButtonFont = 1;
inline constexpr int kHeaderFontControls[] = {kUsedHeader, kNameHeader, kFormHeader, kMarksHeader};
inline constexpr int kButtonFontControls[] = {
    kSubjectLabel, kMoveLabel, kMoveUp, kMoveDown, kResetButton, kSaveCloseButton, kCancelButton, kApplyButton, 5132,
    5133,          5135,       5136,    5137,      5138};

// The grids: columns by index, so that a name never decides where a value lands.
inline constexpr int kRowHeight = 21;
inline constexpr int kHeaderLine = 18;
inline constexpr int kItemRows = 14;
inline constexpr int kTitleWidth = 192;
inline constexpr int kFormWidth = 80;
inline constexpr int kUsedWidth = 48;
inline constexpr int kNameWidth = 144;
inline constexpr int kButtonWidth = 80;
inline constexpr int kThreeLevelMarkWidth = 64;
inline constexpr int kFiveLevelMarkWidth = 32;
inline constexpr int kNameChars = 7;
inline constexpr int kMaxThreshold = 100;

// Item grid columns.
inline constexpr int kUsedColumn = 0;
inline constexpr int kNameColumn = 1;
inline constexpr int kFormColumn = 2;
inline constexpr int kFirstItemMarkColumn = 3;
// Bulk and overall grid columns.
inline constexpr int kTitleColumn = 0;
inline constexpr int kRowFormColumn = 1;
inline constexpr int kFirstRowMarkColumn = 2;

inline const QString kUsedColumnName = u"使用"_qs;
inline const QString kNameColumnName = u"評価項目（７文字）"_qs;
inline const QString kFormColumnName = u"入力方式"_qs;
inline const QString kBulkTitleName = u"一括変更"_qs;
inline const QString kBulkFormName = u"入力_Chg"_qs;
inline const QString kBulkChangeName = u"変更"_qs;
inline const QString kOverallTitleName = u"総評価"_qs;
inline const QString kOverallFormName = u"入力_All"_qs;
inline constexpr const char16_t* kMarkNames[] = {u"A", u"B", u"C", u"D"};
inline constexpr char16_t kBulkMarkSuffix[] = u"_Chg";
inline constexpr char16_t kOverallMarkSuffix[] = u"_All";

inline constexpr char16_t kBulkTitle[] = u"教科一括変更";
inline constexpr char16_t kOverallTitle[] = u"総評価";
inline constexpr char16_t kMarkForm[] = u"ABC";
inline constexpr char16_t kNumberForm[] = u"数値";
inline constexpr char16_t kChangeCaption[] = u"変更";

inline constexpr auto kMarkFormBack = rgb(255, 183, 193);
inline constexpr auto kNumberFormBack = rgb(255, 255, 192);
inline constexpr auto kBulkBack = rgb(255, 224, 192);
inline constexpr auto kOverallBack = rgb(192, 255, 255);
inline constexpr auto kWindowBack = rgb(240, 240, 224);

inline constexpr char16_t kResetQuestion[] =
    u"%1の評価項目を初期値に戻します。\r\n自作の評価項目は入力した関意態評価も一緒に削除されます。\r\n\r\n初期値に戻し"
    u"ますか？";
inline constexpr char16_t kEditedQuestion[] = u"データが編集されています。保存しますか？";
// Asked before a save removes items whose names were cleared (or typed over after clearing): the items, then their
// evaluations, go.
inline constexpr char16_t kClearedItemsQuestion[] =
    u"評価項目「%1」を削除します。\r\n入力した関意態評価も一緒に削除されます。\r\n\r\n削除しますか？";
inline constexpr char16_t kClearedItemsSeparator[] = u"」「";
inline constexpr char16_t kApplyQuestion[] =
    u"評価項目や総評価を変更すると，入力済みの関意態や関意態総評価が\n変更されます。\n\n評価項目の編集を保存しますか？";
inline constexpr char16_t kLeaveQuestion[] =
    u"データが編集されています。\n評価項目や総評価を変更すると，入力済みの関意態や関意態総評価が\n変更されます。\n\n"
    u"評価項目の編集を保存しますか？";
inline constexpr char16_t kSavingText[] = u"保存中...";

// The dialog's result, whatever happened.
inline constexpr int kResult = 1;
// The thresholds a subject starts with: three levels A and B, five levels A to D.
inline constexpr int kDefaultThree[] = {80, 60, -1, -1};
inline constexpr int kDefaultFive[] = {90, 80, 60, 40};

}  // namespace evalscreens::evedit
