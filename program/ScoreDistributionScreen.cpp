/*
 * Registers the score distribution page with a plain factory and a refresh hook that reacts to two
 * dialogs. A new tally range recalculates the shared achievement cache and then the page; changed
 * marks only show the report again.
 */
#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/ScreenGuard.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "program/ProgramScreens.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/screens/CClsRepDistribution.h"
#include "reports/class/screens/DistributionScreenIds.h"

namespace program {

void RegisterScoreDistributionScreen() {
    using reports::classscreens::CClsRepDistribution;
    app::ScreenEntry entry;
    entry.make = [](platform::ui::Dialog&) { return std::make_unique<CClsRepDistribution>(); };
    entry.refresh = [](platform::ui::Dialog& screen, int changedBy) {
        auto* distribution = dynamic_cast<CClsRepDistribution*>(&screen);
        app::CMainFrame* frame = app::GetMainFrame();
        // One test covers both branches, as each needs the page and the open class's context.
        if (!distribution || !frame || !frame->IsClassOpen()) {
            return;
        }
        classcontext::CClassContext& context = frame->ClassContext();
        if (changedBy == app::kTallyRangeDialog) {
            // The page stands below the achievement data: the cache learns of the new range here.
            app::RunGuarded([&] {
                // The cache must be recalculated before the page refreshes, or the page would be
                // drawn from figures of the old range.
                frame->GetAchievementCache(context.applicationState().absentCountsAsZero).Recalculate();
                distribution->RefreshAfterTallyRange();
            });
        } else if (changedBy == app::kMarkChangeDialog && context.roster().HasActivePupils()) {
            // Reached only when the roster has active pupils; for a class without them a mark
            // change leaves the page as it is.
            distribution->ShowReport();
        }
    };
    app::RegisterScreen(reports::classscreens::distribution::kTemplate, std::move(entry));
}

}  // namespace program
