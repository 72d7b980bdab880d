#pragma once

#include "platform/ui/Dialog.h"

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace tests {

// The modal-dialog seam of the tests: while it lives, each modal dialog the program runs is handed, built and
// initialised, to the next answer queued for its template, which drives it and gives its result, without an event
// loop of its own. A modal dialog with no answer queued fails the test and is cancelled, so no test waits on one.
class ScriptedDialogs {
public:
    using Run = std::function<int(platform::ui::Dialog&)>;

    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Given: the next modal dialog of the template is driven by the function, whose value is its result.
    ScriptedDialogs& answer(int templateId, Run run);
    // Given: the next modal dialog of the template ends at once with the result.
    ScriptedDialogs& answer(int templateId, int result);

    // The templates of the modal dialogs run so far, in order.
    const std::vector<int>& shown() const { return m_shown; }
    bool allAnswersUsed() const { return m_answers.empty(); }

private:
    static int dispatch(platform::ui::Dialog& dialog);
    int run(platform::ui::Dialog& dialog);

    std::deque<std::pair<int, Run>> m_answers;
    std::vector<int> m_shown;
    ScriptedDialogs* m_previous;
};

}  // namespace tests
