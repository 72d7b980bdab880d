/*
 * Runs a per-pupil editor around the pupil selector. Commands, spin notices and the Enter key end
 * in a handler that first asks ConfirmSave and, unless the answer is IDCANCEL, moves the selector
 * through movePupil, which loads the new pupil. A refused move puts the old name or number back in
 * the control that had already changed. The derived dialog must call StartSelector before commands
 * and spin notices are handled.
 */
#include "pupils/CChildSelectBaseDlg.h"

#include "common/MessageCaptions.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"

#include <QKeyEvent>

namespace pupils {

using namespace platform::ui;

CChildSelectBaseDlg::CChildSelectBaseDlg(int dialogId, platform::ui::WindowKind kind, QWidget* parent, int pupilId,
                                         classcontext::CClassContext* context)
    : Dialog(dialogId, kind, parent), m_selector(context), m_pupilId(pupilId) {}

CChildSelectBaseDlg::~CChildSelectBaseDlg() = default;

bool CChildSelectBaseDlg::onInitDialog() {
    if (hasItem(kChildSelectTitleStatic)) {
        m_title.SubclassDlgItem(kChildSelectTitleStatic, this);
    }
    return true;
}

bool CChildSelectBaseDlg::StartSelector(const ChildSelectControlIds& ids) {
    m_ids = ids;
    if (!m_selector.SubclassDlgItems(this, ids.selector)) {
        return false;
    }
    // A button's failed binding does not fail the start, unlike a selector control's; an id of 0
    // is passed over.
    for (const auto& [id, button] :
         {std::pair{ids.saveAndCloseButton, &m_saveAndCloseButton}, std::pair{ids.closeButton, &m_closeButton},
          std::pair{ids.saveButton, &m_saveButton}}) {
        if (id != 0) {
            button->SubclassDlgItem(id, this);
        }
    }
    m_selector.numberEdit().installEventFilter(this);
    m_started = true;
    // While this is false ConfirmSave answers IDNO, so filling the fields raises no save question.
    m_loaded = false;
    // Init may settle on another pupil than the one asked for, or on -1 for an empty class, and
    // LoadPupil runs in either case. The id is therefore taken over first.
    m_pupilId = m_selector.Init(m_pupilId);
    LoadPupil();
    m_loaded = true;
    return true;
}

int CChildSelectBaseDlg::ConfirmSave() {
    if (!m_loaded || IsUnchanged()) {
        return IDNO;
    }
    // The save button has already given the answer, so no question is shown. A failed save drops
    // the request, and the next attempt to leave asks again.
    if (m_saveRequested) {
        if (Save()) {
            return IDYES;
        }
        m_saveRequested = false;
        return IDCANCEL;
    }
    const int answer = messageBox(this, QString::fromUtf16(kSaveQuestion), QString::fromUtf16(common::kSaveCaption),
                                  MessageIcon::None, MessageButtons::YesNoCancel);
    // Edits that could not be saved keep the dialog on their pupil.
    if (answer == IDYES && !Save()) {
        return IDCANCEL;
    }
    // IDNO lets the caller go on with the edits unsaved, as callers stop only at IDCANCEL.
    return answer;
}

void CChildSelectBaseDlg::RestorePupilNumber() {
    // The number is -1 when the class has no pupils, and the spin is then left alone.
    if (m_selector.currentNumber() >= 0) {
        m_selector.spin().SetPos(m_selector.currentNumber());
    }
}

template <class Move>
void CChildSelectBaseDlg::movePupil(Move move) {
    // The selector and the loaded data disagree until LoadPupil is done, so a command arriving
    // meanwhile must not save or ask. A move that ends on the same pupil loads nothing and keeps
    // the fields as they are.
    m_loaded = false;
    const int pupilId = move();
    if (pupilId != m_pupilId) {
        m_pupilId = pupilId;
        LoadPupil();
    }
    m_loaded = true;
}

void CChildSelectBaseDlg::Close() {
    if (ConfirmSave() == IDCANCEL) {
        return;
    }
    // Set before the dialog ends, because the number edit can lose the focus on the way out and
    // would otherwise apply its number.
    m_closing = true;
    endDialog(IDOK);
}

void CChildSelectBaseDlg::OnSaveAndClose() {
    // Close goes through ConfirmSave again. With the request set, a dialog that still reports
    // changes after Save is saved once more instead of asking.
    m_saveRequested = true;
    if (Save()) {
        Close();
    }
    m_saveRequested = false;
}

void CChildSelectBaseDlg::OnSave() {
    Save();
}

void CChildSelectBaseDlg::OnNameSelChange() {
    if (m_selector.nameCombo().GetCurSel() == m_selector.currentIndex()) {
        return;
    }
    if (ConfirmSave() == IDCANCEL) {
        // The combo box already shows the new name, so it goes back to the pupil still loaded.
        m_selector.nameCombo().SetCurSel(m_selector.currentIndex());
        return;
    }
    movePupil([this] { return m_selector.OnSelChange(m_pupilId); });
}

void CChildSelectBaseDlg::OnNext() {
    if (ConfirmSave() != IDCANCEL) {
        movePupil([this] { return m_selector.SelectNext(); });
    }
}

void CChildSelectBaseDlg::OnPrev() {
    if (ConfirmSave() != IDCANCEL) {
        movePupil([this] { return m_selector.SelectPrev(); });
    }
}

long CChildSelectBaseDlg::OnSpinDeltaPos(const SpinDeltaNotice& notice) {
    // Checked before the question, so a step that leads nowhere asks nothing: on the last of 30
    // pupils the index is 29, and a step up ends here.
    if (!m_selector.CanStep(notice)) {
        return 0;
    }
    if (ConfirmSave() == IDCANCEL) {
        RestorePupilNumber();
        return 1;
    }
    movePupil([this, &notice] { return m_selector.OnSpinDelta(notice); });
    return 0;
}

void CChildSelectBaseDlg::OnNumberKillFocus() {
    // Enter has applied the number already; a closing dialog loads nothing more.
    if (m_enterInProgress || m_closing || !isVisible()) {
        return;
    }
    applyTypedNumber();
}

void CChildSelectBaseDlg::applyTypedNumber() {
    // With pupil 5 shown and 8 typed, the edit counts as changed and the question comes first. If
    // no pupil has 8, ApplySpinNumber shows 5 again and returns the same id, so nothing is
    // reloaded.
    if (!m_selector.IsNumberEdited()) {
        return;
    }
    if (ConfirmSave() == IDCANCEL) {
        RestorePupilNumber();
        return;
    }
    movePupil([this] { return m_selector.ApplySpinNumber(); });
}

void CChildSelectBaseDlg::onCommand(int id, int code) {
    // An absent button has the id 0 in m_ids, so a command with id 0 would match it.
    if (!m_started || id == 0) {
        return;
    }
    const ChildGroupControlIds& s = m_ids.selector;
    if (id == s.nameCombo && code == CBN_EX_SELCHANGE_DELAYED) {
        OnNameSelChange();
    } else if (id == s.numberEdit && code == EN_KILLFOCUS) {
        OnNumberKillFocus();
    } else if (code != BN_CLICKED) {
        return;
    } else if (id == s.nextButton) {
        OnNext();
    } else if (id == s.prevButton) {
        OnPrev();
    } else if (id == m_ids.saveAndCloseButton) {
        OnSaveAndClose();
    } else if (id == m_ids.closeButton) {
        Close();
    } else if (id == m_ids.saveButton) {
        OnSave();
    }
}

long CChildSelectBaseDlg::onMessage(int message, const std::any& payload) {
    if (message == WM_NOTIFY) {
        if (const auto* notice = payloadAs<SpinDeltaNotice>(payload);
            notice && m_started && notice->controlId == m_ids.selector.spin) {
            return OnSpinDeltaPos(*notice);
        }
    }
    return Dialog::onMessage(message, payload);
}

bool CChildSelectBaseDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_selector.numberEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The save question or the move can take the focus from the edit; the flag keeps that
            // loss from applying the number a second time.
            m_enterInProgress = true;
            applyTypedNumber();
            m_enterInProgress = false;
            // Enter goes to the pupil typed and no further: the screen's default button (a print) stays unpressed.
            return true;
        }
    }
    return Dialog::eventFilter(watched, event);
}

}  // namespace pupils
