#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace renovo {

// The five arguments the program hands the updater: product title, version-file address, the program's file
// below the updater's folder ("/talliard"), the name of the hand-over event and the program's process id.
struct RenovoCommandLine {
    QString title;
    QString versionFileUrl;
    QString programFile;
    QString eventName;
    qint64 callerPid = 0;  // 0 when the argument is no number
};

inline constexpr int kArgumentCount = 5;

// nullopt unless there are exactly five arguments (the program's own name not counted).
std::optional<RenovoCommandLine> ParseRenovoCommandLine(const QStringList& arguments);

// The updater as the program and the launcher start it when they find the journal of an update cut short:
// "--recover", the product title and the program's file below the updater's folder. It puts the installation back
// and starts the program again.
struct RecoveryCommandLine {
    QString title;
    QString programFile;
};

inline constexpr char16_t kRecoverArgument[] = u"--recover";
inline constexpr int kRecoveryArgumentCount = 3;

// nullopt unless the arguments are exactly those three.
std::optional<RecoveryCommandLine> ParseRecoveryCommandLine(const QStringList& arguments);

// The name of the lock that keeps one updater per user: the product title (the first argument, the second after
// "--recover"; or nothing) and "Renovo".
QString RenovoInstanceName(const QStringList& arguments);

// The program's file in a folder, when the argument names a plain file there ("/talliard"; "\" as the stored
// separator); nullopt for anything else, such as a path that leaves the folder.
std::optional<QString> ProgramPathIn(const QString& folder, const QString& programFile);

}  // namespace renovo
