#pragma once

#include "platform/text/LeadingNumber.h"

#include <QString>

#include <optional>

namespace controls {

struct GridCell;

// The text a cell would store, or the message that refuses it.
struct ValidatedText {
    std::optional<QString> text;
    QString refusal;

    bool accepted() const { return text.has_value(); }
};

// Checks a text against a text cell's allowed values, digits flag and limits, in that order; digits cells get
// their number written again (leading zeros go), texts longer than a cutting maximum are cut.
ValidatedText ValidateCellText(const GridCell& cell, const QString& text);

// The number a text starts with as the C library reads it: spaces, a sign, digits; 0 when there is none.
using platform::text::leadingNumber;

// Characters below U+0080 count one byte, all others two.
int byteCount(const QString& text);
// The longest start of the text within the byte count, never ending inside a surrogate pair.
QString cutToBytes(const QString& text, int bytes);

// True when a typed number in an auto-advancing cell cannot grow by another digit within the maximum.
bool AutoAdvanceReached(const GridCell& cell, const QString& typed);
// True when that number may be stored (not below the minimum, not above the maximum).
bool AutoAdvanceAcceptable(const GridCell& cell, const QString& typed);

}  // namespace controls
