#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace tests {

// This build installed into a folder of the test, as `make install` does (a settings file and a data folder
// already there stay); the installer's output when it failed, empty when it did not.
QString installBuildInto(const QString& folder);

// Starts the program as a separate process and waits until its main frame is up (it then listens for close
// requests), asks it to close and waits for its end. Empty when it came up and ended with exit code 0; otherwise
// what happened, with its output (a library the loader did not find, a crash).
QString startUntilUpThenClose(const QString& program, const QProcessEnvironment& environment,
                              const QString& workingFolder);

// For a program another program started (a launcher): waits until a process runs from that file and its main frame
// is up, asks it to close and waits for its end. Empty when it came up and ended; otherwise what happened (one that
// never came up is killed).
QString closeOnceUp(const QString& program);

}  // namespace tests
