#pragma once

#include "accounts/ContactSheet.h"
#include "classcontext/CClassContext.h"
#include "reports/sheets/CReportContactSheet.h"

#include <memory>

namespace platform::ui {
class Dialog;
}

namespace reports {

class CExReport;

// The login screens' holder of the support contact sheet: the sheet on the dialog's hidden report control, and
// the copy count last chosen in the printer dialog.
class CContactSheetPrinter final : public accounts::ContactSheet {
public:
    CContactSheetPrinter() = default;
    ~CContactSheetPrinter() override;

    // Takes over the dialog's hidden report placeholder; false when the dialog has none.
    bool Create(platform::ui::Dialog& parent);

    bool LoadClass(const QString& archive) override;
    void SetTexts(const accounts::ContactSheetTexts& texts) override;
    void Print() override;

    CReportContactSheet* definition() const { return m_definition.get(); }
    int copies() const { return m_copies; }

private:
    CExReport* m_control = nullptr;
    // The sheet is printed before any class is open: it reads nothing of one.
    classcontext::CClassContext m_noClass;
    CReportBook m_book;
    std::unique_ptr<CReportContactSheet> m_definition;
    int m_copies = 1;
    platform::ui::Dialog* m_parent = nullptr;
};

std::unique_ptr<accounts::ContactSheet> MakeContactSheetPrinter(platform::ui::Dialog& parent);

}  // namespace reports
