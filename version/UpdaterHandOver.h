#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace platform::ipc {
class NamedEvent;
}

namespace version {

// The updater program beside this one and what it is told.
inline constexpr char16_t kUpdaterProgram[] = u"renovo";
// The program the updater starts again after an update, from its own folder.
inline constexpr char16_t kProgramFile[] = u"/talliard";
inline constexpr char16_t kHandOverEvent[] = u"Orvane";
// The updater's check waits on the user; a helper that neither ends nor answers for this long is given up.
inline constexpr std::chrono::minutes kHandOverLimit{30};

// The updater's five parameters: product title, version-file address, program file, event name, process id.
QStringList RenovoCommandLine(const QString& versionFileUrl, qint64 processId);

// The journal the updater keeps beside the program while it replaces files. Found at the program's start, an
// update was cut short (a kill, a power cut): the installation is half replaced, and must not be used before the
// updater has put it back.
inline constexpr char16_t kUpdateJournal[] = u"RenovoJournal.json";
bool InterruptedUpdateFound(const QString& programFolder);

// The updater's parameters for that: "--recover", the product title and the program file. It puts the
// installation back and starts the program again.
QStringList RenovoRecoveryCommandLine();
// Starts the updater beside the program with them, the program folder as its working folder; false when it
// could not be started.
bool StartUpdateRecovery(const QString& programFolder);

struct HandOverResult {
    enum class Kind { Finished, EventFailed, StartFailed, WaitFailed } kind = Kind::Finished;
    // The error code for the messages of a failure.
    unsigned long code = 0;
};

// Starts the updater from the program folder and waits, while this program's events go on, until it sets the
// hand-over event; `whileWaiting(true)` runs before the wait and `whileWaiting(false)` after it.
// The event belongs to the caller: the updater may set it once more when its dialog closes.
HandOverResult RunUpdaterHandOver(platform::ipc::NamedEvent& event, const QString& versionFileUrl,
                                  const std::function<void(bool)>& whileWaiting);

}  // namespace version
