// A grid cell's limits count characters as the teacher sees them and its cuts keep them whole: 𠮷, 葛󠄀 (葛 with
// its variation selector, the family's registered form) and a decomposed が; a number cell reads the input method's
// full-width digits and signs as the number they are.
#include "controls/CExEdit.h"
#include "controls/grid/GridCellValidation.h"
#include "controls/grid/GridTexts.h"
#include "platform/clipboard/Clipboard.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/ScriptedPrompter.h"

#include <QInputMethodEvent>

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

const QString kKuzu = QStringLiteral("葛\U000E0100");
const QString kGa = QStringLiteral("か\u3099");

QString message(const char16_t* format, int limit) {
    return QString::fromUtf16(format).arg(limit);
}

}  // namespace

// Typed through the input method into the cell's editor and ended with Enter.
TEST(GridWholeCharacters, ALimitCountsAndCutsWholeCharacters) {
    struct Case {
        const char* name;
        int flags;
        int kind;
        int value;
        QString typed;
        QString stored;
        QString refusal;
    };
    const QString before = u"前"_qs;
    const Case cases[] = {
        {"a name of five characters in a column of five", 0, kLimitMaxChars, 5, u"𠮷野の自然"_qs, u"𠮷野の自然"_qs, {}},
        {"six characters in a column of five", 0, kLimitMaxChars, 5, u"𠮷野の自然と"_qs, u"𠮷野の自然"_qs, {}},
        {"a cut of characters keeps the selector and the mark",
         0,
         kLimitMaxChars | kLimitCut,
         2,
         kKuzu + kGa + u"山"_qs,
         kKuzu + kGa,
         {}},
        {"a cut by bytes keeps 葛󠄀 whole",
         0,
         kLimitMaxBytes | kLimitCut,
         4,
         kKuzu + u"西山"_qs,
         kKuzu + u"西"_qs,
         {}},
        {"a cut by bytes keeps が whole",
         0,
         kLimitMaxBytes | kLimitCut,
         4,
         u"す"_qs + kGa + u"た"_qs,
         u"す"_qs + kGa,
         {}},
        {"葛󠄀 is two bytes, as 葛 is", 0, kLimitMaxBytes, 4, kKuzu + u"西"_qs, kKuzu + u"西"_qs, {}},
        {"𠮷 is two bytes", 0, kLimitMaxBytes, 4, u"𠮷田"_qs, u"𠮷田"_qs, {}},
        {"full-width digits are digits", kCellDigits, 0, 0, u"０７"_qs, u"7"_qs, {}},
        {"a full-width number above the maximum", kCellDigits, kLimitMaxValue, 100, u"１５０"_qs, before,
         message(gridtext::kAboveMaximum, 100)},
        {"a full-width sign below the minimum", 0, kLimitMinValue, -5, u"－９"_qs, before,
         message(gridtext::kBelowMinimum, -5)},
        {"a full-width sign within", 0, kLimitMinValue, -5, u"−３"_qs, u"-3"_qs, {}},
        {"a sign is no digit", kCellDigits, 0, 0, u"－３"_qs, before, QString::fromUtf16(gridtext::kNotNumber)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tests::ScriptedPrompter prompter;
        if (!c.refusal.isEmpty()) {
            prompter.answerMessage();
        }
        GridInWindow g;
        g.addTextColumns({u"A"_qs}, 2, kCellSelectable | kCellImeOn | c.flags);
        GridCell* cell = g.cell(0, 0);
        cell->text = before;
        if (c.kind != 0) {
            SetInputLimit(nullptr, c.kind, c.value, nullptr, cell);
        }
        g.showActive();
        g.makeCurrent(0, 0);
        pressKey(Qt::Key_F2);
        g.grid->editor()->selectAll();
        QInputMethodEvent composed;
        composed.setCommitString(c.typed);
        QApplication::sendEvent(g.grid->editor(), &composed);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(cell->text, c.stored);
        EXPECT_EQ(prompter.messageTexts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

// What the validation of a pasted or stored text does alone, past the editor's hold.
TEST(GridWholeCharacters, AValidatedTextIsCountedAndCutWhole) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs}, 1, kCellSelectable);
    GridCell* cell = g.cell(0, 0);
    SetInputLimit(nullptr, kLimitMaxChars | kLimitCut, 3, nullptr, cell);
    EXPECT_EQ(ValidateCellText(*cell, u"𠮷"_qs + kKuzu + kGa + u"山"_qs).text, u"𠮷"_qs + kKuzu + kGa);
    SetInputLimit(nullptr, kLimitMinChars, 2, nullptr, cell);
    EXPECT_TRUE(ValidateCellText(*cell, u"𠮷"_qs + kKuzu).accepted()) << "two characters are two, however many units";
    EXPECT_FALSE(ValidateCellText(*cell, kKuzu).accepted()) << "葛󠄀 alone is one character";
    EXPECT_EQ(byteCount(u"𠮷田 "_qs + kKuzu), 7);
    EXPECT_EQ(cutToBytes(u"山"_qs + kKuzu, 3), u"山"_qs);
}

// A pasted value longer than a cutting limit (an opinion, a name) is not cut out of the teacher's sight: the cell
// keeps what it had and the paste tells of a value it could not take, as of any value that does not fit; a value that
// fits, ending in 𠮷 and 葛󠄀, is taken whole.
TEST(GridWholeCharacters, APasteBeyondACuttingLimitIsToldNotCut) {
    const QString before = u"前"_qs;
    const QString opinion = QString(398, u'あ') + u"𠮷"_qs + kKuzu;
    const struct {
        const char* name;
        int flags;
        int kind;
        int value;
        QString pasted;
        QStringList stored;
        bool told;
    } cases[] = {
        {"an opinion of 400 characters",
         kCellFreeText,
         kLimitMaxChars | kLimitCut,
         400,
         opinion,
         {opinion, before},
         false},
        {"an opinion of 401 characters",
         kCellFreeText,
         kLimitMaxChars | kLimitCut,
         400,
         opinion + kGa,
         {before, before},
         true},
        {"a text beyond what any cell holds",
         kCellFreeText,
         0,
         0,
         QString(kMaxCellText + 1, u'文'),
         {before, before},
         true},
        {"an opinion of 401 characters longer than a clipboard field reads",
         kCellFreeText,
         kLimitMaxChars | kLimitCut,
         400,
         [] {
             QString kuzu;
             for (int i = 0; i < 401; ++i) {
                 kuzu += kKuzu;
             }
             return kuzu;
         }(),
         {before, before},
         true},
        {"a name wider than its bytes", 0, kLimitMaxBytes | kLimitCut, 4, kKuzu + u"西山"_qs, {before, before}, true},
        {"of two names the one that fits is taken",
         0,
         kLimitMaxBytes | kLimitCut,
         4,
         kKuzu + u"西\r\n"_qs + kKuzu + u"西山\r\n"_qs,
         {kKuzu + u"西"_qs, before},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tests::ScriptedPrompter prompter;
        if (c.told) {
            prompter.answerMessage();
        }
        GridInWindow g;
        g.addTextColumns({u"A"_qs}, 2, kCellSelectable | c.flags);
        for (int row = 0; row < 2; ++row) {
            g.cell(0, row)->text = before;
            if (c.kind != 0) {
                SetInputLimit(nullptr, c.kind, c.value, nullptr, g.cell(0, row));
            }
        }
        g.showActive();
        g.makeCurrent(0, 0);
        ASSERT_TRUE(platform::clipboard::setText(c.pasted));
        pressKey(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ((QStringList{g.cell(0, 0)->text, g.cell(0, 1)->text}), c.stored);
        EXPECT_EQ(prompter.messageTexts(),
                  c.told ? QStringList{QString::fromUtf16(gridtext::kNotPasted)} : QStringList());
    }
}
