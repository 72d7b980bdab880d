#include "platform/shell/DesktopShortcut.h"

#include "platform/fs/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace platform::shell {

namespace {

constexpr int kGioMs = 10000;

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// A string value of an entry: a backslash is written doubled.
QString stringValue(const QString& text) {
    QString value = text;
    value.replace(u'\\', u"\\\\"_qs);
    return value;
}

// One argument of Exec: quoted, with the characters that quoting reserves escaped, "%" doubled (it would start a
// field code), and then written as a string value.
QString execArgument(const QString& argument) {
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        }
        quoted += c;
    }
    quoted.replace(u'%', u"%%"_qs);
    return stringValue(u'"' + quoted + u'"');
}

}  // namespace

std::optional<QByteArray> desktopEntryText(const DesktopShortcut& shortcut) {
    for (const QString* text : {&shortcut.name, &shortcut.program, &shortcut.workingFolder, &shortcut.icon}) {
        if (hasControlCharacter(*text)) {
            return std::nullopt;
        }
    }
    QString entry = u"[Desktop Entry]\nType=Application\nName="_qs + stringValue(shortcut.name) + u"\nExec="_qs +
                    execArgument(shortcut.program) + u"\nPath="_qs + stringValue(shortcut.workingFolder) +
                    u"\nTerminal=false\n"_qs;
    if (!shortcut.icon.isEmpty()) {
        entry += u"Icon="_qs + stringValue(shortcut.icon) + u'\n';
    }
    return entry.toUtf8();
}

bool writeDesktopShortcut(const DesktopShortcut& shortcut, const QString& folder) {
    const std::optional<QByteArray> text = desktopEntryText(shortcut);
    if (!text || folder.isEmpty() || !QDir(folder).exists()) {
        return false;
    }
    const QString path = QDir(folder).filePath(shortcut.name + u".desktop"_qs);
    if (!platform::fs::writeFileAtomically(path, *text) ||
        !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther)) {
        return false;
    }
    const QString gio = QStandardPaths::findExecutable(u"gio"_qs);
    if (!gio.isEmpty()) {
        QProcess mark;
        mark.start(gio, {u"set"_qs, path, u"metadata::trusted"_qs, u"true"_qs});
        // Without a desktop session to keep the mark, gio fails; the entry is there all the same.
        mark.waitForFinished(kGioMs);
    }
    return true;
}

}  // namespace platform::shell
