/*
 * Formats the sound library's messages and writes them to a Qt logging category that is off at
 * debug level by default.
 */
#include "platform/sound/SoundLog.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace platform::sound {

Q_LOGGING_CATEGORY(soundLog, "talliard.sound", QtInfoMsg)

namespace {

void alsaMessage(const char* file, int line, const char* function, int error, const char* format, ...) {
    // vsnprintf cuts longer messages to 511 characters and a terminating null.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    qCDebug(soundLog).nospace() << "ALSA " << file << ":" << line << " (" << function << ") " << text
                                << (error ? " - " : "") << (error ? snd_strerror(error) : "");
}

}  // namespace

void routeAlsaMessages() {
    static std::once_flag once;
    // call_once lets each opened output ask for this, from whichever thread.
    std::call_once(once, [] { snd_lib_error_set_handler(alsaMessage); });
}

}  // namespace platform::sound
