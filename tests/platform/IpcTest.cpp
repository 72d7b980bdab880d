// Signals between processes: the named event set by another program while this one waits with its events going
// on, the close channel, and the wait giving up on a peer that ended without a word.

#include "platform/ipc/CloseChannel.h"
#include "platform/ipc/LocalName.h"
#include "platform/ipc/NamedEvent.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform::ipc;
using namespace std::chrono_literals;

namespace {

QStringList updaterArguments(const QString& event) {
    return {u"Title"_qs, u"https://example.jp/v.ini"_qs, u"/talliard"_qs, event,
            QString::number(QCoreApplication::applicationPid())};
}

qint64 startPeer(const QString& mode, const QString& event) {
    QProcess peer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FAKE_UPDATER_MODE"_qs, mode);
    peer.setProcessEnvironment(environment);
    peer.setProgram(QStringLiteral(FAKE_UPDATER));
    peer.setArguments(updaterArguments(event));
    qint64 pid = 0;
    EXPECT_TRUE(peer.startDetached(&pid));
    return pid;
}

TEST(NamedEvent, AnotherProcessSetsItWhileTheWaiterKeepsHandlingEvents) {
    NamedEvent event;
    ASSERT_TRUE(event.create(u"TestEvent"_qs));
    // The peer is started by a timer, so the event can only come once events were handled during the wait.
    qint64 peer = 0;
    QTimer::singleShot(10, [&] { peer = startPeer(u"set"_qs, u"TestEvent"_qs); });
    EXPECT_EQ(event.wait(20s, [&] { return peer == 0 || processRunning(peer); }), NamedEvent::WaitResult::Signalled);
    EXPECT_NE(peer, 0) << "events were handled during the wait";
    EXPECT_FALSE(event.isSet()) << "the wait resets the event";
    EXPECT_EQ(event.wait(50ms), NamedEvent::WaitResult::TimedOut);
}

TEST(NamedEvent, APeerThatEndsWithoutSettingItEndsTheWait) {
    NamedEvent event;
    ASSERT_TRUE(event.create(u"TestEvent2"_qs));
    const qint64 peer = startPeer(u"quit"_qs, u"TestEvent2"_qs);
    EXPECT_EQ(event.wait(20s, [&] { return processRunning(peer); }), NamedEvent::WaitResult::Abandoned);
    EXPECT_FALSE(NamedEvent::set(u"NobodyCreatedThis"_qs));
}

TEST(NamedEvent, APeerSeesWhetherItExistsWithoutSettingIt) {
    EXPECT_FALSE(NamedEvent::exists(u"TestEvent4"_qs));
    NamedEvent event;
    ASSERT_TRUE(event.create(u"TestEvent4"_qs));
    EXPECT_TRUE(NamedEvent::exists(u"TestEvent4"_qs));
    EXPECT_EQ(event.wait(200ms), NamedEvent::WaitResult::TimedOut);
}

TEST(Processes, AnEndedChildNotYetCollectedRunsNoMore) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    siginfo_t info{};
    // Waits for its end without collecting it.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(processRunning(child));
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(processRunning(QCoreApplication::applicationPid()));
}

TEST(Processes, TheProgramFileOfAProcess) {
    EXPECT_EQ(processExecutable(QCoreApplication::applicationPid()), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(processExecutable(0).isEmpty());
    EXPECT_TRUE(processExecutable(-5).isEmpty());
}

TEST(CloseChannel, APeerAsksTheProgramToClose) {
    const QString name = closeChannelName(u"Title"_qs, QCoreApplication::applicationPid());
    int requests = 0;
    CloseChannel channel;
    ASSERT_TRUE(channel.listen(name, [&] { ++requests; }));

    NamedEvent event;
    ASSERT_TRUE(event.create(u"TestEvent3"_qs));
    const qint64 peer = startPeer(u"close"_qs, u"TestEvent3"_qs);
    EXPECT_EQ(event.wait(20s), NamedEvent::WaitResult::Signalled);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests > 0 && !processRunning(peer); }, 10000));
    EXPECT_EQ(requests, 1);

    // Two objects of one process.
    EXPECT_TRUE(CloseChannel::requestClose(name));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests == 2; }, 10000));
    // A line that is not a request, sent in one write with one that is: both are read together, so a wrongly
    // counted first line would show as a fourth request.
    EXPECT_TRUE(sendLine(name, "set\nclose\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests >= 3; }, 10000));
    EXPECT_EQ(requests, 3);
}

TEST(CloseChannel, OnlyTheUserMayConnectAndALeftoverListenerIsReplaced) {
    const QString name = closeChannelName(u"Other"_qs, QCoreApplication::applicationPid());
    int requests = 0;
    CloseChannel first;
    ASSERT_TRUE(first.listen(name, [] {}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(localSocketPath(name)).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "group and others may not connect";

    CloseChannel second;
    ASSERT_TRUE(second.listen(name, [&] { ++requests; }));
    EXPECT_TRUE(CloseChannel::requestClose(name));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests == 1; }, 10000));
}

}  // namespace
