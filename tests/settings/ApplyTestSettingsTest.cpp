// Test settings applied to a third-grade class made from the shipped template and masters: the rows a new class
// gets, what a changed slot takes away (pupils' scores included) and writes anew, the refresh of units the class
// has already, and the unit order afterwards.

#include "common/ConfigPaths.h"
#include "platform/xml/XPathText.h"
#include "settings/AppliedTestUnits.h"
#include "settings/CTestSettings.h"
#include "settings/UnitOrder.h"
#include "settings/UnitTables.h"
#include "tests/settings/ClassFromTemplate.h"

#include <algorithm>
#include <set>

using namespace settings;
using platform::xml::attributeCondition;
using tests::TableRow;

namespace {

QString at(const TableRow& row, const QString& field) {
    const auto found = row.find(field);
    return found == row.end() ? u"<none>"_qs : found->second;
}

// The result is a condition in XPath form. Further conditions are joined to it with +, and each
// one narrows the rows that are left.
QString subjectIs(int code) {
    return attributeCondition(u"教科コード"_qs, code);
}

// Each test gets its own fixture object, so m_model starts without choices. After an apply it goes
// on holding the class's choices, and the tests change a slot in it and apply again.
class ApplyToClass : public tests::ClassFromTemplate {
protected:
    // The shared choices are a yearly test for subjects 10 and 60 and a test per term for subject
    // 30. Subject 20 stays without one, which makes it the counterexample in several tests.
    void applyNewClass(int levels) { applyThirdGradeClass(m_model, levels); }

    std::vector<TableRow> unitsOf(int subject) { return rows(u"単元情報"_qs, subjectIs(subject)); }

    // What the third grade's master holds.
    int masterTestsOfGrade(int grade) const {
        // The master counts are read from the shipped files while the test runs, so the
        // expectations follow the master's content and not numbers written down here.
        return masterCount(u"BaseXML.xml"_qs, u"T_テスト情報/R_テスト情報"_qs + attributeCondition(u"学年"_qs, grade));
    }
    int masterSubjects() const { return masterCount(u"BaseXML.xml"_qs, u"T_教科種類/R_教科種類"_qs); }
    int masterSlots() const { return masterCount(u"BaseXML.xml"_qs, u"T_期種類/R_期種類"_qs); }
    // The units of a test, or those it has in one term (of three) or one half (4, 5).
    int masterUnits(const QString& testCode, int term = 0) const {
        // Term 0 adds no condition and counts the units of the whole year. Otherwise the code
        // picks the field: masterUnits(test, 2) asks the three-term field for 2, masterUnits(test,
        // 4) the two-half field for 4.
        QString condition = attributeCondition(u"テストコード"_qs, testCode);
        if (term > 0) {
            condition += attributeCondition(term <= 3 ? u"実施時期三学期制"_qs : u"実施時期前後期制"_qs, term);
        }
        return masterCount(u"BaseXML_tangen_3.xml"_qs, u"T_単元情報/R_単元情報/単元情報"_qs + condition);
    }

    // The subject's units in their order, as "test code:term".
    QStringList unitOrder(int subject, const QString& timing = u"実施時期三学期制"_qs) {
        // The rows are sorted here by their stored order number, so the result does not depend on
        // where they stand in the table. The comparison is numeric because as text "10" would come
        // before "2".
        std::vector<TableRow> units = unitsOf(subject);
        std::sort(units.begin(), units.end(), [](const TableRow& a, const TableRow& b) {
            return at(a, u"実施順"_qs).toInt() < at(b, u"実施順"_qs).toInt();
        });
        QStringList order;
        // The numbers have to be 1, 2, 3 and so on over the whole subject, without a gap or a
        // duplicate. Each caller gets this check along with the list, and as it is an EXPECT the
        // list is still returned after a failure.
        int expected = 1;
        for (const TableRow& u : units) {
            EXPECT_EQ(at(u, u"実施順"_qs).toInt(), expected++) << at(u, u"単元コード"_qs).toStdString();
            // With the default timing an entry looks like "1330203:1". Callers rely on the term
            // being the last character.
            order << at(u, u"テストコード"_qs) + u':' + at(u, timing);
        }
        return order;
    }

    // How many attitude viewpoint rows each unit of the subject has.
    std::set<int> attitudeRowsPerUnit(int subject) {
        // The set keeps the distinct counts. {1} means that no unit lacks the row or has it twice,
        // {0, 1} would mean that some unit lacks it, and a subject without units gives an empty
        // set, which also differs from {1}.
        std::set<int> counts;
        for (const TableRow& unit : unitsOf(subject)) {
            counts.insert(count(u"単元観点評価"_qs, attributeCondition(u"単元コード"_qs, at(unit, u"単元コード"_qs)) +
                                                        attributeCondition(u"観点名"_qs, u"関意態"_qs)));
        }
        return counts;
    }

    CTestSettings m_model;
};

TEST_F(ApplyToClass, ANewClassGetsEveryTestOfItsGradeAndKeepsATestOfAnotherGrade) {
    // This row is in the class before the tests are applied. Its サブテスト value of 9 is the mark by
    // which it is recognised afterwards.
    addPupilRow(u"テスト情報"_qs, {{u"テストコード"_qs, u"1410101"_qs}, {u"教科コード"_qs, u"10"_qs}},
                {{u"サブテスト"_qs, u"9"_qs}});
    applyNewClass(3);

    // Every test of the grade's master, whatever the class chose, beside the other grade's test.
    ASSERT_GT(masterTestsOfGrade(3), 0);
    // The one extra row is the other grade's test. A smaller count would mean that it was removed,
    // a larger one that a test was written twice.
    EXPECT_EQ(count(u"テスト情報"_qs), masterTestsOfGrade(3) + 1);
    EXPECT_EQ(at(rows(u"テスト情報"_qs, attributeCondition(u"テストコード"_qs, u"1410101"_qs))[0], u"サブテスト"_qs),
              u"9"_qs);
    const TableRow test = rows(u"テスト情報"_qs, attributeCondition(u"テストコード"_qs, u"1310101"_qs)).at(0);
    EXPECT_EQ(at(test, u"サブテスト名称"_qs), u"漢字テスト"_qs);
    EXPECT_EQ(at(test, u"テスト種類名"_qs), u"単元テスト（学期刊）"_qs);
    // A name with @ asks for an attribute of the row, a plain name for one of its fields. The two
    // are separate keys of a TableRow, so the prefix has to match the way the value is stored.
    EXPECT_EQ(at(test, u"@教科コード"_qs), u"10"_qs);
}

TEST_F(ApplyToClass, EverySubjectGetsOneSettingPerSlotMarkedWithItsChosenTest) {
    applyNewClass(3);
    // Slots without a chosen test have a row too, so the count is the full product of subjects and
    // slots and does not depend on the choices.
    EXPECT_EQ(count(u"テスト設定"_qs), masterSubjects() * masterSlots());
    struct Setting {
        int subject, slot;
        QString used, registered, maker, testCode;
    };
    // Slot 0 is the year, 1 to 3 are the terms, 4 and 5 the halves. Subject 10 uses only the year,
    // so its slot 1 has a row with zeros and no test, while subject 30 uses the terms and leaves
    // slot 0 and the halves unset.
    const Setting settings[] = {
        {10, 0, u"1"_qs, u"1"_qs, u"1"_qs, u"1310101"_qs},
        {10, 1, u"0"_qs, u"0"_qs, u"0"_qs, {}},
        {30, 0, u"0"_qs, u"0"_qs, u"0"_qs, {}},
        {30, 1, u"1"_qs, u"1"_qs, u"1"_qs, u"1330203"_qs},
        {30, 2, u"1"_qs, u"1"_qs, u"1"_qs, u"1330103"_qs},
        {30, 4, u"0"_qs, u"0"_qs, u"0"_qs, {}},
        {20, 0, u"0"_qs, u"0"_qs, u"0"_qs, {}},
        {50, 3, u"0"_qs, u"0"_qs, u"0"_qs, {}},
        {60, 0, u"1"_qs, u"1"_qs, u"1"_qs, u"1360001"_qs},
    };
    for (const Setting& s : settings) {
        const std::vector<TableRow> found =
            rows(u"テスト設定"_qs, subjectIs(s.subject) + attributeCondition(u"期コード"_qs, s.slot));
        // The size is asserted first because found[0] is read below. It also catches a second row
        // for the same subject and slot.
        ASSERT_EQ(found.size(), 1u) << s.subject << "/" << s.slot;
        EXPECT_EQ(at(found[0], u"@使用フラグ"_qs), s.used) << s.subject << "/" << s.slot;
        EXPECT_EQ(at(found[0], u"登録フラグ"_qs), s.registered) << s.subject << "/" << s.slot;
        EXPECT_EQ(at(found[0], u"テスト発行会社"_qs), s.maker) << s.subject << "/" << s.slot;
        EXPECT_EQ(at(found[0], u"@テストコード"_qs), s.testCode) << s.subject << "/" << s.slot;
    }
    // The model's choices are now its saved ones.
    EXPECT_TRUE(m_model.CollectChanges().empty());
}

TEST_F(ApplyToClass, TheChosenTestsBringTheirUnitsWithSubTestUnitsOff) {
    applyNewClass(3);
    // 国語 and 音楽 take their tests' units for the year, 算数 each term's units of that term's test.
    const int japanese = masterUnits(u"1310101"_qs);
    // Terms 1 and 3 use one test and term 2 another, so each term counts only its own test's
    // units. Adding up both tests' whole years would give too many.
    const int arithmetic =
        masterUnits(u"1330203"_qs, 1) + masterUnits(u"1330103"_qs, 2) + masterUnits(u"1330203"_qs, 3);
    const int music = masterUnits(u"1360001"_qs);
    // The product is above zero only if each of the three counts is. Without this the comparisons
    // below could pass as 0 equal to 0.
    ASSERT_GT(japanese * arithmetic * music, 0);
    EXPECT_EQ(static_cast<int>(unitsOf(10).size()), japanese);
    EXPECT_EQ(static_cast<int>(unitsOf(30).size()), arithmetic);
    EXPECT_EQ(static_cast<int>(unitsOf(60).size()), music);
    // The three subjects' units add up to the whole table, so no other subject can have a unit.
    EXPECT_EQ(count(u"単元情報"_qs), japanese + arithmetic + music) << "only the tested subjects have any";

    for (const TableRow& u : unitsOf(10)) {
        // A sub-test unit comes into the class like the others, but with both the use flag and the
        // totals flag at 0.
        const bool subTest = at(u, u"サブテスト"_qs) == u"1"_qs;
        EXPECT_EQ(at(u, u"@使用フラグ"_qs), subTest ? u"0"_qs : u"1"_qs);
        EXPECT_EQ(at(u, u"集計使用フラグ"_qs), subTest ? u"0"_qs : u"1"_qs);
        EXPECT_EQ(at(u, u"自作フラグ"_qs), u"0"_qs);
        EXPECT_EQ(at(u, u"配点ロックフラグ"_qs), u"1"_qs);
        // A unit taken from the master names itself as its base unit. The self-made units in the
        // unit settings tests have no base code.
        EXPECT_EQ(at(u, u"BaseDB単元コード"_qs), at(u, u"単元コード"_qs));
        // Three levels: thresholds A and B, pictures A to C.
        EXPECT_EQ(at(u, u"A評価"_qs), u"80"_qs);
        // Unit rows leave an unused threshold empty, whereas attitude rows and evaluation items
        // store 0 for it. The tests check each table for its own form.
        EXPECT_EQ(at(u, u"C評価"_qs), QString());
        EXPECT_EQ(at(u, u"画像保存先ファイル名D"_qs), QString());
    }
}

TEST_F(ApplyToClass, EachUnitGetsTheMastersViewpointsAndTheAttitudeViewpointOnce) {
    applyNewClass(3);
    const QString firstUnit = attributeCondition(u"単元コード"_qs, u"131010100100"_qs);
    // The expected list is built from the master in the master's order, so the class has to keep
    // that order as well as the values.
    QStringList expected;
    for (const TableRow& v :
         masterRows(u"BaseXML_tangenkanten_3.xml"_qs, u"T_単元観点評価/R_単元観点評価/単元観点評価"_qs + firstUnit)) {
        expected << at(v, u"観点名"_qs) + u':' + at(v, u"満点"_qs) + u':' + at(v, u"期待得点"_qs);
    }
    // This has to come before the attitude entry is appended. After that the list could not be
    // empty, and a master without viewpoints for the unit would go unnoticed.
    ASSERT_FALSE(expected.isEmpty());
    // The attitude viewpoint is not taken from the master's rows. It follows them as the last one,
    // with full marks 0 and an empty expected score.
    expected << u"関意態:0:"_qs;
    QStringList viewpoints;
    for (const TableRow& v : rows(u"単元観点評価"_qs, firstUnit)) {
        // The class stores the expected score as an attribute, while the master rows above give it
        // as a plain field.
        viewpoints << at(v, u"観点名"_qs) + u':' + at(v, u"満点"_qs) + u':' + at(v, u"@期待得点"_qs);
    }
    EXPECT_EQ(viewpoints, expected);

    const TableRow attitude =
        rows(u"単元観点評価"_qs, firstUnit + attributeCondition(u"観点名"_qs, u"関意態"_qs)).at(0);
    // With three levels only A and B have thresholds, and the attitude row stores C and D as 0.
    EXPECT_EQ(QStringList({at(attitude, u"A評価"_qs), at(attitude, u"B評価"_qs), at(attitude, u"C評価"_qs),
                           at(attitude, u"D評価"_qs)}),
              (QStringList{u"80"_qs, u"60"_qs, u"0"_qs, u"0"_qs}));
    for (const int subject : {10, 30, 60}) {
        EXPECT_EQ(attitudeRowsPerUnit(subject), std::set<int>{1}) << subject;
    }
    // Readers find a unit's attitude thresholds at rank 0; the unit's own viewpoints count from 1.
    for (const TableRow& v : rows(u"単元観点評価"_qs)) {
        const bool attitude = at(v, u"観点名"_qs) == u"関意態"_qs || at(v, u"観点名"_qs) == u"態度"_qs;
        // The check works in both directions: an attitude row with a rank other than 0 fails, and
        // so does any other viewpoint at rank 0. Both attitude names count, 関意態 and 態度.
        EXPECT_EQ(at(v, u"ランク"_qs) == u"0"_qs, attitude)
            << at(v, u"単元コード"_qs).toStdString() << ' ' << at(v, u"観点名"_qs).toStdString();
    }
}

TEST_F(ApplyToClass, UnitSentencesComePerViewpointAndGradeLetterExceptForSubTestUnits) {
    applyNewClass(3);
    const QString firstUnit = attributeCondition(u"単元コード"_qs, u"131010100100"_qs);
    const std::vector<TableRow> unitSentences = rows(u"標準単元所見文"_qs, firstUnit);
    EXPECT_FALSE(unitSentences.empty());
    for (const TableRow& s : unitSentences) {
        EXPECT_TRUE(u"ABC"_qs.contains(at(s, u"@評価区分"_qs))) << at(s, u"@評価区分"_qs).toStdString();
        EXPECT_EQ(at(s, u"@教科コード"_qs), u"10"_qs);
    }
    const QString subTestUnit = u"131010100600"_qs;
    // First make sure that this unit is a sub-test unit. Otherwise a count of zero sentences below
    // would say nothing about the rule.
    ASSERT_EQ(at(rows(u"単元情報"_qs, attributeCondition(u"単元コード"_qs, subTestUnit)).at(0), u"サブテスト"_qs),
              u"1"_qs);
    EXPECT_EQ(count(u"標準単元所見文"_qs, attributeCondition(u"単元コード"_qs, subTestUnit)), 0);
}

TEST_F(ApplyToClass, TermEndSentencesComeInOrderFromEachTermsTextbook) {
    applyNewClass(3);
    // 国語 for the year, 算数 per term from the textbook of each term's test.
    std::vector<TableRow> termEnd = rows(u"標準期末所見文"_qs);
    // Entries have the form "period/textbook". A period whose sentences came from two textbooks
    // would show up as two entries.
    std::set<QString> periodsAndTextbooks;
    for (size_t i = 0; i < termEnd.size(); ++i) {
        const TableRow& s = termEnd[i];
        if (at(s, u"@教科コード"_qs) == u"30"_qs) {
            periodsAndTextbooks.insert(at(s, u"@期コード"_qs) + u'/' + at(s, u"教科書出版社コード"_qs));
        }
        if (i > 0) {
            const TableRow& p = termEnd[i - 1];
            // Tuples compare from left to right: subject, then period, viewpoint and grade letter.
            // The codes are compared as numbers and the letter as text, so A comes before B.
            const auto key = [](const TableRow& r) {
                return std::make_tuple(at(r, u"教科コード"_qs).toInt(), at(r, u"期コード"_qs).toInt(),
                                       at(r, u"観点コード"_qs).toInt(), at(r, u"評価区分"_qs));
            };
            // Comparing neighbours is enough to show that the whole table is ordered. Equal keys
            // are allowed, since several sentences can share a viewpoint and a letter.
            EXPECT_LE(key(p), key(s)) << i;
        }
    }
    // Term 2 has the only test from textbook 1, and terms 1 and 3 take theirs from textbook 2. A
    // wrong pairing such as "2/2" would fail.
    EXPECT_EQ(periodsAndTextbooks, (std::set<QString>{u"1/2"_qs, u"2/1"_qs, u"3/2"_qs}));
    // A yearly test sits in slot 0, yet its sentences are written for the single periods too, here
    // period 3.
    EXPECT_GT(count(u"標準期末所見文"_qs, subjectIs(10) + attributeCondition(u"期コード"_qs, 3)), 0);
    // A subject without a chosen test has no textbook to take sentences from and gets none.
    EXPECT_EQ(count(u"標準期末所見文"_qs, subjectIs(20)), 0);
}

TEST_F(ApplyToClass, TermEndThresholdsAndItemsOfThreeLevelsLeaveCAndDEmpty) {
    applyNewClass(3);
    const std::vector<TableRow> termEndViewpoints = rows(u"期末観点評価"_qs, subjectIs(30));
    ASSERT_FALSE(termEndViewpoints.empty());
    // The term-end viewpoint rows leave C empty, unlike the evaluation items below, which store 0.
    EXPECT_EQ(at(termEndViewpoints[0], u"C評価"_qs), QString());
    // Subject 20 has no test, and still gets its period rows: they depend on the subject and not
    // on a chosen test.
    EXPECT_GT(count(u"期末教科評価"_qs, subjectIs(20)), 0) << "every subject's periods";
    EXPECT_GT(count(u"評価の観点"_qs, subjectIs(10)), 0);
    const TableRow item = rows(u"評価項目"_qs, subjectIs(30)).at(0);
    // The items use 66 for B, where the attitude viewpoint has 60. The two sets of defaults differ
    // and must not be merged.
    EXPECT_EQ(QStringList({at(item, u"入力形式フラグ"_qs), at(item, u"A評価"_qs), at(item, u"B評価"_qs),
                           at(item, u"C評価"_qs), at(item, u"D評価"_qs)}),
              (QStringList{u"0"_qs, u"80"_qs, u"66"_qs, u"0"_qs, u"0"_qs}));
}

TEST_F(ApplyToClass, UnitsOfTwoTextbooksRunThroughTheTermsInOneOrder) {
    applyNewClass(3);
    // 算数 mixes two textbooks' units: they run 1, 2, 3 … through the terms.
    const QStringList order = unitOrder(30);
    // Terms 1 and 3 both belong to test 1330203, so the order starts and ends with it and the
    // other test's units lie between.
    EXPECT_EQ(order.first(), u"1330203:1"_qs);
    EXPECT_EQ(order.last(), u"1330203:3"_qs);
    // Only the last character, the term, is compared. Within one term the check asks for no
    // particular order, and unitOrder() has already checked the numbering.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(),
                               [](const QString& a, const QString& b) { return a.right(1) < b.right(1); }));
}

TEST_F(ApplyToClass, TheClassChoicesLoadBackIntoTheModel) {
    applyNewClass(3);
    // A second model that shares nothing with m_model shows that the archive alone is enough to
    // restore the choices.
    CTestSettings loaded;
    // The master's tests are loaded first, as the class's choices refer to them.
    loaded.LoadTestMaster(3);
    loaded.LoadClassChoices(classArchive());
    for (const int subject : {10, 30, 60}) {
        const _stTestSubject* a = m_model.GetSubjectByCode(subject);
        const _stTestSubject* b = loaded.GetSubjectByCode(subject);
        EXPECT_EQ(b->used, a->used) << subject;
        EXPECT_EQ(b->mode, a->mode) << subject;
        // The two models' slots are compared by position, which works because both were filled
        // from the same master for the same grade.
        for (size_t i = 0; i < a->terms.size(); ++i) {
            EXPECT_EQ(b->terms[i].registered, a->terms[i].registered) << subject << "/" << i;
            EXPECT_EQ(b->terms[i].chosenKind, a->terms[i].chosenKind) << subject << "/" << i;
            EXPECT_EQ(b->terms[i].chosenTextbook, a->terms[i].chosenTextbook) << subject << "/" << i;
        }
    }
    EXPECT_FALSE(loaded.GetSubjectByCode(20)->used);
    // Loaded choices count as saved ones, so opening a class and changing nothing gives no change
    // to apply.
    EXPECT_TRUE(loaded.CollectChanges().empty());
}

// The parameter is the number of evaluation levels, and each test of this fixture runs once per
// value.
class ApplyAtLevels : public ApplyToClass, public testing::WithParamInterface<int> {};

TEST_P(ApplyAtLevels, ThresholdsAndGradeLettersFollowTheEvaluationLevels) {
    const bool five = GetParam() == 5;
    applyNewClass(GetParam());
    const TableRow item = rows(u"評価項目"_qs, subjectIs(10)).at(0);
    // Five levels need four thresholds, 90, 80, 60 and 40. Three levels need two, 80 and 66, and
    // the items store the unused two as 0.
    EXPECT_EQ(QStringList({at(item, u"A評価"_qs), at(item, u"B評価"_qs), at(item, u"C評価"_qs), at(item, u"D評価"_qs)}),
              five ? QStringList({u"90"_qs, u"80"_qs, u"60"_qs, u"40"_qs})
                   : QStringList({u"80"_qs, u"66"_qs, u"0"_qs, u"0"_qs}));
    const TableRow attitude = rows(u"単元観点評価"_qs, attributeCondition(u"観点名"_qs, u"関意態"_qs)).at(0);
    EXPECT_EQ(at(attitude, u"A評価"_qs), five ? u"90"_qs : u"80"_qs);
    EXPECT_EQ(at(attitude, u"D評価"_qs), five ? u"40"_qs : u"0"_qs);
    const TableRow viewpoint = rows(u"単元観点評価"_qs, attributeCondition(u"観点名"_qs, u"読む"_qs)).at(0);
    EXPECT_EQ(at(viewpoint, u"C評価"_qs).isEmpty(), !five);
    const TableRow unit = unitsOf(10).at(0);
    EXPECT_EQ(at(unit, u"D評価"_qs).isEmpty(), !five);
    EXPECT_EQ(at(rows(u"期末教科評価"_qs, subjectIs(10)).at(0), u"D評価"_qs).isEmpty(), !five);

    // The letters are gathered from both the unit sentences and the term-end sentences, so a
    // letter that does not belong to the levels fails from either table.
    std::set<QString> letters;
    for (const TableRow& s : rows(u"標準単元所見文"_qs)) {
        letters.insert(at(s, u"@評価区分"_qs));
    }
    for (const TableRow& s : rows(u"標準期末所見文"_qs)) {
        letters.insert(at(s, u"@評価区分"_qs));
    }
    // The sets have to be equal: with five levels D and E must occur, with three they must not.
    const std::set<QString> expected = five ? std::set<QString>{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}
                                            : std::set<QString>{u"A"_qs, u"B"_qs, u"C"_qs};
    EXPECT_EQ(letters, expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, ApplyAtLevels, testing::Values(3, 5));

TEST_F(ApplyToClass, AChangedTermTakesItsOldTestsDataAndNothingElse) {
    applyNewClass(3);
    // One unit belongs to term 2's old test and one to a term that stays. Both get the same pupil
    // data, so the test shows what goes and also what has to stay.
    const QString oldTermTwoUnit = u"133010300900"_qs;
    const QString termOneUnit = u"133020300100"_qs;
    for (const QString& unit : {oldTermTwoUnit, termOneUnit}) {
        addPupilRow(u"単元別得点"_qs,
                    {{u"児童管理番号"_qs, u"1"_qs}, {u"単元コード"_qs, unit}, {u"観点コード"_qs, u"304"_qs}},
                    {{u"得点"_qs, u"40"_qs}});
        addPupilRow(u"単元別関意態総評価"_qs, {{u"児童管理番号"_qs, u"1"_qs}, {u"単元コード"_qs, unit}});
    }
    // Data kept per period is set up for the changed period 2 and for the untouched period 1.
    for (const int period : {1, 2}) {
        addPupilRow(
            u"個別期末所見文2例"_qs,
            {{u"児童管理番号"_qs, u"1"_qs}, {u"教科コード"_qs, u"30"_qs}, {u"期コード"_qs, QString::number(period)}});
        addPupilRow(u"学習の記録ロック"_qs, {{u"教科コード"_qs, u"30"_qs}, {u"期コード"_qs, QString::number(period)}});
    }
    // All viewpoint rows less those of subject 30, that is the rows of the other subjects. The
    // same sum is taken again after the change.
    const int japaneseRows =
        count(u"単元観点評価"_qs) - static_cast<int>(rows(u"単元観点評価"_qs, subjectIs(30)).size());
    const int termOneSentences = count(u"標準期末所見文"_qs, subjectIs(30) + attributeCondition(u"期コード"_qs, 1));
    const int items = count(u"評価項目"_qs, subjectIs(30));

    // This changes the choice in the model only. The class still holds the old test until
    // ApplyChanges() runs.
    ASSERT_TRUE(tests::chooseMakerTest(*m_model.GetSubjectByCode(30)->GetTermByCode(2), u"1330203"_qs));
    const std::vector<_stTestInfo> changed = m_model.CollectChanges();
    // Only the slot that differs from its saved choice is reported. Subject 30's other slots and
    // the other subjects must not appear, since applying a change removes data.
    ASSERT_EQ(changed.size(), 1u);
    ASSERT_TRUE(m_model.ApplyChanges(changed, classCursor(), 3, 3, 3));

    // The old test's units and every pupil's data of them are gone; the other terms keep theirs.
    EXPECT_EQ(count(u"単元情報"_qs, attributeCondition(u"テストコード"_qs, u"1330103"_qs)), 0);
    EXPECT_EQ(count(u"単元別得点"_qs, attributeCondition(u"単元コード"_qs, oldTermTwoUnit)), 0);
    EXPECT_EQ(count(u"単元別関意態総評価"_qs, attributeCondition(u"単元コード"_qs, oldTermTwoUnit)), 0);
    EXPECT_EQ(count(u"単元別得点"_qs, attributeCondition(u"単元コード"_qs, termOneUnit)), 1);
    EXPECT_EQ(count(u"単元別関意態総評価"_qs, attributeCondition(u"単元コード"_qs, termOneUnit)), 1);
    EXPECT_EQ(count(u"個別期末所見文2例"_qs, attributeCondition(u"期コード"_qs, 2)), 0);
    EXPECT_EQ(count(u"個別期末所見文2例"_qs, attributeCondition(u"期コード"_qs, 1)), 1);
    // Two locks were added, so one being left means that the changed period's lock has gone and
    // the other has stayed.
    EXPECT_EQ(count(u"学習の記録ロック"_qs), 1);

    // The new test's units of the term, each with one attitude viewpoint; the other subjects untouched.
    EXPECT_EQ(count(u"単元情報"_qs, attributeCondition(u"テストコード"_qs, u"1330203"_qs)), masterUnits(u"1330203"_qs));
    EXPECT_EQ(attitudeRowsPerUnit(30), std::set<int>{1});
    EXPECT_EQ(count(u"単元観点評価"_qs) - static_cast<int>(rows(u"単元観点評価"_qs, subjectIs(30)).size()),
              japaneseRows);
    const std::vector<TableRow> setting = rows(u"テスト設定"_qs, subjectIs(30) + attributeCondition(u"期コード"_qs, 2));
    // The slot's setting row is replaced. A second row beside the old one would leave two tests
    // for the same slot.
    ASSERT_EQ(setting.size(), 1u);
    EXPECT_EQ(at(setting[0], u"@テストコード"_qs), u"1330203"_qs);
    EXPECT_EQ(count(u"テスト設定"_qs), masterSubjects() * masterSlots());
    // The new class already had the grade's whole list of tests, so changing a choice must not add
    // to it.
    EXPECT_EQ(count(u"テスト情報"_qs), masterTestsOfGrade(3));
    EXPECT_EQ(count(u"標準期末所見文"_qs, subjectIs(30) + attributeCondition(u"期コード"_qs, 1)), termOneSentences);
    // Textbook 1 belonged to the old test of term 2. None of its sentences may remain in that
    // period beside the new textbook's.
    EXPECT_EQ(count(u"標準期末所見文"_qs, subjectIs(30) + attributeCondition(u"期コード"_qs, 2) +
                                              attributeCondition(u"教科書出版社コード"_qs, 1)),
              0);
    // A change of one term leaves the subject's items, viewpoints and entry form alone.
    EXPECT_EQ(at(rows(u"教科種類"_qs, subjectIs(30)).at(0), u"入力形式フラグ"_qs), u"1"_qs);
    EXPECT_EQ(count(u"評価項目"_qs, subjectIs(30)), items);

    // The size shows that no unit is missing, and the call also checks that the numbers run from 1
    // without a gap over all terms, not just within the changed one.
    EXPECT_EQ(unitOrder(30).size(), masterUnits(u"1330203"_qs));
    EXPECT_TRUE(m_model.CollectChanges().empty());
}

TEST_F(ApplyToClass, AChangedYearlyTestTakesTheWholeSubject) {
    applyNewClass(3);
    // The score and the period 3 evaluation below belong to the subject whose yearly test changes.
    // Slot 0 covers all periods, so both have to go.
    addPupilRow(u"単元別得点"_qs, {{u"児童管理番号"_qs, u"1"_qs}, {u"単元コード"_qs, u"131010101300"_qs}});
    addPupilRow(u"学習の記録評価"_qs,
                {{u"児童管理番号"_qs, u"1"_qs}, {u"教科コード"_qs, u"10"_qs}, {u"期コード"_qs, u"3"_qs}});
    const int items = count(u"評価項目"_qs, subjectIs(10));
    const int viewpoints = count(u"評価の観点"_qs, subjectIs(10));

    ASSERT_TRUE(tests::chooseMakerTest(*m_model.GetSubjectByCode(10)->GetTermByCode(0), u"1310201"_qs));
    // The changes are collected and applied in one step. Afterwards only the new test's units may
    // be left in the subject.
    ASSERT_TRUE(m_model.ApplyChanges(m_model.CollectChanges(), classCursor(), 3, 3, 3));

    // The subject's units and the new test's units are the same number, so no unit of the old test
    // is left. The next check rules out that both are 0.
    EXPECT_EQ(count(u"単元情報"_qs, subjectIs(10)),
              count(u"単元情報"_qs, attributeCondition(u"テストコード"_qs, u"1310201"_qs)));
    EXPECT_GT(count(u"単元情報"_qs, subjectIs(10)), 0);
    EXPECT_EQ(count(u"単元別得点"_qs), 0);
    EXPECT_EQ(count(u"学習の記録評価"_qs), 0);
    EXPECT_EQ(count(u"評価項目"_qs, subjectIs(10)), items);
    EXPECT_EQ(count(u"評価の観点"_qs, subjectIs(10)), viewpoints);
    // The changed subject's entry form is now 0, while subject 30, which was not part of the
    // change, keeps 1.
    EXPECT_EQ(at(rows(u"教科種類"_qs, subjectIs(10)).at(0), u"入力形式フラグ"_qs), u"0"_qs);
    EXPECT_EQ(at(rows(u"教科種類"_qs, subjectIs(30)).at(0), u"入力形式フラグ"_qs), u"1"_qs);
    EXPECT_EQ(count(u"テスト設定"_qs, subjectIs(10)), masterSlots());
    EXPECT_EQ(attitudeRowsPerUnit(10), std::set<int>{1});
}

TEST_F(ApplyToClass, ATestTheClassHasAlreadyRefreshesItsUnits) {
    applyNewClass(3);
    const QString unit = u"131010100200"_qs;
    const QString ofUnit = attributeCondition(u"単元コード"_qs, unit);
    // The name and the score flag are changed on purpose. The refresh has to bring back the
    // master's name and must leave the flag, which says that scores were entered.
    ASSERT_TRUE(classCursor().Update(u"単元名"_qs, u"書きかえた名前"_qs, u"単元情報"_qs, ofUnit));
    ASSERT_TRUE(classCursor().Update(u"得点入力フラグ"_qs, u"1"_qs, u"単元情報"_qs, ofUnit));
    addPupilRow(u"単元別得点"_qs, {{u"児童管理番号"_qs, u"1"_qs}, {u"単元コード"_qs, unit}});
    const int units = count(u"単元情報"_qs);
    const int viewpoints = count(u"単元観点評価"_qs);
    const int sentences = count(u"標準単元所見文"_qs);

    // Only subject 10's yearly test is handed over, so the refresh concerns the units of one test
    // that the class already has.
    const TestRecords own = {*m_model.GetSubjectByCode(10)->GetTermByCode(0)->GetSelectedTest()};
    // The units are copied first, then their viewpoints, then their sentences. Each run opens the
    // master afresh.
    const auto reapply = [&] {
        store::XmlTableCursor master;
        master.Open(common::GetBaseArchivePath(), u"BaseXML.xml"_qs);
        CopyUnitsFromMaster(classCursor(), master, own, 3, 3);
        CopyUnitViewpoints(master, own, classCursor(), 3, 3);
        CopyUnitSentences(classCursor(), master, own, 3, 3);
        // The units, viewpoints and sentences are read through the same cursor, and afterwards it
        // has to name the file it was opened on, so a caller can go on using it.
        EXPECT_EQ(master.GetXmlName(), u"BaseXML.xml"_qs);
    };

    // Same viewpoints as the master: the unit is refreshed, its pupils' scores stay.
    ASSERT_NO_THROW(reapply());
    // Unchanged counts show that the existing rows were replaced. Copying without removing them
    // first would double the unit, viewpoint and sentence rows.
    EXPECT_EQ(count(u"単元情報"_qs), units);
    EXPECT_EQ(count(u"単元観点評価"_qs), viewpoints);
    EXPECT_EQ(count(u"標準単元所見文"_qs), sentences);
    EXPECT_EQ(at(rows(u"単元情報"_qs, ofUnit).at(0), u"単元名"_qs), u"カブトムシの一年"_qs);
    EXPECT_EQ(at(rows(u"単元情報"_qs, ofUnit).at(0), u"@得点入力フラグ"_qs), u"1"_qs);
    // The stored viewpoints still match the master's, so the score stays valid and is kept, and so
    // is the flag checked above.
    EXPECT_EQ(count(u"単元別得点"_qs, ofUnit), 1);
    EXPECT_EQ(attitudeRowsPerUnit(10), std::set<int>{1});

    // Viewpoints that no longer fit: the pupils' scores of the unit go.
    ASSERT_TRUE(classCursor().Update(u"満点"_qs, u"45"_qs, u"単元観点評価"_qs,
                                     ofUnit + attributeCondition(u"観点名"_qs, u"読む"_qs)));
    ASSERT_NO_THROW(reapply());
    EXPECT_EQ(count(u"単元別得点"_qs, ofUnit), 0);
    // With the scores gone the flag has to return to 0, or the unit would claim scores that it no
    // longer has.
    EXPECT_EQ(at(rows(u"単元情報"_qs, ofUnit).at(0), u"@得点入力フラグ"_qs), u"0"_qs);
    EXPECT_EQ(at(rows(u"単元観点評価"_qs, ofUnit + attributeCondition(u"観点名"_qs, u"読む"_qs)).at(0), u"満点"_qs),
              u"50"_qs);
    EXPECT_EQ(count(u"単元観点評価"_qs), viewpoints);
}

TEST_F(ApplyToClass, ATermTakingTheSameTestAsAnotherAddsOnlyItsOwnUnits) {
    applyNewClass(3);
    // Term 2 takes the test that terms 1 and 3 use, so part of the test's units are already in the
    // class when the change is applied.
    ASSERT_TRUE(tests::chooseMakerTest(*m_model.GetSubjectByCode(30)->GetTermByCode(2), u"1330203"_qs));
    ASSERT_TRUE(m_model.ApplyChanges(m_model.CollectChanges(), classCursor(), 3, 3, 3));
    // Terms 1 and 3 had the test's units already; none of them gets a second attitude viewpoint.
    EXPECT_EQ(attitudeRowsPerUnit(30), std::set<int>{1});
    std::set<QString> codes;
    for (const TableRow& v : rows(u"単元観点評価"_qs, subjectIs(30))) {
        // insert() reports false in second when the value was there before, so a viewpoint stored
        // twice for one unit fails here. The key joins the unit code and the viewpoint code.
        EXPECT_TRUE(codes.insert(at(v, u"単元コード"_qs) + u'/' + at(v, u"観点コード"_qs)).second)
            << at(v, u"単元コード"_qs).toStdString();
    }
}

TEST_F(ApplyToClass, VolumeTestsInAThreeTermClassRunThroughTheTerms) {
    // The subject row comes first, then the model is loaded and the slots are chosen.
    // ApplyToClass() then writes what the model holds.
    addSubjectRows({30});
    m_model.LoadForNewClass(3);
    // In volume mode slots 4 and 5 each take a test of their own, one per half of the year,
    // although the class itself runs in three terms.
    chooseSlots(m_model, 30, kVolumeMode, {{4, u"1330104"_qs}, {5, u"1330204"_qs}});
    ASSERT_TRUE(m_model.ApplyToClass(classCursor(), 3, 3, 3));
    // Term 1, then term 2 of the first volume, term 2 of the second, term 3.
    QStringList terms;
    for (const QString& unit : unitOrder(30)) {
        terms << unit.right(1);
    }
    EXPECT_TRUE(std::is_sorted(terms.begin(), terms.end()));
    // This is the same order seen by halves. Sorting by term must not let a unit of the second
    // half come before one of the first.
    const QStringList halves = unitOrder(30, u"実施時期前後期制"_qs);
    const auto firstSecondHalf =
        std::find_if(halves.begin(), halves.end(), [](const QString& u) { return u.endsWith(u'5'); });
    // From the first unit of half 5 on, all have to be of half 5. Were there none, this would pass
    // on an empty range, and the check of the last entry below covers that case.
    EXPECT_TRUE(std::all_of(firstSecondHalf, halves.end(), [](const QString& u) { return u.endsWith(u'5'); }));
    EXPECT_EQ(halves.first(), u"1330104:4"_qs);
    EXPECT_EQ(halves.last(), u"1330204:5"_qs);
}

TEST_F(ApplyToClass, UnitsOfAnUnregisteredVolumeGoBeforeBetweenAndAfter) {
    addSubjectRows({30});
    m_model.LoadForNewClass(3);
    // Slot 5 is left without a test although the subject is in volume mode. Only the first volume
    // brings units into the class.
    chooseSlots(m_model, 30, kVolumeMode, {{4, u"1330104"_qs}, {5, {}}});
    ASSERT_TRUE(m_model.ApplyToClass(classCursor(), 3, 3, 3));
    const int firstVolume = masterUnits(u"1330104"_qs, 4);
    ASSERT_EQ(count(u"単元情報"_qs, subjectIs(30)), firstVolume);
    // Self-made units of the unregistered second volume, by term.
    const std::pair<QString, int> selfMade[] = {
        {u"003003001001"_qs, 1}, {u"003003002001"_qs, 2}, {u"003003003001"_qs, 3}};
    for (const auto& [code, term] : selfMade) {
        UnitRowValues v;
        // Each row needs its subject, its term and its half, as these decide its place when the
        // units are renumbered.
        v[store::classxml::kUnitCodeAt] = code;
        v[store::classxml::kUnitSubjectAt] = u"30"_qs;
        v[store::classxml::kUnitThreeTermAt] = QString::number(term);
        v[store::classxml::kUnitTwoTermAt] = u"5"_qs;
        // All three rows start with order 1, which clashes with the first volume's numbering. Only
        // RenumberUnitOrder() gives them their real places.
        v[store::classxml::kUnitOrderAt] = u"1"_qs;
        AddUnitRow(classCursor(), v);
    }
    // The loop adds the three rows, and this one call afterwards writes them to the table.
    ASSERT_TRUE(classCursor().InsertRows({}, {}, u"単元情報"_qs));

    const _stTestSubject& subject = *m_model.GetSubjectByCode(30);
    // The second volume has no chosen test, so a self-made record stands for slot 5. With it the
    // renumbering has a record for both halves.
    const TestRecords records = {*subject.GetTermByCode(4)->GetSelectedTest(),
                                 CTestSettings::MakeSelfMadeTest(subject.name, 5, 30, 3)};
    RenumberUnitOrder(classCursor(), records, m_model, 3);
    const auto orderOf = [&](const QString& code) {
        return at(rows(u"単元情報"_qs, attributeCondition(u"単元コード"_qs, code)).at(0), u"実施順"_qs);
    };
    // Before the first term's units, between the two volumes' units of the second term, after everything.
    EXPECT_EQ(orderOf(selfMade[0].first), u"1"_qs);
    // The self-made unit of term 1 takes number 1 and the first volume follows. With a first
    // volume of 10 units these take 2 to 11, so the term 2 unit gets 1 + 10 + 1 = 12 and the term
    // 3 unit 10 + 3 = 13.
    EXPECT_EQ(orderOf(selfMade[1].first), QString::number(1 + firstVolume + 1));
    EXPECT_EQ(orderOf(selfMade[2].first), QString::number(firstVolume + 3));
    EXPECT_EQ(unitOrder(30).size(), firstVolume + 3);
}

}  // namespace
