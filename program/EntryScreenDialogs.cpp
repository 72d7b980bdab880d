#include "app/CScoreEvalSetBase.h"
#include "app/ScreenRegistry.h"
#include "evaluation/screens/CCriterion.h"
#include "evaluation/screens/CEvLockEdit.h"
#include "program/ProgramScreens.h"

namespace app {

void RegisterEntryScreenDialogs() {
    // The lock editor works on the subject of the entry screen that opens it.
    RegisterScreen(kLockEditorDialog, {[](platform::ui::Dialog& owner) {
                       auto editor = std::make_unique<evaluation::CEvLockEdit>(&owner);
                       if (const auto* entry = dynamic_cast<const CScoreEvalSetBase*>(&owner)) {
                           editor->SetSubject(entry->subjectCode());
                       }
                       return editor;
                   }});
    RegisterScreen(kCriteriaPopupDialog,
                   {[](platform::ui::Dialog&) { return std::make_unique<evaluation::CCriterion>(); }});
}

}  // namespace app
