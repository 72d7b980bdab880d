// When the achievement cache reads a class again, and what it hands the report screens.

#include "classdata/DocumentAccess.h"
#include "platform/fs/StoredPath.h"
#include "platform/xml/XPathText.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/XmlTableCursor.h"
#include "tests/reports/class/achievement/AchievementCases.h"
#include "tests/reports/class/achievement/LoaderClass.h"
#include "tests/support/ScriptedPrompter.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

// Screens of the main menu: two that share the cache, the grade list and a score entry screen that do not.
constexpr int kViewpointTotals = 1157;
constexpr int kUnitTotals = 201;
constexpr int kGradeList = 1186;
constexpr int kScoreEntry = 1149;

class AchievementCacheTest : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        openClass(LoaderClass());
    }

    // A score row added to the loaded "class.xml", as an entry screen adds it.
    // The score of the part (ランク 1) written over its row, as the score screen's save does.
    void enterScore(int pupil, const QString& unit, int viewpoint, int score) {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, classArchive, u"class.xml"_qs));
        using platform::xml::attributeCondition;
        const QString part = attributeCondition(u"児童管理番号"_qs, pupil) +
                             attributeCondition(u"単元コード"_qs, unit) +
                             attributeCondition(u"観点コード"_qs, viewpoint) + attributeCondition(u"ランク"_qs, 1);
        ASSERT_TRUE(c.Exists(u"単元別得点"_qs, part));
        ASSERT_TRUE(c.Update(u"得点"_qs, QString::number(score), u"単元別得点"_qs, part));
    }

    // The pupil's result of the unit of 算数 in term 1.
    static _stUnitResult unitResult(CDbClassAchievement& cache, int pupil, const QString& unit) {
        const AchievementCalculator& c =
            cache.ownClass().pupils()[static_cast<size_t>(cache.ownClass().FindPupilById(pupil))].calculator;
        const int index = c.FindUnitResult(30, 1, unit);
        return index < 0 ? _stUnitResult{} : c.unitResults()[static_cast<size_t>(index)];
    }

    ScriptedPrompter prompts;
};

TEST_F(AchievementCacheTest, ScreensThatShareTheCacheReadTheClassOnce) {
    CDbClassAchievement cache(true, context.get());
    cache.PrepareForClassReport();
    cache.OnScreenChanged(kViewpointTotals);
    const std::uint64_t stamp = cache.loadStamp();
    cache.PrepareForClassReport();
    cache.OnScreenChanged(kUnitTotals);
    cache.PrepareForClassReport();
    cache.OnScreenChanged(kViewpointTotals);
    EXPECT_EQ(cache.classDataLoads(), 1);
    EXPECT_EQ(cache.scoreLoads(), 1);
    EXPECT_EQ(cache.loadStamp(), stamp);
    EXPECT_EQ(cache.ownClass().aggregationStamp, stamp);

    // The grade list is not one of them: it reads nothing while the cache is current, and leaves it stale.
    cache.PrepareForClassReport();
    cache.OnScreenChanged(kGradeList);
    EXPECT_EQ(cache.loadStamp(), 0u);
    cache.PrepareForClassReport();
    EXPECT_EQ(cache.classDataLoads(), 2);
    EXPECT_EQ(cache.scoreLoads(), 2);
    EXPECT_GT(cache.loadStamp(), stamp);
}

TEST_F(AchievementCacheTest, RecalculatingAStaleCacheReadsTheScoresEnteredMeanwhile) {
    CDbClassAchievement cache(true, context.get());
    cache.PrepareForClassReport();
    // Pupil 2 is marked absent from U30-2 and the class counts an absence as 0 points: 0, not "no score".
    EXPECT_EQ(unitResult(cache, 2, u"U30-2"_qs).score, 0) << "absent, no score of his own yet";
    // Scores are entered on a screen that does not share the cache, then the tally range is saved there.
    cache.OnScreenChanged(kScoreEntry);
    enterScore(2, u"U30-2"_qs, 302, 35);
    cache.ClearLoadStamp();
    cache.Recalculate();
    EXPECT_EQ(cache.scoreLoads(), 2);
    EXPECT_EQ(unitResult(cache, 2, u"U30-2"_qs).score, 3500);
    EXPECT_DOUBLE_EQ(unitResult(cache, 2, u"U30-2"_qs).rate, 70.0);
    EXPECT_GT(cache.loadStamp(), 0u);
}

TEST_F(AchievementCacheTest, ANewCacheRecalculatesItsModelOnly) {
    CDbClassAchievement cache(false, context.get());
    cache.Recalculate();
    EXPECT_EQ(cache.classDataLoads(), 1);
    EXPECT_EQ(cache.scoreLoads(), 0);
    EXPECT_TRUE(cache.beans().empty());
    // The report opened next finds its class's bean.
    cache.PrepareForClassReport();
    ASSERT_EQ(cache.beans().size(), 1u);
    EXPECT_EQ(cache.scoreLoads(), 1);
    EXPECT_FALSE(cache.ownClass().pupils().empty());
}

TEST_F(AchievementCacheTest, ASavedTallyRangeCountsAtTheNextRecalculation) {
    CDbClassAchievement cache(false, context.get());
    cache.PrepareForClassReport();
    const AchievementCalculator* pupil = &cache.ownClass().pupils()[0].calculator;
    EXPECT_GE(pupil->FindUnitResult(30, 1, u"U30-2"_qs), 0);
    store::XmlTableCursor c;
    ASSERT_TRUE(classdata::OpenDocument(c, classArchive, u"class.xml"_qs));
    ASSERT_TRUE(c.UpdateBool(u"集計使用フラグ"_qs, false, u"単元情報"_qs, u"[@単元コード=\"U30-2\"]"_qs));
    cache.ClearLoadStamp();
    cache.Recalculate();
    pupil = &cache.ownClass().pupils()[0].calculator;
    EXPECT_EQ(pupil->FindUnitResult(30, 1, u"U30-2"_qs), -1);
    // 16 + 24 of 50 in U30-1 alone.
    const int term = pupil->FindSubjectTermResult(30, 1);
    ASSERT_GE(term, 0);
    EXPECT_DOUBLE_EQ(pupil->termResults()[static_cast<size_t>(term)].rate, 80.0);
}

TEST_F(AchievementCacheTest, TheViewpointsOfTheGradeComeWithTheModel) {
    CDbClassAchievement cache(false, context.get());
    cache.PrepareForClassReport();
    ASSERT_EQ(cache.viewpointList().size(), 2u) << "思考 is not used in the third grade, 関意態 is the attitude";
    EXPECT_EQ(cache.viewpointList()[0].viewpoint, 102);
    EXPECT_EQ(cache.viewpointList()[1].name, u"知識"_qs);
    EXPECT_EQ(cache.FindViewpoint(302), 1);
    EXPECT_EQ(cache.FindViewpoint(303), -1);

    // The first run of a subject's entries.
    cache.viewpointList() = {{10, 101, {}}, {10, 102, {}}, {20, 201, {}}, {30, 301, {}},
                             {30, 302, {}}, {30, 303, {}}, {20, 202, {}}};
    EXPECT_EQ(cache.GetViewpointIndices(30), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(cache.GetViewpointIndices(20), (std::vector<int>{2}));
    EXPECT_TRUE(cache.GetViewpointIndices(40).empty());

    // A new model brings its own list again.
    cache.OnScreenChanged(kScoreEntry);
    cache.PrepareForClassReport();
    EXPECT_EQ(cache.viewpointList().size(), 2u);
}

TEST(EvaluationMarkTextTest, LevelsAreMarks) {
    const struct {
        int level;
        QString mark;
    } cases[] = {{-1, {}}, {0, u"A"_qs}, {1, u"B"_qs}, {4, u"E"_qs}, {5, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(EvaluationMarkText(c.level), c.mark) << c.level;
    }
}

TEST_F(AchievementCacheTest, PupilsWithoutARateComeLastInAttendanceOrder) {
    CDbClassAchievement cache(false, context.get());
    ModelCase m;
    m.unit(u"U1"_qs, 30, 1, 1, {{301, 100}}).subjectSetting(30, {0, 1});
    cache.model() = m.build(false);
    cache.beans().push_back(
        MakeBean(cache.model(), m.range(), false,
                 {{}, {{u"U1"_qs, 301, 1, 70}}, {}, {{u"U1"_qs, 301, 1, 90}}, {{u"U1"_qs, 301, 1, 70}}}));
    cache.ownClass().Aggregate(1);
    cache.FillPupilListBySubjectRate(1, 30);
    std::vector<int> order;
    for (const _stPupilRankRow& row : cache.pupilList()) {
        order.push_back(row.identity.attendanceNumber);
        EXPECT_EQ(row.classIndex, -1);
    }
    EXPECT_EQ(order, (std::vector<int>{4, 2, 5, 1, 3}));
    EXPECT_DOUBLE_EQ(cache.pupilList().back().value, -1.0);
    cache.FillPupilList();
    EXPECT_EQ(cache.pupilList().front().identity.attendanceNumber, 1);
}

// A grade total of the open class and class "2", whose archive lies beside it.
class GradeClassesTest : public AchievementCacheTest {
protected:
    void SetUp() override {
        AchievementCacheTest::SetUp();
        m_other = archive(u"class3_2.zip"_qs);
        writeOther(16);
        FixtureClassOptions own = LoaderClass();
        own.gradeTotalRows =
            GradeTotalRow(u"2"_qs, 2, false, platform::fs::toStoredPath(m_other)) + GradeTotalRow(u"1"_qs, 1, true, {});
        openClass(own);
    }

    void writeOther(int firstScore) {
        FixtureClassOptions other = LoaderClass();
        other.className = u"2"_qs;
        // Each class is rated by its own 欠席の扱い: this one leaves absences out, as the cache of the open class does.
        other.absentCountsAsZero = false;
        other.unitScoreRows =
            ScoreRow(0, u"U30-1"_qs, 302, 1, firstScore, 30) + ScoreRow(2, u"U30-1"_qs, 302, 1, 20, 30);
        writeArchive(m_other, {{u"class.xml"_qs, FixtureClassXml(other)}});
    }

    QString m_other;
};

TEST_F(GradeClassesTest, AClassIsReadAgainOnlyWhenItsArchiveChanged) {
    CDbClassAchievement cache(false, context.get());
    cache.PrepareForClassReport();
    cache.OnScreenChanged(1008);
    EXPECT_EQ(cache.PrepareForGradeTotals(), GradeClassesRead::AllRead);
    // The open class once more, since a class report had read it; then the other class.
    EXPECT_EQ(cache.scoreLoads(), 3);
    ASSERT_EQ(cache.beans().size(), 2u);
    EXPECT_EQ(cache.gradeTotals().classList()[0].beanIndex, 0) << "in ランク order";
    EXPECT_EQ(cache.gradeTotals().classList()[1].beanIndex, 1);

    EXPECT_EQ(cache.LoadGradeClasses(), GradeClassesRead::AllRead);
    EXPECT_EQ(cache.PrepareForGradeTotals(), GradeClassesRead::AllRead);
    EXPECT_EQ(cache.scoreLoads(), 3) << "nothing changed";

    writeOther(18);
    EXPECT_EQ(cache.PrepareForGradeTotals(), GradeClassesRead::AllRead);
    EXPECT_EQ(cache.scoreLoads(), 4);
    EXPECT_EQ(cache.beans()[1].pupils()[0].calculator.partScores().at({1, u"U30-1"_qs}).score, 18);

    // A touch of a nanosecond is a change.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(m_other).constData(), &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1'000'000'000;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(m_other).constData(), times, 0), 0);
    EXPECT_EQ(cache.LoadGradeClasses(), GradeClassesRead::AllRead);
    EXPECT_EQ(cache.scoreLoads(), 5);
}

TEST_F(GradeClassesTest, AClassWhoseArchiveIsGoneIsLeftOutOfEveryResult) {
    CDbClassAchievement cache(false, context.get());
    EXPECT_EQ(cache.PrepareForGradeTotals(), GradeClassesRead::AllRead);
    cache.FillGradePupilList();
    EXPECT_EQ(cache.pupilList().size(), 4u);

    // A file gone is a class that cannot be read: reported to the screen that asked, which tells the teacher; the
    // cache itself tells no one.
    ASSERT_TRUE(QFile::remove(m_other));
    EXPECT_EQ(cache.PrepareForGradeTotals(), GradeClassesRead::ClassLeftOut);
    EXPECT_FALSE(cache.beans()[1].dataAvailable);
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messageTexts().join(u'\n').toStdString();
    // Every read that leaves it out reports it again, so every list built from it can say so.
    cache.OnScreenChanged(1008);
    EXPECT_EQ(cache.LoadGradeClasses(), GradeClassesRead::ClassLeftOut);
    cache.gradeTotals().Build(cache.loadStamp(), cache.attitudeCriteria());
    EXPECT_FALSE(cache.beans()[1].dataAvailable);
    cache.FillGradePupilListByAverage({30});
    EXPECT_EQ(cache.pupilList().size(), 2u) << "its pupils are no longer listed";
    const int term = cache.gradeTotals().FindTermResult(30, 1);
    ASSERT_GE(term, 0);
    const CClsRepAchievementBean& own = cache.ownClass();
    EXPECT_DOUBLE_EQ(cache.gradeTotals().termResults()[static_cast<size_t>(term)].average,
                     own.results().termResults[static_cast<size_t>(own.FindTermResult(30, 1))].percentage);
    EXPECT_DOUBLE_EQ(cache.gradeTotals().GradeAverageRate({30}, 1),
                     own.results().termResults[static_cast<size_t>(own.FindTermResult(30, 1))].percentage);

    // Its archive back (a share mounted again), the next read takes it in again, as the archive now holds it.
    writeOther(16);
    EXPECT_EQ(cache.PrepareForGradeTotals(), GradeClassesRead::AllRead);
    EXPECT_TRUE(cache.beans()[1].dataAvailable);
    EXPECT_EQ(cache.beans()[1].pupils()[0].calculator.partScores().at({1, u"U30-1"_qs}).score, 16);
    cache.FillGradePupilListByAverage({30});
    EXPECT_EQ(cache.pupilList().size(), 4u);
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messageTexts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace tests
