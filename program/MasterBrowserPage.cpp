#include "app/CMainBase.h"
#include "app/MainMenuIds.h"
#include "app/ScreenRegistry.h"
#include "masterbrowser/screens/CUseDatabase.h"
#include "program/ProgramScreens.h"

namespace program {

void RegisterMasterBrowserPage() {
    // The master-data page of the main menu, which the menu makes through the registry.
    app::RegisterScreen(app::kUseDatabasePage,
                        {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
                            auto* menu = dynamic_cast<app::CMainBase*>(&owner);
                            if (!menu) {
                                return nullptr;
                            }
                            return std::make_unique<masterbrowser::screens::CUseDatabase>(*menu);
                        }});
}

}  // namespace program
