#pragma once

#include <QString>

// The texts of the pupils' own opinion sentences as the editors show and store them.
namespace sentences {

// Every sentence field holds at most this many characters (platform/text/WholeCharacters.h), a CR LF line break
// counting two.
inline constexpr int kSentenceLength = 255;

// Line breaks as stored: every LF becomes CR LF, a CR CR LF left by that becomes CR LF, so texts with bare LF line
// ends (the standard sentences) show each line on its own.
QString NormaliseLineBreaks(QString text);

// The stored form (CR LF) as an edit field holds it (LF), and back.
QString EditTextOf(const QString& stored);
QString StoredTextOf(const QString& edited);

// The printed forms' lengths, shown as advice and not enforced.
inline constexpr char16_t kUnitSentenceAdvice[] =
    u"2例は102文字，1例は51文字を超えると印刷時に表示されない可能性があります。\n"
    u"改行の数によっては帳票に入らないことがあります。2例は4行，1例は2行を目安にしてください。";
inline constexpr char16_t kOverallSentenceAdvice[] =
    u"102文字を超えると印刷時に表示されない可能性があります。\n"
    u"改行の数によっては帳票に入らないことがあります。4行を目安にしてください。";

}  // namespace sentences
