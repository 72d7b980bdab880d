#include "app/ScreenRegistry.h"
#include "evaluation/screens/CEvaluationSetClass.h"
#include "evaluation/screens/EvaluationSetIds.h"
#include "program/ProgramScreens.h"

namespace app {

void RegisterEvaluationEntryScreen() {
    ScreenEntry entry;
    entry.make = [](platform::ui::Dialog&) { return std::make_unique<evaluation::CEvaluationSetClass>(); };
    RegisterScreen(evaluation::kEvaluationSetDialog, std::move(entry));
}

}  // namespace app
