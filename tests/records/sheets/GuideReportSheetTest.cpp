// The guidance-record sheet of a 算数 class worked out by hand: 知識 40 of 50 (80 %: A) and 思考 25 of 50 (50 %: C)
// in term 1 and the year, thresholds A 80 and B 60, three evaluation levels, three terms.
//   year points A 3 + C 1 = 4 over 2 → 2.0 on three grade levels (grade 2), 2 × 5 / 3 = 3.33 on five (grade 3).

#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "records/data/CDbIndividualRecord.h"
#include "records/data/TermViewpointComputation.h"
#include "records/sheets/CRepGuideReport.h"
#include "records/sheets/PupilSheetOwner.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/CExReport.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <set>

namespace tests {
namespace {

// Opens a fixture class with one 算数 unit, has the guidance sheet write a pupil's page into a
// report book, and checks the page by reading its cells back by column and row. Each test calls
// open() first, which loads the term results, subjects and grades from the context before the
// sheet is built on them. ShowPupil() then fills the page, and text() reads from the page the
// sheet is currently on. The sheet works on the fixture's own members, so a test can change the
// subjects, ticked codes or settings and show the pupil again.
constexpr int kMaths = 30;
// Of the fixture's roster: 青木 (1) holds the scores, 上野 (3) nothing.
constexpr int kAoki = 0;
// These are pupil ids counted from 0, so 上野 with number 3 has id 2.
constexpr int kUeno = 2;
const QString K1 = u"K1"_qs;

struct TickedSubjects : records::PupilSheetOwner {
    std::set<int> codes;
    bool IsSubjectSelected(int code) const override { return codes.count(code) > 0; }
    int CountSelectedSubjects() const override { return static_cast<int>(codes.size()); }
};

class GuideReportSheetTest : public OpenClassTest {
protected:
    // The unit caches live outside the fixture, so they are emptied before a class is opened, or
    // units of an earlier test could be read here.
    void SetUp() override {
        OpenClassTest::SetUp();
        subjectdata::ClearUnitDataCaches();
        records::InstallTermViewpointComputation();
    }
    // The sheet goes first because it was built on the report and the grades, and the base class
    // is torn down last because the grades were built on its context.
    void TearDown() override {
        sheet.reset();
        report.reset();
        grades.reset();
        // An empty function takes the place of the one SetUp() installed, so later tests don't
        // inherit it.
        classdata::InstallTermViewpointComputation({});
        subjectdata::ClearUnitDataCaches();
        OpenClassTest::TearDown();
    }

    void open(const QString& manualGrades = {}) {
        FixtureClassOptions o;
        o.unitsMarkedEntered = true;
        o.extraUnitRows = UnitRow(K1, kMaths, 11, 1, 4);
        o.extraCriteriaRows =
            CriteriaRow(K1, 302, 1, u"知識"_qs, kMaths, 50) + CriteriaRow(K1, 303, 2, u"思考"_qs, kMaths, 50);
        o.extraViewpointKindRows =
            ViewpointKindRow(302, u"知識"_qs, kMaths) + ViewpointKindRow(303, u"思考"_qs, kMaths);
        // 40 of 50 is exactly 80 %, so the A expected for 知識 also checks that a score on the
        // threshold reaches the mark.
        o.unitScoreRows = ScoreRow(0, K1, 302, 1, 40, kMaths) + ScoreRow(0, K1, 303, 2, 25, kMaths);
        // Period 1 is the first term and 0 the year. The other terms get no rows, which is why a
        // dash is expected there.
        for (const int period : {1, 0}) {
            o.termViewpointRows += TermViewpointRow(period, kMaths, 302) + TermViewpointRow(period, kMaths, 303);
        }
        // The limits run from the lowest up, and the last argument marks the selected row, so a
        // class starts with five grade levels.
        o.extraTables = FixtureTable(u"指導要録評価段階"_qs,
                                     GuideLevelRow(3, {u"1.5"_qs, u"2.5"_qs, u"0.0"_qs, u"0.0"_qs}, false) +
                                         GuideLevelRow(5, {u"1.5"_qs, u"2.5"_qs, u"3.5"_qs, u"4.5"_qs}, true)) +
                        FixtureTable(u"指導要録評定"_qs, manualGrades);
        openClass(o);
        results.Load(context.get());
        subjects = records::LoadGuideSubjectPointLists(*context);
        grades = std::make_unique<evaluation::CGuideRepEvaluationMgr>(context.get());
        grades->LoadLevels();
        grades->LoadGrades();
        report = std::make_unique<reports::CExReport>();
        report->resize(900, 700);
        owner.codes = {kMaths};
        sheet = std::make_unique<records::CRepGuideReport>(book, reports::ReportSourceOf(*context), report.get(), owner,
                                                           *grades);
        // The sheet gets addresses, so a test that assigns new contents to subjects needs no
        // second call.
        sheet->SetResults(&results);
        sheet->SetSubjects(&subjects);
    }

    // A missing page or cell gives an empty string, so this can't tell a missing cell from a blank
    // one.
    QString text(int column, int row) {
        const reports::CReportPage* page = book.pageAt(sheet->currentPage());
        const reports::CReportCell* cell = page ? page->cellAt(column, row) : nullptr;
        return cell ? cell->text : QString();
    }

    classdata::CTermViewpointResults results;
    std::vector<subjectdata::_stIndSubjectPointList> subjects;
    std::unique_ptr<evaluation::CGuideRepEvaluationMgr> grades;
    // Declared before the sheet, and so destroyed after it, as the sheet is built on the book.
    reports::CReportBook book;
    std::unique_ptr<reports::CExReport> report;
    TickedSubjects owner;
    std::unique_ptr<records::CRepGuideReport> sheet;
};

TEST_F(GuideReportSheetTest, MarksAndTheGradeOfTheYearMarks) {
    open();
    sheet->ShowPupil(kAoki, 5);
    EXPECT_EQ(text(0, 0), u"2019 年度指導要録記入資料"_qs);
    EXPECT_TRUE(text(0, 1).startsWith(u"3年 1組 1番 "_qs)) << text(0, 1).toStdString();
    EXPECT_EQ(text(1, 7), u"算　数"_qs);
    ASSERT_EQ(sheet->viewpointRows().count(302), 1u);
    const int knowledge = sheet->viewpointRows().at(302);
    const int thinking = sheet->viewpointRows().at(303);
    EXPECT_EQ(text(2, knowledge), u"知識"_qs);
    EXPECT_EQ((QStringList{text(4, knowledge), text(5, knowledge), text(7, knowledge)}),
              (QStringList{u"A"_qs, u"-"_qs, u"A"_qs}));
    EXPECT_EQ(text(7, thinking), u"C"_qs);
    // 3.33 lies between the limits 2.5 and 3.5, hence grade 3.
    EXPECT_EQ(text(8, 7), u"3"_qs) << "3.33 on five grade levels";

    saveTestPicture(report->grab().toImage(), u"records_sheets"_qs, u"guide-sheet"_qs);

    // The threshold panel of three levels regrades the shown page and makes three the class's choice.
    EXPECT_TRUE(sheet->UpdateGrades(3));
    // Read without another ShowPupil(), so UpdateGrades() itself must have rewritten the cell: 2.0
    // lies between 1.5 and 2.5, grade 2.
    EXPECT_EQ(text(8, 7), u"2"_qs);
    // The stored rows list the limits from the highest down, and the sixth field is the selection,
    // which has moved from five levels to three.
    EXPECT_EQ(loadedRows(u"指導要録評価段階"_qs),
              (QStringList{u"3,0.0,0.0,2.5,1.5,1|3"_qs, u"5,4.5,3.5,2.5,1.5,0|5"_qs}))
        << "three levels selected";
}

// Bold slots are the engine's bit 1 and the normal ones take no bit; the title and the heading keep to the left edge
// of every printed sheet, the pupil line to its right edge.
TEST_F(GuideReportSheetTest, FontsAndHeaderPositionsAsTheEngineReadsThem) {
    open();
    sheet->ShowPupil(kAoki, 5);
    std::vector<int> styles;
    // Slot 6 is not checked, so the two zeros expected below belong to slots 8 and 9.
    for (const int slot : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}) {
        styles.push_back(book.fontSlots[static_cast<size_t>(slot)].style);
    }
    EXPECT_EQ(styles, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1}));
    const reports::CReportPage& page = *book.pageAt(sheet->currentPage());
    std::vector<int> kinds;
    for (const int row : {0, 1, 2}) {
        const reports::CReportCell* cell = page.cellAt(0, row);
        // -1 keeps a missing cell apart from one without flags.
        kinds.push_back(cell ? cell->floatFlags : -1);
    }
    EXPECT_EQ(kinds, (std::vector<int>{8, 10, 8}));
}

TEST_F(GuideReportSheetTest, AManualYearGradeWinsOnTheBuiltPage) {
    // The scores alone would give grade 3, so a 5 can only come from this manual row.
    open(GuideGradeRow(kMaths, 0, 0, 5));
    sheet->ShowPupil(kAoki, 5);
    EXPECT_EQ(text(8, 7), u"5"_qs);
    sheet->ShowPupil(kUeno, 5);
    EXPECT_EQ(text(7, 7), u"-"_qs) << "a pupil without results";
    EXPECT_EQ(text(8, 7), u"-"_qs);
}

TEST_F(GuideReportSheetTest, LanguageViewpointsFollowTheMergeAndLowGradesGetNoGrade) {
    open();
    subjects = {{10, u"国語"_qs, {{102, u"話・聞"_qs}, {105, u"言語"_qs}, {151, u"漢字"_qs}, {152, u"言葉"_qs}}}};
    owner.codes = {10};
    struct Case {
        bool merged;
        std::vector<int> shown;
    };
    // 105 stands in for 151 and 152 when merged. The same sheet serves both passes, so a row left
    // over from the first would fail the second.
    for (const Case& c : {Case{true, {102, 105}}, Case{false, {102, 151, 152}}}) {
        context->applicationState().languageAndKanji = c.merged;
        sheet->ShowPupil(kAoki, 5);
        std::vector<int> shown;
        for (const auto& [code, row] : sheet->viewpointRows()) {
            shown.push_back(code);
        }
        EXPECT_EQ(shown, c.shown) << "merged " << c.merged;
        EXPECT_EQ(text(1, 7), u"国　語"_qs);
    }

    // The fixture's class is in the third grade, and the change shows once the page is built
    // again.
    context->screen().classSetting.grade = 2;
    sheet->ShowPupil(kAoki, 5);
    // The cell is fetched directly because text() would return an empty string for a missing cell
    // too.
    const reports::CReportCell* grade = book.pageAt(0)->cellAt(8, 7);
    ASSERT_NE(grade, nullptr);
    EXPECT_TRUE(grade->text.isEmpty()) << "no grades below the third grade";
    // The blank grade cell must still carry a line on its rising edge.
    EXPECT_NE(grade->borders[reports::kEdgeRising].style, 0);
}

}  // namespace
}  // namespace tests
