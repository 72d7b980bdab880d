/*
 * Breaks a check box caption by measured width, afresh at each paint, so that text() keeps the
 * caption unbroken and a resize needs no extra step.
 */
#include "platform/ui/WrappingCheckBox.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace platform::ui {

namespace {

// Characters that close a phrase: a line never begins with one.
constexpr char16_t kClosingMarks[] = u"、。，．・：；？！ー）」』】〕｝〉》,.)]}";

bool isClosingMark(QChar c) {
    return QStringView(kClosingMarks).contains(c);
}

}  // namespace

QStringList wrapCaption(const QString& caption, const QFontMetrics& metrics, int width) {
    QString text = caption;
    text.replace(u"\r\n"_qs, u"\n"_qs);
    QStringList lines;
    // An empty paragraph still yields an empty line, so blank lines in the caption survive.
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        for (qsizetype i = 0; i < paragraph.size(); ++i) {
            const QString next = line + paragraph[i];
            // The test for an empty line lets a character wider than the width stand alone. With
            // room for three equal characters, "ABC。" becomes "AB" and "C。".
            if (!line.isEmpty() && metrics.horizontalAdvance(next) > width) {
                // A closing mark takes the last character of the line with it.
                if (isClosingMark(paragraph[i]) && line.size() > 1) {
                    lines.append(line.left(line.size() - 1));
                    line = line.right(1) + paragraph[i];
                } else {
                    lines.append(line);
                    line = paragraph[i];
                }
                // The new line already holds this character; going on to the assignment below
                // would bring the overlong line back.
                continue;
            }
            line = next;
        }
        lines.append(line);
    }
    return lines;
}

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

int WrappingCheckBox::captionWidth() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect label = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    // A box with no room left still gets a positive width.
    return std::max(1, label.width());
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the style option gets the broken text.
    option.text = wrapCaption(text(), fontMetrics(), captionWidth()).join(u'\n');
    painter.drawControl(QStyle::CE_CheckBox, option);
}

}  // namespace platform::ui
