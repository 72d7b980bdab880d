#pragma once

#include <QDate>
#include <QString>

namespace support {

// The date in the Japanese era of that day: era name and year ("元" for the first year). Years before the first
// era of the table are written in the Western calendar.
QString JapaneseEraYear(const QDate& date);

// "印刷日：" with the era year and the two-digit month and day ("印刷日：令和元年05月01日").
QString PrintDateText(const QDate& date);

}  // namespace support
