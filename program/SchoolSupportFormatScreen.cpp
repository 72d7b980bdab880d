/*
 * Registers the output-format dialog with a factory that collects the open class's context,
 * evaluation manager and achievement cache from the main frame when the dialog is asked for.
 */
#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "program/ProgramScreens.h"
#include "support/screens/CSchoolSupportDlg.h"
#include "support/screens/SchoolSupportDlgIds.h"

namespace program {

void RegisterSchoolSupportFormatScreen() {
    // The output-format dialog over the class score list, on the open class's cache and evaluation manager.
    app::RegisterScreen(support::screens::formats::kTemplate,
                        {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
                            app::CMainFrame* frame = app::GetMainFrame();
                            // Null is returned before anything is read from the frame, because all
                            // the data passed below belongs to an open class.
                            if (!frame || !frame->IsClassOpen()) {
                                return nullptr;
                            }
                            classcontext::CClassContext& context = frame->ClassContext();
                            // The absence setting selects the cache, the same choice the class
                            // score list makes, so both work on the same figures.
                            return std::make_unique<support::screens::CSchoolSupportDlg>(
                                context, frame->GuideRepEvaluationMgr(),
                                frame->GetAchievementCache(context.applicationState().absentCountsAsZero), &owner);
                        }});
}

}  // namespace program
