// The grade list's data: pupils, subjects with their viewpoints, and grades against rates worked out by hand.

#include "common/CConfig.h"
#include "reports/class/achievement/AchievementCalculator.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepPointTableBean.h"
#include "tests/classdata/FixtureClass.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

// Four pupils with 算数's 知識 at 80.0, 79.9, 60.0 and 59.9 percent in the first term (of 1000 points), and their
// attitude in U30-1 (数値総評価 85, 70, 60, none); a transferred pupil with a score; a pupil off the list.
FixtureClassOptions GradeListClass(int levels, std::array<int, 4> viewpointThresholds = {80, 60, 0, 0}) {
    FixtureClassOptions o;
    o.evaluationLevels = levels;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilRow(12, 3, u"3"_qs, u"上野 次郎"_qs, false) + PupilRow(10, 1, u"1"_qs, u"青木 一郎"_qs, false) +
                   PupilRow(14, 5, u"5"_qs, u"大川 五郎"_qs, true) + PupilRow(11, 2, u"2"_qs, u"石田 花子"_qs, false) +
                   PupilRow(13, 4, u"4"_qs, u"江口 三郎"_qs, false) +
                   PupilRow(15, 6, QString(), u"小野 六子"_qs, false, false);
    o.extraCriteriaRows = CriteriaRow(u"U30-1"_qs, 302, 2, u"知識"_qs, 30, 1000);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, 30) + ViewpointKindRow(105, u"言語"_qs, 10) +
                               ViewpointKindRow(151, u"漢字"_qs, 10) + ViewpointKindRow(152, u"言葉"_qs, 10) +
                               ViewpointKindRow(481, u"関心"_qs, 48) + ViewpointKindRow(501, u"関心"_qs, 50);
    o.termViewpointRows = TermViewpointRow(1, 30, 302, viewpointThresholds) + TermViewpointRow(0, 30, 302) +
                          TermViewpointRow(1, 30, 301) + TermViewpointRow(0, 30, 301);
    o.termSubjectRows = TermSubjectRow(1, 30) + TermSubjectRow(0, 30);
    const int scores[] = {800, 799, 600, 599, 900};
    for (int i = 0; i < 5; ++i) {
        o.unitScoreRows += ScoreRow(10 + i, u"U30-1"_qs, 302, 2, scores[i], 30);
    }
    const std::pair<QString, int> attitudes[] = {{u"A"_qs, 85}, {u"B"_qs, 70}, {u"B"_qs, 60}};
    for (int i = 0; i < 3; ++i) {
        o.overallRows += AttitudeOverallRow({10 + i, u"U30-1"_qs, attitudes[i].first, attitudes[i].second, true, true});
    }
    return o;
}

class CClsRepPointTableBeanTest : public OpenClassTest {
protected:
    void open(const FixtureClassOptions& o) {
        openClass(o);
        cache = std::make_unique<CDbClassAchievement>(false, context.get());
        cache->PrepareForClassReport();
        bean = std::make_unique<CClsRepPointTableBean>(*context);
        bean->SetOutput(&data, &grades);
        bean->SetAchievementCache(cache.get());
        bean->LoadTerms();
        bean->header().periodMode = 1;
        bean->SelectTerm(0);
        bean->LoadPupils();
        bean->LoadSubjectViewpoints();
        bean->Build();
    }
    void TearDown() override {
        bean.reset();
        cache.reset();
        OpenClassTest::TearDown();
    }
    // The grades of a viewpoint, pupil by pupil in list order; "-" for a pupil without grades.
    QString column(int viewpoint) const {
        QStringList out;
        for (const _stPointTablePupil& p : data.pupils) {
            const auto g = grades.find(p.pupilId);
            out << (g == grades.end() ? u"-"_qs : QString::number(g->second.at(viewpoint)));
        }
        return out.join(u',');
    }

    std::unique_ptr<CDbClassAchievement> cache;
    std::unique_ptr<CClsRepPointTableBean> bean;
    _stPointTableData data;
    PointTableGrades grades;
};

TEST_F(CClsRepPointTableBeanTest, ListsThePupilsAndTheSubjectsViewpoints) {
    open(GradeListClass(5));
    QStringList pupils;
    for (const _stPointTablePupil& p : data.pupils) {
        pupils << u"%1:%2:%3%4"_qs.arg(p.attendanceNumber).arg(p.pupilId).arg(p.name, p.transferred ? u"*"_qs : u""_qs);
    }
    EXPECT_EQ(pupils, (QStringList{u"1:10:青木 一郎"_qs, u"2:11:石田 花子"_qs, u"3:12:上野 次郎"_qs,
                                   u"4:13:江口 三郎"_qs, u"5:14:大川 五郎*"_qs}))
        << "by 出席番号, the pupil without 得点入力順 left out";

    QStringList subjects;
    for (const _stPointTableSubject& s : data.subjects) {
        QStringList viewpoints;
        for (const _stPointTableViewpoint& v : s.viewpoints) {
            viewpoints << u"%1%2"_qs.arg(v.code).arg(v.name);
        }
        subjects << u"%1%2%3[%4]"_qs.arg(s.code).arg(s.name, s.usedInGrade ? u""_qs : u"(unused)"_qs,
                                                     viewpoints.join(u' '));
    }
    // 教科種類 by ランク; 105 followed by 字, never 151 or 152; a subject without viewpoints has no entry.
    EXPECT_EQ(subjects, (QStringList{u"10国語[101関意態 102話・聞 105言語 111字]"_qs, u"30算数[301関意態 302知識]"_qs,
                                     u"48生活(unused)[481関心]"_qs}));
    EXPECT_EQ(data.heading, u"3年1組　1学期　担任：担任 太郎"_qs);
}

TEST_F(CClsRepPointTableBeanTest, FiveLevelsGradeTheRateAtEightyAndSixty) {
    open(GradeListClass(5));
    // 80.0, 79.9, 60.0, 59.9; the transferred pupil has no grades although he has a score.
    EXPECT_EQ(column(302), u"0,1,1,2,-"_qs);
    // The attitude: 数値総評価 85 and 70 of one unit each, 60 for the third; the fourth pupil has none.
    EXPECT_EQ(column(301), u"0,1,1,-1,-"_qs);
    EXPECT_EQ(column(101), u"-1,-1,-1,-1,-"_qs) << "a viewpoint without any result";

    bean->header().periodMode = 0;
    bean->Build();
    EXPECT_EQ(data.heading, u"3年1組　年間　担任：担任 太郎"_qs);
    EXPECT_EQ(column(302), u"0,1,1,2,-"_qs) << "the year holds the one term";
}

// A special-subject teacher's document holds his subjects' data only: the list shows those, graded as the class
// teacher's list grades them, and no other subject as if it had no grades. The class teacher and the administrator
// see every subject, whatever they hold.
TEST_F(CClsRepPointTableBeanTest, ASpecialSubjectTeacherSeesHisOwnSubjectsOnly) {
    struct Case {
        const char* login;
        bool special;
        std::set<int> held;
        QStringList subjects;
    };
    const Case cases[] = {
        {"class teacher", false, {10, 15, 48}, {u"10"_qs, u"30"_qs, u"48"_qs}},
        {"administrator", false, {}, {u"10"_qs, u"30"_qs, u"48"_qs}},
        {"teacher of 算数", true, {30, 35}, {u"30"_qs}},
        {"teacher of 国語", true, {10, 15}, {u"10"_qs}},
    };
    open(GradeListClass(5));
    common::CConfig& config = common::GetConfig();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        config.setSpecialTeacherMode(c.special);
        context->assignedSubjects() = c.held;
        data.subjects.clear();
        bean->LoadSubjectViewpoints();
        bean->Build();
        config.setSpecialTeacherMode(false);
        QStringList subjects;
        for (const _stPointTableSubject& s : data.subjects) {
            subjects << QString::number(s.code);
        }
        EXPECT_EQ(subjects, c.subjects);
        if (c.subjects.contains(u"30"_qs)) {
            EXPECT_EQ(column(302), u"0,1,1,2,-"_qs);
            EXPECT_EQ(column(301), u"0,1,1,-1,-"_qs);
        } else {
            EXPECT_FALSE(grades.empty() || grades.begin()->second.contains(302)) << "算数 is not listed";
        }
    }
}

TEST_F(CClsRepPointTableBeanTest, ThreeLevelsTakeTheCalculatorsLevel) {
    open(GradeListClass(3, {70, 50, 0, 0}));
    EXPECT_EQ(column(302), u"0,0,1,1,-"_qs) << "by the term's thresholds 70 and 50";
}

TEST_F(CClsRepPointTableBeanTest, OptionsAreCopiedAndAnUnknownTermGivesNoGrades) {
    open(GradeListClass(5));
    bean->markStyle = kMarkStyleLetters;
    bean->nameDisplay = kViewpointNamesFull;
    context->screen().setCurrentTermPosition(7);
    bean->Build();
    EXPECT_EQ(data.markStyle, kMarkStyleLetters);
    EXPECT_EQ(data.nameDisplay, kViewpointNamesFull);
    EXPECT_TRUE(grades.empty());
    EXPECT_EQ(data.heading, u"3年1組　　担任：担任 太郎"_qs);
}

TEST(PointTableGradeTest, RatesAndAttitudesInThreeSteps) {
    struct Case {
        double rate;
        int grade;
    };
    for (const Case& c : {Case{100, 0}, Case{80.0, 0}, Case{79.9, 1}, Case{60.0, 1}, Case{59.9, 2}, Case{0, 2}}) {
        EXPECT_EQ(GradeOfRate(c.rate), c.grade) << c.rate;
    }

    struct AttitudeCase {
        int level;
        int count;
        int numericSum;
        bool threeLevels;
        int grade;
    };
    const AttitudeCase cases[] = {
        {1, 2, 170, false, 0},  // a mean of 85
        {0, 2, 159, false, 1},  // 79 after the integer division
        {4, 1, 10, false, 2},   //
        {2, 0, 0, false, -1},   // a level without a counted unit
        {2, 0, 0, true, -1},    //
        {1, 3, 0, true, 1},     // three levels: the level as it is
        {-1, 3, 240, false, -1},
    };
    for (const AttitudeCase& c : cases) {
        _stSubjectTermResult term;
        term.attitudeLevel = c.level;
        term.attitudeCount = c.count;
        term.attitudeNumericSum = c.numericSum;
        EXPECT_EQ(TermAttitudeGrade(term, c.threeLevels), c.grade)
            << c.level << " " << c.count << " " << c.numericSum << " " << c.threeLevels;
    }

    _stSubjectYearResult year;
    year.attitudeLevel = 1;
    year.attitudeRate = 63;
    EXPECT_EQ(YearAttitudeGrade(year, false), 1);
    EXPECT_EQ(YearAttitudeGrade(year, true), 1);
    year.attitudeRate = -1;
    EXPECT_EQ(YearAttitudeGrade(year, false), -1) << "no rate, nothing to grade";
}

}  // namespace
}  // namespace tests
