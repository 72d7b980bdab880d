#pragma once

#include <memory>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {

// What the main menu and its pages need of the subsystems above the shell. The program installs it at start-up.
class MainMenuServices {
public:
    virtual ~MainMenuServices() = default;

    // Writes the open class's application state into its loaded "class.xml", unsaved. False when the class's
    // document could not be read (the user has been told).
    virtual bool WriteApplicationState(const classcontext::CClassContext& context) = 0;
    // After a page showed another screen: the frame's achievement caches keep their class data only while one of
    // their report screens is shown.
    virtual void OnScreenChanged(int currentSubScreen) = 0;
};

// The program installs its services once; nullptr takes them away (tests).
void InstallMainMenuServices(std::shared_ptr<MainMenuServices> services);
MainMenuServices* InstalledMainMenuServices();

}  // namespace app
