/*
 * Registers two entry points for the year comparison: the maker of the export object, handed to
 * the accounts side, and the screen opened over the login. Both copy the login's class records
 * into the totals side's own list and add the main frame's class context and the interannual
 * archive path. Without a main frame neither makes anything.
 */
#include "accounts/CLoginBase.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/YearComparisonOutput.h"
#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "common/ConfigPaths.h"
#include "program/ProgramScreens.h"
#include "totals/screens/CYearComparisonExport.h"
#include "totals/screens/CYearComparisonOutputDlg.h"

namespace program {

namespace {

// Null records are skipped, so the list can be shorter than the records; the order stays.
std::vector<totals::YearComparisonClass> comparisonClasses(const accounts::ClassRecords& records) {
    std::vector<totals::YearComparisonClass> classes;
    for (const accounts::_stClassInfo* c : records) {
        if (c) {
            classes.push_back({c->grade, c->className, c->archivePath});
        }
    }
    return classes;
}

}  // namespace

void RegisterYearComparisonScreens() {
    accounts::InstallYearComparisonOutputMaker([](platform::ui::Dialog& screen, const accounts::ClassRecords& classes) {
        app::CMainFrame* frame = app::GetMainFrame();
        return frame ? std::make_unique<totals::screens::CYearComparisonExport>(&screen, frame->ClassContext(),
                                                                                comparisonClasses(classes),
                                                                                common::GetInterannualArchivePath())
                     : nullptr;
    });
    app::ScreenEntry comparison;
    comparison.make = [](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
        auto* login = dynamic_cast<accounts::CLoginBase*>(&owner);
        app::CMainFrame* frame = app::GetMainFrame();
        // An owner that is not the login gets no dialog, and the caches stay untouched.
        if (!login || !frame) {
            return nullptr;
        }
        frame->DeleteAchievementCaches();
        // The callback holds the bare login pointer, so the login must outlive this dialog.
        return std::make_unique<totals::screens::CYearComparisonOutputDlg>(
            frame->ClassContext(), comparisonClasses(login->listedClasses()), common::GetInterannualArchivePath(),
            [login] { login->OutputYearComparison(); }, login);
    };
    app::RegisterScreen(accounts::login::kYearComparisonDialog, std::move(comparison));
}

}  // namespace program
