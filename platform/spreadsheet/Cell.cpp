#include "platform/spreadsheet/Cell.h"

#include <QRegularExpression>

#include <cmath>

namespace platform::spreadsheet {

namespace {

constexpr int kSignificantDigits = 15;

}  // namespace

QString valueText(const Cell& cell) {
    switch (cell.kind) {
        case Cell::Kind::Number: {
            QString text = QString::number(cell.number, 'g', kSignificantDigits);
            text.replace(u'e', u'E');
            return text;
        }
        case Cell::Kind::Boolean:
            return cell.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
        case Cell::Kind::Text:
        case Cell::Kind::Error:
            return cell.text;
        case Cell::Kind::Empty:
            break;
    }
    return {};
}

void putText(Cell& cell, const QString& text, bool keepAsText) {
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d{1,3})?\s*$)"));
    cell.clearValue();
    if (text.isEmpty()) {
        return;
    }
    if (!keepAsText && number.match(text).hasMatch()) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(value)) {
            cell.kind = Cell::Kind::Number;
            cell.number = value;
            return;
        }
    }
    cell.kind = Cell::Kind::Text;
    cell.text = text;
}

}  // namespace platform::spreadsheet
