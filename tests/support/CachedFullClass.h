#pragma once

#include "tests/support/ClassArchiveCache.h"
#include "tests/support/FullClass.h"
#include "tests/support/FullClassKey.h"

namespace tests {

// The archive of the class the options make, made once per test program (ClassArchiveCache) and copied into the
// folder; nullopt when it could not be made, the reason in `error`.
inline std::optional<QString> CachedFullClass(FullClassFolder& folder, const FullClassOptions& options,
                                              QString& error) {
    const auto archives = CachedClassArchives(
        FullClassKey(options), folder.dataFolder(),
        [&]() -> std::optional<QStringList> {
            const auto made = folder.MakeClass(options);
            return made ? std::optional<QStringList>(QStringList{made->archive}) : std::nullopt;
        },
        error);
    if (!archives || archives->isEmpty()) {
        error += folder.lastError();
        return std::nullopt;
    }
    return archives->front();
}

}  // namespace tests
