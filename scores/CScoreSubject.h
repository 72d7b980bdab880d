#pragma once

#include "classcontext/ClassRecords.h"
#include "controls/CExButton.h"
#include "controls/CExStatic.h"
#include "scores/CDbScoreSubject.h"
#include "scores/CScoreSubjectBase.h"
#include "scores/LanguageMerge.h"

#include <QString>

#include <vector>

namespace scores {

// The per-unit-test score screen: one grid row per pupil with the absence, a score per viewpoint column of the
// unit (at most five; the attitude viewpoint has none) and the row's total, for the unit chosen among the
// subject's units of the term. Scores are entered in the grid, with the number keyboard or in the enlarged
// one-pupil view; the screen saves one unit at a time.
class CScoreSubject : public CScoreSubjectBase {
public:
    explicit CScoreSubject(QWidget* parent = nullptr);
    ~CScoreSubject() override;

    // ---- the base's operations
    void LoadGrid() override;
    void SetCellInput(int value, int sound) override;
    void ToggleAbsence() override;
    void SelectMoveRight() override { SelectMoveRightOfFour(); }
    void SelectMoveDown() override { SelectMoveDownOfFour(); }
    void Reload() override;
    bool Save() override;
    void RefreshCriteria(int unitIndex) override;
    void ReloadForTerm() override;
    void ApplyLanguageMerge(bool merged) override;
    void RevertToSaved() override;
    void CreateEnlargedView() override;
    std::any CopyRecords() const override;
    void PutBackRecords(const std::any& records) override;

    // ---- its own
    // The units of the subject in the term (pre-tests while chosen) into the unit choice; the remembered one chosen.
    void FillUnitList();
    void BuildGrid();
    // The row's look for an absent or present pupil; an absent pupil's scores are emptied (recorded in `undo`
    // when given). Nothing while the unit is locked or no unit is loaded.
    void SetRowAbsent(int row, bool absent, controls::GridUndoList* undo);
    // After a lock change, a unit change and a reload: the score cells open or locked, without counting as an edit.
    void ApplyUnitLock();
    void FillAllFullMarks();
    // The values of the rows the teacher changed into their pupils' records (国語 keeping 言語 the sum of its parts);
    // whether nothing was edited.
    bool CollectGrid();
    void OnUnitChanged();

    const QString& currentUnitCode() const { return m_unitCode; }
    // The unit's scores are locked: its lock box is checked.
    bool isUnitLocked() const;
    // Scores cannot be entered: the subject is out on another computer or not the user's.
    bool isReadOnly() const { return isLocked() || !isEditableSubject(); }
    const std::vector<classcontext::_stUnitPointEval>& shownColumns() const { return m_shown; }
    CDbScoreSubject& data() { return m_data; }
    // The pupil of a row is absent: its check box is ticked.
    bool isRowAbsent(int row) const;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initScreen();
    void layout();
    void defineColumns();
    void showHeaderLabels();
    void writeRowTotal(int row);
    void refreshEnlargedView();
    void onPretestClicked();
    void onLockClicked();
    void stepUnit(int step);
    void updateUnitCaption();
    void lookUpUnit();
    // The shown column of a grid column (0 to 4), -1 for the others and for columns beyond the shown ones.
    int shownColumnOf(const QString& columnName) const;
    // The record's entry of a shown column, added (without a score) when the record has none.
    _stUnitScoreEntry& entryOfColumn(_stUnitScorePupil& pupil, int shown);
    void collectRow(int row);
    // A 国語 part's entry with the part's full marks in the unit.
    LanguagePart languagePart(_stUnitScoreEntry* entry) const;
    // The row's colours, and (while the unit is open) its score cells' flags and tab stops, for an absent or
    // present pupil; the record's absence follows.
    void applyRowLook(int row, bool absent);
    void tell(const char16_t* message);

    CDbScoreSubject m_data;
    std::vector<QString> m_unitCodes;
    QString m_unitCode;
    const classcontext::_stClassUnit* m_unit = nullptr;
    std::vector<classcontext::_stUnitPointEval> m_criteria;
    std::vector<classcontext::_stUnitPointEval> m_shown;
    controls::CExButton m_fullMarks;
    // The headings of the grid's first columns, on the painted header.
    controls::CExStatic m_numberHead;
    controls::CExStatic m_absenceHead;
    controls::CExStatic m_viewpointHead;
    controls::CExStatic m_nameHead;
    controls::CExStatic m_pointsHead;
    int m_gridHeight = 0;
    bool m_enlargedPending = false;
};

}  // namespace scores
