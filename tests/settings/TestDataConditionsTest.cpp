// The predicates that pick the rows of changed slots: their text, and what they select in a small document.

#include "platform/xml/Dom.h"
#include "settings/TestDataConditions.h"
#include "settings/TestDataNames.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace settings;

namespace {

_stTestInfo record(int subject, int slot, int termsCovered = 0, const QString& testCode = {}, int publisher = 1) {
    _stTestInfo r;
    r.subjectCode = subject;
    r.slotCode = slot;
    r.termsCovered = termsCovered;
    r.testCode = testCode;
    r.filedPublisher = publisher;
    return r;
}

TEST(TestDataConditions, UnitConditionCoversTheSlotsPeriods) {
    struct Case {
        const char* name;
        TestRecords records;
        bool withTestCode;
        QString expected;
    };
    const Case cases[] = {
        {"per-term slot", {record(30, 2)}, false, uR"([(@教科コード="30" and @実施時期三学期制="2")])"_qs},
        {"volume slot with its test",
         {record(30, 5, 2, u"1330104"_qs)},
         true,
         uR"([(@教科コード="30" and @実施時期前後期制="5" and @テストコード="1330104")])"_qs},
        {"self-made template takes no sub-test units",
         {record(10, 0, 3, u"2310121"_qs, kSelfMadePublisher)},
         true,
         uR"([(@教科コード="10" and @テストコード="2310121" and @サブテスト="0")])"_qs},
        // A yearly record stands for its subject: the records right after it add nothing.
        {"yearly record first",
         {record(10, 0), record(10, 1), record(10, 4), record(30, 1), record(30, 3)},
         false,
         uR"([(@教科コード="10") or (@教科コード="30" and @実施時期三学期制="1") or (@教科コード="30" and @実施時期三学期制="3")])"_qs},
        {"nothing", {}, false, u"[1 = 0]"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildUnitCondition(c.records, c.withTestCode), c.expected) << c.name;
    }
}

TEST(TestDataConditions, APerTermChangeTouchesOnlyItsPeriod) {
    const TestRecords changed = {record(30, 2, 3)};
    EXPECT_EQ(BuildTermEndEvaluationCondition(kTermEndViewpointTable, changed, 3),
              uR"([(@教科コード="30" and (@期コード="2"))])"_qs);
    EXPECT_EQ(BuildTestSettingCondition(kTestSettingTable, changed), uR"([@教科コード="30" and (@期コード="2")])"_qs);
    EXPECT_EQ(BuildYearlySubjectCondition(kEvaluationItemTable, changed), u"[1 = 0]"_qs);
    EXPECT_EQ(BuildViewpointCondition(kEvaluationViewpointTable, changed), u"[1 = 0]"_qs);

    const TestRecords yearly = {record(10, 0, 1), record(10, 1, 3)};
    EXPECT_EQ(BuildYearlySubjectCondition(kSubjectTable, yearly), uR"([@教科コード="10"])"_qs);
    EXPECT_EQ(BuildViewpointCondition(kEvaluationViewpointTable, yearly), uR"([(@教科コード="10")])"_qs);
    EXPECT_EQ(BuildRecordEvaluationCondition(kRecordEvaluationTable, yearly, 3), uR"([(@教科コード="10")])"_qs);
}

TEST(TestDataConditions, PeriodsOfTheOtherTermSystem) {
    // Evaluations: slot → periods when the test does not follow the class's term system.
    const std::pair<int, QString> evaluation[] = {{1, uR"(@期コード="4")"_qs},
                                                  {2, uR"(@期コード="-1")"_qs},
                                                  {3, uR"(@期コード="5")"_qs},
                                                  {4, uR"(@期コード="1" or @期コード="2")"_qs},
                                                  {5, uR"(@期コード="3")"_qs}};
    for (const auto& [slot, expected] : evaluation) {
        EXPECT_EQ(TermEndPeriodPredicate(3, 2, slot, kTermEndSubjectTable), expected) << slot;
        EXPECT_EQ(TermEndPeriodPredicate(3, 3, slot, kTermEndSubjectTable),
                  uR"(@期コード=")"_qs + QString::number(slot) + u'"')
            << slot;
    }
    // Sentences: slot → periods, two-term class then three-term class.
    const std::tuple<int, QString, QString> sentences[] = {
        {1, uR"(@期コード="1" or @期コード="4")"_qs, uR"(@期コード="1")"_qs},
        {2, uR"(@期コード="2")"_qs, uR"(@期コード="2")"_qs},
        {3, uR"(@期コード="5")"_qs, uR"(@期コード="3")"_qs},
        {4, uR"(@期コード="1" or @期コード="4")"_qs, uR"(@期コード="1" or @期コード="2")"_qs},
        {5, uR"(@期コード="2" or @期コード="5")"_qs, uR"(@期コード="3")"_qs}};
    for (const auto& [slot, twoTerms, threeTerms] : sentences) {
        EXPECT_EQ(TermEndSentencePeriodPredicate(2, slot, kTermEndSentenceTable), twoTerms) << slot;
        EXPECT_EQ(TermEndSentencePeriodPredicate(3, slot, kTermEndSentenceTable), threeTerms) << slot;
        EXPECT_EQ(SentencePeriodsOfSlot(2, slot, kTermEndSentenceTable), twoTerms) << slot;
    }
    // A test for the year feeds every term, and in a two-term class the halves too.
    EXPECT_EQ(SentencePeriodsOfSlot(2, 0, kTermEndSentenceTable),
              uR"(@期コード="1" or @期コード="2" or @期コード="4" or @期コード="5")"_qs);
    EXPECT_EQ(SentencePeriodsOfSlot(3, 0, kTermEndSentenceTable),
              uR"(@期コード="1" or @期コード="2" or @期コード="3")"_qs);
}

// Rows of 期末教科評価 and 標準期末所見文 for subjects 10 and 30 in every period.
class TermEndRows : public testing::Test {
protected:
    void SetUp() override {
        QString xml = u"<クラス><T_期末教科評価>"_qs;
        QString sentences = u"<T_標準期末所見文>"_qs;
        for (const int subject : {10, 30}) {
            for (int period = 0; period <= 5; ++period) {
                const QString attributes = uR"( 教科コード="%1" 期コード="%2"/>)"_qs.arg(subject).arg(period);
                xml += u"<R_期末教科評価"_qs + attributes;
                sentences += u"<R_標準期末所見文"_qs + attributes;
            }
        }
        ASSERT_TRUE(m_doc->loadXml(xml + u"</T_期末教科評価>"_qs + sentences + u"</T_標準期末所見文></クラス>"_qs));
    }

    // "subject/period" of the rows the predicate selects.
    QStringList selected(const QString& table, const QString& predicate) {
        QStringList found;
        const auto nodes = m_doc->selectNodes(u"//クラス/T_"_qs + table + u"/R_"_qs + table + predicate);
        EXPECT_TRUE(nodes.has_value()) << predicate.toStdString();
        if (nodes) {
            for (const platform::xml::Node& n : *nodes) {
                found << *n.attribute(u"教科コード") + u'/' + *n.attribute(u"期コード");
            }
        }
        return found;
    }

    std::shared_ptr<platform::xml::Document> m_doc = platform::xml::Document::create();
};

TEST_F(TermEndRows, APeriodTestOfSeveralPeriodsKeepsToItsSubject) {
    // A two-volume test's first volume in a three-term class feeds terms 1 and 2 of its subject only.
    EXPECT_EQ(
        selected(kTermEndSubjectTable, BuildTermEndEvaluationCondition(kTermEndSubjectTable, {record(30, 4, 2)}, 3)),
        (QStringList{u"30/1"_qs, u"30/2"_qs}));
    // The first term in a two-term class: the sentences of periods 1 and 4 of its subject only.
    EXPECT_EQ(
        selected(kTermEndSentenceTable, BuildTermEndSentenceCondition(kTermEndSentenceTable, {record(30, 1, 3)}, 2)),
        (QStringList{u"30/1"_qs, u"30/4"_qs}));
    // A yearly record: every period of its subject.
    EXPECT_EQ(selected(kTermEndSubjectTable,
                       BuildTermEndEvaluationCondition(kTermEndSubjectTable, {record(10, 0, 1), record(10, 2, 3)}, 3))
                  .size(),
              6);
    // Nothing changed: nothing selected, and the predicate stays well-formed.
    EXPECT_TRUE(selected(kTermEndSubjectTable, BuildTermEndEvaluationCondition(kTermEndSubjectTable, {}, 3)).isEmpty());
}

TEST(TestDataConditions, AnotherTableIsRefused) {
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    EXPECT_EQ(BuildTestSettingCondition(kUnitTable, {record(10, 0)}), u"[1 = 0]"_qs);
    EXPECT_EQ(prompts.messageTexts(), QStringList{u"テーブルが存在しません。"_qs});
}

}  // namespace
