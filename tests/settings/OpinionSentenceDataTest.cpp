// The standard opinion sentences of a class made with the shared third-grade tests: what the working set lists,
// the test codes of the terms of a two-term class, line breaks, the codes of new term-end rows and the saves.

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "platform/xml/XPathText.h"
#include "settings/CDbViewPointData.h"
#include "store/MyXmlRWApp.h"
#include "tests/settings/ClassFromTemplate.h"

#include <algorithm>

using namespace settings;
using platform::xml::attributeCondition;

namespace {

// Subjects are looked up by these codes and not by position, since the model can leave a subject
// out and the positions then shift.
constexpr int kJapanese = 10;
constexpr int kOpinionSentenceDataArithmetic = 30;

// A code is four digits of publisher, one of grade, one of term, three of viewpoint and then the
// letter: 1, 3, 1, 2 and A give 0001, 3, 1, 002 and A. Publisher 0 is written as 9999, as the
// second case shows.
TEST(OpinionSentenceCodes, TermEndRowCodes) {
    struct Case {
        int publisher, grade, term, viewpoint;
        QString letter, code;
    };
    const Case cases[] = {{1, 3, 1, 2, u"A"_qs, u"000131002A"_qs},
                          {0, 2, 3, 5, u"B"_qs, u"999923005B"_qs},
                          {12, 6, 5, 301, u"E"_qs, u"001265301E"_qs}};
    for (const Case& c : cases) {
        EXPECT_EQ(TermEndSentenceCode(c.publisher, c.grade, c.term, c.viewpoint, c.letter), c.code);
    }
    // The lone line feed gains a carriage return, while the pair already in the text stays a
    // single pair.
    EXPECT_EQ(NormaliseLineBreaks(u"一\n二\r\n三"_qs), u"一\r\n二\r\n三"_qs);
}

class OpinionSentenceData : public tests::ClassFromTemplate {
protected:
    // The base set-up has to run first, because the steps after it work on the class archive and
    // its cursor.
    void SetUp() override {
        ClassFromTemplate::SetUp();
        applyThirdGradeClass(m_tests, 3);
        m_context.SetArchivePath(classArchive());
        classcontext::_stClassSetting& setting = m_context.screen().classSetting;
        // These values must agree with the class just made, third grade with three levels. A test
        // that wants another term division changes it before it loads the model.
        setting.grade = 3;
        setting.evaluationLevels = 3;
        setting.termDivision = 3;
        m_context.screen().classSubjects = {{1, kJapanese, u"国語"_qs},
                                            {1, kOpinionSentenceDataArithmetic, u"算数"_qs}};
        // The viewpoint kinds, as class creation copies them from the masters.
        store::XmlTableCursor master;
        ASSERT_TRUE(classdata::OpenDocument(master, common::GetBaseArchivePath(), u"BaseXML.xml"_qs));
        ASSERT_TRUE(classCursor().CopyTable(master, u"観点種類"_qs, {}));
    }
    // Gives null when the model has no such subject. The pointer leads into the model's own list,
    // so it must not be used after the model is loaded again or gone.
    OpinionSubject* subject(OpinionSentenceModel& model, int code) {
        const int index = model.FindSubjectIndex(code);
        return index < 0 ? nullptr : &model.subjects[index];
    }

    CTestSettings m_tests;
    classcontext::CClassContext m_context;
    CDbViewPointData m_data;
};

TEST_F(OpinionSentenceData, UnitsListTheirViewpointsWithoutTheAttitude) {
    OpinionSentenceModel model(&m_context);
    m_data.Load(model);
    ASSERT_EQ(model.subjects.size(), 2u);
    OpinionSubject* arithmetic = subject(model, kOpinionSentenceDataArithmetic);
    ASSERT_NE(arithmetic, nullptr);
    ASSERT_FALSE(arithmetic->units.empty());
    // The joined conditions must all hold for a row to count. The expected number comes from the
    // class itself, so it follows the template's units and needs no fixed figure here.
    const int used = count(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, kOpinionSentenceDataArithmetic) +
                                               attributeCondition(u"使用フラグ"_qs, u"1"_qs) +
                                               attributeCondition(u"サブテスト"_qs, u"0"_qs));
    EXPECT_EQ(static_cast<int>(arithmetic->units.size()), used);
    for (const OpinionUnitEntry& unit : arithmetic->units) {
        for (const OpinionSentence& s : unit.sentences) {
            EXPECT_NE(model.ViewpointNameOf(s.viewpointCode), u"関意態"_qs) << unit.unitCode.toStdString();
            EXPECT_FALSE(s.letter.isEmpty());
        }
    }
    // The class's sentences of the first unit, as the masters gave them.
    const OpinionUnitEntry& first = arithmetic->units.front();
    // Equal counts show that leaving out the attitude viewpoint costs this unit none of its rows.
    EXPECT_EQ(static_cast<int>(first.sentences.size()),
              count(u"標準単元所見文"_qs, attributeCondition(u"単元コード"_qs, first.unitCode)));
    // Terms of three: one entry per term with sentences.
    ASSERT_EQ(arithmetic->terms.size(), 3u);
    // Entries stand in term order from 0, so term 2 is at index 1.
    EXPECT_EQ(arithmetic->terms[1].termCode, 2);
}

TEST_F(OpinionSentenceData, ASelfMadeSubjectIsLeftOutAndLineBreaksBecomeCrLf) {
    classcontext::_stClassTestInfo selfMade;
    selfMade.testCode = u"S10"_qs;
    selfMade.subjectCode = kJapanese;
    selfMade.testKind = 99;
    // With this test in the context's list the load gives one subject where the test before got
    // two, although the screen still lists both.
    m_context.tests().AddTest(selfMade);
    const QString unit = rows(u"単元情報"_qs, attributeCondition(u"教科コード"_qs, kOpinionSentenceDataArithmetic))
                             .front()
                             .at(u"単元コード"_qs);
    // The same text goes into all sentences of the unit, so the check below may look at whichever
    // comes first. Nothing is saved here: the load has to see the change in the open document.
    ASSERT_TRUE(classCursor().Update(u"所見"_qs, u"一行目\n二行目"_qs, u"標準単元所見文"_qs,
                                     attributeCondition(u"単元コード"_qs, unit)));
    OpinionSentenceModel model(&m_context);
    m_data.Load(model);
    ASSERT_EQ(model.subjects.size(), 1u);
    EXPECT_EQ(model.subjects[0].subjectCode, kOpinionSentenceDataArithmetic);
    const auto& units = model.subjects[0].units;
    const auto found =
        std::find_if(units.begin(), units.end(), [&](const OpinionUnitEntry& u) { return u.unitCode == unit; });
    ASSERT_NE(found, units.end());
    ASSERT_FALSE(found->sentences.empty());
    EXPECT_EQ(found->sentences[0].text, u"一行目\r\n二行目"_qs);
}

// In a class of two terms the entries carry the codes 1, 2, 4 and 5. The test code X4 of slot 4
// shows up at entries 1 and 4, while X2 of slot 2 shows up nowhere, not even at entry 2, which
// stays without a test.
TEST_F(OpinionSentenceData, TwoTermSlotsGiveTheirTestsToTheirTerms) {
    m_context.screen().classSetting.termDivision = 2;
    ASSERT_TRUE(
        classCursor().Delete(u"テスト設定"_qs, attributeCondition(u"教科コード"_qs, kOpinionSentenceDataArithmetic)));
    // Slot 4 is written before slot 2, so the result can't come from the rows happening to lie in
    // term order.
    for (const auto& [slot, code] : {std::pair{4, u"X4"_qs}, std::pair{2, u"X2"_qs}}) {
        const QString values[] = {u"1"_qs, u"1"_qs, code, QString::number(kOpinionSentenceDataArithmetic),
                                  QString::number(slot)};
        const QString fields[] = {u"使用フラグ"_qs, u"登録フラグ"_qs, u"テストコード"_qs, u"教科コード"_qs,
                                  u"期コード"_qs};
        // Each value is written twice, as an attribute for lookups by condition and as a field for
        // reading the row. The two arrays run in parallel, so a new field needs its value at the
        // same index.
        for (int i = 0; i < 5; ++i) {
            classCursor().AddAttribute(fields[i], values[i]);
            classCursor().AddField(fields[i], values[i]);
        }
        classCursor().AddRow();
    }
    // Both rows were gathered with AddRow and go into the table together here; until then the
    // cursor merely holds them.
    ASSERT_TRUE(classCursor().InsertRows({}, {}, u"テスト設定"_qs));
    OpinionSentenceModel model(&m_context);
    m_data.Load(model);
    OpinionSubject* arithmetic = subject(model, kOpinionSentenceDataArithmetic);
    ASSERT_NE(arithmetic, nullptr);
    ASSERT_EQ(arithmetic->terms.size(), 4u);
    QStringList codes;
    for (const OpinionTermEntry& entry : arithmetic->terms) {
        codes << QString::number(entry.termCode) + u'=' + entry.testCode;
    }
    EXPECT_EQ(codes, (QStringList{u"1=X4"_qs, u"2="_qs, u"4=X4"_qs, u"5="_qs}));
}

TEST_F(OpinionSentenceData, ANewTermEndSentenceKeepsItsCodeForTheNextSave) {
    OpinionSentenceModel model(&m_context);
    m_data.Load(model);
    model.selectedSubject = model.FindSubjectIndex(kOpinionSentenceDataArithmetic);
    model.kind = kTermEndSentences;
    m_context.screen().termSelection = {{1, u"1学期"_qs}, {2, u"2学期"_qs}, {3, u"3学期"_qs}};
    // Positions count from 0, so 2 picks the third term, the same one that terms[2] and term code
    // 3 stand for below.
    m_context.screen().setCurrentTermPosition(2);
    ASSERT_EQ(model.subjects[model.selectedSubject].terms.size(), 3u);
    OpinionTermEntry& term = model.subjects[model.selectedSubject].terms[2];
    ASSERT_EQ(term.termCode, 3);
    ASSERT_FALSE(term.sentences.empty());
    // A line without a row: as a class whose sentences were removed.
    ASSERT_TRUE(classCursor().Delete(
        u"標準期末所見文"_qs,
        attributeCondition(u"教科コード"_qs, kOpinionSentenceDataArithmetic) + attributeCondition(u"期コード"_qs, 3)));
    // Counted after the removal, so the rows of 算数's third term add nothing to this number.
    const int before = count(u"標準期末所見文"_qs);
    term.sentences[0].text = u"よくできました。"_qs;
    // One text was changed, yet the save has to write a row for each sentence of the term, because
    // none of them has a row any more.
    ASSERT_TRUE(model.SaveTermEndSentences());
    const QString code = term.sentences[0].termEndCode;
    EXPECT_EQ(code.right(1), term.sentences[0].letter);
    // Ten characters are the nine digits and the letter of a term-end code, as in 000131002A.
    EXPECT_EQ(code.size(), 10);
    EXPECT_EQ(count(u"標準期末所見文"_qs), before + static_cast<int>(term.sentences.size()));
    term.sentences[0].text = u"たいへんよくできました。"_qs;
    // The code given by the first save is kept in the model, so this save must find that row and
    // update it. A fresh code would add rows and break the count below.
    ASSERT_TRUE(model.SaveTermEndSentences());
    EXPECT_EQ(term.sentences[0].termEndCode, code);
    // The open document is let go before the rows are counted again, so that they are read from
    // what was saved.
    ASSERT_TRUE(store::MyXmlRWApp::ReleaseXML(classArchive(), u"class.xml"_qs));
    EXPECT_EQ(count(u"標準期末所見文"_qs), before + static_cast<int>(term.sentences.size()));
    const std::vector<tests::TableRow> saved =
        rows(u"標準期末所見文"_qs, attributeCondition(u"期末所見コード"_qs, code));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at(u"所見"_qs), u"たいへんよくできました。"_qs);
}

TEST_F(OpinionSentenceData, TheMastersGiveTheInitialSentences) {
    OpinionSentenceModel model(&m_context);
    m_data.Load(model);
    const OpinionSubject& arithmetic = *subject(model, kOpinionSentenceDataArithmetic);
    std::vector<OpinionSentence> initial;
    // The 0 is the position of the unit in the subject's list, hence the comparison with units[0].
    m_data.ReadUnitMasterSentences(m_context, 0, arithmetic, initial);
    ASSERT_EQ(initial.size(), arithmetic.units[0].sentences.size());
    // The class took its sentences from the same master.
    for (std::size_t i = 0; i < initial.size(); ++i) {
        EXPECT_EQ(initial[i].text, arithmetic.units[0].sentences[i].text);
    }
    // Without a test for the term nothing comes back.
    std::vector<OpinionSentence> none;
    // The list to fill is the second argument here, while the unit call above takes it last.
    m_data.ReadTermEndMasterSentences(m_context, none, arithmetic, 0);
    EXPECT_TRUE(none.empty());
}

}  // namespace
