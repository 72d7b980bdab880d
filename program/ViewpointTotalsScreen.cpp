// The viewpoint totals screen on the class-report page.

#include "program/ProgramScreens.h"

#include "app/ScreenRegistry.h"
#include "reports/class/screens/CClsRepPoint.h"
#include "reports/class/screens/ClsRepPointIds.h"

#include <memory>

namespace program {

void RegisterViewpointTotalsScreen() {
    using reports::classscreens::CClsRepPoint;
    app::ScreenEntry entry;
    entry.make = [](platform::ui::Dialog&) { return std::make_unique<CClsRepPoint>(); };
    // The page rebuilds the data once more after opening the screen (its switch for that is always on).
    entry.afterOpen = [](platform::ui::Dialog& screen) {
        if (auto* points = dynamic_cast<CClsRepPoint*>(&screen)) {
            points->Build();
        }
    };
    entry.refresh = [](platform::ui::Dialog& screen, int changedBy) {
        if (auto* points = dynamic_cast<CClsRepPoint*>(&screen)) {
            points->OnPageDialogClosed(changedBy);
        }
    };
    app::RegisterScreen(reports::classscreens::clspoint::kTemplate, std::move(entry));
}

}  // namespace program
