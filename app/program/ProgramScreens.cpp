#include "app/program/ProgramScreens.h"

#include "accounts/CDataTakeOut.h"
#include "accounts/DataTakeOutIds.h"
#include "app/ScreenRegistry.h"

namespace app {

void RegisterProgramScreens() {
    RegisterScreen(accounts::takeout::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<accounts::CDataTakeOut>(); }});
}

}  // namespace app
