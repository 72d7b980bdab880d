/*
 * Stands in for the notices and progress display while a test runs, recording what is shown. Each
 * recorder remembers what was installed before it and puts that back at the end, so nested ones
 * must be destroyed in reverse order. Scripted answers are used up first in, first out.
 */
#include "tests/support/NoticeRecorder.h"

#include <gtest/gtest.h>

#include <utility>

namespace tests {

using platform::notices::MessageButtons;

NoticeRecorder::NoticeRecorder() : m_previous(&platform::notices::notices()) {
    platform::notices::installNotices(this);
}

NoticeRecorder::~NoticeRecorder() {
    platform::notices::installNotices(m_previous);
}

NoticeRecorder& NoticeRecorder::answer(int result) {
    m_answers.push_back(result);
    return *this;
}

QStringList NoticeRecorder::texts() const {
    QStringList texts;
    for (const auto& notice : m_notices) {
        texts << notice.text;
    }
    return texts;
}

NoticeRecorder& NoticeRecorder::whileNextShown(std::function<void()> happening) {
    m_whileShown = std::move(happening);
    return *this;
}

int NoticeRecorder::show(const platform::notices::Notice& notice) {
    m_notices.push_back(notice);
    if (m_whileShown) {
        // Emptied before the call, so a notice shown from inside the happening does not start it
        // again.
        std::exchange(m_whileShown, {})();
    }
    // A queued answer also goes to a plain OK message, so one too many shifts the answers of later
    // questions.
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    if (notice.buttons == MessageButtons::Ok) {
        return platform::notices::IDOK;
    }
    ADD_FAILURE() << "question without a scripted answer: " << notice.text.toStdString();
    return platform::notices::IDCANCEL;
}

ProgressRecorder::ProgressRecorder() : m_previous(&platform::notices::progress()) {
    platform::notices::installProgress(this);
}

ProgressRecorder::~ProgressRecorder() {
    platform::notices::installProgress(m_previous);
}

QString ProgressRecorder::describe(const platform::notices::ProgressStep& step) {
    return QString::number(step.percent) + u' ' + step.text.toString();
}

void ProgressRecorder::show(const platform::notices::ProgressStep& step) {
    m_steps << describe(step);
}

}  // namespace tests
