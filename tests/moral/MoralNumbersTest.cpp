// The numbers of the per-pupil sheet and the class analysis: codes from answers and points, item scores and
// tendencies, the class's rates, the order of the comment lists and the comments.

#include "moral/MoralAnalysis.h"
#include "moral/TendencyScoring.h"

#include <gtest/gtest.h>

namespace moral {
namespace {

// Answers 1, 2, 3 give understanding 8, 4, 0, the action choice 2, 1, 0 and its sureness 4, 3, 1, as the masters'
// points do.
constexpr std::array<double, 9> kPoints = {8, 4, 0, 2, 1, 0, 4, 3, 1};

std::array<int, kHeartCheckSlots> noAnswers() {
    std::array<int, kHeartCheckSlots> answers;
    answers.fill(kNoAnswer);
    return answers;
}

void answer(std::array<int, kHeartCheckSlots>& answers, int question, int a1, int a2, int a3) {
    answers[static_cast<size_t>(HeartCheckSlot(question, 1))] = a1;
    answers[static_cast<size_t>(HeartCheckSlot(question, 2))] = a2;
    answers[static_cast<size_t>(HeartCheckSlot(question, 3))] = a3;
}

// Question q asks about item q; question 19 about item 21 as well.
MoralPointsTable fixturePoints() {
    MoralPointsTable table;
    for (int q = 1; q <= kMoralQuestions; ++q) {
        MoralQuestionPoints row;
        row.question = q;
        row.items = {q, q == 19 ? kSingleValueItem : -1, -1};
        row.points = kPoints;
        table[static_cast<size_t>(q)] = row;
    }
    return table;
}

TEST(MoralNumbersTest, LessonCodesFromAnswersAndPoints) {
    struct Case {
        const char* name;
        std::array<double, 9> points;
        int a1, a2, a3;
        int understanding, action;
    };
    const Case cases[] = {
        {"answers 2, 1, 3", {1, 2, 3, 1, 2, 3, 0.5, 1, 2}, 2, 1, 3, 2, 2},
        {"1.5 times 1.5 is cut to 2", {1.9, 0, 0, 1.5, 0, 0, 1.5, 0, 0}, 1, 1, 1, 1, 2},
        // The product of the decimals, not of their binary neighbours (0.57 × 100 = 56.99… in double).
        {"0.57 times 100 is 57", {3, 0, 0, 0.57, 0, 0, 100, 0, 0}, 1, 1, 1, 3, 57},
        {"best action, surely", kPoints, 1, 1, 1, 8, 8},
        {"fair action, unsure", kPoints, 2, 2, 3, 4, 1},
        {"no answer to sub-question 3", kPoints, 1, 1, kNoAnswer, 8, -1},
        {"no answers", kPoints, kNoAnswer, kNoAnswer, kNoAnswer, -1, -1},
        // Another tool's values are no answers: a stored 4 would make an action of 16, 200 % of the best 8.
        {"a stored 0 is no answer", kPoints, 0, 0, 2, -1, -1},
        {"a stored 4 is no answer", kPoints, 4, 4, 4, -1, -1},
        {"a stored 4 beside answers leaves its part out", kPoints, 1, 4, 1, 8, -1},
    };
    for (const Case& c : cases) {
        const LessonCodes codes = ComputeLessonCodes(c.points, c.a1, c.a2, c.a3);
        EXPECT_EQ(codes.understanding, c.understanding) << c.name;
        EXPECT_EQ(codes.action, c.action) << c.name;
    }
}

TEST(MoralNumbersTest, ItemScoresAndTendencies) {
    MoralPointsTable points = fixturePoints();
    // Item 7 is asked by questions 3 and 8: the later one wins.
    points[3]->items = {7, -1, -1};
    points[8]->items = {7, -1, -1};
    HeartCheckRecord record;
    record.answers = noAnswers();
    answer(record.answers, 3, 1, 1, 1);
    answer(record.answers, 8, 2, 2, 2);
    answer(record.answers, 19, 3, kNoAnswer, kNoAnswer);
    const std::map<int, ItemScore> scores = ComputeItemScores(record, points);
    EXPECT_EQ(scores.at(7).understanding, 4);
    EXPECT_EQ(scores.at(7).action, 3);
    EXPECT_EQ(scores.at(kSingleValueItem).understanding, 0);
    EXPECT_EQ(scores.at(kSingleValueItem).action, -1);

    const MoralViewpointCounts grade5 = MoralViewpointCountsOfGrade(5);
    const std::vector<HeartCheckWording> wording = {{4, 3, u"○○0"_qs, u"heartcheck_4_3.jpg"_qs, u"わかる。"_qs},
                                                    {0, -1, u"▲"_qs, u"heartcheck_0.jpg"_qs, u"これから。"_qs}};
    const auto tendency = [&](int item, int index) {
        return FindItemTendency(scores, MoralContentItem{item, {}, {}, {}}, index, grade5, wording);
    };
    ASSERT_TRUE(tendency(7, 6));
    EXPECT_EQ(tendency(7, 6)->picture, u"heartcheck_4_3.jpg"_qs);
    // One value is enough at the single-value place only.
    ASSERT_TRUE(tendency(kSingleValueItem, grade5.singleValueIndex()));
    EXPECT_EQ(tendency(kSingleValueItem, grade5.singleValueIndex())->comment, u"これから。"_qs);
    EXPECT_FALSE(tendency(kSingleValueItem, 3));
    // No answers: nothing, not even at the single-value place; a pair without wording: blank.
    EXPECT_FALSE(tendency(1, 0));
    answer(record.answers, 1, 1, 1, 1);
    const std::map<int, ItemScore> more = ComputeItemScores(record, points);
    const auto blank = FindItemTendency(more, MoralContentItem{1, {}, {}, {}}, 0, grade5, wording);
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->picture.isEmpty());
    EXPECT_EQ(MoralViewpointCountsOfGrade(1).singleValueIndex(), 18);
    EXPECT_EQ(MoralViewpointCountsOfGrade(3).singleValueIndex(), 19);
}

TEST(MoralNumbersTest, SheetTexts) {
    EXPECT_EQ(BreakItemName(u"一二三四五六七八九十一二三四"_qs), u"一二三四五六七八九十一二三四"_qs);
    EXPECT_EQ(BreakItemName(u"一二三四五六七八九十一二三四五"_qs), u"\n一二三四五六七八九十一二三四五"_qs);
    EXPECT_EQ(BreakItemName(u"節度、節制を守り自分を大切にする"_qs), u"節度、\n節制を守り自分を大切にする"_qs);
    EXPECT_EQ(ShortenLessonTitle(u"あいうえおかきくけこさしすせそたちつてと"_qs).size(), 20);
    EXPECT_EQ(ShortenLessonTitle(u"あいうえおかきくけこさしすせそたちつてとな"_qs),
              u"あいうえおかきくけこさしすせそたちつて…"_qs);

    const std::vector<MoralContentItem> items = {{1, {}, {}, {}}, {2, {}, {}, {}}};
    const std::vector<MoralMaterialEntry> materials = {{3, {}, u"はしの上"_qs, {}, 1},
                                                       {8, {}, u"ぼくのたから"_qs, {}, 1},
                                                       {12, {}, u"きまり"_qs, {}, 1},
                                                       {20, {}, u"四つ目"_qs, {}, 1}};
    const std::vector<ItemLessonText> lessons = BuildItemLessonTexts(items, materials);
    ASSERT_EQ(lessons.size(), 1u);
    EXPECT_EQ(lessons[0].text, u"3「はしの上」\n8「ぼくのたから」\n12「きまり」"_qs);
}

// A grade-5 analysis over items named 項目1 … 項目22, every question asking about its own item.
MoralAnalysis fixtureAnalysis(std::vector<int> eligible = {}, bool publisher = false) {
    MoralAnalysisMaster master;
    for (int item = 1; item <= kMoralItems; ++item) {
        master.items.push_back({item, u"項目"_qs + QString::number(item)});
        if (!eligible.empty() && std::find(eligible.begin(), eligible.end(), item) == eligible.end()) {
            master.excluded.push_back(item);
        }
    }
    master.points = fixturePoints();
    master.hasPublisher = publisher;
    return MoralAnalysis(5, master);
}

_stMoralAnalysisPupil pupil(int order) {
    _stMoralAnalysisPupil p;
    p.inputOrder = order;
    p.pupilId = order;
    p.answers = noAnswers();
    return p;
}

TEST(MoralNumbersTest, RatesCountEveryAnsweringPupil) {
    MoralAnalysis analysis = fixtureAnalysis();
    std::vector<_stMoralAnalysisPupil> pupils = {pupil(1), pupil(2), pupil(3), pupil(4)};
    // Understanding 8, 8, 4 of item 1; pupil 3 answered lesson 1 alone; pupil 4 nothing.
    answer(pupils[0].answers, 1, 1, 1, 1);
    answer(pupils[1].answers, 1, 1, kNoAnswer, kNoAnswer);
    answer(pupils[2].answers, 1, 2, 2, 1);
    answer(pupils[0].answers, 2, 1, 1, 1);
    answer(pupils[1].answers, 2, 1, 1, 1);
    analysis.SetPupils(pupils);

    analysis.ComputeMoralAnalysis(kMoralGraphPage);
    EXPECT_EQ(analysis.answeredPupils(), 3);
    EXPECT_EQ(analysis.rates()[0][0], 83);  // (100 + 100 + 50) / 3
    EXPECT_EQ(analysis.rates()[0][1], 50);  // (100 + 50) / 3, pupil 2's missing action left out
    // Item 2: pupil 3 left out of the sums but counted in the divisor: 200 / 3, half up.
    EXPECT_EQ(analysis.rates()[1][0], 67);
    EXPECT_EQ(analysis.results().at(3).codes[1][0], -1);

    analysis.ComputeMoralAnalysis(kMoralListPage);
    EXPECT_EQ(UnderstandingMark(analysis.results().at(3).codes[1][0]), u"▲"_qs);
    EXPECT_EQ(ActionMark(analysis.results().at(3).codes[1][1]), u"▲"_qs);
    EXPECT_EQ(ActionMark(analysis.results().at(1).codes[0][1]), u"◎+"_qs);
    // A pupil without any answer shows no marks.
    EXPECT_EQ(UnderstandingMark(analysis.results().at(4).codes[0][0]), QString());
}

// An item's rate is the mean of its codes' percentages (each code × 100 / 8, cut) rounded half up, in whole numbers:
// where the mean is a half or more above a whole it goes up, never down as a cut would take it.
TEST(MoralNumbersTest, ItemRatesRoundTheirMeanHalfUp) {
    struct Answers {
        int a1, a2, a3;
    };
    const struct {
        const char* name;
        std::vector<Answers> pupils;  // their answers to question 1, about item 1
        int understanding, action;
    } cases[] = {
        // 50 / 3 = 16.7
        {"two thirds of a percent go up",
         {{2, kNoAnswer, kNoAnswer}, {3, kNoAnswer, kNoAnswer}, {3, kNoAnswer, kNoAnswer}},
         17,
         0},
        // Actions 1 (12) and 2 (25): 37 / 2 = 18.5
        {"a half goes up", {{1, 2, 3}, {1, 1, 3}}, 100, 19},
        // Actions 8 (100) and 3 (37): 137 / 2 = 68.5
        {"a half over a code cut first", {{1, 1, 1}, {2, 2, 2}}, 75, 69},
        // 100 / 3 = 33.3
        {"a third goes down", {{1, 1, 1}, {3, 3, 3}, {3, 3, 3}}, 33, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoralAnalysis analysis = fixtureAnalysis();
        std::vector<_stMoralAnalysisPupil> pupils;
        for (const Answers& a : c.pupils) {
            pupils.push_back(pupil(static_cast<int>(pupils.size()) + 1));
            answer(pupils.back().answers, 1, a.a1, a.a2, a.a3);
        }
        analysis.SetPupils(pupils);
        analysis.ComputeMoralAnalysis(kMoralGraphPage);
        EXPECT_EQ(analysis.rates()[0][0], c.understanding);
        EXPECT_EQ(analysis.rates()[0][1], c.action);
    }
}

// Values of another tool are no answers: a pupil with a row of 0s and one with 4s count in no divisor and get no
// mark; the one who answered item 1 best and surely has its 100 % and 100 %, and item 2 has no rate.
TEST(MoralNumbersTest, StoredValuesOtherThanAnswersCountAsNoAnswer) {
    MoralAnalysis analysis = fixtureAnalysis();
    std::vector<_stMoralAnalysisPupil> pupils = {pupil(1), pupil(2), pupil(3)};
    answer(pupils[0].answers, 1, 1, 1, 1);
    pupils[1].answers.fill(0);
    pupils[2].answers.fill(4);
    analysis.SetPupils(pupils);

    analysis.ComputeMoralAnalysis(kMoralGraphPage);
    EXPECT_EQ(analysis.answeredPupils(), 1);
    EXPECT_EQ(analysis.rates()[0][0], 100);
    EXPECT_EQ(analysis.rates()[0][1], 100);
    EXPECT_EQ(analysis.rates()[1][0], 0);
    EXPECT_EQ(analysis.rates()[1][1], 0);

    analysis.ComputeMoralAnalysis(kMoralListPage);
    for (const int order : {2, 3}) {
        for (size_t item = 0; item < 2; ++item) {
            EXPECT_EQ(UnderstandingMark(analysis.results().at(order).codes[item][0]), QString()) << order;
            EXPECT_EQ(ActionMark(analysis.results().at(order).codes[item][1]), QString()) << order;
        }
    }
}

TEST(MoralNumbersTest, CommentListsOrderTiesAndStayShort) {
    // Items 3 and 4 are the only eligible ones besides item 21; both at combined rate 50, item 4 spread widely.
    MoralAnalysis analysis = fixtureAnalysis({3, 4, kSingleValueItem});
    std::vector<_stMoralAnalysisPupil> pupils = {pupil(1), pupil(2)};
    for (auto& p : pupils) {
        answer(p.answers, 3, 2, 2, 1);   // 4 and 4: 50 and 50
        answer(p.answers, 19, 1, 1, 1);  // item 21 at 100
    }
    answer(pupils[0].answers, 4, 1, 1, 1);  // 100 and 100
    answer(pupils[1].answers, 4, 3, 3, 3);  // 0 and 0
    analysis.SetPupils(pupils);
    analysis.ComputeMoralAnalysis(kMoralGraphPage);
    analysis.BuildMoralCommentLists();

    EXPECT_EQ(analysis.lowList()[0].item, 4);
    EXPECT_EQ(analysis.lowList()[1].item, 3);
    EXPECT_EQ(analysis.lowList()[2].item, 0);
    EXPECT_EQ(analysis.highList()[0].item, 3);
    EXPECT_EQ(analysis.highList()[1].item, 4);
    // Item 21 is in no list, and picked items never reach the gap list.
    EXPECT_EQ(analysis.gapList()[0].item, 0);
    EXPECT_EQ(analysis.HighComment(),
              u"道徳的価値の理解が高く,道徳的行為の実践意欲が高い内容項目は,「項目3」「項目4」です。\r\n\r\n"_qs);
    EXPECT_EQ(analysis.GapComment(),
              u"道徳的価値の理解が高いのにも関わらず,道徳的行為の実践意欲が低い内容項目は,ありません。\r\n\r\n"_qs);
}

// Two items of the same rates whose pupils' shares are the same, met in another order: their spreads are equal, so
// the item number decides, in the low list the larger first and in the high list the smaller. Worked out in
// floating point the two spreads differ in their last bit, and that noise would decide instead.
TEST(MoralNumbersTest, EqualSpreadsMetInAnotherOrderLeaveTheTieToTheItemNumber) {
    MoralAnalysis analysis = fixtureAnalysis({3, 4});
    struct Answers {
        int a1, a2, a3;
    };
    // Shares (understanding, action): (50, 37), (0, 25), (0, 50), (100, 37), (100, 12), (100, 25) for item 3; the
    // same pairs in another order for item 4.
    const Answers item3[] = {{2, 2, 2}, {3, 1, 3}, {3, 2, 1}, {1, 2, 2}, {1, 2, 3}, {1, 1, 3}};
    const Answers item4[] = {{2, 2, 2}, {3, 1, 3}, {1, 2, 3}, {1, 1, 3}, {1, 2, 2}, {3, 2, 1}};
    std::vector<_stMoralAnalysisPupil> pupils;
    for (int i = 0; i < 6; ++i) {
        pupils.push_back(pupil(i + 1));
        answer(pupils.back().answers, 3, item3[i].a1, item3[i].a2, item3[i].a3);
        answer(pupils.back().answers, 4, item4[i].a1, item4[i].a2, item4[i].a3);
    }
    analysis.SetPupils(pupils);
    analysis.ComputeMoralAnalysis(kMoralGraphPage);
    analysis.BuildMoralCommentLists();
    EXPECT_EQ(analysis.rates()[2], analysis.rates()[3]);
    EXPECT_EQ(analysis.lowList()[0].item, 4);
    EXPECT_EQ(analysis.lowList()[1].item, 3);
    EXPECT_EQ(analysis.highList()[0].item, 3);
    EXPECT_EQ(analysis.highList()[1].item, 4);
}

TEST(MoralNumbersTest, GapListAndTextbookRelation) {
    // Items 1-3 low and 10-12 high fill those lists; items 5 and 9 stay, understood better than acted on.
    MoralAnalysis analysis = fixtureAnalysis({1, 2, 3, 5, 9, 10, 11, 12}, true);
    std::vector<_stMoralAnalysisPupil> pupils = {pupil(1)};
    for (const int q : {1, 2, 3}) {
        answer(pupils[0].answers, q, 3, 3, 3);
    }
    for (const int q : {10, 11, 12}) {
        answer(pupils[0].answers, q, 1, 1, 1);
    }
    answer(pupils[0].answers, 5, 1, 2, 2);
    answer(pupils[0].answers, 9, 1, 3, 1);
    analysis.SetPupils(pupils);
    analysis.ComputeMoralAnalysis(kMoralGraphPage);
    analysis.BuildMoralCommentLists();
    EXPECT_EQ(analysis.gapList()[0].item, 9);
    EXPECT_EQ(analysis.gapList()[1].item, 5);
    EXPECT_EQ(analysis.gapList()[2].item, 0);

    // With a publisher but no material for the items: the lead alone.
    EXPECT_EQ(analysis.FormatTextbookRelation(analysis.gapList()), u"・教科書との関連…"_qs);
    MoralAnalysisMaster master = analysis.master();
    master.materials = {{9, u"にじ\nいろ"_qs}, {9, u"二つ目"_qs}, {5, u"ほし"_qs}};
    MoralAnalysis withMaterials(5, master);
    EXPECT_EQ(withMaterials.FormatTextbookRelation(analysis.gapList()), u"・教科書との関連…「にじいろ」「ほし」"_qs);
    EXPECT_EQ(withMaterials.FormatItemList(analysis.gapList(), false), u"「項目9」「項目5」です。"_qs);
}

TEST(MoralNumbersTest, AClassWithoutAnswersIsToldSoInEveryComment) {
    // No pupil, and pupils who answered nothing: every item ties at 0, and no tie-break may name one.
    for (const size_t pupils : {size_t(0), size_t(3)}) {
        MoralAnalysis none = fixtureAnalysis({}, true);
        std::vector<_stMoralAnalysisPupil> silent;
        for (size_t i = 0; i < pupils; ++i) {
            silent.push_back(pupil(static_cast<int>(i) + 1));
        }
        none.SetPupils(silent);
        none.ComputeMoralAnalysis(kMoralGraphPage);
        none.BuildMoralCommentLists();
        for (const MoralCommentList* list : {&none.highList(), &none.lowList(), &none.gapList()}) {
            for (const MoralCommentEntry& entry : *list) {
                EXPECT_EQ(entry.item, 0) << pupils << " pupils: " << entry.name.toStdString();
            }
        }
        EXPECT_EQ(none.HighComment(),
                  u"道徳的価値の理解が高く,道徳的行為の実践意欲が高い内容項目は,アンケートの回答が入力"
                  u"されていないため,わかりません。"_qs);
        EXPECT_EQ(none.LowComment(),
                  u"道徳的価値の理解が低く,道徳的行為の実践意欲が低い内容項目は,アンケートの回答が入力"
                  u"されていないため,わかりません。"_qs);
        EXPECT_EQ(none.GapComment(),
                  u"道徳的価値の理解が高いのにも関わらず,道徳的行為の実践意欲が低い内容項目は,アンケー"
                  u"トの回答が入力されていないため,わかりません。"_qs);
        EXPECT_EQ(none.BuildViewpointComment(),
                  u"アンケートの回答が入力されていないため,視点による傾向はわかりません。"_qs);
        EXPECT_EQ(none.chart()[3].understanding, 0);
    }
}

TEST(MoralNumbersTest, ViewpointComment) {
    // Every lesson answered at the lowest: all four viewpoints equal, at 0.
    MoralAnalysis flat = fixtureAnalysis();
    std::vector<_stMoralAnalysisPupil> lowest = {pupil(1)};
    for (int q = 1; q <= 20; ++q) {
        answer(lowest[0].answers, q, 3, 3, 3);
    }
    flat.SetPupils(lowest);
    flat.ComputeMoralAnalysis(kMoralGraphPage);
    EXPECT_EQ(flat.BuildViewpointComment(),
              u"道徳的価値の理解や,道徳的行為の実践意欲について, 視点による偏りは見られません。"_qs);

    MoralAnalysis analysis = fixtureAnalysis();
    std::vector<_stMoralAnalysisPupil> pupils = {pupil(1)};
    for (int q = 1; q <= 6; ++q) {
        answer(pupils[0].answers, q, 1, 1, 1);  // A at 100
    }
    answer(pupils[0].answers, 7, 3, 3, 3);
    analysis.SetPupils(pupils);
    analysis.ComputeMoralAnalysis(kMoralGraphPage);
    EXPECT_EQ(
        analysis.BuildViewpointComment(),
        u"全体として「A 主として自分自身に関すること」の意識が高く,「Ｂ 主として人との関わりに関すること」の意識がやや低いようです。"_qs);
    EXPECT_EQ(analysis.chart()[0].understanding, 100);
    EXPECT_EQ(analysis.chart()[0].action, 100);
}

}  // namespace
}  // namespace moral
