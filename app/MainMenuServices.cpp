/*
 * Keeps one shared slot for the installed services; until the first installation a lookup gives
 * null.
 */
#include "app/MainMenuServices.h"

namespace app {

namespace {

std::shared_ptr<MainMenuServices>& installedServices() {
    static std::shared_ptr<MainMenuServices> services;
    return services;
}

}  // namespace

void InstallMainMenuServices(std::shared_ptr<MainMenuServices> services) {
    installedServices() = std::move(services);
}

// The slot stays the owner, so do not keep this pointer across another installation.
MainMenuServices* InstalledMainMenuServices() {
    return installedServices().get();
}

}  // namespace app
