#include "totals/screens/CYearComparisonExport.h"

#include "app/CMainFrame.h"
#include "app/CNewClsWait.h"
#include "reports/engine/ReportFileDialogs.h"
#include "totals/screens/YearComparisonLeftOut.h"

namespace totals::screens {

CYearComparisonExport::CYearComparisonExport(QWidget* owner, classcontext::CClassContext& context,
                                             std::vector<YearComparisonClass> classes,
                                             const QString& interannualArchive)
    : m_owner(owner), m_workbook(m_printer, context, std::move(classes), interannualArchive) {
    reports::UseFrameTextRules(m_printer);
    // Every class is opened as the current class in turn: what the frame keeps of the last one goes with it.
    m_workbook.data().releaseClassData = [] {
        if (app::CMainFrame* frame = app::GetMainFrame()) {
            frame->DeleteAchievementCaches();
        }
    };
}

void CYearComparisonExport::CollectData() {
    m_workbook.CollectData();
}

bool CYearComparisonExport::Output() {
    // The classes that could not be collected are told before the teacher chooses where the rest goes.
    TellClassesLeftOut(m_owner, m_workbook.data().unreadableClasses());
    const QString name =
        QString::fromUtf16(CReportYearComparison::kDefaultFileFormat).arg(yearcomparison::kThisSchoolYear);
    const std::optional<QString> path =
        reports::AskSavePath(m_owner, name, reports::kXlsxFilter, reports::kXlsxExtension);
    if (!path) {
        return false;
    }
    app::CNewClsWait wait;
    wait.message = QString::fromUtf16(kWritingMessage);
    wait.Create(m_owner);
    return m_workbook.Write(*path);
}

}  // namespace totals::screens
