#pragma once

#include "controls/CExButton.h"
#include "controls/CExStatic.h"
#include "controls/grid/CExGrid.h"
#include "evaluation/AttitudeRecords.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace evaluation {
class CDbEvaluationSetting;
}  // namespace evaluation

namespace app {}

namespace evalscreens {

// The modal dialog in which the teacher locks or unlocks, unit by unit, the score entry and the attitude entry of
// one subject's used units. The entry screens open it with their subject; the subject chosen here becomes the
// class's current subject. Reading and saving go through the main frame's evaluation-setting service.
class CEvLockEdit : public platform::ui::Dialog {
public:
    explicit CEvLockEdit(QWidget* parent = nullptr);

    // The subject to show, and the name of the attitude column (態度 in 英語).
    void SetSubject(int subjectCode);
    // Fills the grid with the subject's used units; false when the class could not be read (the user has been
    // logged out).
    bool LoadLocks();
    // Writes both flags of every changed row and reloads the class's units; true when saved. A failed save has
    // been told and leaves the edits as they are.
    bool SaveLocks();

    // The commands, as the buttons and the combo run them.
    void CheckColumn(int columnIndex, bool checked);
    void Apply();
    void SaveAndClose();
    void CloseAsked();
    void SubjectChanged();

    int subjectCode() const { return m_subjectCode; }
    bool isTakenOut() const { return m_takenOut; }
    const std::vector<evaluation::_stUnitLockState>& lockRows() const { return m_locks; }
    controls::CExGrid& grid() { return m_grid; }
    bool hasChanges() const { return !m_grid.changedCells().empty(); }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    // Enter does not close the dialog; the close box and Esc ask as 閉じる does.
    void onOK() override {}
    void onCancel() override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Leave { Go, Stay };

    classcontext::CClassContext* context() const;
    evaluation::CDbEvaluationSetting* service() const;
    void createGrid();
    void placeTable();
    void fillSubjectChoice();
    void addRow(const evaluation::_stUnitLockState& lock);
    void applyTestKind();
    // Asks whether the changes are saved first; Yes saves (with the save animation when asked), No drops them.
    Leave settleChanges(bool animate);
    // The subject of the combo becomes the class's current subject.
    void takeChosenSubject();
    bool isChecked(int columnIndex, int row) const;

    controls::CExGrid m_grid;
    std::vector<evaluation::_stUnitLockState> m_locks;
    int m_subjectCode = 0;
    bool m_takenOut = false;
    int m_previousChoice = 0;
    QString m_attitudeName;
    std::array<controls::CExButton, 7> m_buttons;
    controls::CExStatic m_externalWork;
};

}  // namespace evalscreens
