/*
 * Names the control ids, font slots, note colour and message texts of the class settings page, so
 * that its code needs no bare numbers. The ids are set out by the blocks of the page: class data,
 * teacher, password, secret question and tally. Names such as kTemplate and kLabelFont occur for
 * the file settings page too, and the namespace keeps the two sets apart.
 */
#pragma once

#include "platform/paint/ColorRef.h"

namespace accounts::classpage {

// The class settings page: the class's teacher name, password, secret question and tally setting.
inline constexpr int kTemplate = 140;

// The edits for grade, class name and term division are not in kInputs, so code that walks that
// list leaves them as they are.
inline constexpr int kGradeEdit = 3052;
inline constexpr int kClassNameEdit = 3053;
inline constexpr int kTermDivisionEdit = 3054;
inline constexpr int kGradeLabel = 3056;
inline constexpr int kClassNameLabel = 3057;
inline constexpr int kTermDivisionLabel = 3058;

inline constexpr int kTeacherGroup = 3060;
inline constexpr int kTeacherLabel = 3061;
inline constexpr int kTeacherNote = 3062;
inline constexpr int kTeacherEdit = 3063;
inline constexpr int kTeacherSuffix = 3064;
inline constexpr int kTeacherButton = 3065;

// Labels and edits have no fixed distance: the current password goes from 3067 to 3072, which is
// 5, but the confirmation from 3070 to 3074, which is 4. Use the names rather than reckoning one
// id from another.
inline constexpr int kPasswordGroup = 3066;
inline constexpr int kCurrentPasswordLabel = 3067;
inline constexpr int kNewPasswordLabel = 3068;
inline constexpr int kPasswordNote = 3069;
inline constexpr int kConfirmationLabel = 3070;
inline constexpr int kPasswordButton = 3071;
inline constexpr int kCurrentPasswordEdit = 3072;
inline constexpr int kNewPasswordEdit = 3073;
inline constexpr int kConfirmationEdit = 3074;

inline constexpr int kSecretGroup = 3078;
inline constexpr int kSecretPasswordLabel = 3079;
inline constexpr int kQuestionLabel = 3080;
inline constexpr int kAnswerNote = 3081;
inline constexpr int kAnswerLabel = 3082;
inline constexpr int kSecretPasswordEdit = 3083;
inline constexpr int kAnswerEdit = 3084;
inline constexpr int kQuestionCombo = 3085;
// The number 3086 has no name here, so the block is not an unbroken range to loop over.
inline constexpr int kSecretButton = 3087;

// The tally block is numbered in the 1500s, apart from the page's other controls, so a range over
// the 3000s misses it.
inline constexpr int kAbsenceCheck = 1511;
inline constexpr int kTallyGroup = 1512;
inline constexpr int kTallyNote = 1513;
inline constexpr int kTallyButton = 1515;

// The controls the login mode may disable.
inline constexpr int kInputs[] = {kTeacherEdit,      kTeacherButton,  kCurrentPasswordEdit, kNewPasswordEdit,
                                  kConfirmationEdit, kPasswordButton, kSecretPasswordEdit,  kQuestionCombo,
                                  kAnswerEdit,       kSecretButton,   kTallyButton,         kAbsenceCheck};

// Font slots of the main frame.
inline constexpr int kFieldFont = 0;
inline constexpr int kLabelFont = 1;
inline constexpr int kNoteFont = 7;
inline constexpr platform::paint::ColorRef kNoteColour = 0x0000FF;

// The texts ending in か？ need a Yes/No answer. A message box takes its buttons from the caller and
// not from the text, so the two have to be matched by hand.
inline constexpr char16_t kEnterTeacherMessage[] = u"担任氏名を入力してください。";
inline constexpr char16_t kConfirmTeacherMessage[] = u"担任氏名を変更してよろしいですか？";
inline constexpr char16_t kTeacherChangedMessage[] = u"担任氏名を変更しました。";
inline constexpr char16_t kTeacherFailedMessage[] = u"担任氏名の変更に失敗しました。";
inline constexpr char16_t kWrongCurrentPasswordMessage[] = u"現在のパスワードに誤りがあります。";
inline constexpr char16_t kConfirmPasswordMessage[] = u"パスワードを変更してよろしいですか？";
inline constexpr char16_t kWrongPasswordMessage[] = u"パスワードが違います！";
inline constexpr char16_t kConfirmSecretMessage[] = u"秘密の質問と答えを変更してよろしいですか？";
inline constexpr char16_t kSecretChangedMessage[] = u"秘密の質問と答えを変更しました。";
inline constexpr char16_t kSecretFailedMessage[] = u"秘密の質問と答えの変更に失敗しました。";
inline constexpr char16_t kConfirmTallyMessage[] = u"集計の設定を変更してよろしいですか？";
inline constexpr char16_t kTallyChangedMessage[] = u"集計の設定を変更しました。";
inline constexpr char16_t kEditedMessage[] = u"データが編集されています。保存しますか？";
inline constexpr char16_t kUpdatedMessage[] = u"データベースを更新しました。";

}  // namespace accounts::classpage
