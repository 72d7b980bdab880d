#pragma once

#include "reports/book/ReportOwner.h"
#include "settings/CReportUnitSetting.h"
#include "settings/UnitListSubject.h"

#include <QString>

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace platform::ui {
class Dialog;
}
namespace reports {
class CExReport;
}

namespace settings {

// Writes the unit settings of the chosen subjects as one workbook, a sheet per subject, through the report control
// the unit settings dialog made on its report placeholder. The control's book and owner are the export's while it
// runs. True when the workbook was written; messages go through the notices.
class UnitSettingExport final : public reports::ReportOwner {
public:
    UnitSettingExport(reports::CExReport& control, const classcontext::CClassContext& context);
    ~UnitSettingExport() override;
    UnitSettingExport(const UnitSettingExport&) = delete;
    UnitSettingExport& operator=(const UnitSettingExport&) = delete;

    bool Export(const std::vector<UnitListSubject>& subjects, const QString& path);

    int BuildReportPage(int page) override;
    CReportUnitSetting& definition() { return m_definition; }

private:
    reports::CExReport& m_control;
    const classcontext::CClassContext& m_context;
    reports::CReportBook m_book;
    CReportUnitSetting m_definition;
    std::vector<UnitListSubject> m_subjects;
    reports::ReportOwner* m_previousOwner;
    reports::CReportBook* m_previousBook;
};

// Writes the unit list workbook of the open class, a sheet per subject, through a report control on the unit
// settings dialog's placeholder (10226), made at the first export. True when the workbook was written; the
// notices tell why it was not.
bool WriteUnitList(platform::ui::Dialog& dialog, const classcontext::CClassContext& context,
                   const std::vector<UnitListSubject>& subjects, const QString& path);

}  // namespace settings
