#pragma once

#include "accounts/AccountDialog.h"
#include "accounts/AdminAccountIds.h"
#include "accounts/ClassInfo.h"
#include "controls/CExButton.h"

namespace accounts {

// "管理者の登録": registers the administrator (ID, password twice, secret question and answer). Ends with 1 when
// registered, 3 when the configuration could not be written, 2 when cancelled; Enter registers and Escape does
// nothing. A special-subject teacher's registration derives from it.
class CNewAdminBase : public AccountDialog {
public:
    explicit CNewAdminBase(QWidget* parent = nullptr);

    virtual void OnRegister();

    const _stClassInfo& account() const { return m_account; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onEnter() override { OnRegister(); }

    // The controls into the account record.
    void GatherInput();
    // The registration's checks, telling the user the first that fails.
    bool CheckInput();
    void showMessage(int index) const;

    _stClassInfo m_account;
    accountedit::AccountMessages m_messages;

private:
    controls::CExButton m_cancelButton;
    controls::CExButton m_okButton;
};

// The code of the chosen question when an answer is given; 0 (no question) without one.
int ChosenQuestionCode(const QString& question, const QString& answer);

}  // namespace accounts
