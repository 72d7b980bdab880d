// The year-comparison workbook (.xlsx) of a fifth grade of 45 pupils: a sheet a grade, whose three heading rows are
// laid out once and copied, and whose data rows are filled per sheet. Every text of every grade's page stands in
// its sheet at its row and column, the headings included.
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "common/ConfigPaths.h"
#include "gridloom/CGridloomBuilder.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/BookPrinter.h"
#include "tests/reports/lists/SchoolSizeClass.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/TestOutput.h"
#include "totals/YearComparisonWorkbook.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tests {
namespace {

constexpr int kCellLength = 600;

TEST(YearComparisonWorkbookAtSchoolSize, EverySheetHoldsItsGradesPage) {
    // Goes in before the class is made and its results are collected, and is replaced by an empty
    // one in the test's last statement.
    records::InstallTermViewpointComputation();
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    FullClassOptions options;
    options.grade = 5;
    options.pupils = 45;
    const auto made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    NoticeRecorder notices;
    classcontext::CClassContext context;
    reports::BookPrinter printer;
    totals::YearComparisonWorkbook workbook(printer, context, {{5, u"1"_qs, made->archive}},
                                            common::GetInterannualArchivePath());
    workbook.CollectData();
    const QString path = testOutputFolder(kListReportsSuite) + u"/year-comparison-5.xlsx"_qs;
    // A file left by an earlier run is removed first, so that what is read back below was written
    // by this run.
    QFile::remove(path);
    ASSERT_TRUE(workbook.Write(path)) << notices.texts().join(u'\n').toStdString();

    // The book belongs to the workbook object, which must stay alive while its pages are compared.
    const reports::CReportBook& book = *workbook.report().book();
    gridloom::CGridloomBuilder read(path);
    // Sheet k + 1 is read against outputPages[k] below, so the two counts have to agree before the
    // loop starts.
    ASSERT_EQ(read.GetSheetCount(), static_cast<unsigned>(book.outputPages.size()));
    int compared = 0;
    for (size_t k = 0; k < book.outputPages.size(); ++k) {
        const reports::CReportPage* page = book.pageAt(book.outputPages[k]);
        ASSERT_NE(page, nullptr);
        SCOPED_TRACE(page->sheetName.toStdString());
        // Sheets are numbered from 1: k = 0 selects sheet 1.
        ASSERT_TRUE(read.SelectSheet(static_cast<unsigned>(k + 1)));
        QStringList differences;
        // lastUsedRow and lastUsedColumn are indexes, not counts, hence the <=: a last row of 2
        // means rows 0, 1 and 2.
        for (int r = 0; r <= page->lastUsedRow; ++r) {
            for (int c = 0; c <= page->lastUsedColumn; ++c) {
                const reports::CReportCell* cell = page->cellAt(c, r);
                // Absent, covered and empty cells are passed over and not counted in compared.
                if (!cell || cell->isCovered() || cell->text.isEmpty()) {
                    continue;
                }
                QString shown = cell->text;
                // The page's text may break its lines with a carriage return and a line feed; the
                // sheet is expected to hold the line feed alone, so "a\r\nb" is compared as
                // "a\nb".
                shown.remove(u'\r');
                // The page counts from 0 and takes the column first, the sheet counts from 1 and
                // takes the row first: cellAt(4, 0) is read back at row 1, column 5.
                const QString written =
                    read.CellText(static_cast<unsigned>(r + 1), static_cast<unsigned>(c + 1), kCellLength);
                ++compared;
                if (written != shown) {
                    // Differences are gathered for the whole sheet and told together, the first
                    // twelve in full; their positions are the page's, counted from 0.
                    differences << QStringLiteral("(%1,%2) %3 → %4").arg(r).arg(c).arg(shown, written);
                }
            }
        }
        EXPECT_TRUE(differences.isEmpty())
            << differences.size() << " texts differ: " << differences.mid(0, 12).join(u" | "_qs).toStdString();
    }
    // The class's page: a row a pupil, each named once.
    const reports::CReportPage* fifth = book.pageAt(book.outputPages[4]);
    ASSERT_NE(fifth, nullptr);
    int named = 0;
    for (const auto& pupil : workbook.data().gradeResults(5)) {
        int found = 0;
        for (int r = 0; r <= fifth->lastUsedRow; ++r) {
            // The names are looked for in the page's fifth column, index 4, and must equal the
            // pupil's name exactly.
            const reports::CReportCell* cell = fifth->cellAt(4, r);
            found += cell && cell->text == pupil.name ? 1 : 0;
        }
        named += found > 0 ? 1 : 0;
    }
    // 45 is the number of pupils asked for in the options, so a pupil absent from the grade's
    // results fails this as well as a name absent from the page.
    EXPECT_EQ(named, 45);
    std::cout << "[ year comparison ] " << compared << " texts compared\n";
    classdata::InstallTermViewpointComputation({});
}

}  // namespace
}  // namespace tests
