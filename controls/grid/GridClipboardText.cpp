#include "controls/grid/GridClipboardText.h"

#include "controls/grid/GridCell.h"
#include "controls/grid/GridConstants.h"

#include <algorithm>

namespace controls {

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kTab = u'\t';
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kReturn = u'\r';
constexpr char16_t kRowEnd[] = u"\r\n";

// A field that opens with a quote is quoted when a line feed follows an odd number of quotes, or the text ends
// after an odd number of them.
bool opensQuotedField(const QString& text, qsizetype start) {
    int quotes = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] == kQuote) {
            ++quotes;
        } else if (text[i] == kLineFeed && quotes % 2 == 1) {
            return true;
        }
    }
    return quotes % 2 == 1;
}

// Appends the character at pos (a surrogate pair whole) while the field has room; answers how many units it read.
// Past the room the field is marked cut and takes nothing more, so that no later mark or selector joins another
// base: a cell refuses a cut field rather than store part of what the teacher copied.
int appendLimited(PasteField& field, const QString& text, qsizetype pos) {
    const bool pair = text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate();
    const int units = pair ? 2 : 1;
    if (!field.cut && field.value.size() + units <= kMaxPasteField) {
        field.value.append(text.mid(pos, units));
    } else {
        field.cut = true;
    }
    return units;
}

enum class FieldEnd { Tab, LineFeed, Text };

}  // namespace

QString CopyField(const GridCell& cell) {
    switch (cell.type) {
        case GridCellType::Text:
        case GridCellType::List:
            if (cell.text.contains(kLineFeed)) {
                QString quoted = cell.text;
                quoted.replace(u"\""_qs, u"\"\""_qs);
                return kQuote + quoted + kQuote;
            }
            return cell.text;
        case GridCellType::CheckBox:
            return QString(cell.text.startsWith(u"11") || cell.text.startsWith(u"10") ? kClipChecked : kClipUnchecked);
        case GridCellType::Button:
            break;
    }
    return {};
}

QString BuildCopyText(std::vector<CopyItem> items) {
    if (items.empty()) {
        return {};
    }
    std::stable_sort(items.begin(), items.end(), [](const CopyItem& a, const CopyItem& b) {
        return a.row * kCopySortColumns + a.column < b.row * kCopySortColumns + b.column;
    });
    const int left = std::min_element(items.begin(), items.end(), [](const CopyItem& a, const CopyItem& b) {
                         return a.column < b.column;
                     })->column;
    // Every row ends with CR LF, the last one too, as a spreadsheet copies: a block whose last rows are blank keeps
    // them, and a blank block is still a block.
    QString text;
    const CopyItem* previous = nullptr;
    for (const auto& item : items) {
        const bool newRow = !previous || previous->row != item.row;
        if (previous && newRow) {
            text.append(QStringView(kRowEnd));
        }
        const int from = newRow ? left : previous->column;
        text += QString(std::max(item.column - from, 0), kTab);
        text += item.field;
        previous = &item;
    }
    text.append(QStringView(kRowEnd));
    return text;
}

std::vector<PasteField> ParsePasteText(const QString& input) {
    const qsizetype zero = input.indexOf(QChar(u'\0'));
    const QString text = zero < 0 ? input : input.left(zero);
    std::vector<PasteField> fields;
    qsizetype pos = 0;
    int row = 0;
    int column = 0;
    bool afterTab = false;
    while (true) {
        if (pos >= text.size()) {
            if (afterTab) {
                fields.push_back({row, column, {}});
            }
            break;
        }
        PasteField field;
        field.row = row;
        field.column = column;
        bool quoted = false;
        if (text[pos] == kQuote && opensQuotedField(text, pos)) {
            quoted = true;
            ++pos;
        }
        const bool opened = quoted;
        FieldEnd end = FieldEnd::Text;
        while (pos < text.size()) {
            const QChar c = text[pos];
            if (c == kTab) {
                end = FieldEnd::Tab;
                ++pos;
                break;
            }
            if (c == kQuote) {
                if (pos + 1 < text.size() && text[pos + 1] == kQuote) {
                    appendLimited(field, text, pos);
                    pos += 2;
                } else if (quoted) {
                    quoted = false;
                    ++pos;
                } else {
                    pos += appendLimited(field, text, pos);
                }
                continue;
            }
            if (!quoted && c == kLineFeed) {
                end = FieldEnd::LineFeed;
                ++pos;
                break;
            }
            if (!quoted && c == kReturn) {
                ++pos;
                continue;
            }
            pos += appendLimited(field, text, pos);
        }
        if (field.value.endsWith(kReturn)) {
            field.value.chop(1);
        }
        field.quoted = opened;
        fields.push_back(field);
        afterTab = end == FieldEnd::Tab;
        if (end == FieldEnd::Tab) {
            ++column;
        } else if (end == FieldEnd::LineFeed) {
            ++row;
            column = 0;
        } else {
            break;
        }
    }
    return fields;
}

bool IsOneTextOfLines(const std::vector<PasteField>& fields) {
    return fields.size() > 1 && std::all_of(fields.begin(), fields.end(),
                                            [](const PasteField& field) { return field.column == 0 && !field.quoted; });
}

QString WholePastedText(const QString& input) {
    const qsizetype zero = input.indexOf(QChar(u'\0'));
    QString text = zero < 0 ? input : input.left(zero);
    const QString rowEnd = QString::fromUtf16(kRowEnd);
    text.replace(rowEnd, QString(kLineFeed));
    text.replace(QChar(kReturn), QChar(kLineFeed));
    while (text.endsWith(kLineFeed)) {
        text.chop(1);
    }
    text.replace(QString(kLineFeed), rowEnd);
    return text;
}

}  // namespace controls
