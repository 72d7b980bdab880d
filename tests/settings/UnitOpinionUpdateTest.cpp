// The standard sentences after a reset or update of a subject's units, on a class made with the shared third-grade
// tests: the replaced units' sentences come again from the master, units without sentences get them, and the
// term-end sentences of the subject's terms are completed from the test of each term.

#include "classcontext/CClassContext.h"
#include "platform/xml/XPathText.h"
#include "settings/UnitOpinionUpdate.h"
#include "store/CExceptionAppDb.h"
#include "store/MyXmlRWApp.h"
#include "tests/settings/ClassFromTemplate.h"

#include <tuple>

using namespace settings;
using platform::xml::attributeCondition;
using tests::TableRow;

namespace {

constexpr int kUnitOpinionUpdateArithmetic = 30;

QString at(const TableRow& row, const QString& field) {
    const auto found = row.find(field);
    return found == row.end() ? QString() : found->second;
}

class UnitOpinionUpdate : public tests::ClassFromTemplate {
protected:
    void SetUp() override {
        ClassFromTemplate::SetUp();
        applyThirdGradeClass(m_model, 3);
        m_context.SetArchivePath(classArchive());
        classcontext::_stClassSetting& setting = m_context.screen().classSetting;
        setting.grade = 3;
        setting.evaluationLevels = 3;
        setting.termDivision = 3;
        // The subject's registered tests, one record per term, as the class context reads them.
        for (const TableRow& slot :
             rows(u"テスト設定"_qs, attributeCondition(u"教科コード"_qs, kUnitOpinionUpdateArithmetic) +
                                        attributeCondition(u"登録フラグ"_qs, u"1"_qs))) {
            const QString code = at(slot, u"テストコード"_qs);
            for (const TableRow& test : rows(u"テスト情報"_qs, attributeCondition(u"テストコード"_qs, code))) {
                classcontext::_stClassTestInfo info;
                info.testCode = code;
                info.termCode = at(slot, u"期コード"_qs).toInt();
                info.grade = 3;
                info.testKind = at(test, u"テスト種類コード"_qs).toInt();
                info.textbook = at(test, u"教科書出版社コード"_qs).toInt();
                info.subjectCode = kUnitOpinionUpdateArithmetic;
                m_context.tests().AddTest(info);
            }
        }
        ASSERT_FALSE(m_context.tests().Tests().empty());
        for (const TableRow& unit :
             rows(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, kUnitOpinionUpdateArithmetic))) {
            m_units << at(unit, u"単元コード"_qs);
        }
        ASSERT_GE(m_units.size(), 2);
    }
    QString ofUnit(const QString& code) const { return attributeCondition(u"単元コード"_qs, code); }
    QString ofTerm(int term) const {
        return attributeCondition(u"教科コード"_qs, kUnitOpinionUpdateArithmetic) +
               attributeCondition(u"期コード"_qs, term);
    }
    // What the archive holds.
    void reread() { ASSERT_TRUE(store::MyXmlRWApp::ReleaseXML(classArchive(), u"class.xml"_qs)); }

    CTestSettings m_model;
    classcontext::CClassContext m_context;
    QStringList m_units;
};

TEST_F(UnitOpinionUpdate, ReplacedUnitsAndUnitsWithoutSentencesGetTheMasters) {
    const QString replaced = m_units[0];
    const QString bare = m_units[1];
    const std::vector<TableRow> original = rows(u"標準単元所見文"_qs, ofUnit(replaced));
    const int bareCount = count(u"標準単元所見文"_qs, ofUnit(bare));
    const int japanese = count(u"標準単元所見文"_qs, attributeCondition(u"教科コード"_qs, 10));
    ASSERT_GT(original.size(), 0u);
    ASSERT_GT(bareCount, 0);
    ASSERT_TRUE(classCursor().Update(u"所見"_qs, u"古い所見"_qs, u"標準単元所見文"_qs, ofUnit(replaced)));
    ASSERT_TRUE(classCursor().Delete(u"標準単元所見文"_qs, ofUnit(bare)));

    ASSERT_TRUE(UpdateStandardSentences(m_context, kUnitOpinionUpdateArithmetic, {replaced}));
    reread();
    const std::vector<TableRow> renewed = rows(u"標準単元所見文"_qs, ofUnit(replaced));
    ASSERT_EQ(renewed.size(), original.size());
    for (std::size_t i = 0; i < renewed.size(); ++i) {
        EXPECT_EQ(at(renewed[i], u"所見"_qs), at(original[i], u"所見"_qs));
        EXPECT_EQ(at(renewed[i], u"評価区分"_qs), at(original[i], u"評価区分"_qs));
    }
    EXPECT_EQ(count(u"標準単元所見文"_qs, ofUnit(bare)), bareCount);
    EXPECT_EQ(count(u"標準単元所見文"_qs, attributeCondition(u"教科コード"_qs, 10)), japanese);
}

// The codes a save passes as replaced may name units the masters cannot refill: a unit without a base unit, whose
// sentences are the teacher's own, and a unit of another subject than the one saved. Their sentences stay.
TEST_F(UnitOpinionUpdate, OnlySentencesTheMasterRefillsAreReplaced) {
    const QString refilled = m_units[0];
    const QString ownUnit = m_units[1];
    const std::vector<TableRow> japanese = rows(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, 10));
    ASSERT_FALSE(japanese.empty());
    const QString otherSubject = at(japanese[0], u"単元コード"_qs);
    const std::vector<TableRow> master = rows(u"標準単元所見文"_qs, ofUnit(refilled));
    ASSERT_GT(master.size(), 0u);
    ASSERT_TRUE(classCursor().Update(u"BaseDB単元コード"_qs, QString(), u"単元情報"_qs, ofUnit(ownUnit)));
    for (const QString& code : {refilled, ownUnit, otherSubject}) {
        ASSERT_GT(count(u"標準単元所見文"_qs, ofUnit(code)), 0);
        ASSERT_TRUE(classCursor().Update(u"所見"_qs, u"先生の所見"_qs, u"標準単元所見文"_qs, ofUnit(code)));
    }
    const std::vector<TableRow> own = rows(u"標準単元所見文"_qs, ofUnit(ownUnit));
    const std::vector<TableRow> other = rows(u"標準単元所見文"_qs, ofUnit(otherSubject));

    ASSERT_TRUE(UpdateStandardSentences(m_context, kUnitOpinionUpdateArithmetic, {refilled, ownUnit, otherSubject}));
    reread();
    EXPECT_EQ(rows(u"標準単元所見文"_qs, ofUnit(ownUnit)), own) << "no master unit to take sentences from";
    EXPECT_EQ(rows(u"標準単元所見文"_qs, ofUnit(otherSubject)), other) << "a unit of a subject not saved";
    const std::vector<TableRow> renewed = rows(u"標準単元所見文"_qs, ofUnit(refilled));
    ASSERT_EQ(renewed.size(), master.size());
    for (std::size_t i = 0; i < renewed.size(); ++i) {
        EXPECT_EQ(at(renewed[i], u"所見"_qs), at(master[i], u"所見"_qs)) << "the master's sentence again";
    }
}

TEST_F(UnitOpinionUpdate, TermEndSentencesAreCompletedFromEachTermsTest) {
    const int secondTerm = count(u"標準期末所見文"_qs, ofTerm(2));
    const std::vector<TableRow> firstTerm = rows(u"標準期末所見文"_qs, ofTerm(1));
    ASSERT_GT(secondTerm, 0);
    ASSERT_FALSE(firstTerm.empty());
    const QString blanked = ofTerm(1) + attributeCondition(u"観点コード"_qs, at(firstTerm[0], u"観点コード"_qs)) +
                            attributeCondition(u"評価区分"_qs, at(firstTerm[0], u"評価区分"_qs));
    ASSERT_TRUE(classCursor().Update(u"所見"_qs, QString(), u"標準期末所見文"_qs, blanked));
    ASSERT_TRUE(classCursor().Delete(u"標準期末所見文"_qs, ofTerm(2)));

    ASSERT_TRUE(UpdateStandardSentences(m_context, kUnitOpinionUpdateArithmetic, {}));
    reread();
    // The middle term's test is of the other textbook: its sentences come back, none more.
    EXPECT_EQ(count(u"標準期末所見文"_qs, ofTerm(2)), secondTerm);
    EXPECT_EQ(count(u"標準期末所見文"_qs, ofTerm(1)), static_cast<int>(firstTerm.size()));
    const std::vector<TableRow> refilled = rows(u"標準期末所見文"_qs, blanked);
    ASSERT_EQ(refilled.size(), 1u);
    EXPECT_EQ(at(refilled[0], u"所見"_qs), at(firstTerm[0], u"所見"_qs));
}

TEST_F(UnitOpinionUpdate, SlotsOfTheTerms) {
    struct Case {
        int term, division, first, second;
    };
    // The middle term of three takes the first volume first, as the sentences of a new class do.
    const Case cases[] = {{1, 3, 4, 1}, {2, 3, 4, 2}, {3, 3, 5, 3}, {2, 2, 5, 2}, {4, 2, 4, 1}, {5, 2, 5, 3}};
    for (const Case& c : cases) {
        const TermSentenceSlots sources = SentenceSlotsOfTerm(c.term, c.division);
        EXPECT_EQ(sources.first, c.first) << c.term;
        EXPECT_EQ(sources.second, c.second) << c.term;
    }
}

TEST_F(UnitOpinionUpdate, AMissingMasterStopsTheUpdate) {
    ASSERT_TRUE(classCursor().Delete(u"標準単元所見文"_qs, ofUnit(m_units[1])));
    m_context.screen().classSetting.grade = 7;
    EXPECT_THROW(std::ignore = UpdateStandardSentences(m_context, kUnitOpinionUpdateArithmetic, {}),
                 store::CExceptionAppDb);
}

}  // namespace
