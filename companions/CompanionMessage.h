#pragma once

#include <QString>

#include <functional>

namespace companions {

// How a companion program tells the user why it failed: the text goes to the error output, and, when the
// session has a display, into a message box with the caption "エラー" as well.
using Tell = std::function<void(const QString& text)>;

inline constexpr char16_t kErrorCaption[] = u"エラー";

// Runs a companion's work with an application object when a display is there (a message box can be shown),
// else without; its exit code.
int RunCompanion(int argc, char** argv, const std::function<int(const QString& ownFolder, const Tell& tell)>& work);

}  // namespace companions
