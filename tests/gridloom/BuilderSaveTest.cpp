// Saving: five silent attempts before the question, the old file kept on failure, .xls without LibreOffice, and
// what an .xls leaves out named after the save.
#include "gridloom/CGridloomBuilder.h"
#include "gridloom/GridloomMessages.h"
#include "platform/spreadsheet/WorkbookFile.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "tests/gridloom/RecordingMessages.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace gridloom;

namespace {

const QByteArray kOld("the old workbook");
const QString kQuestion =
    QStringLiteral("エクセルファイル出力: エクセルファイルの保存に失敗しました。\n再度出力を試みますか？");

QString legacyFixture() {
    return tests::testDataFile(QStringLiteral("spreadsheet/legacy.xls"));
}

// A stand-in for LibreOffice that notes each run in `runs` and makes a legacy workbook of the staged book.
QString copyingConverter(const tests::TempFolder& folder, const QString& runs) {
    const QString script =
        folder.write(QStringLiteral("soffice"),
                     QStringLiteral("#!/bin/sh\necho run >> '%1'\n"
                                    "while [ $# -gt 1 ]; do [ \"$1\" = --outdir ] && out=\"$2\"; shift; done\n"
                                    "name=$(basename \"$1\")\nmkdir -p \"$out\"\ncp '%2' \"$out/${name%.*}.xls\"\n")
                         .arg(runs, legacyFixture())
                         .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

}  // namespace

TEST(BuilderSave, AFileHeldOpenIsAskedAboutAfterFiveAttemptsAndKeptWhenTheUserGivesUp) {
    tests::TempFolder folder;
    tests::RecordingMessages messages;
    const QString path = folder.write(QStringLiteral("list.xls"), kOld);
    folder.write(QStringLiteral(".~lock.list.xls#"), QByteArray("teacher"));
    CGridloomBuilder builder;
    EXPECT_FALSE(builder.Save(path, true));
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::Failure);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0], kQuestion);
    EXPECT_TRUE(messages.shown[1].startsWith(u"Error: ")) << messages.shown[1].toStdString();
    EXPECT_EQ(folder.read(QStringLiteral("list.xls")), kOld);
}

TEST(BuilderSave, AWriteThatFailsIsRetriedAndNeverStartsTheOfficeProgram) {
    tests::TempFolder folder;
    tests::RecordingMessages messages;
    const QString runs = folder.file(QStringLiteral("runs"));
    setConverterProgram(copyingConverter(folder, runs));
    const QString old = folder.write(QStringLiteral("old.xls"), kOld);
    messages.answers = {false};
    CGridloomBuilder builder;
    EXPECT_FALSE(builder.Save(old + QStringLiteral("/report.xls"), false)) << "a file stands where the folder should";
    setConverterProgram({});
    EXPECT_FALSE(QFile::exists(runs)) << "an .xls is written without the office program";
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0], kQuestion);
    EXPECT_EQ(folder.read(QStringLiteral("old.xls")), kOld);
}

TEST(BuilderSave, ReadingAnXlsShowsTheConversionsProgressToTheProgram) {
    tests::TempFolder folder;
    tests::RecordingMessages messages;
    tests::ProgressRecorder progress;
    gridloom::installProgress(&progress);
    const QString runs = folder.file(QStringLiteral("runs"));
    setConverterProgram(copyingConverter(folder, runs));
    CGridloomBuilder fromTemplate(legacyFixture());
    setConverterProgram({});
    EXPECT_EQ(folder.read(QStringLiteral("runs")), QByteArray("run\n"));
    gridloom::installProgress(nullptr);
    ASSERT_GE(progress.steps().size(), 2);
    EXPECT_EQ(progress.steps().front(), u"1 エクセルファイルを変換しています... (0秒)"_qs);
    EXPECT_EQ(progress.steps().back(), u"100 "_qs) << "the display completes when the conversion ends";
}

TEST(BuilderSave, RetryingAfterTheFileWasClosedSaves) {
    tests::TempFolder folder;
    tests::RecordingMessages messages;
    const QString path = folder.write(QStringLiteral("list.xlsx"), kOld);
    const QString lock = folder.write(QStringLiteral(".~lock.list.xlsx#"), QByteArray("teacher"));
    messages.answers = {true};
    messages.onQuestion = [&] { QFile::remove(lock); };
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectRange(QStringLiteral("A1"));
    builder.SetText(QStringLiteral("新"));
    EXPECT_TRUE(builder.Save(path, true));
    EXPECT_EQ(messages.shown, QStringList{kQuestion});
    EXPECT_NE(folder.read(QStringLiteral("list.xlsx")), kOld);

    // Without a path the workbook goes where it was saved last.
    builder.SetText(QStringLiteral("更新"));
    EXPECT_TRUE(builder.Save(QString(), true));
    CGridloomBuilder reread(path);
    reread.SelectSheet(1u);
    reread.SelectRange(QStringLiteral("A1"));
    QString text;
    reread.GetText(text, 10);
    EXPECT_EQ(text, u"更新");

    CGridloomBuilder unsaved;
    EXPECT_FALSE(unsaved.Save(QString(), false));
    EXPECT_EQ(unsaved.errorCode(), EGridloomErrorCode::Failure);
}

TEST(BuilderSave, WithoutLibreOfficeAnXlsIsNotReadButIsWritten) {
    tests::TempFolder folder;
    tests::RecordingMessages messages;
    setConverterProgram(folder.file(QStringLiteral("missing/soffice")));
    resetConverterNotice();

    CGridloomBuilder fromTemplate(legacyFixture());
    EXPECT_EQ(fromTemplate.GetSheetCount(), 0u);
    EXPECT_EQ(fromTemplate.errorCode(), EGridloomErrorCode::NoWorkbook);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].contains(u"libreoffice-calc-nogui")) << messages.shown[0].toStdString();

    CGridloomBuilder again(legacyFixture());
    CGridloomBuilder builder;
    const QString path = folder.file(QStringLiteral("out.xls"));
    EXPECT_TRUE(builder.Save(path, false));
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::Success);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(messages.shown.size(), 1) << "the save says nothing";

    setConverterProgram(QString());
    resetConverterNotice();
}

TEST(BuilderSave, AnXlsSavedWithoutNamesAndPicturesItCannotCarryNamesThem) {
    // A template whose names include a calculation and a reference past the legacy grid, and a picture placed below
    // the grid's last row.
    tests::TempFolder folder;
    tests::RecordingMessages messages;
    platform::spreadsheet::Workbook model;
    model.sheet(0).setName(QStringLiteral("成績"));
    model.definedNames() = {
        {QStringLiteral("名簿"), std::nullopt, QStringLiteral("'成績'!$A$1:$A$3"), false},
        {QStringLiteral("合計"), std::nullopt, QStringLiteral("SUM('成績'!$B$1:$B$3)"), false},
        {QStringLiteral("下端"), std::nullopt, QStringLiteral("'成績'!$A$70000"), false},
    };
    const QString templatePath = folder.write(QStringLiteral("template.xlsx"), platform::spreadsheet::writeXlsx(model));
    QImage badge(30, 30, QImage::Format_RGB32);
    badge.fill(Qt::blue);
    const QString picture = folder.file(QStringLiteral("badge.png"));
    ASSERT_TRUE(badge.save(picture));

    CGridloomBuilder builder(templatePath);
    ASSERT_TRUE(builder.SelectSheet(1u));
    ASSERT_TRUE(builder.SelectCells(2, 2, 1, 1));
    ASSERT_TRUE(builder.PasteImage(picture, false, 0));
    ASSERT_TRUE(builder.SelectCells(70000, 2, 1, 1));
    ASSERT_TRUE(builder.PasteImage(picture, false, 0));
    const QString path = folder.file(QStringLiteral("成績一覧.xls"));
    EXPECT_TRUE(builder.Save(path, false));
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::Success);
    EXPECT_EQ(messages.shown.join(u'|').toStdString(),
              QStringLiteral("エクセルファイル出力: ファイル「成績一覧.xls」を保存しました。\n"
                             "次のものはxls形式では保存できないため、含まれていません。\n"
                             "名前「合計」\n名前「下端」\nシート「成績」の2番目の図")
                  .toStdString());

    // An .xlsx holds them all and says nothing more.
    messages.shown.clear();
    EXPECT_TRUE(builder.Save(folder.file(QStringLiteral("成績一覧.xlsx")), true));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

TEST(BuilderSave, AListOfManyPartsLeftOutIsCutWithTheirCount) {
    QStringList parts;
    for (int i = 1; i <= 13; ++i) {
        parts << QStringLiteral("名前「計算%1」").arg(i);
    }
    const QString said = platform::spreadsheet::describeLeftOut(QStringLiteral("/x/一覧.xls"), parts);
    const QStringList lines = said.split(u'\n');
    ASSERT_EQ(lines.size(), 2 + 10 + 1);
    EXPECT_EQ(lines[2], u"名前「計算1」"_qs);
    EXPECT_EQ(lines[11], u"名前「計算10」"_qs);
    EXPECT_EQ(lines.last(), u"ほか3件"_qs);
}
