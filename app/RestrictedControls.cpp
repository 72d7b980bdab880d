#include "app/RestrictedControls.h"

#include "common/CConfig.h"
#include "platform/ui/Dialog.h"

namespace app {

void DisableRestrictedControls(std::span<const int> ids, const CConfig& config, platform::ui::Dialog& dialog,
                               bool classHasSubjectButtons) {
    for (int id : ids) {
        if (id == -1) {
            break;
        }
        if (!classHasSubjectButtons && CConfig::needsSubjects(id)) {
            dialog.enableItem(id, false);
        }
        if (config.adminMode() ? CConfig::isAdminHidden(id)
                               : config.specialTeacherMode() && CConfig::isSpecialTeacherHidden(id)) {
            dialog.enableItem(id, false);
        }
    }
}

}  // namespace app
