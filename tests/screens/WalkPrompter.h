#pragma once

#include "platform/ui/Prompts.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tests {

// How the walk answers a question.
enum class WalkAnswer { Yes, No, Cancel, FailedSave };

// The walk's prompt seam: every question is answered as the case says (the failed save answers はい, the store
// failing), every notice with OK, every file, folder or colour question is cancelled; everything asked is kept.
class WalkPrompter final : public platform::ui::Prompter {
public:
    WalkPrompter();
    ~WalkPrompter() override;
    WalkPrompter(const WalkPrompter&) = delete;
    WalkPrompter& operator=(const WalkPrompter&) = delete;

    void setAnswer(WalkAnswer answer) { m_answer = answer; }
    // How a file question is answered (none: cancelled); it stays until it is set again.
    using FileAnswer = std::function<std::optional<QString>(const platform::ui::FileRequest&)>;
    void setFileAnswer(FileAnswer answer) { m_fileAnswer = std::move(answer); }
    void clear();

    // Questions with a choice (はい/いいえ, OK/キャンセル), and everything shown, in order.
    const QStringList& questions() const { return m_questions; }
    const QStringList& shown() const { return m_shown; }
    // The file questions asked, in order.
    const std::vector<platform::ui::FileRequest>& fileQuestions() const { return m_files; }
    // The answer the case's choice had no button in a question asked (キャンセル to はい/いいえ).
    bool answerMissing() const { return m_answerMissing; }

    int messageBox(const platform::ui::MessageBoxRequest& request) override;
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest& request) override;
    std::optional<QString> chooseFile(const platform::ui::FileRequest& request) override;
    std::optional<QColor> chooseColour(platform::ui::ColourRequest& request) override;

private:
    WalkAnswer m_answer = WalkAnswer::Cancel;
    QStringList m_questions;
    QStringList m_shown;
    bool m_answerMissing = false;
    FileAnswer m_fileAnswer;
    std::vector<platform::ui::FileRequest> m_files;
    platform::ui::Prompter* m_previous;
};

}  // namespace tests
