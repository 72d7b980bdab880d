/*
 * Gives the dialogs for registering and changing an account their control numbers, text limits and
 * wording. CChangeAdmin copies kAdminMessages and puts its own text in the kDone entry;
 * CChangeSpTeacher then replaces that entry and the two refusals about the name. A failed check
 * yields an AccountMessage value, which is the index of the text to show, so the enum and the
 * table must keep the same order. The control numbers with the prefix kRegister belong to dialog
 * 392, the other control numbers to dialog 393.
 */
#pragma once

#include "platform/paint/ColorRef.h"

#include <QString>

#include <array>

// The account registration (dialog 392) and the account change (dialog 393) of the administrator and of the
// special-subject teachers.
namespace accounts::accountedit {

// Registration.
inline constexpr int kRegisterDialog = 392;
inline constexpr int kRegisterGroup = 10736;
inline constexpr int kRegisterNameCaption = 10739;
inline constexpr int kRegisterPasswordCaption = 10740;
inline constexpr int kRegisterConfirmationCaption = 10741;
inline constexpr int kRegisterQuestionCaption = 10747;
inline constexpr int kRegisterAnswerCaption = 10748;
inline constexpr int kRegisterNameNote = 10745;
inline constexpr int kRegisterPasswordNote = 10746;
inline constexpr int kRegisterAnswerNote = 10752;
inline constexpr int kRegisterQuestionNote = 10749;
inline constexpr int kRegisterNameEdit = 10742;
inline constexpr int kRegisterPasswordEdit = 10743;
inline constexpr int kRegisterConfirmationEdit = 10744;
inline constexpr int kRegisterQuestionList = 10750;
inline constexpr int kRegisterAnswerEdit = 10751;
inline constexpr int kRegisterOkButton = 10737;
inline constexpr int kRegisterCancelButton = 10738;

// Change.
inline constexpr int kChangeDialog = 393;
inline constexpr int kNameGroup = 10755;
inline constexpr int kNameCaption = 10756;
inline constexpr int kNameNote = 10758;
inline constexpr int kNameEdit = 10757;
inline constexpr int kChangeIdButton = 10759;
// Leads to the same handler as kChangeIdButton; the teacher's dialog hides that button and shows
// this one in its place.
inline constexpr int kChangeNameButton = 10776;
inline constexpr int kPasswordGroup = 10760;
inline constexpr int kNewPasswordCaption = 10761;
inline constexpr int kConfirmationCaption = 10763;
inline constexpr int kPasswordNote = 10762;
inline constexpr int kNewPasswordEdit = 10764;
inline constexpr int kConfirmationEdit = 10765;
inline constexpr int kChangePasswordButton = 10766;
inline constexpr int kQuestionGroup = 10767;
inline constexpr int kQuestionCaption = 10768;
inline constexpr int kAnswerCaption = 10769;
inline constexpr int kAnswerNote = 10770;
inline constexpr int kQuestionList = 10771;
inline constexpr int kAnswerEdit = 10772;
inline constexpr int kChangeQuestionButton = 10773;
inline constexpr int kCloseButton = 10775;

// The hints of the lengths: red, in the frame's small font.
inline constexpr int kNoteFont = 7;
inline constexpr platform::paint::ColorRef kNoteColour = platform::paint::rgb(255, 0, 0);

// Lengths.
inline constexpr int kAdminIdLength = 15;

// The messages of a dialog, by index.
enum AccountMessage {
    // The values are array positions, so a new message needs the next number, a larger
    // AccountMessages and a text at the same place in kAdminMessages.
    kNameMissing = 0,
    kPasswordMissing = 1,
    kPasswordCharacters = 2,
    kPasswordMismatch = 3,
    kAnswerMissing = 4,
    // Reports success, unlike its neighbours; CChangeAdmin::ValidateItem does not pick it.
    kDone = 5,
    kNameCharacters = 6,
};
using AccountMessages = std::array<QString, 7>;

// The characters no name may hold, as the refusal lists them.
inline const QString kForbiddenCharactersLine =
    u"\n\u3000\u3000\u3000\u3000\u3000\u3000\u3000\\ / : * ? \" < > | % "_qs;

// The texts stand in the order of AccountMessage: kPasswordMismatch is 3 and finds the fourth. A
// shorter list would still compile and leave the last entries empty. The last text is joined at
// run time, so kForbiddenCharactersLine has to be defined above.
inline const AccountMessages kAdminMessages = {
    u"管理者IDを入力してください。"_qs,
    u"パスワードを入力してください。"_qs,
    u"パスワードの中に使用できない文字が含まれています。\nパスワードに指定できる文字は半角の英数字，および記号だけです。"_qs,
    u"パスワードに誤りがあります。"_qs,
    u"秘密の答えを入力してください。"_qs,
    u"管理者を登録しました。"_qs,
    u"管理者IDに以下の文字は使用できません。"_qs + kForbiddenCharactersLine,
};

inline constexpr char16_t kTeacherNameMissing[] = u"氏名を入力してください。";
inline const QString kTeacherNameCharacters = u"氏名に以下の文字は使用できません。"_qs + kForbiddenCharactersLine;

inline constexpr char16_t kAdminIdChanged[] = u"管理者IDを変更しました。";
inline constexpr char16_t kTeacherNameChanged[] = u"氏名を変更しました。";
inline constexpr char16_t kTeacherRegistered[] = u"先生を登録しました。";
inline constexpr char16_t kPasswordChanged[] = u"パスワードを変更しました。";
inline constexpr char16_t kQuestionChanged[] = u"秘密の質問と答えを変更しました。";
// %1 takes the entered name: 音楽 gives "音楽先生は既に登録されています。".
inline constexpr char16_t kTeacherExistsFormat[] = u"%1先生は既に登録されています。";

// What the registration of a special-subject teacher and the change of one show in place of the administrator's.
inline constexpr char16_t kTeacherRegisterCaption[] = u"専科の先生の登録";
inline constexpr char16_t kTeacherRegisterGroup[] = u"専科設定";
inline constexpr char16_t kTeacherNameLabel[] = u"氏名";
// The 10 is plain text. The limit itself is kTeacherNameLength, set on the edit by
// CChangeSpTeacher::onInitDialog, so changing one means changing the other.
inline constexpr char16_t kTeacherNameNote[] = u"( 10文字以内 )";
inline constexpr char16_t kTeacherChangeCaption[] = u"専科の登録設定の変更";
inline constexpr char16_t kTeacherNameGroup[] = u"氏名の変更";
// Stands in the wait window while CChangeSpTeacher::CommitItem writes.
inline constexpr char16_t kTeacherChangeWait[] = u"専科の登録設定を変更しています...";

// The administrator ID edit starts with this text.
inline constexpr char16_t kAdminIdPrompt[] = u"管理者IDを入力してください。";

}  // namespace accounts::accountedit
