#pragma once

#include "platform/paint/ColorRef.h"

#include <array>

namespace evalscreens {

using platform::paint::ColorRef;

// The attitude evaluation entry screen: its dialog, controls, grid columns, cell flags, colours and texts.
inline constexpr int kEvaluationSetDialog = 5010;
// The evaluation item editor it opens.
inline constexpr int kEvEditDialog = 127;

// Controls (the shared ones of every entry screen are in app/CScoreEvalSetBase.h).
inline constexpr int kTermLabel = 5100;        // 学期
inline constexpr int kUnitLabel = 5102;        // 単元
inline constexpr int kDirectionGroup = 5103;   // カーソルの移動方向
inline constexpr int kLinkGroup = 7232;        // 関意態の評価基準
inline constexpr int kMarkGroup = 5104;        // 入力
inline constexpr int kPretestGroup = 7231;     // プレテスト
inline constexpr int kPretestCheck = 7189;     // プレテストの入力をする。
inline constexpr int kItemEditButton = 5004;   // 評価項目の編集
inline constexpr int kAutoGroup = 5109;        // 自動総評価算出
inline constexpr int kLockAllButton = 5005;    // 全ロック
inline constexpr int kUnlockAllButton = 5006;  // 全ロック解除
inline constexpr int kRecalcAllButton = 5007;  // 全評価自動再算出
inline constexpr int kLinkAllButton = 5010;    // 全記号／数値連動
inline constexpr int kEntryGrid = 5107;
inline constexpr int kNumberHead = 5129;   // 番号
inline constexpr int kAbsenceHead = 5133;  // 欠席
inline constexpr int kItemsHead = 5130;    // 評価項目
inline constexpr int kNameHead = 5131;     // 氏名
inline constexpr int kGridScrollBar = 9006;
// The mark buttons: A, B, C and クリア of a three-level class; A to E and クリア of a five-level class.
inline constexpr std::array<int, 4> kThreeLevelMarkButtons = {5000, 5001, 5002, 5003};
inline constexpr std::array<int, 6> kFiveLevelMarkButtons = {5123, 5124, 5125, 5126, 5127, 5128};
// The mark index of クリア.
inline constexpr int kClearMark = 5;
// How long a letter key waits, after the grid has seen it, before it marks the cell.
inline constexpr int kLetterKeyDelayMs = 10;
// The delay of the combo boxes' second selection notice.
inline constexpr int kChoiceDelayMs = 150;

// Grid columns.
inline constexpr char16_t kNumberColumn[] = u"番号";
inline constexpr char16_t kAbsenceColumn[] = u"欠席";
inline constexpr char16_t kNameColumn[] = u"氏名";
inline constexpr char16_t kOverallColumn[] = u"総評価";
inline constexpr char16_t kOverallLockColumn[] = u"総評価ロック";
// The item columns are named "0" to "13"; there are always this many.
inline constexpr int kItemColumns = 14;
inline constexpr int kFirstItemColumn = 3;
inline constexpr int kOverallColumnIndex = 17;
inline constexpr int kOverallLockColumnIndex = 18;
inline constexpr int kNumberWidth = 31;
inline constexpr int kNameWidth = 179;
inline constexpr int kItemWidth = 31;
inline constexpr int kRowHeight = 21;
inline constexpr int kGridStyle = 63;
// Tab and Enter groups: the pupil and item columns, 総評価, 総評価ロック.
inline constexpr int kItemGroup = 0;
inline constexpr int kOverallGroup = 1;
inline constexpr int kOverallLockGroup = 2;

// Cell flags (the grid's flag bits combined).
inline constexpr int kFlagsReadOnly = 0x4B;     // locked, selectable, centred
inline constexpr int kFlagsCheckBox = 0x4A;     // selectable, centred
inline constexpr int kFlagsName = 0x63;         // locked, selectable, lines at the left margin
inline constexpr int kFlagsNumberCell = 0x24A;  // digits, editable
inline constexpr int kFlagsMarkCell = 0x284A;   // clickable, no editor
inline constexpr int kFlagsDisabled = 0x1000;   // the spare item columns
// The main frame's font of the numeric cells.
inline constexpr int kNumberCellFont = 7;

// Limits.
inline constexpr int kMaxNumber = 100;
inline constexpr char16_t kThreeLevelMarkList[] = u"A;B;C;[null];";
inline constexpr char16_t kFiveLevelMarkList[] = u"A;B;C;D;E;[null];";

// Colours.
inline constexpr platform::paint::ColorRef kLightBlue = 0xE6D8AD;   // RGB 173, 216, 230
inline constexpr platform::paint::ColorRef kAbsentGrey = 0xD3D3D3;  // RGB 211, 211, 211
inline constexpr platform::paint::ColorRef kOddRowCyan = 0xFFFFC0;  // RGB 192, 255, 255
inline constexpr platform::paint::ColorRef kEvenRowWhite = 0xFFFFFF;
inline constexpr platform::paint::ColorRef kHeadLeft = 0xE0FFFF;     // RGB 255, 255, 224
inline constexpr platform::paint::ColorRef kHeadNumeric = 0xC0FFFF;  // RGB 255, 255, 192
inline constexpr platform::paint::ColorRef kHeadMark = 0xC1B6FF;     // RGB 255, 182, 193
inline constexpr platform::paint::ColorRef kHeadEmpty = 0xD3D3D3;    // RGB 211, 211, 211
inline constexpr platform::paint::ColorRef kRuleGrey = 0x808080;
inline constexpr platform::paint::ColorRef kRuleBlack = 0x000000;

// Texts.
inline constexpr char16_t kUnitLockedMessage[] = u"単元がロックされています。";
inline constexpr char16_t kAbsentMessage[] = u"欠席しています。";
inline constexpr char16_t kMarkIntoNumberMessage[] = u"数値表示の項目に記号を入力することはできません。";
inline constexpr char16_t kNumberIntoMarkMessage[] = u"記号表示の項目に数値を入力することはできません。";
inline constexpr char16_t kOverallLockedMessage[] = u"総評価ロック中です。";
inline constexpr char16_t kLockSaveQuestion[] = u"データが変更されています。保存してからロックします。";
inline constexpr char16_t kRevertQuestion[] = u"今までの入力を破棄し，前回保存した状態に戻します。";
inline constexpr char16_t kItemEditSaveQuestion[] =
    u"データが編集されています。評価項目の編集前にデータを\n保存する必要があります。\n保存しますか？";
// A unit whose attitude viewpoint has no criteria row: its overall evaluation cannot be computed.
inline constexpr char16_t kNoCriteriaMessage[] =
    u"この単元には関意態の評価基準がないため，総評価の自動算出と入力はできません。";
inline constexpr char16_t kNoticeCaption[] = u"注意";
inline constexpr char16_t kOverallHeadText[] = u"総評価";
inline constexpr char16_t kOverallLockHeadText[] = u"総評価ロック";

}  // namespace evalscreens
