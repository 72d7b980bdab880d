/*
 * Decides whether a text may go into a cell and in what form. ValidateCellText takes it through
 * the cell's limits one after another; each step works on what the earlier ones left, and the
 * first refusal ends the check with a message. With kLimitCut an overlong text is shortened
 * instead of refused, while a number out of range is refused either way.
 */
#include "controls/grid/GridCellValidation.h"

#include "controls/grid/GridCell.h"
#include "controls/grid/GridTexts.h"
#include "platform/text/Halfwidth.h"
#include "platform/text/WholeCharacters.h"

namespace controls {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool matchesAllowed(const QString& allowed, const QString& text) {
    const auto values = allowed.split(u';');
    for (const auto& value : values) {
        if (value == text || (value == gridtext::kAllowedEmpty && text.isEmpty())) {
            return true;
        }
    }
    return false;
}

ValidatedText refuse(const char16_t* format, int limit) {
    return {std::nullopt, QString::fromUtf16(format).arg(limit)};
}

}  // namespace

int byteCount(const QString& text) {
    return static_cast<int>(platform::text::countCharacters(text, platform::text::Measure::Width));
}

ValidatedText ValidateCellText(const GridCell& cell, const QString& input) {
    QString text = input;
    bool cut = false;
    // Compared as given, before full-width digits are converted: a full-width 2 does not match the
    // list "1;2".
    if (cell.hasLimit(kLimitAllowedValues) && !cell.allowedValues.isEmpty() &&
        !matchesAllowed(cell.allowedValues, text)) {
        return {std::nullopt, QString::fromUtf16(gridtext::kNotPasted)};
    }
    // A number typed or pasted with the input method's full-width digits and signs is the same number.
    if (cell.hasFlag(kCellDigits) || cell.hasLimit(kLimitMinValue) || cell.hasLimit(kLimitMaxValue)) {
        text = platform::text::toHalfwidthNumber(text);
    }
    // Empty text stays empty instead of becoming 0. A sign is refused, and "007" turns into "7",
    // which counts as one character below.
    if (cell.hasFlag(kCellDigits) && !text.isEmpty()) {
        for (const QChar c : text) {
            if (!isAsciiDigit(c)) {
                return {std::nullopt, QString::fromUtf16(gridtext::kNotNumber)};
            }
        }
        text = QString::number(leadingNumber(text));
    }
    const qsizetype characters = platform::text::countCharacters(text);
    if (cell.hasLimit(kLimitMaxChars) && characters > cell.limits.maxChars) {
        if (!cell.hasLimit(kLimitCut)) {
            return refuse(gridtext::kTooManyChars, cell.limits.maxChars);
        }
        text = cutText(text, cell.limits.maxChars);
        cut = true;
    }
    // Counted anew, as the text may just have been cut.
    if (cell.hasLimit(kLimitMinChars) && platform::text::countCharacters(text) < cell.limits.minChars) {
        return refuse(gridtext::kTooFewChars, cell.limits.minChars);
    }
    // Empty text reads as 0, so a minimum of 1 refuses it.
    if (cell.hasLimit(kLimitMinValue) && leadingNumber(text) < cell.limits.minValue) {
        return refuse(gridtext::kBelowMinimum, cell.limits.minValue);
    }
    if (cell.hasLimit(kLimitMaxValue) && leadingNumber(text) > cell.limits.maxValue) {
        return refuse(gridtext::kAboveMaximum, cell.limits.maxValue);
    }
    if (cell.hasLimit(kLimitMaxBytes) && byteCount(text) > cell.maxBytes) {
        if (!cell.hasLimit(kLimitCut)) {
            return refuse(gridtext::kTooManyBytes, cell.maxBytes);
        }
        // With a limit of 5, three full-width characters (6) are cut to two (4), since none is
        // kept by half.
        text = cutToBytes(text, cell.maxBytes);
        cut = true;
    }
    return {text, {}, cut};
}

QString cutToBytes(const QString& text, int bytes) {
    return platform::text::cutCharacters(text, bytes, platform::text::Measure::Width);
}

// With a maximum of 100, a typed 10 can still become 100 and is not there yet; 11 could only grow
// to 110 or more, so it is.
bool AutoAdvanceReached(const GridCell& cell, const QString& typed) {
    return cell.hasLimit(kLimitAutoAdvance) && cell.hasLimit(kLimitMaxValue) && !typed.isEmpty() &&
           platform::text::leadingNumberAnyWidth(typed) > cell.limits.maxValue / 10;
}

bool AutoAdvanceAcceptable(const GridCell& cell, const QString& typed) {
    const int value = platform::text::leadingNumberAnyWidth(typed);
    // The maximum is tested without a look at its flag, which AutoAdvanceReached already demands.
    return (!cell.hasLimit(kLimitMinValue) || value >= cell.limits.minValue) && value <= cell.limits.maxValue;
}

}  // namespace controls
