// The class score list's data, against values worked out by hand from the loader class.

#include "classdata/CTermViewpointResults.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepScoreBean.h"
#include "reports/class/beans/ScoreListCells.h"
#include "reports/class/beans/ScoreListViewpoints.h"
#include "store/StoreFaults.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/reports/class/achievement/LoaderClass.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

const QString kMarks = u"<R_学級集計得点表示><A>◎</A><B>○</B><C>△</C><D>▲</D><E>×</E></R_学級集計得点表示>\n"_qs;

// The loader class with a pupil who has no score at all, the guidance record's three grades (2 from a mean of
// 1.5 points, 3 from 2.5) and pupil 2's grade of 1 stored for 算数 in the second term.
FixtureClassOptions ScoreListClass() {
    FixtureClassOptions o = LoaderClass();
    o.rosterRows = PupilRow(0, 1, u"1"_qs, u"青木 一郎"_qs, false) + PupilRow(1, 2, u"3"_qs, u"石田 花子"_qs, true) +
                   PupilRow(2, 3, u"2"_qs, u"上野 次郎"_qs, false) + PupilRow(3, 4, QString(), u"江口 三郎"_qs, false) +
                   PupilRow(4, 5, u"4"_qs, u"木村 四郎"_qs, false);
    o.extraTables += FixtureTable(u"学級集計得点表示"_qs, kMarks) +
                     FixtureTable(u"指導要録評価段階"_qs, GuideLevelRow(3, {u"1.5"_qs, u"2.5"_qs, {}, {}}, true)) +
                     FixtureTable(u"指導要録評定"_qs, GuideGradeRow(30, 2, 2, 1)) +
                     FixtureTable(u"校務支援連携教科"_qs, {}) + FixtureTable(u"校務支援連携観点"_qs, {});
    return o;
}

class CClsRepScoreBeanTest : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        // The term-end marks of 算数 (関意態 301, 知識 302): pupil 0 A and A in the first term, A and B in the year,
        // none in the second term; pupil 2 B and C in the first term, 知識 B in the second, B and C in the year.
        classdata::InstallTermViewpointComputation([](const classcontext::CClassContext&, store::XmlTableCursor&) {
            const auto mark = [](int pupil, int viewpoint, int term, const char16_t* text) {
                return classdata::TermViewpointRecord{pupil, viewpoint, term, 30, 0, 0, 0, 0, QString::fromUtf16(text)};
            };
            return std::vector<classdata::TermViewpointRecord>{
                mark(0, 301, 1, u"A"), mark(0, 302, 1, u"A"), mark(0, 301, 0, u"B"),
                mark(0, 302, 0, u"A"), mark(2, 301, 1, u"B"), mark(2, 302, 1, u"C"),
                mark(2, 302, 2, u"B"), mark(2, 301, 0, u"B"), mark(2, 302, 0, u"C")};
        });
    }
    void open(FixtureClassOptions o = ScoreListClass()) {
        openClass(o);
        cache = std::make_unique<CDbClassAchievement>(false, context.get());
        cache->PrepareForClassReport();
        manager = std::make_unique<evaluation::CGuideRepEvaluationMgr>(context.get());
        bean = std::make_unique<CClsRepScoreBean>(*context);
        bean->SetAchievementCache(cache.get());
        bean->SetOutput(&layout, &rows, &flags);
        bean->Init(manager.get());
        bean->pupilOrder = 0;
        context->screen().setCurrentTermPosition(0);
    }
    void TearDown() override {
        bean.reset();
        manager.reset();
        cache.reset();
        classdata::InstallTermViewpointComputation({});
        OpenClassTest::TearDown();
    }
    const SupportLinkSubject& subject(int code) const {
        for (const SupportLinkSubject& s : layout.subjects) {
            if (s.code == code) {
                return s;
            }
        }
        throw std::runtime_error("no subject");
    }
    int subjectIndex(int code) const { return static_cast<int>(&subject(code) - layout.subjects.data()); }
    // The texts of a pupil's period block of a subject, then its grade.
    QStringList block(size_t pupil, int code, size_t period) const {
        const ScoreListPeriodBlock& b =
            rows.rows.at(pupil).subjects.at(static_cast<size_t>(subjectIndex(code))).periods.at(period);
        QStringList texts;
        for (const ScoreListCell& c : b.cells) {
            texts << c.text;
        }
        return texts << b.grade;
    }

    std::unique_ptr<CDbClassAchievement> cache;
    std::unique_ptr<evaluation::CGuideRepEvaluationMgr> manager;
    std::unique_ptr<CClsRepScoreBean> bean;
    ScoreListLayout layout;
    ScoreListRows rows;
    ScoreListFlags flags;
};

TEST(ScoreListCellsTest, TextsOfAttitudeAndViewpointResults) {
    evaluation::CGuideRepEvaluationMgr manager;
    manager.SetMarkTexts({u"◎"_qs, u"○"_qs, u"△"_qs, u"▲"_qs, u"×"_qs});
    _stSubjectTermResult attitude;
    attitude.attitudeLevel = 1;
    attitude.attitudeCount = 3;
    attitude.attitudeNumericSum = 7;
    _stSubjectTermResult uncounted = attitude;
    uncounted.attitudeCount = 0;
    _stSubjectTermResult none;
    _stSubjectTermResult marksOnly = attitude;
    marksOnly.attitudeNumericSum = -1;
    EXPECT_EQ(AttitudeTermText(&attitude, false, &manager), u"2"_qs);
    EXPECT_EQ(AttitudeTermText(&attitude, true, &manager), u"○"_qs);
    EXPECT_EQ(AttitudeTermText(&uncounted, false, &manager), QString());
    EXPECT_EQ(AttitudeTermText(&none, true, &manager), QString());
    EXPECT_EQ(AttitudeTermText(&marksOnly, false, &manager), QString()) << "no numbers were given";
    EXPECT_EQ(AttitudeTermText(&marksOnly, true, &manager), u"○"_qs);
    EXPECT_EQ(AttitudeTermText(nullptr, false, &manager), QString());

    const struct {
        int score;
        double rate;
        int level;
        bool marks;
        const char16_t* text;
    } cases[] = {{669, 66.9, 1, false, u"66"}, {669, 66.9, 1, true, u"○"}, {0, 0.0, 4, false, u"0"},
                 {0, 0.0, 4, true, u"×"},      {-1, -1.0, -1, false, u""}, {100, 100.0, 0, false, u"100"}};
    for (const auto& c : cases) {
        _stViewpointTermResult r;
        r.score = c.score;
        r.rate = c.rate;
        r.level = c.level;
        EXPECT_EQ(ViewpointTermText(&r, c.marks, &manager), QString::fromUtf16(c.text)) << c.rate << " " << c.marks;
    }
    EXPECT_EQ(ViewpointTermText(nullptr, false, &manager), QString());
}

TEST(ScoreListCellsTest, NoGradeLeavesTheTallyEmpty) {
    EXPECT_EQ(GradeTallyTexts({0, 0, 0}), (std::vector<QString>{{}, {}, {}}));
    EXPECT_EQ(GradeTallyTexts({0, 2, 0}), (std::vector<QString>{u"0"_qs, u"2"_qs, u"0"_qs}));
}

TEST_F(CClsRepScoreBeanTest, ColumnsComeFromTheGradesUsageTheFirstTimeOnly) {
    open();
    // 教科種類 in ランク order; 生活 is not used in the third grade.
    QStringList names;
    QList<bool> shown;
    for (const ScoreListSubjectColumn& c : bean->columns()) {
        if (c.loaded) {
            names << c.name;
            shown << c.shown;
        }
    }
    EXPECT_EQ(names, (QStringList{u"国語"_qs, u"社会"_qs, u"算数"_qs, u"理科"_qs, u"生活"_qs, u"音楽"_qs}));
    EXPECT_EQ(shown, (QList<bool>{true, true, true, true, false, true}));
    EXPECT_TRUE(context->screen().values.Flag(classcontext::kRowScoreSubjectFlagsSet));

    // The teacher's stored choice wins afterwards.
    context->screen().values.SetFlag(classcontext::kRowScoreSubjectShown + 4, true);
    context->screen().values.SetFlag(classcontext::kRowScoreSubjectShown + 0, false);
    bean->LoadScoreListSubjectColumns();
    EXPECT_FALSE(bean->columns()[0].shown);
    EXPECT_TRUE(bean->columns()[4].shown);
}

TEST_F(CClsRepScoreBeanTest, RowsHoldRatesMarksAndGradesOfEachPeriod) {
    open();
    bean->showMarks = false;
    bean->Build(*manager);

    EXPECT_EQ(layout.periodInitials, (std::vector<QString>{u"1"_qs, u"2"_qs, u"3"_qs, u"年"_qs}));
    EXPECT_EQ(layout.gradeLevels, 3);
    // The default order: the matched subjects, 理科 and 生活 from the fallback records, each with its attitude
    // viewpoint, its term-end viewpoints and the grade.
    QStringList order;
    for (const SupportLinkSubject& s : layout.subjects) {
        order << s.name;
    }
    EXPECT_EQ(order, (QStringList{u"国語"_qs, u"社会"_qs, u"算数"_qs, u"理科"_qs, u"生活"_qs, u"音楽"_qs}));
    const SupportLinkSubject& arithmetic = subject(30);
    ASSERT_EQ(arithmetic.viewpoints.size(), 3u);
    EXPECT_EQ(arithmetic.viewpoints[0].name, u"関意態"_qs);
    EXPECT_EQ(arithmetic.viewpoints[0].code, 301);
    EXPECT_EQ(arithmetic.viewpoints[1].code, 302);
    EXPECT_EQ(arithmetic.viewpoints[2].code, kGradeColumnCode);
    // 理科 has no viewpoint kinds: its attitude falls back on 101.
    EXPECT_EQ(subject(40).viewpoints.front().code, 101);
    EXPECT_FALSE(subject(48).shown);

    // Pupils 0, 2 and 4 in attendance order: 1 moved away and 3 is not on the roster.
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[0].pupil.pupilId, 0);
    EXPECT_EQ(rows.rows[1].pupil.pupilId, 2);
    EXPECT_EQ(rows.rows[2].pupil.pupilId, 4);
    EXPECT_EQ(rows.orderCaption, u"表示順：出席番号順"_qs);

    // Pupil 0: the first term's marks A and A (3 points each) give grade 3; the second term has no mark and no
    // grade, whatever the year says (a term's grade is its own marks', as the grade editor shows it); the year's A
    // and B make 2.5, grade 3, and its attitude mark B shows as ○. The attitude has marks only, no numbers to show.
    EXPECT_EQ(block(0, 30, 0), (QStringList{{}, u"80"_qs, {}, u"3"_qs}));
    EXPECT_EQ(block(0, 30, 1), (QStringList{{}, {}, {}, {}}));
    EXPECT_EQ(block(0, 30, 3), (QStringList{u"○"_qs, u"80"_qs, {}, u"3"_qs}));
    // Pupil 2: the first term's B and C (2 and 1 points) make 1.5, grade 2. The stored grade of 1 stands in the
    // second term, which has its mark.
    EXPECT_EQ(block(1, 30, 0), (QStringList{{}, u"50"_qs, {}, u"2"_qs}));
    EXPECT_EQ(block(1, 30, 1).last(), u"1"_qs);
    // The pupil without scores has no grade and so no tally.
    EXPECT_EQ(block(2, 30, 0), (QStringList{{}, {}, {}, {}}));

    // The first term is current: the subject's grade and the tally (grades 3, 2, 1) follow it.
    EXPECT_EQ(rows.rows[0].subjects[static_cast<size_t>(subjectIndex(30))].currentGrade, u"3"_qs);
    EXPECT_EQ(rows.rows[0].gradeTally, (std::vector<QString>{u"1"_qs, u"0"_qs, u"0"_qs}));
    EXPECT_EQ(rows.rows[1].gradeTally, (std::vector<QString>{u"0"_qs, u"1"_qs, u"0"_qs}));
    EXPECT_EQ(rows.rows[2].gradeTally, (std::vector<QString>{{}, {}, {}}));
    context->screen().setCurrentTermPosition(1);
    bean->Build(*manager);
    EXPECT_EQ(rows.rows[1].gradeTally, (std::vector<QString>{u"0"_qs, u"0"_qs, u"1"_qs}));

    // Marks in place of numbers.
    bean->showMarks = true;
    bean->Build(*manager);
    EXPECT_EQ(block(0, 30, 0), (QStringList{u"◎"_qs, u"◎"_qs, {}, u"3"_qs}));
    EXPECT_EQ(block(1, 30, 0), (QStringList{u"○"_qs, u"△"_qs, {}, u"2"_qs}));
}

TEST_F(CClsRepScoreBeanTest, ATwoTermClassRunsFirstHalfSecondHalfYear) {
    open();
    context->screen().header.termDivision = 2;
    context->screen().fullTerms = {{0, u"年間"_qs}, {4, u"前期"_qs}, {5, u"後期"_qs}};
    EXPECT_EQ(bean->PeriodCodes(), (std::vector<int>{4, 5, 0}));
    bean->Build(*manager);
    EXPECT_EQ(layout.periodInitials, (std::vector<QString>{u"前"_qs, u"後"_qs, u"年"_qs}));
    EXPECT_EQ(rows.rows.front().subjects.front().periods.size(), 3u);
}

TEST_F(CClsRepScoreBeanTest, TheMergedViewpointsStayTheLists) {
    open();
    const std::vector<_stViewpointListEntry> before = cache->viewpointList();
    const std::vector<_stViewpointListEntry> merged = bean->MergeCacheViewpoints();
    bean->Build(*manager);
    // The cache keeps its own list for the other reports.
    ASSERT_EQ(cache->viewpointList().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(cache->viewpointList()[i].viewpoint, before[i].viewpoint);
    }
    // 国語 and 算数 from the cache, then 話・聞 is the cache's; no attitude viewpoint joins the list.
    QStringList codes;
    for (const _stViewpointListEntry& e : merged) {
        codes << QString::number(e.subject) + u':' + QString::number(e.viewpoint);
    }
    EXPECT_EQ(codes, (QStringList{u"10:102"_qs, u"30:302"_qs})) << codes.join(u' ').toStdString();
}

TEST_F(CClsRepScoreBeanTest, TheOrderIsSavedAndReadBack) {
    open();
    bean->Build(*manager);
    std::swap(layout.subjects[0], layout.subjects[2]);
    layout.subjects[0].viewpoints[0].shown = false;
    ASSERT_TRUE(bean->SaveSupportLinkOrder());
    const QStringList subjects = savedRows(u"校務支援連携教科"_qs);
    ASSERT_EQ(subjects.size(), 6);
    EXPECT_EQ(subjects[0], u"30,算数,1,1|30"_qs);
    EXPECT_EQ(subjects[2], u"10,国語,1,3|10"_qs);
    EXPECT_EQ(savedRows(u"校務支援連携観点"_qs).first(), u"301,30,関意態,0,1|301,30"_qs);

    // A new list reads the saved order.
    ScoreListLayout other;
    bean->SetOutput(&other, &rows, &flags);
    bean->Build(*manager);
    ASSERT_EQ(other.subjects.size(), layout.subjects.size());
    EXPECT_EQ(other.subjects[0].code, 30);
    EXPECT_FALSE(other.subjects[0].viewpoints[0].shown);
    EXPECT_EQ(other.subjects[0].viewpoints.size(), 3u);
}

TEST_F(CClsRepScoreBeanTest, AFailedSaveIsToldAndKeepsTheArchive) {
    open();
    bean->Build(*manager);
    NoticeRecorder notices;
    const QStringList before = savedRows(u"校務支援連携教科"_qs);
    {
        const store::ScopedStoreFault failing(
            Failing({store::StoreWrite::Save, context->archivePath(), u"class.xml"_qs}));
        EXPECT_FALSE(bean->SaveSupportLinkOrder());
    }
    EXPECT_FALSE(notices.texts().isEmpty());
    EXPECT_EQ(savedRows(u"校務支援連携教科"_qs), before);
}

}  // namespace
}  // namespace tests
