#pragma once

#include "reports/book/CReportBook.h"
#include "reports/book/ReportOwner.h"
#include "totals/CDbYearComparison.h"
#include "totals/CReportYearComparison.h"

#include <QString>

namespace reports {
class BookOutput;
}  // namespace reports

namespace totals {

// This year's year-comparison workbook: the results of every class of the list collected, one page per grade 1 to
// 5 laid out, and written as .xlsx to the path it is given. It shows nothing: what keeps the workbook from being
// written is told through the notices, and the output's progress through the progress display.
class YearComparisonWorkbook : public reports::ReportOwner {
public:
    // The output (not owned) is the view the report is bound to and the workbook is written from.
    YearComparisonWorkbook(reports::BookOutput& output, classcontext::CClassContext& context,
                           std::vector<YearComparisonClass> classes, const QString& interannualArchive);
    ~YearComparisonWorkbook() override;
    YearComparisonWorkbook(const YearComparisonWorkbook&) = delete;
    YearComparisonWorkbook& operator=(const YearComparisonWorkbook&) = delete;

    // Collects the results of every class of the list; no class is open afterwards.
    void CollectData();
    // Lays out the five pages and writes them to the path; true when the workbook was written.
    [[nodiscard]] bool Write(const QString& path);
    // The output asks for each output page: page i is grade i + 1.
    int BuildReportPage(int page) override;

    CDbYearComparison& data() { return m_data; }
    CReportYearComparison& report() { return m_report; }

private:
    void layOutPages();

    reports::BookOutput& m_output;
    CDbYearComparison m_data;
    reports::CReportBook m_book;
    CReportYearComparison m_report;
};

}  // namespace totals
