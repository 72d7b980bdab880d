#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace platform::spreadsheet {

// What a read file held for a cell beside its value, written back as it was: the formatted runs of its text and
// its formula element. Few cells have either, so it lives apart from the cell; cells of one shared string and
// copies of a cell share it.
struct CellSource {
    QByteArray richText;
    QByteArray formula;
};

struct Cell {
    enum class Kind : unsigned char { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    int style = 0;                             // index into the workbook's StyleTable
    double number = 0;                         // a number, or 0/1 for a truth value
    QString text;                              // a text, or an error's text such as "#N/A"
    std::shared_ptr<const CellSource> source;  // none for a cell made by the program

    const QByteArray& richText() const { return source ? source->richText : noBytes(); }
    const QByteArray& formula() const { return source ? source->formula : noBytes(); }
    bool holdsValue() const { return kind != Kind::Empty || !formula().isEmpty(); }
    void clearValue() {
        kind = Kind::Empty;
        number = 0;
        text.clear();
        source.reset();
    }

private:
    static const QByteArray& noBytes() {
        static const QByteArray none;
        return none;
    }
};

// The text a cell's value reads as: a number in up to 15 significant digits ("12.5", "3", "1E+20"), a truth
// value as "True" or "False", a text or an error's text as it is.
QString valueText(const Cell& cell);

// What a text put into a cell becomes: a number when the whole text is a plain decimal number (sign, digits,
// point, exponent; spaces around it), else the text itself. Never a formula or a date.
void putText(Cell& cell, const QString& text, bool keepAsText);

}  // namespace platform::spreadsheet
