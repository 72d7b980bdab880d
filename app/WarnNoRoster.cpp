#include "app/WarnNoRoster.h"

#include "app/CScoreEvalSetBase.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Prompts.h"

namespace app {

void WarnNoRoster(platform::ui::Dialog& screen, const classcontext::CClassContext& context) {
    const common::CConfig& config = common::GetConfig();
    if (context.roster().HasActivePupils() || config.adminMode() || config.specialTeacherMode()) {
        return;
    }
    platform::ui::messageBox(&screen, QString::fromUtf16(app::kNoRosterMessage),
                             QString::fromUtf16(app::kNoRosterCaption));
}

}  // namespace app
