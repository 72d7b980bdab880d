#pragma once

#include "platform/notices/Notices.h"
#include "platform/notices/Progress.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace tests {

// The notices of service tests: every notice recorded, answers given by the test in order. A plain OK message
// without an answer queued is answered OK; a question without one fails the test and is answered Cancel.
// Installed while it lives; the previous notices come back when it is destroyed.
class NoticeRecorder final : public platform::notices::Notices {
public:
    NoticeRecorder();
    ~NoticeRecorder() override;
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    // Given: the next notice is answered with this result code.
    NoticeRecorder& answer(int result);
    // Given: this happens while the next notice is shown (another copy at work while the teacher reads it).
    NoticeRecorder& whileNextShown(std::function<void()> happening);

    const std::vector<platform::notices::Notice>& notices() const { return m_notices; }
    QStringList texts() const;

    int show(const platform::notices::Notice& notice) override;

private:
    std::deque<int> m_answers;
    std::function<void()> m_whileShown;
    std::vector<platform::notices::Notice> m_notices;
    platform::notices::Notices* m_previous;
};

// The progress display of service tests: every step recorded, as "percent text".
class ProgressRecorder final : public platform::notices::Progress {
public:
    ProgressRecorder();
    ~ProgressRecorder() override;
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    const QStringList& steps() const { return m_steps; }
    // How a step is recorded.
    static QString describe(const platform::notices::ProgressStep& step);

    void show(const platform::notices::ProgressStep& step) override;

private:
    QStringList m_steps;
    platform::notices::Progress* m_previous;
};

}  // namespace tests
