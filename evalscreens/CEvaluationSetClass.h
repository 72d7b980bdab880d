#pragma once

#include "app/CScoreEvalSetBase.h"
#include "classcontext/ClassRecords.h"
#include "controls/CExButton.h"
#include "controls/CExStatic.h"
#include "evalscreens/AttitudeEntryRules.h"
#include "evaluation/AttitudeRecords.h"
#include "scores/MarkKeyTarget.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace app {
class CEvaluation;
}

namespace evalscreens {

// The attitude evaluation entry screen of the evaluation page: for the chosen unit of the subject, one grid row per
// pupil with a value per evaluation item, the overall evaluation 総評価 computed from them, the pupil's absence and a
// lock of the overall evaluation. Marks come from the grid, the mark buttons, the letter keys and the evaluation
// keyboard; numbers are typed or come from the keyboard. The screen saves one unit at a time.
class CEvaluationSetClass : public app::CScoreEvalSetBase, public scores::MarkKeyTarget {
public:
    explicit CEvaluationSetClass(QWidget* parent = nullptr);
    ~CEvaluationSetClass() override;

    // ---- the base's operations
    // Loads the current unit into the rows and the grid.
    void LoadGrid() override;
    // A number key of the keyboard (-1: full marks).
    void SetCellInput(int value, int sound) override;
    void ToggleAbsence() override;
    // After the lock editor: the terms and units again, and the unit loaded.
    void Reload() override;
    bool Save() override;
    void RefreshCriteria(int unitIndex) override;
    bool HasNoUnsavedChanges() const override;

    // ---- the evaluation keyboard's mark keys
    void InputMark(const QString& mark, int voiceClip) override;
    // The headings the screen paints above the grid stay in sight of the keyboard.
    std::vector<app::CoveredPart> KeyboardCoveredParts() const override;

    // ---- its own
    // A mark button or letter key: 0 to 4 are A to E, 5 クリア; the mark's clip is played (-1: none).
    void PutMark(int markIndex, int sound);
    // Recomputes the row's overall evaluation from its items (nothing without the unit's criteria row).
    void CalcTotalEvaluation(int row);
    // The row absent (its values emptied and its cells closed) or present again.
    void ApplyAbsence(int row, bool absent);
    // 全評価自動再算出: every row whose overall evaluation is not locked, as one undo step.
    void RecalcAllTotals();
    // 全記号／数値連動: every row's values re-derived from what it shows; no cell changes.
    void LinkAllValues();
    // 全ロック / 全ロック解除.
    void LockAllTotals(bool lock);

    const std::vector<evaluation::_stUnitAttitudeEval>& rows() const { return m_rows; }
    const QString& currentUnitCode() const { return m_unitCode; }
    const UsedItems& usedItems() const { return m_items; }
    const AttitudeRuleSet& rules() const { return m_rules; }
    // The unit's lock box is ticked.
    bool isUnitLocked() const;
    // Nothing can be entered: the subject is out on another computer or not the user's.
    bool isReadOnly() const;
    bool changedFlag() const { return m_changed; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A letter typed while another control of the screen has the focus marks the grid's current cell too.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A row record: the row's values before and after one change, kept in the grid's undo step.
    struct RowImages {
        int row = -1;
        evaluation::_stUnitAttitudeEval before;
        evaluation::_stUnitAttitudeEval after;
    };

    // ---- set-up and units (CEvaluationSetClass.cpp)
    void initScreen();
    void defineFixedColumns();
    void takeOverallForm();
    void fillTermChoice();
    void fillUnitChoice();
    void onUnitChanged();
    void selectUnit(int index);
    void stepUnit(int step);
    void onTermChanged();
    void onPretestClicked();
    void onLockClicked();
    void onCancelClicked();
    void onItemEditClicked();
    void selectDirection(bool down);
    void enableEditButtons();
    void updateUnitCaption();
    void lookUpCriteria();
    // The save question of a change of unit, term or pre-test choice: false when the user cancelled or the save
    // asked for failed (the screen then stays as it is).
    bool askToSave();
    // Forgets the changed cells, the undo steps and the changed flag (the user chose not to save).
    void discardEdits();
    app::CEvaluation* evaluationPage() const;

    // ---- the grid (CEvaluationSetClassGrid.cpp)
    void defineColumns();
    void buildRows();
    void showStoredRows();
    void applyColumnFlags();
    void selectStartCell();
    void showRowCells(int row);
    QString checkText(bool ticked) const;
    void setCellMark(int column, int row, const QString& mark, controls::GridUndoList* undo);

    // ---- entry (CEvaluationSetClassEntry.cpp)
    enum class EntryKind { Absence, Mark, Number };
    bool checkKeyboardEntry(EntryKind kind);
    void cycleMark(int row, int column);
    void onCellClicked(const QString& column, int row);
    void onCellChanged(const QString& column, int row);
    void onCellSetToOldValue(const QString& column, int row);
    void onLetterKey(int key);
    void applyLetterKey(int key);
    bool acceptsMark(int column) const;
    void flushRowRecords(bool ownStep);
    void onRowImage(const std::any* payload);
    void tell(const char16_t* message);

    // ---- what a cell is
    // The item index of a grid column ("0" to "13"), -1 for the other columns.
    static int itemIndexOf(const QString& column);
    // The used item of an item column; null for a spare column and the other columns.
    const classcontext::_stEvalItem* itemOfColumn(const QString& column) const;
    bool isMarkColumn(const QString& column) const;
    bool isRowAbsent(int row) const;
    bool isRowLockedTotal(int row) const;
    evaluation::_stUnitAttitudeEval* rowAt(int row);
    int shownItems() const;

    // ---- drawing (CEvaluationSetClassPaint.cpp)
    void layout();
    void styleControls();

    // The subject's items and the unit's rules. The screen shows its own copies of the items: the item editor reads
    // the class's list anew when it saves, while this screen stays behind it until the editor closes.
    std::vector<classcontext::_stEvalItem> m_itemCopies;
    UsedItems m_items;
    AttitudeRuleSet m_rules;
    int m_levels = 5;
    std::vector<evaluation::_stUnitAttitudeEval> m_rows;

    // The term's units, the current one and its place in the unit choice.
    std::vector<QString> m_unitCodes;
    QString m_unitCode;
    const classcontext::_stClassUnit* m_unit = nullptr;
    int m_unitIndex = -1;
    int m_termPosition = 0;
    // The unit whose missing criteria row was told last, so that it is told once.
    QString m_toldNoCriteria;

    bool m_changed = false;
    // While a unit loads, absent rows are closed without undo records.
    bool m_loading = false;
    bool m_recording = true;
    std::vector<RowImages> m_pending;
    controls::GridUndoList m_pendingCells;

    int m_gridHeight = 0;
    std::array<controls::CExButton, 6> m_fiveMarks;
    std::array<controls::CExButton, 4> m_threeMarks;
    std::array<controls::CExStatic, 4> m_heads;
};

}  // namespace evalscreens
