// The main of every test program: an offscreen application, laid out as the program is, with the prompt
// seam refusing any dialog no test asked for, and password hashes at the cheapest cost.
#include "platform/crypto/SecretHash.h"
#include "platform/ui/Application.h"
#include "tests/support/Headless.h"
#include "tests/support/ScriptedPrompter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir runtime;
    tests::prepareHeadlessRun(runtime);
    platform::ui::Application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    tests::ScriptedPrompter::installGuard();
    platform::crypto::setHashCost(platform::crypto::HashCost::Cheapest);
    return RUN_ALL_TESTS();
}
