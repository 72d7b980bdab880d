#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform::shell {

// Starts a program on its own (it outlives this one) with the arguments as given, in the working folder; its
// process id, or nullopt when it could not be started.
std::optional<qint64> startProgram(const QString& path, const QStringList& arguments, const QString& workingFolder);

}  // namespace platform::shell
