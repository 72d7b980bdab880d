// A class shows, prints and writes the same figures whoever is logged in: the class teacher, the administrator and a
// special-subject teacher (who holds 社会, which the class teacher then no longer does). Each reads every screen the
// menu lets them reach, the dialogs those open and the files their output buttons write; every figure the other login
// sees too, named by the texts of its row and column, is held against the class teacher's. What a login may not see
// is left out of it, never shown otherwise; the screens compared are those the menu shows each login. The table goes to
// build/test-output/differentials/by-another-login-*.md.

#include "accounts/CDbClassList.h"
#include "accounts/ClassInfo.h"
#include "common/CConfig.h"
#include "platform/fs/ProgramFolder.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/differentials/ClassSessions.h"
#include "tests/differentials/DifferentialClasses.h"
#include "tests/differentials/DifferentialLogins.h"
#include "tests/support/FullClass.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tests::differentials {
namespace {

constexpr int kSocial = 20;

class ByAnotherLogin : public testing::TestWithParam<LoginCase> {
protected:
    void TearDown() override { logInAs(Login::ClassTeacher); }

    Reading readAs(Login login, const QString& archive, const QString& files) {
        logInAs(login);
        // The special-subject teacher's subject, which every login may look at.
        ReadingOptions options;
        options.subject = kSocial;
        options.alone = false;
        return ReadInAFrameOfItsOwn(archive, files, options);
    }
};

TEST_P(ByAnotherLogin, EveryFigureTheLoginSeesIsTheClassTeachers) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    QString error;
    const std::optional<QString> archive = MakeReadClass(folder, ClassB(), error);
    ASSERT_TRUE(archive) << error.toStdString();
    {
        accounts::CDbClassList list;
        accounts::ClassRecords classes;
        list.LoadClassList(classes);
        ASSERT_EQ(classes.size(), 1u);
        ASSERT_NO_FATAL_FAILURE(RegisterAndAssign(kSpecialTeacher, u"social1"_qs, kSocial, classes));
    }
    SetProgramFolderShownAs(platform::fs::programFolder());
    QTemporaryDir files;
    const Reading teacher = readAs(Login::ClassTeacher, *archive, files.path());
    const Reading other = readAs(GetParam().login, *archive, files.path());
    ASSERT_FALSE(teacher.empty());
    ASSERT_FALSE(other.empty());

    // A special-subject teacher's sheets list his own subjects only: a figure of his subject is named within its
    // block, whatever the sheet lists beside it.
    const Differences differences = CompareByLabels(teacher, other, {}, false, true);
    QStringList rows = DifferenceRows(differences, u"by the %1"_qs.arg(QString::fromUtf8(GetParam().name)));
    int compared = 0;
    for (const auto& [screen, d] : differences) {
        SCOPED_TRACE(testing::Message() << "screen " << screen);
        EXPECT_EQ(d.differing, 0) << d.examples.join(u"\n"_qs).toStdString();
        compared += d.compared;
    }
    EXPECT_GT(compared, 0) << "the login sees no figure the class teacher sees";
    rows << u"| all | | %1 | | | %2 screens |"_qs.arg(compared).arg(differences.size());
    WriteSurfaceList(u"by-another-login-%1-surfaces.md"_qs.arg(QString::fromUtf8(GetParam().name)), other);
    WriteDifferenceTable(u"by-another-login-%1.md"_qs.arg(QString::fromUtf8(GetParam().name)),
                         u"The class by the %1 against the class teacher"_qs.arg(QString::fromUtf8(GetParam().name)),
                         rows);
}

INSTANTIATE_TEST_SUITE_P(Logins, ByAnotherLogin,
                         testing::Values(LoginCase{"Administrator", Login::Administrator},
                                         LoginCase{"SpecialTeacher", Login::SpecialTeacher}),
                         [](const testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests::differentials
