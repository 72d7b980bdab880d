/*
 * Gives the per-term test popup its fixed data: control ids, texts, and the pixel geometry and
 * colours of the ruled tables behind its controls. A row index from 0 to 2 ties the parts
 * together: it selects a RowIds entry and, through one of the two slot tables, a slot code, which
 * in turn selects the row's label. The geometry is written out by hand, so cells, lines and
 * borders must be changed together to keep meeting.
 */
#pragma once

#include "platform/paint/ColorRef.h"
#include "platform/ui/Notifications.h"

#include <array>

// The per-term test popup (template 266).
namespace settings::termpopup {

inline constexpr int kTemplate = 266;

inline constexpr int kTermSystemHeading = 7210;
inline constexpr int kTermSystem = 7211;
inline constexpr int kSubjectHeading = 7212;
inline constexpr int kSubjectName = 7213;
inline constexpr int kIssueTypeHeading = 7214;
inline constexpr int kIssueTypeList = 7215;
inline constexpr int kIssueTypeNote = 7216;
inline constexpr int kTermColumn = 7217;
inline constexpr int kRegisterColumn = 7218;
inline constexpr int kPublisherColumn = 7219;
inline constexpr int kKindColumn = 7220;
inline constexpr int kTextbookColumn = 7221;
inline constexpr int kFileColumn = 7225;
inline constexpr int kExplanation = 9920;
inline constexpr int kApplyButton = 7230;
inline constexpr int kCancelButton = 7229;

struct RowIds {
    int label;
    int registerCheck;
    int maker;
    int selfMade;
    int kindList;
    int textbookList;
    int importButton;
};
inline constexpr int kRowCount = 3;
// Filled by position, so each row must keep the field order of RowIds. The ids can't be computed
// from a row offset: the first row skips 7225, which is kFileColumn, while the second runs from
// 7234 to 7239 without a gap.
inline constexpr std::array<RowIds, kRowCount> kRows = {{
    {7222, 7223, 7224, 7226, 7227, 7228, 9909},
    {7234, 7235, 7236, 7237, 7238, 7239, 9910},
    {7246, 7247, 7248, 7249, 7250, 7251, 9911},
}};
// The slots of the rows: tests per term fill three rows, tests per volume two.
inline constexpr std::array<int, kRowCount> kTermSlots = {1, 2, 3};
// The third row has no slot here. Its -1 must be tested for before it is used as an index into
// kSlotLabels, which has entries 0 to 5 only.
inline constexpr std::array<int, kRowCount> kVolumeSlots = {4, 5, -1};

// Fonts and brushes of the main frame.
inline constexpr int kValueFont = 0;
inline constexpr int kHeadingFont = 1;

// The delayed selection change of the program's combo box.
inline constexpr int kDelayedSelectionChange = platform::ui::CBN_EX_SELCHANGE_DELAYED;

// ---- texts
inline constexpr char16_t kThreeTerms[] = u"３学期制";
inline constexpr char16_t kTwoTerms[] = u"２学期制";
inline constexpr char16_t kPerTermIssue[] = u"学期刊";
inline constexpr char16_t kPerVolumeIssue[] = u"上下刊";
inline constexpr char16_t kNoSlotLabel[] = u"-";
inline constexpr char16_t kImportCaption[] = u"取込";
inline constexpr char16_t kReleaseCaption[] = u"解除";
inline constexpr char16_t kOpenTitle[] = u"開く";
inline constexpr char16_t kApplyCaption[] = u"適用確認";
inline constexpr char16_t kApplyQuestion[] =
    u"変更した内容を適用し，このダイアログを閉じますか？\n保存は，テスト設定の保存ボタンで行われます。";
// Leaves out the remark about the save button that ends kApplyQuestion.
inline constexpr char16_t kApplyQuestionNewClass[] = u"変更した内容を適用し，このダイアログを閉じますか？";
inline constexpr char16_t kDiscardQuestion[] = u"変更した内容を破棄し，このダイアログを閉じますか？";

// The row labels by slot code.
inline constexpr std::array<const char16_t*, 6> kSlotLabels = {u"", u"1", u"2", u"3", u"前期", u"後期"};

// ---- painting, in pixels
struct Box {
    // Holds a size, not a right and bottom edge, unlike the line constants below, which are
    // absolute coordinates.
    int x, y, width, height;
};
// Each cell starts where its heading cell ends: the heading at 6 is 71 wide, so the first white
// cell starts at 77.
inline constexpr std::array<Box, 3> kWhiteCells = {{{77, 10, 90, 27}, {238, 10, 110, 27}, {62, 110, 690, 86}}};
inline constexpr std::array<Box, 4> kHeadingCells = {
    {{6, 10, 71, 27}, {167, 10, 71, 27}, {6, 81, 746, 29}, {6, 110, 56, 86}}};
inline constexpr std::array<int, 3> kRowLines = {110, 138, 167};
inline constexpr int kLinesLeft = 6;
inline constexpr int kLinesRight = 752;
inline constexpr std::array<int, 5> kColumnLines = {62, 102, 302, 555, 663};
inline constexpr int kLinesTop = 81;
inline constexpr int kLinesBottom = 196;
inline constexpr Box kTopBorder = {6, 10, 342, 27};
inline constexpr std::array<int, 3> kTopDividers = {77, 167, 238};
// Ends on the line limits above: 6 + 746 = 752 is kLinesRight and 81 + 115 = 196 is kLinesBottom.
inline constexpr Box kTableBorder = {6, 81, 746, 115};
inline constexpr platform::paint::ColorRef kWhite = platform::paint::rgb(255, 255, 255);
inline constexpr platform::paint::ColorRef kHeadColour = platform::paint::rgb(255, 255, 224);
inline constexpr platform::paint::ColorRef kGridColour = platform::paint::rgb(169, 169, 169);
inline constexpr platform::paint::ColorRef kBorderColour = platform::paint::rgb(0, 0, 0);
inline constexpr platform::paint::ColorRef kRed = platform::paint::rgb(255, 0, 0);

}  // namespace settings::termpopup
