#pragma once

#include <QString>

#include <vector>

namespace platform::ui {
class Dialog;
}

namespace tests {

// What a window shows wrongly of its own controls, as its picture would show it: a caption that does not fit its
// control (cut, or wrapped into lines its control has no room for) or a scroll bar squashed across its length, two
// controls over each other, a control that crosses the border of a group box instead of standing inside or outside
// it.
struct LayoutFault {
    enum class Kind { CaptionCut, Overlap, CrossesGroup };  // a squashed scroll bar counts as a cut caption

    int window = 0;   // the template
    int control = 0;  // the control's id
    int other = -1;   // the control it overlaps or crosses; -1 for a caption
    Kind kind = Kind::CaptionCut;
    QString detail;  // what was measured

    bool sameAs(const LayoutFault& f) const {
        return window == f.window && control == f.control && other == f.other && kind == f.kind;
    }
    // One line naming the fault, for a test's message.
    QString describe() const;
};

// Which choices of a drop-down list are measured: all of them (a sweep whose class has names of an ordinary
// length), or the one shown (a test whose fixture may hold a pupil's name as long as the roster allows).
enum class ComboChoices { All, Shown };

// The faults of the window's controls as they stand now (laid out, fonts applied): every shown control with an
// id, measured with its own font and its style's indicator.
std::vector<LayoutFault> findLayoutFaults(const platform::ui::Dialog& window, ComboChoices choices = ComboChoices::All);

}  // namespace tests
