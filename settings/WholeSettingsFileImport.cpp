/*
 * Keeps one import function for the whole process and forwards calls to it; installing again
 * replaces the one before.
 */
#include "settings/WholeSettingsFileImport.h"

namespace settings {

namespace {

// Built on first use, so installing works even during static initialisation.
WholeSettingsFileImport& installed() {
    static WholeSettingsFileImport import;
    return import;
}

}  // namespace

void InstallWholeSettingsFileImport(WholeSettingsFileImport import) {
    installed() = std::move(import);
}

bool HasWholeSettingsFileImport() {
    return static_cast<bool>(installed());
}

WholeImportResult ImportWholeSettingsFile(const QString& classArchive, const QString& file) {
    return installed() ? installed()(classArchive, file) : WholeImportResult{};
}

}  // namespace settings
