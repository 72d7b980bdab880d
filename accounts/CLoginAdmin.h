#pragma once

#include "accounts/AccountDialog.h"
#include "accounts/ContactSheet.h"
#include "controls/CExButton.h"

namespace accounts {

class CContactSheetPrinter;

// "管理者のログイン": the registered administrator's ID is shown and the password typed. Ends with 1 after a right
// password (the login screen then switches to the administrator's mode) and 2 when cancelled; every failure leaves
// the dialog open.
class CLoginAdmin : public AccountDialog {
public:
    // The contact sheet is the login screen's; without one its button stays disabled.
    explicit CLoginAdmin(QWidget* parent = nullptr, CContactSheetPrinter* contactSheet = nullptr);

    void OnLogin();
    void OnPrintContactSheet();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onEnter() override { OnLogin(); }
    void onEscape() override { onCancel(); }

private:
    controls::CExButton m_cancelButton;
    controls::CExButton m_loginButton;
    controls::CExButton m_contactSheetButton;
    CContactSheetPrinter* m_contactSheet = nullptr;
};

}  // namespace accounts
