#pragma once

#include <QString>

namespace common {

// A stored mark or text shows something only past its spaces: one of spaces alone (an import leaves them, and a
// full-width space as well) is no entry, and a page drawing it would show nothing.
inline bool HoldsAnEntry(const QString& text) {
    return !text.trimmed().isEmpty();
}

}  // namespace common
