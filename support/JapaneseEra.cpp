/*
 * Writes dates in the Japanese calendar by taking the first era, newest to oldest, that had begun
 * on the date.
 */
#include "support/JapaneseEra.h"

#include <array>

namespace support {

namespace {

struct Era {
    QDate first;
    const char16_t* name;
};

// Newest first.
const std::array<Era, 3> kEras = {{
    {QDate(2019, 5, 1), u"令和"},
    {QDate(1989, 1, 8), u"平成"},
    {QDate(1926, 12, 25), u"昭和"},
}};

}  // namespace

QString JapaneseEraYear(const QDate& date) {
    for (const Era& era : kEras) {
        if (date >= era.first) {
            // The era's first calendar year counts as 1: 2019-04-30 is 平成31年 (2019 - 1989 + 1),
            // the next day 令和元年.
            const int year = date.year() - era.first.year() + 1;
            return QString::fromUtf16(era.name) + (year == 1 ? u"元"_qs : QString::number(year)) + u"年"_qs;
        }
    }
    return QString::number(date.year()) + u"年"_qs;
}

QString PrintDateText(const QDate& date) {
    return u"印刷日："_qs + JapaneseEraYear(date) + date.toString(u"MM月dd日"_qs);
}

}  // namespace support
