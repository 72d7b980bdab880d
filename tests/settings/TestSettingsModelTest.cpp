// The test-settings model built from the shipped master of a grade: subjects in display order, slots with the
// maker's and the self-made entries, the automatic choices, changes collected against the snapshot, and the check
// that every registered slot has a complete choice.

#include "settings/CTestSettings.h"
#include "store/CExceptionAppDb.h"
#include "store/StoreState.h"
#include "tests/settings/ClassFromTemplate.h"
#include "tests/support/ScriptedPrompter.h"

#include <QFile>

using namespace settings;

namespace {

class TestSettingsModel : public tests::ClassFromTemplate {
protected:
    void SetUp() override {
        ClassFromTemplate::SetUp();
        m_model.LoadForNewClass(3);
    }

    const _stTestTerm& slot(int subject, int code) {
        const _stTestSubject* s = m_model.GetSubjectByCode(subject);
        EXPECT_NE(s, nullptr) << subject;
        const _stTestTerm* t = s ? s->GetTermByCode(code) : nullptr;
        EXPECT_NE(t, nullptr) << subject << "/" << code;
        static const _stTestTerm none;
        return t ? *t : none;
    }

    // The test codes a publisher entry of a slot offers, kind by kind.
    QStringList offered(int subject, int code, int publisher) {
        const _stTestTerm& t = slot(subject, code);
        const _stTestPublisher* entry = t.GetPublisher(t.FindPublisher(publisher));
        QStringList codes;
        if (entry) {
            for (const _stTestKind& kind : entry->kinds) {
                for (const _stTestInfo& test : kind.tests) {
                    codes << QString::number(kind.code) + u':' + test.testCode;
                }
            }
        }
        return codes;
    }

    CTestSettings m_model;
};

TEST_F(TestSettingsModel, SubjectsComeInDisplayOrderWithEverySlot) {
    QList<int> codes;
    for (const _stTestSubject& subject : m_model.subjects()) {
        codes << subject.code;
        QList<int> codesOfSlots;
        for (const _stTestTerm& t : subject.terms) {
            codesOfSlots << t.code;
        }
        EXPECT_EQ(codesOfSlots, (QList<int>{0, 1, 2, 3, 4, 5})) << subject.code;
    }
    EXPECT_EQ(codes, (QList<int>{10, 20, 30, 40, 50, 48, 60, 70, 90, 80, 15, 35, 99}));
    EXPECT_FALSE(m_model.GetSubjectByCode(50)->usable);  // 英語 is taught from the fifth grade
    EXPECT_TRUE(m_model.GetSubjectByCode(50)->terms[0].publishers.empty());
}

TEST_F(TestSettingsModel, TestsAreFiledInTheSlotsTheySpanAndOnceInTheYear) {
    // 算数: kind 3 spans the terms, kind 4 the volumes, kind 21 (another company's) is also a self-made template.
    EXPECT_EQ(offered(30, 0, kMakerPublisher), (QStringList{u"3:1330103"_qs, u"3:1330203"_qs, u"4:1330104"_qs,
                                                            u"4:1330204"_qs, u"21:2330121"_qs, u"21:2330221"_qs}));
    EXPECT_EQ(offered(30, 2, kMakerPublisher),
              (QStringList{u"3:1330103"_qs, u"3:1330203"_qs, u"21:2330121"_qs, u"21:2330221"_qs}));
    EXPECT_EQ(offered(30, 5, kMakerPublisher), (QStringList{u"4:1330104"_qs, u"4:1330204"_qs}));
    EXPECT_EQ(offered(30, 1, kSelfMadePublisher), (QStringList{u"21:2330121"_qs, u"21:2330221"_qs, u"0:"_qs}));
    EXPECT_EQ(slot(30, 1).GetPublisher(1)->kinds[1].name, u"テンプレートなし（単元情報なし）"_qs);
    EXPECT_EQ(slot(30, 4).GetPublisher(slot(30, 4).FindPublisher(0))->kinds[0].name, QString());
    for (const _stTestInfo& test : slot(30, 0).GetPublisher(0)->kinds[0].tests) {
        EXPECT_EQ(test.slotCode, 0);
        EXPECT_EQ(test.filedPublisher, kMakerPublisher);
        EXPECT_EQ(test.grade, 3);
        EXPECT_EQ(test.subjectName, u"算数"_qs);
    }
}

TEST_F(TestSettingsModel, KindsAndTextbooksAreChosenWhereThereIsNoChoice) {
    struct Case {
        const char* name;
        int subject;
        int publisher;
        int kind;  // given, or -1 for the automatic choice
        int expectedKind;
        int expectedTextbook;
    };
    const Case cases[] = {
        // The review prints are kind 99: chosen, but their two textbooks are not.
        {"review print", 15, kMakerPublisher, -1, 0, -1},
        // A subject without tests offers one self-made kind without a name, and its only test.
        {"moral, self-made only", 99, kSelfMadePublisher, -1, 0, 0},
        // Named maker kinds wait for the user; a lone test of the publisher "なし" is then taken.
        {"music, automatic", 60, kMakerPublisher, -1, -1, -1},
        {"music, kind given", 60, kMakerPublisher, 0, 0, 0},
        // Two textbooks: the user chooses.
        {"arithmetic, kind given", 30, kMakerPublisher, 0, 0, -1},
        // The teacher's own tests of a subject without templates: nothing to choose. With templates the user
        // chooses a template or none.
        {"science, self-made", 40, kSelfMadePublisher, -1, 0, 0},
        {"arithmetic, self-made", 30, kSelfMadePublisher, -1, -1, -1},
    };
    for (const Case& c : cases) {
        _stTestTerm t = slot(c.subject, 0);
        t.chosenPublisher = c.publisher;
        t.SelectKind(c.kind);
        EXPECT_EQ(t.chosenKind, c.expectedKind) << c.name;
        EXPECT_EQ(t.chosenTextbook, c.expectedTextbook) << c.name;
    }
}

TEST_F(TestSettingsModel, ANewClassStartsWithNothingUsedAndNothingChanged) {
    for (const _stTestSubject& subject : m_model.subjects()) {
        EXPECT_FALSE(subject.used);
        for (const _stTestTerm& t : subject.terms) {
            EXPECT_FALSE(t.registered) << subject.code << "/" << t.code;
            EXPECT_EQ(t.chosenPublisher, t.HasMakerTests() ? kMakerPublisher : kSelfMadePublisher);
        }
    }
    EXPECT_TRUE(m_model.CollectChanges().empty());
}

TEST_F(TestSettingsModel, ChangesAreCollectedPerSlotAgainstTheSnapshot) {
    chooseSlots(m_model, 30, kTermMode, {{1, u"1330103"_qs}, {2, u"1330103"_qs}, {3, {}}});
    // A subject switched on: every slot, the chosen tests and self-made records for the others.
    std::vector<_stTestInfo> changes = m_model.CollectChanges();
    ASSERT_EQ(changes.size(), 6u);
    QStringList written;
    for (const _stTestInfo& c : changes) {
        written << QString::number(c.slotCode) + u':' + c.testCode + u':' + QString::number(c.termsCovered);
    }
    EXPECT_EQ(written,
              (QStringList{u"0::1"_qs, u"1:1330103:3"_qs, u"2:1330103:3"_qs, u"3::3"_qs, u"4::2"_qs, u"5::2"_qs}));

    m_model.SnapshotAll();
    EXPECT_TRUE(m_model.CollectChanges().empty());
    ASSERT_TRUE(tests::chooseMakerTest(*m_model.GetSubjectByCode(30)->GetTermByCode(2), u"1330203"_qs));
    changes = m_model.CollectChanges();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].testCode, u"1330203"_qs);
    EXPECT_EQ(changes[0].slotCode, 2);

    // Cancel brings the saved choice back.
    m_model.RestoreAll();
    EXPECT_TRUE(m_model.CollectChanges().empty());
    EXPECT_EQ(m_model.GetSubjectByCode(30)->GetTermByCode(2)->GetSelectedTest()->testCode, u"1330103"_qs);
}

TEST_F(TestSettingsModel, SlotsOutsideTheSubjectsModeAreReset) {
    chooseSlots(m_model, 30, kTermMode, {{1, u"1330103"_qs}});
    _stTestTerm* volume = m_model.GetSubjectByCode(30)->GetTermByCode(4);
    volume->registered = true;
    ASSERT_TRUE(tests::chooseMakerTest(*volume, u"1330104"_qs));
    m_model.NormaliseSlots();
    EXPECT_TRUE(m_model.GetSubjectByCode(30)->GetTermByCode(1)->registered);
    EXPECT_FALSE(volume->registered);
    EXPECT_EQ(volume->chosenKind, -1);
}

TEST_F(TestSettingsModel, CheckSelectionsNamesWhatIsMissing) {
    struct Case {
        const char* name;
        std::function<void(CTestSettings&)> given;
        QString message;  // empty: the check passes
    };
    const Case cases[] = {
        {"yearly without kind", [](CTestSettings& m) { m.GetSubjectByCode(30)->SetUsed(true); },
         u"テスト種類を選択してください。"_qs},
        {"yearly without textbook",
         [](CTestSettings& m) {
             m.GetSubjectByCode(30)->SetUsed(true);
             m.GetSubjectByCode(30)->GetTermByCode(0)->SelectKind(0);
         },
         u"教科書会社を選択してください。"_qs},
        {"per term, second term not registered",
         [this](CTestSettings& m) {
             chooseSlots(m, 30, kTermMode, {{1, u"1330103"_qs}, {2, {}}, {3, u"1330203"_qs}});
         },
         {}},
        {"per term, third term incomplete",
         [this](CTestSettings& m) {
             chooseSlots(m, 30, kTermMode, {{1, u"1330103"_qs}});
             m.GetSubjectByCode(30)->GetTermByCode(3)->registered = true;
             m.GetSubjectByCode(30)->GetTermByCode(3)->SelectKind(0);
         },
         u"教科書会社を選択してください。"_qs},
    };
    for (const Case& c : cases) {
        CTestSettings model;
        model.LoadForNewClass(3);
        c.given(model);
        tests::ScriptedPrompter prompts;
        if (!c.message.isEmpty()) {
            prompts.answerMessage();
        }
        EXPECT_EQ(model.CheckSelections(), c.message.isEmpty()) << c.name;
        EXPECT_EQ(prompts.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompts.messages()[0].caption, u"エラー"_qs) << c.name;
        }
        // Another subject's check is not this subject's.
        EXPECT_TRUE(model.CheckSelections(10)) << c.name;
    }
}

TEST_F(TestSettingsModel, AnUnreadableMasterThrows) {
    QFile::remove(dataFolder() + u"/BaseXML.zip"_qs);
    store::resetStoreState();
    CTestSettings model;
    EXPECT_THROW(model.LoadTestMaster(3), store::CExceptionAppDb);
    EXPECT_TRUE(model.subjects().empty());
}

TEST(SubjectOrder, UnknownCodesRankWithTheFirstSubject) {
    const auto before = [](int a, int b) {
        _stTestSubject x;
        _stTestSubject y;
        x.code = a;
        y.code = b;
        return CompareSubjectOrder(x, y);
    };
    EXPECT_TRUE(before(80, 15));
    EXPECT_TRUE(before(35, 99));
    EXPECT_TRUE(before(48, 60));
    EXPECT_TRUE(before(77, 20));
    EXPECT_FALSE(before(77, 10));
    EXPECT_FALSE(before(10, 77));
}

}  // namespace
