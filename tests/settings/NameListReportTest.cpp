// The class name list: its table, its preview in the main view, its printed PDF and its workbook.
#include "platform/ui/Dialog.h"
#include "settings/CReportNameList.h"
#include "settings/NameListOutput.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/PreviewFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ScriptedPrompter.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;
using namespace settings;

namespace {

// A class of four pupils, the second transferred out.
struct Roster {
    Roster() {
        const char16_t* names[] = {u"青木一郎", u"井上二郎", u"上田三郎", u"江藤四郎"};
        for (int i = 0; i < 4; ++i) {
            classcontext::_stPupilInfo& p = pupils[static_cast<size_t>(i)];
            p.attendanceNo = i + 1;
            p.name = QString::fromUtf16(names[i]);
            // Index 1 is attendance number 2, so the list is expected to show numbers 1, 3 and 4.
            p.transferred = i == 1;
            p.schoolPupilNo = QStringLiteral("S-%1").arg(i + 1);
        }
    }
    settings::NameListContents contents(bool showCode) const {
        settings::NameListContents c;
        for (const classcontext::_stPupilInfo& p : pupils) {
            // The contents hold pointers into this roster, so it must outlive them. Transferred
            // pupils are handed over as well; leaving them out is the job of the code under test.
            c.pupils.push_back(&p);
        }
        c.showStudentCode = showCode;
        c.gradeText = u"3"_qs;
        c.className = u"2"_qs;
        return c;
    }
    std::array<classcontext::_stPupilInfo, 4> pupils;
};

QString textAt(const CReportPage& page, int column, int row) {
    const CReportCell* cell = page.cellAt(column, row);
    return cell ? cell->text : QString();
}

// The line between a row and the next, wherever the page keeps it.
int lineBelow(const CReportPage& page, int column, int row) {
    const CReportCell* above = page.cellAt(column, row);
    const CReportCell* below = page.cellAt(column, row + 1);
    // A border may be stored as the bottom of the upper cell or the top of the lower one, so the
    // larger style value of the two counts. A missing cell counts as 0, no line.
    return std::max(above ? above->borders[kEdgeBottom].style : 0, below ? below->borders[kEdgeTop].style : 0);
}

class NameList : public tests::PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        page = std::make_unique<platform::ui::Dialog>(141, platform::ui::WindowKind::Screen);
        page->create();
        // The output is built on the dialog, so the dialog has to be created first.
        output = std::make_unique<NameListOutput>(*page);
    }
    void TearDown() override {
        // Reverse order of SetUp: the output was given a reference to the page and must go before
        // it.
        output.reset();
        page.reset();
        PreviewTest::TearDown();
    }

    Roster roster;
    std::unique_ptr<platform::ui::Dialog> page;
    std::unique_ptr<NameListOutput> output;
};

// Both rounds use the same output object, so the second Prepare also shows that nothing of the
// first is left. Row 0 holds the title, row 2 the headings, and pupils start at row 3.
TEST_F(NameList, TransferredPupilsLeaveNoRowAndTheCodeColumnIsAnOption) {
    for (const bool showCode : {false, true}) {
        output->Prepare(roster.contents(showCode));
        const CReportPage& list = *output->definition().book()->pageAt(0);
        EXPECT_EQ(list.sheetName, u"児童名簿"_qs);
        EXPECT_EQ(textAt(list, 0, 0), u"児童名簿"_qs);
        EXPECT_EQ(textAt(list, 7, 0), u"3年　2組"_qs);
        EXPECT_EQ(textAt(list, 0, 2), u"No,"_qs);
        EXPECT_EQ(textAt(list, 1, 3), u"青木一郎"_qs);
        // The column shows the attendance number, not a running count: numbers 1, 3 and 4 stand in
        // rows 3, 4 and 5.
        EXPECT_EQ(textAt(list, 0, 4), u"3"_qs) << "the transferred pupil leaves no row";
        EXPECT_EQ(textAt(list, 1, 5), u"江藤四郎"_qs);
        EXPECT_EQ(textAt(list, 1, 6), QString());
        EXPECT_EQ(textAt(list, 2, 2), showCode ? u"生徒管理\r\nコード"_qs : QString());
        EXPECT_EQ(textAt(list, 2, 3), showCode ? u"S-1"_qs : QString());
        // textAt returns an empty string for an empty cell and for a missing one alike, so the
        // cell itself has to be checked when the codes are off.
        ASSERT_NE(list.cellAt(2, 3), nullptr) << "the column keeps its grid";
        EXPECT_EQ(lineBelow(list, 2, 3), kBorderThin);
        EXPECT_EQ(lineBelow(list, 0, 2), kBorderThick) << "under the headings";
        // Pupil rows start at 3, so the fifth one is row 7.
        EXPECT_EQ(lineBelow(list, 0, 7), kBorderThick) << "every fifth pupil";
        // The ruled table has 46 pupil rows however few are filled: 3 + 46 - 1 = 48.
        EXPECT_EQ(lineBelow(list, 0, 48), kBorderThick) << "the table's end";
        EXPECT_EQ(lineBelow(list, 0, 49), 0);
        EXPECT_EQ(list.cellAt(0, 0)->background, 0x0000FFu);
        EXPECT_EQ(list.cellAt(0, 0)->floatFlags, 9);
        EXPECT_DOUBLE_EQ(list.rowHeightsMm[2], 26.4583);
        EXPECT_DOUBLE_EQ(list.columnWidthsMm[8], 21.43125);
    }
}

TEST_F(NameList, PreviewedAndPrintedToPdf) {
    output->Preview(roster.contents(true));
    settle();
    ASSERT_TRUE(preview->isVisible());
    CExReport& control = *preview->report();
    control.resize(800, 1130);
    tests::saveOutput(preview->grab().toImage(), QStringLiteral("name-list-preview"));
    preview->OnPrint();
    ASSERT_EQ(printer.system.jobFiles().size(), 1u);
    const QString pdf = printer.system.jobFiles().front();
    tests::keepOutput(pdf, QStringLiteral("name-list.pdf"));
    // The picture is only for looking at; no expectation below depends on it.
    tests::runTool(u"pdftoppm"_qs, {u"-r"_qs, u"96"_qs, u"-png"_qs, u"-singlefile"_qs, pdf,
                                    tests::testOutputFolder(QStringLiteral("reports_engine")) + u"/name-list-pdf"_qs});
    const QString text = tests::pdfText(pdf);
    // Grade and class are looked for separately, so the wide space between them in the heading
    // need not survive text extraction.
    for (const QString& expected : {u"児童名簿"_qs, u"3年"_qs, u"2組"_qs, u"青木一郎"_qs, u"上田三郎"_qs, u"S-4"_qs}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains(u"井上二郎"_qs));
}

TEST_F(NameList, SavedAsAWorkbookThatTheOfficeProgramReads) {
    ASSERT_FALSE(tests::requiredTool(u"soffice"_qs).isEmpty());
    tests::ScriptedPrompter prompts;
    const QString path = tests::testOutputFolder(QStringLiteral("reports_engine")) + u"/児童名簿(3年2組).xls"_qs;
    // A workbook left by an earlier run could otherwise pass for the result of this one.
    QFile::remove(path);
    // The answer is queued before saving because SaveWorkbook asks for the file while it runs.
    prompts.answerFile(path);
    ASSERT_TRUE(output->SaveWorkbook(roster.contents(false), u"児童名簿(3年2組).xls"_qs));
    EXPECT_EQ(prompts.fileQuestions().front().fileName, u"児童名簿(3年2組).xls"_qs);
    const QStringList csv = tests::convertWithOffice(path, tests::kCsvPerSheetFilter, m_program.path());
    // The filter writes one CSV per sheet, so a single file means a single sheet.
    ASSERT_EQ(csv.size(), 1);
    const std::vector<QStringList> rows = tests::readWithPythonCsv(csv.front());
    // Three rows above the pupils and three pupils not transferred make at least six; this also
    // guards the indexing below.
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0].value(0), u"児童名簿"_qs);
    EXPECT_EQ(rows[0].value(7), u"3年　2組"_qs);
    EXPECT_EQ(rows[3].mid(0, 2), (QStringList{u"1"_qs, u"青木一郎"_qs}));
    EXPECT_EQ(rows[4].mid(0, 2), (QStringList{u"3"_qs, u"上田三郎"_qs}));
}

// A class of the given size, each pupil named apart ("児童" and the number), the third transferred out.
struct LargeRoster {
    // The vector gets its full size at once and is not resized here, so the pointers handed out by
    // contents() stay valid as long as the roster does.
    explicit LargeRoster(int size) : pupils(static_cast<size_t>(size)) {
        for (int i = 0; i < size; ++i) {
            classcontext::_stPupilInfo& p = pupils[static_cast<size_t>(i)];
            p.pupilId = i + 1;
            p.attendanceNo = i + 1;
            // Zero padding gives "児童01" and, for the code below, "S001", so names have equal
            // length up to 99 pupils.
            p.name = QStringLiteral("児童%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            p.transferred = i == 2;
            p.schoolPupilNo = QStringLiteral("S%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        }
    }
    settings::NameListContents contents() const {
        settings::NameListContents c;
        for (const classcontext::_stPupilInfo& p : pupils) {
            c.pupils.push_back(&p);
        }
        c.showStudentCode = true;
        c.gradeText = u"6"_qs;
        c.className = u"1"_qs;
        return c;
    }
    std::vector<classcontext::_stPupilInfo> pupils;
};

// How often the word stands in the text on its own (not as a part of a longer number).
int occurrences(const QString& text, const QString& word) {
    // Only the character after the word is checked: "児童01" is not counted inside "児童012", but text
    // in front of the word does not matter. Escaping keeps characters of the word from acting as
    // pattern signs.
    return static_cast<int>(
        text.count(QRegularExpression(QRegularExpression::escape(word) + QStringLiteral("(?![0-9])"))));
}

// Classes of 45 and of 50 pupils, the most a school puts in one: every pupil not transferred out is on the one sheet
// of paper and in the workbook once, inside the ruled table, and the table is as high as for a small class.
TEST_F(NameList, EveryPupilOfALargeClassIsInsideTheTableOnOneSheetAndInTheWorkbook) {
    ASSERT_FALSE(tests::requiredTool(u"soffice"_qs).isEmpty());
    for (const int size : {45, 50}) {
        SCOPED_TRACE(size);
        LargeRoster large(size);
        output->Preview(large.contents());
        settle();
        // The printer keeps the jobs of the earlier round, so the count is compared with its value
        // before printing, and the new file is taken from the back.
        const std::size_t jobs = printer.system.jobFiles().size();
        tests::PaperTexts paper;
        preview->OnPrint();
        ASSERT_EQ(printer.system.jobFiles().size(), jobs + 1);
        const QString pdf = printer.system.jobFiles().back();
        tests::keepOutput(pdf, QStringLiteral("name-list-%1.pdf").arg(size));
        tests::runTool(u"pdftoppm"_qs, {u"-r"_qs, u"60"_qs, u"-png"_qs, u"-singlefile"_qs, pdf,
                                        tests::testOutputFolder(QStringLiteral("reports_engine")) +
                                            QStringLiteral("/name-list-%1").arg(size)});
        EXPECT_EQ(tests::pdfPageCount(pdf), 1);
        const QStringList faults = tests::PaperFaults(paper);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        const QString printed = tests::pdfText(pdf);

        // The table: a thin box around every pupil's number and name, its rows alike, its height that of 46 rows.
        const CReportPage& list = *output->definition().book()->pageAt(0);
        double tableHeight = 0;
        // Advances only for pupils who are listed, so a gap left by the transferred one would
        // shift the names and fail the comparison below.
        int row = 3;
        for (const classcontext::_stPupilInfo& p : large.pupils) {
            if (p.transferred) {
                EXPECT_EQ(occurrences(printed, p.name), 0) << p.name.toStdString();
                continue;
            }
            EXPECT_EQ(occurrences(printed, p.name), 1) << p.name.toStdString();
            EXPECT_EQ(occurrences(printed, p.schoolPupilNo), 1) << p.schoolPupilNo.toStdString();
            EXPECT_EQ(textAt(list, 1, row), p.name);
            // At least thin, because the line under each fifth pupil is thick.
            EXPECT_GE(lineBelow(list, 1, row), kBorderThin) << "row " << row << " is outside the table";
            EXPECT_DOUBLE_EQ(list.rowHeightsMm[static_cast<size_t>(row)], list.rowHeightsMm[3]);
            ++row;
        }
        // A class of 45 lists 44 pupils and still gets 46 rows, ending at row 48. A class of 50
        // lists 49, so the table grows to 49 rows and ends at row 51.
        const int tableRows = std::max(46, row - 3);
        for (int r = 3; r < 3 + tableRows; ++r) {
            tableHeight += list.rowHeightsMm[static_cast<size_t>(r)];
        }
        // The height stays about 247.5 mm, so the 49 rows of the larger class have to shrink from
        // 5.38 mm to about 5.05 mm each for the list to stay on one sheet.
        EXPECT_NEAR(tableHeight, 46 * 5.38, 0.01);
        EXPECT_EQ(lineBelow(list, 0, 2 + tableRows), kBorderThick) << "the table's end";
        EXPECT_EQ(lineBelow(list, 0, 3 + tableRows), 0);
        preview->OnClose();

        // The workbook: a row per pupil under the headings, each pupil once.
        tests::ScriptedPrompter prompts;
        // The size is part of the file name so that the second round does not replace the first
        // round's workbook; the name suggested to the user is the same in both.
        const QString workbook = tests::testOutputFolder(QStringLiteral("reports_engine")) +
                                 QStringLiteral("/児童名簿(6年1組_%1).xls").arg(size);
        QFile::remove(workbook);
        prompts.answerFile(workbook);
        ASSERT_TRUE(output->SaveWorkbook(large.contents(), u"児童名簿(6年1組).xls"_qs));
        // A new folder in each round keeps the CSV of one size from mixing with that of the other.
        QTemporaryDir csvFolder;
        const QStringList csv = tests::convertWithOffice(workbook, tests::kCsvPerSheetFilter, csvFolder.path());
        ASSERT_EQ(csv.size(), 1);
        const std::vector<QStringList> rows = tests::readWithPythonCsv(csv.front());
        QStringList names;
        // Starts below the title and headings and skips rows without a name, which are the unused
        // lines of the table.
        for (std::size_t r = 3; r < rows.size(); ++r) {
            if (!rows[r].value(1).isEmpty()) {
                names << rows[r].value(0) + u' ' + rows[r].value(1) + u' ' + rows[r].value(2);
            }
        }
        QStringList expected;
        for (const classcontext::_stPupilInfo& p : large.pupils) {
            if (!p.transferred) {
                expected << QString::number(p.attendanceNo) + u' ' + p.name + u' ' + p.schoolPupilNo;
            }
        }
        // Whole lists are compared, so a missing, repeated or misplaced pupil fails. An entry
        // reads like "1 児童01 S001", which also ties each number and code to its name.
        EXPECT_EQ(names, expected);
    }
}

}  // namespace
