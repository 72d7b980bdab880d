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
