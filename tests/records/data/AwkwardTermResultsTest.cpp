// The term viewpoint results of the awkward class (tests/support/FullClass.h), as the program computes them for the
// report screens, against the same results worked out by hand from the class's tables (TermResultsByHand): every
// pupil, subject, viewpoint, term and the year, with the absent pupil, the transferred one, the blank part, the unit
// evaluated before its test and the unit of 重み 200, in two and three terms, three and five levels, 欠席の扱い on
// and off.

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "records/data/TermViewpointComputation.h"
#include "store/XmlTableCursor.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/TermResultsByHand.h"

#include <map>
#include <tuple>

#include <gtest/gtest.h>

namespace tests {
namespace {

struct ResultsVariant {
    const char* name;
    int termDivision;
    int levels;
    bool absentCountsAsZero;
    bool languageMerged;
};

void PrintTo(const ResultsVariant& v, std::ostream* out) {
    *out << v.name;
}

const ResultsVariant kResultsVariants[] = {
    {"ThreeTermsThreeLevels", 3, 3, false, true},
    {"ThreeTermsFiveLevelsAbsentAsZero", 3, 5, true, false},
    {"TwoTermsThreeLevelsAbsentAsZero", 2, 3, true, true},
    {"TwoTermsFiveLevels", 2, 5, false, false},
};

class AwkwardTermResultsTest : public testing::TestWithParam<ResultsVariant> {
protected:
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void TearDown() override { subjectdata::ClearUnitDataCaches(); }
};

TEST_P(AwkwardTermResultsTest, TheProgramsResultsAreTheOnesWorkedOutByHand) {
    const ResultsVariant& v = GetParam();
    ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
    FullClassOptions options = AwkwardClass(v.termDivision, v.levels, v.absentCountsAsZero, v.languageMerged);
    static int classes = 0;
    options.className = u"A"_qs + QString::number(++classes);
    const auto contents = folder().MakeClass(options);
    ASSERT_TRUE(contents) << folder().lastError().toStdString();
    classcontext::CClassContext context;
    ASSERT_TRUE(folder().OpenClass(context, contents->archive));
    subjectdata::ClearUnitDataCaches();
    store::XmlTableCursor cursor;
    ASSERT_TRUE(classdata::OpenDocument(cursor, contents->archive, u"class.xml"_qs));
    const std::vector<records::_stIndTermPointResult> computed =
        records::ComputeTermViewpointResults(context, cursor, false);
    const TermResultsByHand hand(contents->archive);

    using Key = std::tuple<int, int, int, int>;
    std::map<Key, const records::_stIndTermPointResult*> byKey;
    for (const records::_stIndTermPointResult& r : computed) {
        byKey.emplace(Key{r.pupilId, r.subjectCode, r.viewpointCode, r.period}, &r);
    }
    int compared = 0;
    const FigureBlock figures(kFigureSuite, u"期末観点別結果 (records)"_qs, QString::fromLatin1(v.name), compared);
    for (const auto& [key, r] : byKey) {
        const auto& [pupil, subject, viewpoint, period] = key;
        SCOPED_TRACE(testing::Message() << "pupil " << pupil << " subject " << subject << " viewpoint " << viewpoint
                                        << " period " << period);
        const std::optional<HandTermResult> expected = hand.Result(pupil, subject, viewpoint, period);
        ASSERT_TRUE(expected.has_value()) << "a result of no one's work";
        EXPECT_EQ(r->count, expected->count);
        EXPECT_EQ(r->score, expected->score);
        EXPECT_EQ(r->fullMarks, expected->fullMarks);
        EXPECT_EQ(r->rate, expected->rate);
        EXPECT_EQ(r->mark, expected->mark);
        ++compared;
    }
    // Every result with a rate that the hand found, the program has too.
    for (const int pupil : contents->pupilIds) {
        for (const int subject : contents->subjects) {
            for (const auto& [viewpoint, name] : hand.Viewpoints(subject)) {
                for (int period = 0; period <= 5; ++period) {
                    const std::optional<HandTermResult> expected = hand.Result(pupil, subject, viewpoint, period);
                    EXPECT_TRUE(!expected || expected->rate == -1 ||
                                byKey.contains({pupil, subject, viewpoint, period}))
                        << "pupil " << pupil << " subject " << subject << " viewpoint " << viewpoint << " period "
                        << period;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
    std::cout << "[ term results ] " << v.name << ": " << compared << " results compared\n";
}

INSTANTIATE_TEST_SUITE_P(Variants, AwkwardTermResultsTest, testing::ValuesIn(kResultsVariants),
                         [](const testing::TestParamInfo<ResultsVariant>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tests
