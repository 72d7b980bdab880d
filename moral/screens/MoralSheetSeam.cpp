#include "moral/screens/MoralSheetSeam.h"

#include "moral/reports/CReportMoralClass.h"
#include "moral/reports/CReportMoralPersonal.h"
#include "moral/reports/CReportMoralPortfolio.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/ReportFileDialogs.h"
#include "reports/engine/WorkbookExportFormats.h"

namespace moral::screens {

namespace {

// Holds the book before the definition that fills it is made, so that a sheet and its book live and go together.
struct OwnedBook {
    reports::CReportBook ownBook;
};

template <class Sheet>
class SheetWithBook : private OwnedBook, public Sheet {
public:
    SheetWithBook(reports::CExReport& control, const classcontext::CClassContext& context)
        : Sheet(ownBook, reports::ReportSourceOf(context), &control) {}
};

}  // namespace

std::unique_ptr<CReportMoralPortfolio> MakePortfolioSheet(reports::CExReport& control,
                                                          const classcontext::CClassContext& context) {
    return std::make_unique<SheetWithBook<CReportMoralPortfolio>>(control, context);
}

std::unique_ptr<CReportMoralPersonal> MakePersonalSheet(reports::CExReport& control,
                                                        const classcontext::CClassContext& context) {
    return std::make_unique<SheetWithBook<CReportMoralPersonal>>(control, context);
}

std::unique_ptr<CReportMoralClass> MakeAnalysisSheet(reports::CExReport& control,
                                                     const classcontext::CClassContext& context) {
    return std::make_unique<SheetWithBook<CReportMoralClass>>(control, context);
}

reports::CReportBook* SheetBook(reports::CReportBase& definition) {
    return definition.book();
}

bool SaveSheetAsWorkbook(QWidget* parent, const QString& defaultName, reports::CExReport& control) {
    return reports::SaveAsExcel(parent, reports::FileNamePart(defaultName), control, reports::kExportModePoints, false);
}

}  // namespace moral::screens
