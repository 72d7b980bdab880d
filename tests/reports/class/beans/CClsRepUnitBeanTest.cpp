// The texts of the per-unit totals, against values worked out by hand from the loader class.

#include "reports/class/beans/CClsRepUnitBean.h"
#include "tests/reports/class/achievement/LoaderClass.h"
#include "tests/reports/class/beans/ReportBeanTest.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

class CClsRepUnitBeanTest : public ReportBeanTest {
protected:
    void open(FixtureClassOptions o = LoaderClass()) {
        openWithMarks(o);
        bean = std::make_unique<CClsRepUnitBean>(*context);
        bean->Init(manager.get());
        bean->SetAchievementCache(cache.get());
        bean->SetOutput(&data, &cells);
        // 算数 in the first term, scores as numbers, attendance order, no attitude columns.
        selectSubject(*bean, 30);
        bean->SelectTerm(0);
        bean->attitudeOption = false;
        bean->scoreDisplay = 0;
        bean->order = 0;
    }
    void TearDown() override {
        bean.reset();
        ReportBeanTest::TearDown();
    }

    std::unique_ptr<CClsRepUnitBean> bean;
    _stUnitReportData data;
    // The bean's cells, and their texts as the teacher reads them.
    ReportRows cells;
    std::vector<QStringList> rows() const { return texts(cells); }
};

TEST_F(CClsRepUnitBeanTest, InitReadsTheUnitReportsOwnOptions) {
    open();
    context->screen().values.SetFlag(classcontext::kRowUnitAttitude, false);
    context->screen().values.SetNumber(classcontext::kRowUnitScoreDisplay, 1);
    context->screen().values.SetNumber(classcontext::kRowUnitOrder, 1);
    context->screen().values.SetNumber(classcontext::kRowPointOrder, 0);
    bean->Init(manager.get());
    EXPECT_FALSE(bean->attitudeOption);
    EXPECT_EQ(bean->scoreDisplay, 1);
    EXPECT_EQ(bean->order, 1);
}

TEST_F(CClsRepUnitBeanTest, RowsHoldTheTermAndEachUnitsViewpointsAndTotals) {
    open();
    bean->Build(manager.get());
    EXPECT_EQ(data.title, u"【算数】　1学期　　3年1組"_qs);
    EXPECT_EQ(data.caption, u"表示順：出席番号順　　【評価設定：◎=80%以上，○=60%以上】"_qs);
    EXPECT_FALSE(data.attitudeShown);
    ASSERT_EQ(data.unitGroups.size(), 2u) << dump(rows()).toStdString();
    EXPECT_EQ(data.unitGroups[0].unitName, u"単元U30-1"_qs);
    EXPECT_EQ(data.unitGroups[0].countLabel, u"1"_qs);
    EXPECT_EQ(data.unitGroups[0].viewpoints, QStringList{u"知識"_qs});
    EXPECT_EQ(data.unitGroups[1].unitName, u"単元U30-2"_qs);

    // Full marks; pupil 0: U30-1 16 + 24 of 20 + 30, U30-2 40 of 50, 80 of 100 in the term; pupil 2: 10 of 20 in
    // U30-1 (the second part not scored), absent from U30-2 (1 moved away, 3 is not on the roster); the class:
    // U30-1 (40 + 10) / 2 = 25 at (80 + 50) / 2 = 65 %, U30-2 pupil 0 alone.
    const std::vector<QStringList> expected = {
        {u"100"_qs, {}, {}, u"50"_qs, u"50"_qs, {}, {}, u"50"_qs, u"50"_qs, {}, {}},
        {u"80"_qs, u"80"_qs, u"◎"_qs, u"40"_qs, u"40"_qs, u"80"_qs, u"◎"_qs, u"40"_qs, u"40"_qs, u"80"_qs, u"◎"_qs},
        {u"10"_qs, u"50"_qs, u"△"_qs, u"10"_qs, u"10"_qs, u"50"_qs, u"△"_qs, u"欠"_qs, u"欠"_qs, u"欠"_qs, u"欠"_qs},
        {u"45"_qs, u"65"_qs, {}, u"25"_qs, u"25"_qs, u"65"_qs, {}, u"40"_qs, u"40"_qs, u"80"_qs, {}},
    };
    EXPECT_EQ(rows(), expected) << dump(rows()).toStdString();
    EXPECT_EQ(data.levelCounts, (std::array<int, 5>{1, 0, 1, 0, 0}));
    ASSERT_TRUE(data.pupils);
    EXPECT_EQ(data.pupils->size(), 2u);

    // Marks in place of the viewpoint points; the totals keep score, rate and mark.
    bean->scoreDisplay = 1;
    bean->Build(manager.get());
    EXPECT_EQ(rows()[1], (QStringList{u"80"_qs, u"80"_qs, u"◎"_qs, u"◎"_qs, u"40"_qs, u"80"_qs, u"◎"_qs, u"◎"_qs,
                                      u"40"_qs, u"80"_qs, u"◎"_qs}))
        << dump(rows()).toStdString();
    // Pupil 2's 10 of 20 is a B by U30-1's lower thresholds (70, 50).
    EXPECT_EQ(rows()[2][3], u"○"_qs);
}

TEST_F(CClsRepUnitBeanTest, AttitudeMarksInTheTermAndEveryUnit) {
    // Pupil 2 keeps only an empty mark for U30-2: no unit counts for the attitude, so no mark for the term.
    FixtureClassOptions o = LoaderClass();
    o.overallRows = OverallRow(0, u"U30-1"_qs, u"A"_qs) + OverallRow(2, u"U30-2"_qs, QString());
    open(o);
    bean->attitudeOption = true;
    bean->Build(manager.get());
    EXPECT_TRUE(data.attitudeShown);
    // Term: score, rate, mark, attitude; per unit: the viewpoint, score, rate, mark, attitude.
    const std::vector<QStringList> expected = {
        {u"100"_qs, {}, {}, {}, u"50"_qs, u"50"_qs, {}, {}, {}, u"50"_qs, u"50"_qs, {}, {}, {}},
        {u"80"_qs,
         u"80"_qs,
         u"◎"_qs,
         u"◎"_qs,
         u"40"_qs,
         u"40"_qs,
         u"80"_qs,
         u"◎"_qs,
         u"◎"_qs,
         u"40"_qs,
         u"40"_qs,
         u"80"_qs,
         u"◎"_qs,
         {}},
        {u"10"_qs,
         u"50"_qs,
         u"△"_qs,
         {},
         u"10"_qs,
         u"10"_qs,
         u"50"_qs,
         u"△"_qs,
         {},
         u"欠"_qs,
         u"欠"_qs,
         u"欠"_qs,
         u"欠"_qs,
         {}},
        {u"45"_qs, u"65"_qs, {}, {}, u"25"_qs, u"25"_qs, u"65"_qs, {}, {}, u"40"_qs, u"40"_qs, u"80"_qs, {}, {}},
    };
    EXPECT_EQ(rows(), expected) << dump(rows()).toStdString();
}

TEST_F(CClsRepUnitBeanTest, AUnitTheFirstPupilLacksStillHasItsColumns) {
    // Pupil 0, listed first, has no score row of U30-2; pupil 2 has one.
    FixtureClassOptions o = LoaderClass();
    o.unitScoreRows = ScoreRow(0, u"U30-1"_qs, 302, 1, 16, 30) + ScoreRow(0, u"U30-1"_qs, 302, 2, 24, 30) +
                      ScoreRow(2, u"U30-1"_qs, 302, 1, 10, 30) + ScoreRow(2, u"U30-2"_qs, 302, 1, 30, 30);
    o.absenceRows = QString();
    open(o);
    bean->Build(manager.get());
    ASSERT_EQ(data.unitGroups.size(), 2u) << dump(rows()).toStdString();
    ASSERT_EQ(rows().size(), 4u);
    for (const QStringList& row : rows()) {
        EXPECT_EQ(row.size(), 11) << dump(rows()).toStdString();
    }
    // U30-2's full marks and class average stand in their columns whatever the first pupil has.
    EXPECT_EQ(rows()[0].mid(7), (QStringList{u"50"_qs, u"50"_qs, {}, {}})) << dump(rows()).toStdString();
    EXPECT_EQ(rows()[1].mid(7), (QStringList{{}, {}, {}, {}})) << dump(rows()).toStdString();
    EXPECT_EQ(rows()[2].mid(7), (QStringList{u"30"_qs, u"30"_qs, u"60"_qs, u"○"_qs})) << dump(rows()).toStdString();
}

TEST_F(CClsRepUnitBeanTest, APartStoredTwiceIsOnePart) {
    open();
    bean->Build(manager.get());
    const std::vector<QStringList> once = rows();
    // U30-2's only part, and the back of U30-1's 知識, stored a second time with other full marks: the first row
    // is the part, so every figure stands (U30-2 50 marks, pupil 0's 40 of them 80 %; U30-1 20 + 30).
    const struct {
        const char* name;
        QString row;
    } cases[] = {
        {"U30-2 知識 rank 1", CriteriaRow(u"U30-2"_qs, 302, 1, u"知識"_qs, 30, 30)},
        {"U30-1 知識 rank 2", CriteriaRow(u"U30-1"_qs, 302, 2, u"知識"_qs, 30, 10, {70, 50, 30, 10}, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bean.reset();
        FixtureClassOptions o = LoaderClass();
        o.extraCriteriaRows += c.row;
        open(o);
        bean->Build(manager.get());
        EXPECT_EQ(rows(), once) << dump(rows()).toStdString();
        ASSERT_FALSE(rows().empty());
        EXPECT_EQ(rows()[0].mid(0, 1) + rows()[0].mid(3, 1) + rows()[0].mid(7, 1),
                  (QStringList{u"100"_qs, u"50"_qs, u"50"_qs}))
            << dump(rows()).toStdString();
    }
}

TEST_F(CClsRepUnitBeanTest, WeightedPointsKeepTheirDecimals) {
    // A third unit weighted 150: pupil 0's 7 of 10 counts 7 × 150 / 100 = 10.5, shown whole, never cut to 10, so that
    // the viewpoint cells add up to the unit's; full marks 15; the unit's own rate 70.
    FixtureClassOptions o = LoaderClass();
    o.extraUnitRows = UnitRow(u"U30-3"_qs, 30, 3, 1, 4).replace(u"<重み>100</重み>"_qs, u"<重み>150</重み>"_qs);
    o.extraCriteriaRows += CriteriaRow(u"U30-3"_qs, 302, 1, u"知識"_qs, 30, 10);
    o.unitScoreRows += ScoreRow(0, u"U30-3"_qs, 302, 1, 7, 30);
    open(o);
    bean->Build(manager.get());
    ASSERT_EQ(data.unitGroups.size(), 3u) << dump(rows()).toStdString();
    EXPECT_EQ(data.unitGroups[2].unitName, u"単元U30-3"_qs);
    EXPECT_EQ(rows()[0].mid(11, 2), (QStringList{u"15"_qs, u"15"_qs})) << dump(rows()).toStdString();
    EXPECT_EQ(rows()[1].mid(11, 3), (QStringList{u"10.5"_qs, u"10.5"_qs, u"70"_qs})) << dump(rows()).toStdString();
}

TEST_F(CClsRepUnitBeanTest, OrderByTheSubjectRate) {
    open();
    bean->order = 1;
    bean->Build(manager.get());
    EXPECT_TRUE(data.caption.startsWith(u"表示順：総合到達度順　　"_qs)) << data.caption.toStdString();
    ASSERT_EQ(data.pupils->size(), 2u);
    EXPECT_EQ((*data.pupils)[0].identity.attendanceNumber, 1);
    EXPECT_EQ(rows()[1][0], u"80"_qs);
    EXPECT_EQ(rows()[2][0], u"10"_qs);
}

}  // namespace
}  // namespace tests
