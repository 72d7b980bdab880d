/*
 * Lays out the year-comparison report, one page per compared grade, and exports it through the
 * given output. CollectData has to run before Write, because it loads the results and hands them
 * to the report. Write then builds the pages itself before it exports them.
 */
#include "totals/YearComparisonWorkbook.h"

#include "reports/book/BookOutput.h"
#include "reports/book/ReportSource.h"

namespace totals {

using namespace yearcomparison;

YearComparisonWorkbook::YearComparisonWorkbook(reports::BookOutput& output, classcontext::CClassContext& context,
                                               std::vector<YearComparisonClass> classes,
                                               const QString& interannualArchive)
    : m_output(output),
      m_data(context, std::move(classes)),
      m_report(m_book, reports::ReportSourceOf(context), &output, interannualArchive) {
    m_output.SetOwner(this);
}

YearComparisonWorkbook::~YearComparisonWorkbook() {
    // The output is not owned and can outlive this object, so its pointer back is cleared here.
    m_output.SetOwner(nullptr);
}

int YearComparisonWorkbook::BuildReportPage(int page) {
    if (page < 0 || page >= kLastComparedGrade) {
        return 1;
    }
    m_report.BuildPage(page);
    return 0;
}

void YearComparisonWorkbook::CollectData() {
    m_data.LoadAllClasses();
    m_report.SetData(&m_data);
}

void YearComparisonWorkbook::layOutPages() {
    reports::CReportBook& r = m_book;
    // Without this, a second Write would add the five pages to those of the first.
    r.ClearOutputPages();
    // Every page is made first, so that each keeps its place.
    while (m_report.book()->pageCount() < kLastComparedGrade) {
        r.InsertPage(m_report.book()->pageCount());
    }
    for (int page = 0; page < kLastComparedGrade; ++page) {
        m_report.BuildPage(page);
        r.AddOutputPage(page);
    }
}

bool YearComparisonWorkbook::Write(const QString& path) {
    layOutPages();
    return m_output.ExportXlsx(path) != 0;
}

}  // namespace totals
