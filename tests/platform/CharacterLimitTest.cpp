// A one-line field held to a number of characters as the teacher sees them: 𠮷, 葛󠄀 and a decomposed が count
// one, what comes in beyond the limit is cut from what came in and never inside a character, however it comes in.
#include "platform/text/WholeCharacters.h"
#include "platform/ui/CharacterLimit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

using platform::text::countCharacters;
using platform::text::hasLoneSurrogate;
using platform::ui::characterLimit;
using platform::ui::limitCharacters;

namespace {

const QString kFourteen = u"あいうえおかきくけこさしすせ"_qs;
const QString kKichi = QStringLiteral("𠮷");
const QString kKuzu = QStringLiteral("葛\U000E0100");
const QString kGa = QStringLiteral("か\u3099");

// A composition confirmed by the input method, as typing in Japanese ends.
void commit(QLineEdit& field, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(&field, &event);
}

}  // namespace

TEST(CharacterLimit, AFieldTakesItsLimitInCharactersWhateverTheyAreMadeOf) {
    struct Case {
        const char* name;
        QString before;
        int cursor;
        QString typed;
        QString held;
    };
    const Case cases[] = {
        {"𠮷 as the fifteenth", kFourteen, 14, kKichi, kFourteen + kKichi},
        {"葛󠄀 as the fifteenth", kFourteen, 14, kKuzu, kFourteen + kKuzu},
        {"が as the fifteenth", kFourteen, 14, kGa, kFourteen + kGa},
        {"three where one is room", kFourteen, 14, kKichi + kKuzu + kGa, kFourteen + kKichi},
        {"a mark joining the last character counts nothing", kFourteen + u"か"_qs, 15, u"\u3099"_qs, kFourteen + kGa},
        {"nothing where no room is", kFourteen + u"そ"_qs, 7, kKichi, kFourteen + u"そ"_qs},
        {"what came in is cut, not what was there", u"あい"_qs, 1,
         kKuzu + kKichi + kGa + u"えおかきくけこさしすせそ"_qs,
         u"あ"_qs + kKuzu + kKichi + kGa + u"えおかきくけこさしす"_qs + u"い"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit field;
        limitCharacters(field, 15);
        field.setText(c.before);
        field.setCursorPosition(c.cursor);
        commit(field, c.typed);
        EXPECT_EQ(field.text(), c.held);
        EXPECT_LE(countCharacters(field.text()), 15);
        EXPECT_FALSE(hasLoneSurrogate(field.text()));
    }
}

TEST(CharacterLimit, APasteOrATextSetByTheProgramIsHeldAlike) {
    QLineEdit field;
    limitCharacters(field, 5);
    EXPECT_EQ(characterLimit(field), 5);
    field.setText(u"𠮷野の自然と人"_qs);
    EXPECT_EQ(field.text(), u"𠮷野の自然"_qs);
    field.clear();
    field.insert(kKichi + kKichi + kKichi + kKichi + kKuzu + kKichi);
    EXPECT_EQ(field.text(), kKichi + kKichi + kKichi + kKichi + kKuzu);

    // A limit made smaller cuts what the field holds; a field without one says so.
    limitCharacters(field, 2);
    EXPECT_EQ(field.text(), kKichi + kKichi);
    EXPECT_EQ(characterLimit(QLineEdit()), -1);
}
