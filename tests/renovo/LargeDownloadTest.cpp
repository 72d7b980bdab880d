// A download of 256 MB goes to disk as it arrives: the updater's resident memory grows by far less than the file.
// A bound on memory, not a timing.

#include "platform/crypto/Sha256.h"
#include "renovo/CCommonLogic.h"
#include "renovo/UpdateErrors.h"
#include "renovo/UpdateSession.h"
#include "tests/renovo/InlineRun.h"
#include "tests/renovo/RenovoTree.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <iostream>

using namespace renovo;

namespace {

// 256 MiB, or 262144 KiB: eight times the bound below, so holding the whole file in memory could
// not pass.
constexpr qint64 kSize = 256LL * 1024 * 1024;
constexpr qint64 kBoundKB = 32 * 1024;

// Works out the byte at any offset from the offset alone, so the digest loop and the server
// produce the same content and neither has to hold 256 MB. Offset 1 gives 2654435761 >> 13 =
// 324027, whose low byte is 187. The product is taken in 64 bits and cannot overflow for offsets
// below kSize.
char byteAt(qint64 i) {
    return static_cast<char>((static_cast<quint64>(i) * 2654435761u) >> 13);
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
qint64 statusKB(const QByteArray& key) {
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The colon keeps a key from matching a longer one that starts with the same letters.
        if (line.startsWith(key + ':')) {
            // From "VmRSS:   5120 kB" this takes what follows the colon, trims it to "5120 kB" and
            // returns 5120.
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

class Quiet : public UpdateView {
    void showProgress(double, double) override {}
};

TEST(LargeDownload, StreamsToDiskWithinABoundOfMemory) {
    tests::RenovoTree tree;
    platform::crypto::Sha256 sha;
    // May start uninitialized, since the inner loop sets each byte before the piece is hashed.
    // kSize is exactly 256 pieces, so no partial one is left over.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    for (qint64 at = 0; at < kSize; at += piece.size()) {
        for (qsizetype i = 0; i < piece.size(); ++i) {
            piece[i] = byteAt(at + i);
        }
        sha.add(piece);
    }
    // The listed bytes are empty, so size and digest are given explicitly. versionFile() registers
    // an empty answer at this address, and the generated one is registered after it.
    const QByteArray published =
        tree.versionFile(6, {{6, {{u"./big.bin"_qs, QByteArray(), {}, kSize, sha.hexDigest()}}}});
    tree.server().answerGenerated(u"/files/6/big.bin"_qs, kSize, &byteAt);
    const QString versionFile = tree.write(u"new_version.large.ini"_qs, published);

    // The peak is counted from here on.
    QFile clear(u"/proc/self/clear_refs"_qs);
    // On Linux, writing 5 here resets VmHWM to the current resident size. Otherwise a peak from
    // earlier in the process would count.
    ASSERT_TRUE(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1);
    // QFile buffers the write; closing hands it to the kernel before the first measurement.
    clear.close();
    const qint64 before = statusKB("VmRSS");
    ASSERT_GT(before, 0);

    tests::NoticeRecorder notices;
    UpdateErrors errors;
    CCommonLogic logic(errors, tree.path());
    Quiet view;
    UpdateSession session(tree.installation(), tree.commandLine(0), versionFile, view, logic,
                          tests::InlineRun::quick());
    ASSERT_TRUE(session.Start());
    session.Work();
    EXPECT_EQ(session.OnUpdateDone(), kFinished) << errors.report().toStdString();
    // Peak minus starting size, so a large buffer already freed by the end still shows.
    const qint64 grown = statusKB("VmHWM") - before;

    EXPECT_EQ(QFileInfo(tree.file(u"big.bin"_qs)).size(), kSize);
    std::cout << "resident memory grew by " << grown << " KiB for a download of " << kSize / 1024 << " KiB\n";
    RecordProperty("ResidentGrowthKiB", std::to_string(grown));
    EXPECT_LT(grown, kBoundKB);
}

}  // namespace
