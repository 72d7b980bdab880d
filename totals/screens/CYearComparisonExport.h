#pragma once

#include "accounts/YearComparisonOutput.h"
#include "reports/engine/BookPrinter.h"
#include "totals/YearComparisonWorkbook.h"

#include <QString>

#include <vector>

class QWidget;

namespace totals::screens {

// The login screen's output of this year's year-comparison workbook: the writer with a printer of its own, the
// question where to save and the wait window while it writes.
class CYearComparisonExport : public accounts::YearComparisonOutput {
public:
    // The owner is the window of the save dialog and the wait window.
    CYearComparisonExport(QWidget* owner, classcontext::CClassContext& context,
                          std::vector<YearComparisonClass> classes, const QString& interannualArchive);

    void CollectData() override;
    bool Output() override;

    inline static const char16_t* kWritingMessage = u"経年比較を出力しています...";

private:
    QWidget* m_owner;
    reports::BookPrinter m_printer;
    YearComparisonWorkbook m_workbook;
};

}  // namespace totals::screens
