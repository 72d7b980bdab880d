#pragma once

#include "app/CriteriaPopup.h"
#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Dialog.h"

#include <QString>

namespace classcontext {
struct _stUnitPointEval;
}  // namespace classcontext

namespace app {}

namespace evalscreens {

// The small window beside the entry screens that shows the evaluation criteria of the unit being entered: the
// unit's overall thresholds, then per viewpoint its side and thresholds, the attitude viewpoint last. The main
// frame owns the one window; the entry screens set its unit and refill it. Closing only hides it.
class CCriterion : public platform::ui::Dialog, public app::CriteriaPopup {
public:
    explicit CCriterion(QWidget* parent = nullptr);

    void SetUnit(const QString& unitCode, const QString& unitName) override;
    void ShowUnitCriteria() override;

    const QString& unitCode() const { return m_unitCode; }
    int levels() const { return m_levels; }
    controls::CExGrid& grid() { return m_grid; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    // Enter, Esc and the close box only hide the window.
    void onOK() override { hide(); }
    void onCancel() override { hide(); }
    void paintEvent(QPaintEvent* event) override;

private:
    void createGrid();
    void placeTable();
    int markColumns() const;
    // Adds a row: side and viewpoint with their backgrounds, then the thresholds of the class's marks.
    void addRow(const QString& side, platform::paint::ColorRef sideBack, const QString& name,
                platform::paint::ColorRef nameBack, const int (&thresholds)[4]);
    void addCriteriaRow(const classcontext::_stUnitPointEval& row, const QString& side,
                        platform::paint::ColorRef sideBack);

    controls::CExGrid m_grid;
    controls::CExButton m_close;
    QString m_unitCode;
    QString m_unitName;
    int m_levels = 3;
};

}  // namespace evalscreens
