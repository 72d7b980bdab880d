// The grades and totals of the guidance record, the transcript and the yearly results worked out by hand.

#include "classcontext/ClassRecords.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/GuidePeriodGrades.h"
#include "records/data/RecordGrades.h"
#include "tests/classdata/FixtureClass.h"

#include <gtest/gtest.h>

#include <set>

namespace tests {
namespace {

using records::_stIndPointResult;

// The rows made by result() and the grades stored by hand share this pupil, so a stored grade and
// the marks it competes with belong together.
const int kPupil = 0;

// Each test calls open() itself, because the number of levels and the stored grades differ between
// tests and even between cases; before that `grades` is null. The manager holds the thresholds and
// grades loaded from one class, so open() makes a new manager along with a new class.
class RecordGradesTest : public OpenClassTest {
protected:
    // Grade thresholds 1.5 and 2.5 for three grade levels (selected), 1.5 to 4.5 for five; grades set by hand.
    void open(int classLevels, const QString& manualGrades = {}) {
        FixtureClassOptions o;
        o.evaluationLevels = classLevels;
        // Both sets of minimums are stored, so one class can be asked for grades on three levels
        // and on five. They start at grade 2, as grade 1 needs no minimum; three levels use two of
        // the four slots and leave the others at 0.0.
        o.extraTables = FixtureTable(u"指導要録評価段階"_qs,
                                     GuideLevelRow(3, {u"1.5"_qs, u"2.5"_qs, u"0.0"_qs, u"0.0"_qs}, true) +
                                         GuideLevelRow(5, {u"1.5"_qs, u"2.5"_qs, u"3.5"_qs, u"4.5"_qs}, false)) +
                        FixtureTable(u"指導要録評定"_qs, manualGrades);
        openClass(o);
        grades = std::make_unique<evaluation::CGuideRepEvaluationMgr>(context.get());
        grades->LoadLevels();
        grades->LoadGrades();
    }
    void TearDown() override {
        // The manager was built on the context's raw pointer, so it is let go before the base
        // class tears down what the test opened.
        grades.reset();
        OpenClassTest::TearDown();
    }

    // The defaults make a row with a mark but no points, which is enough for the tests of grades.
    // `rated` is stored as hasOpinion; the yearly totals test passes false for a row that brings
    // full marks but no score.
    static _stIndPointResult result(int subject, int viewpoint, int period, const QString& mark, int score = -1,
                                    int fullMarks = 0, bool rated = false) {
        _stIndPointResult r;
        r.subjectCode = subject;
        r.pupilId = kPupil;
        r.viewpointCode = viewpoint;
        r.period = period;
        r.mark = mark;
        r.score = score;
        r.fullMarks = fullMarks;
        r.hasOpinion = rated;
        return r;
    }
    // Groups the rows under their viewpoint code, the form the records functions take; rows of one
    // viewpoint (year and terms) keep the order in which they were given.
    static records::PupilViewpointResults byViewpoint(const std::vector<_stIndPointResult>& rows) {
        records::PupilViewpointResults out;
        for (const _stIndPointResult& r : rows) {
            out[r.viewpointCode].push_back(r);
        }
        return out;
    }

    std::unique_ptr<evaluation::CGuideRepEvaluationMgr> grades;
};

// On five class levels A B B is 5 + 4 + 4 = 13 over 3, or 4.33, which reaches 3.5 but not 4.5:
// grade 4. On three grade levels the mean is scaled by 3/5 to 13/5 = 2.6, past 2.5: grade 3. C C
// of a three-level class has the mean 1, scaled by 5/3 to 1.67: grade 2. Marks that count for
// nothing leave the fraction 0/0, and the sheet shows "-" instead of a grade.
TEST_F(RecordGradesTest, GuidanceSheetGradesFromTheYearMarks) {
    struct Case {
        int classLevels;
        QStringList yearMarks;
        int gradeLevels;
        common::ExactFraction average;
        QString grade;
    };
    const Case cases[] = {
        {5, {u"A"_qs, u"B"_qs, u"B"_qs}, 5, {13, 3}, u"4"_qs},
        {5, {u"A"_qs, u"B"_qs, u"B"_qs}, 3, {13, 5}, u"3"_qs},
        {3, {u"C"_qs, u"C"_qs}, 5, {5, 3}, u"2"_qs},
        {5, {u"-"_qs, u"A"_qs}, 5, {5, 1}, u"5"_qs},  // "-" is not counted
        {5, {u"-"_qs, u"Z"_qs}, 5, {0, 0}, u"-"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yearMarks.join(u',').toStdString() + " on " + std::to_string(c.gradeLevels));
        open(c.classLevels);
        evaluation::_stEvalPointTotal total;
        // The class's levels decide what a letter is worth (A is 5 on five levels, 3 on three), so
        // they are set before the marks go in.
        total.levels = c.classLevels;
        for (const QString& mark : c.yearMarks) {
            records::AddGuideYearMark(total, mark);
        }
        // Compared as a fraction, so a scaled mean such as 13/5 is checked without any rounding.
        EXPECT_EQ(total.ScaledMean(evaluation::kGuideYear, c.gradeLevels), c.average);
        // This class has no grades set by hand, so allowing them with the last argument changes
        // nothing and the earned grade comes out.
        EXPECT_EQ(records::GuideGradeText(records::GuideSheetGrade(*grades, kPupil, 10, total, c.gradeLevels, true)),
                  c.grade);
    }
}

// A mean of marks exactly on a typed minimum earns that grade, on the guidance record's mean and on the grade the
// transcript and the class list work out from the marks alike.
TEST_F(RecordGradesTest, AMeanExactlyOnATypedMinimumEarnsItsGrade) {
    // The minimums are doubles, and values like 2.8 or 1.6 have no exact binary form, while the
    // mean is a ratio of whole numbers. A plain floating-point comparison could put 8 / 3 × 3 / 5
    // just under 1.6 and lose the grade.
    struct Case {
        int classLevels;
        QStringList yearMarks;
        int gradeLevels;
        std::vector<double> minimums;  // as typed, grade 2 first
        int grade;
    };
    const Case cases[] = {
        // 3 3 3 3 2: 14 / 5 = 2.8.
        {3, {u"A"_qs, u"A"_qs, u"A"_qs, u"A"_qs, u"B"_qs}, 3, {1.5, 2.8}, 3},
        // 2 2 1 1 1: 7 / 5 = 1.4.
        {3, {u"B"_qs, u"B"_qs, u"C"_qs, u"C"_qs, u"C"_qs}, 3, {1.4, 2.5}, 2},
        // 5 2 1 on three grade levels: 8 / 3 × 3 / 5 = 1.6.
        {5, {u"A"_qs, u"D"_qs, u"E"_qs}, 3, {1.6, 2.5}, 2},
        // 4 4 3 3 3 3 on three grade levels: 20 / 6 × 3 / 5 = 2.0.
        {5, {u"B"_qs, u"B"_qs, u"C"_qs, u"C"_qs, u"C"_qs, u"C"_qs}, 3, {1.5, 2.0}, 3},
        // 5 5 5 5 4: 24 / 5 = 4.8.
        {5, {u"A"_qs, u"A"_qs, u"A"_qs, u"A"_qs, u"B"_qs}, 5, {1.5, 2.5, 3.5, 4.8}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yearMarks.join(u',').toStdString() + " on " + std::to_string(c.gradeLevels));
        open(c.classLevels);
        // Replaces the minimums loaded from the class for this number of grade levels, so it has
        // to come before either grade is asked for.
        grades->SetLevelThresholds(c.minimums, c.gradeLevels);
        evaluation::_stEvalPointTotal total;
        total.levels = c.classLevels;
        std::vector<int> points;
        for (const QString& mark : c.yearMarks) {
            records::AddGuideYearMark(total, mark);
            // The same marks as bare points: GuideSheetGrade works from the running total,
            // GradeFromValues from a list of points.
            points.push_back(total.MarkPoints(mark));
        }
        EXPECT_EQ(records::GuideSheetGrade(*grades, kPupil, 10, total, c.gradeLevels, false), c.grade);
        EXPECT_EQ(grades->GradeFromValues(points), c.grade);
        // One step below the minimum's mean stays a grade lower.
        points.back() -= 1;
        // 3 3 3 3 1 is 13 / 5 = 2.6, under 2.8, so grade 2. In the cases that end on a 1 the last
        // value falls to 0 and still counts in the divisor: 2 2 1 1 0 is 6 / 5 = 1.2, under 1.4,
        // where leaving the 0 out would give 6 / 4 = 1.5 and keep grade 2.
        EXPECT_EQ(grades->GradeFromValues(points), c.grade - 1);
    }
}

TEST_F(RecordGradesTest, AManualYearGradeWinsOnlyWithACountedMark) {
    // Grade 2 is stored for subject 10 in period 0, the year. The A added below would earn 5, so a
    // 2 can only be the stored grade.
    open(5, GuideGradeRow(10, kPupil, 0, 2));
    evaluation::_stEvalPointTotal total;
    total.levels = 5;
    EXPECT_EQ(records::GuideSheetGrade(*grades, kPupil, 10, total, 5, true), std::nullopt) << "no counted mark: \"-\"";
    records::AddGuideYearMark(total, u"A"_qs);
    EXPECT_EQ(records::GuideSheetGrade(*grades, kPupil, 10, total, 5, true), 2);
    // With the last argument false the stored 2 is passed over, and 5 / 1 reaches the 4.5 of grade
    // 5.
    EXPECT_EQ(records::GuideSheetGrade(*grades, kPupil, 10, total, 5, false), 5) << "a new threshold regrades";
}

// A grade set by hand stands for the marks of its period: the transcript, the guidance record, the class score list
// and the grade editor show it only where the period has a counted mark, and show nothing where it has none.
TEST_F(RecordGradesTest, AStoredGradeShowsOnEverySheetOnlyWithACountedMarkOfItsPeriod) {
    // Each stored grade differs from what the marks would earn, which shows where a grade came
    // from: A A would earn 3 where 1 is stored for the year, and the C of term 2 would earn 1
    // where 3 is stored.
    open(3, GuideGradeRow(10, kPupil, 0, 1) + GuideGradeRow(10, kPupil, 2, 3));
    struct Case {
        const char* what;
        int period;
        QStringList marks;  // the period's marks
        std::optional<int> grade;
    };
    const Case cases[] = {
        {"year marks: the stored year grade", evaluation::kGuideYear, {u"A"_qs, u"A"_qs}, 1},
        {"no year mark counts: no grade, stored or not", evaluation::kGuideYear, {u"-"_qs, QString()}, std::nullopt},
        {"no year mark at all", evaluation::kGuideYear, {}, std::nullopt},
        {"term 2 marks: its stored grade", evaluation::kGuideTerm2, {u"C"_qs}, 3},
        {"term 2 without a counted mark", evaluation::kGuideTerm2, {u"X"_qs}, std::nullopt},
        {"term 1 has none stored: earned", evaluation::kGuideTerm1, {u"C"_qs, u"C"_qs}, 1},
    };
    for (const Case& c : cases) {
        evaluation::_stEvalPointTotal total;
        total.levels = 3;
        std::vector<int> points;
        for (const QString& mark : c.marks) {
            // Marks without points ("-", an empty one, "X") are neither summed nor counted, so a
            // period made of them alone looks the same as one with no marks.
            if (const int p = total.MarkPoints(mark); p > 0) {
                points.push_back(p);
                if (c.period == evaluation::kGuideYear) {
                    total.yearSum += p;
                    ++total.yearCount;
                } else {
                    // Terms are numbered from 1 and the arrays from 0, so term 2 goes to slot 1;
                    // the year has a sum and a count of its own.
                    total.termSum[static_cast<size_t>(c.period - 1)] += p;
                    ++total.termCount[static_cast<size_t>(c.period - 1)];
                }
            }
        }
        EXPECT_EQ(evaluation::PeriodGrade(*grades, total, kPupil, 10, c.period, 3), c.grade)
            << "score list and editor: " << c.what;
        // GuideSheetGrade and TranscriptGrade take no period and speak for the year alone, so the
        // term cases end with PeriodGrade.
        if (c.period != evaluation::kGuideYear) {
            continue;
        }
        EXPECT_EQ(records::GuideSheetGrade(*grades, kPupil, 10, total, 3, true), c.grade) << "guidance: " << c.what;
        EXPECT_EQ(records::TranscriptGrade(*grades, kPupil, 10, points, 3), c.grade) << "transcript: " << c.what;
    }
}

TEST_F(RecordGradesTest, TranscriptSumsEachSubjectOverTheWholeWalk) {
    // 5 lies above the three grade levels asked for below, so it cannot be mistaken for an earned
    // grade: 算数's single C would earn 1.
    open(3, GuideGradeRow(30, kPupil, 0, 5));
    // 国語's codes 101 and 501 stand apart, 算数's 301 between them.
    const auto results =
        byViewpoint({result(10, 101, 0, u"A"_qs), result(10, 101, 1, u"C"_qs), result(30, 301, 0, u"C"_qs),
                     result(10, 501, 0, u"C"_qs), result(10, 105, 0, u"A"_qs), result(10, 151, 0, u"C"_qs),
                     result(20, 201, 0, u"A"_qs), result(40, 401, 0, u"-"_qs)});
    // 151, a half of 言語, is on the page as well, yet its C must not be counted beside the 105 that
    // already covers it.
    const std::set<int> placed = {101, 105, 151, 301, 401, 501, 201};
    const auto shown = [&](const _stIndPointResult& r) { return r.subjectCode != 20 && placed.count(r.viewpointCode); };

    // 言語 counts once whether the page shows its halves beside it or not: the grade is the class's one figure.
    const auto separate = records::TranscriptYearPoints(results, shown, 3);
    EXPECT_EQ(separate.at(10), (std::vector<int>{3, 3, 1})) << "101 A, 105 A, 501 C; 151 and term marks left out";
    EXPECT_EQ(separate.count(20), 0u) << "not ticked";
    EXPECT_TRUE(separate.at(40).empty()) << "listed without points";

    // (3 + 3 + 1) / 3 = 2.33 → 2, where the last run alone (C) would give 1.
    EXPECT_EQ(records::TranscriptGradeText(records::TranscriptGrade(*grades, kPupil, 10, separate.at(10), 3)),
              u"２"_qs);
    EXPECT_EQ(records::TranscriptGradeText(records::TranscriptGrade(*grades, kPupil, 30, separate.at(30), 3)), u"５"_qs)
        << "the stored year grade wins";
    // An empty list of points gives no grade, which the transcript writes as "-"; the grades
    // themselves are written in full-width digits.
    EXPECT_EQ(records::TranscriptGradeText(records::TranscriptGrade(*grades, kPupil, 40, separate.at(40), 3)), u"-"_qs);
}

TEST_F(RecordGradesTest, YearlySubjectTotalIsTheSameWithAndWithoutMerge) {
    open(3);
    // Gives the check a name besides the codes: 101 carries 関意態, 国語's attitude name. Its 80 of 100
    // would show at once in the totals if it were summed.
    const auto attitude = [&](const _stIndPointResult& r) {
        return records::IsAttitudeViewpoint(context->criteria(), r.subjectCode, r.viewpointCode,
                                            r.viewpointCode == 101 ? u"関意態"_qs : u"話・聞"_qs);
    };
    const auto results = byViewpoint({
        result(10, 101, 1, u"A"_qs, 80, 100, true),  // attitude: never summed
        result(10, 102, 1, u"B"_qs, 30, 50, true),
        result(10, 102, 0, u"B"_qs, 30, 50, true),
        result(10, 103, 2, {}, -1, 50, false),  // no rate: its full marks lower the total
        result(10, 105, 1, u"B"_qs, 14, 20, true),
        result(10, 151, 1, u"A"_qs, 8, 10, true),
        result(10, 152, 1, u"C"_qs, 6, 10, true),
        result(30, 301, 1, u"A"_qs, 9, 10, true),
    });
    std::map<int, records::YearSubjectTotal> totals[2];
    for (const bool merged : {false, true}) {
        // The page shows either 言語 (105) or its halves 151 and 152. Merged, the sum is 30 + 14 of
        // 50 + 50 + 20; apart, it is 30 + 8 + 6 of 50 + 50 + 10 + 10; both are 44 of 120. The
        // period 0 row of 102 repeats the term's 30 of 50 and has to stay out, or the viewpoint
        // would count twice.
        const std::set<int> onPage =
            merged ? std::set<int>{101, 102, 103, 105} : std::set<int>{101, 102, 103, 151, 152};
        totals[merged] = records::YearSubjectTotals(
            results, {[](int subject) { return subject == 10; }, [&](int v) { return onPage.count(v) > 0; }, attitude});
    }
    for (const auto& t : totals) {
        ASSERT_EQ(t.size(), 1u) << "算数 not selected";
        EXPECT_EQ(t.at(10).score, 44);
        EXPECT_EQ(t.at(10).fullMarks, 120);
        EXPECT_TRUE(t.at(10).counted);
        // 44 × 100 / 120 is 36.67, and the rate is cut to 36, not rounded.
        EXPECT_EQ(records::YearTotalRate(t.at(10)), 36);
    }

    // Two rows with different limits show which one decides: a rate of 80 is an A by the first row
    // and would miss the 90 of the second. 45 on five levels reaches 40 but not 60, so it is a C.
    // Without rows there is nothing to judge by and the mark is "-".
    const std::vector<records::_stIndYearThreshold> rows = {{0, 80, 60, 40, 20}, {0, 90, 90, 90, 90}};
    struct Case {
        int rate, levels;
        const std::vector<records::_stIndYearThreshold>* rows;
        QString mark;
    };
    for (const Case& c : {Case{10, 3, &rows, u"C"_qs}, Case{10, 5, &rows, u"E"_qs}, Case{45, 5, &rows, u"C"_qs},
                          Case{80, 3, &rows, u"A"_qs}, Case{80, 3, nullptr, u"-"_qs}}) {
        EXPECT_EQ(records::YearTotalMark(c.rate, c.rows, c.levels), c.mark) << c.rate << " on " << c.levels;
    }
    EXPECT_EQ(records::YearTotalRate({0, 5, true}), 0) << "no full marks";
}

TEST_F(RecordGradesTest, AttitudeByTheCriteriaRowElseByName) {
    open(3);
    // The row calls viewpoint 102 関意態 while the caller passes 話・聞, so the two sources disagree and
    // the answer shows which one wins. It goes in at the front, ahead of whatever rows the fixture
    // has.
    context->criteria().insert(context->criteria().begin(),
                               {u"U1"_qs, 102, false, 1, 80, 60, 40, 20, 10, -1, u"関意態"_qs, 10, 0});
    EXPECT_TRUE(records::IsAttitudeViewpoint(context->criteria(), 10, 102, u"話・聞"_qs)) << "the row decides";
    EXPECT_TRUE(records::IsAttitudeViewpoint(context->criteria(), 10, 101, u"関意態"_qs)) << "no row: the name";
    // The name that means attitude depends on the subject: 関意態 counts for 国語 above but not for 英語,
    // where 態度 does.
    EXPECT_FALSE(records::IsAttitudeViewpoint(context->criteria(), 50, 501, u"関意態"_qs)) << "英語's is 態度";
    EXPECT_TRUE(records::IsAttitudeViewpoint(context->criteria(), 50, 504, u"態度"_qs));
}

}  // namespace
}  // namespace tests
