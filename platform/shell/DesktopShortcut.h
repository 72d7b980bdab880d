#pragma once

#include <QString>

#include <optional>

namespace platform::shell {

// A shortcut that starts a program as the desktops of the session show them: a freedesktop entry
// ("<name>.desktop", mode 0755) that runs the program in its folder.
struct DesktopShortcut {
    QString name;
    QString program;
    QString workingFolder;
    QString icon;  // a picture file; none when empty
};

// The entry's text; nullopt when a path holds a character an entry cannot carry (a line break, a control
// character).
std::optional<QByteArray> desktopEntryText(const DesktopShortcut& shortcut);

// Writes "<folder>/<name>.desktop", replacing one that is there, and marks it trusted for the desktops that ask
// (through gio, when it is installed; a desktop that does not know the mark runs an executable entry). False when
// it could not be written.
[[nodiscard]] bool writeDesktopShortcut(const DesktopShortcut& shortcut, const QString& folder);

}  // namespace platform::shell
