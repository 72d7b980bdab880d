#include "app/program/ProgramScreens.h"

#include "accounts/CDataTakeOut.h"
#include "accounts/DataTakeOutIds.h"
#include "app/ScreenRegistry.h"
#include "settings/classpages/CChgCfgCls.h"
#include "settings/classpages/CChgCfgFileCfg.h"
#include "settings/classpages/ClassSettingsPageIds.h"
#include "settings/classpages/FileSettingsPageIds.h"

namespace app {

void RegisterProgramScreens() {
    RegisterScreen(accounts::takeout::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<accounts::CDataTakeOut>(); }});
    RegisterScreen(settings::classpage::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<settings::CChgCfgCls>(); }});
    RegisterScreen(settings::filepage::kTemplate,
                   {[](platform::ui::Dialog&) { return std::make_unique<settings::CChgCfgFileCfg>(); }});
}

}  // namespace app
