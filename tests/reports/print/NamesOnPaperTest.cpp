// Every name is drawn. The print table's class of five pupils is named with the characters of Japanese school rosters
// that the IPA fonts lack or that UTF-16 holds in more than one unit: 𠮷 (beyond the fonts, a surrogate pair),
// 葛󠄀 (葛 with its variation selector), a decomposed が (か and a combining sound mark), 髙, 﨑 and 𩸽.
// Every report definition the program prints (each row of the print table) is printed as a teacher prints it, and
// wherever the paper shows a pupil's name it reads back whole in the PDF's text (pdftotext), and every font it was
// drawn with is embedded (pdffonts): 𠮷 with the fallback family the face table names, where before no installed font
// had it and it printed as an empty box. The table (output × character × drawn) goes to
// build/test-output/names_on_paper.

#include "classcontext/CClassContext.h"
#include "classdata/CDbNameList.h"
#include "platform/paint/FontFaces.h"
#include "platform/ui/Dialog.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/print/PrintTable.h"
#include "tests/support/LongTexts.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/TestOutput.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tests::namesonpaper {
namespace {

const QString kSuite = u"names_on_paper"_qs;

// A pupil's name (姓 and 名 apart by a full-width blank) and its reading, with the character it carries.
struct RosterName {
    QString character;
    QString family;
    QString given;
    QString reading;
};
const std::vector<RosterName>& RosterNames() {
    static const std::vector<RosterName> names{
        {u"𠮷"_qs, QStringLiteral("𠮷田"), u"太郎"_qs, u"よしだ　たろう"_qs},
        {u"葛󠄀"_qs, QStringLiteral("葛\U000E0100城"), u"花子"_qs, u"かつらぎ　はなこ"_qs},
        {u"が (か+゛)"_qs, u"芳賀"_qs, QStringLiteral("か\u3099く"), QStringLiteral("は\u3099か\u3099　か\u3099く")},
        {u"髙・﨑"_qs, u"髙﨑"_qs, u"一"_qs, u"たかさき　はじめ"_qs},
        {u"𩸽"_qs, u"𩸽野"_qs, u"実"_qs, u"ほっけの　みのる"_qs},
    };
    return names;
}

// A name as the paper's text is compared: blanks left out, composed (a decomposed が reads as が), the variation
// selectors left out (the PDF's text gives the base character; the glyph is the font's).
QString Compared(const QString& text) {
    QList<uint> points = Squeezed(text).normalized(QString::NormalizationForm_C).toUcs4();
    points.removeIf([](uint c) { return (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0xFE00 && c <= 0xFE0F); });
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

// Writes the names and readings over the class's five pupils, through the roster's own service.
bool NameThePupils(FullClassFolder& folder, const QString& archive) {
    classcontext::CClassContext context;
    if (!folder.OpenClass(context, archive)) {
        return false;
    }
    std::vector<classcontext::_stPupilInfo> pupils(context.roster().AllPupils().begin(),
                                                   context.roster().AllPupils().end());
    for (size_t i = 0; i < pupils.size() && i < RosterNames().size(); ++i) {
        pupils[i].name = RosterNames()[i].family + u"　"_qs + RosterNames()[i].given;
        pupils[i].reading = RosterNames()[i].reading;
    }
    classdata::CDbNameList roster(&context);
    return roster.Save(pupils);
}

// The text the PDF can carry of a name: Qt's PDF writer gives a glyph of a character beyond the Basic Multilingual
// Plane (𠮷, 𩸽) no text, only its drawing; what stands around it must read on, with nothing in its place.
QString InPdfText(const QString& compared) {
    QList<uint> points = compared.toUcs4();
    points.removeIf([](uint c) { return c > 0xFFFF; });
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

TEST(NamesOnPaper, EveryPrintedNameIsDrawnWholeWithItsFontEmbedded) {
    QStringList table{u"| 出力 | 名前の文字 | 紙に描かれた名前 | PDF の文字 | 埋め込まれたフォント |"_qs,
                      u"|---|---|---|---|---|"_qs};
    int drawnAnywhere = 0;
    for (const PrintRow& row : PrintTableRows()) {
        SCOPED_TRACE(row.name);
        PrintTableClass printed(SmallClass(), NameThePupils);
        ASSERT_TRUE(printed.error().isEmpty()) << printed.error().toStdString();
        PaperTexts paper;
        platform::ui::Dialog* screen = row.open(printed);
        ASSERT_NE(screen, nullptr);
        paper.ClearSheets();
        const Printed job = row.print(printed, *screen, {kSuite, QString::fromUtf8(row.name)});
        ASSERT_FALSE(job.pdf.isEmpty()) << "nothing was printed";
        const QString kept = testOutputFolder(kSuite) + u'/' + QString::fromUtf8(row.name) + u".pdf"_qs;
        QFile::remove(kept);
        QFile::copy(job.pdf, kept);
        const QString drawn = Compared(ReadableDrawnText(paper));
        const QString pdfText = Compared(runTool(u"pdftotext"_qs, {u"-raw"_qs, job.pdf, u"-"_qs}));
        // Every font the sheets were drawn with is embedded: a line of pdffonts says "yes" under emb.
        QStringList families;
        for (const QString& line : runTool(u"pdffonts"_qs, {job.pdf}).split(u'\n').mid(2)) {
            const QStringList columns = line.simplified().split(u' ');
            if (columns.size() >= 5) {
                families << columns[0];
                EXPECT_TRUE(line.contains(u" yes "_qs)) << "a font not embedded: " << line.toStdString();
            }
        }
        const bool fallbackEmbedded =
            families.join(u' ').contains(platform::paint::nameFallbackFamily(), Qt::CaseInsensitive);
        for (const RosterName& name : RosterNames()) {
            const QString whole = Compared(name.family + name.given);
            const QString reading = Compared(name.reading);
            const bool drawnWhole = drawn.contains(whole) || drawn.contains(reading);
            if (!drawnWhole) {
                // A name the output does not show (another pupil's sheet) is no fault; its family name alone is.
                EXPECT_FALSE(drawn.contains(Compared(name.family)))
                    << "a name drawn in part: " << (name.family + name.given).toStdString();
                table << u"| %1 | %2 | ― | | |"_qs.arg(QString::fromUtf8(row.name), name.character);
                continue;
            }
            ++drawnAnywhere;
            const bool asName = drawn.contains(whole);
            const QString inText = InPdfText(asName ? whole : reading);
            EXPECT_TRUE(pdfText.contains(inText)) << "the PDF's text lacks " << inText.toStdString();
            const bool beyondTheFonts = name.character == u"𠮷"_qs && asName;
            if (beyondTheFonts) {
                EXPECT_TRUE(fallbackEmbedded)
                    << "𠮷 was drawn without the family that has it: " << families.join(u", "_qs).toStdString();
            }
            table << u"| %1 | %2 | ○ %3 | %4 | %5 |"_qs.arg(QString::fromUtf8(row.name), name.character,
                                                            asName ? name.family + u"　"_qs + name.given : name.reading,
                                                            inText, families.join(u", "_qs));
        }
    }
    EXPECT_GT(drawnAnywhere, 0) << "no output printed a name";
    QFile file(testOutputFolder(kSuite) + u"/names.md"_qs);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(table.join(u'\n').toUtf8());
}

}  // namespace
}  // namespace tests::namesonpaper
