#include "accounts/CLoginBase.h"
#include "accounts/LoginScreenIds.h"
#include "accounts/YearComparisonOutput.h"
#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "common/ConfigPaths.h"
#include "program/ProgramScreens.h"
#include "reports/engine/CExReport.h"
#include "totals/CYearComparisonExport.h"
#include "totals/screens/CYearComparisonOutputDlg.h"

namespace program {

namespace {

std::vector<totals::YearComparisonClass> comparisonClasses(const accounts::ClassRecords& records) {
    std::vector<totals::YearComparisonClass> classes;
    for (const accounts::_stClassInfo* c : records) {
        if (c) {
            classes.push_back({c->grade, c->className, c->archivePath});
        }
    }
    return classes;
}

// The workbook output with a report control of its own, hidden on the login screen.
class LoginScreenComparisonOutput : public accounts::YearComparisonOutput {
public:
    LoginScreenComparisonOutput(platform::ui::Dialog& screen, const accounts::ClassRecords& classes)
        : m_control(new reports::CExReport(&screen)),
          m_export(m_control, &screen, app::GetMainFrame()->ClassContext(), comparisonClasses(classes),
                   common::GetInterannualArchivePath()) {
        m_control->hide();
        // Every class is opened as the current class in turn: what the frame keeps of the last one goes with it.
        m_export.data().releaseClassData = [] {
            if (app::CMainFrame* frame = app::GetMainFrame()) {
                frame->DeleteAchievementCaches();
            }
        };
    }
    ~LoginScreenComparisonOutput() override { m_control->deleteLater(); }
    void CollectData() override { m_export.CollectData(); }
    bool Output() override { return m_export.Output(); }

private:
    reports::CExReport* m_control;
    totals::CYearComparisonExport m_export;
};

}  // namespace

void RegisterYearComparisonScreens() {
    accounts::InstallYearComparisonOutputMaker([](platform::ui::Dialog& screen, const accounts::ClassRecords& classes) {
        app::CMainFrame* frame = app::GetMainFrame();
        return frame ? std::make_unique<LoginScreenComparisonOutput>(screen, classes) : nullptr;
    });
    app::ScreenEntry comparison;
    comparison.make = [](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
        auto* login = dynamic_cast<accounts::CLoginBase*>(&owner);
        app::CMainFrame* frame = app::GetMainFrame();
        if (!login || !frame) {
            return nullptr;
        }
        frame->DeleteAchievementCaches();
        return std::make_unique<totals::screens::CYearComparisonOutputDlg>(
            frame->ClassContext(), comparisonClasses(login->listedClasses()), common::GetInterannualArchivePath(),
            [login] { login->OutputYearComparison(); }, login);
    };
    app::RegisterScreen(accounts::login::kYearComparisonDialog, std::move(comparison));
}

}  // namespace program
