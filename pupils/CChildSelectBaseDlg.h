#pragma once

#include "controls/CExStatic.h"
#include "platform/ui/Dialog.h"
#include "pupils/CChildGroupCtrl.h"

namespace pupils {

// The static text every per-pupil editor has.
inline constexpr int kChildSelectTitleStatic = 8600;

inline constexpr char16_t kSaveQuestion[] = u"データが編集されています。保存しますか？";

// The ids a per-pupil editor gives its selector and its buttons; a button id of 0 means the dialog has none.
struct ChildSelectControlIds {
    ChildGroupControlIds selector;
    int saveAndCloseButton = 0;
    int closeButton = 0;
    int saveButton = 0;
};

// The base of the per-pupil editors: one pupil at a time, chosen with the pupil selector. Before it leaves a pupil
// with unsaved edits it asks whether to save them; the derived dialog loads a pupil, saves and says whether
// anything changed.
class CChildSelectBaseDlg : public platform::ui::Dialog {
public:
    // Works on the class the context holds (by default the main frame's). A screen of the menu or a dialog over one.
    CChildSelectBaseDlg(int dialogId, platform::ui::WindowKind kind, QWidget* parent, int pupilId,
                        classcontext::CClassContext* context = nullptr);
    ~CChildSelectBaseDlg() override;

    // Whether the dialog may leave the current pupil: IDNO when nothing is loaded or nothing changed; IDYES after
    // saving, asking first unless a save was asked for; IDCANCEL when the user cancels or the save failed.
    int ConfirmSave();
    // The current pupil's number back in the spin and the edit.
    void RestorePupilNumber();

    CChildGroupCtrl& selector() { return m_selector; }
    int currentPupilId() const { return m_pupilId; }
    bool isLoaded() const { return m_loaded; }

protected:
    // Binds the selector and the buttons to the dialog's controls, fills the selector and loads its pupil; the
    // derived dialog calls it from its initialisation. False when a selector control is missing.
    bool StartSelector(const ChildSelectControlIds& ids);

    // The derived dialog's part: load the current pupil, save (true when saved), and whether nothing changed.
    virtual void LoadPupil() {}
    virtual bool Save() { return true; }
    virtual bool IsUnchanged() { return true; }
    // Ends the dialog with 1 unless the user cancels the save question.
    virtual void Close();

    // The handlers of the bound controls.
    void OnSaveAndClose();
    void OnSave();
    void OnNameSelChange();
    void OnNext();
    void OnPrev();
    // Nonzero refuses the spin's step.
    long OnSpinDeltaPos(const platform::ui::SpinDeltaNotice& notice);
    void OnNumberKillFocus();

    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    // Enter applies a typed number and closes nothing; Esc and the title bar's close ask as the close button does.
    void onOK() override {}
    void onCancel() override { Close(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves the selector after the question, then loads the pupil when it changed.
    template <class Move>
    void movePupil(Move move);
    void applyTypedNumber();

    CChildGroupCtrl m_selector;
    controls::CExButton m_saveAndCloseButton;
    controls::CExButton m_closeButton;
    controls::CExButton m_saveButton;
    controls::CExStatic m_title;
    ChildSelectControlIds m_ids;
    bool m_saveRequested = false;
    bool m_loaded = false;
    bool m_enterInProgress = false;
    bool m_closing = false;
    bool m_started = false;
    int m_pupilId;
};

}  // namespace pupils
