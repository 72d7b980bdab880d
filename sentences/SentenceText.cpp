/*
 * Converts sentence texts between the editor's "\n" line breaks and the stored "\r\n".
 */
#include "sentences/SentenceText.h"

#include "platform/text/WholeCharacters.h"

namespace sentences {

QString NormaliseLineBreaks(QString text) {
    text.replace(u"\n"_qs, u"\r\n"_qs);
    // Repairs breaks that were already "\r\n", which the line above turned into "\r\r\n".
    text.replace(u"\r\r\n"_qs, u"\r\n"_qs);
    return text;
}

QString EditTextOf(const QString& stored) {
    return NormaliseLineBreaks(stored).replace(u"\r\n"_qs, u"\n"_qs);
}

QString StoredTextOf(const QString& edited) {
    return platform::text::cutCharacters(NormaliseLineBreaks(edited), kSentenceLength);
}

}  // namespace sentences
