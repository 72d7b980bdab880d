/*
 * Answers the program's prompts from queues a test fills beforehand, one queue for each kind of
 * question. A question is recorded first, then takes the front answer of its queue; an empty queue
 * adds a test failure and gives the cancel result. The prompter in force is tracked in
 * g_currentPrompter, so that prompters can nest, with the guard usually at the bottom to fail on
 * prompts no test scripted.
 */
#include "tests/support/ScriptedPrompter.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tests {

namespace {

// Kept in step with each installPrompter call here, since it is where a new ScriptedPrompter
// learns what to put back.
platform::ui::Prompter* g_currentPrompter = nullptr;

// The next scripted answer, taken out of the queue.
std::optional<QString> takeFirst(std::deque<std::optional<QString>>& answers) {
    // The queue must not be empty, which the callers check first. An entry without a value is a
    // scripted cancel, not a lack of answers; it is used up like the others.
    if (!answers.front()) {
        answers.pop_front();
        return std::nullopt;
    }
    QString answer = std::move(*answers.front());
    answers.pop_front();
    return answer;
}

class UnexpectedPromptGuard final : public platform::ui::Prompter {
public:
    int messageBox(const platform::ui::MessageBoxRequest& r) override {
        ADD_FAILURE() << "unexpected message box: " << r.caption.toStdString() << ": " << r.text.toStdString();
        return platform::ui::IDCANCEL;
    }
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest& r) override {
        ADD_FAILURE() << "unexpected folder dialog: " << r.title.toStdString();
        return std::nullopt;
    }
    std::optional<QString> chooseFile(const platform::ui::FileRequest& r) override {
        ADD_FAILURE() << "unexpected file dialog: " << r.title.toStdString();
        return std::nullopt;
    }
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
    std::optional<QString> askPassword(const platform::ui::PasswordRequest& r) override {
        ADD_FAILURE() << "unexpected password question: " << r.caption.toStdString();
        return std::nullopt;
    }
};

}  // namespace

// Prompters nest like a stack: each remembers the one before it, so they must be destroyed in
// reverse order of their making.
ScriptedPrompter::ScriptedPrompter() : m_previous(g_currentPrompter) {
    g_currentPrompter = this;
    platform::ui::installPrompter(this);
}

ScriptedPrompter::~ScriptedPrompter() {
    g_currentPrompter = m_previous;
    platform::ui::installPrompter(m_previous);
}

void ScriptedPrompter::installGuard() {
    // Static, because its address stays installed after this call and is what later prompters put
    // back when they end. Installing it while a ScriptedPrompter lives would push that one aside.
    static UnexpectedPromptGuard guard;
    g_currentPrompter = &guard;
    platform::ui::installPrompter(&guard);
}

ScriptedPrompter& ScriptedPrompter::answerMessage(int result) {
    m_messageAnswers.push_back(result);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerFolder(std::optional<QString> folder) {
    m_folderAnswers.push_back(std::move(folder));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerFile(std::optional<QString> file) {
    m_fileAnswers.push_back(std::move(file));
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerColour(std::optional<QColor> colour,
                                                 std::optional<platform::ui::CustomColours> customColours) {
    m_colourAnswers.push_back({colour, customColours});
    return *this;
}

std::optional<QColor> ScriptedPrompter::chooseColour(platform::ui::ColourRequest& request) {
    // Recorded before the custom colours are overwritten below, so colourQuestions() shows what
    // the program asked with.
    m_colours.push_back(request);
    if (m_colourAnswers.empty()) {
        ADD_FAILURE() << "unexpected colour dialog";
        return std::nullopt;
    }
    const ColourAnswer answer = m_colourAnswers.front();
    m_colourAnswers.pop_front();
    // Custom colours are handed back even when the answer's colour is a cancel, so a test can
    // script a user who edits them and then cancels.
    if (answer.customColours) {
        request.customColours = *answer.customColours;
    }
    return answer.colour;
}

ScriptedPrompter& ScriptedPrompter::answerPassword(std::optional<QString> password) {
    m_passwordAnswers.push_back(std::move(password));
    return *this;
}

std::optional<QString> ScriptedPrompter::askPassword(const platform::ui::PasswordRequest& request) {
    m_passwords.push_back(request);
    if (m_passwordAnswers.empty()) {
        ADD_FAILURE() << "password question without a scripted answer: " << request.caption.toStdString();
        return std::nullopt;
    }
    return takeFirst(m_passwordAnswers);
}

QStringList ScriptedPrompter::messageTexts() const {
    QStringList texts;
    for (const auto& m : m_messages) {
        texts << m.text;
    }
    return texts;
}

// False when a queued answer is left over, which means a question the test expected was not asked.
bool ScriptedPrompter::allAnswersUsed() const {
    return m_messageAnswers.empty() && m_folderAnswers.empty() && m_fileAnswers.empty() && m_colourAnswers.empty() &&
           m_passwordAnswers.empty();
}

int ScriptedPrompter::messageBox(const platform::ui::MessageBoxRequest& request) {
    m_messages.push_back(request);
    if (m_messageAnswers.empty()) {
        ADD_FAILURE() << "message box without a scripted answer: " << request.caption.toStdString() << ": "
                      << request.text.toStdString();
        return platform::ui::IDCANCEL;
    }
    const int answer = m_messageAnswers.front();
    m_messageAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompter::chooseFolder(const platform::ui::FolderRequest& request) {
    m_folders.push_back(request);
    if (m_folderAnswers.empty()) {
        ADD_FAILURE() << "folder dialog without a scripted answer: " << request.title.toStdString();
        return std::nullopt;
    }
    return takeFirst(m_folderAnswers);
}

// The request is recorded once, however many answers it uses up. With "/x/bad" and "/x/good"
// queued and a check that refuses "bad", the first answer is dropped and the second returned; with
// only "/x/bad" queued, the second round finds the queue empty and fails the test.
std::optional<QString> ScriptedPrompter::chooseFile(const platform::ui::FileRequest& request) {
    m_files.push_back(request);
    for (;;) {
        if (m_fileAnswers.empty()) {
            ADD_FAILURE() << "file dialog without a scripted answer: " << request.title.toStdString();
            return std::nullopt;
        }
        std::optional<QString> answer = takeFirst(m_fileAnswers);
        // A name the request's check refuses keeps the dialog open: the next answer is typed into it.
        if (!answer || !request.nameCheck || request.nameCheck(QFileInfo(*answer).fileName())) {
            return answer;
        }
    }
}

}  // namespace tests
