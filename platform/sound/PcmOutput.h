#pragma once

#include "platform/sound/PcmFormat.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace platform::sound {

// What a test can learn from the output's worker: it wrote one period to the device, or it has played all it had.
// Called on the worker; a period callback that blocks holds playback there.
class PlaybackObserver {
public:
    virtual ~PlaybackObserver() = default;
    virtual void periodWritten(int /*bytes*/) {}
    virtual void idle() {}
};

// One output stream for the program's life. A request drops whatever plays or waits and queues its clips, which
// then play one after another; an empty request only stops.
class PcmOutput {
public:
    virtual ~PcmOutput() = default;
    virtual void play(std::vector<QByteArray> clips) = 0;
    // False for the silent stand-in used when no device could be opened.
    virtual bool isAudible() const = 0;
    // Null removes the observer; the pointer must outlive the output or be removed first.
    virtual void setObserver(PlaybackObserver* observer) = 0;
};

// The device the desktop's sound goes to.
inline constexpr char kDefaultDevice[] = "default";

// Opens the named ALSA device in the given format; when that fails, a silent output that drops every request (the
// reason goes to the debug log, category "talliard.sound").
std::unique_ptr<PcmOutput> openPcmOutput(const PcmFormat& format,
                                         const QString& device = QString::fromLatin1(kDefaultDevice));

}  // namespace platform::sound
