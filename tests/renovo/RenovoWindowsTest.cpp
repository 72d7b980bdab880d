// The updater program with its two windows: one copy per user, five arguments, the check window that closes
// itself with the report, and an update through the progress window with its bar, percentage and cancel button.

#include "platform/fs/InstanceLock.h"
#include "platform/notices/Notices.h"
#include "platform/ui/PromptNotices.h"
#include "platform/ui/Prompts.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateJournal.h"
#include "renovo/dialogs/CCheckUpdate.h"
#include "renovo/dialogs/CRenovo.h"
#include "renovo/dialogs/CRenovoApp.h"
#include "renovo/dialogs/GuiThreadNotices.h"
#include "renovo/dialogs/RenovoDialogIds.h"
#include "tests/renovo/InlineRun.h"
#include "tests/renovo/KilledRun.h"
#include "tests/renovo/RenovoTree.h"
#include "tests/renovo/VersionSix.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

using namespace renovo;
using platform::ui::IDOK;
using platform::ui::IDYES;

namespace {

constexpr int kRestartMs = 20000;

// Finds the first visible top-level window of the given type. Qt also lists hidden ones, so
// without the visibility check a closed window that still exists would count as open.
template <class Window>
Window* openWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = dynamic_cast<Window*>(widget); window && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// The prompt seam of these tests: answers in order (OK when none is left), every message recorded, and a look at
// the updater's windows as each message comes.
class WindowPrompter final : public platform::ui::Prompter {
public:
    // Takes the place of the current prompter and remembers it; the destructor puts it back, so no
    // pointer to this object outlives it.
    WindowPrompter() : m_previous(&platform::ui::prompter()) { platform::ui::installPrompter(this); }
    ~WindowPrompter() override { platform::ui::installPrompter(m_previous); }

    std::deque<int> answers;
    std::vector<platform::ui::MessageBoxRequest> messages;
    std::function<void(const QString& text)> whenAsked;

    QStringList texts() const {
        QStringList texts;
        for (const auto& m : messages) {
            texts << m.text;
        }
        return texts;
    }
    // Records the request first, then runs the hook, then picks the answer. The hook therefore
    // sees the windows as they stand while the updater waits for its reply, and no real box opens.
    int messageBox(const platform::ui::MessageBoxRequest& request) override {
        EXPECT_EQ(QThread::currentThread(), qApp->thread()) << "message boxes live on the window thread";
        messages.push_back(request);
        if (whenAsked) {
            whenAsked(request.text);
        }
        if (answers.empty()) {
            return IDOK;
        }
        // Answers are used up in order. With {IDOK, IDYES}, the third message finds the queue
        // empty and gets IDOK.
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const platform::ui::FileRequest&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override { return std::nullopt; }

private:
    platform::ui::Prompter* m_previous;
};

// Sends the updater's notices through GuiThreadNotices and PromptNotices to the recording
// prompter, so a test can read each message as a list entry.
class RenovoWindowsTest : public testing::Test {
protected:
    // Members are built in the order they are declared: m_shown has to exist before m_notices
    // takes it, and m_previous is read before the constructor body installs the replacement.
    RenovoWindowsTest() : m_notices(m_shown), m_previous(&platform::notices::notices()) {
        platform::notices::installNotices(&m_notices);
    }
    // Runs before any member is destroyed, so the global notices never point at a dead m_notices.
    ~RenovoWindowsTest() override { platform::notices::installNotices(m_previous); }

    // Runs the updater from start to end within the call. Messages, answers and hooks are all
    // dealt with by the time it returns, so tests set up the prompter beforehand and check it
    // afterwards.
    void runRenovo(const QStringList& arguments) {
        CRenovoApp renovo(tests::InlineRun::quick());
        renovo.InitInstance(arguments, m_tree.installation());
    }
    // Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper, so
    // callers check the window again before they use it.
    static void picture(QWidget* window, const QString& name) {
        ASSERT_TRUE(window) << name.toStdString();
        EXPECT_FALSE(tests::saveTestPicture(window->grab().toImage(), u"renovo"_qs, name).isEmpty());
    }

    tests::RenovoTree m_tree;
    WindowPrompter m_prompter;
    platform::ui::PromptNotices m_shown;
    GuiThreadNotices m_notices;
    platform::notices::Notices* m_previous;
};

TEST_F(RenovoWindowsTest, OneCopyPerUserAndExactlyFiveArguments) {
    const QStringList five = m_tree.arguments(0);
    // One argument too few and one too many: lists of four and of six.
    for (const QStringList& arguments : {five.mid(0, 4), five + QStringList{u"extra"_qs}}) {
        m_prompter.messages.clear();
        runRenovo(arguments);
        EXPECT_EQ(m_prompter.texts(), QStringList{QString::fromUtf16(texts::kCannotStart)}) << arguments.size();
        EXPECT_EQ(m_prompter.messages[0].buttons, platform::ui::MessageButtons::Ok);
    }
    m_prompter.messages.clear();
    // The test holds the lock under the updater's own name and so plays the first copy. The five
    // arguments are valid here, which leaves the lock as the only reason to stop.
    platform::fs::InstanceLock running(u"Talliard2019Renovo"_qs);
    ASSERT_TRUE(running.tryAcquire());
    runRenovo(five);
    EXPECT_TRUE(m_prompter.messages.empty()) << "a second copy ends without a word";
}

// Started with "--recover" by the program or the launcher, which found the journal of an update cut short: the
// installation goes back, the teacher is told so, and the program starts again; never while an update is at work,
// and never while the journal stays, for the program would only start the updater again. A journal that cannot be
// read goes aside for the maker, so that it stops no start.
TEST_F(RenovoWindowsTest, StartedToRecoverItPutsTheInstallationBackAndStartsTheProgramAgain) {
    // The recovery form takes three arguments, not the five of a normal update.
    const QStringList recover{u"--recover"_qs, u"Talliard2019"_qs, u"/talliard"_qs};
    const QString journal = m_tree.file(QString::fromUtf16(kJournalFile));
    tests::prepareForVersionSix(m_tree);
    // Taken before the program and the update start, as the state that recovery has to bring back.
    // The program's record lies outside the tree and does not disturb the comparison.
    const auto before = m_tree.snapshot();
    tests::KillWhileReplacing(m_tree, m_tree.startProgram());
    // Counts the "started" lines recorded so far. The count goes from 1 to 5 in this test, one
    // more for each recovery that starts the program again.
    const auto starts = [this] { return m_tree.programRecord().filter(u"started"_qs).size(); };
    ASSERT_EQ(starts(), 1);

    {
        // Held only within this block. Once it is released, the same command can go on to recover.
        platform::fs::InstanceLock updating(u"Talliard2019Renovo"_qs);
        ASSERT_TRUE(updating.tryAcquire());
        runRenovo(recover);
        EXPECT_EQ(m_prompter.texts(), QStringList{QString::fromUtf16(texts::kUpdateRunning)});
        EXPECT_TRUE(QFile::exists(journal)) << "the update at work is left alone";
    }

    m_prompter.messages.clear();
    runRenovo(recover);
    // Asserted rather than expected, because the next lines read messages[0].
    ASSERT_EQ(m_prompter.texts(), QStringList{QString::fromUtf16(texts::kInterruptedRestored)});
    EXPECT_EQ(m_prompter.messages[0].icon, platform::ui::MessageIcon::Information);
    EXPECT_EQ(m_prompter.messages[0].caption, QString::fromUtf16(texts::kUpdateCaption));
    EXPECT_EQ(m_tree.snapshot(), before);
    // The new program is a separate process and records its start some time after runRenovo()
    // returns, so the count is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return starts() == 2; }, kRestartMs)) << "started again";

    const QString reportHeader = u"オンラインアップデートに失敗しました。\n\n【原因】\n"_qs;
    m_prompter.messages.clear();
    // Text that does not parse, written under the journal's real name, so that the updater finds
    // it as it would find a genuine one.
    m_tree.write(QString::fromUtf16(kJournalFile), "{ not a journal");
    runRenovo(recover);
    // The name given to the set-aside journal is not known beforehand. It is looked up in the
    // folder and then used to build the expected message.
    const QStringList kept = QDir(m_tree.path()).entryList({u"RenovoJournal2*.json"_qs}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(m_prompter.texts(),
              QStringList{reportHeader + QString::fromUtf16(texts::kJournalSetAsideFormat).arg(kept[0])});
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(QTest::qWaitFor([&] { return starts() == 3; }, kRestartMs)) << "started all the same";

    // A journal that names a folder of the program as a file to put back is none of an update's: kept where it
    // stood, it would stop every start. It goes aside, told once, and the program starts.
    m_prompter.messages.clear();
    // Builds a journal that is well formed but cannot be carried out, unlike the unreadable text
    // above. It goes through WriteJournal(), so its format is the updater's own.
    renovo::UpdatePlan plan{u"tmpDL"_qs, u"BackUp"_qs, {}};
    renovo::_stDownloadFile blocked;
    blocked.targetPath = m_tree.file(u"blocked"_qs);
    blocked.fileName = u"/blocked"_qs;
    blocked.size = 1;
    blocked.sha256 = QByteArray(64, '0');
    // Says that a file stood at the target before the update, so recovery has something to put
    // back there.
    blocked.hadTarget = true;
    plan.files.push_back(blocked);
    // The backup is present and its one byte agrees with the size in the plan, so a missing backup
    // is not what stops the recovery.
    m_tree.write(u"BackUp/blocked"_qs, "b");
    // Makes "blocked" a folder with content, which a file cannot simply replace. The content is
    // read again below to show that recovery left it alone.
    m_tree.write(u"blocked/inside"_qs, "a folder where the file was");
    ASSERT_TRUE(WriteJournal(m_tree.installation(), JournalPhase::Replacing, plan, {}));
    runRenovo(recover);
    QStringList keptToo = QDir(m_tree.path()).entryList({u"RenovoJournal2*.json"_qs}, QDir::Files);
    // The journal set aside in the round before is still in the folder; without this the count
    // would be 2.
    keptToo.removeAll(kept[0]);
    ASSERT_EQ(keptToo.size(), 1);
    EXPECT_EQ(m_prompter.texts(),
              QStringList{reportHeader + QString::fromUtf16(texts::kJournalSetAsideFormat).arg(keptToo[0])});
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(m_tree.read(u"blocked/inside"_qs), QByteArray("a folder where the file was"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return starts() == 4; }, kRestartMs)) << "started all the same";

    m_prompter.messages.clear();
    // Both bad journals have been moved aside, so this run finds none under the real name.
    runRenovo(recover);
    EXPECT_TRUE(m_prompter.messages.empty()) << "nothing to put back: the program only starts";
    EXPECT_TRUE(QTest::qWaitFor([&] { return starts() == 5; }, kRestartMs));

    m_prompter.messages.clear();
    // Drops the third argument, so even the recovery form is refused when it is incomplete.
    runRenovo(recover.mid(0, 2));
    EXPECT_EQ(m_prompter.texts(), QStringList{QString::fromUtf16(texts::kCannotStart)});
}

TEST_F(RenovoWindowsTest, WithoutItsCallerTheCheckWindowShowsTheReportAndCloses) {
    runRenovo(m_tree.arguments(QCoreApplication::applicationPid()));
    ASSERT_EQ(m_prompter.messages.size(), 1u);
    EXPECT_EQ(m_prompter.messages[0].text,
              u"オンラインアップデートに失敗しました。\n\n【原因】\n"_qs + QString::fromUtf16(texts::kCallerNotFound));
    EXPECT_EQ(m_prompter.messages[0].icon, platform::ui::MessageIcon::Stop);
    // openWindow() sees visible windows only, so null here means that the check window is no
    // longer showing.
    EXPECT_EQ(openWindow<CCheckUpdate>(), nullptr);
}

TEST_F(RenovoWindowsTest, AnUpdateThroughTheWindows) {
    tests::prepareForVersionSix(m_tree);
    m_tree.publish(m_tree.versionFile(6, tests::versionSix()));
    const qint64 program = m_tree.startProgram();
    QString percentAtTheEnd;
    // Called from inside runRenovo() while each message is pending, the only time these windows
    // can be looked at. The local variables it captures by reference outlive that call.
    m_prompter.whenAsked = [&](const QString& text) {
        if (text == QString::fromUtf16(texts::kOfferUpdate)) {
            CCheckUpdate* check = openWindow<CCheckUpdate>();
            picture(check, u"130_check"_qs);
            // picture() has already reported a missing window but returned only from itself; this
            // stops the hook before the pointer is used.
            ASSERT_TRUE(check);
            EXPECT_EQ(check->windowTitle(), QString::fromUtf16(texts::kCheckCaption));
            EXPECT_FALSE(check->windowFlags() & Qt::WindowCloseButtonHint);
            EXPECT_TRUE(check->itemText(dialog::kCheckText).startsWith(QString::fromUtf16(texts::kChecking)));
        } else if (text == QString::fromUtf16(texts::kFinished)) {
            CRenovo* progress = openWindow<CRenovo>();
            picture(progress, u"102_finished"_qs);
            ASSERT_TRUE(progress);
            // Copied out now because the window may be gone when runRenovo() returns; the value is
            // compared after that.
            percentAtTheEnd = progress->itemText(dialog::kPercent);
            EXPECT_EQ(progress->itemAs<QProgressBar>(dialog::kProgressBar)->value(), dialog::kBarRange);
        }
    };
    // No answers are queued, so the offer and the closing message both get IDOK, and the update
    // runs through.
    runRenovo(m_tree.arguments(program));
    EXPECT_EQ(m_prompter.texts(),
              (QStringList{QString::fromUtf16(texts::kOfferUpdate), QString::fromUtf16(texts::kFinished)}));
    EXPECT_EQ(percentAtTheEnd, u"100 %"_qs);
    EXPECT_EQ(m_tree.installed(), 6);
    // The first start was made by startProgram(), the second by the updater after the update.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_tree.programRecord().filter(u"started"_qs).size() == 2; }, kRestartMs));
}

TEST_F(RenovoWindowsTest, TheCancelButtonAsksWhetherToCancel) {
    tests::prepareForVersionSix(m_tree);
    // Taken before publish(), which only registers answers with the server and changes nothing in
    // the installation.
    const auto before = m_tree.snapshot();
    m_tree.publish(m_tree.versionFile(6, tests::versionSix()));
    const qint64 program = m_tree.startProgram();
    // IDOK accepts the offer and IDYES confirms the cancel. The final message finds no answer left
    // and gets IDOK.
    m_prompter.answers = {IDOK, IDYES};
    // The button is clicked as soon as the progress window shows.
    QTimer click;
    // Ticks while the updater's event loop runs. Until the progress window shows, a tick finds
    // nothing and the timer goes on; after the click it is stopped, so the button is pressed once.
    QObject::connect(&click, &QTimer::timeout, [&] {
        if (CRenovo* progress = openWindow<CRenovo>()) {
            EXPECT_EQ(progress->windowTitle(), QString::fromUtf16(texts::kUpdatingCaption));
            EXPECT_EQ(progress->itemText(dialog::kCancelButton), QString::fromUtf16(texts::kCancelButton));
            progress->itemAs<QPushButton>(dialog::kCancelButton)->click();
            click.stop();
        }
    });
    click.start(1);
    m_prompter.whenAsked = [&](const QString& text) {
        if (text == QString::fromUtf16(texts::kCancelQuestion)) {
            // The progress window has to be still open while the question is asked, with its text
            // and percentage in place.
            CRenovo* progress = openWindow<CRenovo>();
            picture(progress, u"102_cancel_question"_qs);
            ASSERT_TRUE(progress);
            EXPECT_TRUE(progress->itemText(dialog::kProgressText).startsWith(QString::fromUtf16(texts::kUpdating)));
            // The width is fixed: "100 %" fills the five characters, and smaller numbers have to
            // be padded to the same length.
            EXPECT_EQ(progress->itemText(dialog::kPercent).size(), 5) << "three places, a blank and %";
        }
    };
    runRenovo(m_tree.arguments(program));
    EXPECT_EQ(m_prompter.texts(),
              (QStringList{QString::fromUtf16(texts::kOfferUpdate), QString::fromUtf16(texts::kCancelQuestion),
                           QString::fromUtf16(texts::kCancelled)}));
    // A cancelled update has to leave each file's bytes and mode as they were, version.ini
    // included, and no extra files. Logs and lock files are left out by snapshot().
    EXPECT_EQ(m_tree.snapshot(), before);
}

}  // namespace
