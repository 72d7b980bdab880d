#pragma once

#include <QStringView>

namespace platform::notices {

// A named step of a piece of work as the user follows it: how far the work has come (0 to 100) and what it does
// now (an empty text empties the line). A workflow declares its steps as constants and reports them in order.
struct ProgressStep {
    int percent = 0;
    QStringView text;
};

// The work is over: the display completes, then empties.
inline constexpr ProgressStep kProgressComplete{100, {}};
inline constexpr ProgressStep kProgressCleared{0, {}};

class Progress {
public:
    virtual ~Progress() = default;
    virtual void show(const ProgressStep& step) = 0;
};

Progress& progress();
// Installs the program's progress display or a test's recorder; nullptr: nobody follows the steps.
void installProgress(Progress* progress);

void reportProgress(const ProgressStep& step);

}  // namespace platform::notices
