// What any teacher expects of a gradebook, on every output of every report definition the program prints, at the
// sizes a real school has: the page the screen shows, the cells of the pages the preview printed, the PDF's text as
// the pages lay it out, and, where the screen offers them, the workbook and the CSV file. Every pupil of the chosen
// range appears once and no other; no sheet holds headings only; no score is above its full marks; a total is the sum
// of what it totals; an average lies between its values; a rate lies within 0-100, equals the score over the full
// marks beside it, and its mark follows it. The outputs and a picture of every printed sheet go to
// build/test-output/output_invariants.

#include "classcontext/CClassContext.h"
#include "platform/ui/Dialog.h"
#include "records/views/IndividualViewIds.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "reports/class/screens/DistributionScreenIds.h"
#include "reports/class/screens/GradeListIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/class/screens/UnitTotalsIds.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/print/PrintTable.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TermResultsByHand.h"
#include "tests/support/TestOutput.h"
#include "totals/screens/GradeTotalScreenIds.h"
#include "totals/screens/YearComparisonIds.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace tests {
namespace {

const QString kInvariantsSuite = u"output_invariants"_qs;

// The rows whose paper is one pupil's (the pupil shown, the lowest number), and those that name no pupil.
const std::set<std::string> kOnePupil{"UnitDiagnosis",
                                      "UnitDiagnosisLastTermTwoExamples",
                                      "ViewpointDiagnosis",
                                      "MiniCardTwoExamples",
                                      "MiniCardOneExample",
                                      "MiniCardRadarWithOpinion",
                                      "MiniCardRadarWithoutOpinion",
                                      "ScoreStatistics",
                                      "StudyRecord",
                                      "GuidanceRecord",
                                      "TranscriptLandscape",
                                      "TranscriptPortrait",
                                      "YearlyResultsAll",
                                      "YearlyResultsTwo",
                                      "PerformanceTransition",
                                      "MoralPersonalSheet"};
const std::set<std::string> kNoPupil{"ScoreDistribution", "MoralAnalysisGraph", "GradeClassList", "ContactSheet"};
// The rows that write the pupils' names downwards: their paper is read in the order it is written.
const std::set<std::string> kVerticalNames{"DeskSeals", "ScoreListPupilsAcross", "ViewpointTotalsTurned"};

// A sheet per page of a PDF's text in the order it is written, the page's text one row: a name written downwards
// reads as a word.
std::vector<OutputSheet> SheetsOfWrittenOrder(const QString& text) {
    std::vector<OutputSheet> sheets;
    const QStringList pages = text.split(u'\f');
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p == pages.size() - 1 && pages[p].trimmed().isEmpty() && p > 0) {
            break;
        }
        OutputSheet sheet;
        sheet.name = u"page %1"_qs.arg(p + 1);
        sheet.rows.push_back({Plain(pages[p])});
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// The rows of the moral questionnaires, which the first grade does not answer.
const std::set<std::string> kQuestionnaire{"MoralPersonalSheet", "MoralAnalysisGraph", "MoralAnalysisList"};

// The rows printed as a form of a fixed count of pupil rows (the grade list's 45), blank below the last pupil.
const std::set<std::string> kFixedForms{"GradeList"};

// The rows that list the pupils of the whole grade.
const std::set<std::string> kGradeWide{"GradePupilList"};

PupilLayout LayoutOf(const std::string& row) {
    if (kNoPupil.contains(row)) {
        return PupilLayout::None;
    }
    return kOnePupil.contains(row) ? PupilLayout::PerSheet : PupilLayout::List;
}

// The workbook and CSV buttons of the screens that offer them.
struct ExportButtons {
    int workbook = 0;
    int csv = 0;
};

ExportButtons ExportsOf(const std::string& row) {
    namespace cls = reports::classscreens;
    static const std::map<std::string, ExportButtons> buttons{
        {"ViewpointTotals", {cls::clspoint::kWorkbookButton, cls::clspoint::kCsvButton}},
        {"ViewpointTotalsTurned", {cls::clspoint::kWorkbookButton, cls::clspoint::kCsvButton}},
        {"UnitTotals", {cls::unittotals::kWorkbookButton, cls::unittotals::kCsvButton}},
        {"ScoreDistribution", {cls::distribution::kExcelButton, cls::distribution::kCsvButton}},
        {"GradeList", {cls::gradelist::kWorkbookButton, cls::gradelist::kCsvButton}},
        {"ScoreList", {cls::scorelist::kWorkbook, cls::scorelist::kCsv}},
        {"ScoreListPupilsAcross", {cls::scorelist::kWorkbook, cls::scorelist::kCsv}},
        {"UnitDiagnosis", {records::views::kWorkbookButton, records::views::kCsvButton}},
        {"UnitDiagnosisLastTermTwoExamples", {records::views::kWorkbookButton, records::views::kCsvButton}},
        {"StudyRecord", {records::views::kWorkbookButton, records::views::kCsvButton}},
        {"GuidanceRecord", {records::views::kWorkbookButton, records::views::kCsvButton}},
        {"GradePupilList", {totals::screens::pupillist::kWorkbookButton, totals::screens::pupillist::kCsvButton}},
        {"GradeClassList", {totals::screens::classlist::kWorkbookButton, totals::screens::classlist::kCsvButton}},
        {"PerformanceTransition", {totals::screens::yearids::kWorkbookButton, totals::screens::yearids::kCsvButton}},
    };
    const auto found = buttons.find(row);
    return found == buttons.end() ? ExportButtons{} : found->second;
}

// The names of the active pupils of a class, in the roster's order, read from class.xml.
QStringList ActiveNames(const QString& archive) {
    QStringList names;
    for (const ClassTableRow& pupil : ReadClassTable(archive, u"名簿"_qs)) {
        if (pupil.value(u"転出フラグ"_qs) == u"0") {
            names << pupil.value(u"氏名"_qs);
        }
    }
    return names;
}

// The names of the pupils of a class absent in a unit or with a part of a test not entered.
QStringList NamesWithGaps(const QString& archive) {
    std::set<QString> ids;
    for (const ClassTableRow& absence : ReadClassTable(archive, u"単元別出欠"_qs)) {
        ids.insert(absence.value(u"児童管理番号"_qs));
    }
    for (const ClassTableRow& score : ReadClassTable(archive, u"単元別得点"_qs)) {
        if (score.value(u"得点"_qs).toInt() < 0) {
            ids.insert(score.value(u"児童管理番号"_qs));
        }
    }
    QStringList names;
    for (const ClassTableRow& pupil : ReadClassTable(archive, u"名簿"_qs)) {
        if (ids.contains(pupil.value(u"児童管理番号"_qs))) {
            names << pupil.value(u"氏名"_qs);
        }
    }
    return names;
}

OutputExpectations ExpectedPupils(PrintTableClass& table, const std::string& row) {
    OutputExpectations expected;
    if (!table.context().applicationState().absentCountsAsZero) {
        for (const QString& archive : table.gradeArchives()) {
            expected.withGaps << NamesWithGaps(archive);
        }
    }
    expected.layout = LayoutOf(row);
    expected.blankForm = kFixedForms.contains(row);
    const QStringList own = ActiveNames(table.archive());
    if (expected.layout == PupilLayout::PerSheet) {
        expected.pupils = {table.PupilName(table.PupilNumbers().front())};
        for (const QString& name : own) {
            if (name != expected.pupils.front()) {
                expected.outsiders << name;
            }
        }
        return expected;
    }
    expected.pupils = own;
    for (size_t c = 1; c < table.gradeArchives().size(); ++c) {
        (kGradeWide.contains(row) ? expected.pupils : expected.outsiders) << ActiveNames(table.gradeArchives()[c]);
    }
    return expected;
}

// How many of the breaks of a report are of the invariant.
int BreaksOf(const InvariantReport& report, const QString& invariant) {
    return static_cast<int>(std::count_if(report.breaks.begin(), report.breaks.end(),
                                          [&](const InvariantBreak& b) { return b.invariant == invariant; }));
}

// The rows of the size table this case adds, one per paper printed: the output and its print mode, the class, the
// pupils of the range on the paper of those expected, the sheets, and the sheets of headings only, of a list
// continued without its headings, of one orphan row, of a block continued without its heading, with a heading alone
// at the foot, and of a fixed form's blank rows; then the modes at which the preview refused to print.
// Written to the suite's size-table folder, a file per case.
void WriteSizeRows(const QString& name, const OutputExpectations& expected,
                   const std::vector<std::pair<QString, size_t>>& papers, const std::vector<Output>& outputs,
                   const std::vector<InvariantReport>& reports, const QStringList& refused) {
    const QString folder = testOutputFolder(kInvariantsSuite) + u"/size-table"_qs;
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name + u".tsv"_qs);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "the size table's rows could not be written";
        return;
    }
    for (const auto& [mode, index] : papers) {
        const Output& paper = outputs[index];
        QString all;
        for (const OutputSheet& sheet : paper.sheets) {
            for (const QStringList& row : sheet.rows) {
                all += Plain(row.join(QString()));
            }
        }
        const auto onPaper = std::count_if(expected.pupils.begin(), expected.pupils.end(),
                                           [&](const QString& pupil) { return all.contains(Plain(pupil)); });
        // The paper's text and its sheets' cells.
        InvariantReport r = reports[index];
        r.Add(reports[index + 1]);
        const auto blank = r.checked.find(kBlankFormSheet);
        file.write(u"%1\t%2\t%3/%4\t%5\t%6\t%7\t%8\t%9\t%10\t%11\n"_qs.arg(name, mode)
                       .arg(onPaper)
                       .arg(expected.pupils.size())
                       .arg(paper.sheets.size())
                       .arg(BreaksOf(r, kNoEmptySheet))
                       .arg(BreaksOf(r, kHeadingOnEverySheet))
                       .arg(BreaksOf(r, kNoOrphanRow))
                       .arg(BreaksOf(r, kContinuedBlockHeaded))
                       .arg(BreaksOf(r, kNoHeadingAtFoot))
                       .arg(blank == r.checked.end() ? 0 : blank->second)
                       .toUtf8());
    }
    for (const QString& mode : refused) {
        file.write(u"%1\t%2\trefused: does not fit the paper\n"_qs.arg(name, mode).toUtf8());
    }
}

using Case = std::tuple<PrintRow, SchoolSize>;

class OutputInvariants : public testing::TestWithParam<Case> {};

TEST_P(OutputInvariants, EveryOutputKeepsWhatATeacherExpects) {
    const auto& [row, size] = GetParam();
    const std::string rowName = row.name;
    const QString name = QString::fromUtf8(row.name) + u'-' + QString::fromUtf8(size.name);
    PrintTableClass table(size);
    ASSERT_TRUE(table.error().isEmpty()) << table.error().toStdString();
    platform::ui::Dialog* screen = row.open(table);
    if (rowName == "PerformanceTransition" && size.options.grade == 1) {
        EXPECT_EQ(screen, nullptr) << "the first grade has no school year before it";
        GTEST_SKIP() << "the first grade has no performance transition";
    }
    if (kQuestionnaire.contains(rowName) && size.options.grade == 1) {
        EXPECT_EQ(screen, nullptr) << "the first grade answers no questionnaire";
        GTEST_SKIP() << "the first grade's moral page offers the portfolio only";
    }
    ASSERT_NE(screen, nullptr);
    const OutputExpectations expected = ExpectedPupils(table, rowName);
    InvariantReport report;
    std::vector<Output> outputs;
    if (row.shown == Shown::Drawn) {
        outputs.push_back({u"screen"_qs, ScreenSheets(*screen)});
    }

    const QString base = testOutputFolder(kInvariantsSuite) + u'/' + name;
    if (const ExportButtons exports = ExportsOf(rowName); exports.workbook != 0) {
        const QString workbook = base + u".xls"_qs;
        const QString csv = base + u".csv"_qs;
        QFile::remove(workbook);
        QFile::remove(csv);
        table.prompts().answerFile(workbook);
        ASSERT_TRUE(PressButton(*screen, exports.workbook));
        SettleEvents();
        ASSERT_TRUE(QFile::exists(workbook)) << "no workbook written";
        outputs.push_back({u"workbook"_qs, WorkbookSheets(workbook)});
        table.prompts().answerFile(csv);
        ASSERT_TRUE(PressButton(*screen, exports.csv));
        SettleEvents();
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no CSV file written";
        outputs.push_back({u"CSV"_qs, {SheetFromCsv(QString::fromUtf8(file.readAll()))}});
    }

    // Every mode's sheets: what the teacher reads on paper is whole, at each mode the preview offers.
    PaperTexts drawn;
    const Printed printed = row.print(table, *screen, {kInvariantsSuite, name, true});
    ASSERT_FALSE(printed.pdf.isEmpty()) << "nothing was printed";
    // No text cut by its cell, none under another.
    const QStringList faults = PaperFaults(drawn);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    // The preview prints every output page by the split of the page on show: each page (and another pupil's, on a
    // per-pupil screen) splits alike at every mode, and every text of every output page is on its own sheets.
    const QStringList unlike = UnlikeSplits(printed);
    EXPECT_TRUE(unlike.isEmpty()) << "pages split unlike: " << unlike.join(u"; "_qs).toStdString();
    const QStringList lost = TextsOffTheirSheets(printed, drawn);
    EXPECT_TRUE(lost.isEmpty()) << lost.size()
                                << " texts off their page's sheets: " << lost.mid(0, 12).join(u" | "_qs).toStdString();
    QFile::remove(base + u".pdf"_qs);
    QFile::copy(printed.pdf, base + u".pdf"_qs);
    // A picture of every printed sheet, to look at.
    runTool(u"pdftoppm"_qs, {u"-r"_qs, u"50"_qs, u"-png"_qs, printed.pdf, base});
    if (!printed.pages.empty()) {
        outputs.push_back({u"printed pages"_qs, printed.pages});
    }
    const auto paperOf = [&](const QString& origin, const QString& pdf) {
        Output paper{origin, kVerticalNames.contains(rowName)
                                 ? SheetsOfWrittenOrder(runTool(u"pdftotext"_qs, {u"-raw"_qs, pdf, u"-"_qs}))
                                 : SheetsFromLayoutText(runTool(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs}))};
        paper.fromLayoutText = true;
        EXPECT_EQ(static_cast<int>(paper.sheets.size()), pdfPageCount(pdf)) << origin.toStdString();
        return paper;
    };
    // The paper at the mode the preview opened with, then at each other mode it offers: the PDF's text, and right
    // after it the cells of the same sheets as the pages' slices laid them out.
    std::vector<std::pair<QString, size_t>> papers{{u"opened"_qs, outputs.size()}};
    outputs.push_back(paperOf(u"PDF"_qs, printed.pdf));
    outputs.push_back({u"sheets"_qs, printed.sheets, false, true});
    QStringList refused;
    for (const ModePrint& mode : printed.otherModes) {
        if (mode.refused) {
            EXPECT_EQ(mode.sheetsCounted, 0) << mode.mode.toStdString() << ": refused to print what it counts";
            refused << mode.mode;
            continue;
        }
        ASSERT_FALSE(mode.pdf.isEmpty()) << mode.mode.toStdString() << ": nothing was printed";
        const QString kept = base + u"-mode"_qs + QString::number(papers.size()) + u".pdf"_qs;
        QFile::remove(kept);
        QFile::copy(mode.pdf, kept);
        papers.emplace_back(mode.mode, outputs.size());
        outputs.push_back(paperOf(u"PDF "_qs + mode.mode, mode.pdf));
        EXPECT_EQ(static_cast<int>(outputs.back().sheets.size()), mode.sheetsCounted)
            << mode.mode.toStdString() << ": the sheets the preview counts";
        outputs.push_back({u"sheets "_qs + mode.mode, mode.sheets, false, true});
    }

    QStringList perOutput;
    std::vector<InvariantReport> own;
    for (const Output& output : outputs) {
        own.push_back(CheckOutput(output, expected));
        perOutput << u"%1 %2"_qs.arg(output.origin).arg(own.back().breaks.size());
        report.Add(own.back());
    }
    WriteSizeRows(name, expected, papers, outputs, own, refused);
    EXPECT_TRUE(report.breaks.empty()) << report.breaks.size() << " breaks\n" << report.Describe().toStdString();
    std::cout << "[ invariants ] " << name.toStdString() << ": pages split "
              << PageSplitsText(printed.pageSplits).toStdString() << "; " << outputs.size() << " outputs ("
              << perOutput.join(u", "_qs).toStdString() << " breaks); " << report.Describe(0).toStdString() << "\n";
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const PrintRow& row : PrintTableRows()) {
        for (const SchoolSize& size : SchoolSizes()) {
            cases.emplace_back(row, size);
        }
    }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return std::string(std::get<0>(info.param).name) + '_' + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(AtSchoolSizes, OutputInvariants, testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace tests
