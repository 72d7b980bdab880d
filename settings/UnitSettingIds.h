/*
 * Gathers the constants of the unit settings screen: control ids, lists of controls treated alike,
 * grid columns with their widths, flags and limits, and the message texts. The column counts,
 * captions and widths of a grid describe the same columns and have to change together. Several
 * texts belong to outcomes or rules of UnitSettingModel, and some are fragments that need a
 * subject name in front.
 */
#pragma once

#include "controls/grid/GridConstants.h"
#include "platform/paint/ColorRef.h"
#include "platform/ui/Messages.h"

#include <QString>

// The unit settings screen: its controls, grids, limits and texts.
namespace settings::unitscreen {

inline constexpr int kTemplate = 6008;

// The ids are not in one run per purpose: the span from this label (3120) to the subject combo
// (3137) also takes in buttons and a grid. Treat controls through the lists below, not through id
// ranges.
inline constexpr int kSubjectLabel = 3120;
inline constexpr int kSubjectCombo = 3137;
inline constexpr int kSubTestGroup = 7115;
inline constexpr int kSubTestAll = 7113;
inline constexpr int kSubTestNone = 7114;
inline constexpr int kLockGroup = 7118;
inline constexpr int kLockAll = 7116;
inline constexpr int kLockNone = 7117;
inline constexpr int kUseAll = 7111;
inline constexpr int kUseNone = 7112;
inline constexpr int kUnitGridId = 3122;
inline constexpr int kUnitScrollBar = 3160;
inline constexpr int kInsertButton = 3124;
inline constexpr int kDeleteButton = 3125;
inline constexpr int kMoveLabel = 3128;
inline constexpr int kMoveUp = 3126;
inline constexpr int kMoveDown = 3127;
inline constexpr int kTermMoveLabel = 3131;
inline constexpr int kTermUp = 3129;
inline constexpr int kTermDown = 3130;
inline constexpr int kViewpointGroup = 3132;
inline constexpr int kViewpointNote = 3134;
inline constexpr int kViewpointGridId = 3133;
inline constexpr int kExportGroup = 10198;
inline constexpr int kExportNote = 10199;
inline constexpr int kExportButton = 10200;
inline constexpr int kImportGroup = 10201;
inline constexpr int kImportNote = 10202;
inline constexpr int kImportButton = 10203;
inline constexpr int kUpdateButton = 9919;
inline constexpr int kResetButton = 1181;
inline constexpr int kSaveButton = 3158;
inline constexpr int kCancelButton = 3159;

// Column captions over the unit grid and the viewpoint grid, in column order.
inline constexpr int kUnitCaptions[] = {3145, 3147, 3161, 3164, 3162, 3163, 3167};
// Five captions for the kViewpointColumns columns; the unit captions above are seven, for
// kUnitColumns.
inline constexpr int kViewpointCaptions[] = {3165, 3166, 7073, 7074, 8053};

// Enabled only for a subject of the user's.
inline constexpr int kEditingButtons[] = {
    kInsertButton, kDeleteButton, kMoveUp,     kMoveDown,    kTermUp,  kTermDown, kSaveButton,   kCancelButton,
    kUseAll,       kUseNone,      kSubTestAll, kSubTestNone, kLockAll, kLockNone, kUpdateButton, kResetButton};
// The sixteen buttons of kEditingButtons and the two file buttons. A new editing button belongs in
// both lists.
inline constexpr int kSkinnedButtons[] = {kInsertButton, kDeleteButton, kMoveUp,       kMoveDown,     kTermUp,
                                          kTermDown,     kSaveButton,   kCancelButton, kUpdateButton, kResetButton,
                                          kExportButton, kImportButton, kUseAll,       kUseNone,      kSubTestAll,
                                          kSubTestNone,  kLockAll,      kLockNone};
// Administrators and special-subject teachers may not use them.
inline constexpr int kRestrictedControls[] = {kExportButton, kImportButton};

inline constexpr int kSmallFont = 0;
inline constexpr int kButtonFont = 1;
// Labels and buttons mixed; the six buttons that set or clear a whole column are not among them.
inline constexpr int kFontOneControls[] = {kSubjectLabel,   kMoveLabel,    kTermMoveLabel, kExportNote,  kImportNote,
                                           kViewpointGroup, kInsertButton, kDeleteButton,  kMoveUp,      kMoveDown,
                                           kTermUp,         kTermDown,     kUpdateButton,  kResetButton, kSaveButton,
                                           kCancelButton,   kExportButton, kImportButton};
inline constexpr platform::paint::ColorRef kNoteColour = 0x0000FF;
inline constexpr platform::paint::ColorRef kFileButtonFace = 0x5CC8F8;
inline constexpr platform::paint::ColorRef kFileButtonText = 0xFFFFFF;

// Posted to itself to undo a refused viewpoint change once the grid finished its notice; the payload is the row.
inline constexpr int kUndoViewpointMessage = platform::ui::kAppMessage + 555;

// The header bands over the grids.
inline constexpr int kHeaderHeight = 46;
inline constexpr platform::paint::ColorRef kHeaderBack = 0xE0FFFF;
inline constexpr platform::paint::ColorRef kHeaderLine = 0x808080;
inline constexpr platform::paint::ColorRef kBlack = 0x000000;

// The unit grid.
inline constexpr int kRowHeight = 21;
// Unlike the viewpoint grid, this one asks for current cell notices and does not keep an edit open
// when the focus leaves.
inline constexpr int kUnitGridStyle =
    controls::kGridBanded | controls::kGridMultiSelect | controls::kGridCurrentCellNotices;
inline const QString kUseColumn = u"使用"_qs;
inline const QString kSelfMadeColumn = u"自作"_qs;
inline const QString kTermColumn = u"学期"_qs;
inline const QString kCountColumn = u"回数"_qs;
inline const QString kNameColumn = u"単元（全角文字のみ）"_qs;
inline const QString kWeightColumn = u"重み"_qs;
inline const QString kLockColumn = u"配点のロック"_qs;
// Seven widths that add up to 443, in the order of the column names above.
inline constexpr int kUseWidth = 28, kSelfMadeWidth = 28, kTermWidth = 28, kCountWidth = 37, kNameWidth = 257,
                     kWeightWidth = 37, kLockWidth = 28;
// Where a cell has a locked and an editable form, here and in the viewpoint grid, the locked value
// has its lowest bit set and the editable one has it clear, as in 0x863 against 0x862.
inline constexpr int kCheckFlags = 0x84A;
inline constexpr int kShownFlags = 0x84B;
inline constexpr int kNameFlags = 0x843;
inline constexpr int kWeightFlags = 0xA52;
inline constexpr int kNameEditable = 0xC42;
inline constexpr int kCountEditable = 0x84A;
inline constexpr int kNameLocked = 0x43;
inline constexpr int kCountLocked = 0x4B;
// Three digits at most; a unit inserted by the model starts at 100.
inline constexpr int kMaxWeight = 999;
// The model cuts a name to its own kUnitNameLength, so a change here calls for a look at that
// constant too.
inline constexpr int kNameChars = 30;
inline constexpr int kCountBytes = 3;
inline constexpr int kUnitColumns = 7;

// The viewpoint grid.
inline constexpr int kViewpointGridStyle =
    controls::kGridBanded | controls::kGridMultiSelect | controls::kGridKeepEditOnFocusLoss;
inline const QString kOrderColumn = u"順番"_qs;
inline const QString kSideColumn = u"表裏"_qs;
inline const QString kViewpointColumn = u"観点"_qs;
inline const QString kPointsColumn = u"配点"_qs;
inline const QString kExpectedColumn = u"期待得点"_qs;
// Five widths that add up to 265.
inline constexpr int kOrderWidth = 32, kSideWidth = 32, kViewpointWidth = 101, kPointsWidth = 50, kExpectedWidth = 50;
inline constexpr int kOrderFlags = 0x49;
inline constexpr int kSideFlags = 0xA048;
inline constexpr int kViewpointLocked = 0x863;
inline constexpr int kViewpointEditable = 0x862;
inline constexpr int kPointsLocked = 0x253;
inline constexpr int kPointsEditable = 0x252;
// The model stores an empty cell as -1, so 0 is a real figure and not a missing one.
inline constexpr int kMaxPoints = 999;
inline constexpr int kViewpointNameChars = 5;
inline constexpr int kViewpointColumns = 5;

// The two texts of a side; the model keeps the side of a row as the flag "back".
inline const QString kFront = u"表"_qs;
inline const QString kBack = u"裏"_qs;
// StoreRows skips only rows with an empty name. This text must therefore be turned into an empty
// name before the rows go to the model, or it would be stored as a viewpoint of unknown kind with
// code -1.
inline const QString kUnused = u"【未使用】"_qs;
inline const QString kSelfMadeMark = u"○"_qs;
inline const QString kChecked = u"11"_qs;
inline const QString kUnchecked = u"01"_qs;

// Texts; the save and discard questions, progress texts and the fatal error are the test settings screen's.
inline constexpr char16_t kTooManyUnits[] = u"これ以上単元を追加することはできません。";
// UnitSettingModel::Delete removes whatever unit it is given, so the refusal this text explains
// has to come before that call.
inline constexpr char16_t kMakerUnitMessage[] =
    u"Velmoraテストは削除できません。\r\n使用しない場合は「使用」欄のチェックを外してください。";
inline constexpr char16_t kDeleteQuestion[] =
    u"単元を削除するとその単元の得点データ等も削除されます。\r\n\r\n単元を削除しますか？";
inline constexpr char16_t kBadValue[] = u"入力された値が不正です。";
// Fits MarkViewpointsChanged, which lists the unit's code as deleted. A unit inserted in the same
// edits is not listed there.
inline constexpr char16_t kViewpointQuestion[] =
    u"観点の設定を変更するとその単元の得点データ等も削除されます。\r\n\r\n観点の設定を変更しますか？";
// Begins with a particle, so the name of the subject has to be put in front.
inline constexpr char16_t kResetQuestion[] =
    u"の単元設定を初期値に戻します。\r\n自作の単元は得点データ等も含めてすべて削除されます。\r\n変更した単元は得点デー"
    u"タ等も"
    u"含めてすべて削除されます。\r\n\r\n初期値に戻しますか？";
// The second unit of the same name comes from UpdateToLatest: when a unit with scores no longer
// matches its default, the unit stays and a new version is added behind it.
inline constexpr char16_t kUpdateQuestion[] =
    u"【ご注意】\r\n「単元のロック」チェックを外し，観点の設定にて観点や配点を\r\n変更している場合でも，その単元の得点"
    u"は"
    u"そのまま残ります。\r\n新たに同じ名前の単元が表示された場合は，「使用」チェック\r\nボックスにて実際に使用する単元"
    u"を選"
    u"択してください。";
inline constexpr char16_t kUpdateCaption[] = u"更新確認";
// Added to the save question before an export.
// The file buttons ask with a half-width question mark, unlike the screen's other questions.
inline constexpr char16_t kEditedBeforeFile[] = u"データが編集されています。保存しますか?";
// The leading line feed puts it on a line of its own under the question.
inline constexpr char16_t kNotInTheFile[] = u"\n保存されていないデータはファイルに反映されません。";
// Also needs a name in front; the text for the outcome Unchanged of an update.
inline constexpr char16_t kUpToDate[] = u"の単元情報は最新です。";
// The text for the outcome NoFreeCode, where no unique code could be made for a second version of
// a unit.
inline constexpr char16_t kNoFreeCode[] =
    u"単元をこれ以上追加することはできません。\n使用しない単元の得点を削除してください。";

}  // namespace settings::unitscreen
