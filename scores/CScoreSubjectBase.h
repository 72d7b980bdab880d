#pragma once

#include "app/CScoreEvalSetBase.h"
#include "controls/CExButton.h"
#include "controls/CExComboBox.h"
#include "controls/CExStatic.h"
#include "scores/ScoreScreenIds.h"

#include <QPointer>

#include <any>
#include <array>
#include <set>
#include <vector>

namespace app {
class CScore;
}

namespace scores {

class CScoreSubjectEnlargedDisp;

// The base of the three score screens the score page shows: the term choice, the input-mode choice that switches
// among them, the language merge of 国語, save, cancel and paste, the enlarged one-pupil view and the number
// keyboard. Derived screens load, show and save their data through the operations below.
class CScoreSubjectBase : public app::CScoreEvalSetBase {
public:
    CScoreSubjectBase(int dialogId, EntryMode mode, QWidget* parent = nullptr);
    ~CScoreSubjectBase() override;

    // ---- what the derived screens supply
    // The data of the newly chosen term loaded and shown.
    virtual void ReloadForTerm() = 0;
    // The grid shown again with 漢字 and 言葉 merged into 言語 or split, its values kept.
    virtual void ApplyLanguageMerge(bool merged) = 0;
    // The saved data shown again, the edits dropped.
    virtual void RevertToSaved() = 0;
    // Makes the enlarged one-pupil view below the grid (the per-unit-test screen only).
    virtual void CreateEnlargedView();
    // A copy of the pupils' records the screen saves from, and the records put back from such a copy: an undo of the
    // 言語 view's switch gives back the records the switch rewrote, not only the cells.
    virtual std::any CopyRecords() const = 0;
    virtual void PutBackRecords(const std::any& records) = 0;

    // Unchanged when the subject cannot be edited here (not assigned, or out on another computer), or nothing was
    // edited since the last load or save; a change found in the grid is remembered.
    bool HasNoUnsavedChanges() const override;

    EntryMode entryMode() const { return m_entryMode; }
    classcontext::CClassContext& classContext() const { return context(); }
    int termCode() const { return m_termCode; }
    bool languageMerged() const { return m_merged; }
    bool isEditableSubject() const;
    bool edited() const { return m_edited; }
    CScoreSubjectEnlargedDisp* enlargedView() const;
    // The headings above the grid stay in sight; the enlarged view is hidden as little as the page allows, its
    // digits before any row.
    std::vector<app::CoveredPart> KeyboardCoveredParts() const override;
    app::CScore* scorePage() const;
    // The popup goes (the enlarged view switched off, or the screen left).
    void DestroyEnlargedView();

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;

    // After the screen laid itself out: the page's keyboard, while it serves this screen from its first place, takes
    // that place again.
    void KeyboardFollowsLayout();

    // The steps of the screens' initialisation, in their order.
    void RestorePageKeyboard();
    void TakeEnlargedViewChoice();
    void TakeSubject();
    void FillTermChoice();
    void FillInputModeChoice();
    void TakeLanguageMerge();
    void StyleHeaderLabels();

    // The direction buttons (the viewpoint tally's three, the other screens' four): the button's directions stored in
    // 単元別得点入力方向1 to 3, the grid's side options set and the button's move chosen.
    void SelectDirectionButton(int buttonId);
    // The button of the stored directions.
    int StoredDirectionButton() const;

    // The save question before the view changes or the screen goes: Yes saves, No drops the edits (the merge of
    // 言語 with them), Cancel keeps them. kScreenMayClose unless cancelled.
    long AskToSave();

    // The pre-test choice of the check box taken, after the save question; false when the question was cancelled
    // (the box is set back).
    bool TakePretestChoice(int checkId);

    void SetEdited(bool on) { m_edited = on; }
    // The screen shows 言語 (merged) or its parts from now on; the class remembers the choice.
    void SetMerged(bool merged);
    // The merge as at the last load or save becomes the current one, in the class's choice and the box too.
    void RestoreSavedMerge();
    void MarkMergeSaved() { m_savedMerged = m_merged; }
    // Discards the grid's undo steps, what it counts as changed and the rows changed, and clears the edited flag.
    void ForgetEdits(bool notify);
    // The grid rows the teacher changed since the last load or save, the grid's changed cells gathered (a rebuild of
    // the grid forgets those): a save writes these pupils' rows and no other's.
    const std::set<int>& ChangedRows();
    controls::CExStatic& headerLabel(int id);

    controls::CExComboBox m_inputMode;
    controls::CExButton m_paste;
    bool m_enlargedOn = false;

private:
    void onTermChanged();
    void onInputModeChanged();
    void onLanguageMergeClicked();
    // The texts of every cell as the view shows them, for an undo of the view's switch to show them again: the other
    // view cannot give them back (a 言語 typed merged has no parts until it is saved).
    struct ShownCell {
        QString column;
        int row = -1;
        QString text;
    };
    std::vector<ShownCell> shownCells() const;
    void showCells(const std::vector<ShownCell>& cells);
    // What a switch of the 言語 view changes, as it was on one side of the switch: the cells shown, the rows changed
    // and the pupils' records.
    struct ViewState {
        std::vector<ShownCell> cells;
        std::set<int> changedRows;
        std::any records;
    };
    ViewState viewState();
    void putBack(const ViewState& state);
    void onCancelClicked();
    void onEnlargeClicked();

    EntryMode m_entryMode;
    int m_termCode = 0;
    std::array<controls::CExStatic, 17> m_labels;
    QPointer<CScoreSubjectEnlargedDisp> m_enlarged;
    mutable bool m_edited = false;
    bool m_merged = false;
    bool m_savedMerged = false;
    std::set<int> m_changedRows;
};

}  // namespace scores
