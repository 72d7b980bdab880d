#pragma once

#include <QString>
#include <QStringList>

namespace platform::fs {

// The files of a program folder beside which the program starts and runs (the program, the libraries it loads,
// its settings), by their names there; the installation puts the same files there. The list is the build's
// (cmake/TalliardProgramFiles.cmake).
QStringList programFiles();
// The program's own file among them.
QString programFileName();
// The launcher of a take-out copy, installed beside them.
QString takeOutLauncherFileName();

// The folder a take-out puts a runnable copy of the program into, below the destination the teacher chose; the
// launcher beside it starts the copy there.
inline const QString kTakeOutFolderName = u"_Talliard2019_持出し"_qs;

}  // namespace platform::fs
