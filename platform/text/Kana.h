#pragma once

#include <QString>

namespace platform::text {

// The full-width form of text: ASCII and the space become full-width, half-width katakana become full-width
// katakana with their voiced marks joined; everything else stays.
QString toFullwidth(const QString& text);

// The reading form of Japanese text: half-width forms become full-width (ASCII, half-width katakana with their
// voiced marks joined) and katakana become hiragana. Characters without a hiragana form stay as they are.
QString toFullwidthHiragana(const QString& text);

}  // namespace platform::text
