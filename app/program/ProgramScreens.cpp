#include "app/program/ProgramScreens.h"

#include "accounts/CDataTakeOut.h"
#include "accounts/DataTakeOutIds.h"
#include "app/ScreenRegistry.h"
#include "settings/CChgCfgNameList.h"
#include "settings/NameListIds.h"

namespace app {

void RegisterProgramScreens() {
    RegisterScreen(accounts::takeout::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<accounts::CDataTakeOut>(); }});
    RegisterScreen(settings::namelist::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<settings::CChgCfgNameList>(); }});
}

}  // namespace app
