/*
 * Collects the results of all classes, lays them out as one page per grade and has the printer
 * write them as a workbook. CollectData comes first, as it loads the results and hands them to the
 * report; Output then asks for a path and passes it to WriteWorkbook. The object is registered as
 * the printer's owner for its whole lifetime.
 */
#include "totals/CYearComparisonExport.h"

#include "app/CNewClsWait.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/ReportFileDialogs.h"

namespace totals {

using namespace yearcomparison;

CYearComparisonExport::CYearComparisonExport(reports::BookPrinter* printer, QWidget* owner,
                                             classcontext::CClassContext& context,
                                             std::vector<YearComparisonClass> classes,
                                             const QString& interannualArchive)
    : m_printer(printer),
      m_owner(owner),
      m_data(context, std::move(classes)),
      m_report(m_book, reports::ReportSourceOf(context), printer, interannualArchive) {
    m_printer->SetOwner(this);
}

// Unregisters, so that the printer, which outlives this object, keeps no pointer to it.
CYearComparisonExport::~CYearComparisonExport() {
    m_printer->SetOwner(nullptr);
}

// Returns 1 for a page outside the compared grades and 0 once the page is built.
int CYearComparisonExport::BuildReportPage(int page) {
    if (page < 0 || page >= kLastComparedGrade) {
        return 1;
    }
    m_report.BuildPage(page);
    return 0;
}

void CYearComparisonExport::CollectData() {
    m_data.LoadAllClasses();
    m_report.SetData(&m_data);
}

void CYearComparisonExport::layOutPages() {
    reports::CReportBook& r = m_book;
    // Cleared so that a second export does not list the pages twice.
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

bool CYearComparisonExport::WriteWorkbook(const QString& path) {
    layOutPages();
    return m_printer->ExportXlsx(path) != 0;
}

// False stands for a cancelled dialog as well as for a failed write.
bool CYearComparisonExport::Output() {
    const QString name = QString::fromUtf16(CReportYearComparison::kDefaultFileFormat).arg(kThisSchoolYear);
    const std::optional<QString> path =
        reports::AskSavePath(m_owner, name, reports::kXlsxFilter, reports::kXlsxExtension);
    if (!path) {
        return false;
    }
    app::CNewClsWait wait;
    wait.message = QString::fromUtf16(kWritingMessage);
    wait.Create(m_owner);
    return WriteWorkbook(*path);
}

}  // namespace totals
