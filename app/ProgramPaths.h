#pragma once

#include <QString>

class QBrush;

namespace app {

// The program folder with its trailing separator, followed by the name when one is given (a name beginning with a
// separator gets no second one).
QString GetExePath(const QString& name = {});
QString GetModuleFolder();
// The path cut after its last separator: the folder an output file goes into.
QString CutToFolder(const QString& path);

// The background brush of screens for the dialog (4) and static (6) colour requests: the main frame's brush of the
// slot, on which static texts draw transparently; null for other kinds of control or an empty slot.
inline constexpr int kColorRequestDialog = 4;
inline constexpr int kColorRequestStatic = 6;

const QBrush* GetScreenBackgroundBrush(int brushSlot, int controlType);

}  // namespace app
