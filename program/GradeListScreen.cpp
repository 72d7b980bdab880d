#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "program/ProgramScreens.h"
#include "reports/class/screens/CClsRepPointTable.h"
#include "reports/class/screens/GradeListIds.h"

namespace program {

void RegisterGradeListScreen() {
    using reports::classscreens::CClsRepPointTable;
    app::ScreenEntry entry;
    entry.make = [](platform::ui::Dialog&) -> std::unique_ptr<platform::ui::Dialog> {
        app::CMainFrame* frame = app::GetMainFrame();
        if (!frame || !frame->IsClassOpen()) {
            return nullptr;
        }
        return std::make_unique<CClsRepPointTable>();
    };
    entry.refresh = [](platform::ui::Dialog& screen, int changedBy) {
        if (auto* list = dynamic_cast<CClsRepPointTable*>(&screen)) {
            list->Refresh(changedBy);
        }
    };
    app::RegisterScreen(reports::classscreens::gradelist::kTemplate, std::move(entry));
}

}  // namespace program
