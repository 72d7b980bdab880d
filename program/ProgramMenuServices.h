#pragma once

#include "app/MainMenuServices.h"

namespace app {

// The main menu's services as the accounts and the class reports provide them; the program installs one at
// start-up.
class ProgramMenuServices : public MainMenuServices {
public:
    bool WriteApplicationState(const CClassContext& context) override;
    void OnScreenChanged(int currentSubScreen) override;
};

}  // namespace app
