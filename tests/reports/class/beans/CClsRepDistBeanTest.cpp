// The score distribution's data: its subjects, units and viewpoints, and its own rate per pupil and unit.

#include "records/data/CDbPersonalUnitReport.h"
#include "reports/class/beans/CClsRepDistBean.h"
#include "reports/class/beans/DistributionRecords.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/reports/class/beans/DistributionClass.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using reports::CClsRepDistBean;

QStringList codes(const std::vector<reports::_stDistUnit>& units) {
    QStringList out;
    for (const auto& u : units) {
        out << u.code;
    }
    return out;
}

QStringList describe(const reports::DistributionRecords& records) {
    QStringList out;
    for (const auto& r : records) {
        out << u"%1 %2 %3/%4 %5 %6"_qs.arg(r.pupil)
                   .arg(r.unitCode)
                   .arg(r.score)
                   .arg(r.fullMarks)
                   .arg(r.rate)
                   .arg(r.mark);
    }
    out.sort();
    return out;
}

class CClsRepDistBeanTest : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        openClass(DistributionClass());
    }
};

TEST_F(CClsRepDistBeanTest, PublishedSubjectsTheirTalliedUnitsByPeriodAndTheirScoreViewpoints) {
    context->GetHeaderTexts().periodMode = 1;
    CClsRepDistBean bean(*context);
    bean.Init();
    QStringList subjects;
    for (const auto& s : bean.subjects()) {
        subjects << s.name;
    }
    // 社会 is tested with self-made tests only.
    EXPECT_EQ(subjects, (QStringList{u"国語"_qs, u"算数"_qs, u"音楽"_qs}));

    bean.SelectSubject(1);
    EXPECT_EQ(context->screen().currentSubjectCode, 30);
    bean.SelectTerm(0);
    bean.FillUnits();
    bean.FillViewpoints();
    EXPECT_EQ(codes(bean.units()), (QStringList{u"U30-1"_qs, u"U30-2"_qs}));
    EXPECT_EQ(bean.units().front().name, u"単元U30-1"_qs);
    // The attitude is evaluated, not scored; 技能 is not used in the third grade.
    QStringList viewpoints;
    for (const auto& v : bean.viewpoints()) {
        viewpoints << u"%1 %2"_qs.arg(v.code).arg(v.name);
    }
    EXPECT_EQ(viewpoints, (QStringList{u"105 言語"_qs, u"302 知識"_qs, u"303 思考"_qs}));

    // The second term: the untallied unit is left out, the rest in 実施順.
    bean.SelectTerm(1);
    bean.FillUnits();
    EXPECT_EQ(codes(bean.units()), (QStringList{u"D30-1"_qs, u"D30-0"_qs}));

    // The year keeps the chosen unit chosen.
    bean.SelectUnit(1);
    EXPECT_EQ(bean.header().itemKey, u"D30-0"_qs);
    bean.header().periodMode = 0;
    bean.FillUnits();
    EXPECT_EQ(codes(bean.units()), (QStringList{u"U30-1"_qs, u"U30-2"_qs, u"D30-1"_qs, u"D30-0"_qs}));
    EXPECT_EQ(bean.header().currentItemIndex, 3);
    EXPECT_EQ(bean.GetRow(3)->code, u"D30-0"_qs);
    EXPECT_EQ(bean.GetRow(4), nullptr);
    EXPECT_EQ(bean.GetRow(-1), nullptr);

    // Choosing a unit of the first term makes it the current term and the class's current unit.
    bean.SelectUnit(1);
    EXPECT_EQ(bean.currentTermIndex(), 0);
    EXPECT_EQ(context->screen().values.Text(classcontext::kRowCurrentUnitCode), u"U30-2"_qs);
    EXPECT_EQ(bean.header().periodMode, 0);

    EXPECT_FALSE(reports::IsSelectedSubjectJapanese(bean));
    EXPECT_TRUE(reports::GetSelectedSubjectFlag(bean));
    bean.SelectSubject(0);
    EXPECT_TRUE(reports::IsSelectedSubjectJapanese(bean));
}

// Opened again with a unit remembered while another screen left some term current: over the year the unit stays
// chosen and its own term becomes current, as choosing it makes it; over one term the term stays and its first unit
// is chosen.
TEST_F(CClsRepDistBeanTest, OpenedAgainOverTheYearTheRememberedUnitBringsItsTerm) {
    struct Case {
        const char* name;
        int periodMode;
        QString remembered;
        int termLeft;
        QString chosen;
        int term;
    };
    const Case cases[] = {
        {"a second-term unit, the third term left", 0, u"D30-0"_qs, 2, u"D30-0"_qs, 1},
        {"a first-term unit, the second term left", 0, u"U30-2"_qs, 1, u"U30-2"_qs, 0},
        {"a unit of no list: the year's first", 0, u"X99-9"_qs, 2, u"U30-1"_qs, 0},
        {"one term keeps its term", 1, u"D30-0"_qs, 0, u"U30-1"_qs, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context->screen().setCurrentSubjectPosition(2);
        context->GetHeaderTexts().periodMode = c.periodMode;
        context->GetHeaderTexts().itemKey = c.remembered;
        context->screen().setCurrentTermPosition(c.termLeft);
        CClsRepDistBean bean(*context);
        bean.Init();
        ASSERT_EQ(bean.chosenSubjectCode(), 30);
        const reports::_stDistUnit* unit = bean.GetRow(bean.header().currentItemIndex);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->code, c.chosen);
        EXPECT_EQ(bean.currentTermIndex(), c.term);
    }

    // Over the year another subject's first unit brings its term as well.
    context->GetHeaderTexts().periodMode = 0;
    context->GetHeaderTexts().itemKey = u"D30-0"_qs;
    CClsRepDistBean bean(*context);
    bean.Init();
    ASSERT_EQ(bean.currentTermIndex(), 1);
    bean.SelectSubject(0);
    bean.FillUnits();
    const reports::_stDistUnit* first = bean.GetRow(bean.header().currentItemIndex);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->code, u"U10-1"_qs);
    EXPECT_EQ(bean.currentTermIndex(), 0);
}

TEST_F(CClsRepDistBeanTest, TheRememberedViewpointAndAnUnreadableClass) {
    // Init chooses the remembered viewpoint when the chosen subject has it, else the first.
    context->screen().values.SetNumber(classcontext::kRowDistributionViewpoint, 2);
    context->screen().setCurrentSubjectPosition(2);
    CClsRepDistBean bean(*context);
    bean.Init();
    ASSERT_EQ(bean.chosenSubjectCode(), 30);
    EXPECT_EQ(bean.viewpointIndex(), 2);
    context->screen().setCurrentSubjectPosition(0);
    CClsRepDistBean japanese(*context);
    japanese.Init();
    ASSERT_EQ(japanese.chosenSubjectCode(), 10);
    EXPECT_EQ(japanese.viewpoints().size(), 1u);
    EXPECT_EQ(japanese.viewpointIndex(), 0);

    context->SetArchivePath(context->archivePath() + u".gone"_qs);
    CClsRepDistBean gone(*context);
    EXPECT_THROW(gone.Init(), store::CExceptionAppDb);
    reports::DistributionRecords records;
    EXPECT_THROW(reports::LoadDistributionRecords(*context, records), store::CExceptionAppDb);
}

// The fixture's records worked out by hand. Each unit's own score over its own full marks, whatever its weight,
// marked by the unit's own thresholds (80/60), never by a viewpoint's (U30-1's 知識 has 80/76). The language
// viewpoint and the attitude count neither points nor full marks; the unit of weight 0 has its own rate too, 100 of
// 100; no transferred pupil and no pupil without 得点入力順. With absences as 0 an unentered part adds its full
// marks; a unit with nothing entered still gives no record.
QStringList recordsByHand(bool absentAsZero) {
    return {u"0 D30-0 100/100 100 A"_qs, u"0 U30-1 150/200 75 B"_qs, u"0 U30-2 159/200 79 B"_qs,
            absentAsZero ? u"2 U30-1 60/200 30 C"_qs : u"2 U30-1 60/100 60 B"_qs};
}

TEST_F(CClsRepDistBeanTest, RatesPerPupilAndUnitComputedByHand) {
    for (const bool absentAsZero : {false, true}) {
        context->applicationState().absentCountsAsZero = absentAsZero;
        reports::DistributionRecords records;
        reports::LoadDistributionRecords(*context, records);
        EXPECT_EQ(describe(records), recordsByHand(absentAsZero)) << "absent as zero: " << absentAsZero;
    }
}

// Stored rows of an awkward shape: the score screens show a part's first row, and a part the unit has no full marks
// for adds nothing, so each case gives the records of the fixture without its extra row, and no rate passes 100 %.
TEST_F(CClsRepDistBeanTest, APartStoredTwiceOrWithoutFullMarksCountsAsTheScreensShowIt) {
    const struct {
        const char* name;
        QString extraRows;
        QString extraCriteria;
    } cases[] = {
        {"U30-2's 知識 stored twice", ScoreRow(0, u"U30-2"_qs, 302, 1, 159, 30), {}},
        {"a 技能 score U30-1 has no full marks for", ScoreRow(0, u"U30-1"_qs, 304, 1, 40, 30), {}},
        // Pupil 2's 思考 is blank in its first row: a second row's 40 is not shown, so it is not counted.
        {"a blank part stored again with a score", ScoreRow(2, u"U30-1"_qs, 303, 1, 40, 30), {}},
        // A part's definition counts once too, by its first row.
        {"U30-2's 知識 criteria row stored twice",
         {},
         CriteriaRow(u"U30-2"_qs, 302, 1, u"知識"_qs, 30, 200, {80, 70, 40, 20})},
        {"U30-1's 思考 criteria row stored twice",
         {},
         CriteriaRow(u"U30-1"_qs, 303, 1, u"思考"_qs, 30, 100, {70, 60, 40, 20})},
        {"U30-2's 知識 defined again with 100 full marks",
         {},
         CriteriaRow(u"U30-2"_qs, 302, 1, u"知識"_qs, 30, 100, {80, 70, 40, 20})},
    };
    for (const auto& c : cases) {
        FixtureClassOptions o = DistributionClass();
        o.unitScoreRows += c.extraRows;
        o.extraCriteriaRows += c.extraCriteria;
        openClass(o);
        for (const bool absentAsZero : {false, true}) {
            context->applicationState().absentCountsAsZero = absentAsZero;
            reports::DistributionRecords loaded;
            reports::LoadDistributionRecords(*context, loaded);
            EXPECT_EQ(describe(loaded), recordsByHand(absentAsZero)) << c.name << ", absent as zero: " << absentAsZero;
            for (const auto& r : loaded) {
                EXPECT_LE(r.rate, 100) << c.name << ": " << r.unitCode.toStdString();
            }
        }
    }
}

// The distribution counts every used unit, tallied or not; the unit-score cache that the per-pupil reports share
// holds only the tallied ones. Neither may see the other's rows, whichever read first.
TEST_F(CClsRepDistBeanTest, TheDistributionAndTheTalliedReportsShareNoScoreRows) {
    // Term 2: pupil 0 scores 80 of 100 in the tallied D30-1; pupil 2 only in the untallied D30-N, 60 of 100.
    FixtureClassOptions o = DistributionClass();
    o.extraCriteriaRows += CriteriaRow(u"D30-1"_qs, 302, 1, u"知識"_qs, 30, 100, {80, 70, 40, 20}) +
                           CriteriaRow(u"D30-N"_qs, 302, 1, u"知識"_qs, 30, 100, {80, 70, 40, 20});
    o.unitScoreRows += ScoreRow(0, u"D30-1"_qs, 302, 1, 80, 30) + ScoreRow(2, u"D30-N"_qs, 302, 1, 60, 30);
    openClass(o);
    constexpr int kSecondTerm = 2;
    const auto talliedRate = [&] {
        records::CDbPersonalUnitReport report(context.get());
        EXPECT_EQ(report.LoadUnits(kSecondTerm, nullptr, true), 1);
        EXPECT_EQ(report.LoadShownPupil(nullptr, kSecondTerm, 0), 1);
        for (const records::_stUnitReportSubject& s : report.subjects()) {
            if (s.subjectCode == 30) {
                return s.rateByTotals;
            }
        }
        return -2;
    };

    // The distribution first: the rate by totals counts pupil 0 alone, 80 of 100 (D30-0 weighs nothing).
    reports::DistributionRecords records;
    reports::LoadDistributionRecords(*context, records);
    EXPECT_TRUE(describe(records).contains(u"2 D30-N 60/100 60 B"_qs)) << describe(records).join(u'|').toStdString();
    EXPECT_EQ(talliedRate(), 80) << "pupil 2, who has scores in an untallied unit only, is no pupil of the rate";

    // A tallied report first: the distribution still has the untallied unit.
    subjectdata::ClearUnitDataCaches();
    EXPECT_EQ(talliedRate(), 80);
    records.clear();
    reports::LoadDistributionRecords(*context, records);
    EXPECT_TRUE(describe(records).contains(u"2 D30-N 60/100 60 B"_qs)) << describe(records).join(u'|').toStdString();
    EXPECT_EQ(talliedRate(), 80);
}

// A unit's mark on the distribution is the one its rate earns by the unit's own thresholds, as on every report that
// marks the unit, whichever of its viewpoints' rows came first.
TEST_F(CClsRepDistBeanTest, FiveLevelsMarkBelowBByTheUnitsOwnThresholds) {
    FixtureClassOptions o = DistributionClass();
    o.evaluationLevels = 5;
    // T30-1 (term 1) of its own thresholds 90/70/50/25, its 知識 row's 80/76/40/20: pupil 0 scores 75 of 100, B
    // (C by the row's); pupil 2 scores 45, D (C by the row's).
    o.extraUnitRows += UnitRow(u"T30-1"_qs, 30, 6, 1, 4)
                           .replace(u"<A評価>80</A評価>"_qs, u"<A評価>90</A評価>"_qs)
                           .replace(u"<B評価>60</B評価>"_qs, u"<B評価>70</B評価>"_qs)
                           .replace(u"<C評価>0</C評価>"_qs, u"<C評価>50</C評価>"_qs)
                           .replace(u"<D評価>0</D評価>"_qs, u"<D評価>25</D評価>"_qs);
    o.extraCriteriaRows += CriteriaRow(u"T30-1"_qs, 302, 1, u"知識"_qs, 30, 100, {80, 76, 40, 20});
    o.unitScoreRows += ScoreRow(0, u"T30-1"_qs, 302, 1, 75, 30) + ScoreRow(2, u"T30-1"_qs, 302, 1, 45, 30);
    openClass(o);
    context->applicationState().absentCountsAsZero = true;
    reports::DistributionRecords records;
    reports::LoadDistributionRecords(*context, records);
    // The fixture's units by their 80/60/0/0: pupil 2's 30 of U30-1 is C.
    EXPECT_EQ(describe(records),
              (QStringList{u"0 D30-0 100/100 100 A"_qs, u"0 T30-1 75/100 75 B"_qs, u"0 U30-1 150/200 75 B"_qs,
                           u"0 U30-2 159/200 79 B"_qs, u"2 T30-1 45/100 45 D"_qs, u"2 U30-1 60/200 30 C"_qs}));
}

}  // namespace
}  // namespace tests
