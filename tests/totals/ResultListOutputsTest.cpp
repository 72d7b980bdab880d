// The two result lists as they leave the program: printed from the preview (read back by pdftotext), written as
// CSV (read by Python's csv module) and as a workbook (read back by LibreOffice), each holding the list the
// screen shows.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/PrintPreviewPanel.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"
#include "tests/totals/GradeClasses.h"
#include "totals/GradeTotalListOptions.h"
#include "totals/screens/CSclYearTtlClassRsltLst.h"
#include "totals/screens/CSclYearTtlCldRsltLst.h"
#include "totals/screens/GradeTotalScreenIds.h"

#include <QAbstractButton>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace totals {
namespace {

const QString kSuite = u"totals"_qs;

// Where each list keeps its outputs, and what is said of it.
struct ListOutputs {
    int pageCommand;
    int preview;
    int workbook;
    int csv;
    QString title;
    QString workbookName;
    QString csvName;
    QString stem;  // of the files kept in the test output
};

class ResultListOutputsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(classes().error().isEmpty()) << classes().error().toStdString();
        ASSERT_TRUE(m_files.isValid());
        m_opened = OpenGradeTotalPage(classes().archive(u"2"_qs));
        ASSERT_NE(m_opened.settings, nullptr);
        platform::print::installPrinterSystem(&m_printers);
    }
    void TearDown() override {
        CloseGradeTotalFrame(m_opened);
        platform::print::installPrinterSystem(nullptr);
        classes().Restore();
    }
    static GradeClasses& classes() { return GradeClasses::get(); }

    screens::GradeTotalListScreen* open(const ListOutputs& list) {
        app::CMenuPage* page = m_opened.frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::GradeTotal);
        EXPECT_TRUE(page && tests::PressButton(*page, list.pageCommand));
        tests::SettleEvents();
        return dynamic_cast<screens::GradeTotalListScreen*>(m_opened.frame->ShellState().subScreen());
    }
    void press(platform::ui::Dialog& screen, int id) {
        ASSERT_TRUE(tests::PressButton(screen, id)) << id;
        tests::SettleEvents();
    }
    // The list as the screen shows it: the texts of its page, row by row, as wide as the given rows.
    static std::vector<QStringList> shownCells(const screens::GradeTotalListScreen& screen,
                                               const std::vector<QStringList>& like) {
        std::vector<QStringList> rows;
        const reports::CReportPage* page = screen.definition()->book()->pageAt(0);
        for (size_t r = 0; r < like.size(); ++r) {
            QStringList row;
            for (qsizetype c = 0; c < like[r].size(); ++c) {
                const reports::CReportCell* cell = page->cellAt(static_cast<int>(c), static_cast<int>(r));
                row << (cell ? cell->text : QString());
            }
            rows.push_back(row);
        }
        return rows;
    }
    void keep(const QString& file, const QString& name) const {
        const QString kept = tests::testOutputFolder(kSuite) + u'/' + name;
        QFile::remove(kept);
        QFile::copy(file, kept);
    }

    // Prints the preview and gives the printed text.
    QString printed(screens::GradeTotalListScreen& screen, const ListOutputs& list) {
        press(screen, list.preview);
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_opened.frame->mainView()->previewPanel());
        if (!preview || !QTest::qWaitFor([&] { return preview->isVisible(); }, 5000)) {
            ADD_FAILURE() << "no preview";
            return {};
        }
        const size_t before = m_printers.jobFiles().size();
        preview->OnPrint();
        preview->OnClose();
        tests::SettleEvents();
        if (m_printers.jobFiles().size() != before + 1) {
            ADD_FAILURE() << "nothing printed";
            return {};
        }
        const QString pdf = m_printers.jobFiles().back();
        keep(pdf, list.stem + u".pdf"_qs);
        return tests::pdfText(pdf);
    }
    // Writes the CSV through the screen and reads it as Python's csv module does.
    std::vector<QStringList> writtenCsv(screens::GradeTotalListScreen& screen, const ListOutputs& list) {
        const QString path = m_files.filePath(list.stem + u".csv"_qs);
        // Each output is a new file, not one asked about overwriting the last.
        QFile::remove(path);
        m_prompts.answerFile(path);
        press(screen, list.csv);
        EXPECT_EQ(m_prompts.fileQuestions().back().fileName, list.csvName);
        keep(path, list.stem + u".csv"_qs);
        return tests::readWithPythonCsv(path);
    }
    // Writes the workbook through the screen and reads its sheets back with LibreOffice, each as CSV of the cells
    // as the sheet shows them.
    QStringList writtenWorkbook(screens::GradeTotalListScreen& screen, const ListOutputs& list) {
        const QString path = m_files.filePath(list.stem + u".xls"_qs);
        // Each output is a new file, not one asked about overwriting the last.
        QFile::remove(path);
        m_prompts.answerFile(path);
        press(screen, list.workbook);
        EXPECT_EQ(m_prompts.fileQuestions().back().fileName, list.workbookName);
        if (!QFile::exists(path)) {
            ADD_FAILURE() << "no workbook";
            return {};
        }
        keep(path, list.stem + u".xls"_qs);
        return tests::convertWithOffice(path, tests::kCsvAsShownPerSheetFilter, m_files.filePath(list.stem));
    }

    tests::ScriptedPrompter m_prompts;
    QTemporaryDir m_printFolder;
    platform::print::PdfPrinterSystem m_printers{m_printFolder.path()};
    QTemporaryDir m_files;
    GradeTotalFrame m_opened;
};

// The two lists: the page's command, the output buttons, the title, the offered file names, the kept files' stem.
const ListOutputs kPupilList{app::kGradePupilList,
                             screens::pupillist::kPreviewButton,
                             screens::pupillist::kWorkbookButton,
                             screens::pupillist::kCsvButton,
                             u"児童成績一覧表"_qs,
                             u"児童成績一覧表(3年).xls"_qs,
                             u"児童成績一覧表(3年).csv"_qs,
                             u"pupil_list"_qs};
const ListOutputs kClassList{app::kGradeClassList,
                             screens::classlist::kPreviewButton,
                             screens::classlist::kWorkbookButton,
                             screens::classlist::kCsvButton,
                             u"クラス成績一覧表"_qs,
                             u"クラス成績一覧表(3年).xls"_qs,
                             u"クラス成績一覧表(3年).csv"_qs,
                             u"class_list"_qs};

const QRegularExpression kRate(u"^(100|\\d{1,2}\\.\\d)$"_qs);

TEST_F(ResultListOutputsTest, ThePupilListPrintsAndExportsTheRankedPupils) {
    const ListOutputs& list = kPupilList;
    screens::GradeTotalListScreen* screen = open(list);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->hasClasses());
    const std::vector<GradeRankEntry>& ranks = screen->options().rankEntries;
    ASSERT_EQ(ranks.size(), 12u) << "three classes of four pupils";

    // Rows: title, order, gap, groups, terms, grade averages, the pupils, grade averages, gap, note.
    const std::vector<QStringList> csv = writtenCsv(*screen, list);
    ASSERT_GE(csv.size(), 12u + 9u);
    EXPECT_EQ(csv, shownCells(*screen, csv)) << "the file holds what the screen shows";
    EXPECT_EQ(csv[0].value(0), list.title);
    EXPECT_TRUE(csv[0].contains(u"＜3年＞　学年全体"_qs));
    EXPECT_EQ(csv[3].mid(0, 5), QStringList({u"順位"_qs, u"氏 名"_qs, u"年"_qs, u"組"_qs, u"総合"_qs}));
    EXPECT_EQ(csv[4].value(2), u"学年\n平均"_qs);
    EXPECT_EQ(csv[18].value(0), u"学年平均"_qs);
    EXPECT_EQ(csv[20].value(0), u"(数値は％換算による到達度)"_qs);
    int rates = 0;
    for (size_t i = 0; i < ranks.size(); ++i) {
        const QStringList& row = csv[6 + i];
        EXPECT_EQ(row.value(0), QString::number(ranks[i].rank)) << i;
        EXPECT_FALSE(row.value(1).isEmpty()) << i;
        EXPECT_EQ(row.value(2), u"3"_qs) << i;
        EXPECT_TRUE(QStringList({u"1"_qs, u"2"_qs, u"3"_qs}).contains(row.value(3))) << i;
        for (qsizetype c = 4; c < row.size(); ++c) {
            if (!row[c].isEmpty()) {
                EXPECT_TRUE(kRate.match(row[c]).hasMatch()) << i << "/" << c << ": " << row[c].toStdString();
                ++rates;
            }
        }
    }
    EXPECT_GT(rates, 12 * 4) << "a year of scores gives rates";

    tests::PaperTexts paper;
    const QString pdf = printed(*screen, list);
    for (const QString& expected :
         {list.title, u"学年平均"_qs, csv[6].value(1).section(u'　', 0, 0), csv[6].value(4)}) {
        EXPECT_TRUE(pdf.contains(expected)) << expected.toStdString() << "\n" << pdf.left(600).toStdString();
    }
    // Each rank stands apart from its pupil's name on paper ("1", "佐藤", not "1佐藤").
    ASSERT_EQ(paper.sheets().size(), 1u);
    for (size_t i = 0; i < ranks.size(); ++i) {
        const QStringList words = tests::PrintedLineWords(paper.sheets().front(), csv[6 + i].value(0));
        EXPECT_EQ(words.value(1), csv[6 + i].value(1).section(u'　', 0, 0))
            << i << ": " << words.join(u'|').toStdString();
    }

    const QStringList sheets = writtenWorkbook(*screen, list);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets.front().contains(u"3年"_qs)) << sheets.front().toStdString() << ": the sheet's name";
    const std::vector<QStringList> read = tests::readWithPythonCsv(sheets.front());
    ASSERT_GE(read.size(), 19u);
    EXPECT_EQ(read[0].value(0), list.title);
    EXPECT_EQ(read[6].value(1), csv[6].value(1));
    EXPECT_EQ(read[6].value(0).toInt(), ranks.front().rank);
    EXPECT_EQ(read[18].value(0), u"学年平均"_qs);
    // Every rate reads as on the screen: "95.0" would otherwise show as "95", like the one whole rate, 100.
    const std::vector<QStringList> onScreen = shownCells(*screen, read);
    int wholeTenths = 0;
    for (size_t r = 0; r < read.size(); ++r) {
        for (qsizetype c = 0; c < onScreen[r].size(); ++c) {
            if (kRate.match(onScreen[r][c]).hasMatch()) {
                EXPECT_EQ(read[r].value(c), onScreen[r][c]) << "row " << r + 1 << " column " << c + 1;
                wholeTenths += onScreen[r][c].endsWith(u".0"_qs) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(wholeTenths, 0) << "no rate of the list ends in .0";
}

TEST_F(ResultListOutputsTest, TheClassListPrintsAndExportsEveryClassAndTheGradeAverages) {
    const ListOutputs& list = kClassList;
    screens::GradeTotalListScreen* screen = open(list);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->hasClasses());

    const std::vector<QStringList> csv = writtenCsv(*screen, list);
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv, shownCells(*screen, csv)) << "the file holds what the screen shows";
    EXPECT_EQ(csv[0].value(0), list.title);
    QStringList firstColumn;
    for (const QStringList& row : csv) {
        firstColumn << row.value(0);
    }
    for (const QString& name : {u"3年　1組"_qs, u"3年　2組"_qs, u"3年　3組"_qs, u"学年平均"_qs,
                                u"（数値は％換算による到達度，アルファベットは評価）"_qs}) {
        EXPECT_TRUE(firstColumn.contains(name)) << name.toStdString() << " in " << firstColumn.join(u'|').toStdString();
    }
    // Every class shows rates and marks.
    const qsizetype firstClass = firstColumn.indexOf(u"3年　1組"_qs);
    ASSERT_GE(firstClass, 0);
    // Its first term: a rate cut to an integer or "-", and below it the mark or "－".
    const QStringList& termRates = csv[static_cast<size_t>(firstClass)];
    const QStringList& termMarks = csv[static_cast<size_t>(firstClass) + 1];
    const QRegularExpression wholeRate(u"^(\\d{1,3}|-)$"_qs);
    int rates = 0;
    for (qsizetype c = 2; c < termRates.size(); ++c) {
        if (termRates[c].isEmpty()) {
            continue;
        }
        EXPECT_TRUE(wholeRate.match(termRates[c]).hasMatch()) << c << ": " << termRates[c].toStdString();
        EXPECT_EQ(termRates[c] == u"-"_qs, termMarks[c] == u"－"_qs) << c;
        EXPECT_TRUE(QStringList({u"A"_qs, u"B"_qs, u"C"_qs, u"－"_qs}).contains(termMarks[c])) << c;
        rates += termRates[c] == u"-"_qs ? 0 : 1;
    }
    EXPECT_GT(rates, 5);

    const QString pdf = printed(*screen, list);
    for (const QString& expected : {list.title, u"学年平均"_qs, u"1組"_qs, u"3組"_qs}) {
        EXPECT_TRUE(pdf.contains(expected)) << expected.toStdString() << "\n" << pdf.left(600).toStdString();
    }

    const QStringList sheets = writtenWorkbook(*screen, list);
    ASSERT_EQ(sheets.size(), 1);
    const std::vector<QStringList> read = tests::readWithPythonCsv(sheets.front());
    ASSERT_GE(read.size(), static_cast<size_t>(firstClass) + 1);
    EXPECT_EQ(read[0].value(0), list.title);
    EXPECT_EQ(read[static_cast<size_t>(firstClass)].value(0), u"3年　1組"_qs);
}

// The pupil rows of a pupil list's CSV: between the grade averages above and below them.
std::vector<QStringList> pupilRows(const std::vector<QStringList>& csv) {
    std::vector<QStringList> rows;
    for (size_t r = 6; r < csv.size() && csv[r].value(0) != u"学年平均"_qs; ++r) {
        rows.push_back(csv[r]);
    }
    return rows;
}

// With 集計逐次更新 off a choice leaves the shown list as it was; an output is a rebuild, so the file's ranks
// follow its own figures, it lists the pupils of the classes its grade line is over, and it equals the screen.
TEST_F(ResultListOutputsTest, AnOutputAfterAChoiceIsBuiltFromTheListItShows) {
    const struct {
        const char* name;
        bool classAway;  // class 3's archive away as the list opens, back before the click
    } changes[] = {{"three subjects cleared", false}, {"a class away, then back", true}};
    for (const ListOutputs* list : {&kPupilList, &kClassList}) {
        const bool pupils = list == &kPupilList;
        const int* boxes = pupils ? screens::pupillist::kSubjectBoxes : screens::classlist::kSubjectBoxes;
        for (const auto& change : changes) {
            SCOPED_TRACE(list->stem.toStdString() + ": " + change.name);
            CloseGradeTotalFrame(m_opened);
            classes().Restore();
            m_opened = OpenGradeTotalPage(classes().archive(u"2"_qs));
            ASSERT_NE(m_opened.settings, nullptr);
            m_opened.frame->ClassContext().applicationState().runningTotals = false;
            const QString third = classes().archive(u"3"_qs);
            if (change.classAway) {
                ASSERT_TRUE(QFile::rename(third, third + u".away"_qs));
                m_prompts.answerMessage();  // the class left out of the list, as told
            }
            screens::GradeTotalListScreen* screen = open(*list);
            ASSERT_NE(screen, nullptr);
            ASSERT_TRUE(screen->hasClasses());
            const auto click = [&](int id) {
                auto* box = screen->itemAs<QAbstractButton>(id);
                ASSERT_TRUE(box && box->isEnabled()) << id;
                box->click();
                tests::SettleEvents();
            };
            if (change.classAway) {
                ASSERT_TRUE(QFile::rename(third + u".away"_qs, third));
                click(boxes[1]);
                click(boxes[1]);
            } else {
                for (const int i : {1, 2, 3}) {
                    click(boxes[i]);
                }
            }

            const std::vector<QStringList> csv = writtenCsv(*screen, *list);
            ASSERT_GE(csv.size(), 8u);
            EXPECT_EQ(csv, shownCells(*screen, csv)) << "the file holds what the screen shows";
            if (!pupils) {
                QStringList firstColumn;
                for (const QStringList& row : csv) {
                    firstColumn << row.value(0);
                }
                EXPECT_TRUE(firstColumn.contains(u"3年　3組"_qs)) << firstColumn.join(u'|').toStdString();
                continue;
            }
            const std::vector<QStringList> listed = pupilRows(csv);
            EXPECT_EQ(listed.size(), 12u) << "the three classes' pupils, as the grade line is over them";
            if (!change.classAway) {
                EXPECT_EQ(csv[3].mid(4).join(u""_qs), u"総合国語"_qs) << "総合 and 国語 are left";
            }
            // The year's 総合 decides the rank: a higher printed figure never has the same or a lower place.
            const qsizetype year = csv[4].indexOf(u"年間"_qs);
            ASSERT_GT(year, 0);
            for (const QStringList& a : listed) {
                for (const QStringList& b : listed) {
                    if (a.value(year).isEmpty() || b.value(year).isEmpty() ||
                        a.value(year).toDouble() <= b.value(year).toDouble()) {
                        continue;
                    }
                    EXPECT_LT(a.value(0).toInt(), b.value(0).toInt()) << a.join(u'|').toStdString() << "\n"
                                                                      << b.join(u'|').toStdString();
                }
            }
        }
    }
}

}  // namespace
}  // namespace totals
