#pragma once

#include "controls/grid/GridConstants.h"
#include "platform/paint/ColorRef.h"

// The per-term grade editor (dialog 8079): its controls, grids and drawing.
namespace reports::classscreens::gradeedit {

inline constexpr int kTemplate = 8079;

// The pupil selector and the buttons of the base.
inline constexpr int kPupilGroup = 5089;   // 児童
inline constexpr int kNumberLabel = 5090;  // 出席番号
inline constexpr int kNameLabel = 5091;    // 氏名
inline constexpr int kNumberEdit = 9522;
inline constexpr int kSpin = 9523;
inline constexpr int kNameCombo = 9524;
inline constexpr int kPrevButton = 9525;
inline constexpr int kNextButton = 9526;
inline constexpr int kSaveAndCloseButton = 8648;  // 保存して閉じる
inline constexpr int kCancelButton = 8649;        // 取消
inline constexpr int kApplyButton = 8650;         // 適用
inline constexpr int kExternalWorkLabel = 8600;   // 外部作業中

inline constexpr int kSubjectGroup = 5093;  // 教科
inline constexpr int kSubjectCombo = 8647;
inline constexpr int kTableTitle = 10083;
inline constexpr int kViewpointHeader = 8654;  // 観点
inline constexpr int kGradeLabel = 8653;       // 評定
inline constexpr int kHint = 8655;
inline constexpr int kTermLabels[] = {8656, 8657, 8658, 8659};

inline constexpr int kViewpointGrid = 10100;
inline constexpr int kYearViewpointGrid = 8645;
inline constexpr int kTermGradeGrid = 8643;
inline constexpr int kYearGradeGrid = 8646;

// The grids' columns.
inline constexpr char16_t kViewpointColumn[] = u"観点";
inline constexpr const char16_t* kTermMarkColumns[] = {u"1学期評価", u"2学期評価", u"3学期評価"};
inline constexpr char16_t kYearMarkColumn[] = u"年間評価";
inline constexpr const char16_t* kTermGradeColumns[] = {u"1学期", u"2学期", u"3学期"};
inline constexpr char16_t kYearGradeColumn[] = u"年間";
inline constexpr char16_t kRecalculateText[] = u"再計算";

// Where the grids stand (pixels of the dialog), their rows and cells.
inline constexpr int kViewpointGridLeft = 12;
inline constexpr int kGridTop = 175;
inline constexpr int kViewpointGridWidth = 400;
inline constexpr int kYearGridLeft = 413;
inline constexpr int kYearGridWidth = 98;
inline constexpr int kMarkGridHeight = 151;
inline constexpr int kTermGradeGridLeft = 111;
inline constexpr int kGradeGridTop = 327;
inline constexpr int kTermGradeGridWidth = 301;
inline constexpr int kGradeGridHeight = 50;
inline constexpr int kMarkRowHeight = 25;
inline constexpr int kGradeRowHeight = 49;
inline constexpr int kViewpointWidth = 99;
inline constexpr int kMarkWidth = 100;
inline constexpr int kYearWidth = 97;
inline constexpr int kGridStyle = controls::kGridBanded | controls::kGridNoSelectAll;
inline constexpr int kMarkFlags = controls::kCellLocked | controls::kCellCentred | controls::kCellVCentred;
inline constexpr int kGradeFlags = controls::kCellLocked | controls::kCellSelectable | controls::kCellCentred |
                                   controls::kCellVCentred | controls::kCellClickable | controls::kCellNoEditor;

// The drawn table: the header band, its rules and the grade row's label cell.
inline constexpr int kTableLeft = 11;
inline constexpr int kTableTop = 100;
inline constexpr int kTableRight = 512;
inline constexpr int kTitleBottom = 125;
inline constexpr int kHeaderMiddle = 150;
inline constexpr int kHeaderBottom = 175;
inline constexpr int kFirstTermLeft = 111;
inline constexpr int kMarksBottom = 327;
inline constexpr int kGradesBottom = 378;
inline constexpr int kYearRule = 412;
inline constexpr int kTermRules[] = {211, 311, 411};
inline constexpr platform::paint::ColorRef kHeaderBack = platform::paint::rgb(255, 255, 224);
inline constexpr platform::paint::ColorRef kRuleColour = platform::paint::rgb(0, 0, 0);
inline constexpr platform::paint::ColorRef kGreyRule = platform::paint::rgb(128, 128, 128);

// The look of a cell that has nothing to show.
inline constexpr platform::paint::ColorRef kGreyText = platform::paint::rgb(169, 169, 169);
inline constexpr platform::paint::ColorRef kGreyBack = platform::paint::rgb(211, 211, 211);
inline constexpr platform::paint::ColorRef kBlack = platform::paint::rgb(0, 0, 0);
inline constexpr platform::paint::ColorRef kWhite = platform::paint::rgb(255, 255, 255);

// The main frame's fonts and brushes the dialog uses.
inline constexpr int kTextFont = 0;
inline constexpr int kLabelFont = 1;
inline constexpr int kGradeFont = 5;
inline constexpr int kRecalculateFont = 18;

// The progress texts.
inline constexpr char16_t kLoadingText[] = u"読み込み中...";
inline constexpr char16_t kSavingText[] = u"保存中...";

}  // namespace reports::classscreens::gradeedit
