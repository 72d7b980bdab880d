#pragma once

#include "classcontext/ClassRecords.h"
#include "controls/CExButton.h"
#include "controls/CExStatic.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace evaluation {
class CDbEvaluationSetting;
}  // namespace evaluation

namespace app {}

namespace evalscreens {

// The modal dialog in which the teacher edits one subject's evaluation items (name, used, entered as marks or
// numbers, the thresholds of the marks) and the thresholds of the overall evaluation of the current unit's attitude
// viewpoint. Everything reaches the class only through a save, which rewrites the subject's items and re-derives
// the stored attitude evaluations, so every save asks first. The dialog ends with 1 whatever happened.
class CEvEdit : public platform::ui::Dialog {
public:
    CEvEdit(classcontext::CClassContext& context, evaluation::CDbEvaluationSetting& service, QWidget* parent = nullptr);

    // The editor's rows: the subject's items, then empty rows up to 14 (all items when there are more).
    const std::vector<classcontext::_stEvalItem>& rows() const { return m_rows; }
    int subjectCode() const { return m_subject; }
    // The reset was used, or the item or overall grid has changed cells.
    bool IsEdited() const;
    // Saves what the grids show after checking it; true when saved or when nothing was to be saved.
    bool Save();
    bool takenOut() const { return m_takenOut; }

    controls::CExGrid& bulkGrid() { return m_bulk; }
    controls::CExGrid& itemGrid() { return m_items; }
    controls::CExGrid& overallGrid() { return m_overall; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onOK() override {}
    void onCancel() override;

private:
    void createGrids();
    void placeHeaders();
    void defineMarkColumns(controls::CExGrid& grid, int firstColumn, const QString& suffix, int flags);
    void fillSubjects();
    void loadSubject(bool defaults);
    void applyLockState();
    void fillGrids();
    void fillItemRow(int row);
    void fillThresholds(controls::CExGrid& grid, int firstColumn, const std::array<int, 4>& values);
    void setForm(controls::CExGrid& grid, int column, int row, int form, bool notify);
    void clearChanges();

    void onCellClick(controls::CExGrid& grid, int column, int row);
    void onCellChanged(controls::CExGrid& grid, int column, int row);
    void applyBulkRow();
    void moveRow(int step);
    void resetToDefaults();
    void changeSubject();
    // Asks and saves; closes after a save when asked to.
    void apply(bool close);
    void leave();

    std::array<int, 4> readThresholds(controls::CExGrid& grid, int row, int firstColumn) const;
    int markColumns() const;
    bool editable() const { return !m_takenOut; }

    classcontext::CClassContext& m_context;
    evaluation::CDbEvaluationSetting& m_service;
    controls::CExGrid m_bulk;
    controls::CExGrid m_items;
    controls::CExGrid m_overall;
    controls::CExStatic m_takenOutLabel;
    std::array<controls::CExButton, 6> m_buttons;

    std::vector<classcontext::_stEvalItem> m_rows;
    // Rows whose name was cleared since they were filled or saved: a name typed there again, other than the item's
    // own, is a new item.
    std::vector<bool> m_emptied;
    std::array<int, 4> m_overallThresholds{};
    int m_overallForm = 0;
    // The current unit's attitude viewpoint; 0 when the unit has no criteria row for it.
    int m_attitudeViewpoint = 0;
    int m_levels = 3;
    bool m_takenOut = false;
    bool m_reset = false;
    std::vector<int> m_subjects;
    int m_subject = 0;
    bool m_filling = false;
};

}  // namespace evalscreens
