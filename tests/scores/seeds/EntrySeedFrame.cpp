/*
 * Drives the real program window over a generated class and sets what its entry screens show
 * against a gradebook read separately from the same archive. SetUp builds both sides from the
 * seed, openEntryScreen walks the menu to one subject's screen, and compare gathers mismatches
 * without failing. A test must therefore end with expectNoDifference, which turns the gathered
 * mismatches into a failure.
 */
#include "tests/scores/seeds/EntrySeedFrame.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CScoreEvalBase.h"
#include "app/CScoreEvalSetBase.h"
#include "app/CShellState.h"
#include "app/ClientArea.h"
#include "classcontext/CClassContext.h"
#include "program/ProgramScreens.h"
#include "store/MyXmlRWApp.h"
#include "tests/support/CachedFullClass.h"
#include "tests/support/FigureTable.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <iostream>

namespace tests {

namespace {
constexpr int kStatusBarHeight = 24;
constexpr int kDifferencesTold = 30;
}  // namespace

void EntrySeedFrame::SetUp() {
    ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
    QString error;
    const std::optional<QString> archive = CachedFullClass(m_folder, GeneratedClass(GetParam()), error);
    ASSERT_TRUE(archive) << error.toStdString();
    m_archive = *archive;
    m_hand = std::make_unique<TeacherGradebook>(m_archive);
    ASSERT_TRUE(m_hand->ok());
    program::RegisterProgramScreens();
    m_frame = MakeProgramFrame();
    ASSERT_TRUE(m_frame && OpenClassInFrame(*m_frame, m_archive));
    SetupMenuAfterLogin(*m_frame);
    m_frame->resize(app::kClientWidth, app::kClientHeight + kStatusBarHeight);
    m_frame->show();
    SettleEvents();
}

// The window goes first, so that it is destroyed while the program's services still exist.
void EntrySeedFrame::TearDown() {
    m_frame.reset();
    ForgetProgramFrameServices();
}

// Returns null when the page does not open or the screen reached is for another subject, so
// callers can skip that subject.
app::CScoreEvalSetBase* EntrySeedFrame::openEntryScreen(int page, int subject) {
    m_frame->ClassContext().SelectSubject(subject);
    if (!OpenMenuScreen(*m_frame, page)) {
        return nullptr;
    }
    auto* menuPage = dynamic_cast<app::CScoreEvalBase*>(m_frame->ShellState().mainMenu()->pageOfId(page));
    if (!menuPage) {
        return nullptr;
    }
    menuPage->SelectCurrentSubjectButton();
    SettleEvents();
    auto* screen = dynamic_cast<app::CScoreEvalSetBase*>(m_frame->ShellState().subScreen());
    return screen && screen->subjectCode() == subject ? screen : nullptr;
}

// Extracts class.xml again after a save, so the next comparison uses what was written. The old
// gradebook is destroyed here; keep no pointers into it across the call.
void EntrySeedFrame::rereadGradebook() {
    ASSERT_TRUE(store::MyXmlRWApp::ReleaseXML(m_archive, u"class.xml"_qs));
    m_hand = std::make_unique<TeacherGradebook>(m_archive);
    ASSERT_TRUE(m_hand->ok());
}

// Counts matches as well as mismatches, since the total later shows that something was really
// checked.
void EntrySeedFrame::compare(int& compared, const QString& where, const QString& shown, const QString& expected) {
    ++compared;
    if (shown != expected) {
        m_differences << u"%1: shows \"%2\", by hand \"%3\""_qs.arg(where, shown, expected);
    }
}

void EntrySeedFrame::savePicture(const QString& name) {
    EXPECT_FALSE(
        saveTestPicture(m_frame->grab().toImage(), u"entry_seeds"_qs, u"%1-seed%2"_qs.arg(name).arg(GetParam()))
            .isEmpty());
}

void EntrySeedFrame::expectNoDifference(const QString& output, int compared) {
    CountFigures(kFigureSuite, output, u"Seed%1"_qs.arg(GetParam()), compared, static_cast<int>(m_differences.size()));
    EXPECT_EQ(m_prompts.messageTexts(), QStringList()) << output.toStdString() << ": nothing was told";
    std::cout << "compared " << compared << " figures of " << output.toStdString() << " on seed " << GetParam() << "\n";
    // Without this, a run in which no screen opened would pass with nothing compared.
    EXPECT_GT(compared, 0) << output.toStdString();
    EXPECT_TRUE(m_differences.isEmpty()) << output.toStdString() << ": " << m_differences.size() << " of " << compared
                                         << " figures differ\n"
                                         << m_differences.mid(0, kDifferencesTold).join(u'\n').toStdString();
    // Emptied so that a later call in the same test reports only its own mismatches.
    m_differences.clear();
}

}  // namespace tests
