// The texts of the per-viewpoint totals, against values worked out by hand from the loader class.

#include "reports/class/beans/CClsRepPointBean.h"
#include "tests/reports/class/achievement/LoaderClass.h"
#include "tests/reports/class/beans/ReportBeanTest.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

class CClsRepPointBeanTest : public ReportBeanTest {
protected:
    void open(FixtureClassOptions o = LoaderClass(), bool absentCountsAsZero = false) {
        openWithMarks(o, absentCountsAsZero);
        bean = std::make_unique<CClsRepPointBean>(*context);
        bean->header().periodMode = 1;
        bean->Init(manager.get());
        // Every column, scores as numbers, attendance order.
        bean->attitudeOption = true;
        bean->scoreDisplay = 0;
        bean->order = 0;
        bean->unitScoresShown = bean->totalsShown = bean->ratesShown = bean->marksShown = true;
        bean->SetAchievementCache(cache.get());
        bean->SetOutput(&data, &cells);
        // 算数 in the first term.
        selectSubject(*bean, 30);
        bean->SelectTerm(0);
    }
    void TearDown() override {
        bean.reset();
        ReportBeanTest::TearDown();
    }

    std::unique_ptr<CClsRepPointBean> bean;
    _stPointReportData data;
    // The bean's cells, and their texts as the teacher reads them.
    ReportRows cells;
    std::vector<QStringList> rows() const { return texts(cells); }
};

TEST_F(CClsRepPointBeanTest, TermRowsHoldScoresRatesAndMarksOfEachViewpoint) {
    open();
    bean->attitudeOption = false;
    bean->Build(manager.get());
    EXPECT_EQ(data.caption, u"【算数】　1学期　　3年1組"_qs);
    EXPECT_EQ(data.settingCaption, u"表示順：出席番号順　　【評価設定：◎=80%以上，○=60%以上】"_qs);
    EXPECT_FALSE(data.attitudeShown);
    ASSERT_EQ(data.viewpointGroups.size(), 1u) << dump(rows()).toStdString();
    EXPECT_EQ(data.viewpointGroups[0].name, u"知識"_qs);
    ASSERT_EQ(data.viewpointGroups[0].labels.size(), 2u);
    EXPECT_EQ(data.viewpointGroups[0].labels[0].name, u"単元U30-1"_qs);

    // Full marks, pupils 0, 2 and 3 in attendance order (1 moved away), the class.
    // Full marks, pupils 0 and 2 in attendance order (1 moved away, 3 is not on the roster), the class. Pupil 0:
    // U30-1 16 + 24 of 20 + 30 and U30-2 40 of 50, so 80 of 100; pupil 2: 10 of 20 in U30-1, absent from U30-2.
    const std::vector<QStringList> expected = {
        {u"100"_qs, {}, {}, u"50"_qs, u"50"_qs, u"100"_qs, {}, {}},
        {u"80"_qs, u"80"_qs, u"◎"_qs, u"40"_qs, u"40"_qs, u"80"_qs, u"80"_qs, u"◎"_qs},
        {u"10"_qs, u"50"_qs, u"△"_qs, u"10"_qs, u"欠"_qs, u"10"_qs, u"50"_qs, u"△"_qs},
        {u"45"_qs, u"65"_qs, {}, u"25"_qs, u"40"_qs, u"45"_qs, u"65"_qs, {}},
    };
    EXPECT_EQ(rows(), expected) << dump(rows()).toStdString();
    EXPECT_EQ(data.levelCounts, (std::array<int, 5>{1, 0, 1, 0, 0}));

    // Marks in place of scores; the columns follow the options.
    bean->scoreDisplay = 1;
    bean->ratesShown = false;
    bean->Build(manager.get());
    // Pupil 2's 10 of 20 is a B by U30-1's lower thresholds (70, 50).
    EXPECT_EQ(rows()[2], (QStringList{u"10"_qs, u"50"_qs, u"△"_qs, u"○"_qs, u"欠"_qs, u"10"_qs, u"△"_qs}))
        << dump(rows()).toStdString();
}

// With absences counted as 0, pupil 2's blank U30-2 (not marked absent) brings him no full marks: he has 10 of
// U30-1's 50, 20 %, and pupil 0 80 of 100. The class row holds 90 of 150 points, 60 %, never more than the best
// pupil's rate.
TEST_F(CClsRepPointBeanTest, WithAbsencesAsZeroTheClassRateIsOverEachPupilsOwnFullMarks) {
    FixtureClassOptions o = LoaderClass();
    o.absenceRows = QString();
    open(o, true);
    bean->attitudeOption = false;
    bean->Build(manager.get());
    const std::vector<QStringList> expected = {
        {u"100"_qs, {}, {}, u"50"_qs, u"50"_qs, u"100"_qs, {}, {}},
        {u"80"_qs, u"80"_qs, u"◎"_qs, u"40"_qs, u"40"_qs, u"80"_qs, u"80"_qs, u"◎"_qs},
        {u"10"_qs, u"20"_qs, u"△"_qs, u"10"_qs, {}, u"10"_qs, u"20"_qs, u"△"_qs},
        {u"45"_qs,
         QString::number((80 + 10) * 100 / (100 + 50)),
         {},
         u"25"_qs,
         u"40"_qs,
         u"45"_qs,
         QString::number((80 + 10) * 100 / (100 + 50)),
         {}},
    };
    EXPECT_EQ(rows(), expected) << dump(rows()).toStdString();
    ASSERT_EQ(rows().size(), 4);
    for (const int column : {1, 6}) {
        EXPECT_LE(rows()[3][column].toInt(), std::max(rows()[1][column].toInt(), rows()[2][column].toInt())) << column;
    }
}

TEST_F(CClsRepPointBeanTest, AttitudeColumnsAndTheYear) {
    open();
    bean->Build(manager.get());
    EXPECT_TRUE(data.attitudeShown);
    // The summary's attitude mark, then per unit the stored 数値総評価, then the attitude mark again.
    ASSERT_EQ(rows()[1].size(), 12) << dump(rows()).toStdString();
    EXPECT_EQ(data.attitudeGroup.name, u"関意態"_qs);

    bean->header().periodMode = 0;
    bean->Build(manager.get());
    EXPECT_TRUE(data.year);
    EXPECT_EQ(data.caption, u"【算数】　年間　　3年1組"_qs);
    ASSERT_FALSE(data.viewpointGroups.empty()) << dump(rows()).toStdString();
    QStringList labels;
    for (const auto& l : data.viewpointGroups[0].labels) {
        labels << l.shortLabel;
    }
    EXPECT_EQ(labels, (QStringList{u"１学期"_qs, u"２学期"_qs, u"３学期"_qs}));
}

TEST_F(CClsRepPointBeanTest, OrderByAViewpointNamesIt) {
    open();
    bean->order = 2;
    bean->viewpointChoice = 0;
    bean->Build(manager.get());
    EXPECT_TRUE(data.settingCaption.startsWith(u"表示順：観点別到達度順【"_qs)) << data.settingCaption.toStdString();
    bean->viewpointChoice = 40;
    bean->Build(manager.get());
    EXPECT_TRUE(data.settingCaption.startsWith(u"表示順：出席番号順"_qs));
}

TEST_F(CClsRepPointBeanTest, NoSubjectStopsEarly) {
    open();
    context->screen().setCurrentSubjectPosition(99);
    data.caption = u"before"_qs;
    bean->Build(manager.get());
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(data.caption, u"before"_qs);
}

// The full-marks and class rows and the headings follow the class, not the first pupil listed: a pupil without any
// score (new on the roster, first in attendance order) still leaves every column in place.
TEST_F(CClsRepPointBeanTest, TheColumnsDoNotHangOnTheFirstPupil) {
    FixtureClassOptions o = LoaderClass();
    o.rosterRows = PupilRow(0, 2, u"1"_qs, u"青木 一郎"_qs, false) + PupilRow(1, 3, u"3"_qs, u"石田 花子"_qs, true) +
                   PupilRow(2, 4, u"2"_qs, u"上野 次郎"_qs, false) + PupilRow(5, 1, u"4"_qs, u"新井 五郎"_qs, false);
    open(o);
    for (const int period : {1, 0}) {
        bean->header().periodMode = period;
        bean->Build(manager.get());
        ASSERT_EQ(rows().size(), 5u) << dump(rows()).toStdString();
        // The newcomer first, with empty cells only.
        EXPECT_EQ(rows()[1].join(QString()), QString()) << dump(rows()).toStdString();
        const qsizetype width = rows()[2].size();
        EXPECT_EQ(rows()[1].size(), width) << period << "\n" << dump(rows()).toStdString();
        EXPECT_EQ(rows()[3].size(), width) << period;
        // The full-marks and class rows have no cells of the attitude block: its labels and the mark.
        const qsizetype attitudeCells = static_cast<qsizetype>(data.attitudeGroup.labels.size()) + 1;
        EXPECT_EQ(rows()[0].size(), width - attitudeCells) << period << "\n" << dump(rows()).toStdString();
        EXPECT_EQ(rows()[4].size(), width - attitudeCells) << period;
        EXPECT_FALSE(data.viewpointGroups.empty()) << period;
        EXPECT_FALSE(rows()[0].front().isEmpty()) << "the subject's full marks, " << period;
        // An attitude number not entered shows nothing.
        for (const QStringList& row : rows()) {
            EXPECT_FALSE(row.contains(u"-1"_qs)) << period << "\n" << dump(rows()).toStdString();
        }
    }
}

}  // namespace
}  // namespace tests
