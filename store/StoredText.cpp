#include "store/StoredText.h"

#include "platform/ini/PrivateProfile.h"
#include "platform/text/DecimalNumber.h"

#include <QRegularExpression>

namespace store {

int LeadingInt(const QString& text) {
    return platform::ini::leadingInteger(text);
}

double LeadingDouble(const QString& text) {
    // Always with a decimal point, whatever the user's locale says, and only as the program writes a number: what a
    // file holds beyond that ("nan", "1e9") reads as far as it is such a number, as a word reads as 0.
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace()) {
        ++start;
    }
    const QStringView rest = QStringView(text).mid(start);
    const qsizetype length = platform::text::DecimalNumberLength(rest, platform::text::DecimalSign::Allowed);
    return platform::text::DecimalNumber(rest.left(length), platform::text::DecimalSign::Allowed).value_or(0.0);
}

bool IsWholeDecimal(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    if (i == text.size()) {
        return i == 0;  // empty counts; blanks alone do not
    }
    if (text[i] == u'+' || text[i] == u'-') {
        ++i;
    }
    const qsizetype digits = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        ++i;
    }
    return i > digits && i == text.size();
}

QDateTime ZeroDate() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDateTime ParseStoredDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return ZeroDate();
    }
    static const QRegularExpression dateTime(
        uR"(^(\d{1,4})[/-](\d{1,2})[/-](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"_qs);
    static const QRegularExpression timeOnly(uR"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)"_qs);
    if (const auto m = dateTime.match(t); m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
    }
    if (const auto m = timeOnly.match(t); m.hasMatch()) {
        const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return time.isValid() ? QDateTime(ZeroDate().date(), time) : QDateTime();
    }
    return QDateTime();
}

}  // namespace store
