/*
 * Walks a list of control ids and disables those the open class or the configured mode rules out.
 */
#include "app/RestrictedControls.h"

#include "common/CConfig.h"
#include "platform/ui/Dialog.h"

namespace app {

void DisableRestrictedControls(std::span<const int> ids, const common::CConfig& config, platform::ui::Dialog& dialog,
                               bool classHasSubjectButtons) {
    for (int id : ids) {
        if (id == -1) {
            break;
        }
        if (!classHasSubjectButtons && common::CConfig::needsSubjects(id)) {
            dialog.enableItem(id, false);
        }
        // Administrator mode takes precedence: while it is on, the special-teacher ids are not
        // consulted.
        if (config.adminMode() ? common::CConfig::isAdminHidden(id)
                               : config.specialTeacherMode() && common::CConfig::isSpecialTeacherHidden(id)) {
            dialog.enableItem(id, false);
        }
    }
}

}  // namespace app
