// The awkward class holds what its description (tests/support/FullClass.h) says, read back through the store: the
// roster with its late pupil and its transferred one, the two absences as the score screen saves them, the part left
// blank, 言語 as the sum of its parts, the unit evaluated before its test, the unit of 重み 200, the class's settings,
// and scores in every term.

#include "tests/support/FullClass.h"
#include "tests/support/TermResultsByHand.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

namespace tests {
namespace {

// Subject codes, compared with 教科コード to pick units out of 単元情報.
constexpr int kJapanese = 10;
constexpr int kArithmetic = 30;
// These three are compared with 観点コード instead: 105 is the row that holds the total, 151 and 152
// are the two parts it is summed from.
constexpr int kLanguage = 105;
constexpr int kKanji = 151;
constexpr int kWords = 152;

// The name is more than a label: it is the key under which made() keeps the class and the suffix
// of the test's name, so it must be unique and hold only characters GoogleTest accepts in a test
// name.
struct Variant {
    const char* name;
    int termDivision;
    int levels;
    bool absentCountsAsZero;
    bool languageMerged;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Variant; without it a failing parameter would be printed as raw bytes.
void PrintTo(const Variant& v, std::ostream* out) {
    *out << v.name;
}

// The two rows differ in every setting, so each setting is tested with two values.
const Variant kVariants[] = {
    {"ThreeTermsThreeLevelsMerged", 3, 3, false, true},
    {"TwoTermsFiveLevelsApartAbsentAsZero", 2, 5, true, false},
};

struct Made {
    FullClassContents contents;
    QString error;
};

// One folder for the program, one class per variant, made when first asked for.
const Made& made(const Variant& variant) {
    // Both statics live until the program ends, and every test of a variant reads the same class.
    // A test that wrote to the archive would change what the later ones see.
    static FullClassFolder folder;
    static std::map<std::string, Made> classes;
    const auto found = classes.find(variant.name);
    if (found != classes.end()) {
        return found->second;
    }
    Made m;
    FullClassOptions options =
        AwkwardClass(variant.termDivision, variant.levels, variant.absentCountsAsZero, variant.languageMerged);
    // The number keeps the names apart, as both variants begin with T: the first class made is T1,
    // the second T2. Which variant gets which depends on the order the tests run in.
    options.className = QString::fromLatin1(variant.name).left(1) + QString::number(classes.size() + 1);
    if (const auto contents = folder.ok() ? folder.MakeClass(options) : std::nullopt) {
        m.contents = *contents;
    } else {
        m.error = folder.lastError();
    }
    // A failed attempt is stored too, so the variant's later tests report the same error without
    // trying again. The returned reference stays good because std::map does not move its elements
    // on insertion.
    return classes.emplace(variant.name, m).first->second;
}

// Empty or non-numeric text gives 0, not -1, so an empty 得点 would pass for an entered score of 0.
int number(const ClassTableRow& row, const QString& field) {
    return row.value(field).toInt();
}

class AwkwardClassTest : public testing::TestWithParam<Variant> {
protected:
    void SetUp() override {
        const Made& m = made(GetParam());
        // A fatal failure here keeps GoogleTest from running the test body, so the tests can rely
        // on contents being filled.
        ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
        contents = m.contents;
        archive = contents.archive;
        for (const ClassTableRow& row : ReadClassTable(archive, u"単元情報"_qs)) {
            // Unused units are left out, so units.at() throws for their codes.
            if (row.value(u"使用フラグ"_qs) == u"1") {
                units[row.value(u"単元コード"_qs)] = row;
            }
        }
    }
    int periodOf(const QString& unit) const {
        // The two columns number their periods differently: 1 to 3 with three terms, 4 and 5 with
        // two.
        return number(units.at(unit), GetParam().termDivision == 3 ? u"実施時期三学期制"_qs : u"実施時期前後期制"_qs);
    }
    // The used units of the subject held in the term (0 the first, -1 the last), by 実施順.
    std::vector<QString> heldIn(int subject, int term) const {
        const std::vector<int> periods =
            GetParam().termDivision == 3 ? std::vector<int>{1, 2, 3} : std::vector<int>{4, 5};
        // With three terms, -1 becomes index 3 - 1 = 2, period 3; with two it becomes index 1,
        // period 5.
        const int period = periods[static_cast<size_t>(term < 0 ? static_cast<int>(periods.size()) + term : term)];
        std::vector<std::pair<int, QString>> held;
        for (const auto& [code, row] : units) {
            if (number(row, u"教科コード"_qs) == subject && periodOf(code) == period) {
                held.emplace_back(number(row, u"実施順"_qs), code);
            }
        }
        // Pairs sort by 実施順 first; units with the same order fall back on their code, so the
        // result is always the same.
        std::sort(held.begin(), held.end());
        std::vector<QString> codes;
        for (const auto& [order, code] : held) {
            codes.push_back(code);
        }
        return codes;
    }
    // Entry orders count from 1: pupil(1) is pupilIds[0], and a number outside the roster throws.
    int pupil(int entryOrder) const { return contents.pupilIds.at(static_cast<size_t>(entryOrder - 1)); }

    FullClassContents contents;
    QString archive;
    std::map<QString, ClassTableRow> units;
};

TEST_P(AwkwardClassTest, TheRosterHasItsLatePupilAndItsTransferredOne) {
    const std::vector<ClassTableRow> roster = ReadClassTable(archive, u"名簿"_qs);
    std::map<int, std::pair<int, QString>> byOrder;  // 得点入力順 → 出席番号, 転出フラグ
    for (const ClassTableRow& row : roster) {
        byOrder[number(row, u"得点入力順"_qs)] = {number(row, u"出席番号"_qs), row.value(u"転出フラグ"_qs)};
    }
    // Number 4 is the late pupil: he is entered eighth, so numbers 5 to 8 move up to orders 4 to
    // 7. Order 6, number 7, is the transferred one.
    const std::map<int, std::pair<int, QString>> expected = {{1, {1, u"0"_qs}}, {2, {2, u"0"_qs}}, {3, {3, u"0"_qs}},
                                                             {4, {5, u"0"_qs}}, {5, {6, u"0"_qs}}, {6, {7, u"1"_qs}},
                                                             {7, {8, u"0"_qs}}, {8, {4, u"0"_qs}}};
    EXPECT_EQ(byOrder, expected);
    ASSERT_EQ(contents.pupilIds.size(), 8u);
    // The transferred pupil's work stays in the file.
    int transferredScores = 0;
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別得点"_qs)) {
        // The condition covers the whole comparison, so each row adds 1 or 0; a blank score, -1,
        // adds nothing.
        transferredScores += number(row, u"児童管理番号"_qs) == pupil(6) && number(row, u"得点"_qs) >= 0 ? 1 : 0;
    }
    EXPECT_GT(transferredScores, 0);
}

TEST_P(AwkwardClassTest, TheClassKeepsItsSettings) {
    const std::vector<ClassTableRow> setting = ReadClassTable(archive, u"クラス設定"_qs);
    ASSERT_EQ(setting.size(), 1u);
    EXPECT_EQ(number(setting[0], u"期区分"_qs), GetParam().termDivision);
    EXPECT_EQ(number(setting[0], u"評価段階"_qs), GetParam().levels);
    const std::vector<ClassTableRow> state = ReadClassTable(archive, u"アプリケーション状態"_qs);
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].value(u"欠席の扱い"_qs), GetParam().absentCountsAsZero ? u"1"_qs : u"0"_qs);
    EXPECT_EQ(state[0].value(u"言語と漢字言葉"_qs), GetParam().languageMerged ? u"1"_qs : u"0"_qs);
    const TermResultsByHand hand(archive);
    EXPECT_EQ(hand.terms(), GetParam().termDivision);
    EXPECT_EQ(hand.levels(), GetParam().levels);
    EXPECT_EQ(hand.absentCountsAsZero(), GetParam().absentCountsAsZero);
    EXPECT_EQ(hand.languageMerged(), GetParam().languageMerged);
}

TEST_P(AwkwardClassTest, TheUnitsArePickedAsDescribed) {
    ASSERT_EQ(contents.absenceUnits.size(), 2u);
    EXPECT_EQ(contents.absenceUnits[0], heldIn(kJapanese, 0).at(0));
    EXPECT_EQ(contents.absenceUnits[1], heldIn(kArithmetic, 0).at(0));
    // The blank part shares its unit with the first absence but belongs to another pupil, pupil(3)
    // rather than pupil(2).
    ASSERT_EQ(contents.blankUnits, std::vector<QString>{heldIn(kJapanese, 0).at(0)});
    ASSERT_EQ(contents.evaluatedOnlyUnits, std::vector<QString>{heldIn(kArithmetic, -1).back()});
    ASSERT_EQ(contents.weightedUnits, std::vector<QString>{heldIn(kArithmetic, 0).at(1)});
    for (const auto& [code, row] : units) {
        EXPECT_EQ(number(row, u"重み"_qs), code == contents.weightedUnits[0] ? 200 : 100) << code.toStdString();
    }
}

TEST_P(AwkwardClassTest, TheAbsencesAreSavedAsTheScoreScreenSavesThem) {
    std::set<std::pair<int, QString>> absences;
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別出欠"_qs)) {
        EXPECT_EQ(row.value(u"欠席フラグ"_qs), u"1"_qs);
        absences.emplace(number(row, u"児童管理番号"_qs), row.value(u"単元コード"_qs));
    }
    const std::set<std::pair<int, QString>> expected = {{pupil(2), contents.absenceUnits[0]},
                                                        {pupil(5), contents.absenceUnits[1]}};
    ASSERT_EQ(absences, expected);
    std::map<std::pair<int, QString>, std::vector<int>> scores;
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別得点"_qs)) {
        scores[{number(row, u"児童管理番号"_qs), row.value(u"単元コード"_qs)}].push_back(number(row, u"得点"_qs));
    }
    for (const auto& absence : expected) {
        // Indexing creates an empty list when the pupil has no rows for the unit. The emptiness
        // check is needed because all_of is true for an empty list.
        const std::vector<int>& parts = scores[absence];
        EXPECT_FALSE(parts.empty());
        EXPECT_TRUE(std::all_of(parts.begin(), parts.end(), [](int s) { return s == -1; }));
    }
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別関意態総評価"_qs)) {
        EXPECT_FALSE(expected.contains({number(row, u"児童管理番号"_qs), row.value(u"単元コード"_qs)}))
            << "an absent pupil has no attitude mark";
    }
    // Apart from the absences and the one blank part, every part of every scored unit is entered.
    int blanks = 0;
    for (const auto& [key, parts] : scores) {
        if (!expected.contains(key)) {
            blanks += static_cast<int>(std::count(parts.begin(), parts.end(), -1));
        }
    }
    // Exactly one, because the blank 漢字 part does not blank the 言語 row: that total still holds the
    // score of the other part.
    EXPECT_EQ(blanks, 1);
}

TEST_P(AwkwardClassTest, LanguageIsTheSumOfItsPartsAndOnePartIsBlank) {
    // (pupil, unit) → 観点コード → 得点
    std::map<std::pair<int, QString>, std::map<int, int>> japanese;
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別得点"_qs)) {
        if (number(units.at(row.value(u"単元コード"_qs)), u"教科コード"_qs) == kJapanese) {
            japanese[{number(row, u"児童管理番号"_qs), row.value(u"単元コード"_qs)}][number(row, u"観点コード"_qs)] =
                number(row, u"得点"_qs);
        }
    }
    int checked = 0;
    for (const auto& [key, parts] : japanese) {
        if (!parts.contains(kLanguage)) {
            continue;
        }
        const int kanji = parts.contains(kKanji) ? parts.at(kKanji) : -1;
        const int words = parts.contains(kWords) ? parts.at(kWords) : -1;
        // A blank part counts as 0 only beside an entered one: -1 and 30 give 30, while -1 and -1
        // give -1.
        const int sum = kanji < 0 && words < 0 ? -1 : std::max(kanji, 0) + std::max(words, 0);
        EXPECT_EQ(parts.at(kLanguage), sum) << key.second.toStdString();
        ++checked;
    }
    // Without this the test would pass even if no unit had a 言語 row.
    EXPECT_GT(checked, 0);
    const std::map<int, int>& blank = japanese.at({pupil(3), contents.blankUnits[0]});
    EXPECT_EQ(blank.at(kKanji), -1);
    EXPECT_GE(blank.at(kWords), 0);
    EXPECT_EQ(blank.at(kLanguage), blank.at(kWords));
}

TEST_P(AwkwardClassTest, OneUnitIsEvaluatedBeforeItsTest) {
    const QString unit = contents.evaluatedOnlyUnits[0];
    EXPECT_EQ(units.at(unit).value(u"関意態入力フラグ"_qs), u"1"_qs);
    EXPECT_EQ(units.at(unit).value(u"得点入力フラグ"_qs), u"0"_qs);
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別得点"_qs)) {
        // The unit may have no score rows at all, not even blank ones of -1.
        EXPECT_NE(row.value(u"単元コード"_qs), unit);
    }
    std::set<int> marked;
    for (const ClassTableRow& row : ReadClassTable(archive, u"単元別関意態総評価"_qs)) {
        if (row.value(u"単元コード"_qs) == unit && !row.value(u"総評価"_qs).isEmpty()) {
            marked.insert(number(row, u"児童管理番号"_qs));
        }
    }
    // The whole roster is expected, the late and the transferred pupil included.
    EXPECT_EQ(marked, std::set<int>(contents.pupilIds.begin(), contents.pupilIds.end()));
}

TEST_P(AwkwardClassTest, EveryTermHasScoredUnits) {
    std::set<int> periods;
    for (const auto& [code, row] : units) {
        if (row.value(u"得点入力フラグ"_qs) == u"1") {
            periods.insert(periodOf(code));
        }
    }
    const std::set<int> terms = GetParam().termDivision == 3 ? std::set<int>{1, 2, 3} : std::set<int>{4, 5};
    // Equality also fails on a period foreign to the division, such as 0 from an empty column. The
    // last term needs a scored unit besides the one evaluated before its test, whose 得点入力フラグ is 0.
    EXPECT_EQ(periods, terms);
}

INSTANTIATE_TEST_SUITE_P(Variants, AwkwardClassTest, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests
