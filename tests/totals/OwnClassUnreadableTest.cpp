// The open class's own archive out of reach as a grade-total list opens: the loaders of the grade totals show
// nothing and hand the logout message up; the list's guard tells it once and the session ends.
#include "app/CMainFrame.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/CExceptionAppDb.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/totals/GradeClasses.h"

#include <QTest>

#include <optional>

#include <gtest/gtest.h>

namespace totals {
namespace {

const QString kLogoutMessage = u"データベースファイルが開けないためログアウトします。"_qs;

struct ListCase {
    const char* name;
    int list;  // the page's button
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnClassUnreadable : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GradeClasses::get().error().isEmpty()) << GradeClasses::get().error().toStdString();
        m_opened = OpenGradeTotalPage(GradeClasses::get().archive(u"1"_qs));
        ASSERT_NE(m_opened.settings, nullptr);
    }
    void TearDown() override {
        CloseGradeTotalFrame(m_opened);
        GradeClasses::get().Restore();
    }

    classcontext::CClassContext& context() { return m_opened.frame->ClassContext(); }
    reports::CDbClassAchievement& cache() {
        return m_opened.frame->GetAchievementCache(context().applicationState().absentCountsAsZero);
    }

    GradeTotalFrame m_opened;
};

class OwnClassUnreadableList : public OwnClassUnreadable, public testing::WithParamInterface<ListCase> {};

// Whether the cache had the class loaded before (the settings read again) or loads it afresh (the model first).
TEST_F(OwnClassUnreadable, TheGradeTotalsShowNothingAndHandTheMessageUp) {
    const QString archive = context().archivePath();
    for (const bool loaded : {true, false}) {
        if (loaded) {
            ASSERT_EQ(cache().PrepareForGradeTotals(), reports::GradeClassesRead::AllRead);
        } else {
            cache().ClearLoadStamp();
        }
        context().SetArchivePath(archive + u".gone"_qs);
        tests::NoticeRecorder notices;
        std::optional<store::CExceptionAppDb> failure;
        try {
            std::ignore = cache().PrepareForGradeTotals();
        } catch (const store::CExceptionAppDb& e) {
            failure = e;
        }
        context().SetArchivePath(archive);
        ASSERT_TRUE(failure) << "loaded before: " << loaded;
        EXPECT_TRUE(notices.texts().isEmpty()) << notices.texts().join(u'|').toStdString();
        EXPECT_FALSE(failure->logoutTold);
        ASSERT_NE(failure->message, nullptr);
        EXPECT_EQ(QString::fromUtf16(failure->message), kLogoutMessage);
        EXPECT_EQ(cache().loadStamp(), 0u) << "the cache is stale afterwards";
    }
}

TEST_P(OwnClassUnreadableList, TheListTellsOnceAndTheSessionEnds) {
    const QString archive = context().archivePath();
    cache().ClearLoadStamp();
    context().SetArchivePath(archive + u".gone"_qs);
    tests::ScriptedPrompter prompts;
    // The list's message, then the logout's own: it cannot write the class's state back either.
    prompts.answerMessage().answerMessage();
    std::ignore = OpenGradeTotalList(m_opened, GetParam().list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_opened.frame->IsClassOpen(); }, 5000));
    const QStringList told = prompts.messageTexts();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.front(), kLogoutMessage) << told.join(u'|').toStdString();
    EXPECT_EQ(told.count(kLogoutMessage), 1) << told.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lists, OwnClassUnreadableList,
                         testing::Values(ListCase{"ClassList", app::kGradeClassList},
                                         ListCase{"PupilList", app::kGradePupilList}),
                         [](const testing::TestParamInfo<ListCase>& info) { return info.param.name; });

}  // namespace
}  // namespace totals
