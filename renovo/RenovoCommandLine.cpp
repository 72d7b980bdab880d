/*
 * Sorts the updater's arguments into an ordinary start or a recovery by exact count and marker,
 * and derives the instance name and program path from them. Parsing checks form only: the program
 * file is judged when ProgramPathIn is called.
 */
#include "renovo/RenovoCommandLine.h"

#include "platform/ini/PrivateProfile.h"

#include <QDir>

namespace renovo {

std::optional<RenovoCommandLine> ParseRenovoCommandLine(const QStringList& arguments) {
    if (arguments.size() != kArgumentCount) {
        return std::nullopt;
    }
    RenovoCommandLine line{arguments[0], arguments[1], arguments[2], arguments[3], 0};
    line.callerPid = platform::ini::leadingInteger(arguments[4]);
    return line;
}

std::optional<RecoveryCommandLine> ParseRecoveryCommandLine(const QStringList& arguments) {
    if (arguments.size() != kRecoveryArgumentCount || arguments[0] != QStringView(kRecoverArgument)) {
        return std::nullopt;
    }
    return RecoveryCommandLine{arguments[1], arguments[2]};
}

QString RenovoInstanceName(const QStringList& arguments) {
    // Tried first, since a recovery's first argument is the marker, not the title. With no
    // arguments the name is just "Renovo".
    if (const std::optional<RecoveryCommandLine> recovery = ParseRecoveryCommandLine(arguments)) {
        return recovery->title + u"Renovo"_qs;
    }
    return (arguments.isEmpty() ? QString() : arguments.first()) + u"Renovo"_qs;
}

std::optional<QString> ProgramPathIn(const QString& folder, const QString& programFile) {
    if (programFile.size() < 2 || (programFile[0] != u'/' && programFile[0] != u'\\')) {
        return std::nullopt;
    }
    const QString name = programFile.mid(1);
    // With the leading separator gone, one plain name must remain: "/talliard" passes, "/.." and
    // "/a/b" do not.
    if (name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0))) {
        return std::nullopt;
    }
    return QDir(folder).filePath(name);
}

}  // namespace renovo
