#pragma once

#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"
#include "settings/UnitSettingModel.h"

#include <array>
#include <span>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace settings {

inline constexpr std::size_t kUnitSettingButtons = 18;

// The settings screen on which the teacher sets up a subject's units: which are used, their order and term, names,
// counts, weights and point locks, and the viewpoints of the unit under the cursor. Everything is edited on the
// model's copies; 保存 writes the subject into "class.xml" and reloads the class context's units and criteria.
class CUnitSetting : public platform::ui::Dialog {
public:
    explicit CUnitSetting(QWidget* parent = nullptr);

    // The commands, as the buttons run them.
    void InsertUnit();
    void DeleteUnit();
    void MoveUnit(int step);
    void MoveUnitToTerm(int step);
    // True when the subject was saved and the context reloaded.
    bool SaveUnits();
    void Discard();
    void ResetUnits();
    void UpdateUnits();
    void CheckColumn(const QString& column, bool on, bool subTestsOnly);
    // The file buttons: save or drop the edits when asked, then run the unit list workbook dialog.
    void ExportUnitList();
    void ImportUnitList();
    // Shows the subject anew from the class context (after units were read in elsewhere): the edits and the
    // deleted-code list go.
    void ReloadUnits();

    bool isEdited() const { return m_unitsEdited || m_viewpointsEdited; }
    bool unitsEdited() const { return m_unitsEdited; }
    bool viewpointsEdited() const { return m_viewpointsEdited; }
    int currentUnit() const { return m_current; }
    UnitSettingModel& model() { return m_model; }
    controls::CExGrid& unitGrid() { return m_unitGrid; }
    controls::CExGrid& viewpointGrid() { return m_viewpointGrid; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void paintEvent(QPaintEvent* event) override;
    // Left and right arrows released in the unit grid jump between the use box and the name of the row.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onOK() override {}
    void onCancel() override {}

private:
    classcontext::CClassContext* context() const;
    bool editable() const;
    void createGrids();
    void placeCaptions(const controls::CExGrid& grid, std::span<const int> captions);
    void initialise();
    void showSubject();
    void subjectChanged();
    void fillUnitGrid();
    void addUnitRow(int index);
    void selectUnit(int index, int columnIndex);
    void applyUnitLimits();
    void applyLock();
    void applySubTestGroup();
    void unitCellChanged(int row, const QString& column);
    void unitRowChanged(int row);
    void showViewpoints(int index);
    void storeViewpoints(int index);
    std::vector<ViewpointGridRow> viewpointRows() const;
    void applyViewpointLock();
    bool confirmViewpointChange(bool cellChange);
    void sideClicked(int row);
    void viewpointCellChanged(int row, const QString& column);
    void afterDefaults();
    long mayClose();
    // Before a file button: true to go on, after saving (Yes) or dropping (No) the edits.
    bool settleEditsFor(const QString& question);
    void logout();
    QString cellText(const controls::CExGrid& grid, const QString& column, int row) const;
    void paintHeader(platform::paint::PaintContext& pc, const controls::CExGrid& grid, int right) const;

    UnitSettingModel m_model;
    controls::CExGrid m_unitGrid;
    controls::CExGrid m_viewpointGrid;
    std::array<controls::CExButton, kUnitSettingButtons> m_buttons;
    bool m_unitsEdited = false;
    bool m_viewpointsEdited = false;
    bool m_undoing = false;
    bool m_initialised = false;
    int m_current = -1;
    int m_handledRow = -1;
    int m_previousSubject = -1;
};

}  // namespace settings
