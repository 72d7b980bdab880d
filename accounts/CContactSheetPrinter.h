#pragma once

#include "accounts/CReportContactSheet.h"
#include "accounts/ContactSheet.h"
#include "classcontext/CClassContext.h"
#include "reports/engine/BookPrinter.h"

#include <memory>

namespace platform::ui {
class Dialog;
}

namespace accounts {

// The login screens' holder of the support contact sheet: the sheet on a printer of its own, and the copy count last
// chosen in the printer dialog.
class CContactSheetPrinter final {
public:
    CContactSheetPrinter() = default;
    ~CContactSheetPrinter();

    // Binds the sheet to the printer; the printer dialog opens over the parent.
    void Create(platform::ui::Dialog& parent);

    // Gathers the texts of the class in the archive; false when its class.xml cannot be read.
    bool LoadClass(const QString& archive);
    void SetTexts(const ContactSheetTexts& texts);
    // Builds the sheet and prints it after the printer dialog; cancelling prints nothing.
    void Print();

    CReportContactSheet* definition() const { return m_definition.get(); }
    int copies() const { return m_copies; }

private:
    reports::BookPrinter m_printer;
    // The sheet is printed before any class is open: it reads nothing of one.
    classcontext::CClassContext m_noClass;
    reports::CReportBook m_book;
    std::unique_ptr<CReportContactSheet> m_definition;
    int m_copies = 1;
    platform::ui::Dialog* m_parent = nullptr;
};

// The sheet of the dialog's contact sheet menu and buttons.
std::unique_ptr<CContactSheetPrinter> MakeContactSheetPrinter(platform::ui::Dialog& parent);

}  // namespace accounts
