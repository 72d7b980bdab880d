#pragma once

#include <QString>

namespace scores {

// The score screens keep their texts and names as UTF-16 literals (ScoreScreenIds.h); a QString of one.
inline QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

}  // namespace scores
