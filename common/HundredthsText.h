#pragma once

#include <QString>

namespace common {

// A figure kept in hundredths (points or full marks times a unit's 重み in percent) as a teacher writes it: exact,
// with its decimals only when it has any: 2350 is "23.5", 1325 "13.25", 2400 "24". Cutting each weighted figure to a
// whole would print parts that do not add up to the total printed beside them (13 + 10 beside 24).
inline QString HundredthsText(long long hundredths) {
    const bool negative = hundredths < 0;
    const long long magnitude = negative ? -hundredths : hundredths;
    QString text = QString::number(magnitude / 100);
    if (const long long cents = magnitude % 100; cents != 0) {
        text += cents % 10 == 0 ? u".%1"_qs.arg(cents / 10) : u".%1"_qs.arg(cents, 2, 10, QChar(u'0'));
    }
    return negative ? u'-' + text : text;
}

}  // namespace common
