/*
 * Fills the screen registry with one factory for each of four moral screens, so the registry can
 * build a screen from its dialog template id. The owner dialog handed to a factory is ignored and
 * no main frame or open class is consulted, so these factories have no null path.
 */
#include "app/ScreenRegistry.h"
#include "moral/screens/CMoralHeartCheck.h"
#include "moral/screens/CMoralReportClass.h"
#include "moral/screens/CMoralReportPersonal.h"
#include "moral/screens/MoralPortfolio.h"
#include "moral/screens/MoralScreenIds.h"
#include "program/ProgramScreens.h"

namespace program {

// Reached through RegisterProgramScreens, which needs no other call for these four; a further
// screen of this group belongs here under its own template id.
void RegisterMoralScreens() {
    using namespace moral::screens;
    app::RegisterScreen(portfolio::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<MoralPortfolio>(); }});
    app::RegisterScreen(heartcheck::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<CMoralHeartCheck>(); }});
    app::RegisterScreen(personal::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<CMoralReportPersonal>(); }});
    app::RegisterScreen(analysis::kTemplate,
                        {[](platform::ui::Dialog&) { return std::make_unique<CMoralReportClass>(); }});
}

}  // namespace program
