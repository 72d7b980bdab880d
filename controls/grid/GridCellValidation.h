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
    // True when the text is the start of what was given, cut to a cutting maximum.
    bool cut = false;

    bool accepted() const { return text.has_value(); }
};

// Checks a text against a text cell's allowed values, digits flag and limits, in that order; the full-width digits
// and signs of a number cell become ASCII, digits cells get their number written again (leading zeros go), texts
// longer than a cutting maximum are cut. Lengths count characters as the teacher sees them.
ValidatedText ValidateCellText(const GridCell& cell, const QString& text);

// The number a text starts with as the C library reads it: spaces, a sign, digits; 0 when there is none.
using platform::text::leadingNumber;

// The width of a name in bytes: a character whose base is below U+0080 counts one, any other two (a selector or mark
// counts with its base).
int byteCount(const QString& text);
// The longest start of the text within the byte count, never parting a character.
QString cutToBytes(const QString& text, int bytes);

// True when a typed number in an auto-advancing cell cannot grow by another digit within the maximum.
bool AutoAdvanceReached(const GridCell& cell, const QString& typed);
// True when that number may be stored (not below the minimum, not above the maximum).
bool AutoAdvanceAcceptable(const GridCell& cell, const QString& typed);

}  // namespace controls
