// The generated classes of the figure comparisons hold every shape they name, as the class's tables show it.

#include "tests/support/ClassTables.h"
#include "tests/support/FullClass.h"
#include "tests/support/MoralAnswerRows.h"
#include "tests/support/MoralPortfolioRows.h"
#include "tests/support/TeacherGradebook.h"
#include "tests/support/TeacherMoral.h"
#include "tests/support/TeacherPortfolio.h"

#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace tests {
namespace {

// Where a unit stands in the year: its term, then its 実施順.
std::pair<int, int> heldAt(const TeacherGradebook& hand, const QString& unit) {
    const TeacherGradebook::Unit* u = hand.unit(unit);
    return u ? std::pair{u->term, u->order} : std::pair{-1, -1};
}

// 児童管理番号 of the pupil of that 得点入力順.
int idOf(const TeacherGradebook& hand, int entryOrder) {
    for (const TeacherGradebook::Pupil& p : hand.roster()) {
        if (p.entryOrder == entryOrder) {
            return p.id;
        }
    }
    return -1;
}

// The class's 期コード of a term pick.
int periodOf(const TeacherGradebook& hand, const TermPick& pick) {
    const std::vector<int> codes = hand.termCodes();
    return codes[static_cast<size_t>(pick.term < 0 ? static_cast<int>(codes.size()) + pick.term : pick.term)];
}

// The rows of a table that belong to the pupil, as (単元コード, the field's text).
std::vector<std::pair<QString, QString>> rowsOf(const QString& archive, const QString& table, int pupil,
                                                const QString& field) {
    std::vector<std::pair<QString, QString>> rows;
    for (const ClassTableRow& row : ReadClassTable(archive, table)) {
        if (row.value(u"児童管理番号"_qs).toInt() == pupil) {
            rows.emplace_back(row.value(u"単元コード"_qs), row.value(field));
        }
    }
    return rows;
}

// The fixed seeds together hold every shape, and set every switch of a class both ways.
TEST(GeneratedClassTest, TheSeedsHoldEveryShape) {
    QStringList every = {u"three terms"_qs,
                         u"two terms"_qs,
                         u"three levels"_qs,
                         u"five levels"_qs,
                         u"absence counts 0"_qs,
                         u"absence left out"_qs,
                         u"言語 merged"_qs,
                         u"言語 apart"_qs,
                         u"a subject of own tests"_qs,
                         u"a blank part"_qs,
                         u"a blank unit"_qs,
                         u"a blank term"_qs,
                         u"a blank subject"_qs,
                         u"a part without 期待得点"_qs,
                         u"a unit without 期待得点"_qs,
                         u"an absence"_qs,
                         u"a term absent"_qs,
                         u"a pupil joined during the year"_qs,
                         u"a pupil left during the year"_qs,
                         u"number 100"_qs,
                         u"numbers out of order"_qs,
                         u"a unit evaluated before scored"_qs,
                         u"thresholds on exact means"_qs,
                         u"weight 0 of a unit"_qs,
                         u"weight 0 of a whole term"_qs,
                         u"weight 50"_qs,
                         u"weight 200"_qs,
                         u"weight out of range"_qs};
    every << MoralAnswerShapes() << MoralPortfolioShapes();
    std::set<QString> held;
    std::set<int> grades;
    // Each pair of the switches in its four settings: (first switch, second switch, first on, second on).
    std::set<std::tuple<int, int, bool, bool>> pairs;
    for (const quint64 seed : FigureSeeds()) {
        const FullClassOptions o = GeneratedClass(seed);
        for (const QString& shape : ShapesOf(o)) {
            held.insert(shape);
        }
        grades.insert(o.grade);
        const bool switches[] = {o.termDivision == 3, o.evaluationLevels == 5, o.absentCountsAsZero, o.languageMerged};
        for (int i = 0; i < 4; ++i) {
            for (int j = i + 1; j < 4; ++j) {
                pairs.emplace(i, j, switches[i], switches[j]);
            }
        }
    }
    for (const QString& shape : every) {
        EXPECT_TRUE(held.contains(shape)) << "no seed makes a class with " << shape.toStdString();
    }
    EXPECT_EQ(pairs.size(), 6u * 4u) << "a pair of switches is never set some way";
    EXPECT_EQ(grades, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

class GeneratedClassShapesTest : public testing::TestWithParam<quint64> {};

TEST_P(GeneratedClassShapesTest, TheTablesHoldEveryShapeTheClassNames) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    const FullClassOptions o = GeneratedClass(GetParam());
    const std::optional<FullClassContents> made = folder.MakeClass(o);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    const TeacherGradebook hand(made->archive);
    ASSERT_TRUE(hand.ok());
    EXPECT_EQ(hand.terms(), o.termDivision);
    EXPECT_EQ(hand.levels(), o.evaluationLevels);
    EXPECT_EQ(hand.absentCountsAsZero(), o.absentCountsAsZero);
    EXPECT_EQ(hand.languageMerged(), o.languageMerged);

    // The numbers as drawn, in the order of entry.
    for (const TeacherGradebook::Pupil& p : hand.roster()) {
        EXPECT_EQ(p.number, o.attendanceNumbers[static_cast<size_t>(p.entryOrder - 1)]);
    }

    // The pupil who left: 転出, rows up to the unit he left after, none later; the one who joined: none before.
    const int leaver = idOf(hand, o.left.front().entryOrder);
    ASSERT_NE(hand.pupil(leaver), nullptr);
    EXPECT_TRUE(hand.pupil(leaver)->transferred);
    const auto leftAt = heldAt(hand, made->leftUnits.front());
    int before = 0;
    for (const auto& [unit, score] : rowsOf(made->archive, u"単元別得点"_qs, leaver, u"得点"_qs)) {
        EXPECT_LE(heldAt(hand, unit), leftAt) << unit.toStdString();
        ++before;
    }
    EXPECT_GT(before, 0);
    const int joiner = idOf(hand, o.joined.front().entryOrder);
    const auto joinedAt = heldAt(hand, made->joinedUnits.front());
    int after = 0;
    for (const QString& table : {u"単元別得点"_qs, u"単元別出欠"_qs, u"単元別関意態総評価"_qs}) {
        for (const auto& [unit, value] : rowsOf(made->archive, table, joiner, u"単元コード"_qs)) {
            EXPECT_GE(heldAt(hand, unit), joinedAt) << table.toStdString() << " " << unit.toStdString();
            ++after;
        }
    }
    EXPECT_GT(after, 0);

    // Blanks of a whole term and of a whole subject: every part of their units not entered and no attitude mark;
    // a blank unit: every part not entered.
    const auto everyScoreBlank = [&](int pupil, int subject, int period, bool attitudeToo) {
        int units = 0;
        std::set<QString> held;
        for (const int term : hand.termCodes()) {
            if (period != 0 && term != period) {
                continue;
            }
            for (const TeacherGradebook::Unit* u : hand.units(subject, term)) {
                held.insert(u->code);
                ++units;
            }
        }
        ASSERT_GT(units, 0);
        int rows = 0;
        for (const auto& [unit, score] : rowsOf(made->archive, u"単元別得点"_qs, pupil, u"得点"_qs)) {
            if (held.contains(unit)) {
                EXPECT_EQ(score, u"-1"_qs) << unit.toStdString();
                ++rows;
            }
        }
        EXPECT_GT(rows, 0);
        for (const auto& [unit, mark] : rowsOf(made->archive, u"単元別関意態総評価"_qs, pupil, u"総評価"_qs)) {
            EXPECT_TRUE(!attitudeToo || !held.contains(unit)) << unit.toStdString();
        }
    };
    for (const PupilTerm& b : o.blankTerms) {
        SCOPED_TRACE("a blank term");
        everyScoreBlank(idOf(hand, b.entryOrder), b.term.subject, periodOf(hand, b.term), true);
    }
    for (const PupilSubject& b : o.blankSubjects) {
        SCOPED_TRACE("a blank subject");
        everyScoreBlank(idOf(hand, b.entryOrder), b.subject, 0, true);
    }
    for (size_t i = 0; i < o.blankUnits.size(); ++i) {
        const int pupil = idOf(hand, o.blankUnits[i].entryOrder);
        int rows = 0;
        for (const auto& [unit, score] : rowsOf(made->archive, u"単元別得点"_qs, pupil, u"得点"_qs)) {
            if (unit == made->wholeBlankUnits[i]) {
                EXPECT_EQ(score, u"-1"_qs);
                ++rows;
            }
        }
        EXPECT_GT(rows, 0) << "a blank unit";
    }
    // A blank part: that part of the unit not entered (算数's 思・判・表 is in every 算数 test).
    for (size_t i = 0; i < o.blanks.size(); ++i) {
        const auto& [where, viewpoint] = o.blanks[i];
        int rows = 0;
        for (const ClassTableRow& row : ReadClassTable(made->archive, u"単元別得点"_qs)) {
            if (row.value(u"児童管理番号"_qs).toInt() == idOf(hand, where.entryOrder) &&
                row.value(u"単元コード"_qs) == made->blankUnits[i] &&
                row.value(u"観点コード"_qs).toInt() == viewpoint) {
                EXPECT_EQ(row.value(u"得点"_qs), u"-1"_qs);
                ++rows;
            }
        }
        EXPECT_TRUE(rows > 0 || where.unit.subject != kArithmeticCode) << "a blank part of 算数";
    }
    // A term absent: an absence of every unit of the subject's term.
    for (const PupilTerm& a : o.absentTerms) {
        std::set<QString> absent;
        for (const auto& [unit, flag] :
             rowsOf(made->archive, u"単元別出欠"_qs, idOf(hand, a.entryOrder), u"欠席フラグ"_qs)) {
            absent.insert(unit);
        }
        for (const TeacherGradebook::Unit* u : hand.units(a.term.subject, periodOf(hand, a.term))) {
            EXPECT_TRUE(absent.contains(u->code)) << "a term absent: " << u->code.toStdString();
        }
    }

    // Weights as written: 0 for every unit of the term, and each unit's own, out of range too.
    for (const auto& [term, weight] : o.termWeights) {
        for (const TeacherGradebook::Unit* u : hand.units(term.subject, periodOf(hand, term))) {
            EXPECT_EQ(u->weight, weight) << u->code.toStdString();
        }
    }
    std::map<QString, QString> stored;
    for (const ClassTableRow& row : ReadClassTable(made->archive, u"単元情報"_qs)) {
        stored[row.value(u"単元コード"_qs)] = row.value(u"重み"_qs);
    }
    for (size_t i = 0; i < o.weights.size(); ++i) {
        EXPECT_EQ(stored[made->weightedUnits[i]], QString::number(o.weights[i].second));
    }

    // 期待得点 left blank: the picked part, or every part of the unit, holds none; a part picked alone leaves others
    // of its unit expecting something.
    for (size_t i = 0; i < o.blankExpected.size(); ++i) {
        const int viewpoint = o.blankExpected[i].second;
        SCOPED_TRACE(testing::Message() << "期待得点 blank in " << made->blankExpectedUnits[i].toStdString() << " of "
                                        << viewpoint);
        int blank = 0;
        int set = 0;
        for (const ClassTableRow& row : ReadClassTable(made->archive, u"単元観点評価"_qs)) {
            if (row.value(u"単元コード"_qs) != made->blankExpectedUnits[i] || row.value(u"観点名"_qs) == u"関意態"_qs) {
                continue;
            }
            if (viewpoint == 0 || row.value(u"観点コード"_qs).toInt() == viewpoint) {
                EXPECT_EQ(row.value(u"期待得点"_qs), QString()) << row.value(u"観点コード"_qs).toStdString();
                ++blank;
            } else if (row.value(u"期待得点"_qs).toInt() > 0) {
                ++set;
            }
        }
        EXPECT_GT(blank, 0);
        EXPECT_EQ(set > 0, viewpoint != 0);
    }

    // A subject of the teacher's own tests.
    if (o.ownTestsSubject > 0) {
        EXPECT_FALSE(hand.templateTests(o.ownTestsSubject));
        EXPECT_TRUE(hand.mergedIn(o.ownTestsSubject));
    }

    // Thresholds on exact means: wherever a pupil's rate of a subject or viewpoint in a term is a whole percentage,
    // some pupil's rate lies exactly on a threshold of it.
    const int steps = hand.levels() == 5 ? 4 : 2;
    const auto onThreshold = [&](Fraction rate, const std::optional<std::array<int, 4>>& t) {
        for (int k = 0; t && k < steps; ++k) {
            if (rate * 100 == Fraction((*t)[static_cast<size_t>(k)])) {
                return true;
            }
        }
        return false;
    };
    const auto whole = [](const std::optional<HandRate>& r) {
        return r && r->score >= 0 && r->rate > Fraction(0) && (r->rate * 100).IsWhole();
    };
    std::set<std::tuple<int, int, int>> wholeRates;  // (subject, term, viewpoint; 0 the subject)
    std::set<std::tuple<int, int, int>> onThresholds;
    for (const int subject : hand.subjects()) {
        for (const TeacherGradebook::Pupil& p : hand.activePupils()) {
            for (const int term : hand.termCodes()) {
                if (const auto r = hand.termResult(p.id, subject, term); whole(r)) {
                    wholeRates.emplace(subject, term, 0);
                    if (onThreshold(r->rate, hand.subjectThresholds(subject, term))) {
                        onThresholds.emplace(subject, term, 0);
                    }
                }
                for (const auto& [viewpoint, name] : hand.viewpoints(subject)) {
                    if (const auto r = hand.viewpointResult(p.id, subject, term, viewpoint); whole(r)) {
                        wholeRates.emplace(subject, term, viewpoint);
                        if (onThreshold(r->rate, hand.viewpointThresholds(subject, term, viewpoint))) {
                            onThresholds.emplace(subject, term, viewpoint);
                        }
                    }
                }
            }
        }
    }
    EXPECT_FALSE(wholeRates.empty());
    EXPECT_EQ(onThresholds, wholeRates);
    std::set<std::pair<int, Fraction>> minimums;  // (評価段階, a grade's minimum)
    for (const ClassTableRow& row : ReadClassTable(made->archive, u"指導要録評価段階"_qs)) {
        for (int grade = 2; grade <= 5; ++grade) {
            minimums.emplace(row.value(u"評価段階"_qs).toInt(), ReadDecimal(row.value(u"評定%1最小値"_qs.arg(grade))));
        }
    }
    int gradesOn = 0;
    for (const int subject : hand.subjects()) {
        std::vector<int> counted;
        for (const auto& [viewpoint, name] : hand.viewpoints(subject)) {
            counted.push_back(viewpoint);
        }
        counted.push_back(hand.attitudeViewpoint(subject));
        for (const TeacherGradebook::Pupil& p : hand.activePupils()) {
            if (const auto mean = hand.GuideAverage(p.id, subject, counted)) {
                gradesOn += minimums.contains({3, *mean}) || minimums.contains({5, *mean});
            }
        }
    }
    EXPECT_GT(gradesOn, 0);

    // The questionnaire: the transferred pupil's row whole; one pupil without a row, one of answers out of the
    // domain only, and perhaps one of -1 only, so that an even count answered; among those who answered blanks and
    // values out of the domain; a lesson answered alike and a rate on a half.
    const TeacherMoral moral(hand, made->archive, ShippedMasterArchive(), -1);
    ASSERT_TRUE(moral.ok());
    std::map<int, ClassTableRow> answerRows;
    for (const ClassTableRow& row : ReadClassTable(made->archive, u"ポートフォリオ所見"_qs)) {
        answerRows[row.value(u"児童管理番号"_qs).toInt()] = row;
    }
    int withoutRow = 0;
    int outOfDomainOnly = 0;
    int blanksOnly = 0;
    int blanks = 0;
    int outOfDomain = 0;
    for (const TeacherGradebook::Pupil& p : hand.roster()) {
        const auto row = answerRows.find(p.id);
        if (row == answerRows.end()) {
            EXPECT_FALSE(p.transferred);
            ++withoutRow;
            continue;
        }
        int valid = 0;
        int minusOne = 0;
        for (int q = 1; q <= 20; ++q) {
            for (int m = 1; m <= 3; ++m) {
                const QString value = row->second.value(u"問%1_%2"_qs.arg(q).arg(m));
                valid += ReadAnswer(value) > 0;
                minusOne += value == u"-1";
            }
        }
        if (p.transferred) {
            EXPECT_EQ(valid, 60) << "the transferred pupil's row is whole";
            continue;
        }
        outOfDomainOnly += valid == 0 && minusOne == 0;
        blanksOnly += minusOne == 60;
        if (valid > 0) {
            blanks += minusOne - 2;  // 問19_2 and 問19_3 are never answered
            outOfDomain += 60 - valid - minusOne;
        }
    }
    EXPECT_EQ(withoutRow, 1);
    EXPECT_EQ(outOfDomainOnly, 1);
    EXPECT_LE(blanksOnly, 1);
    EXPECT_GT(blanks, 0);
    EXPECT_GT(outOfDomain, 0);
    EXPECT_EQ(moral.answered() % 2, 0);
    EXPECT_EQ(moral.answered() + withoutRow + outOfDomainOnly + blanksOnly,
              static_cast<int>(hand.activePupils().size()));
    int alike = 0;
    int onAHalf = 0;
    for (int item = 1; item <= kMoralContentItems; ++item) {
        std::set<std::array<int, 2>> codes;
        for (const TeacherGradebook::Pupil& p : hand.activePupils()) {
            if (const auto c = moral.codes(p.id)) {
                codes.insert((*c)[static_cast<size_t>(item - 1)]);
            }
        }
        alike += codes.size() == 1 && (*codes.begin())[0] >= 0 && (*codes.begin())[1] >= 0;
        for (const Fraction& rate : moral.exactRates(item)) {
            onAHalf += rate.den() == 2;
        }
    }
    EXPECT_GT(alike, 0) << "a lesson every pupil answered alike";
    EXPECT_GT(onAHalf, 0) << "a rate on a half";

    // The portfolio: the transferred pupil's rows; an active pupil without any row and one without a row of a term;
    // the last term without rows; marks and materials out of their domain; sentences at 512 characters and past.
    std::map<int, std::set<int>> termsOf;
    int strayMarks = 0;
    int strayMaterials = 0;
    int atTheLimit = 0;
    int pastTheLimit = 0;
    const std::vector<int> codes = hand.termCodes();
    for (const ClassTableRow& row : ReadClassTable(made->archive, u"道徳総評価"_qs)) {
        termsOf[row.value(u"児童管理番号"_qs).toInt()].insert(row.value(u"期コード"_qs).toInt());
        for (const QString& field :
             {u"積極性-自発性"_qs, u"多面的-多面性"_qs, u"自分との関わり"_qs, u"道徳的価値"_qs}) {
            const QString value = row.value(field);
            strayMarks += value != u"0" && TeacherPortfolio::Mark(value).isEmpty();
        }
        const int material = row.value(u"心に残った授業"_qs).toInt();
        strayMaterials += material < 0 || material > 45;
        for (const QString& field : {u"評価文例1"_qs, u"評価文例2"_qs}) {
            atTheLimit += row.value(field).size() == 512;
            pastTheLimit += row.value(field).size() > 512;
        }
    }
    int withoutAny = 0;
    int withoutOne = 0;
    for (const TeacherGradebook::Pupil& p : hand.roster()) {
        const std::set<int>& terms = termsOf[p.id];
        EXPECT_FALSE(terms.contains(codes.back())) << "the last term has no rows";
        withoutAny += !p.transferred && terms.empty();
        withoutOne += !p.transferred && terms.size() + 2 == codes.size();
        if (p.transferred) {
            EXPECT_EQ(terms.size() + 1, codes.size()) << "the transferred pupil's rows";
        }
    }
    // With two terms only the first has rows: the pupil without a row of one term has none at all.
    if (codes.size() == 2) {
        EXPECT_EQ(withoutAny, 2);
    } else {
        EXPECT_EQ(withoutAny, 1);
        EXPECT_EQ(withoutOne, 1);
    }
    EXPECT_GT(strayMarks, 0);
    EXPECT_GT(strayMaterials, 0);
    EXPECT_GE(atTheLimit, 2);
    EXPECT_GE(pastTheLimit, 2);
}

// The questionnaire's answers and the portfolio are each drawn on a stream of their own: with either the class holds
// every other row as the seed gave it before, so that no other output's figures move.
TEST(GeneratedClassTest, TheMoralRowsLeaveEveryOtherTableAsTheSeedGaveIt) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    const struct {
        bool FullClassOptions::*option;
        QStringList tables;
    } draws[] = {{&FullClassOptions::moralAnswers, {u"ポートフォリオ所見"_qs}},
                 {&FullClassOptions::moralPortfolio, {u"道徳総評価"_qs, u"ハートチェック出力文字数20文字"_qs}}};
    int name = 1;
    for (const auto& draw : draws) {
        SCOPED_TRACE(draw.tables.front().toStdString());
        FullClassOptions with = GeneratedClass(FigureSeeds().front());
        FullClassOptions without = with;
        without.*draw.option = false;
        with.className = QString::number(++name);
        without.className = QString::number(++name);
        const std::optional<FullClassContents> a = folder.MakeClass(with);
        const std::optional<FullClassContents> b = folder.MakeClass(without);
        ASSERT_TRUE(a && b) << folder.lastError().toStdString();
        // The class's name is the one thing told apart on purpose.
        const TableComparison other = CompareTables(ReadClassTables(a->archive), ReadClassTables(b->archive),
                                                    draw.tables + QStringList{u"クラス設定"_qs});
        EXPECT_GT(other.rows, 0);
        EXPECT_TRUE(other.differences.isEmpty()) << other.differences.join(u'\n').toStdString();
        EXPECT_FALSE(ReadClassTable(a->archive, draw.tables.front()).empty());
        EXPECT_TRUE(ReadClassTable(b->archive, draw.tables.front()).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedClassShapesTest, testing::ValuesIn(FigureSeeds()),
                         [](const testing::TestParamInfo<quint64>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// A grade of three classes set differently: one counts absence as 0, one does not; three levels and five; the pupils
// named apart over the grade, and each class's grade totals naming the three.
TEST(GeneratedClassTest, AGradeOfThreeClassesSetDifferently) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::vector<FullClassOptions> options = GeneratedGrade(FigureSeeds().front());
    const std::optional<std::vector<FullClassContents>> made = folder.MakeGrade(options);
    ASSERT_TRUE(made && made->size() == 3) << folder.lastError().toStdString();
    std::set<QString> names;
    std::set<bool> absence;
    std::set<int> levels;
    std::set<int> grades;
    size_t pupils = 0;
    for (const FullClassContents& c : *made) {
        const TeacherGradebook hand(c.archive);
        ASSERT_TRUE(hand.ok());
        absence.insert(hand.absentCountsAsZero());
        levels.insert(hand.levels());
        grades.insert(hand.grade());
        for (const TeacherGradebook::Pupil& p : hand.roster()) {
            names.insert(p.name);
            ++pupils;
        }
        const std::vector<ClassTableRow> linked = ReadClassTable(c.archive, u"学年集計設定"_qs);
        EXPECT_EQ(linked.size(), 3u);
        for (const ClassTableRow& row : linked) {
            EXPECT_EQ(row.value(u"使用フラグ"_qs), u"1"_qs);
        }
    }
    EXPECT_EQ(absence.size(), 2u);
    EXPECT_EQ(levels.size(), 2u);
    EXPECT_EQ(grades.size(), 1u);
    EXPECT_EQ(names.size(), pupils);
}

}  // namespace
}  // namespace tests
