// The updater's work against the maker's server, as its windows run it, in an installation of the test's own:
// the check and the offer, and the update with its downloads, backups and replacements, the cancel question and the
// failures, each leaving the installation as it was or as the new version.

#include "platform/crypto/Signature.h"
#include "platform/ipc/CloseChannel.h"
#include "platform/text/Cp932.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateJournal.h"
#include "renovo/UpdateStatus.h"
#include "tests/renovo/InlineRun.h"
#include "tests/renovo/RenovoTree.h"
#include "tests/renovo/VersionSix.h"
#include "tests/support/HeldArchiveLock.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>

using namespace renovo;
using platform::notices::IDCANCEL;
using platform::notices::IDNO;
using platform::notices::IDOK;
using platform::notices::IDYES;
using tests::InlineRun;
using tests::RenovoTree;

namespace {

// Runs the updater in the test process against a test server and a throwaway installation, then
// compares files, version number, message boxes, error reports and log with what should remain. A
// test publishes a version, queues answers for the boxes, starts the program for its pid and hands
// tree and pid to an InlineRun, whose onProgress hook lets it step in midway. Anything that shapes
// the run must be set before run(). The table tests build a tree and recorder per row, so no files
// or answers carry over, while the others share the fixture's.
constexpr int kUpdateRunRestartMs = 20000;

// Reads up to the terminating zero, so it suits the zero-ended UTF-16 constants of renovo::texts.
QString text(const char16_t* t) {
    return QString::fromUtf16(t);
}

class UpdateRunTest : public testing::Test {
protected:
    void SetUp() override { tests::prepareForVersionSix(m_tree); }

    // Publishes version 6, starts the program and runs the updater with the answers given.
    void runVersionSix(InlineRun& run, std::initializer_list<int> answers) {
        // The program must already be running here, since the caller needs its pid to construct
        // the InlineRun. Answers are used up in the order the boxes appear: {IDOK, IDNO} accepts
        // the offer and then says No to the cancel question.
        m_tree.publish(m_tree.versionFile(6, tests::versionSix()));
        for (int answer : answers) {
            m_notices.answer(answer);
        }
        run.run();
    }

    // The program's own record is the evidence: it holds one line containing "started" per start,
    // so 1 means the test's start alone and 2 means it was started again.
    int starts() const { return static_cast<int>(m_tree.programRecord().filter(u"started"_qs).size()); }
    bool restarted() const {
        // The second start happens in another process, so the record is polled with the event loop
        // running, and the wait returns as soon as the count is 2.
        return QTest::qWaitFor([this] { return starts() == 2; }, kUpdateRunRestartMs);
    }
    // Nothing of the update's own is left in the installation.
    void expectNoLeftovers() const {
        // Looks for the download and backup folders, the fetched version file and the journal by
        // name pattern. Comparing the whole list with an empty one makes a failure print what was
        // left behind.
        EXPECT_EQ(QDir(m_tree.path())
                      .entryList({u"tmpDL*"_qs, u"BackUp*"_qs, u"new_version*"_qs, QString::fromUtf16(kJournalFile)},
                                 QDir::AllEntries | QDir::Hidden),
                  QStringList());
    }

    RenovoTree m_tree;
    tests::NoticeRecorder m_notices;
};

TEST_F(UpdateRunTest, AnUpdateReplacesEveryListedFileRecordsTheVersionAndStartsTheProgramAgain) {
    const qint64 pid = m_tree.startProgram();
    InlineRun run(m_tree, pid);
    runVersionSix(run, {IDOK});

    // Checked ahead of the status, because the ASSERT below ends the test and the error texts
    // would then not be shown.
    EXPECT_EQ(run.errors.texts(), QStringList());
    ASSERT_EQ(run.updateStatus, kFinished);
    EXPECT_EQ(m_notices.texts(), (QStringList{text(texts::kOfferUpdate), text(texts::kFinished)}));
    EXPECT_EQ(m_notices.notices()[1].caption, text(texts::kFinishedCaption));
    EXPECT_TRUE(run.minimised);
    EXPECT_EQ(run.percents.last(), u"100"_qs);
    const auto after = m_tree.snapshot();
    const RenovoTree::Sections six = tests::versionSix();
    // Walks the published list itself, so a file added to versionSix() is checked here too. The
    // listed path is turned into the snapshot's key first: "[Data]/BaseXML.zip" becomes
    // "Data_Talliard2019/BaseXML.zip", and "./lib/libextra.so" becomes "lib/libextra.so".
    for (const RenovoTree::Listed& listed : six[0].second) {
        QString name = listed.path;
        name.replace(u"[Data]"_qs, u"Data_Talliard2019"_qs).remove(u"./"_qs);
        // An ASSERT, as at() below would throw for a file that is absent.
        ASSERT_TRUE(after.count(name)) << name.toStdString();
        EXPECT_EQ(after.at(name).bytes, listed.bytes) << name.toStdString();
    }
    EXPECT_EQ(after.at(u"talliard"_qs).mode, 0755u);
    EXPECT_EQ(after.at(u"lib/libextra.so"_qs).mode, 0644u);
    // This file is not in version 6's list, so it must survive: an update replaces what is listed
    // and does not clear the folder around it.
    EXPECT_EQ(after.at(u"lib/keep.txt"_qs).bytes, QByteArray("kept"));
    EXPECT_EQ(m_tree.installed(), 6);
    expectNoLeftovers();
    EXPECT_EQ(m_tree.logFiles(), QStringList()) << "a finished update leaves no log";
    // The program was told, asked to close, ended, and was started again in its folder.
    ASSERT_TRUE(restarted());
    const QStringList record = m_tree.programRecord();
    EXPECT_EQ(record.mid(0, 3), (QStringList{u"started "_qs + m_tree.path(), u"event"_qs, u"closed"_qs}));
    EXPECT_EQ(record.last(), u"started "_qs + m_tree.path());
}

// Another copy of the program (a colleague's, on the shared data folder) is half-way through a save of the masters
// when the update comes to replace them: the replacement waits for that save, as every whole-archive change of the
// program does, and the update then stands.
TEST_F(UpdateRunTest, TheMastersAreReplacedOnlyOnceAnotherCopysSaveOfThemHasLetGo) {
    const qint64 pid = m_tree.startProgram();
    InlineRun run(m_tree, pid);
    // Taken before the run, so the lock is already held when the updater reaches the masters. A
    // Waited verdict would prove nothing without it, hence the ASSERT on holding().
    tests::HeldArchiveLock save(m_tree.file(u"Data_Talliard2019/BaseXML.zip"_qs));
    ASSERT_TRUE(save.holding());
    runVersionSix(run, {IDOK});
    EXPECT_EQ(save.verdict(), tests::HeldArchiveLock::Verdict::Waited);
    EXPECT_EQ(run.errors.texts(), QStringList());
    ASSERT_EQ(run.updateStatus, kFinished);
    EXPECT_EQ(m_tree.read(u"Data_Talliard2019/BaseXML.zip"_qs), QByteArray(300 * 1024, 'm'));
    EXPECT_EQ(m_tree.installed(), 6);
    ASSERT_TRUE(restarted());
}

// A published 0 counts as up to date and -1 as an error. The offer depends on the numbers
// differing, not on the published one being higher: 7 installed against 5 published is still
// offered.
TEST_F(UpdateRunTest, TheCheckEndsWithoutAnUpdateWhenNothingNewerIsPublishedOrTheServerFails) {
    struct Case {
        const char* name;
        int installed;
        int published;  // -100: the server has no version file
        // Left empty where no answer is queued, either because the box just informs or because
        // none appears.
        std::optional<int> answer;
        QStringList notices;
        QStringList errors;
        // Declining the offer resets the recorded number to 0, from 7 as well as from -2. The
        // other rows keep their 5.
        int installedAfter;
    } cases[] = {
        {"up to date", 5, 5, {}, {text(texts::kUpToDate)}, {}, 5},
        {"nothing published", 5, 0, {}, {text(texts::kUpToDate)}, {}, 5},
        {"published -1", 5, -1, {}, {}, {text(texts::kVersionError)}, 5},
        {"404", 5, -100, {}, {}, {u"インターネット接続エラー\nHTTPステータスコード:404"_qs}, 5},
        {"installed 7, published 5, cancelled", 7, 5, IDCANCEL, {text(texts::kOfferUpdate)}, {}, 0},
        {"installed -2, published 3, cancelled", -2, 3, IDCANCEL, {text(texts::kOfferUpdate)}, {}, 0},
    };
    for (const Case& c : cases) {
        RenovoTree tree;
        tree.setInstalled(c.installed);
        if (c.published != -100) {
            tree.publish(tree.versionFile(c.published, {}));
        }
        tests::NoticeRecorder notices;
        if (c.answer) {
            notices.answer(*c.answer);
        }
        const qint64 pid = tree.startProgram();
        InlineRun run(tree, pid);
        run.run();
        EXPECT_EQ(notices.texts(), c.notices) << c.name;
        EXPECT_EQ(run.errors.texts(), c.errors) << c.name;
        // The status stays empty when no update began, and declining the offer counts as that.
        // kCancelled belongs to an update stopped after it was accepted.
        EXPECT_FALSE(run.updateStatus) << c.name;
        EXPECT_EQ(tree.installed(), c.installedAfter) << c.name;
        EXPECT_EQ(QDir(tree.path()).entryList({u"new_version*"_qs}), QStringList()) << c.name;
        // The program goes on; its wait ended when the check window closed.
        EXPECT_TRUE(tree.programRunning()) << c.name;
        // The program writes its record from its own process, so the line may come a little after
        // run() returns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tree.programRecord().contains(u"event"_qs); }, kUpdateRunRestartMs))
            << c.name;
        // first() must not be called on an empty list, and the error rows have no notices.
        if (!c.notices.isEmpty() && c.notices.first() == text(texts::kUpToDate)) {
            EXPECT_EQ(notices.notices()[0].caption, text(texts::kUpdateCaption));
            EXPECT_EQ(notices.notices()[0].icon, platform::notices::MessageIcon::Information);
        }
    }
}

// The rows fail at two different points. A missing or wrong signature ends the check before any
// offer, so the status stays empty. With a good signature the offer is made and accepted, and a
// wrong size, digest, target path or address then ends the update as kFailed.
TEST_F(UpdateRunTest, OnlyWhatTheMakerSignedIsInstalled) {
    const QByteArray masters(4096, 'm');
    struct Case {
        const char* name;
        // After path and bytes come the mode, the listed size, the digest and the download
        // address, which a row fills in to make the list disagree with what is served. "One byte
        // short" serves 4096 bytes and lists 4097.
        RenovoTree::Listed file;
        int signature;  // 0 signed, 1 by another key, 2 none served, 3 over other bytes
        bool offered;
        QStringList errors;
    } cases[] = {
        {"one byte short",
         {u"[Data]/BaseXML.zip"_qs, masters, {}, masters.size() + 1},
         0,
         true,
         {text(texts::kSizeError) + u"/BaseXML.zip"_qs}},
        {"one byte long",
         {u"[Data]/BaseXML.zip"_qs, masters, {}, masters.size() - 1},
         0,
         true,
         {text(texts::kSizeError) + u"/BaseXML.zip"_qs}},
        {"another digest",
         {u"[Data]/BaseXML.zip"_qs, masters, {}, {}, QByteArray(64, 'a')},
         0,
         true,
         {text(texts::kHashError) + u"/BaseXML.zip"_qs}},
        {"not signed",
         {u"[Data]/BaseXML.zip"_qs, masters},
         2,
         false,
         {u"インターネット接続エラー\nHTTPステータスコード:404"_qs, text(texts::kSignatureMissing)}},
        {"signed by another key", {u"[Data]/BaseXML.zip"_qs, masters}, 1, false, {text(texts::kSignatureInvalid)}},
        {"signature of other bytes", {u"[Data]/BaseXML.zip"_qs, masters}, 3, false, {text(texts::kSignatureInvalid)}},
        {"outside the installation",
         {u"../outside.txt"_qs, masters},
         0,
         true,
         {text(texts::kTargetRefusedFormat).arg(u"../outside.txt"_qs), text(texts::kListFailed)}},
        {"an absolute path elsewhere",
         {u"/tmp/outside.txt"_qs, masters},
         0,
         true,
         {text(texts::kTargetRefusedFormat).arg(u"/tmp/outside.txt"_qs), text(texts::kListFailed)}},
        {"through a link",
         {u"./linked/x.txt"_qs, masters},
         0,
         true,
         {text(texts::kTargetRefusedFormat).arg(u"./linked/x.txt"_qs), text(texts::kListFailed)}},
        {"plain http",
         {u"./x.txt"_qs, masters, {}, {}, {}, u"http://127.0.0.1:1/x.txt"_qs},
         0,
         true,
         {text(texts::kAddressRefusedFormat).arg(u"http://127.0.0.1:1/x.txt"_qs), text(texts::kListFailed)}},
    };
    for (const Case& c : cases) {
        RenovoTree tree;
        // Makes "./linked/x.txt" look like a path inside the installation although it leads to the
        // temporary folder. The link is made before the snapshot, so it counts as part of the
        // starting state.
        QFile::link(QDir::tempPath(), tree.file(u"linked"_qs));
        const auto before = tree.snapshot();
        // Kept in a variable because the signature rows below sign these exact bytes, or these
        // bytes with an addition.
        const QByteArray published = tree.versionFile(6, {{6, {c.file}}});
        tree.publish(published);
        if (c.signature == 1) {
            // A well-formed signature over the right bytes, but from a key pair made on the spot.
            // It shows that the key is checked and not just the presence of a signature.
            const auto other = platform::crypto::makeSigningKeys();
            tree.server().answer(
                u"/brisel/2019/tk/version_tk.ini.sig"_qs, 200,
                platform::crypto::toKeyText(*platform::crypto::signDetached(published, other->secretKey)));
        } else if (c.signature == 2) {
            tree.server().forget(u"/brisel/2019/tk/version_tk.ini.sig"_qs);
        } else if (c.signature == 3) {
            // Here the key is the right one, but the signed bytes have a line end that the served
            // file lacks. Two extra bytes must be enough for a refusal.
            tree.server().answer(u"/brisel/2019/tk/version_tk.ini.sig"_qs, 200, tree.sign(published + "\r\n"));
        }
        tests::NoticeRecorder notices;
        if (c.offered) {
            notices.answer(IDOK);
        }
        const qint64 pid = tree.startProgram();
        InlineRun run(tree, pid);
        run.run();
        EXPECT_EQ(run.errors.texts(), c.errors) << c.name;
        // kFailed needs an accepted offer, so a refusal at the signature leaves the status empty.
        EXPECT_EQ(run.updateStatus, c.offered ? std::optional<int>(kFailed) : std::nullopt) << c.name;
        EXPECT_EQ(tree.snapshot(), before) << c.name;
        EXPECT_EQ(tree.installed(), 5) << c.name;
        EXPECT_FALSE(QFile::exists(u"/tmp/outside.txt"_qs)) << c.name;
        EXPECT_EQ(tree.programRecord().filter(u"started"_qs).size(), 1) << c.name << ": not started again";
    }
}

// The HTTP library's failures reach the teacher in the report's own language, and a version file far larger than
// any the maker writes is refused as it arrives, before any of it lands in the installation.
TEST_F(UpdateRunTest, WhatKeptTheServersAnswerIsToldInJapanese) {
    const QByteArray masters(4096, 'm');
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    // The system picked a free port for the listener. The number has to be read before close(),
    // after which serverPort() returns 0, and connecting to it then finds nobody.
    const QString nobody = u"https://127.0.0.1:%1/files/BaseXML.zip"_qs.arg(closed.serverPort());
    closed.close();
    struct Case {
        const char* name;
        // Runs before the snapshot is taken, because one row rewrites config.ini inside the
        // installation and that change must not look like the updater's.
        std::function<void(RenovoTree&)> prepare;
        bool offered;
        QStringList errors;
    } cases[] = {
        {"nobody listens",
         [&](RenovoTree& t) {
             t.publish(t.versionFile(6, {{6, {{u"[Data]/BaseXML.zip"_qs, masters, {}, {}, {}, nobody}}}}));
         },
         true,
         {text(texts::kHttpConnect)}},
        {"a download cut short",
         [&](RenovoTree& t) {
             t.publish(t.versionFile(6, {{6, {{u"[Data]/BaseXML.zip"_qs, masters}}}}));
             // Set after publish(), so it takes the place of the complete answer: 100 bytes arrive
             // where 4096 are announced.
             t.server().answerCutShort(u"/files/6/BaseXML.zip"_qs, masters.left(100), masters.size());
         },
         true,
         {text(texts::kHttpIncomplete)}},
        {"an authority the installation does not name",
         [&](RenovoTree& t) {
             t.publish(t.versionFile(6, {{6, {{u"[Data]/BaseXML.zip"_qs, masters}}}}));
             // The new config.ini names no authority, so the server's certificate cannot be
             // verified. The version file itself is fetched over that connection, which is why
             // this row fails before any offer.
             t.write(u"config.ini"_qs, "[FILE_PATH]\nDATA_FILE_PATH=\n");
         },
         false,
         {text(texts::kHttpSecure)}},
        {"a version file of 16 MB",
         [&](RenovoTree& t) {
             // 16 << 20 is 16777216 bytes, produced by the callback as they are sent rather than
             // held in one array.
             t.server().answerGenerated(u"/brisel/2019/tk/version_tk.ini"_qs, 16 << 20, [](qint64) { return 'v'; });
         },
         false,
         {text(texts::kHttpTooLarge)}},
    };
    for (const Case& c : cases) {
        RenovoTree tree;
        c.prepare(tree);
        const auto before = tree.snapshot();
        tests::NoticeRecorder notices;
        if (c.offered) {
            notices.answer(IDOK);
        }
        const qint64 pid = tree.startProgram();
        InlineRun run(tree, pid);
        run.run();
        EXPECT_EQ(run.errors.texts(), c.errors) << c.name;
        EXPECT_EQ(run.updateStatus, c.offered ? std::optional<int>(kFailed) : std::nullopt) << c.name;
        EXPECT_EQ(tree.snapshot(), before) << c.name;
        EXPECT_EQ(tree.installed(), 5) << c.name;
    }
}

// A cancel must undo whatever has been done so far, so it is tried at three depths, each time when
// the third of the five files is reached.
TEST_F(UpdateRunTest, ACancelWhileDownloadingBackingUpOrReplacingLeavesTheInstallationAsItWas) {
    struct Case {
        const char* name;
        // Whether the third file (the masters) is at the step where the user clicks cancel.
        std::function<bool(const RenovoTree&)> atTheThirdFile;
        // In the backup row this is 0: with the third file's backup already present, none of the
        // first three files has been replaced. In the last row it is 3: the program has mode 0755,
        // the new library exists and the masters differ from the old ones.
        int replacedWhenAsked;
    } cases[] = {
        {"downloading", [](const RenovoTree& t) { return QFile::exists(t.file(u"tmpDL/BaseXML.zip"_qs)); }, 0},
        {"backing up", [](const RenovoTree& t) { return QFile::exists(t.file(u"BackUp/BaseXML.zip"_qs)); }, 0},
        {"replacing", [](const RenovoTree& t) { return tests::replacedSoFar(t) == 3; }, 3},
    };
    for (const Case& c : cases) {
        RenovoTree tree;
        tests::prepareForVersionSix(tree);
        // Taken after prepareForVersionSix(), so the help page and lib/keep.txt belong to the
        // state that must come back.
        const auto before = tree.snapshot();
        tree.publish(tree.versionFile(6, tests::versionSix()));
        tests::NoticeRecorder notices;
        notices.answer(IDOK).answer(IDYES);
        const qint64 pid = tree.startProgram();
        InlineRun run(tree, pid);
        // -1 means that the cancel has not been requested yet, which keeps later progress reports
        // from requesting it again.
        int replacedWhenAsked = -1;
        run.onProgress = [&](UpdateSession& session, double, double) {
            if (replacedWhenAsked < 0 && c.atTheThirdFile(tree)) {
                // Counted before the request, as a Yes makes the updater put the old files back.
                replacedWhenAsked = tests::replacedSoFar(tree);
                session.RequestCancel();
            }
        };
        run.run();
        // An ASSERT, because the third notice is read by index below and would not exist if the
        // cancel had not gone through.
        ASSERT_EQ(run.updateStatus, kCancelled) << c.name;
        EXPECT_EQ(replacedWhenAsked, c.replacedWhenAsked) << c.name;
        EXPECT_EQ(notices.texts(),
                  (QStringList{text(texts::kOfferUpdate), text(texts::kCancelQuestion), text(texts::kCancelled)}))
            << c.name;
        EXPECT_EQ(notices.notices()[2].icon, platform::notices::MessageIcon::Stop);
        EXPECT_EQ(run.errors.texts(), QStringList()) << c.name;
        // Equality covers files that are new in version 6 as well: in the replacing row
        // lib/libextra.so was already in place and has to be gone again.
        EXPECT_EQ(tree.snapshot(), before) << c.name;
        EXPECT_EQ(tree.installed(), 5) << c.name;
        EXPECT_EQ(tree.logFiles(), QStringList()) << c.name;
        // After a cancel the program is started again, whereas after a failure it is not.
        EXPECT_TRUE(QTest::qWaitFor([&] { return tree.programRecord().filter(u"started"_qs).size() == 2; },
                                    kUpdateRunRestartMs))
            << c.name << ": started again";
    }
}

TEST_F(UpdateRunTest, ANoToTheCancelQuestionGoesOn) {
    const qint64 pid = m_tree.startProgram();
    InlineRun run(m_tree, pid);
    bool asked = false;
    run.onProgress = [&](UpdateSession& session, double, double) {
        // Asks at the first progress report and not again. Without the flag each further report
        // would raise the question anew, with a single IDNO queued for it.
        if (!asked) {
            asked = true;
            session.RequestCancel();
        }
    };
    runVersionSix(run, {IDOK, IDNO});
    EXPECT_EQ(run.updateStatus, kFinished);
    EXPECT_EQ(m_tree.installed(), 6);
    EXPECT_TRUE(restarted());
}

TEST_F(UpdateRunTest, AFailedReplacementPutsBackWhatWasReplacedAndTouchesNothingElse) {
    // The old state is captured before the program starts and before anything is published.
    const auto before = m_tree.snapshot();
    const qint64 pid = m_tree.startProgram();
    InlineRun run(m_tree, pid);
    // The third file's download vanishes once every download is done, so its replacement fails.
    run.onProgress = [&](UpdateSession&, double done, double total) {
        // Waits until progress has passed the share that the downloads take: with a total of 1000
        // that is any value above 939. Later reports call remove() again, which then just returns
        // false.
        if (done > 0.94 * total - 1) {
            QFile::remove(m_tree.file(u"tmpDL/BaseXML.zip"_qs));
        }
    };
    runVersionSix(run, {IDOK});
    ASSERT_EQ(run.updateStatus, kFailed);
    EXPECT_EQ(run.errors.texts(), QStringList{text(texts::kCopyFailedFormat).arg(u"/BaseXML.zip"_qs)});
    // By the time the masters fail, the program and the new library have been replaced, so both
    // must be undone. This holds alongside the one log file found below, so the snapshot does not
    // count logs.
    EXPECT_EQ(m_tree.snapshot(), before);
    EXPECT_EQ(m_tree.installed(), 5);
    expectNoLeftovers();
    EXPECT_EQ(starts(), 1) << "the program is not started again after a failure";
    // The progress window's log keeps the lines up to the failure.
    ASSERT_EQ(m_tree.logFiles().size(), 1);
    // The log is in code page 932. If it cannot be decoded the list is empty, and the size check
    // below fails instead of mid() being given a negative start.
    const QStringList log = platform::text::fromCp932(m_tree.read(m_tree.logFiles().first()))
                                .value_or(QString())
                                .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(log.size(), 5);
    // The order shows where the update stopped: the library is finished, the masters are begun,
    // then come the two lines of the failure and the closing line. The help page and tools.txt are
    // never reached.
    EXPECT_EQ(log.mid(log.size() - 5),
              (QStringList{u"/libextra.so:アップデート終了"_qs, u"/BaseXML.zip:アップデート開始"_qs,
                           u"ダウンロードしたファイルのコピーに失敗しました。"_qs, u"ファイル名：/BaseXML.zip"_qs,
                           u"アップデート終了"_qs}));
}

// The update stands and the program starts new: that one outcome is told once, the folder left named with it, and
// no failure report follows the restart. The log keeps why, for the maker.
TEST_F(UpdateRunTest, AFileLeftInTheTemporaryFolderIsToldButTheNewVersionStands) {
    const qint64 pid = m_tree.startProgram();
    InlineRun run(m_tree, pid);
    // Written again at each progress report, so the test need not know when the updater makes or
    // empties the folder.
    run.onProgress = [&](UpdateSession&, double, double) { m_tree.write(u"tmpDL/stray.txt"_qs, "stray"); };
    runVersionSix(run, {IDOK});
    ASSERT_EQ(run.updateStatus, kFinished);
    EXPECT_EQ(run.errors.texts(), QStringList()) << "no failure besides the finished update";
    // The folder left behind is named in the same box as the success, so the user sees two boxes
    // in all: the offer and this one.
    EXPECT_EQ(m_notices.texts(),
              (QStringList{text(texts::kOfferUpdate),
                           text(texts::kFinished) + text(texts::kFoldersLeftFormat).arg(m_tree.file(u"tmpDL"_qs))}));
    EXPECT_EQ(m_notices.notices()[1].icon, platform::notices::MessageIcon::Information);
    // A finished update normally leaves no log. This one keeps it, since it holds the reason the
    // folder could not be removed.
    ASSERT_EQ(m_tree.logFiles().size(), 1);
    EXPECT_TRUE(platform::text::fromCp932(m_tree.read(m_tree.logFiles().first()))
                    .value_or(QString())
                    .contains(text(texts::kFolderRemoveFailed)));
    EXPECT_EQ(m_tree.installed(), 6);
    EXPECT_EQ(m_tree.read(u"tools.txt"_qs), QByteArray("a new tool"));
    EXPECT_TRUE(QFile::exists(m_tree.file(u"tmpDL/stray.txt"_qs)));
    // The journal must go even though the folder stays, because the update itself is complete.
    EXPECT_FALSE(QFile::exists(m_tree.file(QString::fromUtf16(kJournalFile))));
    EXPECT_TRUE(restarted());
}

// No file can grow any more once the last listed file is in place, as on a disk that filled meanwhile: the update
// stands with its number, told once as finished, where the number used to stay old beside a failure report.
TEST_F(UpdateRunTest, ADiskThatFillsAfterTheLastFileIsInPlaceLeavesTheNewVersionToldOnce) {
    const qint64 pid = m_tree.startProgram();
    InlineRun run(m_tree, pid);
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, much as on a full disk.
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignored, &previous), 0);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit unlimited = limit;
    bool full = false;
    run.onProgress = [&](UpdateSession&, double done, double total) {
        // tools.txt is last in the list and new in version 6, so its existence shows that the
        // replacements have got to the end.
        if (!full && QFile::exists(m_tree.file(u"tools.txt"_qs))) {
            full = true;
            rlimit none = unlimited;
            // Lowers the soft limit alone. The hard limit stays as it was, so the process may
            // raise the soft one again without special rights.
            none.rlim_cur = 0;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
        } else if (full && done >= total) {
            ::setrlimit(RLIMIT_FSIZE, &unlimited);
        }
    };
    runVersionSix(run, {IDOK});
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    // Guards against an empty success: if the limit had never been set, the checks below would
    // pass like those of an ordinary update.
    ASSERT_TRUE(full);
    EXPECT_EQ(run.updateStatus, kFinished);
    EXPECT_EQ(run.errors.texts(), QStringList());
    EXPECT_EQ(m_notices.texts(), (QStringList{text(texts::kOfferUpdate), text(texts::kFinished)}));
    EXPECT_EQ(m_tree.installed(), 6);
    EXPECT_EQ(m_tree.read(u"tools.txt"_qs), QByteArray("a new tool"));
    expectNoLeftovers();
    EXPECT_TRUE(restarted());
}

TEST_F(UpdateRunTest, OnlyTheProgramBesideTheUpdaterIsWaitedForAndAskedToClose) {
    int requests = 0;
    platform::ipc::CloseChannel channel;
    // The test process listens under its own pid, so a close request sent to the wrong process
    // would be counted here.
    ASSERT_TRUE(channel.listen(platform::ipc::closeChannelName(u"Talliard2019"_qs, QCoreApplication::applicationPid()),
                               [&] { ++requests; }));
    m_tree.publish(m_tree.versionFile(6, tests::versionSix()));
    // Three pids that are not the installation's program: a live process from elsewhere (this
    // test), zero, and a number above the largest pid Linux hands out.
    for (const qint64 pid : {QCoreApplication::applicationPid(), qint64(0), qint64(999999999)}) {
        InlineRun run(m_tree, pid);
        run.run();
        EXPECT_EQ(run.errors.texts(), QStringList{text(texts::kCallerNotFound)}) << pid;
        // Version 6 is published, so the missing offer shows that the caller is checked before the
        // user is asked anything.
        EXPECT_TRUE(m_notices.notices().empty()) << pid;
    }
    // A request could still be waiting in the event queue, and the zero below would mean little
    // without delivering it first.
    QCoreApplication::processEvents();
    EXPECT_EQ(requests, 0);
    EXPECT_EQ(m_tree.installed(), 5);
}

}  // namespace
