#pragma once

#include <QString>

namespace platform::ipc {

// The socket path of a name in the user's runtime folder.
QString localSocketPath(const QString& name);

// Sends one line to the listener of a name; false when nobody listens or it could not be delivered.
bool sendLine(const QString& name, const QByteArray& line);

// Whether anybody listens under a name: connects and goes again without a word.
bool isListening(const QString& name);

// Whether a process still runs; one that ended but was not yet collected by its parent does not.
bool processRunning(qint64 pid);

// The program file a process of this user runs (from /proc); empty when there is no such process or it may not
// be looked at.
QString processExecutable(qint64 pid);

}  // namespace platform::ipc
