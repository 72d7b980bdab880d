/*
 * Holds compile-time constants and no logic: control numbers, list measurements, and UTF-16 texts
 * whose numbered places are filled in when they are shown. The order of the places differs between
 * texts, so each needs its own argument order.
 */
#pragma once

#include "platform/paint/ColorRef.h"

// The special-subject teachers' settings (dialog 394) and the choice of a teacher's subject and classes (dialog
// 395).
namespace accounts::specialsettings {

inline constexpr int kSettingsDialog = 394;
inline constexpr int kTeacherHeading = 10780;
inline constexpr int kTeacherGrid = 10778;
inline constexpr int kTeacherScrollBar = 10779;
inline constexpr int kAssignmentHeading = 10796;
inline constexpr int kAssignmentGrid = 10794;
inline constexpr int kAssignmentScrollBar = 10795;
inline constexpr int kRecheckButton = 10781;
inline constexpr int kAddTeacherButton = 10782;
inline constexpr int kDeleteTeacherButton = 10783;
inline constexpr int kChangeTeacherButton = 10831;
inline constexpr int kAddAssignmentButton = 10797;
inline constexpr int kDeleteAssignmentButton = 10798;
inline constexpr int kCloseButton = 10800;
inline constexpr int kHelpText = 10799;

inline constexpr char16_t kListColumn[] = u"専科";
inline constexpr int kListColumnWidth = 208;
inline constexpr int kListRowHeight = 43;
inline constexpr char16_t kTeacherRowFormat[] = u"%1 先生";
// Grade and class are the second and third arguments here, but the first and second in
// kAssignmentFormat. Grade 3 and class 2 end the row with 3年2組.
inline constexpr char16_t kAssignmentRowFormat[] = u"%1 - %2年%3組";

// The band above each list and the headings on it.
inline constexpr int kBandHeight = 44;
// A pale yellow.
inline constexpr platform::paint::ColorRef kBandColour = platform::paint::rgb(255, 255, 224);

inline constexpr char16_t kRecheckWait[] = u"専科設定を確認しています...";
inline constexpr char16_t kDeleteWait[] = u"専科設定を削除しています...";
// The second line announces that the teacher's settings in each class go too, so the wording holds
// only while the deletion also releases those subjects.
inline constexpr char16_t kDeleteTeacherQuestion[] =
    u"%1先生を本当に削除しますか？\n各クラスの専科設定も削除されます。";
inline constexpr char16_t kAssignmentFormat[] = u"%1年%2組 の %3";
// The single place can take a whole phrase, such as the 3年2組 の 国語 that kAssignmentFormat produces.
inline constexpr char16_t kDeleteAssignmentQuestion[] = u"%1 の専科設定を削除しますか？";
inline constexpr char16_t kDeletedMessage[] = u"削除しました。";

// The choice of subject and classes.
inline constexpr int kAssignDialog = 395;
// This dialog's numbers, 10784 to 10793, lie between two runs used by dialog 394, so a new control
// number has to be compared with both lists.
inline constexpr int kApplyButton = 10784;
inline constexpr int kAssignCancelButton = 10785;
inline constexpr int kSubjectGrid = 10787;
inline constexpr int kSubjectScrollBar = 10788;
inline constexpr int kClassGrid = 10790;
inline constexpr int kClassScrollBar = 10791;
inline constexpr int kSubjectCaption = 10786;
inline constexpr int kClassCaption = 10789;
inline constexpr int kInstructions = 10792;
inline constexpr int kAssignHeading = 10793;

inline constexpr char16_t kAssignColumn[] = u"担当設定";
inline constexpr int kAssignColumnWidth = 206;
inline constexpr int kAssignRowHeight = 38;
// Takes the grade, then the class, with no subject: 3 and 2 give 3年2組.
inline constexpr char16_t kClassRowFormat[] = u"%1年%2組";
inline constexpr char16_t kAssignHeadingFormat[] = u"%1 先生の担当クラスを設定します。";
inline constexpr char16_t kAssignWait[] = u"専科を設定しています...";

}  // namespace accounts::specialsettings
