/*
 * Creates report definitions that carry their own book, gives access to that book and writes a
 * printer's pages out as a workbook. The three makers differ only in the definition class they put
 * into one shared template, which ties book, class data and printer together at construction.
 */
#include "moral/screens/MoralSheetSeam.h"

#include "moral/reports/CReportMoralClass.h"
#include "moral/reports/CReportMoralPersonal.h"
#include "moral/reports/CReportMoralPortfolio.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/ReportFileDialogs.h"
#include "reports/engine/WorkbookExportFormats.h"

namespace moral::screens {

namespace {

// Holds the book before the definition that fills it is made, so that a sheet and its book live and go together.
struct OwnedBook {
    reports::CReportBook ownBook;
};

// The order of the bases matters: they are constructed left to right, so ownBook exists when the
// constructor of Sheet receives it, and destroyed in reverse, so it outlives the Sheet part. As a
// plain member of this class it would be constructed too late.
template <class Sheet>
class SheetWithBook : private OwnedBook, public Sheet {
public:
    SheetWithBook(reports::BookPrinter& printer, const classcontext::CClassContext& context)
        : Sheet(ownBook, reports::ReportSourceOf(context), &printer) {}
};

}  // namespace

std::unique_ptr<CReportMoralPortfolio> MakePortfolioSheet(reports::BookPrinter& printer,
                                                          const classcontext::CClassContext& context) {
    return std::make_unique<SheetWithBook<CReportMoralPortfolio>>(printer, context);
}

std::unique_ptr<CReportMoralPersonal> MakePersonalSheet(reports::BookPrinter& printer,
                                                        const classcontext::CClassContext& context) {
    return std::make_unique<SheetWithBook<CReportMoralPersonal>>(printer, context);
}

std::unique_ptr<CReportMoralClass> MakeAnalysisSheet(reports::BookPrinter& printer,
                                                     const classcontext::CClassContext& context) {
    return std::make_unique<SheetWithBook<CReportMoralClass>>(printer, context);
}

reports::CReportBook* SheetBook(reports::CReportBase& definition) {
    return definition.book();
}

// No definition is passed in, so what gets written depends on what the printer holds at the call.
bool SaveSheetAsWorkbook(QWidget* parent, const QString& defaultName, reports::BookPrinter& printer) {
    return reports::SaveAsExcel(parent, reports::FileNamePart(defaultName), printer, reports::kExportModePoints, false);
}

}  // namespace moral::screens
