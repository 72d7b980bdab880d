#pragma once

#include "classcontext/CUnitList.h"
#include "classcontext/ClassRecords.h"
#include "controls/CExButton.h"
#include "controls/CExStatic.h"
#include "controls/grid/CExGrid.h"
#include "reports/book/CReportBook.h"
#include "scores/CDbScoreTally.h"
#include "scores/CScoreSubjectBase.h"
#include "scores/LanguageMerge.h"
#include "scores/TallyHeading.h"
#include "scores/ViewpointColumns.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace scores {

// One column of a tally screen's score grid: a viewpoint column of a unit, or the total of a group.
struct _stTallyColumn {
    classcontext::_stClassUnit unit;  // the unit's record; empty for a total column
    classcontext::_stUnitPointEval
        criteria;  // the viewpoint's row; a total column: its group's 観点コード or 単元コード
    bool total = false;
};

// The viewpoint-tally score screen: every unit test of the subject in the term in one grid, its columns grouped
// by viewpoint with a viewpoint total after each group, the class total and average of every column below it and
// multi-row headings above it. Scores are entered in place and the whole term is saved at once. The unit-tally
// screen is the same design grouped by unit (CScoreUnit).
class CScorePoint : public CScoreSubjectBase {
public:
    explicit CScorePoint(QWidget* parent = nullptr);
    ~CScorePoint() override;

    // ---- the base's operations
    void LoadGrid() override;
    void SetCellInput(int value, int sound) override;
    void ToggleAbsence() override;
    void SelectMoveRight() override;
    void SelectMoveDown() override;
    void Reload() override;
    bool Save() override;
    void RefreshCriteria(int) override {}
    void ReloadForTerm() override;
    void ApplyLanguageMerge(bool merged) override;
    void RevertToSaved() override;
    std::any CopyRecords() const override;
    void PutBackRecords(const std::any& records) override;
    // The heading above the grids stays in sight; the pupils' numbers and names count as the rows they name; the
    // class's totals below, their labels and the bar under them are given up before a row, so that the keyboard
    // takes the room under a few rows rather than hide some of them.
    std::vector<app::CoveredPart> KeyboardCoveredParts() const override;
    int KeyboardCoverOf(const QWidget& control) const override;
    // The subject out on another computer locks the screen; save, cancel and undo follow.
    virtual void RefreshLockState();

    // ---- its own
    void BuildGrid();
    // The score cells locked while their unit's scores are locked or the screen is; open again otherwise.
    void ApplyCellLocks();
    // The values of the rows the teacher changed into their pupils' table rows (国語 keeping 言語 the sum of its
    // parts); whether nothing was edited.
    bool CollectGrid();
    // The row's total and the class totals of the column and of its group after a change of a score cell.
    void OnCellChanged(int column, int row);
    void OnPretestClicked();

    controls::CExGrid& pupilGrid() { return m_pupilGrid; }
    controls::CExGrid& totalsGrid() { return m_totalsGrid; }
    TallyHeading& heading() { return *m_heading; }
    const std::vector<_stTallyColumn>& columns() const { return m_columns; }
    CDbScoreTally& data() { return *m_data; }

protected:
    CScorePoint(int dialogId, EntryMode mode, TallyGrouping grouping, QWidget* parent);

    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // What the unit tally does differently.
    bool byUnit() const { return m_data->grouping() == TallyGrouping::ByUnit; }
    // The headings of every column: the side and the full marks of a score column, the group's sum of them on its
    // total; the rest as each screen groups them (headScoreColumn, headGroup).
    void BuildHeadings();
    // The heights of the heading rows, millimetres.
    virtual std::array<double, kHeadingRows> headingRowHeights() const;
    // The score column's own headings besides its side and full marks.
    virtual void headScoreColumn(int column, const _stTallyColumn& c);
    // The headings of a group over its columns and of its total column; the total's viewpoint-name text.
    virtual QString headGroup(int first, int total);
    // The y of the rules between the heading labels, top to bottom.
    virtual std::vector<int> headingRules() const;
    virtual void placeHeadingLabels();

    // The columns of a total's group: from the column after the previous total to the one before it.
    std::pair<int, int> groupColumns(int totalColumn) const;

    // Heading helpers.
    void setHeadingCell(int column, int row, const QString& text, ColorRef background, int format, int fontSlot,
                        double offsetLeft, double offsetTop);
    void finishHeadings(const std::vector<int>& totalColumns);

    // Whether the cell of a unit's column shows in the grid (国語 hides 漢字 and 言葉, or 言語, by the merge).
    bool isShown(const QString& unitCode, int viewpointCode) const;
    // The group a column belongs to: a total closes the group of the score columns before it.
    bool sameGroup(const _stTallyColumn& a, const _stTallyColumn& b) const;

    std::vector<_stTallyColumn> m_columns;
    QStringList m_columnViewpointNames;
    classcontext::CUnitList::Units m_units;
    TallyHeading* m_heading = nullptr;
    reports::CReportBook m_book;

private:
    void initScreen();
    // The button's directions, and the totals grid moving as the score grid after an entry.
    void selectDirection(int buttonId);
    void defineGrids();
    void layout();
    void buildColumns();
    void fillRows();
    void paintAbsentCell(int column, int row, controls::GridUndoList* undo);
    void paintPresentCell(int column, int row, controls::GridUndoList* undo);
    void writeGroupTotal(int totalColumn, int row);
    void writeColumnTotals(int column);
    bool counted(int column, int row) const;
    int groupTotalColumn(int column) const;
    const classcontext::_stClassUnit* findUnit(const QString& unitCode) const;
    // Whether the unit's scores may be typed in: the subject is editable here and neither it nor the unit is locked.
    bool isUnitOpen(const QString& unitCode) const;
    // Whether a switch of the 言語 view takes an open unit's 言語 or parts through the rule.
    bool languageSwitchRewrites() const;
    _stTallyScore* findScoreCell(_stTallyPupil& pupil, const QString& unitCode, int viewpointCode, int rank);
    void collectRow(int row);
    // A 国語 part's cell with the part's full marks in its unit.
    LanguagePart languagePart(_stTallyScore* cell) const;
    // The current cell's column when scores may be entered there; null, after telling why where the user must know.
    const _stTallyColumn* enterableColumn(const controls::GridCellRef& current);
    void moveAfterAbsence(int column, int row);
    void tell(const char16_t* message);
    static QString columnName(int column) { return QString::number(column); }

    std::unique_ptr<CDbScoreTally> m_data;
    // What each unit of the table holds of 言語 and its parts.
    std::map<QString, LanguageViewpoints> m_languageOfUnit;
    // Where each column's cell lies in every pupil's groups ({group, cell}; {-1, -1} for a total column).
    std::vector<std::pair<int, int>> m_cellPlaces;
    controls::CExGrid m_pupilGrid;
    controls::CExGrid m_totalsGrid;
    controls::CExButton m_absenceButton;
    std::vector<controls::CExStatic*> m_headLabels;
    int m_rows = 0;
    int m_gridWidth = 0;
    int m_gridHeight = 0;
};

}  // namespace scores
