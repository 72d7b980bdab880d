#pragma once

#include "reports/book/ReportOwner.h"
#include "reports/engine/BookPrinter.h"
#include "settings/CReportUnitSetting.h"
#include "settings/UnitListSubject.h"

#include <QString>

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace settings {

// Writes the unit settings of the chosen subjects as one workbook, a sheet per subject, through a printer of its own.
// True when the workbook was written; messages go through the notices.
class UnitSettingExport final : public reports::ReportOwner {
public:
    explicit UnitSettingExport(const classcontext::CClassContext& context);
    ~UnitSettingExport() override;
    UnitSettingExport(const UnitSettingExport&) = delete;
    UnitSettingExport& operator=(const UnitSettingExport&) = delete;

    bool Export(const std::vector<UnitListSubject>& subjects, const QString& path);

    int BuildReportPage(int page) override;
    CReportUnitSetting& definition() { return m_definition; }

private:
    reports::BookPrinter m_printer;
    const classcontext::CClassContext& m_context;
    reports::CReportBook m_book;
    CReportUnitSetting m_definition;
    std::vector<UnitListSubject> m_subjects;
};

// Writes the unit list workbook of the open class, a sheet per subject. True when the workbook was written; the
// notices tell why it was not.
bool WriteUnitList(const classcontext::CClassContext& context, const std::vector<UnitListSubject>& subjects,
                   const QString& path);

}  // namespace settings
