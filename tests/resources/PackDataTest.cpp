// The build step that packs the shipped data must never leave an archive that is wrong but looks up to date.

#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Runs the packing tool and returns its exit code, or -1 if it does not start, crashes or takes
// over 60 seconds. Its error output is forwarded, so the reason shows in the test log.
int runPackData(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(TALLIARD_PACKDATA), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return -1;
    }
    return process.exitCode();
}

// Makes one good archive, then aims each failing run at the same path and compares the bytes with
// the first result.
TEST(PackData, AFailedPackKeepsThePreviousArchiveAndLeavesNoLitter) {
    tests::TempFolder dir;
    const QString ini = dir.write(u"config.ini"_qs, "[ARCHIVE]\nPASSWORD=secret\n");
    const QString good = dir.write(u"good/CommonXML.xml"_qs, "<共通><T_DBコード/></共通>");
    const QString archive = dir.file(u"out/CommonXML.zip"_qs);
    ASSERT_EQ(runPackData({ini, archive, good}), 0);
    const QByteArray packed = dir.read(u"out/CommonXML.zip"_qs);
    ASSERT_FALSE(packed.isEmpty());

    // Each case differs from the successful run in one input only. The faulty files are written
    // while this table is built, after the good pack.
    const struct {
        const char* name;
        QStringList arguments;
    } failures[] = {
        {"a document that is not well-formed",
         {ini, archive, good, dir.write(u"bad/class.xml"_qs, "<クラス><T_名簿></クラス>")}},
        {"a missing document", {ini, archive, good, dir.file(u"bad/missing.xml"_qs)}},
        {"settings without a password", {dir.write(u"nopass.ini"_qs, "[ARCHIVE]\n"), archive, good}},
    };
    for (const auto& f : failures) {
        EXPECT_NE(runPackData(f.arguments), 0) << f.name;
        EXPECT_EQ(dir.read(u"out/CommonXML.zip"_qs), packed) << f.name;
        // Hidden entries are listed too, so a temporary file left beside the archive is noticed
        // whatever its name.
        EXPECT_EQ(QDir(dir.file(u"out"_qs)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{u"CommonXML.zip"_qs})
            << f.name;
    }
}

}  // namespace
