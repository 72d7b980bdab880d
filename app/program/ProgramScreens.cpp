#include "app/program/ProgramScreens.h"

#include "accounts/CDataTakeOut.h"
#include "accounts/DataTakeOutIds.h"
#include "app/ScreenRegistry.h"
#include "settings/CChgCfgExamScreenBottom.h"
#include "settings/TestSettingsScreenIds.h"

namespace app {

void RegisterProgramScreens() {
    RegisterScreen(accounts::takeout::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<accounts::CDataTakeOut>(); }});
    RegisterScreen(settings::screen::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<settings::CChgCfgExamScreenBottom>(); }});
}

}  // namespace app
