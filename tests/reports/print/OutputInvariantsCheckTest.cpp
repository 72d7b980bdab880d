// The invariants' checker finds each break a teacher would see on a small sheet, and none on a sound one.

#include "tests/support/OutputInvariants.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

// A sheet of two pupils under 国語: two parts, their total, its rate and its mark, the full marks and the average.
Output SoundSheet() {
    OutputSheet sheet;
    sheet.name = u"国語"_qs;
    sheet.rows = {
        {u"単元別得点集計表【評価設定:A=80%以上,B=60%以上】"_qs, {}, {}, {}, {}, {}, u"4年1組"_qs},
        {u"単元"_qs, u"物語を読もう"_qs, {}, {}, {}, {}, u"関意態"_qs},
        {u"氏名"_qs, u"読む"_qs, u"書く"_qs, u"計"_qs, u"到達度"_qs, u"評価"_qs, {}},
        {u"配点"_qs, u"50"_qs, u"50"_qs, u"100"_qs, {}, {}, {}},
        {u"青木　太郎"_qs, u"40"_qs, u"45"_qs, u"85"_qs, u"85"_qs, u"A"_qs, u"B"_qs},
        {u"井上　次郎"_qs, u"30"_qs, u"20"_qs, u"50"_qs, u"50"_qs, u"C"_qs, u"A"_qs},
        {u"平均"_qs, u"35"_qs, u"32.5"_qs, u"67.5"_qs, u"67.5"_qs, {}, {}},
    };
    // The title merged over the unit's first columns only, as a wide report's title is.
    sheet.merges = {QRect(0, 0, 3, 1), QRect(1, 1, 5, 1), QRect(6, 1, 1, 2)};
    return {u"paper"_qs, {sheet}};
}

OutputExpectations TwoPupils() {
    OutputExpectations expected;
    expected.pupils = {u"青木　太郎"_qs, u"井上　次郎"_qs};
    expected.outsiders = {u"上田　三郎"_qs};
    return expected;
}

bool Breaks(const InvariantReport& report, const QString& invariant) {
    return std::any_of(report.breaks.begin(), report.breaks.end(),
                       [&](const InvariantBreak& b) { return b.invariant == invariant; });
}

TEST(OutputInvariantsCheck, ASoundSheetBreaksNothingAndEveryInvariantLooks) {
    const InvariantReport report = CheckOutput(SoundSheet(), TwoPupils());
    EXPECT_TRUE(report.breaks.empty()) << report.Describe().toStdString();
    for (const QString& invariant : {kEveryPupilOnce, kNoEmptySheet, kWithinFullMarks, kTotalIsSum,
                                     kAverageWithinValues, kRateIsScoreOverFullMarks, kMarkFollowsRate}) {
        EXPECT_GT(report.checked.count(invariant) ? report.checked.at(invariant) : 0, 0) << invariant.toStdString();
    }
}

struct Spoilt {
    const char* name;
    int row;
    int column;
    QString text;
    QString broken;
};

class OutputInvariantsBreak : public testing::TestWithParam<Spoilt> {};

TEST_P(OutputInvariantsBreak, IsFound) {
    const Spoilt& spoilt = GetParam();
    Output output = SoundSheet();
    output.sheets[0].rows[static_cast<size_t>(spoilt.row)][spoilt.column] = spoilt.text;
    const InvariantReport report = CheckOutput(output, TwoPupils());
    EXPECT_TRUE(Breaks(report, spoilt.broken)) << report.Describe().toStdString();
}

INSTANTIATE_TEST_SUITE_P(OnASheet, OutputInvariantsBreak,
                         testing::Values(Spoilt{"ScoreAboveItsFullMarks", 4, 1, u"55"_qs, kWithinFullMarks},
                                         Spoilt{"TotalNotTheSum", 4, 3, u"84"_qs, kTotalIsSum},
                                         Spoilt{"FullMarksNotTheSum", 3, 3, u"150"_qs, kTotalIsSum},
                                         Spoilt{"RateNotScoreOverFullMarks", 5, 4, u"61"_qs, kRateIsScoreOverFullMarks},
                                         Spoilt{"RateAbove100", 4, 4, u"120%"_qs, kRateInRange},
                                         Spoilt{"MarkAgainstItsRate", 5, 5, u"B"_qs, kMarkFollowsRate},
                                         Spoilt{"AverageAboveEveryValue", 6, 1, u"45"_qs, kAverageWithinValues},
                                         Spoilt{"NegativeFigure", 5, 2, u"-5"_qs, kNoNegativeFigure},
                                         Spoilt{"PupilLeftOut", 5, 0, u"-"_qs, kEveryPupilOnce},
                                         Spoilt{"PupilTwice", 5, 0, u"青木　太郎"_qs, kEveryPupilOnce},
                                         Spoilt{"OutsiderShown", 1, 2, u"上田三郎"_qs, kEveryPupilOnce}),
                         [](const testing::TestParamInfo<Spoilt>& info) { return std::string(info.param.name); });

// A pupil absent in a unit has his rate taken over what he sat: above the score over the class's full marks, never
// below it.
TEST(OutputInvariantsCheck, APupilWithGapsMayRateAboveThePrintedFullMarksNeverBelow) {
    OutputExpectations expected = TwoPupils();
    expected.withGaps = {u"井上　次郎"_qs};
    Output above = SoundSheet();
    above.sheets[0].rows[5][4] = u"62.5"_qs;  // 50 of the 80 he sat
    EXPECT_FALSE(Breaks(CheckOutput(above, expected), kRateIsScoreOverFullMarks));
    Output below = SoundSheet();
    below.sheets[0].rows[5][4] = u"40"_qs;
    EXPECT_TRUE(Breaks(CheckOutput(below, expected), kRateIsScoreOverFullMarks));
}

// A sheet that only repeats the headings of the others is found where no pupil is named.
TEST(OutputInvariantsCheck, ASheetOfHeadingsOnlyIsFound) {
    Output output = SoundSheet();
    OutputSheet headings;
    headings.name = u"2"_qs;
    headings.rows = {output.sheets[0].rows[0], output.sheets[0].rows[1], output.sheets[0].rows[2]};
    output.sheets.push_back(headings);
    EXPECT_TRUE(Breaks(CheckOutput(output, TwoPupils()), kNoEmptySheet));
    OutputExpectations none;
    none.layout = PupilLayout::None;
    EXPECT_TRUE(Breaks(CheckOutput(output, none), kNoEmptySheet));
}

// One pupil's sheets of subjects, each a heading over its units, as a per-pupil diagnosis prints them: 国語 whole on
// the first sheet, 算数 begun there and going on to the second; the cells of each sheet as its slice lays them out.
Output PupilSheets(bool repeatHeading, bool headingAtFoot) {
    const QStringList title{u"単元別個人診断表"_qs};
    const QStringList pupil{u"3年1組"_qs, u"1番"_qs, u"青木　太郎"_qs};
    const QStringList japanese{u"国語"_qs, u"配点"_qs, u"得点"_qs, u"評価"_qs};
    const QStringList maths{u"算数"_qs, u"配点"_qs, u"得点"_qs, u"評価"_qs};
    OutputSheet first;
    first.name = u"page 1"_qs;
    first.rows = {title,
                  pupil,
                  japanese,
                  {u"物語を読もう"_qs, u"100"_qs, u"85"_qs, u"A"_qs},
                  {u"漢字の広場"_qs, u"50"_qs, u"40"_qs, u"A"_qs},
                  maths};
    if (!headingAtFoot) {
        first.rows.push_back({u"たし算"_qs, u"100"_qs, u"90"_qs, u"A"_qs});
    }
    OutputSheet second;
    second.name = u"page 2"_qs;
    second.rows = {title, pupil};
    if (repeatHeading) {
        second.rows.push_back(maths);
    }
    if (headingAtFoot) {
        second.rows.push_back({u"たし算"_qs, u"100"_qs, u"90"_qs, u"A"_qs});
    }
    second.rows.push_back({u"ひき算"_qs, u"100"_qs, u"70"_qs, u"B"_qs});
    // The title and the pupil are the print titles every sheet repeats.
    first.bandRows = 2;
    second.bandRows = 2;
    return {u"sheets"_qs, {first, second}};
}

TEST(OutputInvariantsCheck, ABlockGoesOnUnderItsHeadingAndNoHeadingEndsASheet) {
    OutputExpectations expected;
    expected.pupils = {u"青木　太郎"_qs};
    expected.layout = PupilLayout::PerSheet;
    const struct {
        const char* name;
        bool repeatHeading;
        bool headingAtFoot;
        bool continuedWithoutHeading;
        bool footHeading;
    } cases[] = {
        {"the heading shown again", true, false, false, false},
        {"the block goes on without its heading", false, false, true, false},
        {"the heading alone at the foot, shown again", true, true, false, true},
        {"the heading alone at the foot, its units without it", false, true, true, true},
    };
    for (const auto& c : cases) {
        const InvariantReport report = CheckOutput(PupilSheets(c.repeatHeading, c.headingAtFoot), expected);
        EXPECT_EQ(Breaks(report, kContinuedBlockHeaded), c.continuedWithoutHeading) << c.name << "\n"
                                                                                    << report.Describe().toStdString();
        EXPECT_EQ(Breaks(report, kNoHeadingAtFoot), c.footHeading) << c.name << "\n" << report.Describe().toStdString();
        EXPECT_GT(report.checked.at(kNoHeadingAtFoot), 0) << c.name;
    }
}

// A first grade's list with the pupils across: each subject's viewpoint rows, then its 評定 row, crossed out with
// nothing in the pupils' columns (or struck out with a slash, as a form strikes out what a grade has not);
// 国語 and 算数 on the first sheet, 理科 on the second, as the slices lay them out. The 評定 row ends its subject's
// block: it heads nothing, and a sheet that ends with it ends with its subject whole.
TEST(OutputInvariantsCheck, AnEmptyRowOfABlockIsNoHeadingAtTheFoot) {
    for (const QString& struck : {QString(), u"／"_qs}) {
        const QStringList title{u"児童成績一覧表"_qs};
        const QStringList numbers{u"氏名"_qs, u"氏名"_qs, u"1"_qs, u"2"_qs};
        const QStringList names{u"氏名"_qs, u"氏名"_qs, u"青木　太郎"_qs, u"井上　次郎"_qs};
        const auto viewpoint = [](const QString& subject, const QString& name, const QString& first,
                                  const QString& second) {
            return QStringList{subject, name, first, second};
        };
        const auto grade = [&](const QString& subject) { return QStringList{subject, u"評定"_qs, struck, struck}; };
        OutputSheet first;
        first.name = u"page 1 sheet 1"_qs;
        first.bandRows = 3;
        first.rows = {title,
                      numbers,
                      names,
                      viewpoint(u"国語"_qs, u"知識"_qs, u"A"_qs, u"B"_qs),
                      viewpoint(u"国語"_qs, u"思考"_qs, u"B"_qs, u"A"_qs),
                      grade(u"国語"_qs),
                      viewpoint(u"算数"_qs, u"知識"_qs, u"A"_qs, u"A"_qs),
                      grade(u"算数"_qs)};
        OutputSheet second;
        second.name = u"page 1 sheet 2"_qs;
        second.bandRows = 3;
        second.rows = {title, numbers, names, viewpoint(u"理科"_qs, u"知識"_qs, u"C"_qs, u"B"_qs), grade(u"理科"_qs)};
        OutputExpectations expected = TwoPupils();
        expected.outsiders.clear();
        const InvariantReport report = CheckOutput({u"sheets"_qs, {first, second}, false, true}, expected);
        EXPECT_FALSE(Breaks(report, kNoHeadingAtFoot)) << struck.toStdString() << report.Describe().toStdString();
        EXPECT_FALSE(Breaks(report, kContinuedBlockHeaded)) << struck.toStdString() << report.Describe().toStdString();
        EXPECT_TRUE(report.breaks.empty()) << struck.toStdString() << report.Describe().toStdString();
    }
}

// The sheets as the slices lay them out hold parts of the page: two pupils on one, two more and the class's average
// below them on the next. Their layout is checked (no sheet without a pupil), their figures only on the whole page,
// where the average stands beside all four values.
TEST(OutputInvariantsCheck, TheSlicedSheetsAreCheckedForTheirLayoutOnly) {
    const QStringList title{u"単元別得点集計表"_qs, {}, u"4年1組"_qs};
    const QStringList headings{u"氏名"_qs, u"読む"_qs, u"書く"_qs};
    const auto sheet = [&](const QString& name, std::vector<QStringList> rows) {
        OutputSheet s;
        s.name = name;
        s.bandRows = 2;
        s.rows = {title, headings};
        s.rows.insert(s.rows.end(), rows.begin(), rows.end());
        return s;
    };
    const QStringList full{u"配点"_qs, u"50"_qs, u"50"_qs};
    const QStringList aoki{u"青木　太郎"_qs, u"40"_qs, u"45"_qs};
    const QStringList inoue{u"井上　次郎"_qs, u"45"_qs, u"40"_qs};
    const QStringList ueda{u"上田　三郎"_qs, u"20"_qs, u"25"_qs};
    const QStringList okada{u"岡田　四郎"_qs, u"25"_qs, u"20"_qs};
    const QStringList average{u"平均"_qs, u"32.5"_qs, u"32.5"_qs};
    OutputExpectations four;
    four.pupils = {aoki[0], inoue[0], ueda[0], okada[0]};

    const OutputSheet whole = sheet(u"page 1"_qs, {full, aoki, inoue, ueda, okada, average});
    const InvariantReport page = CheckOutput({u"page"_qs, {whole}}, four);
    EXPECT_TRUE(page.breaks.empty()) << page.Describe().toStdString();
    EXPECT_GT(page.checked.at(kAverageWithinValues), 0);

    const OutputSheet first = sheet(u"page 1 sheet 1"_qs, {full, aoki, inoue});
    const OutputSheet second = sheet(u"page 1 sheet 2"_qs, {ueda, okada, average});
    const InvariantReport asPage = CheckOutput({u"sheets"_qs, {first, second}}, four);
    EXPECT_TRUE(Breaks(asPage, kAverageWithinValues)) << "the average read beside two of its values";
    const InvariantReport sliced = CheckOutput({u"sheets"_qs, {first, second}, false, true}, four);
    EXPECT_TRUE(sliced.breaks.empty()) << sliced.Describe().toStdString();
    EXPECT_EQ(sliced.checked.count(kAverageWithinValues), 0u);
    EXPECT_EQ(sliced.checked.at(kNoEmptySheet), 2);

    // A slice of headings and no pupil is still found.
    const OutputSheet empty = sheet(u"page 1 sheet 3"_qs, {});
    const InvariantReport withEmpty = CheckOutput({u"sheets"_qs, {first, second, empty}, false, true}, four);
    EXPECT_TRUE(Breaks(withEmpty, kNoEmptySheet)) << withEmpty.Describe().toStdString();
}

TEST(OutputInvariantsCheck, TheCsvAndTheLaidOutTextAreReadIntoCells) {
    const OutputSheet csv = SheetFromCsv(u"\"氏名\",\"読む\"\r\n\"青木　太郎\",\"4\"\"0\"\r\n,50\r\n"_qs);
    ASSERT_EQ(csv.rows.size(), 3u);
    EXPECT_EQ(csv.rows[1], (QStringList{u"青木　太郎"_qs, u"4\"0"_qs}));
    EXPECT_EQ(csv.rows[2], (QStringList{QString(), u"50"_qs}));
    const std::vector<OutputSheet> pages = SheetsFromLayoutText(u"氏名    読む\n青木 太郎   40\n\f2ページ\n\f"_qs);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].rows[1], (QStringList{u"青木 太郎"_qs, u"40"_qs}));
}

}  // namespace
}  // namespace tests
