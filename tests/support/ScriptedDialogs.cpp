/*
 * Routes modal dialogs to the innermost living ScriptedDialogs: the static dispatch is the
 * installed runner and hands each dialog to g_current. Objects nest through m_previous, so they
 * must be destroyed in reverse order; the last one removes the runner.
 */
#include "tests/support/ScriptedDialogs.h"

#include "platform/ui/Prompts.h"

#include <gtest/gtest.h>

namespace tests {

namespace {

ScriptedDialogs* g_current = nullptr;

}  // namespace

ScriptedDialogs::ScriptedDialogs() : m_previous(g_current) {
    g_current = this;
    platform::ui::Dialog::setModalRunner(&ScriptedDialogs::dispatch);
}

ScriptedDialogs::~ScriptedDialogs() {
    g_current = m_previous;
    if (!g_current) {
        platform::ui::Dialog::setModalRunner({});
    }
}

ScriptedDialogs& ScriptedDialogs::answer(int templateId, Run run) {
    m_answers.emplace_back(templateId, std::move(run));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answer(int templateId, int result) {
    return answer(templateId, [result](platform::ui::Dialog&) { return result; });
}

int ScriptedDialogs::dispatch(platform::ui::Dialog& dialog) {
    return g_current ? g_current->run(dialog) : platform::ui::IDCANCEL;
}

int ScriptedDialogs::run(platform::ui::Dialog& dialog) {
    m_shown.push_back(dialog.templateId());
    if (m_answers.empty() || m_answers.front().first != dialog.templateId()) {
        ADD_FAILURE() << "modal dialog " << dialog.templateId() << " without a scripted answer";
        return platform::ui::IDCANCEL;
    }
    // The answer is moved out and its entry dropped before it runs, so a dialog opened from inside
    // it meets the next answer in the queue.
    const Run answer = std::move(m_answers.front().second);
    m_answers.pop_front();
    return answer(dialog);
}

}  // namespace tests
