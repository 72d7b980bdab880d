#pragma once

#include "platform/ui/Dialog.h"

#include <QPointer>

#include <initializer_list>
#include <vector>

namespace accounts {

// The results of the account dialogs: done, cancelled or closed, and the accounts could not be written (after which
// the login screen leaves its mode).
inline constexpr int kAccountDialogDone = 1;
inline constexpr int kAccountDialogCancelled = 2;
inline constexpr int kAccountNotWritten = 3;

// The base of the account dialogs: Enter presses the push button in focus, and anywhere else in the dialog runs its
// main action; Escape does what the dialog decides. Edits for Japanese names and
// answers switch the input method on while they have the focus.
class AccountDialog : public platform::ui::Dialog {
public:
    // With the program's icon, as every account dialog has.
    explicit AccountDialog(int templateId, QWidget* parent = nullptr);
    ~AccountDialog() override;

protected:
    // Enter: nothing unless the dialog says.
    virtual void onEnter() {}
    // Escape: nothing unless the dialog says (the window's close command still cancels).
    virtual void onEscape() {}
    void onOK() override { onEnter(); }

    // Call from onInitDialog.
    void watchKeys();
    void openInputMethodWhileFocused(std::initializer_list<int> ids);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_watching = false;
    std::vector<QPointer<QWidget>> m_inputMethodFields;
};

}  // namespace accounts
