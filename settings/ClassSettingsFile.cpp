/*
 * Writes a class settings file by passing the list of contents and the DB code to the shared
 * archive writer and translating its result.
 */
#include "settings/ClassSettingsFile.h"

#include "classdata/ListedClassArchive.h"
#include "settings/SettingsFileContents.h"

namespace settings {

SettingsFileWrite WriteClassSettingsFile(const QString& classArchive, const QString& path) {
    switch (classdata::WriteListedClassArchive(classArchive, path, SettingsFileList(), kSettingsFileDbCode)) {
        case classdata::ListedArchiveWrite::Written:
            return SettingsFileWrite::Written;
        case classdata::ListedArchiveWrite::CopyFailed:
            return SettingsFileWrite::CopyFailed;
        case classdata::ListedArchiveWrite::NotSaved:
            // Shares the final return, which also covers a value outside the enum.
            break;
    }
    return SettingsFileWrite::NotSaved;
}

}  // namespace settings
