// The display marks of the levels A to E that the class reports show.

#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "tests/classdata/FixtureClass.h"

#include <gtest/gtest.h>

namespace {

using namespace evaluation;

// The manager is built on the context of the opened class, so every test calls open first, and the
// manager goes before the class does.
class DisplayMarksTest : public tests::OpenClassTest {
protected:
    void open(const QString& rows) {
        tests::FixtureClassOptions o;
        o.extraTables = tests::FixtureTable(u"学級集計得点表示"_qs, rows);
        openClass(o);
        mgr = std::make_unique<CGuideRepEvaluationMgr>(context.get());
    }
    void TearDown() override {
        mgr.reset();
        OpenClassTest::TearDown();
    }
    std::unique_ptr<CGuideRepEvaluationMgr> mgr;
};

const QString kMarksRow = u"<R_学級集計得点表示><A>◎</A><B>○</B><C>△</C><D>▲</D><E>××</E></R_学級集計得点表示>\n"_qs;

TEST_F(DisplayMarksTest, TheStoredMarksNameTheLevels) {
    open(kMarksRow);
    // Nothing is read when the manager is made; the marks are still empty until they are first
    // asked for.
    EXPECT_TRUE(mgr->markTexts()[0].isEmpty());
    // Loaded on first use; a longer stored text keeps its first character.
    EXPECT_EQ(GetClassEvaluationMarks(*mgr), (DisplayMarks{u"◎"_qs, u"○"_qs, u"△"_qs, u"▲"_qs, u"×"_qs}));

    // Levels count from 0 for A to 4 for E; a level outside that range gives an empty text, not a
    // neighbour's mark.
    const struct {
        int level;
        QString mark;
    } levels[] = {{0, u"◎"_qs}, {2, u"△"_qs}, {4, u"×"_qs}, {-1, {}}, {5, {}}};
    for (const auto& c : levels) {
        EXPECT_EQ(DisplayMarkOfLevel(mgr.get(), c.level), c.mark) << c.level;
    }
    EXPECT_EQ(DisplayMarkOfMark(mgr.get(), u"C"_qs), u"△"_qs);
    EXPECT_EQ(DisplayMarkOfMark(mgr.get(), u"E"_qs), u"×"_qs);
    EXPECT_TRUE(DisplayMarkOfMark(mgr.get(), u"Z"_qs).isEmpty());
    EXPECT_TRUE(DisplayMarkOfLevel(nullptr, 0).isEmpty());

    // Marks that are set replace the loaded ones for later lookups.
    SetClassEvaluationMarks(*mgr, {u"A"_qs, u"B"_qs, u"C"_qs, {}, {}});
    EXPECT_EQ(DisplayMarkOfLevel(mgr.get(), 1), u"B"_qs);
}

// Fields are read one by one, so a missing B to E does not cost the class its A.
TEST_F(DisplayMarksTest, AMissingRowOrFieldGivesEmptyMarks) {
    open(u"<R_学級集計得点表示><A>◎</A></R_学級集計得点表示>\n"_qs);
    EXPECT_EQ(GetClassEvaluationMarks(*mgr), (DisplayMarks{u"◎"_qs, {}, {}, {}, {}}));
    open({});
    EXPECT_EQ(GetClassEvaluationMarks(*mgr), DisplayMarks{});
}

}  // namespace
