#include "controls/grid/GridCellValidation.h"

#include "controls/grid/GridCell.h"
#include "controls/grid/GridTexts.h"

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
    int ascii = 0;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            ++ascii;
        }
    }
    return 2 * static_cast<int>(text.size()) - ascii;
}

ValidatedText ValidateCellText(const GridCell& cell, const QString& input) {
    QString text = input;
    if (cell.hasLimit(kLimitAllowedValues) && !cell.allowedValues.isEmpty() &&
        !matchesAllowed(cell.allowedValues, text)) {
        return {std::nullopt, QString::fromUtf16(gridtext::kNotPasted)};
    }
    if (cell.hasFlag(kCellDigits) && !text.isEmpty()) {
        for (const QChar c : text) {
            if (!isAsciiDigit(c)) {
                return {std::nullopt, QString::fromUtf16(gridtext::kNotNumber)};
            }
        }
        text = QString::number(leadingNumber(text));
    }
    if (cell.hasLimit(kLimitMaxChars) && text.size() > cell.limits.maxChars) {
        if (!cell.hasLimit(kLimitCut)) {
            return refuse(gridtext::kTooManyChars, cell.limits.maxChars);
        }
        text = cutText(text, cell.limits.maxChars);
    }
    if (cell.hasLimit(kLimitMinChars) && text.size() < cell.limits.minChars) {
        return refuse(gridtext::kTooFewChars, cell.limits.minChars);
    }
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
        text = cutToBytes(text, cell.maxBytes);
    }
    return {text, {}};
}

QString cutToBytes(const QString& text, int bytes) {
    int used = 0;
    int end = 0;
    while (end < text.size()) {
        const int step = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const int width = text[end].unicode() < 0x80 ? 1 : 2 * step;
        if (used + width > bytes) {
            break;
        }
        used += width;
        end += step;
    }
    return text.left(end);
}

bool AutoAdvanceReached(const GridCell& cell, const QString& typed) {
    return cell.hasLimit(kLimitAutoAdvance) && cell.hasLimit(kLimitMaxValue) && !typed.isEmpty() &&
           leadingNumber(typed) > cell.limits.maxValue / 10;
}

bool AutoAdvanceAcceptable(const GridCell& cell, const QString& typed) {
    const int value = leadingNumber(typed);
    return (!cell.hasLimit(kLimitMinValue) || value >= cell.limits.minValue) && value <= cell.limits.maxValue;
}

}  // namespace controls
