#pragma once

#include <QString>

namespace platform::fs {

// Where this run's temporary files go: decrypted documents, the pictures of a workbook export, the copies of an .xls
// conversion. The program installs its rule, which keeps them off removable and network media; without one they go
// to the system's temporary folder.
using TemporaryFolderRule = QString (*)();
void installTemporaryFolderRule(TemporaryFolderRule rule);

// The folder the installed rule gives, made when it is missing; the system's temporary folder when the rule gives
// none or its folder cannot be made.
QString temporaryFilesFolder();

}  // namespace platform::fs
