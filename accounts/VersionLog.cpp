/*
 * Defines the version log's category; messages below info are off by default.
 */
#include "accounts/VersionLog.h"

namespace accounts {

Q_LOGGING_CATEGORY(versionLog, "talliard.version", QtInfoMsg)

}  // namespace accounts
