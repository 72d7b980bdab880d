// The main of every test program: an offscreen application, laid out as the program is, with the prompt
// seam refusing any dialog no test asked for, vertical text that its clip cuts failing the test, and password hashes at
// the cheapest cost. The services' notices go through the prompt seam as in the program; a service test records them
// with a NoticeRecorder of its own. The Japanese families a screen lists are those scripts/install-deps installs,
// whatever else the machine has.
#include "platform/crypto/SecretHash.h"
#include "platform/notices/Notices.h"
#include "platform/paint/FontFaces.h"
#include "platform/ui/Application.h"
#include "platform/ui/PromptNotices.h"
#include "tests/support/CutTextGuard.h"
#include "tests/support/Headless.h"
#include "tests/support/ScriptedPrompter.h"

#include <QTemporaryDir>

#include <clocale>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

// The families of fonts-ipafont and fonts-ipaexfont.
QStringList installedFamilies() {
    return {QStringLiteral("IPAGothic"),  QStringLiteral("IPAMincho"),   QStringLiteral("IPAPGothic"),
            QStringLiteral("IPAPMincho"), QStringLiteral("IPAexGothic"), QStringLiteral("IPAexMincho")};
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir runtime;
    tests::prepareHeadlessRun(runtime);
    platform::ui::Application app(argc, argv);
    // A run asked for under a language (tests/LocaleFigures.cmake) runs under it or fails: a machine that lacks the
    // language would run it under C and compare nothing the language changes.
    if (const QByteArray asked = qgetenv("TALLIARD_TEST_LOCALE"); !asked.isEmpty()) {
        const char* numbers = std::setlocale(LC_NUMERIC, nullptr);
        if (!numbers || asked != numbers) {
            std::fprintf(stderr, "The run asks for the language %s, but the C library writes numbers in %s.\n",
                         asked.constData(), numbers ? numbers : "none");
            return 1;
        }
    }
    testing::InitGoogleTest(&argc, argv);
    tests::ScriptedPrompter::installGuard();
    platform::crypto::setHashCost(platform::crypto::HashCost::Cheapest);
    platform::paint::installFamilySource(installedFamilies);
    platform::ui::PromptNotices notices;
    platform::notices::installNotices(&notices);
    const tests::CutTextGuard cutText;
    return RUN_ALL_TESTS();
}
