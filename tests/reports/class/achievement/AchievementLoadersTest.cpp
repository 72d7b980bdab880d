// What the cache's loaders read of a class's "class.xml", and what they leave out.

#include "classdata/DocumentAccess.h"
#include "platform/fs/StoredPath.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/CExceptionAppDb.h"
#include "store/XmlTableCursor.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/reports/class/achievement/LoaderClass.h"
#include "tests/support/ScriptedPrompter.h"

#include <optional>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

class AchievementLoadersTest : public OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        openClass(LoaderClass());
    }

    const PupilScoreTable& scoresOf(CDbClassAchievement& cache, int pupilId) {
        return cache.ownClass().calculator(cache.ownClass().FindPupilById(pupilId)).scores();
    }

    ScriptedPrompter prompts;
};

TEST_F(AchievementLoadersTest, TheModelHoldsTheUsedUnitsAndTheirViewpointsButTheAttitude) {
    CDbClassAchievement cache(false, context.get());
    cache.LoadClassDataModel();
    EXPECT_GT(cache.loadStamp(), 0u);
    const ClassDataModel& m = cache.model();

    QStringList groups;
    for (const _stUnitGroup& g : m.unitGroups()) {
        QStringList units;
        for (const _stUsedUnit& u : g.units) {
            units << u.unitCode;
        }
        groups << u"%1/%2: %3"_qs.arg(g.subject).arg(g.term).arg(units.join(u' '));
    }
    EXPECT_EQ(groups, (QStringList{u"10/1: U10-1"_qs, u"10/2: U10-2"_qs, u"30/1: U30-1 U30-2"_qs, u"60/1: U60-1"_qs}));
    const _stUsedUnit& used = m.unitGroups()[2].units[0];
    EXPECT_EQ(used.unitName, u"単元U30-1"_qs);
    EXPECT_EQ(used.weight, 100);
    EXPECT_TRUE(used.scoreInput && used.attitudeInput && used.counted);
    EXPECT_EQ(used.thresholds, (Thresholds{80, 60, 0, 0}));

    // The two sides of U30-1's 知識 are one allotment with the sums and the lower thresholds; attitude rows and
    // the unit outside 単元情報 are not read.
    QStringList allotments;
    for (const _stUnitViewpointRow& row : m.unitViewpoints()) {
        for (const _stUnitViewpoints& unit : row.units) {
            for (const _stViewpointAllot& a : unit.viewpoints) {
                allotments << u"%1/%2 %3 %4: %5 %6 %7"_qs.arg(row.subject)
                                  .arg(row.term)
                                  .arg(unit.unitCode)
                                  .arg(a.viewpoint)
                                  .arg(a.fullMarks)
                                  .arg(a.expected)
                                  .arg(a.thresholds[0]);
            }
        }
    }
    EXPECT_EQ(allotments, (QStringList{u"10/1 U10-1 102: 50 40 40"_qs, u"30/1 U30-1 302: 50 35 70"_qs,
                                       u"30/1 U30-2 302: 50 40 80"_qs}));
    EXPECT_EQ(m.unitViewpoints()[1].units[0].viewpoints[0].thresholds, (Thresholds{70, 50, 30, 10}));

    // Each side is kept as it is for a cache that leaves absent pupils out.
    ASSERT_NE(m.FindPartViewpoint(2, u"U30-1"_qs), nullptr);
    EXPECT_EQ(m.FindPartViewpoint(2, u"U30-1"_qs)->fullMarks, 30);
    EXPECT_EQ(m.FindPartViewpoint(1, u"U99-9"_qs), nullptr);

    // Term-end settings by subject, term and viewpoint; 関意態 is the attitude viewpoint.
    const int row = m.FindTermViewpointRow(30, 1);
    ASSERT_GE(row, 0);
    EXPECT_EQ(m.termViewpoints()[static_cast<size_t>(row)].settings.size(), 3u);
    EXPECT_EQ(m.FindAttitudeEntry(row), m.FindTermViewpointEntry(row, 301));
    EXPECT_EQ(m.FindSubjectEvalTerm(m.FindSubjectEvalRow(10), 2), 2) << "sorted by term";

    CDbClassAchievement counting(true, context.get());
    counting.LoadClassDataModel();
    EXPECT_TRUE(counting.model().partViewpoints().empty());
    EXPECT_GT(counting.loadStamp(), cache.loadStamp()) << "every load a new stamp";
}

TEST_F(AchievementLoadersTest, OnlyListedPupilsGetRowsWithTheirScoresAbsencesAndEvaluations) {
    for (const bool absenceFlag : {true, false}) {
        CDbClassAchievement cache(absenceFlag, context.get());
        cache.LoadClassDataModel();
        cache.EnsureOwnClassBean();
        ASSERT_TRUE(cache.LoadScores(0));
        const CClsRepAchievementBean& bean = cache.ownClass();
        ASSERT_EQ(bean.pupilCount(), 2) << absenceFlag << ": the transferred pupil and the unlisted one have none";
        EXPECT_EQ(bean.pupils()[0].identity.pupilId, 0);
        EXPECT_EQ(bean.pupils()[0].identity.name, u"青木 一郎"_qs);
        EXPECT_EQ(bean.pupils()[0].identity.studentNumber, u"S0"_qs);
        EXPECT_EQ(bean.pupils()[1].identity.pupilId, 2);
        EXPECT_EQ(bean.pupils()[1].identity.attendanceNumber, 3);

        const PupilScoreTable& first = scoresOf(cache, 0);
        if (absenceFlag) {
            // Both sides summed per unit and viewpoint.
            const int record = first.FindUnitRecord(u"U30-1"_qs);
            ASSERT_GE(record, 0);
            EXPECT_EQ(first.unitRecords()[static_cast<size_t>(record)].entries.at(0).points, 40);
        } else {
            // Each side under its part.
            const auto& parts = bean.pupils()[0].calculator.partScores();
            ASSERT_TRUE(parts.contains({1, u"U30-1"_qs}));
            EXPECT_EQ(parts.at({1, u"U30-1"_qs}).score, 16);
            EXPECT_EQ(parts.at({2, u"U30-1"_qs}).score, 24);
            EXPECT_FALSE(bean.pupils()[1].calculator.partScores().contains({1, u"U30-2"_qs})) << "-1 is no score";
        }
        EXPECT_TRUE(scoresOf(cache, 2).ContainsKey(u"U30-2"_qs));
        EXPECT_TRUE(first.absences().empty()) << "欠席フラグ 0 is no absence";

        ASSERT_EQ(first.unitAttitudes().size(), 1u);
        EXPECT_EQ(first.unitAttitudes()[0].mark, u"A"_qs);
        ASSERT_EQ(scoresOf(cache, 2).unitAttitudes().size(), 1u) << "an empty 総評価 is not read";

        // The units entered, by subject, term and code.
        QStringList range;
        for (const _stTallyRangeItem& item : bean.tallyRange()) {
            range << u"%1/%2: %3"_qs.arg(item.subject)
                         .arg(item.term)
                         .arg(QStringList(item.unitCodes.begin(), item.unitCodes.end()).join(u' '));
        }
        EXPECT_EQ(range, (QStringList{u"10/1: U10-1"_qs, u"10/2: U10-2"_qs, u"30/1: U30-1 U30-2"_qs, u"30/2: U30-X"_qs,
                                      u"60/1: U60-1"_qs}));
    }
}

// A score stored twice (the same pupil, unit and part) counts once, by its first row, as every per-pupil figure
// counts it: pupil 0's U30-1 知識 sides stay 16 and 24 under a second 5, and pupil 2's U30-2, whose first row is not
// marked, stays without a score under a second 30.
TEST_F(AchievementLoadersTest, AScoreStoredTwiceCountsOnceByItsFirstRow) {
    FixtureClassOptions o = LoaderClass();
    o.unitScoreRows += ScoreRow(0, u"U30-1"_qs, 302, 1, 5, 30) + ScoreRow(2, u"U30-2"_qs, 302, 1, 30, 30);
    openClass(o);
    for (const bool absenceFlag : {true, false}) {
        SCOPED_TRACE(absenceFlag ? "absences count 0" : "absences left out");
        CDbClassAchievement cache(absenceFlag, context.get());
        cache.LoadClassDataModel();
        cache.EnsureOwnClassBean();
        cache.LoadScores(0);
        const CClsRepAchievementBean& bean = cache.ownClass();
        if (absenceFlag) {
            const PupilScoreTable& first = scoresOf(cache, 0);
            const int record = first.FindUnitRecord(u"U30-1"_qs);
            ASSERT_GE(record, 0);
            EXPECT_EQ(first.unitRecords()[static_cast<size_t>(record)].entries.at(0).points, 40);
            EXPECT_LT(scoresOf(cache, 2).FindUnitRecord(u"U30-2"_qs), 0) << "no points of an unmarked first row";
        } else {
            const auto& parts = bean.pupils()[0].calculator.partScores();
            ASSERT_TRUE(parts.contains({1, u"U30-1"_qs}));
            EXPECT_EQ(parts.at({1, u"U30-1"_qs}).score, 16);
            EXPECT_EQ(parts.at({2, u"U30-1"_qs}).score, 24);
            EXPECT_FALSE(bean.pupils()[1].calculator.partScores().contains({1, u"U30-2"_qs}));
        }
    }
}

TEST_F(AchievementLoadersTest, UnitsAndViewpointsWhoseCodesRunTogetherStayApart) {
    // Unit "1" with viewpoint 23 and unit "12" with viewpoint 3 would be one key as run-together text.
    FixtureClassOptions o = LoaderClass();
    o.extraUnitRows = UnitRow(u"1"_qs, 30, 5, 1, 4) + UnitRow(u"12"_qs, 30, 6, 1, 4);
    o.extraCriteriaRows +=
        CriteriaRow(u"1"_qs, 23, 1, u"知識"_qs, 30, 10) + CriteriaRow(u"12"_qs, 3, 1, u"知識"_qs, 30, 20);
    o.unitScoreRows += ScoreRow(0, u"1"_qs, 23, 1, 5, 30) + ScoreRow(0, u"12"_qs, 3, 1, 7, 30);
    openClass(o);
    CDbClassAchievement cache(true, context.get());
    cache.PrepareForClassReport();
    const ClassDataModel& m = cache.model();
    const int row = m.FindUnitViewpointRow(30, 1);
    const int one = m.FindUnitInViewpointRow(row, u"1"_qs);
    const int twelve = m.FindUnitInViewpointRow(row, u"12"_qs);
    ASSERT_GE(one, 0);
    ASSERT_GE(twelve, 0);
    EXPECT_EQ(m.unitViewpoints()[static_cast<size_t>(row)].units[static_cast<size_t>(one)].viewpoints.at(0).fullMarks,
              10);
    EXPECT_EQ(
        m.unitViewpoints()[static_cast<size_t>(row)].units[static_cast<size_t>(twelve)].viewpoints.at(0).fullMarks, 20);
    const PupilScoreTable& s = scoresOf(cache, 0);
    const int first = s.FindUnitRecord(u"1"_qs);
    const int second = s.FindUnitRecord(u"12"_qs);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(s.unitRecords()[static_cast<size_t>(first)].entries.at(0).points, 5);
    EXPECT_EQ(s.unitRecords()[static_cast<size_t>(second)].entries.at(0).points, 7);
}

TEST_F(AchievementLoadersTest, AClassWithoutUnitAbsencesLoads) {
    FixtureClassOptions o = LoaderClass();
    o.absenceRows.reset();
    openClass(o);
    CDbClassAchievement cache(true, context.get());
    cache.PrepareForClassReport();
    EXPECT_EQ(cache.ownClass().pupilCount(), 2);
    EXPECT_TRUE(scoresOf(cache, 2).absences().empty());
    EXPECT_GT(cache.ownClass().results().termResults.size(), 0u);
}

// The cache shows nothing: the logout message goes up with the failure, for the screen's guard to tell.
TEST_F(AchievementLoadersTest, AnOpenClassThatCannotBeReadLeavesTheCacheStale) {
    // The document's class is "1"; a context naming another one finds no class of its own in it.
    context->screen().classSetting.className = u"9"_qs;
    CDbClassAchievement cache(false, context.get());
    std::optional<store::CExceptionAppDb> failure;
    try {
        cache.PrepareForClassReport();
    } catch (const store::CExceptionAppDb& e) {
        failure = e;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(cache.loadStamp(), 0u) << "though the model was read";
    EXPECT_EQ(cache.classDataLoads(), 1);
    EXPECT_FALSE(cache.ownClass().dataAvailable);
    EXPECT_TRUE(prompts.messages().empty()) << prompts.messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(failure->logoutTold);
    ASSERT_NE(failure->message, nullptr);
    EXPECT_EQ(QString::fromUtf16(failure->message), u"データベースファイルが開けないためログアウトします。"_qs);
}

TEST_F(AchievementLoadersTest, AnotherClassUnderItsNameIsRefusedAndLeftOut) {
    // class3_2.zip holds a class "3": a different class saved under the name the settings give for "2".
    FixtureClassOptions other = LoaderClass();
    other.className = u"3"_qs;
    const QString otherArchive = archive(u"class3_2.zip"_qs);
    writeArchive(otherArchive, {{u"class.xml"_qs, FixtureClassXml(other)}});
    FixtureClassOptions own = LoaderClass();
    own.gradeTotalRows = GradeTotalRow(u"1"_qs, 1, true, {}) +
                         GradeTotalRow(u"2"_qs, 2, false, platform::fs::toStoredPath(otherArchive)) +
                         GradeTotalRow(u"4"_qs, 3, false, u"\\nowhere\\class3_4.zip"_qs, false);
    openClass(own);

    CDbClassAchievement cache(false, context.get());
    EXPECT_EQ(cache.PrepareForGradeTotals(), GradeClassesRead::ClassLeftOut);
    ASSERT_EQ(cache.beans().size(), 2u) << "a class not taking part gets no bean";
    EXPECT_EQ(cache.beans()[1].className(), u"2"_qs);
    EXPECT_EQ(cache.beans()[1].archivePath(), otherArchive);
    EXPECT_FALSE(cache.beans()[1].dataAvailable);
    EXPECT_TRUE(prompts.messages().empty()) << "the screen that asked tells the teacher";
    ASSERT_EQ(cache.gradeTotals().classList().size(), 2u);
    EXPECT_EQ(cache.gradeTotals().classList()[1].position, 1);
    // The grade is the open class alone: its rate, whose whole part the class prints.
    const int term = cache.gradeTotals().FindTermResult(30, 1);
    ASSERT_GE(term, 0);
    EXPECT_EQ(
        static_cast<int>(cache.gradeTotals().termResults()[static_cast<size_t>(term)].average),
        cache.ownClass().results().termResults[static_cast<size_t>(cache.ownClass().FindTermResult(30, 1))].percentage);
}

// The grade total compares its classes over the tally range set for it, the open class's: U30-2 unticked there
// leaves every class's U30-2 out, while each class keeps its own weights and thresholds. A unit only the other class
// has keeps its own flag. By hand, 算数 term 1, rates by the parts entered:
//   open class: pupil 0 U30-1 16 + 24 of 50 = 80 %; pupil 2 U30-1 10 of 20 (part 2 blank) = 50 %.
//   class 2: pupil 0 U30-1 40 of 50, U30-2 10 of 50 (left out), U30-3 30 of 50 (its own, counted): 70 of 100, 70 %;
//     pupil 2 U30-1 10 of 20 = 50 %.
//   the grade: (80 + 50 + 70 + 50) / 4 = 62.5 %. Had U30-2 counted in class 2: pupil 0 80 of 150, the grade 59.4 %.
TEST_F(AchievementLoadersTest, TheGradesTallyRangeCountsInEveryClass) {
    FixtureClassOptions other = LoaderClass();
    other.className = u"2"_qs;
    // Rated by its own 欠席の扱い, which leaves absences out as the open class's cache does.
    other.absentCountsAsZero = false;
    other.extraUnitRows = UnitRow(u"U30-3"_qs, 30, 3, 1, 4);
    other.extraCriteriaRows += CriteriaRow(u"U30-3"_qs, 302, 1, u"知識"_qs, 30, 50);
    other.unitScoreRows = ScoreRow(0, u"U30-1"_qs, 302, 1, 16, 30) + ScoreRow(0, u"U30-1"_qs, 302, 2, 24, 30) +
                          ScoreRow(0, u"U30-2"_qs, 302, 1, 10, 30) + ScoreRow(0, u"U30-3"_qs, 302, 1, 30, 30) +
                          ScoreRow(2, u"U30-1"_qs, 302, 1, 10, 30);
    const QString otherArchive = archive(u"class3_2.zip"_qs);
    writeArchive(otherArchive, {{u"class.xml"_qs, FixtureClassXml(other)}});
    FixtureClassOptions own = LoaderClass();
    own.gradeTotalRows = GradeTotalRow(u"1"_qs, 1, true, {}) +
                         GradeTotalRow(u"2"_qs, 2, false, platform::fs::toStoredPath(otherArchive));
    openClass(own);
    const auto tick = [&](bool counted) {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, classArchive, u"class.xml"_qs));
        ASSERT_TRUE(
            c.Update(u"集計使用フラグ"_qs, counted ? u"1"_qs : u"0"_qs, u"単元情報"_qs, u"[@単元コード=\"U30-2\"]"_qs));
    };
    tick(false);

    CDbClassAchievement cache(false, context.get());
    ASSERT_EQ(cache.PrepareForGradeTotals(), GradeClassesRead::AllRead);
    ASSERT_EQ(cache.beans().size(), 2u);
    const CClsRepAchievementBean& second = cache.beans()[1];
    ASSERT_TRUE(second.dataAvailable);
    const auto termOf = [&](const CClsRepAchievementBean& bean, int pupilId) -> std::pair<int, int> {
        const AchievementCalculator& c = bean.pupils()[static_cast<size_t>(bean.FindPupilById(pupilId))].calculator;
        const int t = c.FindSubjectTermResult(30, 1);
        return t < 0 ? std::pair{-1, -1}
                     : std::pair{c.termResults()[static_cast<size_t>(t)].score,
                                 c.termResults()[static_cast<size_t>(t)].fullMarks};
    };
    const auto gradeTerm = [&] {
        const int t = cache.gradeTotals().FindTermResult(30, 1);
        return t < 0 ? -1.0 : cache.gradeTotals().termResults()[static_cast<size_t>(t)].average;
    };
    EXPECT_EQ(termOf(cache.ownClass(), 0), (std::pair{4000, 5000}));
    EXPECT_EQ(termOf(second, 0), (std::pair{7000, 10000})) << "U30-1 and its own U30-3, not U30-2";
    EXPECT_EQ(termOf(second, 2), (std::pair{1000, 2000}));
    const auto hasUnit = [](const CClsRepAchievementBean& bean, const QString& code) {
        return std::any_of(bean.results().unitResults.begin(), bean.results().unitResults.end(),
                           [&](const _stClassUnitResult& u) { return u.unitCode == code; });
    };
    EXPECT_FALSE(hasUnit(second, u"U30-2"_qs));
    EXPECT_TRUE(hasUnit(second, u"U30-3"_qs));
    const int classTerm = second.FindTermResult(30, 1);
    ASSERT_GE(classTerm, 0);
    EXPECT_EQ(static_cast<int>(second.results().termResults[static_cast<size_t>(classTerm)].percentage), 60);
    EXPECT_DOUBLE_EQ(gradeTerm(), 62.5);

    // Ticked again in the open class (its range saved makes the cache stale): the other class, unchanged on disk,
    // counts U30-2 again. Pupil 0 of class 2: 80 of 150, 53.3 %; the grade (80 + 50 + 53.3 + 50) / 4 = 58.3 %.
    tick(true);
    cache.ClearLoadStamp();
    ASSERT_EQ(cache.PrepareForGradeTotals(), GradeClassesRead::AllRead);
    EXPECT_EQ(termOf(cache.beans()[1], 0), (std::pair{8000, 15000}));
    EXPECT_TRUE(hasUnit(cache.beans()[1], u"U30-2"_qs));
    EXPECT_NEAR(gradeTerm(), 58.33, 0.01);
}

}  // namespace
}  // namespace tests
