#pragma once

#include <QString>

namespace platform::ipc {

// The socket path of a name in the user's runtime folder.
QString localSocketPath(const QString& name);

// Sends one line to the listener of a name; false when nobody listens or it could not be delivered.
bool sendLine(const QString& name, const QByteArray& line);

bool processRunning(qint64 pid);

}  // namespace platform::ipc
