/*
 * Gives the moral-education screens one compile-time number for each dialog template and control
 * they address. Ids used by several screens stand at the top; the rest sit in a namespace per
 * dialog, so names such as kTemplate, kGrid and kPrint recur with different values and need their
 * namespace. Numbers are not unique across dialogs: 10564 is the publisher combo in portfolio but
 * the long label in editor, so an id has meaning only together with its dialog. The heartcheck ids
 * are partly bases for arithmetic, which makes their spacing matter.
 */
#pragma once

#include "pupils/CChildGroupCtrl.h"

// The dialog templates and control ids of the moral-education screens.
namespace moral::screens {

// The pupil selector the questionnaire and the per-pupil sheet share.
inline constexpr int kSelectorGroup = 10534;
inline constexpr int kSelectorNumberLabel = 5090;
inline constexpr int kSelectorNameLabel = 5091;
// Filled by position, so the values must follow the member order of ChildGroupControlIds; they are
// not in ascending order, and sorting them would rewire the selector.
inline constexpr pupils::ChildGroupControlIds kMoralPupilSelector{10604, 10250, 10249, 10247, 10248};

// The buttons several screens share.
inline constexpr int kSaveButton = 5008;
inline constexpr int kCancelButton = 5009;

namespace portfolio {
inline constexpr int kTemplate = 371;
inline constexpr int kTermLabel = 5100;
inline constexpr int kTermCombo = 10551;
inline constexpr int kMarkInstruction = 10545;
inline constexpr int kMaterialInstruction = 10546;
inline constexpr int kNameLabel = 10245;
inline constexpr int kGrid = 10242;
inline constexpr int kGridBar = 10243;
inline constexpr int kPublisherCombo = 10564;
inline constexpr int kMaterialNamesOn = 10829;
inline constexpr int kMaterialNamesOff = 10830;
inline constexpr int kShortSentence = 10552;
inline constexpr int kLongSentence = 10553;
inline constexpr int kEditSentences = 10550;
inline constexpr int kShowMaterials = 10554;
inline constexpr int kPrint = 10548;
inline constexpr int kWorkbook = 10547;
}  // namespace portfolio

namespace heartcheck {
inline constexpr int kTemplate = 372;
inline constexpr int kLock = 5041;
inline constexpr int kPublisherCombo = 10527;
inline constexpr int kInputLabel = 10826;
inline constexpr int kAnswer1 = 10820;
inline constexpr int kAnswer2 = 10821;
inline constexpr int kAnswer3 = 10822;
inline constexpr int kClear = 10823;
inline constexpr int kImport = 10603;
// Box k (1-3) of slot s is kFirstBox + 3s + k - 1; the label of slot s kFirstLabel + s; the number of question n
// kFirstNumber + n - 1.
inline constexpr int kFirstBox = 10251;
// Slots count from 0 and boxes from 1: box 2 of slot 4 is 10251 + 12 + 1 = 10264. The boxes have
// 180 ids before this base, enough for slots 0 to 59; box 1 of slot 60 would already be 10431, the
// label of slot 0.
inline constexpr int kFirstLabel = 10431;
// Questions count from 1, unlike slots: question 20 has 10522, and a question 21 would run into
// kFirstQuestionHeader.
inline constexpr int kFirstNumber = 10503;
inline constexpr int kFirstColumnHeader = 10491;
// Four ids fit here, 10523 to 10526, before kPublisherCombo at 10527.
inline constexpr int kFirstQuestionHeader = 10523;
inline constexpr int kFirstAnswerHeader = 10528;
}  // namespace heartcheck

namespace editor {
inline constexpr int kTemplate = 376;
inline constexpr int kNumberEdit = 10555;
inline constexpr int kNumberSpin = 10572;
inline constexpr int kNameCombo = 10556;
inline constexpr int kPrev = 10557;
inline constexpr int kNext = 10558;
inline constexpr int kTermCombo = 10573;
// The short and long sets have no common offset: the long label is one above the short one, while
// the long edit, lock and regenerate ids are one below theirs. Neither set can be computed from
// the other.
inline constexpr int kShortLabel = 10563;
inline constexpr int kShortEdit = 10566;
inline constexpr int kShortLock = 10570;
inline constexpr int kShortRegenerate = 10568;
inline constexpr int kLongLabel = 10564;
inline constexpr int kLongEdit = 10565;
inline constexpr int kLongLock = 10569;
inline constexpr int kLongRegenerate = 10567;
inline constexpr int kSaveAndClose = 10559;
inline constexpr int kClose = 10560;
inline constexpr int kApply = 10561;
}  // namespace editor

namespace materials {
inline constexpr int kTemplate = 379;
inline constexpr int kGrid = 10601;
inline constexpr int kGridBar = 10685;
inline constexpr int kClose = 10684;
}  // namespace materials

namespace personal {
inline constexpr int kTemplate = 10235;
inline constexpr int kReportPlace = 10607;
// The vertical bar has the higher id here; in analysis it has the lower one.
inline constexpr int kVerticalBar = 10609;
inline constexpr int kHorizontalBar = 10608;
inline constexpr int kPrint = 10611;
inline constexpr int kWorkbook = 10612;
}  // namespace personal

namespace personalprint {
inline constexpr int kTemplate = 382;
inline constexpr int kTargetGroup = 10672;
inline constexpr int kShownPupil = 10673;
inline constexpr int kEveryPupil = 10674;
inline constexpr int kChosenPupils = 10675;
inline constexpr int kListHeading = 10676;
inline constexpr int kNumberLabel = 10677;
inline constexpr int kNameLabel = 10678;
inline constexpr int kGrid = 10679;
inline constexpr int kGridBar = 10680;
inline constexpr int kPrinterSetup = 10681;
inline constexpr int kPrint = 10682;
inline constexpr int kClose = 10683;
}  // namespace personalprint

namespace analysis {
inline constexpr int kTemplate = 10236;
inline constexpr int kReportPlace = 10606;
inline constexpr int kVerticalBar = 10657;
inline constexpr int kHorizontalBar = 10658;
inline constexpr int kToggle = 10661;
inline constexpr int kPrint = 10655;
inline constexpr int kWorkbook = 10656;
}  // namespace analysis

namespace analysisprint {
inline constexpr int kTemplate = 383;
// Shares 10684 with the close button of materials, which belongs to another dialog.
inline constexpr int kTargetGroup = 10684;
inline constexpr int kGraph = 10719;
inline constexpr int kList = 10720;
inline constexpr int kPrinterSetup = 10689;
inline constexpr int kPrint = 10721;
inline constexpr int kClose = 10722;
}  // namespace analysisprint

}  // namespace moral::screens
