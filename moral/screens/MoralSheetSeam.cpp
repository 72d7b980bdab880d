#include "moral/screens/MoralSheetSeam.h"

#include "moral/reports/CReportMoralClass.h"
#include "moral/reports/CReportMoralPersonal.h"
#include "moral/reports/CReportMoralPortfolio.h"
#include "reports/class/screens/ClassTallyScreen.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/WorkbookExportFormats.h"

namespace moral::screens {

std::unique_ptr<CReportMoralPortfolio> MakePortfolioSheet(reports::CExReport& control,
                                                          const classcontext::CClassContext& context) {
    return std::make_unique<CReportMoralPortfolio>(&control, context);
}

std::unique_ptr<CReportMoralPersonal> MakePersonalSheet(reports::CExReport& control,
                                                        const classcontext::CClassContext& context) {
    return std::make_unique<CReportMoralPersonal>(&control, context);
}

std::unique_ptr<CReportMoralClass> MakeAnalysisSheet(reports::CExReport& control,
                                                     const classcontext::CClassContext& context) {
    return std::make_unique<CReportMoralClass>(&control, context);
}

reports::CReportBook* SheetBook(reports::CReportBase& definition) {
    return definition.book();
}

bool SaveSheetAsWorkbook(QWidget* parent, const QString& defaultName, reports::CReportBase& definition,
                         reports::CExReport&) {
    return reports::CReportBase::SaveAsExcel(parent, reports::classscreens::ClassTallyScreen::FileNamePart(defaultName),
                                             definition, reports::kExportModePoints, false);
}

}  // namespace moral::screens
