// The class name list: its table, its preview in the main view, its printed PDF and its workbook.
#include "platform/ui/Dialog.h"
#include "settings/CReportNameList.h"
#include "settings/NameListOutput.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/PreviewFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ScriptedPrompter.h"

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
            p.transferred = i == 1;
            p.schoolPupilNo = QStringLiteral("S-%1").arg(i + 1);
        }
    }
    settings::NameListContents contents(bool showCode) const {
        settings::NameListContents c;
        for (const classcontext::_stPupilInfo& p : pupils) {
            c.pupils[p.attendanceNo] = &p;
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
    return std::max(above ? above->borders[kEdgeBottom].style : 0, below ? below->borders[kEdgeTop].style : 0);
}

class NameList : public tests::PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        page = std::make_unique<platform::ui::Dialog>(141);
        page->create();
        output = std::make_unique<NameListOutput>(*page);
    }
    void TearDown() override {
        output.reset();
        page.reset();
        PreviewTest::TearDown();
    }

    Roster roster;
    std::unique_ptr<platform::ui::Dialog> page;
    std::unique_ptr<NameListOutput> output;
};

TEST_F(NameList, TransferredPupilsLeaveNoRowAndTheCodeColumnIsAnOption) {
    for (const bool showCode : {false, true}) {
        output->Prepare(roster.contents(showCode));
        const CReportPage& list = *output->definition().book()->pageAt(0);
        EXPECT_EQ(list.sheetName, u"児童名簿"_qs);
        EXPECT_EQ(textAt(list, 0, 0), u"児童名簿"_qs);
        EXPECT_EQ(textAt(list, 7, 0), u"3年　2組"_qs);
        EXPECT_EQ(textAt(list, 0, 2), u"No,"_qs);
        EXPECT_EQ(textAt(list, 1, 3), u"青木一郎"_qs);
        EXPECT_EQ(textAt(list, 0, 4), u"3"_qs) << "the transferred pupil leaves no row";
        EXPECT_EQ(textAt(list, 1, 5), u"江藤四郎"_qs);
        EXPECT_EQ(textAt(list, 1, 6), QString());
        EXPECT_EQ(textAt(list, 2, 2), showCode ? u"生徒管理\r\nコード"_qs : QString());
        EXPECT_EQ(textAt(list, 2, 3), showCode ? u"S-1"_qs : QString());
        ASSERT_NE(list.cellAt(2, 3), nullptr) << "the column keeps its grid";
        EXPECT_EQ(lineBelow(list, 2, 3), kBorderThin);
        EXPECT_EQ(lineBelow(list, 0, 2), kBorderThick) << "under the headings";
        EXPECT_EQ(lineBelow(list, 0, 7), kBorderThick) << "every fifth pupil";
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
    tests::runTool(u"pdftoppm"_qs, {u"-r"_qs, u"96"_qs, u"-png"_qs, u"-singlefile"_qs, pdf,
                                    tests::testOutputFolder(QStringLiteral("reports_engine")) + u"/name-list-pdf"_qs});
    const QString text = tests::pdfText(pdf);
    for (const QString& expected : {u"児童名簿"_qs, u"3年"_qs, u"2組"_qs, u"青木一郎"_qs, u"上田三郎"_qs, u"S-4"_qs}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_FALSE(text.contains(u"井上二郎"_qs));
}

TEST_F(NameList, SavedAsAWorkbookThatTheOfficeProgramReads) {
    ASSERT_FALSE(tests::requiredTool(u"soffice"_qs).isEmpty());
    tests::ScriptedPrompter prompts;
    const QString path = tests::testOutputFolder(QStringLiteral("reports_engine")) + u"/児童名簿(3年2組).xls"_qs;
    QFile::remove(path);
    prompts.answerFile(path);
    ASSERT_TRUE(output->SaveWorkbook(roster.contents(false), u"児童名簿(3年2組).xls"_qs));
    EXPECT_EQ(prompts.fileQuestions().front().fileName, u"児童名簿(3年2組).xls"_qs);
    const QStringList csv = tests::convertWithOffice(path, tests::kCsvPerSheetFilter, m_program.path());
    ASSERT_EQ(csv.size(), 1);
    const std::vector<QStringList> rows = tests::readWithPythonCsv(csv.front());
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0].value(0), u"児童名簿"_qs);
    EXPECT_EQ(rows[0].value(7), u"3年　2組"_qs);
    EXPECT_EQ(rows[3].mid(0, 2), (QStringList{u"1"_qs, u"青木一郎"_qs}));
    EXPECT_EQ(rows[4].mid(0, 2), (QStringList{u"3"_qs, u"上田三郎"_qs}));
}

}  // namespace
