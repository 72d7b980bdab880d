#include "app/CScoreEvalSetBase.h"
#include "app/ScreenRegistry.h"
#include "evalscreens/CCriterion.h"
#include "evalscreens/CEvLockEdit.h"
#include "program/ProgramScreens.h"

namespace program {

void RegisterEntryScreenDialogs() {
    // The lock editor works on the subject of the entry screen that opens it.
    app::RegisterScreen(app::kLockEditorDialog, {[](platform::ui::Dialog& owner) {
                            auto editor = std::make_unique<evalscreens::CEvLockEdit>(&owner);
                            if (const auto* entry = dynamic_cast<const app::CScoreEvalSetBase*>(&owner)) {
                                editor->SetSubject(entry->subjectCode());
                            }
                            return editor;
                        }});
    app::RegisterScreen(app::kCriteriaPopupDialog,
                        {[](platform::ui::Dialog&) { return std::make_unique<evalscreens::CCriterion>(); }});
}

}  // namespace program
