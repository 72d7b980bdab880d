// What every class tally screen shares: file names, and the end of the session when the class cannot be read.

#include "classdata/CExceptionAppDb.h"
#include "reports/class/screens/ClassTallyScreen.h"
#include "tests/support/NoticeRecorder.h"

#include <gtest/gtest.h>

namespace {

using reports::classscreens::ClassTallyScreen;

TEST(ClassTallyScreenTest, FileNamePartsTakeFullWidthFormsOfForbiddenCharacters) {
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {u"かけ算/わり算"_qs, u"かけ算／わり算"_qs},
        {u"a\\b:c*d?e\"f<g>h|i"_qs, u"a＼b：c＊d？e＂f＜g＞h｜i"_qs},
        {u"1学期\n"_qs, u"1学期"_qs},
        {u"観点別得点集計表(3年2組・算数・年間).xls"_qs, u"観点別得点集計表(3年2組・算数・年間).xls"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassTallyScreen::FileNamePart(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(ClassTallyScreenTest, AnUnreadableClassEndsTheStepWithTheLogoutMessage) {
    tests::NoticeRecorder notices;
    bool after = false;
    EXPECT_FALSE(ClassTallyScreen::RunGuarded([&] {
        throw classdata::CExceptionAppDb{};
        after = true;
    }));
    EXPECT_FALSE(after);
    EXPECT_EQ(notices.texts(), QStringList{u"データベースファイルが開けないためログアウトします。"_qs});

    EXPECT_TRUE(ClassTallyScreen::RunGuarded([&] { after = true; }));
    EXPECT_TRUE(after);
    EXPECT_EQ(notices.texts().size(), 1);

    // A service that has said it already is not repeated.
    EXPECT_FALSE(ClassTallyScreen::RunGuarded([] { throw classdata::CExceptionAppDb{.logoutTold = true}; }));
    EXPECT_EQ(notices.texts().size(), 1);
}

}  // namespace
