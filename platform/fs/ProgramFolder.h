#pragma once

#include <QString>

namespace platform::fs {

// The folder of the running program, with a trailing separator. config.ini, TakeOut.ini and the default
// data folder live beside the program.
QString programFolder();

// Tests and the take-out copy's launcher point the program at another folder.
void overrideProgramFolder(const QString& folder);

// The name of the program's data folder, beside the program or below the folder its settings name; the updater
// writes into it too.
inline const QString kDataFolderName = u"Data_Talliard2019"_qs;

}  // namespace platform::fs
