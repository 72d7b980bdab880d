/*
 * Writes one workbook with a sheet of unit settings for each requested subject, using a report
 * control that it borrows. The constructor puts this object's book and itself as owner on the
 * control, and the destructor puts the former ones back. Export only registers the pages; their
 * contents come from BuildReportPage, where the page number is the index into m_subjects.
 * WriteUnitListOnDialog finds or makes the control and runs the whole sequence.
 */
#include "reports/sheets/UnitSettingExport.h"

#include "platform/ui/Dialog.h"
#include "reports/engine/CExReport.h"

namespace reports {

UnitSettingExport::UnitSettingExport(CExReport& control, const classcontext::CClassContext& context)
    : m_control(control),
      m_context(context),
      m_definition(m_book, ReportSourceOf(context)),
      m_previousOwner(control.owner()),
      m_previousBook(control.book()) {
    // The control's former owner and book were read in the initialiser list, before these calls
    // replace them.
    m_control.SetBook(&m_book, kSheetView, kLandscape);
    m_control.SetOwner(this);
}

UnitSettingExport::~UnitSettingExport() {
    m_control.SetOwner(m_previousOwner);
    m_control.SetBook(m_previousBook, kSheetView, kLandscape);
}

int UnitSettingExport::BuildReportPage(int page) {
    if (page < 0 || page >= static_cast<int>(m_subjects.size())) {
        return 1;
    }
    const UnitSheetRequest& subject = m_subjects[static_cast<size_t>(page)];
    m_definition.subjectCode = subject.subjectCode;
    m_definition.termFlags = subject.termFlags;
    // Loaded afresh for each page, since the one definition serves all subjects in turn.
    m_definition.source = LoadUnitSheetSource(m_context, subject.subjectCode);
    m_definition.BuildPage(page);
    m_book.SetSheetName(page, subject.subjectName);
    return 0;
}

bool UnitSettingExport::Export(const std::vector<UnitSheetRequest>& subjects, const QString& path) {
    // Must be set before the export starts, because BuildReportPage refuses any page beyond this
    // list.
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

bool WriteUnitListOnDialog(platform::ui::Dialog& dialog, const classcontext::CClassContext& context,
                           const std::vector<settings::UnitListSubject>& subjects, const QString& path) {
    // The control stays on the dialog for the next export.
    auto* control = dynamic_cast<CExReport*>(dialog.item(kUnitListReportPlaceholder));
    if (!control) {
        control = new CExReport(&dialog);
        if (!control->Create(kUnitListReportPlaceholder, &dialog)) {
            // The dialog is already the parent and would otherwise keep the control that failed to
            // be created.
            delete control;
            return false;
        }
        control->hide();
    }
    std::vector<UnitSheetRequest> requests;
    for (const settings::UnitListSubject& s : subjects) {
        requests.push_back({s.subjectCode, s.subjectName, s.termFlags});
    }
    // The temporary lasts until the end of this statement, so the control has its former book and
    // owner back before the caller sees the result.
    return UnitSettingExport(*control, context).Export(requests, path);
}

}  // namespace reports
