// The run's error report and each window's log: the report's text, the log's name and its bytes.

#include "platform/text/Cp932.h"
#include "renovo/CCommonLogic.h"
#include "renovo/Installation.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateErrors.h"
#include "renovo/VersionCheck.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestAuthority.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace renovo;

namespace {

// Gives the digits of the log names below: 2019-04-05 06:07:08 becomes
// RenovoLog20190405060708.txt.
QDateTime fixedTime() {
    return QDateTime(QDate(2019, 4, 5), QTime(6, 7, 8));
}

// Two CCommonLogic objects share one UpdateErrors, so the report holds the failures of both. The
// line break inside the second text stays as it is.
TEST(ErrorReport, EveryFailureOnALineOfItsOwnInTheOrderReported) {
    tests::TempFolder folder;
    UpdateErrors errors;
    CCommonLogic check(errors, folder.path());
    CCommonLogic progress(errors, folder.path());
    EXPECT_FALSE(errors.any());
    ReportUpdateError(u"一つ目"_qs, check);
    ReportUpdateError(u"二つ目\n続き"_qs, progress);
    EXPECT_TRUE(errors.any());
    EXPECT_EQ(errors.report(), u"オンラインアップデートに失敗しました。\n\n【原因】\n一つ目\n二つ目\n続き"_qs);
}

TEST(ErrorReport, TheLogIsNamedByItsFirstLineAndHoldsCp932LinesEndingInALineFeed) {
    tests::TempFolder folder;
    UpdateErrors errors;
    CCommonLogic logic(errors, folder.path());
    logic.setClock(&fixedTime);
    EXPECT_EQ(logic.GetLogFilePath(), folder.file(u"RenovoLog20190405060708.txt"_qs));
    logic.WriteLogLine(u"/talliard:ダウンロード開始"_qs);
    // An empty text writes nothing, not even a line feed: the expected bytes go straight from the
    // line before to the line after.
    logic.WriteLogLine({});
    logic.WriteLogLine(u"インターネット接続エラー\nHTTPステータスコード:500"_qs);
    // A text longer than any fixed line and a character the code page lacks.
    const QString longText = QString(300, u'あ') + u"😀"_qs;
    logic.WriteLogLine(longText);
    // The 300 characters take 600 bytes in CP932 and must not be cut. The emoji is two UTF-16
    // units but one character, so a single "?" stands for it.
    const QByteArray expected = *platform::text::toCp932(u"/talliard:ダウンロード開始\n"_qs) +
                                *platform::text::toCp932(u"インターネット接続エラー\nHTTPステータスコード:500\n"_qs) +
                                *platform::text::toCp932(QString(300, u'あ')) + "?\n";
    EXPECT_EQ(folder.read(u"RenovoLog20190405060708.txt"_qs), expected);
    EXPECT_TRUE(logic.DeleteLogFile());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST(ErrorReport, AServerErrorGoesIntoTheReportAndTheCheckWindowsLog) {
    tests::TempFolder folder;
    tests::TestAuthority authority(folder.file(u"ca.pem"_qs));
    tests::LoopbackServer server(authority);
    server.answer(u"/version.ini"_qs, 500, "broken");
    // CA_FILE is a bare file name and must be found in the installation folder. Without that
    // certificate the TLS connection would fail, and the status 500 expected below would not be
    // received.
    folder.write(u"config.ini"_qs, "[UPDATE]\nCA_FILE=ca.pem\n");
    UpdateErrors errors;
    CCommonLogic logic(errors, folder.path());
    logic.setClock(&fixedTime);
    EXPECT_FALSE(
        FetchVersionIni(server.url(u"/version.ini"_qs), Installation::at(folder.path(), folder.path()), logic));
    EXPECT_EQ(
        errors.report(),
        u"オンラインアップデートに失敗しました。\n\n【原因】\nインターネット接続エラー\nHTTPステータスコード:500"_qs);
    EXPECT_EQ(folder.read(u"RenovoLog20190405060708.txt"_qs),
              *platform::text::toCp932(u"インターネット接続エラー\nHTTPステータスコード:500\n"_qs));
    // The body of the error answer, "broken", must not stay behind as a fetched version file.
    EXPECT_EQ(QDir(folder.path()).entryList({u"new_version*"_qs}), QStringList());
}

}  // namespace
