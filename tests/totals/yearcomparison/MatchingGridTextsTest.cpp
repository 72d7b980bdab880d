// The matching screen's grid as the teacher reads it: a pupil numbered 100 reads 100 on both sides, and a class
// name of three to five characters stands whole on its line in the 組 column, in the smaller type the name takes,
// on both sides. A picture of the grid goes to build/test-output/year_comparison/.

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "common/ConfigPaths.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridCell.h"
#include "controls/grid/GridColumn.h"
#include "program/ProgramScreens.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"
#include "totals/CDbYearComparison.h"
#include "totals/YearComparisonFiles.h"
#include "totals/screens/CYearComparisonOutputVerificationDlg.h"
#include "totals/screens/YearComparisonIds.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace totals::screens {
namespace {

// The grid's columns of each side: class and number, this year's and last year's.
constexpr int kThisClass = 1;
constexpr int kThisNumber = 2;
constexpr int kLastClass = 6;
constexpr int kLastNumber = 7;
constexpr int kThirdGradeItem = 1;

TEST(MatchingGridTexts, NumbersStandWholeAndClassNamesFitTheirColumn) {
    tests::FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    // This year's third grade: classes of one to five characters, one with a pupil numbered 100.
    const struct {
        QString name;
        std::vector<int> numbers;
    } classes[] = {{u"1"_qs, {1, 2}}, {u"さくら"_qs, {1, 2}}, {u"ひまわり"_qs, {3, 4}}, {u"たんぽぽ組"_qs, {5, 100}}};
    std::vector<YearComparisonClass> listed;
    for (const auto& c : classes) {
        tests::FullClassOptions options;
        options.grade = 3;
        options.className = c.name;
        options.pupils = static_cast<int>(c.numbers.size());
        options.attendanceNumbers = c.numbers;
        options.codeGrade = 2;
        options.seed += 10 * listed.size();
        const auto made = folder.MakeClass(options);
        ASSERT_TRUE(made) << folder.lastError().toStdString();
        listed.push_back({3, c.name, made->archive});
    }
    std::unique_ptr<app::CMainFrame> frame = tests::MakeProgramFrame();
    ASSERT_NE(frame, nullptr);
    classcontext::CClassContext context;
    const ThisYearPupils thisYear = CDbYearComparison(context, listed).BuildThisYearRecords();
    // Last year's second grade: the same pupils under last year's class names, one of five characters, and the
    // pupil numbered 100 kept his number.
    std::vector<LastYearPupil> lastYear;
    for (const MatchRecord& p : thisYear[2]) {
        const QString lastClass = p.className.size() >= 4 ? u"あさがお組"_qs : u"2"_qs;
        lastYear.push_back({static_cast<int>(lastYear.size()) + 1, 2, p.name, lastClass, p.number, p.code, {}});
    }
    const QString archive = common::GetInterannualArchivePath();
    ASSERT_TRUE(ResetYearComparisonFiles(archive));
    ASSERT_TRUE(WriteInterannualGrade(archive, 2, lastYear));

    CYearComparisonOutputVerificationDlg matching(context, listed, archive, nullptr);
    ASSERT_TRUE(matching.create());
    matching.show();
    matching.itemAs<QComboBox>(yearids::kGradeCombo)->setCurrentIndex(kThirdGradeItem);
    ASSERT_EQ(matching.model().grade(), 3);
    QCoreApplication::processEvents();

    controls::CExGrid& grid = matching.grid();
    int hundreds = 0;
    int longNames = 0;
    for (int r = 0; r < grid.GetRowCount(); ++r) {
        for (const auto& [classColumn, numberColumn] :
             {std::pair{kThisClass, kThisNumber}, {kLastClass, kLastNumber}}) {
            const QString number = grid.GetCellTextAt(numberColumn, r).value_or(QString());
            if (number.startsWith(u"10"_qs)) {
                EXPECT_EQ(number, u"100"_qs) << "row " << r;
                ++hundreds;
            }
            const controls::GridCell* cell = grid.GetCell(classColumn, r);
            ASSERT_NE(cell, nullptr);
            if (cell->text.isEmpty()) {
                continue;
            }
            longNames += cell->text.size() >= 3 ? 1 : 0;
            // On one line: the name within the room the column leaves it.
            const QFont font = cell->font.value_or(grid.defaultColumnFont().value_or(grid.gridFont()));
            const int room = grid.cellRect(cell).width() - cell->column->leftMargin;
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(cell->text), room)
                << cell->text.toStdString() << " in row " << r << " at " << QFontInfo(font).pixelSize() << " px";
        }
    }
    EXPECT_EQ(hundreds, 2) << "the pupil numbered 100 on both sides";
    EXPECT_GE(longNames, 6) << "class names of three to five characters on both sides";
    tests::saveTestPicture(matching.grab().toImage(), u"year_comparison"_qs, u"matching_grid_texts"_qs);
}

}  // namespace
}  // namespace totals::screens
