#pragma once

#include "controls/CExButton.h"
#include "controls/CExComboBox.h"
#include "platform/ui/SpinButton.h"
#include "pupils/NumberEdit.h"

#include <vector>

namespace classcontext {
class CClassContext;
struct _stPupilInfo;
}  // namespace classcontext

namespace platform::ui {
class Dialog;
}

namespace pupils {

// The ids a dialog gives the five controls of a pupil selector.
struct ChildGroupControlIds {
    int spin = 0;
    int numberEdit = 0;
    int nameCombo = 0;
    int nextButton = 0;
    int prevButton = 0;
};

// The number edit's most characters: the roster numbers its pupils up to 100.
inline constexpr int kPupilNumberLength = 3;

// A spin over attendance numbers spans the smallest to the largest of them, whatever order the pupils are listed
// in: the spin keeps its position within its range, so every pupil's own number must lie in it. Without numbers the
// spin is disabled (0 to 0).
void SetNumberRange(platform::ui::SpinButton& spin, const std::vector<int>& numbers);

// The pupil selector of the per-pupil screens: the attendance number in an edit with a spin button, the names in
// a combo box, and next and previous buttons, kept in step with each other over the open class's active pupils in
// attendance-number order. The choice is shared with the other screens as the class context's current pupil.
class CChildGroupCtrl {
public:
    // Works on the class the context holds (by default the main frame's).
    explicit CChildGroupCtrl(classcontext::CClassContext* context = nullptr);
    virtual ~CChildGroupCtrl();
    CChildGroupCtrl(const CChildGroupCtrl&) = delete;
    CChildGroupCtrl& operator=(const CChildGroupCtrl&) = delete;

    // The dialog's template controls of the ids become the selector's; false when one of them is missing.
    bool SubclassDlgItems(platform::ui::Dialog* dialog, const ChildGroupControlIds& ids);

    // Fills the selector with the active pupils, ordered by attendance number in a list of its own (the roster's
    // shared list keeps its order). The pupil of the id is current, or the first one when no pupil has it.
    // Returns the current pupil's id.
    int Init(int pupilId);
    // The combo box's choice becomes current, unless it is the pupil of the id already.
    int OnSelChange(int pupilId);
    // One pupil on or back; at the end of the list the focus goes to the other button. The current pupil's id.
    int SelectNext();
    int SelectPrev();
    // The pupil of the number typed in the edit becomes current; a number no pupil has gives way to the current
    // pupil's number again.
    int ApplySpinNumber();
    // The edit holds another number than the current pupil's; when it does not, it shows the current number again.
    bool IsNumberEdited();
    // A spin step: the pupil next to the one of the spin's position, in the step's direction, becomes current. The
    // spin goes on to its own position, so the edit is checked again once the step is over.
    int OnSpinDelta(const platform::ui::SpinDeltaNotice& notice);
    // The spin's position is a pupil's, and a step in the notice's direction stays within the list.
    bool CanStep(const platform::ui::SpinDeltaNotice& notice) const;

    int currentIndex() const { return m_index; }
    int currentPupilId() const { return m_pupilId; }
    int currentNumber() const { return m_number; }
    bool isInitialised() const { return m_initialised; }
    const std::vector<const classcontext::_stPupilInfo*>& pupils() const { return m_pupils; }

    platform::ui::SpinButton& spin() { return m_spin; }
    NumberEdit& numberEdit() { return m_edit; }
    controls::CExComboBox& nameCombo() { return m_combo; }
    controls::CExButton& nextButton() { return m_next; }
    controls::CExButton& prevButton() { return m_prev; }

private:
    classcontext::CClassContext* context() const;
    int count() const { return static_cast<int>(m_pupils.size()); }
    int indexOfNumber(int number) const;
    int stepOrigin(int position) const;
    // The pupil at the index becomes current (spin position too, unless asked not to); the focus goes to the
    // widget given before the buttons change.
    void select(int index, bool moveSpin = true, QWidget* focus = nullptr);
    void enableButtons(QWidget* focus = nullptr);
    void showNumber(int number);

    platform::ui::SpinButton m_spin;
    NumberEdit m_edit;
    controls::CExComboBox m_combo;
    controls::CExButton m_next;
    controls::CExButton m_prev;
    int m_index = -1;
    int m_pupilId = -1;
    int m_number = -1;
    std::vector<const classcontext::_stPupilInfo*> m_pupils;
    bool m_initialised = false;
    classcontext::CClassContext* m_context;
};

}  // namespace pupils
