/*
 * Checks the term viewpoint table against a fixed computation. SetUp installs a function returning
 * three known records. Load runs it on the document of the context's archive and keeps the rows,
 * which the getters then search by pupil, subject, term and viewpoint. Pointing the context at a
 * missing archive makes Load throw.
 */
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "store/CExceptionAppDb.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/ScriptedPrompter.h"

using namespace store;
using namespace classdata;

namespace {

class TermViewpointResultsTest : public tests::ClassFixtureTest {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        context.SetArchivePath(classArchive);
        InstallTermViewpointComputation([this](const classcontext::CClassContext&, XmlTableCursor& document) {
            seenDocument = document.GetXmlName();
            // Each record starts with pupil, viewpoint, term and subject, and ends with score,
            // full marks, value and mark: pupil 0 has 45 of 50, 3 and A. The second record repeats
            // that key to show which duplicate wins.
            return std::vector<TermViewpointRecord>{{0, 102, 1, 10, 0, 45, 50, 3, u"A"_qs},
                                                    {0, 102, 1, 10, 0, 10, 50, 1, u"C"_qs},
                                                    {2, 102, 1, 10, 0, 30, 50, 2, QString()}};
        });
    }
    void TearDown() override {
        // The installed function captures this fixture, so it must be gone before the fixture is
        // destroyed.
        InstallTermViewpointComputation({});
        ClassFixtureTest::TearDown();
    }

    classcontext::CClassContext context;
    QString seenDocument;
};

}  // namespace

TEST_F(TermViewpointResultsTest, MarksAndScoresByPupilSubjectTermAndViewpoint) {
    CTermViewpointResults results;
    results.Load(&context);
    EXPECT_EQ(seenDocument, u"class.xml"_qs);
    ASSERT_EQ(results.rows().size(), 3u);
    EXPECT_EQ(results.rows()[0].value, 3.0);
    EXPECT_EQ(results.GetMark(0, 10, 1, 102), u"A"_qs) << "the first matching row";
    EXPECT_EQ(results.GetScore(0, 10, 1, 102), 45);
    EXPECT_EQ(results.GetFullScore(0, 10, 1, 102), 50);
    EXPECT_EQ(results.GetMark(2, 10, 1, 102), u"-"_qs) << "an empty mark";
    EXPECT_EQ(results.GetMark(5, 10, 1, 102), u"-"_qs) << "a pupil without results";
    // No row has term 2, nor subject 30 below. The -1 keeps a missing result apart from a score of
    // 0.
    EXPECT_EQ(results.GetScore(0, 10, 2, 102), -1);
    EXPECT_EQ(results.GetFullScore(0, 30, 1, 102), -1);

    results.Load(&context);
    EXPECT_EQ(results.rows().size(), 3u) << "a load starts afresh";
    results.Clear();
    EXPECT_EQ(results.GetScore(0, 10, 1, 102), -1);
}

TEST_F(TermViewpointResultsTest, AClassThatCannotBeReadThrowsAndKeepsTheTable) {
    tests::ScriptedPrompter prompts;
    CTermViewpointResults results;
    results.Load(&context);
    context.SetArchivePath(archive(u"none.zip"_qs));
    try {
        results.Load(&context);
        ADD_FAILURE() << "no exception";
    } catch (const store::CExceptionAppDb& failure) {
        // The screen's guard tells the message and logs out; the service does neither.
        EXPECT_FALSE(failure.logoutTold);
        ASSERT_NE(failure.message, nullptr);
        EXPECT_EQ(QString::fromUtf16(failure.message), u"データベースファイルが開けないためログアウトします。"_qs);
    }
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(menu->logouts, 0);
    // These are the rows of the first load, which the failed one left in place.
    EXPECT_EQ(results.rows().size(), 3u);
}
