#include "program/GridloomPrompts.h"

#include "gridloom/GridloomMessages.h"
#include "platform/ui/Prompts.h"

namespace program {

namespace {

class GridloomPrompts : public gridloom::GridloomMessages {
public:
    bool show(const QString& text, const QString& caption, gridloom::MessageButtons buttons) override {
        if (buttons == gridloom::MessageButtons::YesNo) {
            return platform::ui::messageBox(nullptr, text, caption, platform::ui::MessageIcon::Question,
                                            platform::ui::MessageButtons::YesNo) == platform::ui::IDYES;
        }
        platform::ui::messageBox(nullptr, text, caption, platform::ui::MessageIcon::Exclamation);
        return true;
    }
};

}  // namespace

void InstallGridloomPrompts() {
    static GridloomPrompts prompts;
    gridloom::installMessages(&prompts);
}

}  // namespace program
