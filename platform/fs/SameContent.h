#pragma once

#include <QString>

namespace platform::fs {

// Whether both files can be read and hold the same bytes.
bool sameContent(const QString& first, const QString& second);

}  // namespace platform::fs
