#pragma once

#include "platform/paint/ColorRef.h"
#include "platform/paint/PaintConstants.h"

namespace controls {

using platform::paint::ColorRef;

// What a cell is; every cell of a column has the column's type. The values are bits so that a type can be
// tested against a set of types.
enum class GridCellType { Text = 0x1, CheckBox = 0x2, Button = 0x8, List = 0x10 };

// Cell flags.
inline constexpr int kCellLocked = 0x1;
inline constexpr int kCellSelectable = 0x2;
inline constexpr int kCellResetFlags = 0x4;  // only in the flag operations
inline constexpr int kCellCentred = 0x8;
inline constexpr int kCellRight = 0x10;
inline constexpr int kCellLinesAtLeftMargin = 0x20;
inline constexpr int kCellVCentred = 0x40;
inline constexpr int kCellLinesAtTopMargin = 0x80;
inline constexpr int kCellBottom = 0x100;
inline constexpr int kCellDigits = 0x200;
inline constexpr int kCellImeOn = 0x400;
inline constexpr int kCellClickable = 0x800;
inline constexpr int kCellDisabled = 0x1000;
inline constexpr int kCellNoEditor = 0x2000;
inline constexpr int kCellMultiLine = 0x4000;
inline constexpr int kCellCaptionFromText = 0x8000;
inline constexpr int kCellEditorScrolls = 0x10000;
inline constexpr int kCellPostClick = 0x20000;
inline constexpr int kCellWrapped = 0x40000;
inline constexpr int kColumnBandEditor = 0x80000;  // column default flags only
// A free text the teacher writes (an opinion, a sentence, a wording), not a name, a figure or a mark: a paste on
// one such cell alone puts the text there as its editor takes it, and a block pasted from another chosen cell does
// not write it. A kCellFreeText cell keeps several lines; a kCellFreeTextLine cell keeps one.
inline constexpr int kCellFreeText = 0x100000;
inline constexpr int kCellCounter = 0x200000;
inline constexpr int kCellFreeTextLine = 0x400000;

// Cell state bits.
inline constexpr int kStateEditing = 0x1;
inline constexpr int kStateSelected = 0x2;
inline constexpr int kStatePreview = 0x4;

// Flag operation modes.
inline constexpr int kFlagsReplace = 0;
inline constexpr int kFlagsAdd = 1;
inline constexpr int kFlagsClear = 2;

// Input limit kinds; a kind is chosen by its low 16 bits while all of its bits join the limit flags.
inline constexpr int kLimitNone = 0;
inline constexpr int kLimitMinChars = 0x1;
inline constexpr int kLimitMaxChars = 0x2;
inline constexpr int kLimitMinValue = 0x4;
inline constexpr int kLimitMaxValue = 0x8;
inline constexpr int kLimitAllowedValues = 0x10;
inline constexpr int kLimitMaxBytes = 0x20;
inline constexpr int kLimitAutoAdvance = 0x40;
inline constexpr int kLimitCut = 0x10000;
inline constexpr int kLimitKindMask = 0xFFFF;

// Grid style flags given to Setup.
inline constexpr int kGridBanded = 0x1;
inline constexpr int kGridVerticalWrap = 0x2;
inline constexpr int kGridHorizontalWrap = 0x4;
inline constexpr int kGridMultiSelect = 0x8;
inline constexpr int kGridCurrentCellNotices = 0x40;
inline constexpr int kGridCtrlAlwaysHeld = 0x80;
inline constexpr int kGridVerticalWrapAround = 0x200;
inline constexpr int kGridHorizontalWrapAround = 0x400;
inline constexpr int kGridNoSelectAll = 0x800;
inline constexpr int kGridOwnHintOnly = 0x1000;
inline constexpr int kGridKeepEditOnFocusLoss = 0x2000;
inline constexpr int kGridSelectionNotices = 0x4000;

// Directions of moves; the Enter direction is one of them.
inline constexpr int kDirLeft = 1;
inline constexpr int kDirRight = 2;
inline constexpr int kDirUp = 4;
inline constexpr int kDirDown = 8;

// Enter move modes of the score sheets.
inline constexpr int kEnterMoveNone = 0;
inline constexpr int kEnterMoveSideGroups = 1;
inline constexpr int kEnterMoveUnitGroups = 2;
inline constexpr int kEnterMoveViewpointRuns = 3;
inline constexpr int kEnterMoveForwardKeys = 4;
// Side table values.
inline constexpr int kSideNone = 0;
inline constexpr int kSideFront = 1;
inline constexpr int kSideBack = 2;
// Mode 1 has no side entry for the first columns (number, name and the like).
inline constexpr int kSideTableFirstColumn = 3;

// Scroll codes.
inline constexpr int kScrollLineBack = 0;
inline constexpr int kScrollLineForward = 1;
inline constexpr int kScrollPageBack = 2;
inline constexpr int kScrollPageForward = 3;
inline constexpr int kScrollThumbPosition = 4;
inline constexpr int kScrollThumbTrack = 5;
inline constexpr int kScrollToStart = 6;
inline constexpr int kScrollToEnd = 7;
inline constexpr int kScrollToPosition = 99;

// Sizes and counts.
inline constexpr int kMaxColumnName = 16;
inline constexpr int kMaxCellText = 512;
inline constexpr int kMaxReading = 256;
inline constexpr int kMaxAllowedValues = 32;
inline constexpr int kMaxColumns = 599;
inline constexpr int kMaxCellsPerColumn = 999;
inline constexpr int kDefaultColumnWidth = 20;
inline constexpr int kDefaultTextMargin = 4;
inline constexpr int kDefaultCellMaxValue = 10000000;
inline constexpr int kMaxUndoSteps = 10;
inline constexpr int kAppendPosition = 0x10000;  // AddCell position that appends
inline constexpr int kCopySortColumns = 600;     // row weight of the copy order
inline constexpr int kMaxPasteField = 1025;

// Colours: a cell colour of kDefaultColor means the grid's own; kKeepColor given to a colour operation leaves
// that colour as it is.
inline constexpr ColorRef kDefaultColor = 0x123456;
inline constexpr ColorRef kKeepColor = 0x123457;
inline constexpr ColorRef kBandColor1 = 0xFFFFFF;
inline constexpr ColorRef kBandColor2 = 0xFFFFC0;
inline constexpr ColorRef kBlackText = 0;
inline constexpr ColorRef kWhite = 0xFFFFFF;
inline constexpr ColorRef kSelectionColor = 0xE48C6C;
inline constexpr ColorRef kBorderColor = 0x808080;
inline constexpr ColorRef kOutsideColor = 0x808080;  // right of the last column and below the last row
inline constexpr ColorRef kListArrowGrey = 0xA8A8A8;

// Drawing resources of a paint: numbered brushes and pens of the drawing object.
inline constexpr int kBrushBand1 = platform::paint::kBrushSlotBase;
inline constexpr int kBrushBand2 = platform::paint::kBrushSlotBase + 1;
inline constexpr int kBrushSelection = platform::paint::kBrushSlotBase + 2;
inline constexpr int kPenBorder = platform::paint::kPenSlotBase;
inline constexpr int kPenInset = platform::paint::kPenSlotBase + 2;
inline constexpr int kInsetLineWidth = 2;

// Text layout of a paint.
inline constexpr int kSingleLineSpacing = 3;  // pixels after every character of single-line text
inline constexpr int kCheckBoxSize = 16;
inline constexpr int kListArrowInset = 2;
inline constexpr int kListArrowTextOffset = 4;
inline constexpr char16_t kListArrow[] = u"▼";
inline constexpr char16_t kCounterUnit[] = u"文字";

// Fonts of the grid: the face of every grid font, and the cell heights of the grid font, the button captions
// and the list arrow.
inline constexpr char16_t kGridFace[] = u"ＭＳ Ｐゴシック";
inline constexpr int kGridFontHeight = 14;
inline constexpr int kButtonFontHeight = 12;
inline constexpr int kArrowFontHeight = 10;
inline constexpr int kHeavyWeight = 900;
inline constexpr int kBoldWeight = 700;

// The editor's text limit, and the frame of the drop-down list.
inline constexpr int kEditorTextLimit = 512;
inline constexpr int kListFrame = 3;

// Wheel: a turn beyond this many units scrolls a page instead of a line.
inline constexpr int kWheelPageDelta = 960;

// Check-box cells keep their state in the first two characters of the text.
inline constexpr char16_t kCheckedActive[] = u"11";
inline constexpr char16_t kUncheckedActive[] = u"01";
// Check boxes on the clipboard.
inline constexpr char16_t kClipChecked = u'○';
inline constexpr char16_t kClipUnchecked = u'\u3000';

// Fixed child ids and timers of every grid.
inline constexpr int kEditorId = 20101;
inline constexpr int kListId = 20111;
inline constexpr int kFirstCellButtonId = 20110;
inline constexpr int kMenuCopy = 20010;
inline constexpr int kMenuPaste = 20011;
inline constexpr int kMenuCaller = 20012;
inline constexpr int kStatusTimer = 7777;
inline constexpr int kStatusTimerMs = 5000;
inline constexpr int kDragScrollTimer = 7778;
inline constexpr int kDragScrollTimerMs = 25;

}  // namespace controls
