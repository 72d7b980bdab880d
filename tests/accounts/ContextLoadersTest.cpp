// What a login loads into the class context, through the loaders the program installs.

#include "accounts/ContextLoaders.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "store/CExceptionAppDb.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/AccountsFixture.h"

#include <QFile>

using namespace accounts;

namespace {

// Each test builds a class archive, calls login() and then runs either Reload() or a single
// loader. The lists are read back from m_context, which is null until login() has run, so the
// helpers below need a login first.
class ContextLoadersTest : public tests::AccountsTest {
protected:
    // Every call replaces the context, so a test that logs in twice reads nothing left over from
    // the first login. Nothing is loaded here: the archive path is only set, and the test itself
    // starts the loading.
    void login(const QString& archive) {
        m_context = std::make_unique<classcontext::CClassContext>();
        m_context->SetArchivePath(archive);
        m_context->ForgetRememberedUnit();
    }
    QStringList unitCodes() const {
        QStringList codes;
        for (const auto& unit : m_context->units().AllUnits()) {
            codes << unit->unitCode;
        }
        return codes;
    }
    // A unit counts only when both locks are set. U10-2 in the first test has its score locked but
    // its attitude open, so it is listed by unitCodes() and left out here.
    QStringList lockedUnits() const {
        QStringList codes;
        for (const auto& unit : m_context->units().AllUnits()) {
            if (unit->scoreLocked && unit->attitudeLocked) {
                codes << unit->unitCode;
            }
        }
        return codes;
    }

    std::unique_ptr<classcontext::CClassContext> m_context;
};

TEST_F(ContextLoadersTest, ALoginFillsEveryList) {
    tests::ClassOptions options;
    options.subjects = {10, 20, 40};  // 算数 and 音楽 belong to others
    login(makeClass(options));
    ASSERT_TRUE(m_context->Reload(false));

    EXPECT_EQ(m_context->roster().ActivePupils().size(), 3u);
    EXPECT_EQ(m_context->roster().FindByAttendanceNo(2).name, u"石田 花子"_qs);

    // Subjects with a used test setting, in rank order; 理科 has only an unused one.
    QStringList subjects;
    for (const classcontext::SubjectInfo& s : m_context->screen().classSubjects) {
        subjects << u"%1 %2"_qs.arg(s.subjectCode).arg(s.subjectName);
    }
    EXPECT_EQ(subjects, (QStringList{u"10 国語"_qs, u"20 社会"_qs, u"30 算数"_qs, u"60 音楽"_qs}));
    // The expected set also holds 15, which the options do not name. The class shows 10, 20, 30
    // and 60, so 30 and 60 are the shown subjects missing from this set, and their units are the
    // ones expected to be locked.
    EXPECT_EQ(m_context->assignedSubjects(), (std::set<int>{10, 15, 20, 40}));

    // A three-term class: the yearly slot and the three terms.
    std::vector<int> terms;
    for (const classcontext::_stTermInfo& t : m_context->screen().fullTerms) {
        terms.push_back(t.termCode);
    }
    EXPECT_EQ(terms, (std::vector<int>{0, 1, 2, 3}));

    // Units by subject and order; what the user does not handle is locked both ways.
    EXPECT_EQ(unitCodes(), (QStringList{u"U10-1"_qs, u"U10-2"_qs, u"U30-1"_qs, u"U30-2"_qs, u"U60-1"_qs}));
    EXPECT_EQ(lockedUnits(), (QStringList{u"U30-1"_qs, u"U30-2"_qs, u"U60-1"_qs}));
    const classcontext::_stClassUnit* own = m_context->units().FindUnit(u"U10-2"_qs);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->scoreLocked);
    EXPECT_FALSE(own->attitudeLocked);
    EXPECT_EQ(own->unitName, u"単元U10-2"_qs);
    EXPECT_EQ(own->twoTermPeriod, 5);
    EXPECT_EQ(own->weight, 100);
    EXPECT_TRUE(own->tallied);
    EXPECT_EQ(m_context->units().UsedUnits().size(), 4u);

    ASSERT_EQ(m_context->evalItems().ClassItems().size(), 3u);
    EXPECT_EQ(m_context->evalItems().UsedItems().size(), 2u);

    const auto& criteria = m_context->criteria();
    ASSERT_EQ(criteria.size(), 3u);
    EXPECT_EQ(criteria[0].viewpointCode, 101) << "by subject, then rank";
    EXPECT_EQ(criteria[1].expectedScore, -1) << "an empty expected score is none";
    EXPECT_EQ(criteria[0].expectedScore, 35);
    EXPECT_TRUE(criteria[0].back);
    EXPECT_EQ(criteria[0].backColor, 4294967295u);
    EXPECT_EQ(criteria[2].viewpointName, u"観点301"_qs);

    // One record per used and registered slot; -1 for a test no such slot names.
    QStringList tests;
    // Seven records are expected from four slots. T10 appears twice because two slots name it, for
    // terms 1 and 2; T30 and T60 have one slot each, for term 0; T20, T40 and T99 have none and
    // get -1.
    for (const classcontext::_stClassTestInfo& t : m_context->tests().Tests()) {
        tests << u"%1:%2"_qs.arg(t.testCode).arg(t.termCode);
    }
    EXPECT_EQ(tests, (QStringList{u"T10:1"_qs, u"T10:2"_qs, u"T20:-1"_qs, u"T30:0"_qs, u"T40:-1"_qs, u"T60:0"_qs,
                                  u"T99:-1"_qs}));
    EXPECT_EQ(m_context->tests().Slots().size(), 4u);
    EXPECT_EQ(m_context->tests().FindTestByCode(u"T10"_qs)->textbookName, u"翠嶺書院"_qs);

    ASSERT_EQ(m_context->takeOutStates().size(), 2u);
    const classcontext::_stTakeOutState* out = classcontext::FindTakeOutState(m_context->takeOutStates(), 30);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->outside);
    EXPECT_EQ(out->takenOutAt, u"2019/06/01"_qs);
}

TEST_F(ContextLoadersTest, ATwoTermClassSeesTheYearAndTheTwoHalves) {
    tests::ClassOptions options;
    options.termDivision = 2;
    login(makeClass(options));
    ASSERT_TRUE(m_context->Reload(false));
    std::vector<int> terms;
    for (const classcontext::_stTermInfo& t : m_context->screen().fullTerms) {
        terms.push_back(t.termCode);
    }
    EXPECT_EQ(terms, (std::vector<int>{0, 4, 5}));
}

TEST_F(ContextLoadersTest, EveryUnitIsLockedForTheAdministratorAndForAClassTeacherWithoutSubjects) {
    tests::ClassOptions options;
    options.subjects = {};
    login(makeClass(options));
    ASSERT_TRUE(m_context->Reload(false));
    EXPECT_TRUE(m_context->assignedSubjects().empty());
    EXPECT_EQ(lockedUnits(), unitCodes());

    // The second class gives its user all four subjects the class shows, so the empty set and the
    // locks can only come from administrator mode. The mode must be on before Reload(), which
    // fills the lists.
    options.subjects = {10, 20, 30, 60};
    options.className = u"2"_qs;
    login(makeClass(options));
    common::GetConfig().setAdminMode(true);
    ASSERT_TRUE(m_context->Reload(false));
    EXPECT_TRUE(m_context->assignedSubjects().empty());
    EXPECT_EQ(lockedUnits(), unitCodes());
}

TEST_F(ContextLoadersTest, DefaultItemsTakeTheThresholdsOfTheLevels) {
    // Three levels need two thresholds, so C and D stay 0; five levels need all four. The level
    // count is set by hand after login because no class is loaded here that could supply it.
    for (const auto& [levels, a, b, c, d] : {std::tuple{3, 80, 66, 0, 0}, std::tuple{5, 90, 80, 60, 40}}) {
        login({});
        m_context->screen().classSetting.evaluationLevels = levels;
        ASSERT_TRUE(LoadEvaluationItems(*m_context, true));
        const auto& defaults = m_context->evalItems().DefaultItems();
        // Stops the test on an empty list, where the loop would check nothing and front() and
        // back() would be undefined.
        ASSERT_FALSE(defaults.empty());
        for (const auto& item : defaults) {
            EXPECT_EQ(item->inputFormat, 0);
            EXPECT_EQ(std::tuple(item->thresholdA, item->thresholdB, item->thresholdC, item->thresholdD),
                      std::tuple(a, b, c, d))
                << levels;
        }
        EXPECT_LE(defaults.front()->subjectCode, defaults.back()->subjectCode);
    }
}

TEST_F(ContextLoadersTest, AClassThatCannotBeReadStopsTheLogin) {
    login(dataFolder() + u"class9_9.zip"_qs);
    // Answers are queued before the call that shows the message, here and below, so their number
    // has to match the messages expected.
    m_prompts.answerMessage();
    EXPECT_FALSE(m_context->Reload(false));
    EXPECT_EQ(m_prompts.messageTexts(), QStringList{u"データベースが存在しなかったためログアウトします。"_qs});
    EXPECT_EQ(m_menu->logouts, 0) << "the caller leaves the class";

    // The loaders report the same unreadable class in different ways, and a caller has to handle
    // each. This one throws, the next three show a message and return false, LoadClassSubjects
    // returns false without a message, and LoadAssignedSubjects returns an empty set.
    EXPECT_THROW(LoadClassUnits(*m_context), store::CExceptionAppDb);
    m_prompts.answerMessage().answerMessage().answerMessage();
    EXPECT_FALSE(LoadUnitViewpointCriteria(*m_context));
    EXPECT_FALSE(LoadClassTestInfo(*m_context));
    EXPECT_FALSE(LoadTakeOutState(*m_context));
    EXPECT_EQ(m_prompts.messageTexts().last(), u"XMLが存在しなかったためログアウトします。"_qs);
    EXPECT_FALSE(LoadClassSubjects(*m_context)) << "silent";
    EXPECT_TRUE(LoadAssignedSubjects(m_context->archivePath()).empty());
}

TEST_F(ContextLoadersTest, ExternalWorkFollowsTheConfiguration) {
    EXPECT_FALSE(IsExternalWork());
    // The flag is changed straight in the configuration archive, with no reload afterwards. The
    // next call must see the new value, so the answer cannot be one kept from the first call. Once
    // the archive is gone the answer falls back to false.
    store::XmlTableCursor config;
    ASSERT_TRUE(classdata::OpenDocument(config, common::GetConfigArchivePath(), u"ConfigXML.xml"_qs));
    ASSERT_TRUE(config.Update(u"外部作業フラグ"_qs, u"1"_qs, u"環境情報"_qs));
    EXPECT_TRUE(IsExternalWork());
    ASSERT_TRUE(QFile::remove(common::GetConfigArchivePath()));
    EXPECT_FALSE(IsExternalWork());
}

}  // namespace
