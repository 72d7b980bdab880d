#pragma once

#include "accounts/YearComparisonOutput.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportOwner.h"
#include "totals/CDbYearComparison.h"
#include "totals/CReportYearComparison.h"

#include <QString>

#include <memory>

class QWidget;

namespace reports {
class BookPrinter;
}  // namespace reports

namespace totals {

// This year's year-comparison workbook: the results of every class of the list collected, one page per grade 1 to
// 5 laid out, and written as .xlsx where the user chooses.
class CYearComparisonExport : public accounts::YearComparisonOutput, public reports::ReportOwner {
public:
    // The printer is the caller's (not owned); the owner is the window of the save dialog and the wait window.
    CYearComparisonExport(reports::BookPrinter* printer, QWidget* owner, classcontext::CClassContext& context,
                          std::vector<YearComparisonClass> classes, const QString& interannualArchive);
    ~CYearComparisonExport() override;

    void CollectData() override;
    bool Output() override;
    // Lays out the five pages and writes them to the path with no question; true when written.
    bool WriteWorkbook(const QString& path);
    // The writer asks for each output page: page i is grade i + 1.
    int BuildReportPage(int page) override;

    CDbYearComparison& data() { return m_data; }
    CReportYearComparison& report() { return m_report; }

    inline static const char16_t* kWritingMessage = u"経年比較を出力しています...";

private:
    void layOutPages();

    reports::BookPrinter* m_printer;
    QWidget* m_owner;
    CDbYearComparison m_data;
    reports::CReportBook m_book;
    CReportYearComparison m_report;
};

}  // namespace totals
