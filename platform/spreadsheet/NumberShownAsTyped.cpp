#include "platform/spreadsheet/NumberShownAsTyped.h"

#include <QRegularExpression>

namespace platform::spreadsheet {

namespace {

// General shows at most this many characters of a number; a longer one is rounded or goes to an exponent.
constexpr int kGeneralWidth = 11;

}  // namespace

std::optional<QString> numberFormatShowing(const QString& text) {
    static const QRegularExpression plain(QStringLiteral(R"(^([+-]?)(\d*)(\.?)(\d*)$)"));
    const QString number = text.trimmed();
    const QRegularExpressionMatch parts = plain.match(number);
    if (!parts.hasMatch()) {
        return std::nullopt;
    }
    const QString sign = parts.captured(1);
    const QString whole = parts.captured(2);
    const bool point = !parts.captured(3).isEmpty();
    const QString fraction = parts.captured(4);
    if (whole.isEmpty() && fraction.isEmpty()) {
        return std::nullopt;
    }
    const bool leadingZeros = whole.size() > 1 && whole.front() == u'0';
    const bool generalReadsSo = sign != u"+" && !whole.isEmpty() && !leadingZeros && point == !fraction.isEmpty() &&
                                !fraction.endsWith(u'0') && number.size() <= kGeneralWidth;
    if (generalReadsSo) {
        return std::nullopt;
    }
    QString code = whole.isEmpty() ? QStringLiteral("#") : leadingZeros ? QString(whole.size(), u'0') : u"0"_qs;
    if (point) {
        code += u'.' + QString(fraction.size(), u'0');
    }
    return sign == u"+" ? u"\"+\""_qs + code : code;
}

bool isGeneralFormat(const QString& code) {
    return code.isEmpty() || code.compare(u"General"_qs, Qt::CaseInsensitive) == 0;
}

}  // namespace platform::spreadsheet
