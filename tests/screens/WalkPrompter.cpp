/*
 * Stands in for the program's prompter during its own lifetime and answers without showing
 * anything. Each call records what was asked before it returns, so a test can set an answer, run a
 * case and then read the records.
 */
#include "tests/screens/WalkPrompter.h"

namespace tests {

using platform::ui::MessageButtons;

// The previous prompter is taken before this one is installed, so nested instances must be
// destroyed in reverse order of creation.
WalkPrompter::WalkPrompter() : m_previous(&platform::ui::prompter()) {
    platform::ui::installPrompter(this);
}

WalkPrompter::~WalkPrompter() {
    platform::ui::installPrompter(m_previous);
}

// Empties the records between cases; the answer and the file answer stay set.
void WalkPrompter::clear() {
    m_questions.clear();
    m_shown.clear();
    m_answerMissing = false;
    m_files.clear();
}

int WalkPrompter::messageBox(const platform::ui::MessageBoxRequest& request) {
    m_shown.push_back(request.text);
    switch (request.buttons) {
        case MessageButtons::Ok:
            return platform::ui::IDOK;
        case MessageButtons::RetryCancel:
            m_questions.push_back(request.text);
            // Cancelled whatever the case's answer is, without marking an answer as missing.
            return platform::ui::IDCANCEL;
        case MessageButtons::YesNo:
        case MessageButtons::YesNoCancel:
        case MessageButtons::OkCancel:
            break;
    }
    m_questions.push_back(request.text);
    // OkCancel has no No, and YesNo has no Cancel. Such a case takes the remaining refusing button
    // and sets m_answerMissing: No to OkCancel returns IDCANCEL, Cancel to YesNo returns IDNO.
    const bool ok = request.buttons == MessageButtons::OkCancel;
    const bool cancel = request.buttons != MessageButtons::YesNo;
    switch (m_answer) {
        case WalkAnswer::Yes:
        case WalkAnswer::FailedSave:
            return ok ? platform::ui::IDOK : platform::ui::IDYES;
        case WalkAnswer::No:
            if (ok) {
                m_answerMissing = true;
                return platform::ui::IDCANCEL;
            }
            return platform::ui::IDNO;
        case WalkAnswer::Cancel:
            if (!cancel) {
                m_answerMissing = true;
                return platform::ui::IDNO;
            }
            return platform::ui::IDCANCEL;
    }
    return platform::ui::IDCANCEL;
}

std::optional<QString> WalkPrompter::chooseFolder(const platform::ui::FolderRequest& request) {
    m_shown.push_back(request.title);
    return std::nullopt;
}

std::optional<QString> WalkPrompter::chooseFile(const platform::ui::FileRequest& request) {
    m_shown.push_back(request.title);
    m_files.push_back(request);
    return m_fileAnswer ? m_fileAnswer(request) : std::nullopt;
}

std::optional<QColor> WalkPrompter::chooseColour(platform::ui::ColourRequest&) {
    return std::nullopt;
}

}  // namespace tests
