#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QPaintDevice;

namespace platform::paint {

// Text laid out into a rectangle by the DT_ format bits, as the screens and reports expect of it: lines end at
// line feeds (a CR LF pair is one break), DT_WORDBREAK wraps at the rectangle's width, vertical centring and
// bottom alignment only apply to DT_SINGLELINE, and an "&" marks a mnemonic unless DT_NOPREFIX is given.
// Lines are one cell height apart.
struct TextBlock {
    QRect bounds;  // what DT_CALCRECT gives: the rectangle grown or shrunk to the text
    int height = 0;
};

// Measures on the device (null: the screen); draws with the painter when one is given and DT_CALCRECT is not set.
TextBlock formatText(QPainter* painter, QPaintDevice* device, const QFont& font, const QString& text, const QRect& rect,
                     unsigned format);

// The font with extra spacing after every character, in pixels.
QFont withCharacterExtra(QFont font, int extra);

}  // namespace platform::paint
