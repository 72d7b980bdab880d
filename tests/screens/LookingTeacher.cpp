/*
 * Takes the installed prompter's place for the object's lifetime, answering by fixed rule or
 * through the caller's function.
 */
#include "tests/screens/LookingTeacher.h"

namespace tests {

LookingTeacher::LookingTeacher(Pick pick) : m_pick(std::move(pick)), m_previous(&platform::ui::prompter()) {
    platform::ui::installPrompter(this);
}

LookingTeacher::~LookingTeacher() {
    // Nested instances must end in reverse order, or an already destroyed one is installed again.
    platform::ui::installPrompter(m_previous);
}

int LookingTeacher::messageBox(const platform::ui::MessageBoxRequest& request) {
    using platform::notices::MessageButtons;
    // YesNoCancel also gets no, not cancel.
    return request.buttons == MessageButtons::YesNo || request.buttons == MessageButtons::YesNoCancel
               ? platform::ui::IDNO
               : platform::ui::IDOK;
}

std::optional<QString> LookingTeacher::chooseFolder(const platform::ui::FolderRequest&) {
    // Calling an empty std::function would throw, so it counts as nothing chosen.
    return m_pick ? m_pick(true) : std::nullopt;
}

std::optional<QString> LookingTeacher::chooseFile(const platform::ui::FileRequest&) {
    return m_pick ? m_pick(false) : std::nullopt;
}

}  // namespace tests
