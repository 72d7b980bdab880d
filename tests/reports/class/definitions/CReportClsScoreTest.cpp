// The class score list's sheet, built from records made here: headings, merges, frames and the cells of every
// pupil in both layouts.

#include "classcontext/CClassContext.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "reports/book/CReportPage.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/engine/CExReport.h"
#include "tests/support/TestOutput.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;
using reports::classdefinitions::CReportClsScore;

constexpr int kHeavy = kBorderThick;
constexpr int kThin = kBorderThin;

// 国語 with the attitude, 話・聞, 漢字, 言葉 and the grade; 算数 with the attitude, 知識 and the grade; a hidden 音楽.
ScoreListLayout Layout(bool across) {
    ScoreListLayout layout;
    // Each subject lists its columns as heading and code, then its own name and code. 音楽 alone
    // sets the last value to false, and the across test expects no columns for it, so anything
    // drawn after 算数 would move if it were not skipped.
    layout.subjects = {
        {{{u"関意態"_qs, 101}, {u"話・聞"_qs, 102}, {u"漢字"_qs, 151}, {u"言葉"_qs, 152}, {u"評定"_qs, 999}},
         u"国語"_qs,
         10},
        {{{u"関意態"_qs, 301}, {u"知識"_qs, 302}, {u"評定"_qs, 999}}, u"算数"_qs, 30},
        {{{u"関意態"_qs, 601}, {u"評定"_qs, 999}}, u"音楽"_qs, 60, false},
    };
    // One entry per period, the year last. The Sheet constructor sizes each pupil's period blocks
    // by this list.
    layout.periodInitials = {u"1"_qs, u"2"_qs, u"3"_qs, u"年"_qs};
    layout.viewpointsOnTop = across;
    // Three levels give the tally three lines, headed 3 down to 1.
    layout.gradeLevels = 3;
    return layout;
}

// Pupil k: 国語 ◎ (A), "100", k, "85", grade; 算数 ○ (B), "7", grade; each period's grade is its index + 1 (the year
// 3), the current period's grade that of the first term.
ClsRepChildRow Pupil(int k) {
    ClsRepChildRow row;
    row.pupil = {100 + k, k + 1, u"児童%1"_qs.arg(k + 1), {}};
    const QStringList japanese = {u"◎"_qs, u"100"_qs, QString::number(k), u"85"_qs, {}};
    const QStringList arithmetic = {u"○"_qs, u"7"_qs, {}};
    // The blocks stand in the order of the layout's subjects, so index 1 is 算数. The hidden 音楽 gets
    // a block too, with the texts of 算数.
    for (const QStringList* texts : {&japanese, &arithmetic, &arithmetic}) {
        ScoreListSubjectBlock block;
        for (int period = 0; period < 4; ++period) {
            ScoreListPeriodBlock b;
            for (const QString& t : *texts) {
                // The last value is the level of the mark: 0 for ◎, 1 for ○ and -1 for a text that
                // is no mark. The colour is chosen by this value and not by the text.
                b.cells.push_back({t, 0, true, t == u"◎" ? 0 : t == u"○" ? 1 : -1});
            }
            b.grade = QString::number(std::min(period + 1, 3));
            block.periods.push_back(b);
        }
        block.currentGrade = u"1"_qs;
        row.subjects.push_back(block);
    }
    // Runs from grade 3 down to grade 1: both visible subjects have the current grade 1, hence 2
    // in the last place. The tally is given here as text and must be changed together with the
    // grades above.
    row.gradeTally = {u"0"_qs, u"0"_qs, u"2"_qs};
    return row;
}

// A report with all it refers to. The members are destroyed in reverse order, so the report goes
// first, while the book, control, manager and context it was given still exist; keep it declared
// last.
struct Sheet {
    classcontext::CClassContext context;
    evaluation::CGuideRepEvaluationMgr manager{&context};
    CExReport control;
    CReportBook book;
    std::unique_ptr<CReportClsScore> report;

    // The current position counts from 0, and a position equal to the number of terms means the
    // year: 3 of 3 terms, or 2 of 2.
    Sheet(int pupils, bool across, int grade = 3, int terms = 3, int current = 0) {
        context.screen().header.grade = grade;
        context.screen().header.className = u"2"_qs;
        context.screen().header.teacherName = u"担任 太郎"_qs;
        context.screen().header.termDivision = terms;
        context.screen().setCurrentTermPosition(current);
        manager.SetMarkTexts({u"◎"_qs, u"○"_qs, u"△"_qs, u"▲"_qs, u"×"_qs});
        control.resize(900, 600);
        report = std::make_unique<CReportClsScore>(book, reports::ReportSourceOf(context), &control, &manager);
        // The layout has to be in place before the pupils are added, as the loop below reads its
        // number of periods.
        report->layout() = Layout(across);
        if (terms == 2) {
            report->layout().periodInitials = {u"前"_qs, u"後"_qs, u"年"_qs};
        }
        for (int k = 0; k < pupils; ++k) {
            ClsRepChildRow row = Pupil(k);
            for (ScoreListSubjectBlock& b : row.subjects) {
                // Two terms leave three periods, so the four blocks from Pupil are cut to three;
                // with three terms the size stays at four.
                b.periods.resize(report->layout().periodInitials.size(), b.periods.front());
                for (size_t i = 0; i < b.periods.size(); ++i) {
                    // Numbers the grades anew so that every period has a different one, the year
                    // included: 4 with three terms, 3 with two. A row that took its grade from the
                    // wrong period would then show.
                    b.periods[i].grade = QString::number(i + 1);
                }
            }
            report->rows().rows.push_back(row);
        }
        report->rows().orderCaption = u"表示順：出席番号順"_qs;
        report->flags().showGradeTally = true;
    }
    int build() { return report->BuildPage(0); }
    // Reads what the report has drawn, so build() comes first; text(), at() and line() all go
    // through here.
    CReportPage& page() const { return *report->book()->pageAt(0); }
    // A missing cell reads as an empty text, so expecting QString() does not tell a blank cell
    // from one that was never made.
    QString text(int column, int row) const {
        const CReportCell* c = page().cellAt(column, row);
        return c ? c->text : QString();
    }
    // For cells that must exist: a missing one throws, which gtest reports as a failure of that
    // test instead of a crash on a null pointer.
    const CReportCell& at(int column, int row) const {
        const CReportCell* c = page().cellAt(column, row);
        if (!c) {
            throw std::runtime_error("no cell");
        }
        return *c;
    }
    // The line on that side of the cell, wherever the control keeps it (on the cell or on its neighbour).
    int line(int column, int row, BorderEdge edge) const {
        const auto style = [this](int c, int r, BorderEdge e) {
            const CReportCell* cell = page().cellAt(c, r);
            return cell ? cell->borders[e].style : 0;
        };
        // An edge shared by two cells may be set on either, so the larger style of the two counts
        // and a missing cell counts as 0. A diagonal such as kEdgeRising belongs to one cell and
        // is read from it alone.
        switch (edge) {
            case kEdgeRight:
                return std::max(style(column, row, edge), style(column + 1, row, kEdgeLeft));
            case kEdgeLeft:
                return std::max(style(column, row, edge), style(column - 1, row, kEdgeRight));
            case kEdgeBottom:
                return std::max(style(column, row, edge), style(column, row + 1, kEdgeTop));
            case kEdgeTop:
                return std::max(style(column, row, edge), style(column, row - 1, kEdgeBottom));
            default:
                return style(column, row, edge);
        }
    }
};

TEST(CReportClsScoreTest, AcrossLayoutOfTwelvePupils) {
    Sheet s(12, true);
    s.build();
    EXPECT_FALSE(s.control.isDrawingSuspended());
    EXPECT_EQ(s.text(0, 0), u"児童成績一覧表"_qs);
    EXPECT_EQ(s.at(0, 0).mergeColumns, 2);
    EXPECT_EQ(s.text(7, 0), u"3年2組　担任：担任 太郎"_qs);
    // Columns 7 to 29, so the heading ends at the sheet's right edge, the last column break of 30.
    EXPECT_EQ(s.at(7, 0).mergeColumns, 23);
    EXPECT_EQ(s.text(2, 0), u"＜１学期＞"_qs);
    EXPECT_EQ(s.text(2, 1), u"表示順：出席番号順"_qs);
    EXPECT_EQ(s.text(0, 2), u"氏名"_qs);
    // The pupils' values therefore begin at column 2, row 4.
    EXPECT_EQ(s.page().titleColumns, 2);
    EXPECT_EQ(s.page().titleRows, 4);

    // 国語's five columns, 算数's three, the hidden 音楽 none, then the tally's three.
    EXPECT_EQ(s.text(2, 2), u"国語"_qs);
    EXPECT_EQ(s.at(2, 2).mergeColumns, 5);
    EXPECT_EQ(s.text(4, 3), u"漢字"_qs);
    EXPECT_EQ(s.text(7, 2), u"算数"_qs);
    EXPECT_EQ(s.at(7, 2).mergeColumns, 3);
    EXPECT_EQ(s.text(10, 2), u"評定集計"_qs);
    EXPECT_EQ(s.text(10, 3), u"3"_qs);
    EXPECT_EQ(s.text(12, 3), u"1"_qs);
    // Two columns for number and name, then 2 + 5 = 7, 7 + 3 = 10 and 10 + 3 = 13. The columns
    // from 13 up to 30 are empty and fill the sheet.
    EXPECT_EQ(s.page().columnBreaks, (std::vector<int>{2, 7, 10, 13, 30}));

    // One row per pupil in the first term: number, name, the cells and the tally.
    for (int k = 0; k < 12; ++k) {
        const int row = 4 + k;
        SCOPED_TRACE(k);
        EXPECT_EQ(s.text(0, row), QString::number(k + 1));
        EXPECT_EQ(s.text(1, row), u"児童%1"_qs.arg(k + 1));
        EXPECT_EQ(s.text(2, row), u"◎"_qs);
        EXPECT_EQ(s.text(4, row), QString::number(k));
        EXPECT_EQ(s.text(6, row), u"1"_qs);
        EXPECT_EQ(s.text(12, row), u"2"_qs);
    }
    // Four heading rows and twelve pupils.
    EXPECT_EQ(s.page().rowBreaks.back(), 16);
    // The value styles: a mark in its level's colour, three characters small, other numbers plain.
    EXPECT_EQ(s.at(2, 4).fontSlot, 14);
    // Colours hold red in the lowest byte, so 0x0000FF is the red of level 0 and 0x008000 the
    // green of level 1.
    EXPECT_EQ(s.at(2, 4).textColour, 0x0000FFu);
    EXPECT_EQ(s.at(7, 4).textColour, 0x008000u);
    EXPECT_EQ(s.at(3, 4).fontSlot, 9);
    EXPECT_EQ(s.at(5, 4).fontSlot, 12);
    // Frames: the last pupil's bottom and each subject's right edge are heavy, inner lines thin.
    EXPECT_EQ(s.line(3, 15, kEdgeBottom), kHeavy);
    EXPECT_EQ(s.line(6, 4, kEdgeRight), kHeavy);
    EXPECT_EQ(s.line(3, 4, kEdgeRight), kThin);
    EXPECT_EQ(s.line(0, 4, kEdgeLeft), kHeavy);
    // Column 10 is the tally's first, so this is also the right edge of 算数.
    EXPECT_EQ(s.line(10, 4, kEdgeLeft), kHeavy);

    const QImage picture = s.control.RenderView();
    // Only checks that a picture was saved; its look is not compared with anything.
    EXPECT_FALSE(saveTestPicture(picture, u"class_reports"_qs, u"score_list_across"_qs).isEmpty());
}

// A class may show two levels by one symbol, or a level by the letter of another: each mark keeps its level's colour.
TEST(CReportClsScoreTest, AMarkTakesTheColourOfItsLevelWhateverItsSymbol) {
    // In each case with a mark, looking the text up among the symbols would give the wrong level:
    // ○ would be found first at level 0 though the cell says 1, and D first at level 2 though it
    // says 3. Level -1 stays black.
    const struct {
        const char* name;
        std::array<QString, 5> symbols;
        ScoreListCell cell;
        ColorRef colour;
    } cases[] = {
        {"A and B shown alike", {u"○"_qs, u"○"_qs, u"△"_qs, u"D"_qs, u"E"_qs}, {u"○"_qs, 0, true, 1}, 0x008000},
        {"C shown as D", {u"A"_qs, u"B"_qs, u"D"_qs, u"D"_qs, u"E"_qs}, {u"D"_qs, 0, true, 3}, 0x802EAB},
        {"A and B swapped", {u"B"_qs, u"A"_qs, u"C"_qs, u"D"_qs, u"E"_qs}, {u"A"_qs, 0, true, 1}, 0x008000},
        {"a number", {u"○"_qs, u"○"_qs, u"△"_qs, u"D"_qs, u"E"_qs}, {u"7"_qs, 0, true, -1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s(1, true);
        // Replaces the symbols set by the constructor, and has to come before the build.
        s.manager.SetMarkTexts(c.symbols);
        // 算数's attitude in the first term.
        s.report->rows().rows[0].subjects[1].periods[0].cells[0] = c.cell;
        s.build();
        EXPECT_EQ(s.text(7, 4), c.cell.text);
        EXPECT_EQ(s.at(7, 4).textColour, c.colour);
    }
}

TEST(CReportClsScoreTest, MergedLanguageLeavesKanjiAndWordsOut) {
    Sheet s(3, true);
    s.report->flags().mergeLanguage = true;
    s.build();
    // 漢字 and 言葉 drop out, which leaves three of five columns and moves 算数 from column 7 to 5. The
    // record still holds all five cells, so the values must be skipped along with their headings:
    // otherwise column 4 would show the first pupil's 漢字 value, 0, instead of the grade.
    EXPECT_EQ(s.at(2, 2).mergeColumns, 3);
    EXPECT_EQ(s.text(3, 3), u"話・聞"_qs);
    EXPECT_EQ(s.text(4, 3), u"評定"_qs);
    EXPECT_EQ(s.text(5, 2), u"算数"_qs);
    EXPECT_EQ(s.text(3, 4), u"100"_qs);
    EXPECT_EQ(s.text(4, 4), u"1"_qs);
}

TEST(CReportClsScoreTest, TheYearShowsEveryPeriodWithItsOwnGrade) {
    const struct {
        int terms;
        const char16_t* label;
    } cases[] = {{3, u"＜年間＞"}, {2, u"＜年間＞"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terms);
        Sheet s(2, true, 3, c.terms, c.terms);
        s.build();
        EXPECT_EQ(s.text(2, 0), QString::fromUtf16(c.label));
        // One row for each term and one for the year, so the second pupil starts at row 8 with
        // three terms and at row 7 with two.
        const int rowsPerPupil = c.terms + 1;
        // Each period's row shows its own grade, the number and name stand in the first only.
        for (int i = 0; i < rowsPerPupil; ++i) {
            EXPECT_EQ(s.text(6, 4 + i), QString::number(i + 1));
        }
        EXPECT_EQ(s.text(0, 4 + rowsPerPupil), u"2"_qs);
        EXPECT_EQ(s.text(0, 5), QString());
    }
    // A term shows its row alone.
    Sheet term(2, true, 3, 2, 1);
    term.build();
    EXPECT_EQ(term.text(2, 0), u"＜後期＞"_qs);
    // The grade of the second period, although the record's current grade is 1: a term's row takes
    // its grade from its own period block.
    EXPECT_EQ(term.text(6, 4), u"2"_qs);
    EXPECT_EQ(term.text(0, 5), u"2"_qs);
}

TEST(CReportClsScoreTest, DownLayoutOfThirtyPupils) {
    Sheet s(30, false);
    s.build();
    EXPECT_EQ(s.at(0, 0).mergeColumns, 4);
    EXPECT_EQ(s.text(9, 0), u"3年2組　担任：担任 太郎"_qs);
    EXPECT_EQ(s.at(9, 0).mergeColumns, 17);
    EXPECT_EQ(s.text(0, 4), u"国語"_qs);
    EXPECT_EQ(s.at(0, 4).mergeRows, 5);
    EXPECT_EQ(s.text(1, 9), u"関意態"_qs);
    EXPECT_EQ(s.text(0, 12), u"評定集計"_qs);
    // The across layout turned on its side: 国語 has rows 4 to 8, 算数 9 to 11 and the tally 12 to 14.
    EXPECT_EQ(s.page().rowBreaks, (std::vector<int>{4, 9, 12, 15}));
    for (int k = 0; k < 30; ++k) {
        const int column = 2 + k;
        SCOPED_TRACE(k);
        EXPECT_EQ(s.text(column, 2), QString::number(k + 1));
        EXPECT_EQ(s.text(column, 3), u"児童%1"_qs.arg(k + 1));
        EXPECT_EQ(s.text(column, 5), u"100"_qs);
        EXPECT_EQ(s.text(column, 8), u"1"_qs);
        EXPECT_EQ(s.text(column, 14), u"2"_qs);
    }
    EXPECT_EQ(s.line(2, 4, kEdgeLeft), kHeavy);
    // Column 31 is the last pupil's, 2 + 30 - 1.
    EXPECT_EQ(s.line(31, 4, kEdgeRight), kHeavy);
    EXPECT_EQ(s.line(10, 8, kEdgeBottom), kHeavy);
    EXPECT_EQ(s.line(10, 5, kEdgeBottom), kThin);
    EXPECT_DOUBLE_EQ(s.page().columnWidthsMm[0], 9.0);
    // Thirty pupils reach past the width that smaller classes are filled up to, so no empty
    // columns follow.
    EXPECT_EQ(s.page().columnBreaks.back(), 32);
    const QImage picture = s.control.RenderView();
    EXPECT_FALSE(saveTestPicture(picture, u"class_reports"_qs, u"score_list_down"_qs).isEmpty());
}

TEST(CReportClsScoreTest, DownLayoutFillsTheSheetFewerColumnsOnPaper) {
    Sheet s(12, false);
    s.build();
    // Pupils in columns 2 to 13, empty columns to 26 on screen.
    EXPECT_EQ(s.page().columnBreaks.back(), 27);
    EXPECT_DOUBLE_EQ(s.page().columnWidthsMm[26], 9.0);
    // The same report is built a second time. On paper the empty columns stop at 19 instead of 26,
    // and the last break shows that none are left over from the first build.
    s.report->printing = true;
    s.build();
    EXPECT_EQ(s.page().columnBreaks.back(), 20);
}

TEST(CReportClsScoreTest, FirstAndSecondGradesStrikeThroughTheGrades) {
    Sheet s(2, true, 2);
    s.build();
    // The records still hold a grade and a tally for this class; the report leaves both out by the
    // school grade in the header and draws a rising diagonal in their cells.
    EXPECT_EQ(s.text(6, 4), QString());
    EXPECT_EQ(s.line(6, 4, kEdgeRising), kThin);
    EXPECT_EQ(s.text(12, 4), QString());
    EXPECT_EQ(s.line(12, 4, kEdgeRising), kThin);
}

TEST(CReportClsScoreTest, NoPupilsLeavesTheControlBlank) {
    Sheet s(0, true);
    EXPECT_EQ(s.build(), 0);
    // Drawing stays suspended when there is nobody to list, whereas the across test finds it
    // resumed after a build with pupils.
    EXPECT_TRUE(s.control.isDrawingSuspended());
}

}  // namespace
}  // namespace tests
