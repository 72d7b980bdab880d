/*
 * Turns each chosen subject into one page of a member book and has the printer export the book as
 * a workbook. BuildReportPage fills a page from the stored subject list, so Export stores the list
 * before it starts the printer.
 */
#include "settings/UnitSettingExport.h"

namespace settings {

UnitSettingExport::UnitSettingExport(const classcontext::CClassContext& context)
    : m_context(context), m_definition(m_book, reports::ReportSourceOf(context)) {
    reports::UseFrameTextRules(m_printer);
    m_printer.SetBook(&m_book, reports::kSheetView, reports::kLandscape);
    m_printer.SetOwner(this);
}

UnitSettingExport::~UnitSettingExport() = default;

int UnitSettingExport::BuildReportPage(int page) {
    // Page n shows subject n; a page outside the list returns 1 and leaves m_definition as it was.
    if (page < 0 || page >= static_cast<int>(m_subjects.size())) {
        return 1;
    }
    const UnitListSubject& subject = m_subjects[static_cast<size_t>(page)];
    m_definition.subjectCode = subject.subjectCode;
    m_definition.termFlags = subject.termFlags;
    m_definition.source = LoadUnitSheetSource(m_context, subject.subjectCode);
    m_definition.BuildPage(page);
    m_book.SetSheetName(page, subject.subjectName);
    return 0;
}

bool UnitSettingExport::Export(const std::vector<UnitListSubject>& subjects, const QString& path) {
    m_subjects = subjects;
    // Pages of an earlier export would otherwise stay in the output, as the book is a member that
    // outlives one call.
    m_book.ClearOutputPages();
    for (int page = 0; page < static_cast<int>(subjects.size()); ++page) {
        m_book.InsertPage(page);
        m_book.AddOutputPage(page);
    }
    return m_printer.ExportListWorkbook(path) != 0;
}

bool WriteUnitList(const classcontext::CClassContext& context, const std::vector<UnitListSubject>& subjects,
                   const QString& path) {
    return UnitSettingExport(context).Export(subjects, path);
}

}  // namespace settings
