#pragma once

#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "evalscreens/CriteriaRows.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <optional>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace evalscreens {

// The settings screen on which the teacher sets, for one subject, the lowest scores of the marks: the subject's
// total and viewpoints per period, and each unit's total and viewpoints, in one grid with a title column beside it.
// Besides typing, the values of a group, a row, the whole subject or every subject of the user can be changed at
// once, and the master data's values brought back. A save writes the four tables and re-grades the overall attitude
// evaluations of the units whose attitude criteria it wrote.
class CEvalPoint : public platform::ui::Dialog {
public:
    explicit CEvalPoint(QWidget* parent = nullptr);

    // The rule for one set of values (A to D, -1 for an empty cell): tells the user what is wrong and returns
    // false. A group of -1 checks the change inputs; otherwise the message names the line and the group.
    bool CheckThresholds(const std::array<int, 4>& values, int group, int line);
    // Checks and writes the main grid; true when saved, or when nothing had changed.
    bool Save();
    void Reset();
    void Discard();
    void SelectSubject(int subjectCode);
    // The main grid has changed cells.
    bool IsChanged() const { return !m_main.changedCells().empty(); }

    const SubjectCriteria& criteria() const { return m_data; }
    int subjectCode() const { return m_data.subjectCode; }
    bool editable() const;
    // The main grid's column of a group's mark (0 A to 3 D).
    int columnOf(int group, int mark) const { return group * marks() + mark; }
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // The main grid's line of a period's total or of a unit; -1 when none.
    int lineOfPeriod(int period) const;
    int lineOfUnit(const QString& unitCode) const;
    // The cell group has no data: grey and locked.
    bool isGrey(int line, int group) const;

    controls::CExGrid& titleGrid() { return m_title; }
    controls::CExGrid& mainGrid() { return m_main; }
    controls::CExGrid& rowChangeGrid() { return m_rowChange; }
    controls::CExGrid& inputGrid() { return m_input; }
    controls::CExGrid& groupButtonGrid() { return m_groupButtons; }
    controls::CExGrid& topBarGrid() { return m_topBar; }
    controls::CExGrid& headerGrid() { return m_header; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    void onOK() override {}
    void onCancel() override {}

private:
    enum class Table { PeriodTotals, PeriodViewpoints, Units, UnitViewpoints };
    struct RowRef {
        Table table;
        std::size_t index;
    };
    // A line of the main grid: a period or a unit, and per group the rows its values stand for.
    struct Line {
        QString title;
        bool period = false;
        std::vector<std::vector<RowRef>> groups;
    };

    classcontext::CClassContext* context() const;
    int marks() const;
    static std::vector<_stCriteriaRow>& rowsOf(SubjectCriteria& data, Table table);
    static const _stCriteriaRow& rowOf(const SubjectCriteria& data, const RowRef& ref);

    void initialise();
    void createGrids();
    void layoutGrids();
    void defineValueColumns(controls::CExGrid& grid, int count, int firstIndex, int flags);
    // Loads the subject; false (with the message) when it cannot be read.
    bool loadSubject(int subjectCode);
    void buildLines();
    void rebuildColumns();
    void fillGrids(const SubjectCriteria& source);
    void refreshInputs();
    void selectFirstCells();
    void setDirection(bool right);

    std::array<int, 4> readValues(controls::CExGrid& grid, int row, int firstColumn) const;
    void writeValues(int line, int group, const std::array<int, 4>& values);
    void onCellClick(controls::CExGrid& grid, int column, int row);
    // The change buttons: false when the values were refused.
    bool changeGroup(int group);
    bool changeLine(int line);
    bool changeSubjectWide();
    void changeAllSubjects();
    // The leave question; false when the user stays.
    bool leaveCheck();
    void logout();

    controls::CExGrid m_title;
    controls::CExGrid m_main;
    controls::CExGrid m_rowChange;
    controls::CExGrid m_input;
    controls::CExGrid m_groupButtons;
    controls::CExGrid m_topBar;
    controls::CExGrid m_header;
    std::array<controls::CExButton, 5> m_buttons;

    SubjectCriteria m_data;
    std::vector<Line> m_lines;
    int m_levels = 3;
    bool m_initialised = false;
};

}  // namespace evalscreens
