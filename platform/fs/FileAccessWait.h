#pragma once

#include <QString>

#include <chrono>

namespace platform::fs {

// Waits until the file can be read and no other copy of the program holds its lock, trying `tries` times with
// `pause` after each failed try (32 tries, 250 ms apart: about 8 seconds); false when it never became free.
bool waitFileAccessible(const QString& path, int tries = 32,
                        std::chrono::milliseconds pause = std::chrono::milliseconds(250));

}  // namespace platform::fs
