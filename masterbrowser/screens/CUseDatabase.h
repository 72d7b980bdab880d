#pragma once

#include "app/CMenuPage.h"
#include "controls/CExComboBox.h"
#include "masterbrowser/MasterDataSelection.h"

#include <array>

namespace masterbrowser::screens {

// The master-data page of the main menu: five cascading combos (reference, sentence type, subject, grade,
// publisher) above the list of the master's example sentences for the selection. The selection is kept in the
// class's screen settings between visits.
class CUseDatabase : public app::CMenuPage {
public:
    explicit CUseDatabase(app::CMainBase& menu);

    // Restores the selection, runs the cascade and opens the list; true when the list is shown.
    bool OnEnterPage() override;
    bool HasScreens() const override { return true; }
    // The selection is the class's: the next class starts from its own, the combos filled again.
    void OnLogout() override;

    MasterDataSelection& selection() { return m_selection; }
    // The selection into the class context (the list calls it when it may be left).
    void SaveSelection();
    // The list found a remembered filter no longer offered.
    void SetRefill() { m_refill = true; }
    controls::CExComboBox& combo(int id);

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;

private:
    enum Step { kReferenceStep = 1, kTypeStep, kSubjectStep, kGradeStep, kPublisherStep };

    void RestoreSelection();
    void FillReferenceCombo();
    // Fills the combos from the step on and takes what they select; false when the master could not be read (the
    // session then ends).
    bool RunCascade(int fromStep);
    void SelectReference();
    void FillSentenceTypeCombo();
    void FillSubjectCombo();
    void FillGradeCombo();
    void FillPublisherCombo();
    // A new list under the page, told as the screen id; false when the open one refused to go.
    bool OpenList(int screenId);
    void OnComboChanged(int id);

    std::array<controls::CExComboBox, 5> m_combos;
    MasterDataSelection m_selection;
    bool m_refill = true;
    bool m_activating = false;
    int m_noticeScreen = 0;
};

}  // namespace masterbrowser::screens
