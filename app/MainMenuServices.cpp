#include "app/MainMenuServices.h"

namespace app {

namespace {

std::shared_ptr<MainMenuServices>& installed() {
    static std::shared_ptr<MainMenuServices> services;
    return services;
}

}  // namespace

void InstallMainMenuServices(std::shared_ptr<MainMenuServices> services) {
    installed() = std::move(services);
}

MainMenuServices* InstalledMainMenuServices() {
    return installed().get();
}

}  // namespace app
