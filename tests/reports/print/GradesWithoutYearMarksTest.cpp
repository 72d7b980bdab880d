// The 評定 on every output of every report definition the program prints, in a class whose term-end settings hold no
// year row: its viewpoints get term marks but no year mark. A term's 評定 comes of the term's own marks and a period
// without marks has none, so no 評定 ever reads "0" (a grade no teacher gives): not on the screen, not on the
// printed pages, not in the CSV or the workbook. Every output is read where a heading ending in "評定" stands: the
// cells below it, and those to its right where the output lays the subjects down the page.

#include "platform/ui/Dialog.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "tests/reports/print/PrintTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"
#include "totals/screens/YearComparisonIds.h"

#include <QFile>

#include <iostream>

#include <gtest/gtest.h>

namespace tests {
namespace {

const QString kYearlessSuite = u"grades_without_year_marks"_qs;
const QString kGradeHeadingText = u"評定"_qs;

// What the 評定 of one output read: the grades 1 to 5 seen and every cell that reads 0.
struct GradeCellsRead {
    int headings = 0;
    int grades = 0;
    QStringList zeros;
};

void ReadGradeCells(const Output& output, GradeCellsRead& found) {
    static const QStringList kGrades{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs};
    for (const OutputSheet& sheet : output.sheets) {
        const auto look = [&](int r, int c) {
            const QString text = Plain(sheet.cell(r, c));
            if (text == u"0") {
                found.zeros << u"%1 %2 row %3 column %4"_qs.arg(output.origin, sheet.name).arg(r + 1).arg(c + 1);
            } else if (kGrades.contains(text)) {
                ++found.grades;
            }
        };
        for (int r = 0; r < static_cast<int>(sheet.rows.size()); ++r) {
            for (int c = 0; c < sheet.rows[static_cast<size_t>(r)].size(); ++c) {
                // "評定", or a numbered heading such as the guidance record's "II 評定".
                if (!Plain(sheet.cell(r, c)).endsWith(kGradeHeadingText)) {
                    continue;
                }
                ++found.headings;
                for (int below = r + 1; below < static_cast<int>(sheet.rows.size()); ++below) {
                    look(below, c);
                }
                for (int right = c + 1; right < sheet.rows[static_cast<size_t>(r)].size(); ++right) {
                    look(r, right);
                }
            }
        }
    }
}

class GradesWithoutYearMarks : public testing::TestWithParam<PrintRow> {};

TEST_P(GradesWithoutYearMarks, NoGradeReadsZero) {
    const PrintRow& row = GetParam();
    const std::string rowName = row.name;
    PrintTableClass table(
        SmallClass(), [](FullClassFolder&, const QString& archive) { return RemoveYearViewpointSettings(archive); });
    ASSERT_TRUE(table.error().isEmpty()) << table.error().toStdString();
    platform::ui::Dialog* screen = row.open(table);
    ASSERT_NE(screen, nullptr);

    std::vector<Output> outputs;
    if (row.shown == Shown::Drawn) {
        outputs.push_back({u"screen"_qs, ScreenSheets(*screen)});
    }
    // The score list's files: the workbook and the CSV it exports.
    if (rowName == "ScoreList") {
        namespace scorelist = reports::classscreens::scorelist;
        const QString base = testOutputFolder(kYearlessSuite) + u'/' + QString::fromUtf8(row.name);
        const QString workbook = base + u".xls"_qs;
        const QString csv = base + u".csv"_qs;
        QFile::remove(workbook);
        QFile::remove(csv);
        table.prompts().answerFile(workbook);
        ASSERT_TRUE(PressButton(*screen, scorelist::kWorkbook));
        SettleEvents();
        ASSERT_TRUE(QFile::exists(workbook)) << "no workbook written";
        outputs.push_back({u"workbook"_qs, WorkbookSheets(workbook)});
        table.prompts().answerFile(csv);
        ASSERT_TRUE(PressButton(*screen, scorelist::kCsv));
        SettleEvents();
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no CSV file written";
        outputs.push_back({u"CSV"_qs, {SheetFromCsv(QString::fromUtf8(file.readAll()))}});
    }
    if (rowName == "PerformanceTransition") {
        // Without year marks the pupil holds no mark of any year: a transition of headings only is not handed out.
        namespace yearids = totals::screens::yearids;
        for (const int id : {yearids::kPreviewButton, yearids::kWorkbookButton, yearids::kCsvButton}) {
            EXPECT_FALSE(screen->item(id)->isEnabled()) << id;
        }
    } else {
        const Printed printed = row.print(table, *screen, {kYearlessSuite, QString::fromUtf8(row.name)});
        ASSERT_FALSE(printed.pdf.isEmpty()) << "nothing was printed";
        outputs.push_back({u"printed pages"_qs, printed.pages});
    }

    GradeCellsRead found;
    for (const Output& output : outputs) {
        ReadGradeCells(output, found);
    }
    EXPECT_TRUE(found.zeros.isEmpty()) << found.zeros.size() << " 評定 read 0:\n"
                                       << found.zeros.mid(0, 20).join(u'\n').toStdString();
    if (rowName == "ScoreList") {
        EXPECT_GT(found.grades, 0) << "the terms' grades are on the list";
    }
    std::cout << "[ 評定 ] " << rowName << ": " << outputs.size() << " outputs, " << found.headings << " headings, "
              << found.grades << " grades, " << found.zeros.size() << " read 0\n";
}

INSTANTIATE_TEST_SUITE_P(EveryReport, GradesWithoutYearMarks, testing::ValuesIn(PrintTableRows()),
                         [](const testing::TestParamInfo<PrintRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests
