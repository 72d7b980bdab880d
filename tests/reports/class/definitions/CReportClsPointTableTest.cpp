// The grade list's page: cells, merges and frames of the form for classes of 12, 30 and 50 pupils, against a plan
// worked out by hand.

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "reports/class/definitions/CReportClsPointTable.h"
#include "reports/engine/CExReport.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/TestOutput.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

// 国語 (four viewpoints), 算数 (関意態, 知識 and one without a short name) and 生活, not taught in the grade: eight
// viewpoint columns 2-9, the counts in 10 and 11.
constexpr int kT1 = 10;
constexpr int kT2 = 11;
constexpr int kKnowledgeColumn = 7;
constexpr int kUnusedColumn = 9;

_stPointTableData ClassOf(int pupils, int markStyle = kMarkStyleCircleDot) {
    _stPointTableData d;
    d.heading = u"3年1組　1学期　担任：担任 太郎"_qs;
    d.markStyle = markStyle;
    for (int i = 0; i < pupils; ++i) {
        d.pupils.push_back({100 + i, i + 1, u"児童%1"_qs.arg(i + 1), i == 8});
    }
    d.subjects = {
        {{{u"関意態"_qs, 101}, {u"話・聞"_qs, 102}, {u"言語"_qs, 105}, {u"字"_qs, 111}}, u"国語"_qs, 10, true},
        {{{u"関意態"_qs, 301}, {u"知識"_qs, 302}, {u"独自"_qs, 399}}, u"算数"_qs, 30, true},
        {{{u"関心"_qs, 481}}, u"生活"_qs, 48, false},
    };
    return d;
}

// 知識 for the first eight pupils: three in the first step, five in the second. The transferred ninth pupil has a
// third-step grade that must not count; the others have none.
PointTableGrades GradesOf(int pupils) {
    PointTableGrades g;
    for (int i = 0; i < std::min(pupils, 9); ++i) {
        g[100 + i] = {{101, -1}, {302, i < 3 ? 0 : i < 8 ? 1 : 2}};
    }
    return g;
}

class CReportClsPointTableTest : public ::testing::Test {
protected:
    void build(int pupils, int markStyle = kMarkStyleCircleDot) {
        control.resize(900, 600);
        definition.data() = ClassOf(pupils, markStyle);
        definition.grades() = GradesOf(pupils);
        control.book()->InsertPage(0);
        definition.BuildPage(0);
    }
    CReportPage& page() { return *definition.book()->pageAt(0); }
    const CReportCell* cell(int c, int r) { return page().cellAt(c, r); }
    QString text(int c, int r) {
        const CReportCell* x = cell(c, r);
        return x ? x->text : u"<none>"_qs;
    }
    ColorRef background(int c, int r) {
        const CReportCell* x = cell(c, r);
        return x ? x->background : 0xDEAD;
    }
    QString span(int c, int r) {
        const CReportCell* x = cell(c, r);
        return x && x->isAnchor ? u"%1x%2"_qs.arg(x->mergeColumns).arg(x->mergeRows) : u"-"_qs;
    }
    // The line between a cell and the one below (right of) it, wherever the engine keeps it.
    int lineBelow(int c, int r) {
        const CReportCell* a = cell(c, r);
        const CReportCell* b = cell(c, r + 1);
        return a && a->borders[kEdgeBottom].style ? a->borders[kEdgeBottom].style
                                                  : (b ? b->borders[kEdgeTop].style : 0);
    }
    int lineRight(int c, int r) {
        const CReportCell* a = cell(c, r);
        const CReportCell* b = cell(c + 1, r);
        return a && a->borders[kEdgeRight].style ? a->borders[kEdgeRight].style : (b ? b->borders[kEdgeLeft].style : 0);
    }

    CExReport control;
    classcontext::CClassContext context;
    CReportBook book;
    CReportClsPointTable definition{book, ReportSourceOf(context), &control};
};

TEST_F(CReportClsPointTableTest, TwelvePupilsFillTheFormsHeadAndRows) {
    build(12);
    const QImage drawn = control.RenderView();
    saveTestPicture(drawn, u"class_reports"_qs, u"grade_list_12"_qs);
    // The counts stand clear of the list's right frame, which would otherwise read as a stroke of their last digit.
    for (const int row : {5, 9, 16}) {
        double top = 10;
        for (int r = 0; r < row; ++r) {
            top += page().rowPixels[static_cast<size_t>(r)];
        }
        const int middle = static_cast<int>(top + page().rowPixels[static_cast<size_t>(row)] / 2);
        int frame = drawn.width() - 1;
        while (frame > 0 && drawn.pixelColor(frame, middle) != QColor(Qt::black)) {
            --frame;
        }
        ASSERT_GT(frame, 0) << row;
        for (int y = middle - 4; y <= middle + 4; ++y) {
            for (const int x : {frame - 1, frame - 2}) {
                EXPECT_EQ(drawn.pixelColor(x, y), QColor(0xC0, 0xFF, 0xFF)) << "row " << row << " at " << x << "," << y;
            }
        }
    }
    EXPECT_FALSE(control.isDrawingSuspended());
    struct Expect {
        int c, r;
        QString text;
        QString span;
    };
    const Expect head[] = {
        {0, 0, u"成績一覧表"_qs, u"4x1"_qs},
        {5, 0, u"3年1組　1学期　担任：担任 太郎"_qs, u"23x1"_qs},
        {0, 2, u"番号"_qs, u"1x3"_qs},
        {1, 2, u"氏　名"_qs, u"1x3"_qs},
        {2, 2, u"教科"_qs, u"10x1"_qs},
        {2, 3, u"国語"_qs, u"4x1"_qs},
        {6, 3, u"算数"_qs, u"3x1"_qs},
        {9, 3, u"生活"_qs, u"1x1"_qs},
        {kT1, 3, u"計"_qs, u"2x1"_qs},
        // Short names; 399 has none and keeps its name.
        {2, 4, u"関"_qs, u"-"_qs},
        {4, 4, u"知"_qs, u"-"_qs},
        {5, 4, u"字"_qs, u"-"_qs},
        {7, 4, u"考"_qs, u"-"_qs},
        {8, 4, u"独自"_qs, u"-"_qs},
        {kT1, 4, u"○"_qs, u"-"_qs},
        {kT2, 4, u"×"_qs, u"-"_qs},
        // Pupils: numbers, names, grades; the transferred ninth pupil (row 13) has none; 生活 is "／" everywhere.
        {0, 5, u"1"_qs, u"-"_qs},
        {1, 5, u"児童1"_qs, u"-"_qs},
        {kKnowledgeColumn, 5, u"○"_qs, u"-"_qs},
        {kKnowledgeColumn, 8, u"・"_qs, u"-"_qs},
        {kKnowledgeColumn, 13, QString(), u"-"_qs},
        {2, 5, QString(), u"-"_qs},
        {kUnusedColumn, 5, u"／"_qs, u"-"_qs},
        {kUnusedColumn, 49, u"／"_qs, u"-"_qs},
        {kT1, 5, u"1"_qs, u"-"_qs},
        {kT2, 5, u"0"_qs, u"-"_qs},
        {kT1, 8, u"0"_qs, u"-"_qs},
        {kT1, 13, u"0"_qs, u"-"_qs},
        {0, 16, u"12"_qs, u"-"_qs},
        {0, 17, QString(), u"-"_qs},
        {kT1, 49, u"0"_qs, u"-"_qs},
        // The summary: per viewpoint, in all (T1) and the shares of 3, 5 and 0 of 8 (T2), never below 0.
        {0, 50, u"計"_qs, u"1x3"_qs},
        {1, 50, u"３ or ○"_qs, u"-"_qs},
        {1, 51, u"・"_qs, u"-"_qs},
        {1, 52, u"１ or ×"_qs, u"-"_qs},
        {kKnowledgeColumn, 50, u"3"_qs, u"-"_qs},
        {kKnowledgeColumn, 51, u"5"_qs, u"-"_qs},
        {kKnowledgeColumn, 52, u"0"_qs, u"-"_qs},
        {2, 50, u"0"_qs, u"-"_qs},
        {kT1, 50, u"3"_qs, u"-"_qs},
        {kT1, 51, u"5"_qs, u"-"_qs},
        {kT1, 52, u"0"_qs, u"-"_qs},
        // 3 and 5 of 8 pupils: 37.5 % half up, and what it leaves of 100 to the second (62.5 % would go up too).
        {kT2, 50, u"38"_qs, u"-"_qs},
        {kT2, 51, u"62"_qs, u"-"_qs},
        {kT2, 52, u"0"_qs, u"-"_qs},
    };
    for (const Expect& e : head) {
        EXPECT_EQ(text(e.c, e.r), e.text) << e.c << "," << e.r;
        EXPECT_EQ(span(e.c, e.r), e.span) << e.c << "," << e.r;
    }

    struct Colour {
        int c, r;
        ColorRef background;
    };
    const Colour colours[] = {
        {0, 0, 0x0000FF},
        {0, 3, 0xFFFFC0},
        {kKnowledgeColumn, 2, 0xFFFFC0},
        {kT1, 5, 0xFFFFC0},
        {kT1, 8, 0xC1B6FF},
        {kT2, 8, 0xFFFFC0},
        {kKnowledgeColumn, 50, 0xFFFFC0},
        {2, 50, 0xC1B6FF},
        {kT2, 50, 0xE0FFFF},
        {kT2, 52, 0xC1B6FF},
        {1, 30, 0xFFFFC0},
    };
    for (const Colour& c : colours) {
        EXPECT_EQ(background(c.c, c.r), c.background) << c.c << "," << c.r;
    }

    // Frames: heavy around the head, the pupils and the summary; every fifth pupil closes thin, the others dotted.
    struct Line {
        int c, r;
        bool below;
        int style;
    };
    const Line lines[] = {
        {0, 4, true, kBorderMedium},
        {1, 49, true, kBorderMedium},
        {kT2, 4, true, kBorderMedium},
        {kT2, 49, true, kBorderMedium},
        {kT2, 30, false, kBorderMedium},
        {1, 30, false, kBorderMedium},
        {0, 5, true, kBorderDotted},
        {0, 9, true, kBorderThin},
        {kKnowledgeColumn, 9, true, kBorderThin},
        {kKnowledgeColumn, 10, true, kBorderDotted},
        {5, 20, false, kBorderThin},
        {2, 20, false, kBorderDotted},
        {0, 20, false, kBorderDotted},
        {kT1, 50, true, kBorderDotted},
        {kT2, 52, true, kBorderMedium},
        {kUnusedColumn, 51, false, kBorderMedium},
    };
    for (const Line& l : lines) {
        EXPECT_EQ(l.below ? lineBelow(l.c, l.r) : lineRight(l.c, l.r), l.style)
            << l.c << "," << l.r << (l.below ? " below" : " right");
    }

    // Sizes, titles and the breaks by which the printed sheets split.
    EXPECT_DOUBLE_EQ(page().rowHeightsMm[4], 16);
    EXPECT_DOUBLE_EQ(page().columnWidthsMm[1], 28);
    EXPECT_DOUBLE_EQ(page().columnWidthsMm[kKnowledgeColumn], 6);
    EXPECT_DOUBLE_EQ(page().columnWidthsMm[kT2], 7);
    EXPECT_EQ(page().titleColumns, 2);
    EXPECT_EQ(page().titleRows, 5);
    EXPECT_EQ(page().columnBreaks, (std::vector<int>{2, 6, 9, 10, 12}));
    ASSERT_EQ(page().rowBreaks.size(), 48u);
    EXPECT_EQ(page().rowBreaks.front(), 5);
    EXPECT_EQ(page().rowBreaks.back(), 53);
    EXPECT_EQ(cell(0, 0)->floatFlags, 9);
    EXPECT_DOUBLE_EQ(cell(5, 0)->floatPosition, 55.0);
}

TEST_F(CReportClsPointTableTest, ThirtyPupilsLeaveEmptyFormsAndFiftyGrowTheForm) {
    build(30, kMarkStyleDouble);
    saveTestPicture(control.RenderView(), u"class_reports"_qs, u"grade_list_30"_qs);
    // Rows 35 to 49 are empty forms with 0 and 0, the first on the alert colour.
    for (int row = 35; row <= 49; ++row) {
        EXPECT_EQ(text(0, row), QString()) << row;
        EXPECT_EQ(text(kT1, row), u"0"_qs) << row;
        EXPECT_EQ(text(kT2, row), u"0"_qs) << row;
        EXPECT_EQ(background(kT1, row), 0xC1B6FFu) << row;
    }
    EXPECT_EQ(text(0, 34), u"30"_qs);
    EXPECT_EQ(text(kT1, 4), u"◎"_qs);
    EXPECT_EQ(text(kT2, 4), u"△"_qs);
    EXPECT_EQ(text(1, 50), u"３ or ◎"_qs);
    EXPECT_EQ(text(1, 51), u"○"_qs);
    EXPECT_EQ(text(1, 52), u"１ or △"_qs);
    EXPECT_EQ(text(kKnowledgeColumn, 5), u"◎"_qs);

    // A class larger than the form gets a row for every pupil, and every pupil counts.
    definition.data() = ClassOf(50);
    definition.grades() = GradesOf(50);
    definition.grades()[149] = {{302, 2}};
    definition.BuildPage(0);
    EXPECT_EQ(text(0, 54), u"50"_qs);
    EXPECT_EQ(text(kKnowledgeColumn, 54), u"×"_qs);
    EXPECT_EQ(text(0, 55), u"計"_qs);
    EXPECT_EQ(text(kKnowledgeColumn, 57), u"1"_qs) << "the fiftieth pupil's third step";
    EXPECT_EQ(lineBelow(1, 54), kBorderMedium);
    EXPECT_EQ(page().rowBreaks.back(), 58);
}

TEST_F(CReportClsPointTableTest, LettersAnEmptyClassAndAListWithoutViewpoints) {
    build(12, kMarkStyleLetters);
    EXPECT_EQ(text(kKnowledgeColumn, 5), u"A"_qs);
    EXPECT_EQ(text(1, 50), u"３ or A"_qs);

    // Without pupils nothing is drawn and the page is left as it was.
    definition.data().pupils.clear();
    EXPECT_EQ(definition.BuildPage(0), 0);
    EXPECT_TRUE(control.isDrawingSuspended());
    EXPECT_EQ(text(kKnowledgeColumn, 5), u"A"_qs);

    // Without viewpoints the pupils' counts and the summary share one column plan: the counts in 2 and 3.
    definition.data() = ClassOf(3);
    definition.data().subjects.clear();
    definition.BuildPage(0);
    EXPECT_FALSE(control.isDrawingSuspended());
    EXPECT_EQ(text(2, 5), u"0"_qs);
    EXPECT_EQ(text(3, 5), u"0"_qs);
    EXPECT_EQ(text(2, 50), u"0"_qs) << "the totals stand under the pupils' counts";
    EXPECT_EQ(text(3, 50), u"0"_qs);
    EXPECT_EQ(text(4, 50), u"<none>"_qs);
}

// What a tool or a test gives a definition in place of a screen: page 0 is built on request, nothing is shown.
struct WindowlessOwner final : ReportOwner {
    explicit WindowlessOwner(CReportBase& definition) : definition(definition) {}
    int BuildReportPage(int page) override { return page == 0 && definition.BuildPage(0) == 0 ? 0 : 1; }
    CReportBase& definition;
};

struct OneSheetHost final : ReportHost {
    int PrintCopies() const override { return 1; }
    int CurrentSheet() const override { return 0; }
    void PrintingEnded() override {}
};

TEST(PointTableWithoutAWindow, FillsABookThatGoesToPaperAndToAWorkbook) {
    ASSERT_EQ(app::GetMainFrame(), nullptr);
    ASSERT_TRUE(QApplication::topLevelWidgets().isEmpty());
    InstalledPdfPrinter paper;
    NoticeRecorder notices;
    classcontext::CClassContext context;
    CReportBook book;
    CReportClsPointTable definition(book, ReportSourceOf(context));
    definition.data() = ClassOf(12);
    definition.grades() = GradesOf(12);
    book.InsertPage(0);
    ASSERT_EQ(definition.BuildPage(0), 0);
    ASSERT_NE(book.pageAt(0)->cellAt(1, 6), nullptr);

    BookPrinter printer;
    WindowlessOwner owner(definition);
    OneSheetHost host;
    printer.SetOwner(&owner);
    printer.SetHost(&host);
    printer.SetBook(&book, kPageView, kPortrait);
    printer.SetCurrentPage(0, false);
    printer.SetMargins(-1, -1, -1, -1);
    const int sheets = printer.Paginate();
    ASSERT_GE(sheets, 1);
    for (int s = 0; s < sheets; ++s) {
        book.printItems.push_back({0, s, sheets, s + 1});
    }
    ASSERT_EQ(printer.PrintJob(), 1);
    ASSERT_EQ(paper.system.jobFiles().size(), 1u);
    keepOutput(paper.system.jobFiles().front(), u"grade_list_without_window.pdf"_qs);
    const QString text = pdfText(paper.system.jobFiles().front());
    EXPECT_TRUE(text.contains(u"3年1組"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"児童12"_qs)) << text.toStdString();

    const QString output = testOutputFolder(u"class_reports"_qs);
    const QString workbook = output + u"/grade_list_without_window.xls"_qs;
    QFile::remove(workbook);
    book.ClearOutputPages();
    book.AddOutputPage(0);
    ASSERT_EQ(printer.ExportXls(workbook, 0), 1) << notices.texts().join(u'\n').toStdString();
    const QStringList sheetFiles = convertWithOffice(workbook, kCsvPerSheetFilter, output);
    ASSERT_EQ(sheetFiles.size(), 1);
    const std::vector<QStringList> rows = readWithPythonCsv(sheetFiles.front());
    QStringList cells;
    for (const QStringList& row : rows) {
        cells += row;
    }
    EXPECT_TRUE(cells.contains(u"児童12"_qs)) << cells.join(u'|').toStdString();
    EXPECT_TRUE(notices.texts().isEmpty()) << notices.texts().join(u'\n').toStdString();
    printer.SetOwner(nullptr);
    printer.SetHost(nullptr);
    printer.SetBook(nullptr, kPageView, kPortrait);
}

// The shares of the steps add up to 100: the first two are their pupils over the class's rounded half up, the third
// what they leave; where the two halves went up together the second gives the point back, so no share falls below 0.
TEST(PointTableSharesTest, TheSharesRoundHalfUpAndAddUpTo100) {
    struct Case {
        std::array<int, 3> totals;
        std::array<int, 3> shares;
    };
    const Case cases[] = {
        {{3, 5, 0}, {38, 62, 0}},  {{1, 1, 1}, {33, 33, 34}}, {{0, 0, 0}, {0, 0, 0}},    {{0, 0, 7}, {0, 0, 100}},
        {{1, 1, 0}, {50, 50, 0}},  {{2, 1, 5}, {25, 13, 62}}, {{13, 0, 0}, {100, 0, 0}}, {{1, 6, 0}, {14, 86, 0}},
        {{1, 2, 5}, {13, 25, 62}}, {{5, 3, 0}, {63, 37, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CReportClsPointTable::StepPercentages(c.totals), c.shares)
            << c.totals[0] << "," << c.totals[1] << "," << c.totals[2];
    }
}

}  // namespace
}  // namespace tests
