#pragma once

#include <QLoggingCategory>

namespace platform::sound {

// The sound's debug log: silent unless QT_LOGGING_RULES turns on "talliard.sound.debug".
Q_DECLARE_LOGGING_CATEGORY(soundLog)

// Sends the sound library's own messages to the debug log instead of the terminal; done once per process.
void routeAlsaMessages();

}  // namespace platform::sound
