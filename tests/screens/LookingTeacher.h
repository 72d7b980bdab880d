#pragma once

#include "platform/ui/Prompts.h"

#include <QString>

#include <functional>
#include <optional>

namespace tests {

// Answers as a teacher who only looks, while it is installed: OK to a notice, no to a question, no colour chosen, and
// a file or folder only where `pick` gives one (none: nothing chosen).
class LookingTeacher final : public platform::ui::Prompter {
public:
    using Pick = std::function<std::optional<QString>(bool folder)>;
    explicit LookingTeacher(Pick pick = {});
    ~LookingTeacher() override;
    LookingTeacher(const LookingTeacher&) = delete;
    LookingTeacher& operator=(const LookingTeacher&) = delete;

    int messageBox(const platform::ui::MessageBoxRequest& request) override;
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest&) override;
    std::optional<QString> chooseFile(const platform::ui::FileRequest&) override;
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override { return std::nullopt; }

private:
    Pick m_pick;
    platform::ui::Prompter* m_previous;
};

}  // namespace tests
