#pragma once

#include <QString>

namespace platform::shell {

// The distribution's name in the text of os-release: PRETTY_NAME, else NAME and VERSION; empty when neither.
QString DistributionName(const QString& osRelease);

// "distribution - kernel release" of the running system, for a support request.
QString OsVersionText();

}  // namespace platform::shell
