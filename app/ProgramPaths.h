#pragma once

#include <QString>

#include <chrono>

class QBrush;

namespace app {

// The program folder with its trailing separator, followed by the name when one is given (a name beginning with a
// separator gets no second one).
QString GetExePath(const QString& name = {});
QString GetModuleFolder();
// The path cut after its last separator: the folder an output file goes into.
QString CutToFolder(const QString& path);

// Waits until the file can be read and no other copy of the program holds its lock, trying `tries` times with
// `pause` after each failed try (32 tries, 250 ms apart: about 8 seconds); false when it never became free.
bool WaitFileAccessible(const QString& path, int tries = 32,
                        std::chrono::milliseconds pause = std::chrono::milliseconds(250));

// The background brush of screens for the dialog (4) and static (6) colour requests: the main frame's brush of the
// slot, on which static texts draw transparently; null for other kinds of control or an empty slot.
inline constexpr int kColorRequestDialog = 4;
inline constexpr int kColorRequestStatic = 6;

const QBrush* GetScreenBackgroundBrush(int brushSlot, int controlType);

}  // namespace app
