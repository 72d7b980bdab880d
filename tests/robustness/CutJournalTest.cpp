// The journal of an update that a disk fault cut short as it was written. The program finds it at its start and
// hands it to the updater, which cannot read it: every start ran the recovery again, failed with one message, and
// the program never opened until the journal was deleted by hand. The unreadable journal is now told once, kept
// aside for the maker, and the program starts.

#include "platform/crypto/Sha256.h"
#include "renovo/CCommonLogic.h"
#include "renovo/DownloadList.h"
#include "renovo/Installation.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateErrors.h"
#include "renovo/UpdateJournal.h"
#include "renovo/dialogs/CRenovoApp.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"
#include "version/UpdaterHandOver.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace cut_journal {

constexpr int kProgramStartMs = 30'000;

TEST(UpdateJournals, start_with_a_cut_journal) {
    const tests::TempFolder installed;
    const QString started = installed.file(u"started.txt"_qs);
    // The program the updater starts again notes each of its starts.
    installed.write(u"talliard"_qs, "#!/bin/sh\necho started >> '" + QFile::encodeName(started) + "'\n");
    ASSERT_TRUE(
        QFile::setPermissions(installed.file(u"talliard"_qs), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray help = "<html>old help</html>";
    installed.write(u"help.html"_qs, help);
    const renovo::Installation installation = renovo::Installation::at(installed.path(), installed.path());

    // The journal of an update replacing its files, its end lost where the disk failed.
    renovo::UpdatePlan plan;
    plan.temporaryFolder = QString::fromUtf16(renovo::kTemporaryFolderName);
    plan.backupFolder = QString::fromUtf16(renovo::kBackupFolderName);
    renovo::_stDownloadFile file;
    file.targetPath = installed.file(u"help.html"_qs);
    file.fileName = u"/help.html"_qs;
    file.size = 20;
    platform::crypto::Sha256 digest;
    digest.add("<html>new help</html>");
    file.sha256 = digest.hexDigest();
    file.hadTarget = true;
    plan.files.push_back(file);
    ASSERT_TRUE(renovo::WriteJournal(installation, renovo::JournalPhase::Replacing, plan,
                                     installed.file(u"new_version.Ab12Cd.ini"_qs)));
    const QString journal = QString::fromUtf16(renovo::kJournalFile);
    const QByteArray whole = installed.read(journal);
    const QByteArray cut = whole.left(whole.size() / 2);
    installed.write(journal, cut);

    // The program's first start finds the journal and hands it to the updater, started to put it back.
    ASSERT_TRUE(version::InterruptedUpdateFound(installed.path()));
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    {
        renovo::CRenovoApp updater;
        updater.InitInstance(version::RenovoRecoveryCommandLine(), installation);
    }

    // Told once, in the one report the updater shows, which names where the journal went.
    const QStringList kept = QDir(installed.path())
                                 .entryList({u"RenovoJournal*.json"_qs}, QDir::Files)
                                 .filter(QRegularExpression(u"[0-9]"_qs));
    ASSERT_EQ(prompts.messages().size(), 1u);
    ASSERT_EQ(kept.size(), 1) << "kept aside under a name of its own: "
                              << prompts.messageTexts().join(u'|').toStdString();
    EXPECT_TRUE(
        prompts.messages()[0].text.contains(QString::fromUtf16(renovo::texts::kJournalSetAsideFormat).arg(kept[0])))
        << prompts.messages()[0].text.toStdString();
    EXPECT_EQ(installed.read(kept[0]), cut) << "the maker gets the journal as the disk left it";
    EXPECT_EQ(QDir(installed.path()).entryList({u"RenovoLog*.txt"_qs}, QDir::Files).size(), 1)
        << "and the log of the run beside it";
    EXPECT_EQ(installed.read(u"help.html"_qs), help) << "nothing is put back on a guess";

    // The program started again, and it and every start after it opens: no journal is found.
    EXPECT_FALSE(version::InterruptedUpdateFound(installed.path()));
    if (!QFile::exists(installed.file(journal))) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started); }, kProgramStartMs));
    }
    // An updater started for a check then finds nothing to put back, and says nothing of it.
    renovo::UpdateErrors errors;
    renovo::CCommonLogic logic(errors, installed.path());
    EXPECT_EQ(renovo::RecoverInterruptedUpdate(installation, logic), renovo::Recovery::Nothing);
    EXPECT_EQ(errors.texts(), QStringList());
    EXPECT_EQ(installed.read(kept[0]), cut);
}

}  // namespace cut_journal
