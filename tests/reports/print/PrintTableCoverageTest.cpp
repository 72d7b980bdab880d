// The print table against the program's own list of screens: every screen a page of the main menu offers that shows
// a report (a report control of its own) is printed by a row of the table, so that the sweeps over the table reach
// every report definition the teacher can print, and a screen added to a page without a row is caught here.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "classcontext/ClassScreenSettings.h"
#include "platform/ui/Dialog.h"
#include "reports/engine/CExReport.h"
#include "tests/reports/print/PrintTable.h"
#include "tests/support/ProgramFrame.h"

#include <iostream>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace tests::printcoverage {

bool ShowsAReport(const platform::ui::Dialog& screen) {
    for (QWidget* child : screen.findChildren<QWidget*>()) {
        if (dynamic_cast<reports::CExReport*>(child)) {
            return true;
        }
    }
    return false;
}

TEST(PrintTableCoverage, EveryReportScreenOfTheMenuHasARow) {
    // The screens the rows print from, each row in a class of its own (a row may leave the frame elsewhere).
    std::map<int, QStringList> rowsOfScreen;
    for (const PrintRow& row : PrintTableRows()) {
        PrintTableClass table;
        ASSERT_TRUE(table.error().isEmpty()) << table.error().toStdString();
        if (platform::ui::Dialog* screen = row.open(table)) {
            rowsOfScreen[screen->templateId()] << QString::fromUtf8(row.name);
        }
    }

    PrintTableClass table;
    ASSERT_TRUE(table.error().isEmpty()) << table.error().toStdString();
    app::CMainBase* menu = table.frame().ShellState().mainMenu();
    ASSERT_NE(menu, nullptr);
    int reportScreens = 0;
    for (int slot = 0; slot <= static_cast<int>(classcontext::MainMenuPage::Seal); ++slot) {
        const app::CMenuPage* page = menu->page(static_cast<classcontext::MainMenuPage>(slot));
        if (!page) {
            continue;
        }
        const int pageId = page->templateId();
        for (const app::CMenuPage::PageScreen& entry : page->screens()) {
            menu->SetCurrentSubScreen(0);
            platform::ui::Dialog* screen = table.Open(pageId, entry.command);
            if (!screen || !ShowsAReport(*screen)) {
                continue;
            }
            ++reportScreens;
            EXPECT_TRUE(rowsOfScreen.contains(screen->templateId()))
                << "page " << pageId << ", button " << entry.command << ": screen " << screen->templateId()
                << " shows a report that no row of the print table prints";
        }
    }
    EXPECT_GT(reportScreens, 0) << "no report screen found on the menu's pages";
    std::cout << "[ coverage ] " << reportScreens << " report screens on the menu's pages, " << rowsOfScreen.size()
              << " screens printed by " << PrintTableRows().size() << " rows\n";
}

}  // namespace tests::printcoverage
