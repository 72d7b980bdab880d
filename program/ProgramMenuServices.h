#pragma once

#include "app/MainMenuServices.h"

namespace program {

// The main menu's services as the accounts and the class reports provide them; the program installs one at
// start-up.
class ProgramMenuServices : public app::MainMenuServices {
public:
    bool WriteApplicationState(const classcontext::CClassContext& context) override;
    void OnScreenChanged(int currentSubScreen) override;
};

}  // namespace program
