#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"
#include "settings/CChgCfgExamScreen.h"

namespace accounts {

// The new-class wizard's second page: the term division above the embedded test settings page, and the way back,
// on or out.
class CNewClsExam : public platform::ui::Dialog {
public:
    explicit CNewClsExam(QWidget* parent = nullptr);

    settings::CChgCfgExamScreen& testScreen() { return m_screen; }
    int termDivision() const { return m_termDivision; }
    int evaluationLevels() const { return m_evaluationLevels; }

    // A term division is chosen and every chosen test is complete; otherwise the user is told.
    bool CheckInput();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;

private:
    void endWizard();

    settings::CChgCfgExamScreen m_screen;
    int m_termDivision = -1;
    int m_evaluationLevels = -1;
    controls::CExButton m_backButton;
    controls::CExButton m_registerButton;
    controls::CExButton m_cancelButton;
};

}  // namespace accounts
