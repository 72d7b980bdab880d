#pragma once

namespace accounts {

// The data folder is usable when its "ConfigXML.zip" exists, is a .zip and is the configuration archive
// (DB code 1). Otherwise the user is told, and false is returned.
bool CheckDataFolder();

}  // namespace accounts
