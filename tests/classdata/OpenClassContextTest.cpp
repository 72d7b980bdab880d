/*
 * Checks which class the class data services work on when they are given a context and when they
 * are not. InstallOpenClassContext sets one context shared by the whole program, and services
 * built without their own fall back on it. With none installed, paths are empty and the password
 * check fails.
 */
#include "classcontext/CClassContext.h"
#include "classdata/CDbBase.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "tests/classdata/FixtureClass.h"

using namespace store;
using namespace classdata;

namespace {

// The services reach the open class through what the program installs, never through a window.
class OpenClassContextTest : public tests::OpenClassTest {
protected:
    // The installed pointer comes from context.get() and does not own the object, so it is cleared
    // before the base fixture is torn down.
    void TearDown() override {
        InstallOpenClassContext(nullptr);
        OpenClassTest::TearDown();
    }
};

}  // namespace

TEST_F(OpenClassContextTest, ServicesGivenNoContextWorkOnTheInstalledOne) {
    InstallOpenClassContext(nullptr);
    EXPECT_EQ(OpenClassContext(), nullptr);
    EXPECT_TRUE(OpenClassArchive().isEmpty());
    EXPECT_TRUE(CDbBase().archivePath().isEmpty());
    EXPECT_FALSE(CheckCurrentClassPassword(u"pass1"_qs)) << "no class is open";

    InstallOpenClassContext(context.get());
    EXPECT_EQ(OpenClassContext(), context.get());
    EXPECT_EQ(OpenClassArchive(), classArchive);
    EXPECT_EQ(CDbBase().archivePath(), classArchive);
    EXPECT_TRUE(ClassHasPassword());
    EXPECT_TRUE(CheckCurrentClassPassword(u"pass1"_qs));
}

TEST_F(OpenClassContextTest, AContextGivenToAServiceWinsOverTheInstalledOne) {
    classcontext::CClassContext other;
    // No file is needed at this path, since only the path itself is compared.
    other.SetArchivePath(u"/elsewhere/other.zip"_qs);
    InstallOpenClassContext(context.get());
    EXPECT_EQ(CDbBase(&other).archivePath(), u"/elsewhere/other.zip"_qs);
}
