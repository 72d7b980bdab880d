// The version dialog's hand-over to the updater, with a stand-in updater beside the program: what it is told,
// the wait for its event, its request to close the program, and the failures the dialog reports.

#include "app/CMainFrame.h"
#include "common/CConfig.h"
#include "platform/ipc/CloseChannel.h"
#include "program/FrameServicesMaker.h"
#include "program/ProgramScreens.h"
#include "tests/accounts/FrameFixture.h"
#include "version/CVersionUpdate.h"
#include "version/VersionDialogIds.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

using namespace version;

namespace {

// Starts the version dialog's updater for real, as a separate process, and looks at what comes
// back. Each test copies a fake updater into the program's folder as "renovo" and picks its
// behaviour through FAKE_UPDATER_MODE; the process finds in FAKE_UPDATER_RECORD the file for the
// arguments it was given. Both variables must be set before OnStartUpdater, because a process
// takes its environment at its start, and TearDown removes them so that no later test inherits
// them.
class UpdaterHandOverTest : public tests::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        qputenv("FAKE_UPDATER_RECORD", QFile::encodeName(m_program.file(u"told.txt"_qs)));
    }
    void TearDown() override {
        qunsetenv("FAKE_UPDATER_RECORD");
        qunsetenv("FAKE_UPDATER_MODE");
        FrameTest::TearDown();
    }
    // QFile::copy refuses to overwrite, so an updater installed earlier has to be removed first. A
    // failed copy ends only this helper, not the calling test.
    void installUpdater(const QByteArray& mode) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_UPDATER), m_program.file(u"renovo"_qs)));
        qputenv("FAKE_UPDATER_MODE", mode);
    }
    // The split keeps empty parts: a record ending in a line break would give a seventh, empty
    // entry beside the six expected.
    QStringList told() const { return QString::fromUtf8(m_program.read(u"told.txt"_qs)).split(u'\n'); }
};

TEST_F(UpdaterHandOverTest, TheUpdaterIsToldWhoToUpdateAndTheDialogWaitsForItsEvent) {
    installUpdater("set");
    CVersionUpdate dialog(m_frame.get());
    ASSERT_TRUE(dialog.create());
    dialog.OnStartUpdater();
    EXPECT_TRUE(m_prompts.messages().empty());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(told(),
              (QStringList{QDir::cleanPath(m_program.path()), u"Talliard2019"_qs, common::GetConfig().versionFileUrl(),
                           u"/talliard"_qs, u"Orvane"_qs, QString::number(QCoreApplication::applicationPid())}));
    EXPECT_TRUE(common::GetConfig().versionFileUrl().startsWith(u"https://"_qs));
}

TEST_F(UpdaterHandOverTest, AnAcceptedUpdateClosesTheProgramThroughItsMainWindow) {
    installUpdater("close");
    // Opened before the updater starts and held to the end of the test, so the request finds a
    // listener.
    const auto channel = program::OpenCloseChannel(*m_frame);
    ASSERT_TRUE(channel->isListening());
    m_frame->show();
    CVersionUpdate dialog(m_frame.get());
    ASSERT_TRUE(dialog.create());
    dialog.OnStartUpdater();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_frame->isVisible(); }, 10000));
}

TEST_F(UpdaterHandOverTest, AMissingOrSilentUpdaterIsReported) {
    struct Case {
        const char* mode;  // nullptr: no updater beside the program
        QString message;
    } cases[] = {{nullptr, u"ShellExecute失敗"_qs}, {"quit", u"何らかのエラーが発生 dwResult=128"_qs}};
    for (const Case& c : cases) {
        QFile::remove(m_program.file(u"renovo"_qs));
        if (c.mode) {
            installUpdater(c.mode);
        }
        // A new prompter for each case, so its list holds that case's message alone.
        tests::ScriptedPrompter prompts;
        prompts.answerMessage();
        CVersionUpdate dialog(m_frame.get());
        ASSERT_TRUE(dialog.create());
        dialog.OnStartUpdater();
        EXPECT_EQ(prompts.messageTexts(), QStringList{c.message});
        EXPECT_TRUE(dialog.isEnabled());
    }
}

}  // namespace
