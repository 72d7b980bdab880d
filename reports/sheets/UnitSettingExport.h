#pragma once

#include "reports/engine/ReportOwner.h"
#include "reports/sheets/CReportUnitSetting.h"
#include "settings/UnitListWriter.h"

#include <QString>

#include <array>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace reports {

class CExReport;

// One subject of a unit settings workbook: its sheet is named after the subject and holds the units of the
// chosen term slots.
struct UnitSheetRequest {
    int subjectCode = 0;
    QString subjectName;
    std::array<bool, 3> termFlags{true, true, true};
};

// Writes the unit settings of the chosen subjects as one workbook, a sheet per subject, through the report control
// the unit settings dialog made on its report placeholder. The control's book and owner are the export's while it
// runs. True when the workbook was written; messages go through the notices.
class UnitSettingExport final : public ReportOwner {
public:
    UnitSettingExport(CExReport& control, const classcontext::CClassContext& context);
    ~UnitSettingExport() override;
    UnitSettingExport(const UnitSettingExport&) = delete;
    UnitSettingExport& operator=(const UnitSettingExport&) = delete;

    bool Export(const std::vector<UnitSheetRequest>& subjects, const QString& path);

    int BuildReportPage(int page) override;
    CReportUnitSetting& definition() { return m_definition; }

private:
    CExReport& m_control;
    const classcontext::CClassContext& m_context;
    CReportBook m_book;
    CReportUnitSetting m_definition;
    std::vector<UnitSheetRequest> m_subjects;
    ReportOwner* m_previousOwner;
    CReportBook* m_previousBook;
};

// What the program installs as the unit settings dialog's writer: a report control on the dialog's placeholder
// (10226) for the time of the export.
bool WriteUnitListOnDialog(platform::ui::Dialog& dialog, const classcontext::CClassContext& context,
                           const std::vector<settings::UnitListSubject>& subjects, const QString& path);

}  // namespace reports
