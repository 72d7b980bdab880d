/*
 * Registers the school-support page and its opinion list. The page is tied to the main menu that
 * asks for it, whereas the opinion list takes its data from the main frame and needs an open
 * class. The list also has a refresh hook that keeps the frame's achievement cache in step with
 * the tally range.
 */
#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "program/ProgramScreens.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "support/screens/CSchoolSupport.h"
#include "support/screens/CSclSupOpinion.h"
#include "support/screens/SupportScreenIds.h"

namespace program {

void RegisterSchoolSupportScreens() {
    using namespace support::screens;
    // The page belongs to the main menu that asks for it.
    app::RegisterScreen(page::kTemplate, {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
                            auto* menu = dynamic_cast<app::CMainBase*>(&owner);
                            // The page takes the menu by reference, so there is nothing to build
                            // it on when the owner is another kind of dialog.
                            if (!menu) {
                                return nullptr;
                            }
                            return std::make_unique<CSchoolSupport>(*menu);
                        }});
    // The opinion list edits the frame's codes table; a new tally range only recalculates the achievement cache.
    app::ScreenEntry opinions;
    opinions.make = [](platform::ui::Dialog&) -> std::unique_ptr<platform::ui::Dialog> {
        app::CMainFrame* frame = app::GetMainFrame();
        if (!frame || !frame->IsClassOpen()) {
            return nullptr;
        }
        return std::make_unique<CSclSupOpinion>(frame->ClassContext(), frame->OpinionCodes());
    };
    opinions.refresh = [](platform::ui::Dialog&, int changedBy) {
        app::CMainFrame* frame = app::GetMainFrame();
        // Ids of other dialogs are ignored. The frame and class are tested again because the hook
        // runs later than the factory, and the screen argument is not used.
        if (changedBy == app::kTallyRangeDialog && frame && frame->IsClassOpen()) {
            frame->GetAchievementCache(frame->ClassContext().applicationState().absentCountsAsZero).Recalculate();
        }
    };
    app::RegisterScreen(opinion::kTemplate, std::move(opinions));
}

}  // namespace program
