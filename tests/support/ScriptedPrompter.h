#pragma once

#include "platform/ui/Prompts.h"

#include <deque>
#include <optional>
#include <vector>

namespace tests {

// The prompt seam of the tests: answers queued by the test in order, every question recorded. A question with
// no answer queued fails the test and is answered with Cancel, so no test ever waits on a dialog.
// Installed while it lives; the previous prompter comes back when it is destroyed.
class ScriptedPrompter final : public platform::ui::Prompter {
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    // Given: the next message box is answered with this result code.
    ScriptedPrompter& answerMessage(int result = platform::ui::IDOK);
    // Given: the next folder or file question is answered with this path (nullopt: the user cancels). A file name
    // the question's name check refuses leaves the question open for the next answer, as the dialog stays open.
    ScriptedPrompter& answerFolder(std::optional<QString> folder);
    ScriptedPrompter& answerFile(std::optional<QString> file);
    // Given: the next colour question is answered with this colour (nullopt: the user cancels), and the custom
    // colours the user leaves in the dialog, when given.
    ScriptedPrompter& answerColour(std::optional<QColor> colour,
                                   std::optional<platform::ui::CustomColours> customColours = std::nullopt);
    // Given: the next password question is answered with this text (nullopt: the user cancels).
    ScriptedPrompter& answerPassword(std::optional<QString> password);

    const std::vector<platform::ui::MessageBoxRequest>& messages() const { return m_messages; }
    const std::vector<platform::ui::FolderRequest>& folderQuestions() const { return m_folders; }
    const std::vector<platform::ui::FileRequest>& fileQuestions() const { return m_files; }
    const std::vector<platform::ui::ColourRequest>& colourQuestions() const { return m_colours; }
    const std::vector<platform::ui::PasswordRequest>& passwordQuestions() const { return m_passwords; }
    QStringList messageTexts() const;
    bool allAnswersUsed() const;

    int messageBox(const platform::ui::MessageBoxRequest& request) override;
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest& request) override;
    std::optional<QString> chooseFile(const platform::ui::FileRequest& request) override;
    std::optional<QColor> chooseColour(platform::ui::ColourRequest& request) override;
    std::optional<QString> askPassword(const platform::ui::PasswordRequest& request) override;

    // Installs a prompter that fails any test that shows a dialog without a ScriptedPrompter of its own.
    static void installGuard();

private:
    std::deque<int> m_messageAnswers;
    std::deque<std::optional<QString>> m_folderAnswers;
    std::deque<std::optional<QString>> m_fileAnswers;
    std::vector<platform::ui::MessageBoxRequest> m_messages;
    std::vector<platform::ui::FolderRequest> m_folders;
    std::vector<platform::ui::FileRequest> m_files;
    struct ColourAnswer {
        std::optional<QColor> colour;
        std::optional<platform::ui::CustomColours> customColours;
    };
    std::deque<ColourAnswer> m_colourAnswers;
    std::vector<platform::ui::ColourRequest> m_colours;
    std::deque<std::optional<QString>> m_passwordAnswers;
    std::vector<platform::ui::PasswordRequest> m_passwords;
    platform::ui::Prompter* m_previous;
};

}  // namespace tests
