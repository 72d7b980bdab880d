#include "pupils/CChildGroupCtrl.h"

#include "app/CMainFrame.h"
#include "app/FrameResources.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Notifications.h"

#include <algorithm>

namespace pupils {

namespace {

// Every step of the spin moves one pupil, however long an arrow is held.
const std::vector<platform::ui::SpinAccel> kOneByOne = {{1, 1}};

}  // namespace

void SetNumberRange(platform::ui::SpinButton& spin, const std::vector<int>& numbers) {
    // Without a pupil the spin has nowhere to go: a step would show its bare position, a number no pupil has.
    spin.setEnabled(!numbers.empty());
    if (numbers.empty()) {
        spin.SetRange(0, 0);
        return;
    }
    const auto [lowest, highest] = std::minmax_element(numbers.begin(), numbers.end());
    spin.SetRange(*lowest, *highest);
}

CChildGroupCtrl::CChildGroupCtrl(classcontext::CClassContext* context) : m_context(context) {}

CChildGroupCtrl::~CChildGroupCtrl() = default;

classcontext::CClassContext* CChildGroupCtrl::context() const {
    if (m_context) {
        return m_context;
    }
    app::CMainFrame* frame = app::GetMainFrame();
    return frame ? &frame->ClassContext() : nullptr;
}

bool CChildGroupCtrl::SubclassDlgItems(platform::ui::Dialog* dialog, const ChildGroupControlIds& ids) {
    const bool bound = m_spin.SubclassDlgItem(ids.spin, dialog) && m_edit.SubclassDlgItem(ids.numberEdit, dialog) &&
                       m_combo.SubclassDlgItem(ids.nameCombo, dialog) &&
                       m_next.SubclassDlgItem(ids.nextButton, dialog) && m_prev.SubclassDlgItem(ids.prevButton, dialog);
    m_spin.SetBuddy(&m_edit);
    return bound;
}

int CChildGroupCtrl::Init(int pupilId) {
    m_spin.SetAccel(kOneByOne);
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        if (const platform::paint::Font* font = frame->GetFont(app::kRegularDialogFont)) {
            m_edit.setFont(font->qfont());
        }
    }
    m_pupils.clear();
    if (const classcontext::CClassContext* ctx = context()) {
        m_pupils = ctx->roster().ActivePupils();
    }
    std::stable_sort(m_pupils.begin(), m_pupils.end(),
                     [](const classcontext::_stPupilInfo* a, const classcontext::_stPupilInfo* b) {
                         return a->attendanceNo < b->attendanceNo;
                     });

    m_combo.ResetContent();
    m_index = m_pupils.empty() ? -1 : 0;
    for (int i = 0; i < count(); ++i) {
        const classcontext::_stPupilInfo* pupil = m_pupils[static_cast<size_t>(i)];
        m_combo.AddItem(pupil->name);
        if (pupil->pupilId == pupilId) {
            m_index = i;
        }
    }
    m_pupilId = m_index >= 0 ? m_pupils[static_cast<size_t>(m_index)]->pupilId : -1;
    m_number = m_index >= 0 ? m_pupils[static_cast<size_t>(m_index)]->attendanceNo : -1;
    m_combo.SetCurSel(m_index);
    std::vector<int> numbers;
    for (const classcontext::_stPupilInfo* pupil : m_pupils) {
        numbers.push_back(pupil->attendanceNo);
    }
    SetNumberRange(m_spin, numbers);
    showNumber(m_number);
    enableButtons();
    platform::ui::limitCharacters(m_edit, kPupilNumberLength);
    m_initialised = true;
    return m_pupilId;
}

int CChildGroupCtrl::indexOfNumber(int number) const {
    for (int i = 0; i < count(); ++i) {
        if (m_pupils[static_cast<size_t>(i)]->attendanceNo == number) {
            return i;
        }
    }
    return -1;
}

void CChildGroupCtrl::showNumber(int number) {
    if (number < 0) {
        m_edit.clear();
    } else {
        m_spin.SetPos(number);
    }
}

void CChildGroupCtrl::enableButtons(QWidget* focus) {
    const bool next = m_index >= 0 && m_index < count() - 1;
    const bool prev = m_index > 0;
    // A button about to be disabled hands the focus on first.
    if (next) {
        m_next.setEnabled(true);
    }
    if (prev) {
        m_prev.setEnabled(true);
    }
    if (focus) {
        focus->setFocus();
    }
    m_next.setEnabled(next);
    m_prev.setEnabled(prev);
}

void CChildGroupCtrl::select(int index, bool moveSpin, QWidget* focus) {
    const classcontext::_stPupilInfo* pupil = m_pupils[static_cast<size_t>(index)];
    m_index = index;
    m_pupilId = pupil->pupilId;
    m_number = pupil->attendanceNo;
    if (moveSpin) {
        showNumber(m_number);
    }
    enableButtons(focus);
    m_combo.SetCurSel(m_index);
    if (classcontext::CClassContext* ctx = context()) {
        ctx->screen().values.SetNumber(classcontext::kRowCurrentPupil, m_pupilId);
    }
}

int CChildGroupCtrl::OnSelChange(int pupilId) {
    const int chosen = m_combo.GetCurSel();
    if (chosen < 0 || chosen >= count()) {
        return m_pupilId;
    }
    m_index = chosen;
    if (pupilId == -1 || pupilId != m_pupils[static_cast<size_t>(chosen)]->pupilId) {
        select(chosen);
    }
    return m_pupilId;
}

int CChildGroupCtrl::SelectNext() {
    if (m_index >= 0 && m_index + 1 < count()) {
        const bool last = m_index + 1 == count() - 1;
        select(m_index + 1, true, last ? &m_prev : nullptr);
    }
    return m_pupilId;
}

int CChildGroupCtrl::SelectPrev() {
    if (m_index > 0) {
        const bool first = m_index - 1 == 0;
        select(m_index - 1, true, first ? &m_next : nullptr);
    }
    return m_pupilId;
}

int CChildGroupCtrl::ApplySpinNumber() {
    const int found = indexOfNumber(m_spin.GetPos());
    if (found >= 0) {
        select(found);
    } else {
        showNumber(m_number);
    }
    return m_pupilId;
}

bool CChildGroupCtrl::IsNumberEdited() {
    if (!m_initialised) {
        return false;
    }
    // No pupil has a number typed into an empty list.
    if (m_pupils.empty()) {
        m_edit.clear();
        return false;
    }
    if (m_spin.GetPos() != m_number) {
        return true;
    }
    showNumber(m_number);
    return false;
}

int CChildGroupCtrl::stepOrigin(int position) const {
    // The spin at the shown pupil's number steps from him: another pupil may have the number too (a class file
    // edited by hand), and stepping from the first of them would stall on one or skip the other.
    return position == m_number && m_index >= 0 ? m_index : indexOfNumber(position);
}

int CChildGroupCtrl::OnSpinDelta(const platform::ui::SpinDeltaNotice& notice) {
    const int found = stepOrigin(notice.position);
    if (found < 0) {
        return m_pupilId;
    }
    int target = -1;
    if (notice.delta >= 0 && m_index != count() - 1) {
        target = found + 1;
    } else if (notice.delta < 0 && m_index != 0) {
        target = found - 1;
    }
    if (target >= 0 && target < count() && target != m_index) {
        select(target, false);
        // The spin moves on to its own position after this step; the edit's check puts the pupil's number back. It
        // is held input: a click or key struck before the check ran still comes after it, so a digit typed ahead is
        // not taken for the spin's number, and a second step starts from the pupil's.
        // The spin's own position is no number typed: it may be another pupil's when two share the one stepped to.
        NumberEdit* edit = &m_edit;
        platform::ui::holdInput(edit, 0, [this, edit] {
            showNumber(m_number);
            platform::ui::notifyParentCommand(edit, platform::ui::EN_KILLFOCUS);
        });
    }
    return m_pupilId;
}

bool CChildGroupCtrl::CanStep(const platform::ui::SpinDeltaNotice& notice) const {
    if (stepOrigin(notice.position) < 0) {
        return false;
    }
    return notice.delta >= 0 ? m_index >= 0 && m_index < count() - 1 : m_index > 0;
}

}  // namespace pupils
