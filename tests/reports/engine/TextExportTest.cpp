// The texts of a report as CSV and on the clipboard, and the save dialogs that lead to the writers.
#include "platform/clipboard/Clipboard.h"
#include "reports/book/CReportBase.h"
#include "reports/engine/CellTextTable.h"
#include "reports/engine/ReportExportTexts.h"
#include "reports/engine/ReportFileDialogs.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TypedSaveDialog.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// Rows of cells by text; nullptr makes no cell, u"~" a floating empty cell.
struct PageOfTexts : tests::ReportFixture {
    // Fills page 0 alone. With more pages, the test calls fill for the others; until then they
    // hold whatever ReportFixture gave them.
    explicit PageOfTexts(std::initializer_list<std::initializer_list<const char16_t*>> rows, int pages = 1)
        : ReportFixture(pages) {
        fill(0, rows);
    }
    // The counters c and r move on for nullptr too, so a gap keeps its place: {nullptr, u"b"}
    // makes no cell at column 0 and puts "b" at column 1.
    void fill(int p, std::initializer_list<std::initializer_list<const char16_t*>> rows) {
        int r = 0;
        for (const auto& row : rows) {
            int c = 0;
            for (const char16_t* text : row) {
                // Tested before the general case, which would otherwise write the mark as a
                // literal tilde.
                if (text && QStringView(text) == u"~") {
                    // The empty text is set first because the next line writes through the pointer
                    // GetCell returns, so the cell has to exist by then.
                    report->book()->SetCellText(p, c, r, {});
                    report->book()->GetCell(p, c, r, false)->floatFlags = kFloatFromRight;
                } else if (text) {
                    // u"" comes here as well: it is not null, so it makes a cell with an empty
                    // text, where nullptr makes none.
                    report->book()->SetCellText(p, c, r, QString::fromUtf16(text));
                }
                ++c;
            }
            ++r;
        }
        // Comes after the loops, when the last cell of this call is in place.
        report->book()->RecalcPage(p);
    }
};

// Each case gives rows of cells and the exact text expected: a filled cell stands in quotes, an
// empty one leaves nothing between its commas, and a row ends in "\r\n". In the floating case the
// row a, empty, c, "~" gives "a","c", where the same row without a floating cell would keep the
// second cell's comma: "a",,"c",.
TEST(CellTextTable, QuotesSeparatesAndKeepsColumns) {
    struct Case {
        const char* what;
        std::initializer_list<std::initializer_list<const char16_t*>> rows;
        const char16_t* csv;
    };
    const Case cases[] = {
        {"quotes doubled", {{u"言う\"はい\""}}, u"\"言う\"\"はい\"\"\"\r\n"},
        {"an empty cell keeps its comma", {{u"a", u"", u"c"}}, u"\"a\",,\"c\"\r\n"},
        {"a missing cell writes as an empty one", {{u"a", nullptr, u"c"}}, u"\"a\",,\"c\"\r\n"},
        {"a floating row drops empty cells' commas", {{u"a", u"", u"c", u"~"}}, u"\"a\",\"c\",\r\n"},
        {"percent, line feeds and returns unchanged", {{u"50%\r\n次"}}, u"\"50%\r\n次\"\r\n"},
        {"rows of the page's width", {{u"a"}, {nullptr, u"b"}}, u"\"a\",\r\n,\"b\"\r\n"},
    };
    for (const Case& c : cases) {
        // A new page for each case, so the width comes from that case's rows alone. In the last
        // case the second row reaches column 1, so the first row is written two cells wide and
        // ends in a comma: "a",.
        PageOfTexts page(c.rows);
        EXPECT_EQ(cellTextTable(page.page(), 0, 0, u','), QString::fromUtf16(c.csv)) << c.what;
    }
}

// googletest builds a new fixture for each test, so the folder starts empty and the recorders hold
// nothing from the test before.
struct TextExport : testing::Test {
    tests::TempFolder folder;
    tests::NoticeRecorder notices;
    tests::ProgressRecorder progress;
};

// Page 0 is two columns wide and page 1 three. The page rows keep their own page's width, while
// the separator lines have the wider page's two commas, after page 0 as well.
TEST_F(TextExport, CsvHoldsEveryPageWithSeparatorLinesInUtf8WithBom) {
    PageOfTexts book({{u"名前", u"点"}, {u"一郎", u"5"}}, 2);
    book.fill(1, {{u"二組", u"", u"\"引用\""}});
    tests::ExportOwner owner(*book.report);
    // The output list decides which pages are exported and in what order, so both pages have to be
    // added before ExportCsv runs.
    book.report->book()->AddOutputPage(0);
    book.report->book()->AddOutputPage(1);
    const QString path = folder.file(u"report.csv"_qs);
    ASSERT_EQ(book.report->ExportCsv(path), 1);
    const QByteArray bytes = folder.read(u"report.csv"_qs);
    // The byte order mark stands once, before the first page, and is not repeated for the second.
    // toUtf8 binds tighter than the plus, so just the text is converted and the mark's three bytes
    // stay as they are.
    const QByteArray expected = QByteArray("\xEF\xBB\xBF") + QString(
                                                                 u"\"名前\",\"点\"\r\n\"一郎\",\"5\"\r\n"
                                                                 ",,\r\n,,\r\n,,\r\n,,\r\n"
                                                                 "\"二組\",,\"\"\"引用\"\"\"\r\n"
                                                                 ",,\r\n,,\r\n,,\r\n,,\r\n"_qs)
                                                                 .toUtf8();
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(progress.steps().contains(u"100 CSVファイルを出力しました。"_qs));

    // The same file is read a second time by an independent CSV parser, which shows that the
    // doubled quotes and the commas mean to a reader what they should.
    const std::vector<QStringList> rows = tests::readWithPythonCsv(path);
    // 2 rows of page 0, 4 separator lines, 1 row of page 1 and 4 more separator lines make 11.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], (QStringList{u"名前"_qs, u"点"_qs}));
    EXPECT_EQ(rows[1], (QStringList{u"一郎"_qs, u"5"_qs}));
    // Page 1 starts at index 6, after the 2 rows and 4 separator lines of page 0. The doubled
    // quotes come back as single ones.
    EXPECT_EQ(rows[6], (QStringList{u"二組"_qs, {}, u"\"引用\""_qs}));
    EXPECT_EQ(rows[2], (QStringList{{}, {}, {}}));
}

// Page 0 can be built and page 1 is refused, so the export fails when part of the text is already
// at hand. The old file must survive that, which means it may not be opened for writing before the
// last page has succeeded.
TEST_F(TextExport, AFailedCsvLeavesTheOldFile) {
    PageOfTexts book({{u"a"}}, 2);
    tests::ExportOwner owner(*book.report);
    book.report->book()->AddOutputPage(0);
    book.report->book()->AddOutputPage(1);
    owner.refused = {1};
    const QString path = folder.write(u"old.csv"_qs, "old");
    EXPECT_EQ(book.report->ExportCsv(path), 0);
    // Comparing the whole list also proves that the failure is told once, not once per page.
    EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(kCsvErrorMessage)});
    EXPECT_EQ(folder.read(u"old.csv"_qs), "old");

    // A range that holds no page (a pupil transferred out) is no failure: the file holds no rows, and nothing is
    // said to be wrong.
    book.report->book()->ClearOutputPages();
    // The count is taken here because the failure above has already left one notice in the
    // recorder.
    const qsizetype told = notices.texts().size();
    EXPECT_EQ(book.report->ExportCsv(path), 1) << "an empty output list writes a file without rows";
    // The byte order mark alone. The old text is gone, so an export without pages still replaces
    // the file, unlike a failed one.
    EXPECT_EQ(folder.read(u"old.csv"_qs), QByteArray("\xEF\xBB\xBF"));
    EXPECT_EQ(notices.texts().size(), told);
    // A path of 256 characters is refused for its length and gets its own message instead of the
    // general CSV error.
    EXPECT_EQ(book.report->ExportCsv(QString(256, u'x')), 0);
    EXPECT_EQ(notices.texts().last(), QString::fromUtf16(kPathTooLongMessage));
}

// The arguments are the first column and the first row of the block, counted from 0. The page is 2
// columns by 3 rows, so column 2 and row 3 are the first ones outside and give nullopt. No output
// page is added: the clipboard does not go by the output list.
TEST_F(TextExport, TheClipboardTakesABlockOfPageZero) {
    PageOfTexts book({{u"題"}, {u"名前", u"点"}, {u"一郎", u"5"}});
    tests::ExportOwner owner(*book.report);
    EXPECT_EQ(book.report->BuildClipboardText(2, 0), std::nullopt) << "beyond the last column";
    EXPECT_EQ(book.report->BuildClipboardText(0, 3), std::nullopt) << "beyond the last row";
    // Starting at row 1 leaves the title row out, and the block runs to the page's last row and
    // column. The cells are quoted as in the CSV but parted by tabs.
    book.report->CopyToClipboard(0, 1);
    EXPECT_EQ(platform::clipboard::text(), u"\"名前\"\t\"点\"\r\n\"一郎\"\t\"5\"\r\n"_qs);

    // Set after the copy above, so the same page that could be built a moment ago now gives
    // nullopt, even for a start cell that lies inside it.
    owner.refused = {0};
    EXPECT_EQ(book.report->BuildClipboardText(0, 0), std::nullopt) << "page 0 not built";
}

// Three calls in turn: a default name that is refused, a save that succeeds and a dialog that is
// cancelled. The order matters, because the checks in between count the questions asked so far.
TEST_F(TextExport, SavingAsksForTheFileAndRefusesForbiddenNames) {
    PageOfTexts book({{u"名前"}});
    tests::ExportOwner owner(*book.report);
    book.report->book()->AddOutputPage(0);
    BookPrinter& printer = *book.report;
    tests::ScriptedPrompter prompts;

    // The default name holds a "/", so it is refused before a dialog opens. No answer is queued
    // for this call, and the list of file questions stays empty.
    EXPECT_FALSE(SaveAsCsv(nullptr, u"名簿(1年/2組).csv"_qs, printer));
    EXPECT_EQ(
        notices.texts(),
        QStringList{u"ファイル名として使用できない文字を使用しています。\n　　　　　　　\\ / : * ? \" < > | "_qs});
    EXPECT_TRUE(prompts.fileQuestions().empty());

    // Answers are queued before the call that will ask for them. This one has no extension, and
    // the file is read back below as 名簿.csv.
    prompts.answerFile(folder.file(u"名簿"_qs));
    EXPECT_TRUE(SaveAsCsv(nullptr, u"名簿.csv"_qs, printer));
    ASSERT_EQ(prompts.fileQuestions().size(), 1u);
    const platform::ui::FileRequest& asked = prompts.fileQuestions().front();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, u"名前を付けて保存"_qs);
    EXPECT_EQ(asked.filter, u"CSV(カンマ区切り)(*.csv)"_qs);
    EXPECT_EQ(asked.fileName, u"名簿.csv"_qs);
    // Even a page of one column gets separator lines with one comma, while its own row has none.
    EXPECT_EQ(folder.read(u"名簿.csv"_qs),
              QByteArray("\xEF\xBB\xBF") + "\"名前\"\r\n,\r\n,\r\n,\r\n,\r\n" + QByteArray());

    // nullopt stands for the cancel button; the writer then reports false.
    prompts.answerFile(std::nullopt);
    EXPECT_FALSE(SaveAsExcel(nullptr, u"名簿.xls"_qs, printer, 0, false)) << "cancelled";
    EXPECT_EQ(prompts.fileQuestions().back().filter, u"Microsoft Office Excelブック(*.xls)"_qs);
}

// What the teacher types in the save dialog of every writer: a name holding a character no file name may hold is
// refused with the default name's message and nothing is written; any other name is written with the filter's
// extension, added unless the name already ends in it or (the workbook's .xlsx) in another the writer writes.
TEST_F(TextExport, ATypedNameIsCheckedAndEndsInTheFiltersExtension) {
    // One page with one filled cell is enough here, since the test looks at file names and
    // messages, not at contents.
    PageOfTexts book({{u"名前"}});
    tests::ExportOwner owner(*book.report);
    book.report->book()->AddOutputPage(0);
    BookPrinter& printer = *book.report;
    tests::ScriptedPrompter prompts;
    struct Writer {
        const char* name;
        QString extension;
        // A typed name of another extension and the file it becomes.
        std::pair<QString, QString> other;
        // Runs the whole way from the dialog to the file and returns whether a file was written,
        // so the three writers can go through the same checks.
        std::function<bool()> save;
    };
    // The third members differ by what a writer can write: the workbook writer takes .xlsx as it
    // is, while for the CSV writer .xls is part of the name, so 名簿.xls becomes 名簿.xls.csv.
    const Writer writers[] = {
        {"workbook",
         u"xls"_qs,
         {u"名簿.xlsx"_qs, u"名簿.xlsx"_qs},
         [&] { return SaveAsExcel(nullptr, u"名簿.xls"_qs, printer, 0, false); }},
        {"CSV",
         u"csv"_qs,
         {u"名簿.xls"_qs, u"名簿.xls.csv"_qs},
         [&] { return SaveAsCsv(nullptr, u"名簿.csv"_qs, printer); }},
        {"caller's writer",
         u"xlsx"_qs,
         {u"名簿.xls"_qs, u"名簿.xls.xlsx"_qs},
         [&] {
             // A screen with a writer of its own calls AskSavePath directly and opens the file
             // itself. On a refused or cancelled name the path is nullopt, and the test of path in
             // the return line stops before the file is opened.
             const std::optional<QString> path = AskSavePath(nullptr, u"名簿.xlsx"_qs, kXlsxFilter, kXlsxExtension);
             QFile file(path.value_or(QString()));
             return path && file.open(QIODevice::WriteOnly) && file.write("x") == 1;
         }},
    };
    // The message as it is shown: the constant's sentence, then a line listing the characters that
    // are refused.
    const QString forbidden = QString::fromUtf16(kForbiddenNameMessage) + u"\n　　　　　　　\\ / : * ? \" < > | "_qs;
    // Counts on across the writers, so the 8 characters times 3 writers give 24 different names
    // and none can be mistaken for the one before.
    int run = 0;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        // The "/" is missing from this list because the typed name is joined to a folder path here
        // and would be read as a subfolder. The test with the typed dialog further down covers it.
        for (const QChar c : u"\\:*?\"<>|"_qs) {
            const QString typed = u"名簿%1%2.%3"_qs.arg(++run).arg(c).arg(w.extension);
            // Both recorders run on through the test, so the checks look at what was added since
            // this point. mid(told) is the list of notices from this round.
            const qsizetype told = notices.texts().size();
            const size_t asked = prompts.fileQuestions().size();
            // Refused, the dialog stays open for another name; here the teacher cancels it.
            prompts.answerFile(folder.file(typed)).answerFile(std::nullopt);
            EXPECT_FALSE(w.save()) << typed.toStdString();
            EXPECT_EQ(notices.texts().mid(told), QStringList{forbidden}) << typed.toStdString();
            // Two answers but one question: the refused name and the cancel are both taken by the
            // same dialog.
            EXPECT_EQ(prompts.fileQuestions().size(), asked + 1) << typed.toStdString();
            // Proves that the cancel was taken too. A leftover answer would be handed to the next
            // round and shift every result after it.
            EXPECT_TRUE(prompts.allAnswersUsed()) << typed.toStdString();
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{}) << typed.toStdString();
        }
        // Pairs of typed name and resulting file. The ".04)" in the first is not taken for an
        // extension. An extension in capitals counts as present and keeps its case. Dots and
        // spaces at the end are dropped before the extension is added, so "名簿." does not become
        // "名簿..csv".
        const std::pair<QString, QString> written[] = {
            {u"名簿(2019.04)"_qs, u"名簿(2019.04)."_qs + w.extension},
            {u"名簿"_qs, u"名簿."_qs + w.extension},
            {u"名簿.txt"_qs, u"名簿.txt."_qs + w.extension},
            {u"名簿."_qs + w.extension.toUpper(), u"名簿."_qs + w.extension.toUpper()},
            {u"名簿."_qs, u"名簿."_qs + w.extension},
            {u"名簿 . "_qs, u"名簿."_qs + w.extension},
            w.other,
        };
        // Names made of nothing but spaces and dots. With those dropped no name is left, so they
        // are refused with a message of their own rather than written as a bare extension.
        for (const QString& typed : {u" "_qs, u". ."_qs}) {
            const qsizetype told = notices.texts().size();
            prompts.answerFile(folder.file(typed));
            EXPECT_FALSE(w.save()) << typed.toStdString();
            EXPECT_EQ(notices.texts().mid(told), QStringList{QString::fromUtf16(kInvalidNameMessage)})
                << typed.toStdString();
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{}) << typed.toStdString();
        }
        for (const auto& [typed, file] : written) {
            const qsizetype told = notices.texts().size();
            prompts.answerFile(folder.file(typed));
            EXPECT_TRUE(w.save()) << typed.toStdString();
            EXPECT_EQ(notices.texts().mid(told), QStringList{}) << typed.toStdString();
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{file}) << typed.toStdString();
            // Several typed names lead to the same file: "名簿", "名簿." and "名簿 . " all give 名簿 with
            // the extension. Left in place, the file would bring up the overwrite question in the
            // next round.
            QFile::remove(folder.file(file));
        }
    }
}

// The program, not the dialog, asks before overwriting: a name given its extension afterwards may be another file
// already in the folder, and that one is asked about. No: the old file is left as it was and the writer reports
// nothing written.
TEST_F(TextExport, ANameGivenItsExtensionAsksBeforeOverwritingThatFile) {
    // The contents matter here just so far that each writer's output differs from the old file's
    // bytes, which is how the test tells whether the file was written over.
    PageOfTexts book({{u"名前"}});
    tests::ExportOwner owner(*book.report);
    book.report->book()->AddOutputPage(0);
    BookPrinter& printer = *book.report;
    tests::ScriptedPrompter prompts;
    struct Writer {
        const char* name;
        QString extension;
        std::function<bool()> save;
    };
    // The order counts: the last part of the test picks the caller's writer as index 3. The
    // workbook writer appears twice because its last argument chooses between two ways of writing.
    const Writer writers[] = {
        {"workbook", u"xls"_qs, [&] { return SaveAsExcel(nullptr, u"経年比較.xls"_qs, printer, 0, false); }},
        {"workbook by sheet", u"xls"_qs, [&] { return SaveAsExcel(nullptr, u"経年比較.xls"_qs, printer, 0, true); }},
        {"CSV", u"csv"_qs, [&] { return SaveAsCsv(nullptr, u"経年比較.csv"_qs, printer); }},
        {"caller's writer", u"xlsx"_qs,
         [&] {
             const std::optional<QString> path = AskSavePath(nullptr, u"経年比較.xlsx"_qs, kXlsxFilter, kXlsxExtension);
             QFile file(path.value_or(QString()));
             // Three bytes that differ from the old contents, so this writer can be checked in the
             // same way as the others.
             return path && file.open(QIODevice::WriteOnly) && file.write("new") == 3;
         }},
    };
    const QByteArray old = "old workbook";
    for (const Writer& w : writers) {
        // None of these ends in an extension a writer knows, so the file on disk always differs
        // from the typed name: 経年比較.txt becomes 経年比較.txt.xls.
        for (const QString& typed : {u"経年比較"_qs, u"経年比較(2019.04)"_qs, u"経年比較.txt"_qs}) {
            const QString file = typed + u'.' + w.extension;
            const std::string trace = std::string(w.name) + ": " + typed.toStdString();
            SCOPED_TRACE(trace);
            // The question names the file with its added extension, not the name as typed, since
            // that is the file about to be lost.
            const QString question = file + u" は既に存在します。\n上書きしますか？"_qs;

            // Nothing there: nothing asked.
            qsizetype told = notices.texts().size();
            prompts.answerFile(folder.file(typed));
            EXPECT_TRUE(w.save());
            EXPECT_EQ(notices.texts().mid(told), QStringList{});
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{file});

            // There, and the answer is no: the old file stays.
            QFile::remove(folder.file(file));
            folder.write(file, old);
            told = notices.texts().size();
            // The answer has to be queued before the save, because the question comes up inside
            // it.
            notices.answer(platform::notices::IDNO);
            prompts.answerFile(folder.file(typed));
            EXPECT_FALSE(w.save());
            // The assertion stops the test if the question did not appear, as the next line reads
            // the last notice and would look at the wrong one or at an empty list.
            ASSERT_EQ(notices.texts().mid(told), QStringList{question});
            EXPECT_EQ(notices.notices().back().buttons, platform::notices::MessageButtons::YesNo);
            EXPECT_EQ(folder.read(file), old);
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{file});

            // Yes: written over.
            told = notices.texts().size();
            notices.answer(platform::notices::IDYES);
            prompts.answerFile(folder.file(typed));
            EXPECT_TRUE(w.save());
            EXPECT_EQ(notices.texts().mid(told), QStringList{question});
            EXPECT_NE(folder.read(file), old);
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{file});
            // The next round begins by expecting no question, so the folder has to be empty again.
            QFile::remove(folder.file(file));
        }
    }
    // Typed with its extension: the dialog does not ask, the program does, once.
    folder.write(u"経年比較.xlsx"_qs, old);
    const qsizetype told = notices.texts().size();
    notices.answer(platform::notices::IDYES);
    prompts.answerFile(folder.file(u"経年比較.xlsx"_qs));
    EXPECT_TRUE(writers[3].save());
    EXPECT_EQ(notices.texts().mid(told), QStringList{u"経年比較.xlsx は既に存在します。\n上書きしますか？"_qs});
    EXPECT_TRUE(prompts.fileQuestions().back().nameCheck);
    EXPECT_NE(folder.read(u"経年比較.xlsx"_qs), old);
    // Checked once at the end for the whole test: each name queued above was asked for.
    EXPECT_TRUE(prompts.allAnswersUsed());
}

// A name typed in the dialog holding a character no file name may hold, the "/" the dialog would take for a folder
// among them, is refused with the program's message and the dialog asks again; nothing is made in the folder.
TEST_F(TextExport, TheSaveDialogRefusesATypedNameWithAForbiddenCharacterAndAsksAgain) {
    // This test types into a save dialog through TypedSaveDialog instead of handing over finished
    // answers, so the names pass through the dialog's own handling first.
    PageOfTexts book({{u"名前"}});
    tests::ExportOwner owner(*book.report);
    book.report->book()->AddOutputPage(0);
    BookPrinter& printer = *book.report;
    tests::TypedSaveDialog dialog;
    const QDir documents = dialog.documents();
    const QString forbidden = QString::fromUtf16(kForbiddenNameMessage) + u"\n　　　　　　　\\ / : * ? \" < > | "_qs;
    // Nine names, one for each forbidden character, such as "1年/2組" and "1年:2組".
    QStringList refused;
    for (const QChar c : u"/\\:*?\"<>|"_qs) {
        refused << u"1年"_qs + c + u"2組"_qs;
    }
    const qsizetype told = notices.texts().size();
    // One call of the writer takes all ten names: the nine refused ones leave its dialog open, and
    // the tenth, without a forbidden character, closes it and is saved.
    EXPECT_TRUE(
        dialog.type(refused + QStringList{u"2組"_qs}, [&] { return SaveAsCsv(nullptr, u"名簿.csv"_qs, printer); }));
    // The state expected after each typed name: nine times still open, then closed.
    std::vector<bool> open(static_cast<size_t>(refused.size()), true);
    open.push_back(false);
    EXPECT_EQ(dialog.stillOpen, open);
    EXPECT_EQ(notices.texts().mid(told), QStringList(refused.size(), forbidden));
    // Folders are listed too, so a folder "1年" made out of the typed "/" would show up here.
    EXPECT_EQ(documents.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"2組.csv"_qs});
}

// A file already there is asked about once, in the program's words, whether the name was typed with its extension
// or given it by the program: No keeps the file, Yes writes over it.
TEST_F(TextExport, TheSaveDialogAsksOnceInTheProgramsWordsBeforeOverwriting) {
    PageOfTexts book({{u"名前"}});
    tests::ExportOwner owner(*book.report);
    book.report->book()->AddOutputPage(0);
    BookPrinter& printer = *book.report;
    tests::TypedSaveDialog dialog;
    // The folder in which the dialog saves. The test writes the old file to the same place through
    // the home folder, as Documents/名簿.csv.
    const QDir documents = dialog.documents();
    const QString question = u"名簿.csv は既に存在します。\n上書きしますか？"_qs;
    for (const QString& typed : {u"名簿"_qs, u"名簿.csv"_qs}) {
        SCOPED_TRACE(typed.toStdString());
        for (const int answer : {platform::notices::IDNO, platform::notices::IDYES}) {
            // Written anew in every round, since the round answered with Yes replaces it.
            dialog.home().write(u"Documents/名簿.csv"_qs, "old");
            const qsizetype told = notices.texts().size();
            notices.answer(answer);
            const bool saved = dialog.type({typed}, [&] { return SaveAsCsv(nullptr, u"名簿.csv"_qs, printer); });
            // Questions of the dialog itself are recorded apart from the program's notices. None
            // may appear, or the user would be asked twice about one file.
            EXPECT_EQ(dialog.dialogQuestions, QStringList{});
            EXPECT_EQ(notices.texts().mid(told), QStringList{question});
            EXPECT_EQ(saved, answer == platform::notices::IDYES);
            // Both sides are true for No and both false for Yes, so this one line checks that No
            // keeps the old bytes and that Yes replaces them.
            EXPECT_EQ(dialog.home().read(u"Documents/名簿.csv"_qs) == "old", answer == platform::notices::IDNO);
            EXPECT_EQ(documents.entryList(QDir::Files), QStringList{u"名簿.csv"_qs});
        }
    }
}

}  // namespace
