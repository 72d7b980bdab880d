// The two result lists laid out from a grade total of full classes: their columns by terms and subjects, the
// pupils' ranks and rates, and 漢字 and 言葉 shown apart or together.

#include "classcontext/CClassContext.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "tests/support/FullClass.h"
#include "totals/CReportSclYearTtlClassLst.h"
#include "totals/CReportSclYearTtlCldRsltLst.h"
#include "totals/GradeRanking.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace totals {
namespace {

// Two classes of the third grade with the term division given, the first open and taking part with the second.
struct LinkedGrade {
    // Works through the folder helper and stops at the first failure. A constructor cannot return
    // a result, so the outcome is left in error, which each test must assert empty before using
    // context.
    explicit LinkedGrade(int terms) {
        QString first;
        std::vector<std::pair<QString, QString>> others;
        for (const QString& name : {u"1"_qs, u"2"_qs}) {
            tests::FullClassOptions options;
            options.className = name;
            options.termDivision = terms;
            options.pupils = 6;
            // A folder that is not ok takes the same path as a failed MakeClass, so both report
            // through lastError.
            const auto made = folder.ok() ? folder.MakeClass(options) : std::nullopt;
            if (!made) {
                error = folder.lastError();
                return;
            }
            if (first.isEmpty()) {
                first = made->archive;
            } else {
                others.emplace_back(name, made->archive);
            }
        }
        // The order matters: a failed link short-circuits the opening, and the class is opened
        // with its grade total already linked.
        if (!folder.LinkGradeTotal(first, u"1"_qs, others) || !folder.OpenClass(context, first)) {
            error = folder.lastError();
        }
    }
    // Members are destroyed in reverse order, so context goes before the folder that made its
    // archive.
    tests::FullClassFolder folder;
    classcontext::CClassContext context;
    QString error;
};

// Zero-based column and row on the book's first page. An absent cell gives an empty string, so
// comparing two results does not prove that either cell exists.
QString text(reports::CReportBook& book, int column, int row) {
    const reports::CReportCell* cell = book.GetCell(0, column, row, false);
    return cell ? cell->text : QString();
}

// Flags are set by position in kListSubjects, not by code. A code missing from that list is
// dropped silently.
GradeTotalListOptions chosen(std::initializer_list<int> codes) {
    GradeTotalListOptions o;
    for (size_t i = 0; i < kListSubjects.size(); ++i) {
        o.chosen[i] = std::find(codes.begin(), codes.end(), kListSubjects[i]) != codes.end();
    }
    o.RebuildChosenCodes();
    return o;
}

TEST(ResultListReportsTest, PupilListColumnsRanksAndOrder) {
    for (const int terms : {2, 3}) {
        LinkedGrade g(terms);
        ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
        reports::CDbClassAchievement cache(false, &g.context);
        ASSERT_EQ(cache.PrepareForGradeTotals(), reports::GradeClassesRead::AllRead);
        ASSERT_EQ(cache.gradeTotals().classList().size(), 2u);

        reports::CReportBook book;
        CReportSclYearTtlCldRsltLst list(book, reports::ReportSourceOf(g.context), nullptr, cache);
        // Term count and subject count vary together, so the two passes differ in both the width
        // and the number of column groups.
        GradeTotalListOptions o = terms == 2 ? chosen({10}) : chosen({10, 20, 30, 40, 50});
        o.criterionCodes = {10, 20, 30};
        o.criterionNames = {u"国語"_qs, u"社会"_qs, u"算数"_qs};
        o.order = 1;
        // Ranking comes before the layout: the loop below reads pupilList and rankEntries as
        // parallel, entry p of each belonging to printed row 6 + p.
        BuildGradeRanking(cache, o);
        list.SetData(&o, &cache.pupilList());
        list.BuildPage(0);
        // Four leading columns, then terms + 1 columns for 総合 and for each chosen subject: 4 + 2 *
        // 3 = 10 with two terms, 4 + 6 * 4 = 28 with three.
        EXPECT_EQ(list.columnCount(), terms == 2 ? 10 : 28) << terms;
        // Six rows stand above the twelve pupils and three below: the repeated averages, a gap and
        // the note.
        EXPECT_EQ(list.rowCount(), 12 + 9);
        EXPECT_EQ(text(book, 4, 3), u"総合"_qs);
        EXPECT_EQ(text(book, 4 + terms + 1, 3), u"国語"_qs);
        EXPECT_EQ(text(book, 4 + terms, 4), u"年間"_qs);
        EXPECT_EQ(text(book, 0, 1), u"並び：到達度順　基準：総合"_qs);
        EXPECT_EQ(text(book, 4, 0), u"＜3年＞　学年全体"_qs);
        // Ranks follow the yearly 総合 of each line, rates printed as the lists print them.
        double previous = 1000;
        for (int p = 0; p < 12; ++p) {
            const auto& row = cache.pupilList()[static_cast<size_t>(p)];
            // Compared with the entry's own rank rather than p + 1, so pupils sharing a rank would
            // still pass.
            EXPECT_EQ(text(book, 0, 6 + p), QString::number(o.rankEntries[static_cast<size_t>(p)].rank));
            EXPECT_EQ(text(book, 2, 6 + p), u"3"_qs);
            EXPECT_EQ(text(book, 4 + terms, 6 + p), FormatRateText(row.ratio)) << p;
            EXPECT_LE(row.value, previous);
            previous = row.value;
        }
        EXPECT_EQ(text(book, 0, 12 + 6), u"学年平均"_qs);
        EXPECT_EQ(text(book, 4 + terms, 5), text(book, 4 + terms, 12 + 6));
        // Right-aligned numbers keep clear of the line right of them; the name keeps clear of the rank before it.
        for (const int column : {0, 2, 3, 4, 4 + terms}) {
            EXPECT_LT(book.GetCell(0, column, 6, false)->textOffsetLeft, 0) << column;
        }
        EXPECT_GT(book.GetCell(0, 1, 6, false)->textOffsetLeft, 0);

        // Attendance order: class by class, by number, each line keeping its rank.
        o.order = 0;
        // The list was given the address of o, so the new order reaches BuildPage without another
        // SetData; o must outlive the list's use of it.
        BuildGradeRanking(cache, o);
        list.BuildPage(0);
        EXPECT_EQ(text(book, 0, 1), u"並び：出席番号順　基準：－－"_qs);
        for (int p = 1; p < 12; ++p) {
            const auto& a = o.rankEntries[static_cast<size_t>(p - 1)];
            const auto& b = o.rankEntries[static_cast<size_t>(p)];
            EXPECT_TRUE(a.classPosition < b.classPosition ||
                        (a.classPosition == b.classPosition && a.attendanceNumber < b.attendanceNumber));
        }
        // Rows 6 and 17 are the first and the last of the twelve pupils, so the classes run 1 to
        // 2.
        EXPECT_EQ(text(book, 3, 6), u"1"_qs);
        EXPECT_EQ(text(book, 3, 17), u"2"_qs);
    }
}

TEST(ResultListReportsTest, ClassListRowsAndTheLanguageViewpoints) {
    LinkedGrade g(3);
    ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
    reports::CDbClassAchievement cache(false, &g.context);
    ASSERT_EQ(cache.PrepareForGradeTotals(), reports::GradeClassesRead::AllRead);
    int parts = 0;
    int viewpoints = 0;
    // Counted from the cache instead of fixed, so the column checks below follow the fixture's
    // viewpoints.
    for (const int index : cache.GetViewpointIndices(10)) {
        ++viewpoints;
        const int code = cache.viewpointList()[static_cast<size_t>(index)].viewpoint;
        parts += code == 151 || code == 152;
    }
    ASSERT_EQ(parts, 2) << "国語 of the fixture shows 漢字 and 言葉";

    reports::CReportBook book;
    CReportSclYearTtlClassLst list(book, reports::ReportSourceOf(g.context), nullptr, cache);
    GradeTotalListOptions o = chosen({10});
    list.SetOptions(&o);
    list.BuildPage(0);
    // Columns 0 and 1 hold the class and the period, the viewpoints follow from 2, and 学級平均 takes
    // the last: five viewpoints would give 7.
    EXPECT_EQ(list.lastColumn(), 2 + viewpoints);
    // Each class takes eight rows, a rate and a mark for three terms and the year. After five
    // heading rows, the classes start at 5 and 13 and the grade at 21.
    EXPECT_EQ(list.gradeRateRow(), 5 + 2 * 8);
    EXPECT_EQ(text(book, 0, 5), u"3年　1組"_qs);
    EXPECT_EQ(text(book, 0, 13), u"3年　2組"_qs);
    EXPECT_EQ(text(book, 1, 5), u"1"_qs);
    // The year is the fourth pair of its class: 5 + 3 * 2 = 11, with its marks on row 12.
    EXPECT_EQ(text(book, 1, 11), u"年間"_qs);
    EXPECT_EQ(text(book, 2 + viewpoints, 3), u"学級平均"_qs);
    EXPECT_EQ(text(book, 0, 21), u"学年平均"_qs);
    EXPECT_TRUE(list.LegendText().startsWith(u"【評価設定 : A="_qs));
    // Each class line has a rate over a mark, or "-" over "－".
    for (int column = 2; column <= list.lastColumn(); ++column) {
        const QString rate = text(book, column, 11);
        const QString mark = text(book, column, 12);
        EXPECT_TRUE((rate == u"-"_qs && mark == u"－"_qs) || (!rate.isEmpty() && !mark.isEmpty())) << column;
    }

    // Changed through the same options object the list already points to. Both 漢字 and 言葉 lose
    // their own columns, so the last column moves left by two, not one.
    o.language = true;
    list.BuildPage(0);
    EXPECT_EQ(list.lastColumn(), 2 + viewpoints - 2);
}

}  // namespace
}  // namespace totals
