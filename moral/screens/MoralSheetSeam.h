#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace reports {
class BookPrinter;
class CReportBase;
class CReportBook;
}  // namespace reports

namespace moral {
class CReportMoralPortfolio;
class CReportMoralPersonal;
class CReportMoralClass;
}  // namespace moral

// Where the moral screens meet the report definitions' construction and the engine's writers: the one place that
// knows how a definition is tied to the screen's report control or printer and how its book is written out.
namespace moral::screens {

std::unique_ptr<CReportMoralPortfolio> MakePortfolioSheet(reports::BookPrinter& printer,
                                                          const classcontext::CClassContext& context);
std::unique_ptr<CReportMoralPersonal> MakePersonalSheet(reports::BookPrinter& printer,
                                                        const classcontext::CClassContext& context);
std::unique_ptr<CReportMoralClass> MakeAnalysisSheet(reports::BookPrinter& printer,
                                                     const classcontext::CClassContext& context);

// The book the definition fills.
reports::CReportBook* SheetBook(reports::CReportBase& definition);

// The output pages as a workbook through the save dialog, under the default name; true when written.
bool SaveSheetAsWorkbook(QWidget* parent, const QString& defaultName, reports::BookPrinter& printer);

}  // namespace moral::screens
