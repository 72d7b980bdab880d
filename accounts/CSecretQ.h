#pragma once

#include "accounts/ClassInfo.h"
#include "accounts/ClassPasswordReset.h"
#include "classdata/SecretChecks.h"
#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace accounts {

// "パスワードを忘れた場合": the user who forgot a class password picks the secret question and types its answer;
// when both match what the class stores, the password typed twice below becomes the class's new password. The
// stored password is never shown. Ends with 1 after the new password was stored, 2 when cancelled.
class CSecretQ : public platform::ui::Dialog {
public:
    // The record (a class of the class list) is not owned and must outlive the dialog.
    explicit CSecretQ(const _stClassInfo& account, QWidget* parent = nullptr);

    // Presses the set button, as Enter does.
    void OnSetNewPassword();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override { OnSetNewPassword(); }

    // Whose question, answer and password the dialog works on.
    virtual classdata::SecretOwner secretOwner() const;
    virtual bool WriteNewPassword(const QString& password);
    // Why the new password cannot be taken; nullopt when it can.
    virtual std::optional<PasswordRefusal> CheckPassword(const QString& password, const QString& confirmation);

    const _stClassInfo& account() const { return m_account; }

private:
    // The code of the question with the text, the last of several; -1 when none has it.
    int chosenQuestionCode(const QString& text) const;

    const _stClassInfo& m_account;
    std::vector<std::pair<int, QString>> m_questions;
    controls::CExButton m_setButton;
    controls::CExButton m_cancelButton;
};

namespace secretq {
inline constexpr int kSecretQuestionDialog = 139;
inline constexpr int kGroup = 3047;
inline constexpr int kQuestionCaption = 3048;
inline constexpr int kAnswerCaption = 3049;
inline constexpr int kAnswerEdit = 3050;
inline constexpr int kExplanation = 3051;
inline constexpr int kQuestionList = 3118;
inline constexpr int kNewPasswordGroup = 3135;
inline constexpr int kNewPasswordCaption = 3136;
inline constexpr int kConfirmationCaption = 3138;
inline constexpr int kNewPasswordEdit = 3139;
inline constexpr int kConfirmationEdit = 3140;
inline constexpr int kSetButton = 7091;
inline constexpr int kCancelButton = 7092;

inline constexpr char16_t kMismatchMessage[] = u"秘密の質問と答えが合っていません。";
inline constexpr char16_t kCaption[] = u"秘密の質問認証";
}  // namespace secretq

}  // namespace accounts
