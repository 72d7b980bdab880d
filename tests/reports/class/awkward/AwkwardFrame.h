#pragma once

#include "tests/reports/class/awkward/TalliesByHand.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ScriptedPrompter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace app {
class CMainFrame;
}
namespace classcontext {
class CClassContext;
}
namespace platform::ui {
class Dialog;
}
namespace reports {
class CReportPage;
class CExReport;
}  // namespace reports

namespace tests::awkward {

inline const QString kSuite = u"class_reports_awkward"_qs;

// One awkward class (tests/support/FullClass.h): its term division, its steps, 欠席の扱い and 言語.
struct Variant {
    const char* name;
    int termDivision;
    int levels;
    bool absentAsZero;
    bool merged;
    // The pupils numbered up to 100: 出席番号 99 and 100 in place of 6 and 8.
    bool numbersTo100 = false;
    // A subject (教科コード) whose tests are all the teacher's own (テスト種類コード 99); 0 none.
    int ownTestsSubject = 0;
    // A class of this many pupils (the awkward parts of the pupils it has kept); 0 the awkward eight.
    int pupils = 0;
    // The 重み of the second 算数 unit of the first term.
    int weight = 200;
    // Not 0: the class generated from this seed (tests/support/FullClass.h) instead of the awkward one; the fields
    // above then say how the seed set it.
    quint64 seed = 0;
};
inline void PrintTo(const Variant& v, std::ostream* out) {
    *out << v.name;
}
// Every term division with each of the steps, 欠席の扱い on and off, 言語 merged and apart, classes of one and two
// pupils, and a unit of weight 0.
inline const Variant kVariants[] = {
    {"ThreeTermsThreeStepsApart", 3, 3, false, false},
    {"ThreeTermsFiveStepsMergedAbsentZero", 3, 5, true, true},
    {"TwoTermsThreeStepsMergedAbsentZero", 2, 3, true, true},
    {"TwoTermsFiveStepsApart", 2, 5, false, false},
    {"ThreeTermsThreeStepsAbsentZeroTo100OwnScience", 3, 3, true, false, true, 40},
    // The smallest classes: one pupil is his own class average; two pupils, one of them absent in a unit.
    {"OnePupilThreeTermsFiveStepsApart", 3, 5, false, false, false, 0, 1},
    {"TwoPupilsTwoTermsThreeStepsMergedAbsentZero", 2, 3, true, true, false, 0, 2},
    // A unit weighed 0: its own rate stands, it counts in no total.
    {"WeightZeroThreeTermsThreeStepsApart", 3, 3, false, false, false, 0, 0, 0},
};
inline std::string VariantName(const testing::TestParamInfo<Variant>& info) {
    return info.param.name;
}
// The outputs besides the screen a tally's figures are compared on.
enum class Output { Csv, Workbook, Paper };
// A variant per seed of the figure comparisons (FigureSeeds), named "Seed<n>".
const std::vector<Variant>& SeedVariants();

// The archive of the variant's class, made once for the test program (an empty text: the class could not be made,
// `error` says why).
QString AwkwardArchive(const Variant& variant, QString& error);

// A page's texts, row by row from row 0, each row from column 0 to the page's last used column.
using Table = std::vector<QStringList>;
Table PageTable(const reports::CReportPage& page);
QString Dump(const Table& table);

// The figures compared, per report definition and output, on the running test's class: counted into the suite's
// figure table (tests/support/FigureTable.h).
void CountFigures(const QString& report, const QString& output, int compared, int differences);
// Compares a row of cells with the hand's, cell by cell; counts the non-empty figures of the hand's row.
void ExpectRow(const QString& report, const QString& output, const QStringList& hand, const QStringList& shown,
               const QString& where);

// The words a row prints: its non-empty cells, a name a word per part (the parts apart by a space of either width).
QStringList PrintedWords(const QStringList& cells);
// The words of every printed line that begins with `head`, sheet after sheet (a table split over sheets repeats its
// title columns, so a row's words continue on the next sheet): of a further sheet's line the head and the words
// `repeated` that follow it are left out.
QStringList PrintedRow(const std::vector<PrintedSheet>& sheets, const QStringList& head,
                       const QStringList& repeated = {});
// The lines of one printed sheet, top to bottom, each line's words from the left.
std::vector<QStringList> PrintedLines(const PrintedSheet& sheet);

// The program's main frame with the variant's class logged into, as a teacher opens it.
class AwkwardFrameTest : public testing::TestWithParam<Variant> {
protected:
    void SetUp() override;
    void TearDown() override;
    // The archive of the class the test logs into: the variant's awkward class.
    virtual QString makeArchive(QString& error);

    classcontext::CClassContext& context() const;
    // Chooses the subject (教科コード) and the term position (the class's term list; the year comes after) the
    // screens open on.
    void chooseSubjectAndTerm(int subject, int termPosition);
    // Opens a screen of the class-report page by its button; null when it did not open.
    platform::ui::Dialog* openClassReport(int button);
    // Opens the class score list as the school-support page does.
    platform::ui::Dialog* openScoreList();

    // Exports through the screen's button: the rows of the CSV, or of the workbook as the office program reads it.
    std::vector<QStringList> exportCsv(platform::ui::Dialog& screen, int button, const QString& name);
    std::vector<QStringList> exportWorkbook(platform::ui::Dialog& screen, int button, const QString& name);
    // The same, its rows handed to `check` by readBack(): the office program and Python are slow to start, so every
    // export of a test is read back by one run of each. A test that exports so reads back before it ends, or fails.
    using RowsCheck = std::function<void(const std::vector<QStringList>&)>;
    void exportCsvThen(platform::ui::Dialog& screen, int button, const QString& name, RowsCheck check);
    void exportWorkbookThen(platform::ui::Dialog& screen, int button, const QString& name, RowsCheck check);
    // A file the test wrote otherwise, read back with the exports.
    void readLater(const QString& path, bool workbook, RowsCheck check);
    // Reads back every export waiting, each workbook's one sheet, and runs their checks in the order exported.
    void readBack();
    // Presses the screen's preview button and prints the preview as the teacher does: the sheets printed. The PDF
    // and a picture of each sheet go to the suite's output folder under `name`.
    std::vector<PrintedSheet> printPreview(platform::ui::Dialog& screen, int button, const QString& name);

    static void click(platform::ui::Dialog& screen, int id);
    static void choose(platform::ui::Dialog& screen, int id, int index);
    static bool checked(const platform::ui::Dialog& screen, int id);

    QString archive;
    std::unique_ptr<TalliesByHand> hand;
    // The exports waiting for readBack().
    struct Pending {
        QString path;
        bool workbook;
        RowsCheck check;
    };
    std::vector<Pending> pending;
    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
};

}  // namespace tests::awkward
