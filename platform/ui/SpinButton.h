#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <vector>

class QLineEdit;
class QToolButton;

namespace platform::ui {

// The notification message of a standard control, and the spin button's notice before it moves.
inline constexpr int WM_NOTIFY = 0x004E;

// Sent to the parent dialog with WM_NOTIFY before every step; an answer other than 0 refuses the step.
struct SpinDeltaNotice {
    int controlId = -1;
    int position = 0;  // the position before the step
    int delta = 0;     // the step asked for: positive up, negative down
};

// One entry of the acceleration table: after holding an arrow this many seconds, each step moves this far.
struct SpinAccel {
    int seconds = 0;
    int increment = 1;

    friend bool operator==(const SpinAccel&, const SpinAccel&) = default;
};

// A spin button (up-down control): two arrows next to a number edit, its buddy, into which it writes its
// position. Before each step it asks its parent dialog (WM_NOTIFY with a SpinDeltaNotice), which may refuse the
// step; otherwise the position moves by the delta, kept within the range, and the buddy shows it. While the
// buddy holds a number in the range, that number is the position, as the user may have typed it there.
class SpinButton : public QWidget {
public:
    explicit SpinButton(QWidget* parent = nullptr);

    // Takes over the template control of the id; false when the dialog has none.
    bool SubclassDlgItem(int id, class Dialog* dialog);

    void SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }
    QLineEdit* buddy() const { return m_buddy; }
    void SetRange(int lower, int upper);
    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    // Kept within the range; the buddy shows it.
    void SetPos(int position);
    int GetPos() const;
    // Sorted by seconds; an empty table means steps of one.
    void SetAccel(std::vector<SpinAccel> table);
    const std::vector<SpinAccel>& accel() const { return m_accel; }

    // One step as a click on an arrow does: +1 up, -1 down (times the acceleration's increment).
    void Step(int direction);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int currentIncrement() const;

    QToolButton* m_up;
    QToolButton* m_down;
    QLineEdit* m_buddy = nullptr;
    int m_lower = 0;
    int m_upper = 100;
    int m_position = 0;
    std::vector<SpinAccel> m_accel;
    // Since the arrow was pressed; invalid while no arrow is held.
    QElapsedTimer m_held;
};

}  // namespace platform::ui
