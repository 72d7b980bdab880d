// This year's marks of the year comparison come from the class score list's data: they must not depend on how the
// teacher last left that list (numbers instead of marks) or on whether the class shows 国語 with 言語 merged.
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "records/data/TermViewpointComputation.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "totals/CDbYearComparison.h"

#include <gtest/gtest.h>

namespace totals {
namespace {

using namespace yearcomparison;

constexpr int kGrade = 3;
// The places of 漢字 and 言葉 among 国語's items, and of 国語 among the subjects.
constexpr size_t kKanjiItem = 5;
constexpr size_t kWordsItem = 6;
constexpr size_t kJapanese = 0;

// The marks of every pupil and subject; 評定 too unless left out.
std::vector<QStringList> marksOf(const std::vector<YearResults>& results, bool withRatings) {
    std::vector<QStringList> out;
    for (const YearResults& r : results) {
        QStringList row;
        for (size_t s = 0; s < r.year.size(); ++s) {
            const SubjectYear& values = r.year[s];
            const size_t marks = withRatings ? values.size() : kSubjects[s].viewpoints.size();
            for (size_t v = 0; v < marks && v < values.size(); ++v) {
                row << values[v];
            }
        }
        out.push_back(row);
    }
    return out;
}

// Stores how the class shows its score list and 国語, as the screens store them at a logout.
void leaveClassShowing(tests::FullClassFolder& folder, const QString& archive, bool merged, bool numbers) {
    classcontext::CClassContext context;
    ASSERT_TRUE(folder.OpenClass(context, archive));
    context.screen().values.SetNumber(classcontext::kRowScoreShowMarks, numbers ? 0 : 1);
    ASSERT_TRUE(context.SaveScreenSettings());
    store::XmlTableCursor cursor;
    ASSERT_TRUE(cursor.Open(archive, store::classxml::kDocument));
    ASSERT_TRUE(cursor.Update(u"言語と漢字言葉"_qs, merged ? u"1"_qs : u"0"_qs, u"アプリケーション状態"_qs, {}));
    ASSERT_TRUE(cursor.Save());
}

TEST(YearComparisonMarks, TheMarksAreTheSameWhateverTheScoreListShows) {
    records::InstallTermViewpointComputation();
    tests::NoticeRecorder notices;
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    tests::FullClassOptions options;
    options.grade = kGrade;
    options.pupils = 6;
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    const std::vector<YearComparisonClass> classes{{kGrade, u"1"_qs, made->archive}};
    classcontext::CClassContext context;

    leaveClassShowing(folder, made->archive, false, false);
    const std::vector<YearResults> plain = CDbYearComparison(context, classes).LoadClass(classes[0]);
    ASSERT_EQ(plain.size(), 6u);
    int languageParts = 0;
    for (const YearResults& r : plain) {
        languageParts += !r.year[kJapanese][kKanjiItem].isEmpty() + !r.year[kJapanese][kWordsItem].isEmpty();
    }
    ASSERT_GT(languageParts, 0) << "the class has marks of 漢字 and 言葉 to lose";

    const struct {
        const char* name;
        bool merged;
        bool numbers;
    } cases[] = {{"numbers shown", false, true}, {"言語 merged", true, false}, {"both", true, true}};
    for (const auto& c : cases) {
        leaveClassShowing(folder, made->archive, c.merged, c.numbers);
        const std::vector<YearResults> shown = CDbYearComparison(context, classes).LoadClass(classes[0]);
        // A merged class grades 国語 over 言語, as its teacher sees it: only the marks must agree then.
        EXPECT_EQ(marksOf(shown, !c.merged), marksOf(plain, !c.merged)) << c.name;
        EXPECT_TRUE(context.archivePath().isEmpty()) << c.name << ": no class stays open";
    }
    EXPECT_TRUE(notices.texts().isEmpty()) << notices.texts().join(u'|').toStdString();
    classdata::InstallTermViewpointComputation({});
}

}  // namespace
}  // namespace totals
