#include "app/CMainBase.h"

#include "app/CShellState.h"

namespace app {

CMainBase::CMainBase(QWidget* parent) : platform::ui::Dialog(kMainMenuDialog, parent) {
    if (CShellState* state = GetShellState()) {
        state->SetMainMenu(this);
    }
}

CMainBase::~CMainBase() {
    if (CShellState* state = GetShellState(); state && state->mainMenu() == this) {
        state->SetMainMenu(nullptr);
    }
}

}  // namespace app
