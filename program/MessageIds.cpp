// Every numbered message the program's windows send one another, in one list: a receiver tells messages apart by
// the id alone, so two subsystems must never pick the same one. A subsystem that defines a message adds it here.
#include "accounts/LoginScreenIds.h"
#include "accounts/NewClassWizardIds.h"
#include "app/ScreenProtocol.h"
#include "controls/ControlMessages.h"
#include "controls/grid/GridMessages.h"
#include "platform/ui/SpinButton.h"
#include "settings/TestSettingsScreenIds.h"
#include "settings/UnitSettingIds.h"

#include <algorithm>
#include <array>

namespace program {

namespace {

constexpr std::array kMessageIds = {
    // the platform's own
    platform::ui::WM_NOTIFY,
    controls::kButtonUpMessage,
    // the screen protocol
    app::WM_SCREEN_MAYCLOSE,
    app::WM_SCREEN_INIT,
    app::WM_SCREEN_SHOWN,
    app::WM_SCREEN_CELLSTATE,
    // the controls
    controls::WM_EXEDIT_ENDEDIT,
    controls::WM_EXEDIT_TEXTCHANGE,
    controls::WM_EXBUTTON_CLICKED,
    controls::WM_EXGRID_CELLCLICK,
    controls::WM_EXGRID_CELLCHANGED,
    controls::WM_EXGRID_CURCELLCHANGED,
    controls::WM_EXGRID_CELLSET,
    controls::WM_EXGRID_NAVKEY,
    controls::WM_EXGRID_CELLMOUSEDOWN,
    controls::WM_EXGRID_UNDOCHANGED,
    controls::WM_EXGRID_EDITDONE,
    controls::WM_EXGRID_UNDOCUSTOM,
    controls::WM_EXGRID_REDOCUSTOM,
    controls::WM_EXGRID_MENUCOMMAND,
    controls::WM_EXGRID_CELLDESELECTED,
    controls::WM_EXGRID_CELLSELECTED,
    controls::WM_EXGRID_KEYDOWN,
    // the subsystems' screens
    accounts::login::WM_VERSIONCHECKED,
    accounts::wizard::kPageRequestMessage,
    accounts::wizard::kPreloadMessage,
    settings::screen::kLogoutAfterErrorMessage,
    settings::unitscreen::kUndoViewpointMessage,
};

constexpr bool allDistinct(std::array<int, kMessageIds.size()> ids) {
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

static_assert(allDistinct(kMessageIds), "two messages share an id");

}  // namespace

}  // namespace program
