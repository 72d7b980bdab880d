#pragma once

#include "platform/fs/FolderAccess.h"

#include <QString>

namespace accounts {

// The data folder is usable when it can be listed and written and its "ConfigXML.zip" exists, is a .zip and is the
// configuration archive (DB code 1). Usable, or what was found instead (a usable folder without its configuration
// archive counts as missing).
platform::fs::FolderAccess CheckDataFolder();

// Tells the user why the data folder cannot be used (a folder that is there but cannot be read or written, with its
// path) and asks whether to choose another one: true when the user wants to.
bool AskForAnotherDataFolder(platform::fs::FolderAccess found);

// The question of that check for a folder found so.
QString DataFolderQuestion(platform::fs::FolderAccess access, const QString& folder);

}  // namespace accounts
