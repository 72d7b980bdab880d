#pragma once

#include "accounts/ClassCreateInfo.h"
#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"

namespace accounts {

// The new-class wizard's first page: the class's own settings (grade, class name, teacher, password, secret
// question and answer) and the choice between new data and the settings file of another class of the grade.
class CNewClsAdd : public platform::ui::Dialog {
public:
    explicit CNewClsAdd(QWidget* parent = nullptr);

    const _stClassInputInfo& input() const { return m_input; }

    // The page's controls into its input; false when the secret question could not be looked up (the wizard has
    // been ended then).
    bool ReadInput();
    // Whether the input may make a class, telling the user what is wrong.
    bool CheckInput();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseData(bool copied);
    bool copiedData() const;
    void requestFrame(int request);
    void endWizard();
    void onNext();
    void onRegisterFile();
    void onBrowse();

    _stClassInputInfo m_input;
    controls::CExButton m_nextButton;
    controls::CExButton m_browseButton;
    controls::CExButton m_registerButton;
    controls::CExButton m_cancelButton;
};

}  // namespace accounts
