#pragma once

#include <memory>

namespace app {
class CMainFrame;
}  // namespace app

namespace platform::ipc {
class CloseChannel;
}

namespace accounts {
class VersionCheck;
}

namespace program {

// Registers the screens the program has with the screen registry.
void RegisterProgramScreens();
// The score entry screens and the software keyboards (part of RegisterProgramScreens).
void RegisterScoreScreens();
// The attitude evaluation entry screen of the evaluation page (part of RegisterProgramScreens).
void RegisterEvaluationEntryScreen();
// The lock editor and the criteria popup every entry screen opens (part of RegisterProgramScreens).
void RegisterEntryScreenDialogs();
// The evaluation item editor and the criteria screen (part of RegisterProgramScreens).
void RegisterEvaluationSettingScreens();
// The class-report page's evaluation-mark and tally-range dialogs and the grade editor (part of
// RegisterProgramScreens).
void RegisterClassReportDialogs();
// The viewpoint totals of the class-report page (part of RegisterClassReportDialogs).
void RegisterViewpointTotalsScreen();
// The grade list of the class-report page (part of RegisterClassReportDialogs).
void RegisterGradeListScreen();
// The class score list (of the school-support page) and its order dialog.
void RegisterScoreListScreens();
// The class-report page's per-unit totals, rebuilt after the page's tally-range and mark dialogs (part of
// RegisterClassReportDialogs).
void RegisterUnitTotalsScreen();
// The class-report page's score distribution (part of RegisterClassReportDialogs).
void RegisterScoreDistributionScreen();
// The per-pupil screens of the personal-report page (part of RegisterProgramScreens).
void RegisterIndividualReportScreens();
// The grade-total page's class settings and its two result lists (part of RegisterProgramScreens).
void RegisterGradeTotalScreens();
// The moral-education page's four screens (part of RegisterProgramScreens).
void RegisterMoralScreens();
// The class score list's output-format dialog (part of RegisterProgramScreens).
void RegisterSchoolSupportFormatScreen();
// The main menu's master-data page (part of RegisterProgramScreens).
void RegisterMasterBrowserPage();
// The per-pupil sentence editors the per-pupil views open (part of RegisterProgramScreens).
void RegisterSentenceEditors();
// The login screen's year comparison and the maker of its workbook output (part of RegisterProgramScreens).
void RegisterYearComparisonScreens();
// The school-support page with its opinion list and boilerplate picker.
void RegisterSchoolSupportScreens();

// The login screen's check for a newer published version, over the address of the settings.
std::unique_ptr<accounts::VersionCheck> MakeVersionCheck();

// Lets the updater ask the program to close its main window (it listens under the title and the process id).
// A close request while a class is open is refused: the class is closed by logging out, which the user does.
std::unique_ptr<platform::ipc::CloseChannel> OpenCloseChannel(app::CMainFrame& frame);

}  // namespace program
