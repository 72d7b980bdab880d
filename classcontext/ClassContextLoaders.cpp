/*
 * Holds the one set of loaders in a function-local static and lends it as a raw pointer, null
 * while none is installed.
 */
#include "classcontext/ClassContextLoaders.h"

namespace classcontext {

namespace {

std::shared_ptr<ClassContextLoaders>& installed() {
    static std::shared_ptr<ClassContextLoaders> loaders;
    return loaders;
}

}  // namespace

void InstallClassContextLoaders(std::shared_ptr<ClassContextLoaders> loaders) {
    installed() = std::move(loaders);
}

ClassContextLoaders* InstalledClassContextLoaders() {
    return installed().get();
}

}  // namespace classcontext
