// The Japanese families a screen lists: the machine's, or those a test gives.
#include "platform/paint/FontFaces.h"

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
