#include "settings/UnitSettingExport.h"

#include "platform/ui/Dialog.h"
#include "reports/engine/CExReport.h"

namespace settings {

UnitSettingExport::UnitSettingExport(reports::CExReport& control, const classcontext::CClassContext& context)
    : m_control(control),
      m_context(context),
      m_definition(m_book, reports::ReportSourceOf(context)),
      m_previousOwner(control.owner()),
      m_previousBook(control.book()) {
    m_control.SetBook(&m_book, reports::kSheetView, reports::kLandscape);
    m_control.SetOwner(this);
}

UnitSettingExport::~UnitSettingExport() {
    m_control.SetOwner(m_previousOwner);
    m_control.SetBook(m_previousBook, reports::kSheetView, reports::kLandscape);
}

int UnitSettingExport::BuildReportPage(int page) {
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
    m_book.ClearOutputPages();
    for (int page = 0; page < static_cast<int>(subjects.size()); ++page) {
        m_book.InsertPage(page);
        m_book.AddOutputPage(page);
    }
    return m_control.ExportListWorkbook(path) != 0;
}

namespace {
constexpr int kUnitListReportPlaceholder = 10226;
}

bool WriteUnitList(platform::ui::Dialog& dialog, const classcontext::CClassContext& context,
                   const std::vector<UnitListSubject>& subjects, const QString& path) {
    // The control stays on the dialog for the next export.
    auto* control = dynamic_cast<reports::CExReport*>(dialog.item(kUnitListReportPlaceholder));
    if (!control) {
        control = new reports::CExReport(&dialog);
        if (!control->Create(kUnitListReportPlaceholder, &dialog)) {
            delete control;
            return false;
        }
        control->hide();
    }
    return UnitSettingExport(*control, context).Export(subjects, path);
}

}  // namespace settings
