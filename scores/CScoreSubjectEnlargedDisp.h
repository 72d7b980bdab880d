#pragma once

#include "controls/CExButton.h"
#include "controls/CExComboBox.h"
#include "controls/CExStatic.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"

#include <QRect>

#include <array>

namespace scores {

class CScoreSubjectBase;

// The enlarged one-pupil view below the per-unit-test screen's grid: the current pupil's scores in five large
// cells, a pupil list, and 欠席, ０点 and 満点. It keeps nothing of its own: every entry goes into the screen's grid
// (saving, undo and totals stay with the screen), and it follows the screen's current cell. Of the two grids only
// the active one's entries are passed to the other.
class CScoreSubjectEnlargedDisp : public platform::ui::Dialog {
public:
    static inline const QRect kDefaultPlace{24, 348, 716, 231};

    explicit CScoreSubjectEnlargedDisp(CScoreSubjectBase& screen);
    ~CScoreSubjectEnlargedDisp() override;

    // The labels, columns, pupil list and buttons for the screen's unit and current row.
    void Build();
    // The texts of the screen's current row.
    void RefreshFromScreen();
    // One entry per row of the screen's grid, the current row's chosen; the buttons' states.
    void RefreshPupilChoice();
    // The cell of the screen's current column, when it is a score column.
    void FollowScreenColumn();
    // The unit is locked: nothing can be typed into the cells.
    void SetLocked(bool locked);
    // Locked while the screen's current row cannot take scores.
    void SetLockedByScreenRow();
    bool isLocked() const { return m_locked; }
    // Whether the popup's grid is the active one of the pair.
    void SetActive(bool active);
    bool isActive() const { return m_active; }
    int shownColumns() const { return m_shownColumns; }
    // Where the digits of the shown columns stand, in the view's coordinates: one line of the cells' font across
    // the shown cells, centred in them as they draw it.
    QRect DigitsPlace() const;
    controls::CExGrid& grid() { return m_grid; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    void onOK() override {}
    void onCancel() override {}

private:
    void setupGrid();
    // The labels and the columns' flags, colours and limits for the unit's shown viewpoints.
    void refreshColumns();
    int screenRow() const;
    bool screenRowAbsent() const;
    void writeThrough(const QString& column);
    void forwardKey(int key);
    void stepPupil(int step);
    void updateStepButtons();

    CScoreSubjectBase& m_screen;
    controls::CExGrid m_grid;
    controls::CExComboBox m_pupils;
    std::array<controls::CExStatic, 5> m_sideLabels;
    std::array<controls::CExStatic, 5> m_nameLabels;
    int m_shownColumns = 0;
    bool m_locked = false;
    bool m_active = false;
};

}  // namespace scores
