#pragma once

#include "platform/paint/ColorRef.h"

#include <array>

namespace scores {

using platform::paint::ColorRef;

// The dialogs of score entry.
inline constexpr int kScoreSubjectDialog = 107;
inline constexpr int kScorePointDialog = 8051;
inline constexpr int kScoreUnitDialog = 8074;
inline constexpr int kEnlargedDialog = 8077;

// The entry modes of the score screens, and their entries in the input-mode choice.
enum EntryMode { kPerTestMode = 1, kUnitTallyMode = 2, kViewpointTallyMode = 3 };

// Controls the three score screens share.
inline constexpr int kTermLabel = 5100;       // 学期
inline constexpr int kUnitLabel = 5102;       // 単元
inline constexpr int kInputModeLabel = 7096;  // 入力モード
inline constexpr int kInputModeChoice = 7097;
inline constexpr int kPasteButton = 5011;
inline constexpr int kLanguageCheck = 5503;  // 国語: 漢字 and 言葉 shown as 言語
inline constexpr int kEnlargeCheck = 5504;   // 入力欄を拡大する
inline constexpr int kScoreGrid = 1179;
inline constexpr int kVerticalBar = 1201;

// The seventeen header labels: per viewpoint column its full marks, its name and its side, then the total's.
inline constexpr std::array<int, 5> kPointsLabels = {8022, 8023, 8024, 8025, 8026};
inline constexpr std::array<int, 5> kNameLabels = {8031, 8033, 8035, 8037, 8039};
inline constexpr std::array<int, 5> kSideLabels = {8032, 8034, 8036, 8038, 8040};
inline constexpr int kTotalPointsLabel = 8027;
inline constexpr int kTotalLabel = 8041;
inline constexpr int kViewpointColumns = 5;

// The per-unit-test screen.
inline constexpr int kPretestCheck = 7190;
inline constexpr int kFullMarksButton = 10824;  // 一括満点入力
inline constexpr int kNumberLabel = 8019;       // 番号
inline constexpr int kNameHeadLabel = 8020;     // 氏名
inline constexpr int kAbsenceHeadLabel = 8021;  // 欠席
inline constexpr int kPointsHeadLabel = 8028;   // 配点
inline constexpr int kViewpointHeadLabel = 8030;

// The grid columns of the per-unit-test screen.
inline constexpr char16_t kNumberColumn[] = u"番号";
inline constexpr char16_t kAbsenceColumn[] = u"欠席";
inline constexpr char16_t kNameColumn[] = u"氏名";
inline constexpr std::array<const char16_t*, 5> kViewpointColumnNames = {u"観点1", u"観点2", u"観点3", u"観点4",
                                                                         u"観点5"};
inline constexpr char16_t kTotalColumn[] = u"合計";
inline constexpr int kFirstViewpointColumn = 3;
inline constexpr int kTotalColumnIndex = 8;

// Cell flags of the score grids (the grid's flag bits combined).
inline constexpr int kFlagsNumberCell = 2635;   // clickable, digits, centred, selectable, locked
inline constexpr int kFlagsScoreCell = 2634;    // the same, editable
inline constexpr int kFlagsAbsenceCell = 2122;  // clickable, centred, selectable
inline constexpr int kFlagsNameCell = 2147;     // clickable, lines at the left margin, selectable, locked
inline constexpr int kFlagsLockedScore = 587;   // digits, centred, selectable, locked
inline constexpr int kFlagsOpenScore = 586;     // digits, centred, selectable
inline constexpr int kFlagsAbsentScore = 2123;  // a row's scores while the pupil is absent
inline constexpr int kFlagsEmptyColumn = 73;    // locked, centred
inline constexpr int kFlagsReadOnlyCell = 75;   // locked, selectable, centred
inline constexpr int kFlagsTallyName = 99;

// Tab and Enter groups of the per-unit-test grid.
inline constexpr int kViewpointGroup = 1;
inline constexpr int kEmptyColumnGroup = 2;
inline constexpr int kAbsenceGroup = 3;

// Colours.
inline constexpr ColorRef kHeaderGrey = 0xD3D3D3;
inline constexpr ColorRef kRuleGrey = 0x808080;
inline constexpr ColorRef kLightCyan = 0xE0FFFF;
inline constexpr ColorRef kBackSideColour = 0xDEC4B0;
inline constexpr ColorRef kFrontSideColour = 0xC1B6FF;
inline constexpr ColorRef kEmptyColumnColour = 0xA9A9A9;
inline constexpr ColorRef kAbsentRowColour = 0xD3D3D3;
inline constexpr ColorRef kWhite = 0xFFFFFF;
inline constexpr ColorRef kOddRowColour = 0xFFFFC0;
inline constexpr ColorRef kBlack = 0x000000;
// Drawing style of the header labels: centred on one line.
inline constexpr unsigned kCentredOneLine = 37;

// Texts.
inline constexpr char16_t kUnitLockedMessage[] = u"単元がロックされています。";
inline constexpr char16_t kAbsentMessage[] = u"欠席しています。";
inline constexpr char16_t kOverFullMarksMessage[] = u"得点が配点を超えています。";
inline constexpr char16_t kTotalNotEnterableMessage[] = u"合計には入力できません。";
inline constexpr char16_t kFrontText[] = u"表";
inline constexpr char16_t kBackText[] = u"裏";
inline constexpr char16_t kAbsentMark[] = u"欠";
inline constexpr std::array<const char16_t*, 3> kInputModeTexts = {u"単元ごとに入力する", u"単元別得点集計表形式",
                                                                   u"観点別得点集計表形式"};
inline constexpr char16_t kMergeQuestion[] =
    u"「漢字」と「言葉」を「言語」にまとめます。\r\n「言語」の得点は現在入力されている「漢字」と「言葉」の合計になりま"
    u"す。"
    u"\r\n\r\n「言語」にまとめますか？";
inline constexpr char16_t kSplitQuestion[] =
    u"「言語」を「漢字」と「言葉」にわけます。\r\n「漢字」と「言葉」を入力していない場合や，「言語」の得点を編集した場"
    u"合は，"
    u"合計が「言語」と同じになるように「漢字」と「言葉」の得点が調整されます。\r\n\r\n「漢字」と「言葉」にわけますか？";
inline constexpr char16_t kApplyCaption[] = u"適用確認";
inline constexpr char16_t kRevertQuestion[] = u"今までの入力を破棄し，前回保存した状態に戻します。";
inline constexpr char16_t kLockSaveQuestion[] = u"データが変更されています。保存してからロックします。";
inline constexpr char16_t kFullMarksQuestion[] =
    u"一括満点入力を行います。\r\n（注意）すでに得点を入力している場合は上書きされます。";
inline constexpr char16_t kFullMarksCaption[] = u"一括満点入力確認";

// The tally screens.
inline constexpr int kPupilGrid = 7105;
inline constexpr int kTotalsGrid = 1185;
inline constexpr int kHeadingControl = 9530;
inline constexpr int kHorizontalBar = 7106;
inline constexpr int kAbsenceToggleButton = 8060;  // 欠席／解除
inline constexpr int kTallyPretestCheck = 7133;
inline constexpr int kClassTotalLabel = 8027;    // 学 級 合 計
inline constexpr int kClassAverageLabel = 7118;  // 学 級 平 均
inline constexpr int kViewpointNameHead = 8030;  // 観点名
inline constexpr int kCountHead = 8100;          // 回数
inline constexpr int kSideHead = 7117;           // 表/裏
inline constexpr int kUnitNameHead = 7108;       // 単元名
inline constexpr int kNamePointsHead = 8020;     // 氏名／配点
inline constexpr int kNumberHead = 8019;         // 番号
inline constexpr int kDirectionGroup = 9949;
inline constexpr int kLanguageGroup = 9528;
inline constexpr int kPointPretestGroup = 7232;
inline constexpr int kUnitPretestGroup = 9906;
inline constexpr int kAttendanceGroup = 5104;
inline constexpr int kKeyboardLabel = 5500;
// The pupil grid's columns.
inline constexpr char16_t kPupilNumberColumn[] = u"児童管理番号";
inline constexpr char16_t kPupilNameColumn[] = u"児童名";
inline constexpr ColorRef kClassTotalColour = 0xC0FFFF;
inline constexpr ColorRef kClassAverageColour = 0xC0E0FF;
inline constexpr ColorRef kHeadingWhite = 0xFFFFFE;
inline constexpr char16_t kViewpointTotalText[] = u"観　点　合　計";
inline constexpr char16_t kUnitTotalText[] = u"単元合計";

// A cell holds at most this many characters of a score.
inline constexpr int kScoreTextLength = 8;

}  // namespace scores
