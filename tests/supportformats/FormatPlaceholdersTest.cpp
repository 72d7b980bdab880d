// The placeholders of a school-support template against a class of grade 4, class 2, with two pupils whose marks
// differ per term: what each text writes, and which write nothing.

#include "support/FormatPlaceholders.h"
#include "support/JapaneseEra.h"

#include <gtest/gtest.h>

namespace {

using reports::ClsRepChildRow;
using reports::ScoreListLayout;
using reports::ScoreListPeriodBlock;
using reports::ScoreListRows;
using support::PlaceholderSource;
using support::ResolvePlaceholder;

// 国語 with 関意態 and 言語, 算数 with 知・理, each with its terms and the year; pupil p's mark of a viewpoint in
// term t is "<p><t><viewpoint index>", the grade "<p><t>".
struct Fixture {
    ScoreListLayout layout;
    ScoreListRows rows;

    // periods counts the terms plus one for the year, which comes last: 4 for a three-term class,
    // 3 for a two-term one. Blocks follow the order of layout.subjects, and a period's cells the
    // order of that subject's viewpoints.
    explicit Fixture(int periods) {
        // 評定 stands among 国語's viewpoints, so it gets a cell besides the period's grade. For pupil
        // 0 in term 1 the cell is "012" and the grade "01"; the case expecting "01" tells which of
        // them is written.
        layout.subjects = {{{{u"関意態"_qs, 101}, {u"言語"_qs, 105}, {u"評定"_qs, 999}}, u"国語"_qs, 10},
                           {{{u"知・理"_qs, 304}}, u"算数"_qs, 30}};
        for (int p = 0; p < 2; ++p) {
            ClsRepChildRow row;
            // The number starts at 7 to differ from the row index and from the first value: $番号$
            // for index 1 must give 8, not 1 or 2.
            row.pupil = {p + 1, 7 + p, u"児童%1"_qs.arg(p + 1), u"S4%1"_qs.arg(p + 1)};
            for (const auto& subject : layout.subjects) {
                reports::ScoreListSubjectBlock block;
                for (int t = 0; t < periods; ++t) {
                    ScoreListPeriodBlock period;
                    for (size_t v = 0; v < subject.viewpoints.size(); ++v) {
                        // Each arg fills the lowest marker left: p=1, t=1, v=1 goes "1%2%3",
                        // "11%3", "111". The subject is not in the text, so 国語 and 算数 both hold a
                        // "000".
                        period.cells.push_back({u"%1%2%3"_qs.arg(p).arg(t).arg(v), subject.viewpoints[v].code});
                    }
                    period.grade = u"%1%2"_qs.arg(p).arg(t);
                    block.periods.push_back(period);
                }
                row.subjects.push_back(block);
            }
            rows.rows.push_back(row);
        }
    }

    // The source is built from the addresses of this fixture's layout and rows, so the fixture
    // must outlive it. currentTerm counts from 0: 1 in a three-term class is ２学期.
    PlaceholderSource source(int termCount, int currentTerm) const {
        support::PlaceholderClass cls{4, u"2"_qs, u"山田"_qs, termCount, currentTerm, 3, QDate(2019, 9, 2)};
        return {cls, &layout, &rows, u"出席番号順"_qs};
    }
};

struct Case {
    const char* name;
    int termCount;
    int currentTerm;
    const char16_t* text;
    int pupil;
    // nullopt means the placeholder does not resolve; an empty string means it resolves to no
    // text. Comparing optionals keeps the two apart.
    std::optional<QString> expected;
};

TEST(FormatPlaceholders, WriteTheClassPupilAndMarkValues) {
    // Without a dollar at both ends and something between, a text comes back unchanged, while
    // "$未知$" gives nullopt. 1学期 resolves in a two-term class too, but 前期 does not in a three-term
    // one.
    const Case cases[] = {
        {"plain text", 3, 0, u"国語", 0, u"国語"_qs},
        {"a lone dollar sign", 3, 0, u"$", 0, u"$"_qs},
        {"two characters", 3, 0, u"$$", 0, u"$$"_qs},
        {"only a leading dollar", 3, 0, u"$学年", 0, u"$学年"_qs},
        {"unknown", 3, 0, u"$未知$", 0, std::nullopt},
        {"term", 3, 1, u"$学期$", 0, u"＜２学期＞"_qs},
        {"term digit", 2, 1, u"$学期2$", 0, u"2"_qs},
        {"a suffix never changes the term name", 3, 0, u"$学期_2学期$", 0, u"＜１学期＞"_qs},
        {"class and teacher", 3, 0, u"$年組担任$", 0, u"4年2組　担任：山田"_qs},
        {"order", 3, 0, u"$表示順$", 0, u"出席番号順"_qs},
        {"grade", 3, 0, u"$学年$", 0, u"4"_qs},
        {"grade 2", 3, 0, u"$学年2$", 0, u"4年"_qs},
        {"class", 3, 0, u"$組$", 0, u"2"_qs},
        {"class 2", 3, 0, u"$組2$", 0, u"2組"_qs},
        {"grade and class", 3, 0, u"$年組$", 0, u"4－2"_qs},
        {"levels", 3, 0, u"$評価段階$", 0, u"3"_qs},
        {"title, 3 terms", 3, 2, u"$タイトル$", 0, u"全教科通知表成績入力(2019年度 4年2組 3学期)"_qs},
        {"title, 2 terms", 2, 0, u"$タイトル$", 0, u"全教科通知表成績入力(2019年度 4年2組 前期)"_qs},
        {"class number bare", 3, 0, u"$学年組_教科番号$", 0, u"42_0"_qs},
        {"class number one digit", 3, 0, u"$学年組_教科番号7$", 0, u"42_7"_qs},
        {"class number two digits", 3, 0, u"$学年組_教科番号12$", 0, u"42_12"_qs},
        {"pupil number", 3, 0, u"$番号$", 1, u"8"_qs},
        {"pupil name", 3, 0, u"$氏名$", 1, u"児童2"_qs},
        {"pupil code", 3, 0, u"$生徒管理コード$", 0, u"S41"_qs},
        {"pupil beyond the roster", 3, 0, u"$氏名$", 5, std::nullopt},
        {"mark of the current term", 3, 1, u"$国語_言語$", 1, u"111"_qs},
        {"grade of another term", 3, 0, u"$国語_評定_2学期$", 0, u"01"_qs},
        {"first term in a two-term class", 2, 1, u"$算数_知・理_1学期$", 0, u"000"_qs},
        {"second half", 2, 0, u"$国語_関意態_後期$", 1, u"110"_qs},
        {"the year, 3 terms", 3, 0, u"$国語_評定_年間$", 0, u"03"_qs},
        {"the year, 2 terms", 2, 0, u"$国語_評定_年間$", 0, u"02"_qs},
        {"a suffix of the other division", 3, 0, u"$国語_評定_前期$", 0, std::nullopt},
        {"subject not in the list", 3, 0, u"$社会_関意態$", 0, std::nullopt},
        {"viewpoint not in the subject", 3, 0, u"$国語_漢字$", 0, std::nullopt},
        {"unknown viewpoint name", 3, 0, u"$国語_作文$", 0, std::nullopt},
        {"nameless term", 3, 3, u"$学期$", 0, QString()},
    };
    for (const Case& c : cases) {
        // The year's index moves with the term count, so each case builds its own fixture: the
        // year's grade is "03" after three terms and "02" after two.
        const Fixture fixture(c.termCount + 1);
        EXPECT_EQ(ResolvePlaceholder(fixture.source(c.termCount, c.currentTerm), QString::fromUtf16(c.text), c.pupil),
                  c.expected)
            << c.name;
    }
}

TEST(FormatPlaceholders, PupilPlaceholdersOfAClassWithoutPupilsWriteNothing) {
    Fixture fixture(4);
    // The layout keeps 国語 and 言語, so nullopt for the mark below comes from the missing pupil, not
    // from an unknown subject.
    fixture.rows.rows.clear();
    const PlaceholderSource source = fixture.source(3, 0);
    EXPECT_EQ(ResolvePlaceholder(source, u"$氏名$"_qs, 0), std::nullopt);
    EXPECT_EQ(ResolvePlaceholder(source, u"$国語_言語$"_qs, 0), std::nullopt);
    EXPECT_EQ(ResolvePlaceholder(source, u"$学年$"_qs, 0), u"4"_qs);
}

// What the teacher entered, of any term, as against the class's and the pupils' names: a format of these alone has
// nothing to hand out.
TEST(FormatPlaceholders, AMarkOfAPupilIsToldFromHisNameAndTheClass) {
    // 社会 and 体育 are not in the fixture's layout yet count as marks, whereas ResolvePlaceholder
    // gives nullopt for a subject off the list. An unknown viewpoint, a missing dollar or the
    // other division's suffix makes it no mark.
    const struct {
        int termCount;
        const char16_t* text;
        bool mark;
    } cases[] = {
        {3, u"$国語_評定$", true},   {3, u"$国語_関意態_3学期$", true}, {2, u"$算数_知・理_後期$", true},
        {3, u"$社会_関意態$", true}, {3, u"$体育_思・判_年間$", true},  {3, u"$氏名$", false},
        {3, u"$番号$", false},       {3, u"$生徒管理コード$", false},   {3, u"$学年組_教科番号3$", false},
        {3, u"$タイトル$", false},   {3, u"$国語_作文$", false},        {3, u"$国語_評定", false},
        {3, u"国語_評定$", false},   {3, u"$算数_知・理_前期$", false},
    };
    const Fixture fixture(4);
    for (const auto& c : cases) {
        EXPECT_EQ(support::NamesAPupilMark(fixture.source(c.termCount, 0), QString::fromUtf16(c.text)), c.mark)
            << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(FormatPlaceholders, ThePrintDateFollowsTheEraOfTheDay) {
    // The days lie on both sides of two era changes: 1989-01-07 is still 昭和64, the next day 平成元. A
    // first year is written 元; month and day are padded to two digits, the year is not.
    const struct {
        QDate day;
        const char16_t* expected;
    } cases[] = {
        {QDate(2019, 4, 30), u"印刷日：平成31年04月30日"}, {QDate(2019, 5, 1), u"印刷日：令和元年05月01日"},
        {QDate(2020, 1, 6), u"印刷日：令和2年01月06日"},   {QDate(1989, 1, 7), u"印刷日：昭和64年01月07日"},
        {QDate(1989, 1, 8), u"印刷日：平成元年01月08日"},
    };
    Fixture fixture(4);
    for (const auto& c : cases) {
        PlaceholderSource source = fixture.source(3, 0);
        // Replaces the fixture's fixed day in this pass's source only.
        source.cls.today = c.day;
        EXPECT_EQ(ResolvePlaceholder(source, u"$印刷日$"_qs, 0), QString::fromUtf16(c.expected))
            << c.day.toString(Qt::ISODate).toStdString();
    }
}

}  // namespace
