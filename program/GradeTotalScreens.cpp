#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/ScreenGuard.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "program/ProgramScreens.h"
#include "store/CExceptionAppDb.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/screens/CSclYearTTLSetClass.h"
#include "totals/screens/CSclYearTtlClassRsltLst.h"
#include "totals/screens/CSclYearTtlCldRsltLst.h"
#include "totals/screens/GradeTotalScreenIds.h"

namespace program {

namespace {

using namespace totals::screens;

// After the page's tally range: the grade total is read and built again, then the list is laid out anew.
void RefreshAfterRange(platform::ui::Dialog& screen, int changedBy) {
    auto* list = dynamic_cast<GradeTotalListScreen*>(&screen);
    app::CMainFrame* frame = app::GetMainFrame();
    if (!list || !frame || !frame->IsClassOpen() || changedBy != app::kTallyRangeDialog) {
        return;
    }
    app::RunGuarded([list] { list->RefreshAfterRange(); });
}

}  // namespace

void RegisterGradeTotalScreens() {
    app::ScreenEntry choice;
    choice.make = [](platform::ui::Dialog&) {
        return std::make_unique<CSclYearTTLSetClass>(app::GetMainFrame()->GradeTotalSetting());
    };
    choice.beforeOpen = [] {
        app::CMainFrame* frame = app::GetMainFrame();
        if (!frame || !frame->IsClassOpen()) {
            return;
        }
        app::RunGuarded([frame] {
            switch (frame->GradeTotalSetting().Reconcile(frame->ClassContext().screen().classSetting.grade,
                                                         frame->NeedsGradeTotalRefresh())) {
                case totals::ReconcileResult::Done:
                    return;
                case totals::ReconcileResult::NotSaved:
                    // The save has told why; the screen shows the rows as the archive holds them, and the next
                    // request reconciles again.
                    return;
                case totals::ReconcileResult::Unreadable:
                    throw store::CExceptionAppDb{.message = store::kXmlMissingLogoutMessage};
            }
        });
    };
    app::RegisterScreen(classchoice::kTemplate, std::move(choice));

    app::ScreenEntry pupils;
    pupils.make = [](platform::ui::Dialog&) {
        return std::make_unique<CSclYearTtlCldRsltLst>(app::GetMainFrame()->GradeTotalSetting());
    };
    pupils.refresh = RefreshAfterRange;
    app::RegisterScreen(pupillist::kTemplate, std::move(pupils));

    app::ScreenEntry classes;
    classes.make = [](platform::ui::Dialog&) {
        return std::make_unique<CSclYearTtlClassRsltLst>(app::GetMainFrame()->GradeTotalSetting());
    };
    classes.refresh = RefreshAfterRange;
    app::RegisterScreen(classlist::kTemplate, std::move(classes));
}

}  // namespace program
