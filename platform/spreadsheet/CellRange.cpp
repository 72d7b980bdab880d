#include "platform/spreadsheet/CellRange.h"

#include <utility>

namespace platform::spreadsheet {

QString columnLetters(int column) {
    if (column < 1 || column > kMaxColumns) {
        return {};
    }
    QString letters;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

int columnFromLetters(QStringView letters) {
    if (letters.isEmpty() || letters.size() > 3) {
        return 0;
    }
    int column = 0;
    for (const QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z') {
            return 0;
        }
        column = column * 26 + (u - u'A' + 1);
    }
    return column <= kMaxColumns ? column : 0;
}

QString cellReference(int row, int column) {
    return columnLetters(column) + QString::number(row);
}

QString rangeReference(const CellRange& range) {
    const QString first = cellReference(range.top, range.left);
    if (range.top == range.bottom && range.left == range.right) {
        return first;
    }
    return first + u':' + cellReference(range.bottom, range.right);
}

namespace {

// One corner: letters, digits, either or both; "$" marks are skipped. 0 stands for a missing part.
struct Corner {
    int row = 0;
    int column = 0;
};

std::optional<Corner> parseCorner(QStringView text) {
    qsizetype i = 0;
    auto skipDollar = [&] {
        if (i < text.size() && text[i] == u'$') {
            ++i;
        }
    };
    skipDollar();
    const qsizetype lettersStart = i;
    while (i < text.size() && text[i].isLetter() && text[i].unicode() < 128) {
        ++i;
    }
    const QStringView letters = text.mid(lettersStart, i - lettersStart);
    skipDollar();
    const QStringView digits = text.mid(i);
    Corner corner;
    if (!letters.isEmpty()) {
        corner.column = columnFromLetters(letters);
        if (corner.column == 0) {
            return std::nullopt;
        }
    }
    if (!digits.isEmpty()) {
        if (digits.size() > 7) {
            return std::nullopt;
        }
        for (const QChar c : digits) {
            if (c < u'0' || c > u'9') {
                return std::nullopt;
            }
        }
        corner.row = digits.toInt();
        if (corner.row < 1 || corner.row > kMaxRows) {
            return std::nullopt;
        }
    }
    if (corner.row == 0 && corner.column == 0) {
        return std::nullopt;
    }
    return corner;
}

}  // namespace

std::optional<CellRange> parseRange(QStringView text) {
    text = text.trimmed();
    const qsizetype colon = text.indexOf(u':');
    const auto first = parseCorner(colon < 0 ? text : text.left(colon));
    if (!first) {
        return std::nullopt;
    }
    if (colon < 0) {
        if (first->row == 0 || first->column == 0) {
            return std::nullopt;
        }
        return CellRange::cell(first->row, first->column);
    }
    const auto second = parseCorner(text.mid(colon + 1));
    if (!second) {
        return std::nullopt;
    }
    CellRange range;
    const bool rowsOnly = first->column == 0 && second->column == 0;
    const bool columnsOnly = first->row == 0 && second->row == 0;
    if (rowsOnly) {
        range = {first->row, 1, second->row, kMaxColumns};
    } else if (columnsOnly) {
        range = {1, first->column, kMaxRows, second->column};
    } else if (first->row && first->column && second->row && second->column) {
        range = {first->row, first->column, second->row, second->column};
    } else {
        return std::nullopt;
    }
    if (range.top > range.bottom) {
        std::swap(range.top, range.bottom);
    }
    if (range.left > range.right) {
        std::swap(range.left, range.right);
    }
    return range;
}

}  // namespace platform::spreadsheet
