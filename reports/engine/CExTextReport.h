#pragma once

#include "reports/engine/CExReport.h"

namespace reports {

// The report control as the tally score screens use it for the headings above their grids: a read-only table on a
// grey window without paper or margins, scrolled sideways with the grid through the parent's horizontal scroll bar
// (whose position its owner keeps), neither zoomed by the wheel nor dragged, and never printed.
class CExTextReport : public CExReport {
public:
    static constexpr ColorRef kBackground = 0x808080;

    explicit CExTextReport(QWidget* parent = nullptr);

    ColorRef background() const { return m_background; }
    void SetBackground(ColorRef colour) { m_background = colour; }

    // Scroll codes as the report control's; a thumb position is scaled from the scroll bar's limit.
    void OnHScroll(int code, int position) override;
    void OnMouseWheel(int delta, Qt::KeyboardModifiers modifiers) override;
    void DrawSheet(platform::paint::PaintContext& pc, int device, const ReportPrintItem* item = nullptr) override;

protected:
    void CreateBorderPens(platform::paint::PaintContext& pc) override;
    void PlacePaper(platform::paint::PaintContext& pc) override;
    bool DrawsMarginOutline() const override { return false; }
    QColor blankColour() const override { return platform::paint::toQColor(m_background); }

    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void recomputeOffsets();

    ColorRef m_background = kBackground;
};

}  // namespace reports
