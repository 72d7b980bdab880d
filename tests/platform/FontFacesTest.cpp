// The Japanese families a screen lists: the machine's, or those a test gives.
#include "platform/paint/FontFaces.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace platform::paint;

namespace {

QStringList unsortedFamilies() {
    return {u"IPAMincho"_qs, u"@IPAMincho"_qs, u"Droid Sans Fallback"_qs, u"IPAMincho"_qs, u"IPAGothic"_qs};
}

}  // namespace

TEST(FontFaces, TheJapaneseFamiliesAreSortedOnceEachWithoutVerticalForms) {
    const FamilySource installed = installFamilySource(unsortedFamilies);
    EXPECT_EQ(japaneseFamilies(), (QStringList{u"Droid Sans Fallback"_qs, u"IPAGothic"_qs, u"IPAMincho"_qs}));

    // The machine's own: those the install script brings are among them.
    installFamilySource(nullptr);
    const QStringList machine = japaneseFamilies();
    for (const QString& family : {u"IPAGothic"_qs, u"IPAPGothic"_qs, u"IPAMincho"_qs, u"IPAexGothic"_qs}) {
        EXPECT_TRUE(machine.contains(family)) << family.toStdString();
    }
    QStringList sorted = machine;
    sorted.sort();
    sorted.removeDuplicates();
    EXPECT_EQ(machine, sorted);
    EXPECT_FALSE(std::any_of(machine.begin(), machine.end(), [](const QString& f) { return f.startsWith(u'@'); }));
    installFamilySource(installed);
}

// Every face of the table draws the characters of a roster beyond what the IPA fonts hold: no character falls to the
// empty box. 𠮷 comes from the fallback family the table names, which is installed with the program's fonts.
TEST(FontFaces, EveryFaceDrawsTheCharactersOfARoster) {
    installFaceSubstitutions();
    const QString kichi = QStringLiteral("𠮷");
    const QString names = kichi + QStringLiteral("𩸽髙﨑葛\U000E0100か\u3099");
    for (const QString& face :
         {u"ＭＳ ゴシック"_qs, u"ＭＳ Ｐゴシック"_qs, u"ＭＳ 明朝"_qs, u"ＭＳ Ｐ明朝"_qs, u"@ＭＳ 明朝"_qs,
          u"メイリオ"_qs, u"MS UI Gothic"_qs, u"IPAGothic"_qs, u"IPAexMincho"_qs}) {
        SCOPED_TRACE(face.toStdString());
        QTextLayout layout(names, QFont(face, 12));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            for (const quint32 glyph : run.glyphIndexes()) {
                EXPECT_NE(glyph, 0u) << "a character drawn as the empty box by "
                                     << run.rawFont().familyName().toStdString();
            }
        }
        QTextLayout alone(kichi, QFont(face, 12));
        alone.beginLayout();
        alone.createLine();
        alone.endLayout();
        ASSERT_EQ(alone.glyphRuns().size(), 1);
        const QString drawnBy = alone.glyphRuns().front().rawFont().familyName();
        EXPECT_EQ(drawnBy.compare(nameFallbackFamily(), Qt::CaseInsensitive), 0) << drawnBy.toStdString();
    }
}
