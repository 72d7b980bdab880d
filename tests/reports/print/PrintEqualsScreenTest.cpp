// Print = screen, for every report definition the program prints. Each row opens its screen from the menu on a class
// of five pupils, takes what the screen draws for the page (the cells' texts and the graphs' labels), prints it as a
// teacher does through the PDF printer, and requires every one of those texts and the row's chosen texts (names,
// figures, marks, labels) in the PDF's text. Where the paper carries the class's term results (the guidance record's
// marks and grades, the mini cards' 総評 and 所見, the performance transition's marks), they are worked out a second
// time from the class's tables and each row of the paper must read them. Every printed sheet is looked at too: no text
// cut by its cell (a graph is drawn inside its cell, so a label that leaves it is cut), none on the paper's
// unprintable edge, none on top of another. The PDFs and a picture of each sheet go to
// build/test-output/print_equals_screen.

#include "platform/ui/Dialog.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/print/PrintTable.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/TestOutput.h"

#include <QFile>

#include <iostream>

#include <gtest/gtest.h>

namespace tests {
namespace {

const QString kSuite = u"print_equals_screen"_qs;

class PrintEqualsScreen : public testing::TestWithParam<PrintRow> {};

TEST_P(PrintEqualsScreen, ThePaperCarriesWhatTheScreenShows) {
    const PrintRow& row = GetParam();
    PrintTableClass table;
    ASSERT_TRUE(table.error().isEmpty()) << table.error().toStdString();
    PaperTexts paper;
    platform::ui::Dialog* screen = row.open(table);
    ASSERT_NE(screen, nullptr);
    saveTestPicture(screen->grab().toImage(), kSuite, QString::fromUtf8(row.name) + u"-screen"_qs);
    QStringList shown = CaptureScreen(paper, *screen);
    EXPECT_TRUE(row.shown == Shown::PageCells || !shown.isEmpty()) << "the screen shows no text";
    const QStringList chosen = row.chosen(table, *screen);
    paper.ClearSheets();
    const Printed printedJob = row.print(table, *screen, {kSuite, QString::fromUtf8(row.name)});
    const QString& pdf = printedJob.pdf;
    ASSERT_FALSE(pdf.isEmpty()) << "nothing was printed";
    if (row.shown == Shown::PageCells) {
        shown = printedJob.pageTexts;
        EXPECT_FALSE(shown.isEmpty()) << "the printed pages hold no text";
    }

    const QString kept = testOutputFolder(kSuite) + u'/' + QString::fromUtf8(row.name);
    QFile::remove(kept + u".pdf"_qs);
    QFile::copy(pdf, kept + u".pdf"_qs);
    runTool(u"pdftoppm"_qs, {u"-r"_qs, u"60"_qs, u"-png"_qs, pdf, kept});

    const QString printed = runTool(u"pdftotext"_qs, {u"-raw"_qs, pdf, u"-"_qs});
    const QStringList missing = MissingTexts(shown, printed);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " of " << shown.size()
                                   << " texts of the screen not printed: " << missing.join(u" | "_qs).toStdString();
    const QStringList lacking = MissingTexts(chosen, printed);
    EXPECT_TRUE(lacking.isEmpty()) << "not printed: " << lacking.join(u" | "_qs).toStdString();
    EXPECT_EQ(pdfPageCount(pdf), row.sheets);
    ASSERT_EQ(static_cast<int>(paper.sheets().size()), pdfPageCount(pdf)) << "a drawing per sheet";
    const QStringList faults = PaperFaults(paper);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    if (row.check) {
        row.check(table, *screen, pdf);
    }
    std::cout << "[ print = screen ] " << row.name << ": " << shown.size() << " screen texts, " << chosen.size()
              << " chosen, " << missing.size() + lacking.size() << " missing\n";
}

INSTANTIATE_TEST_SUITE_P(EveryReport, PrintEqualsScreen, testing::ValuesIn(PrintTableRows()),
                         [](const testing::TestParamInfo<PrintRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests
