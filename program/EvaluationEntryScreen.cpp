#include "app/ScreenRegistry.h"
#include "evalscreens/CEvaluationSetClass.h"
#include "evalscreens/EvaluationSetIds.h"
#include "program/ProgramScreens.h"

namespace program {

void RegisterEvaluationEntryScreen() {
    app::ScreenEntry entry;
    entry.make = [](platform::ui::Dialog&) { return std::make_unique<evalscreens::CEvaluationSetClass>(); };
    app::RegisterScreen(evalscreens::kEvaluationSetDialog, std::move(entry));
}

}  // namespace program
