#pragma once

#include <QByteArray>
#include <QString>

namespace platform::spreadsheet {

struct Cell {
    enum class Kind : unsigned char { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0;    // a number, or 0/1 for a truth value
    QString text;         // a text, or an error's text such as "#N/A"
    QByteArray richText;  // a read file's formatted runs of the text, written back as they were
    QByteArray formula;   // a read file's formula element, kept with its cached value
    int style = 0;        // index into the workbook's StyleTable

    bool holdsValue() const { return kind != Kind::Empty || !formula.isEmpty(); }
    void clearValue() {
        kind = Kind::Empty;
        number = 0;
        text.clear();
        richText.clear();
        formula.clear();
    }
};

// The text a cell's value reads as: a number in up to 15 significant digits ("12.5", "3", "1E+20"), a truth
// value as "True" or "False", a text or an error's text as it is.
QString valueText(const Cell& cell);

// What a text put into a cell becomes: a number when the whole text is a plain decimal number (sign, digits,
// point, exponent; spaces around it), else the text itself. Never a formula or a date.
void putText(Cell& cell, const QString& text, bool keepAsText);

}  // namespace platform::spreadsheet
