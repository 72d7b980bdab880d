#pragma once

#include <QLoggingCategory>

namespace accounts {

// The version check's debug log: it runs at every start and fails quietly whenever the computer is offline, so its
// failures stay out of the terminal unless QT_LOGGING_RULES turns on "talliard.version.debug".
Q_DECLARE_LOGGING_CATEGORY(versionLog)

}  // namespace accounts
