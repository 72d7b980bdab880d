#pragma once

#include "controls/CExButton.h"
#include "platform/ui/Dialog.h"

#include <array>

namespace evaluation {
class CGuideRepEvaluationMgr;
}

namespace reports::classscreens {

// The modal dialog in which the teacher chooses the one-character marks by which the class reports show the
// levels A, B and C. The marks are stored per class in "class.xml"; the evaluation manager holds them for the
// reports. The class-report page opens it and rebuilds the report it shows afterwards.
class CRepScoreDspChg : public platform::ui::Dialog {
public:
    explicit CRepScoreDspChg(evaluation::CGuideRepEvaluationMgr& manager, QWidget* parent = nullptr);

    // Writes the three marks into every row of the class's mark table and saves the class; the held marks of A to
    // C change only when the save succeeded (D and E keep theirs). True when saved; a failed save has been told.
    // A class that cannot be read logs the user out and ends the dialog.
    bool SaveMarks();

    // The commands, as the buttons run them.
    void SaveAndClose();
    void Cancel();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    // Enter and Escape do not close the dialog.
    void onOK() override {}
    void onCancel() override {}

private:
    evaluation::CGuideRepEvaluationMgr& m_manager;
    std::array<controls::CExButton, 2> m_buttons;
};

}  // namespace reports::classscreens
