// What the master-data browser reads of the shipped masters: the cascade's items, the filters and the sentence
// rows of each kind of selection.

#include "masterbrowser/MasterDataQueries.h"
#include "store/CExceptionAppDb.h"
#include "tests/support/FullClass.h"

#include <QSet>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace masterbrowser;

// One folder of shipped masters serves the whole suite: it is built before the first test, checked
// by SetUp ahead of each one and deleted after the last. The tests only query it, so they can run
// in any order. The queries take no folder argument.
class MasterDataQueries : public testing::Test {
protected:
    static void SetUpTestSuite() { s_folder = new FullClassFolder(); }
    static void TearDownTestSuite() {
        // The pointer goes back to null so that nothing dangles if the suite is set up again, as
        // with a repeated run.
        delete s_folder;
        s_folder = nullptr;
    }
    // A fatal failure in SetUp makes gtest skip the test's body, so the bodies need no check of
    // the folder.
    void SetUp() override { ASSERT_TRUE(s_folder->ok()) << s_folder->lastError().toStdString(); }

    // Both filters are empty text, the same value that the item showing all units carries, so the
    // rows are not narrowed. The publisher and the term division keep their defaults; a caller
    // that wants narrower rows sets the filters afterwards.
    static MasterDataSelection recordSelection(int type, int subject, int grade) {
        MasterDataSelection s;
        s.reference = kRecordReference;
        s.sentenceType = type;
        s.subject = subject;
        s.grade = grade;
        s.testKind = 0;
        s.filter1 = FilterValue::Text({});
        s.filter2 = FilterValue::Text({});
        return s;
    }

    static inline FullClassFolder* s_folder = nullptr;
};

TEST(MasterDataTestKind, FollowsTheSubjectAndTheTermDivision) {
    // The division matters by subject: 20, 30 and 40 share kind 3 with three terms, but with two
    // terms 40 gives 5 where the others give 4.
    const struct {
        int subject;
        int threeTerms;
        int twoTerms;
    } cases[] = {{50, 10, 11}, {20, 3, 4}, {30, 3, 4}, {40, 3, 5}, {10, 1, 2}, {60, 1, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetTestKind(c.subject, 3), c.threeTerms) << c.subject;
        EXPECT_EQ(GetTestKind(c.subject, 2), c.twoTerms) << c.subject;
    }
}

TEST_F(MasterDataQueries, TheCascadeOffersWhatTheMastersHold) {
    const std::vector<ComboItem> types = SentenceTypes();
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types.front(), (ComboItem{u"各教科等の学習"_qs, 701}));

    const std::vector<ComboItem> testSubjects = Subjects(kTestReference, 0);
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(testSubjects.empty());
    EXPECT_EQ(testSubjects.front(), (ComboItem{u"国語"_qs, 10}));

    const std::vector<ComboItem> recordSubjects = Subjects(kRecordReference, 701);
    // Three is the two fixed entries checked at the end plus at least one ordinary subject; it
    // also keeps size() - 2, which is unsigned, from wrapping.
    ASSERT_GE(recordSubjects.size(), 3u);
    EXPECT_EQ(recordSubjects[recordSubjects.size() - 2], (ComboItem{u"外国語活動"_qs, kForeignActivitySubject}));
    EXPECT_EQ(recordSubjects.back(), (ComboItem{u"総合的な学習の時間"_qs, kIntegratedStudySubject}));
    EXPECT_TRUE(Subjects(kRecordReference, 703).empty());

    // Subject 0 goes with the types that have no subject and type 0 with the tests. Behaviour
    // (703) offers six grades while other activities (704) offer none, since their sentences do
    // not depend on the grade.
    const struct {
        const char* name;
        int reference;
        int type;
        int subject;
        std::vector<int> grades;
    } grades[] = {
        {"integrated study", kRecordReference, 701, kIntegratedStudySubject, {3, 4, 5, 6}},
        {"foreign activity", kRecordReference, 701, kForeignActivitySubject, {3, 4}},
        {"other activities", kRecordReference, 704, 0, {}},
        {"behaviour", kRecordReference, 703, 0, {1, 2, 3, 4, 5, 6}},
        {"test of 理科", kTestReference, 0, 40, {3, 4, 5, 6}},
        {"test of 英語", kTestReference, 0, 50, {5, 6}},
    };
    for (const auto& c : grades) {
        EXPECT_EQ(Grades(c.reference, c.type, c.subject), c.grades) << c.name;
    }
    const std::vector<ComboItem> publishers = Publishers(10, 3, 1);
    ASSERT_FALSE(publishers.empty());
    EXPECT_EQ(publishers.front().data, 1);
    // A combination without a publisher still gives one item, blank and with kNoPublisher, and not
    // an empty list.
    EXPECT_EQ(Publishers(40, 1, 3), (std::vector<ComboItem>{{QString(), kNoPublisher}})) << "no 理科 in grade 1";
}

TEST_F(MasterDataQueries, TestSentencesOfTheTermEndsAndUnits) {
    MasterDataSelection s;
    s.subject = 10;
    s.grade = 3;
    s.publisher = 1;
    // Kind 2 is what GetTestKind gives for subject 10 with two terms, so it has to agree with the
    // term division set next.
    s.testKind = 2;
    s.termDivision = 2;
    // The number -1 asks for the term ends together: the rows below carry the names of both.
    s.filter1 = FilterValue::Number(-1);
    s.filter2 = FilterValue::Text({});
    const std::vector<FilterItem> filter = Filter1Items(s);
    // Entries 1 and 2 are the term ends, 3 is the item for all units, and the single units start
    // at 4.
    ASSERT_GE(filter.size(), 4u);
    EXPECT_EQ(filter[1].text, u"前期末"_qs);
    EXPECT_EQ(filter[2].text, u"後期末"_qs);
    EXPECT_EQ(filter[3], (FilterItem{u"【単元を全て表示】"_qs, FilterValue::Text({})}));
    EXPECT_GT(filter.size(), 4u) << "the units of the test follow";

    const std::vector<SentenceRow> twoTerms = SentenceRows(s);
    ASSERT_FALSE(twoTerms.empty());
    for (const SentenceRow& row : twoTerms) {
        EXPECT_TRUE(row.name == u"前期末"_qs || row.name == u"後期末"_qs) << row.name.toStdString();
    }
    // With the loop above allowing two names, the first and last row show that both terms are
    // present and that the earlier one leads.
    EXPECT_EQ(twoTerms.front().name, u"前期末"_qs);
    EXPECT_EQ(twoTerms.back().name, u"後期末"_qs);

    s.filter1 = filter[4].data;
    const std::vector<SentenceRow> unit = SentenceRows(s);
    ASSERT_FALSE(unit.empty());
    for (const SentenceRow& row : unit) {
        EXPECT_EQ(row.name, filter[4].text);
        // QString::size counts UTF-16 units, so the limit of 68 is in those units.
        EXPECT_LE(row.sentence.size(), 68);
    }
    for (size_t i = 1; i < unit.size(); ++i) {
        // Marks may start again when the viewpoint changes: 1, 2, 3 and then 1 under another
        // viewpoint passes, while 3 followed by 1 under the same viewpoint fails.
        EXPECT_TRUE(unit[i - 1].viewpoint != unit[i].viewpoint || unit[i - 1].mark <= unit[i].mark)
            << "marks in order within a viewpoint";
    }
}

TEST_F(MasterDataQueries, RecordSentencesOfEachKind) {
    const struct {
        const char* name;
        MasterDataSelection selection;
    } cases[] = {
        {"a subject", recordSelection(701, 30, 4)},
        {"foreign activity", recordSelection(701, kForeignActivitySubject, 3)},
        {"integrated study", recordSelection(701, kIntegratedStudySubject, 5)},
        {"moral", recordSelection(701, 99, 2)},
        {"special activities", recordSelection(702, 0, 1)},
        {"behaviour", recordSelection(703, 0, 6)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Filter1Items(c.selection).empty()) << c.name;
        const std::vector<SentenceRow> rows = SentenceRows(c.selection);
        EXPECT_FALSE(rows.empty()) << c.name;
        QSet<QString> sentences;
        for (const SentenceRow& row : rows) {
            EXPECT_FALSE(row.sentence.isEmpty()) << c.name;
            sentences.insert(row.sentence);
        }
        // The set drops repeats, so ten rows with one sentence twice would give 9 against 10.
        EXPECT_EQ(sentences.size(), static_cast<qsizetype>(rows.size())) << c.name << ": every sentence once";
    }

    MasterDataSelection integrated = recordSelection(701, kIntegratedStudySubject, 5);
    const std::vector<FilterItem> themes = Filter1Items(integrated);
    const std::vector<FilterItem> viewpoints = Filter2Items(integrated);
    ASSERT_GE(themes.size(), 2u);
    ASSERT_GE(viewpoints.size(), 2u);
    // The item's data goes into the selection, and its text is what the rows must show. Both
    // filters are set together, so a row has to satisfy the theme and the viewpoint at once.
    integrated.filter1 = themes[1].data;
    integrated.filter2 = viewpoints[1].data;
    const std::vector<SentenceRow> narrowed = SentenceRows(integrated);
    ASSERT_FALSE(narrowed.empty());
    for (const SentenceRow& row : narrowed) {
        EXPECT_EQ(row.name, themes[1].text);
        EXPECT_EQ(row.viewpoint, viewpoints[1].text);
    }
}

TEST_F(MasterDataQueries, OtherActivitiesListTheSentencesOfEveryGrade) {
    const std::vector<SentenceRow> grade1 = SentenceRows(recordSelection(704, 0, 1));
    const std::vector<SentenceRow> grade6 = SentenceRows(recordSelection(704, 0, 6));
    // Were the sentences listed again for each of six grades, the count would be 216 and not 36.
    EXPECT_EQ(grade1.size(), 36u) << "six items of six sentences, each once";
    // The comparison covers content and order, so the grade in the selection must have no effect
    // at all.
    EXPECT_EQ(grade1, grade6);
    EXPECT_EQ(Filter1Label(recordSelection(704, 0, 1)), u"内容"_qs);
    EXPECT_EQ(Filter1Label(recordSelection(703, 0, 1)), u"項目"_qs);
    EXPECT_FALSE(HasFilter2(recordSelection(703, 0, 1)));
}

}  // namespace
}  // namespace tests
