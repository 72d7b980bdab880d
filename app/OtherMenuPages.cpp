/*
 * Gives the menu's button pages their screen tables and decides what each page offers and opens
 * when it is entered. Each constructor sets m_table, whose rows hold a button's command, the value
 * remembered for it and the number of its screen; onInitDialog then binds the buttons. OnEnterPage
 * fits the buttons to the open class and normally hands OpenValue a value, with a default where
 * the remembered one does not fit. Commands a page does not handle itself go on to CMenuPage.
 */
#include "app/OtherMenuPages.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/RestrictedControls.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "common/RunMode.h"
#include "controls/CExButton.h"

#include <array>

namespace app {

namespace {

// The individual reports' buttons are written in a font of their own.
constexpr int kPersonReportButtonFont = 23;

// Passes on whether the open class has subject buttons, which decides if ids that need subjects
// are disabled. The main frame must exist.
void disableRestricted(platform::ui::Dialog& page, std::span<const int> ids) {
    DisableRestrictedControls(ids, common::GetConfig(), page, !GetMainFrame()->ClassContext().subjectButtons().empty());
}

}  // namespace

// ---- class reports

CClassReport::CClassReport(CMainBase& menu)
    : CMenuPage(kClassReportPage, classcontext::MainMenuPage::ClassReport, menu) {
    // The unit report is the one row whose command and remembered value differ: button 2139 stands
    // for the value 201.
    m_table = {{kClassPointReport, kClassPointReport, 200},
               {kClassUnitReportButton, kClassUnitReport, 201},
               {kDistributionReport, kDistributionReport, 6007},
               {kGradeListReport, kGradeListReport, 8076}};
}

bool CClassReport::onInitDialog() {
    BindButtons({kClassReportRangeButton, kMarkChangeButton});
    return true;
}

bool CClassReport::OnEnterPage() {
    showItem(kGradeListReport, common::runMode().variant == common::Variant::GradeList);
    const bool selfMade = context().screen().selfMadeTests;
    enableItem(kDistributionReport, !selfMade);
    // Done before the value is read back: with self-made tests a remembered 1164, whose button was
    // just disabled, is replaced by 1157, and so is a remembered 201.
    if (selfMade) {
        SetRememberedSubScreen(kClassPointReport);
    }
    DisableUnbuiltButtons({{kClassReportRangeButton, kTallyRangeDialog}, {kMarkChangeButton, kMarkChangeDialog}});
    const int remembered = RememberedSubScreen();
    // Compared as values, not commands: the unit report is remembered as 201, not as its button
    // 2139. Anything unlisted opens 1157.
    const bool known =
        remembered == kClassUnitReport || remembered == kDistributionReport || remembered == kGradeListReport;
    return OpenValue(known ? remembered : kClassPointReport);
}

void CClassReport::onCommand(int id, int code) {
    switch (id) {
        case kClassReportRangeButton:
            RunModalAndRefresh(kTallyRangeDialog);
            return;
        case kMarkChangeButton:
            RunModalAndRefresh(kMarkChangeDialog);
            return;
        default:
            CMenuPage::onCommand(id, code);
    }
}

// ---- moral education

namespace {

struct MoralScreen {
    int command;
    int mode;
};
constexpr std::array<MoralScreen, 4> kMoralModes = {
    {{kMoralPortfolio, 1}, {kMoralHeartCheck, 2}, {kMoralPersonalReport, 3}, {kMoralClassReport, 4}}};
constexpr std::array kQuestionnaireButtons = {kMoralHeartCheck, kMoralPersonalReport, kMoralClassReport};

}  // namespace

CMoral::CMoral(CMainBase& menu) : CMenuPage(kMoralPage, classcontext::MainMenuPage::Moral, menu) {
    // The same number can mean different things in different columns: 10235 is the heart check's
    // button but the personal report's screen, whose button is 10236.
    m_table = {{kMoralPortfolio, kMoralPortfolio, 371},
               {kMoralHeartCheck, kMoralHeartCheck, 372},
               {kMoralPersonalReport, kMoralPersonalReport, 10235},
               {kMoralClassReport, kMoralClassReport, 10236}};
}

bool CMoral::onInitDialog() {
    BindButtons();
    return true;
}

// Sets the mode before OpenValue runs, so mode() already gives the new number while the screen is
// opened; it stays set if the opening fails. Command 10236, for example, gives mode 3. A command
// without a row in kMoralModes leaves the mode alone.
bool CMoral::openMode(int command) {
    for (const MoralScreen& screen : kMoralModes) {
        if (screen.command == command) {
            m_mode = screen.mode;
        }
    }
    return OpenValue(command);
}

void CMoral::OnLogout() {
    CMenuPage::OnLogout();
    // No row of kMoralModes uses 0, so after a logout mode() no longer names a screen of the last
    // session.
    m_mode = 0;
}

bool CMoral::OnEnterPage() {
    constexpr int kFirstGrade = 1;
    const bool firstGrade = context().screen().header.grade == kFirstGrade;
    // Sets the state both ways, so buttons disabled for a first-grade class come back when another
    // class is open.
    for (const int id : kQuestionnaireButtons) {
        enableItem(id, !firstGrade);
    }
    DisableUnbuiltButtons();
    if (firstGrade) {
        return openMode(kMoralPortfolio);
    }
    const int remembered = RememberedSubScreen();
    // openMode takes a command, which works for a remembered value because the two are equal in
    // each row of this page's table.
    return openMode(ScreenOfValue(remembered) ? remembered : kMoralHeartCheck);
}

void CMoral::onCommand(int id, int code) {
    if (ScreenOfCommand(id)) {
        openMode(id);
        return;
    }
    CMenuPage::onCommand(id, code);
}

long CMoral::onMessage(int message, const std::any& payload) {
    // Both messages get consent here at once, and CMenuPage does not see them.
    if (message == WM_SCREEN_MAYCLOSE || message == WM_SCREEN_INIT) {
        return kScreenMayClose;
    }
    return CMenuPage::onMessage(message, payload);
}

// ---- individual reports

CPersonReport::CPersonReport(CMainBase& menu)
    : CMenuPage(kPersonReportPage, classcontext::MainMenuPage::PersonReport, menu) {
    m_table = {{kPersonPointReport, kPersonPointReport, 5999},
               {1167, 1167, 5172},
               {1514, 1514, 8052},
               {1010, 1010, 5173},
               {1011, 1011, 5174},
               {1012, 1012, 5175},
               {1013, 1013, 5502},
               {1610, 1610, 230}};
}

bool CPersonReport::onInitDialog() {
    BindButtons({kClassReportRangeButton});
    if (const platform::paint::Font* font = GetMainFrame()->GetFont(kPersonReportButtonFont)) {
        for (controls::CExButton* button : m_buttons) {
            button->SetButtonFont(&font->qfont());
        }
    }
    return true;
}

bool CPersonReport::OnEnterPage() {
    DisableUnbuiltButtons({{kClassReportRangeButton, kTallyRangeDialog}});
    const int remembered = RememberedSubScreen();
    return OpenValue(ScreenOfValue(remembered) ? remembered : kPersonPointReport);
}

void CPersonReport::onCommand(int id, int code) {
    if (id == kClassReportRangeButton) {
        RunModalAndRefresh(kTallyRangeDialog);
        return;
    }
    CMenuPage::onCommand(id, code);
}

// ---- grade totals

CSclYearTTL::CSclYearTTL(CMainBase& menu) : CMenuPage(kGradeTotalPage, classcontext::MainMenuPage::GradeTotal, menu) {
    m_table = {{kGradePupilList, kGradePupilList, 131},
               {kGradeClassList, kGradeClassList, 136},
               {kGradeClassChoice, kGradeClassChoice, 115}};
}

bool CSclYearTTL::onInitDialog() {
    BindButtons({kGradeTotalRangeButton});
    return true;
}

bool CSclYearTTL::OnEnterPage() {
    // Enabled first because disableRestricted only disables: a restriction that no longer applies
    // would otherwise stick to this button.
    enableItem(kGradeTotalRangeButton, true);
    constexpr std::array kRestricted = {kGradePupilList, kGradeClassList, kGradeClassChoice, kGradeTotalRangeButton};
    disableRestricted(*this, kRestricted);
    DisableUnbuiltButtons({{kGradeTotalRangeButton, kTallyRangeDialog}});
    const int remembered = RememberedSubScreen();
    const bool list = remembered == kGradePupilList || remembered == kGradeClassList;
    return openGradeScreen(list ? remembered : kGradeClassChoice);
}

// Opens a grade-total screen with the menu disabled meanwhile and enables it again before either
// return. False means that the session is ending or that OpenValue gave false.
bool CSclYearTTL::openGradeScreen(int command) {
    // Opening a grade-total screen reads every class of the grade: the menu waits meanwhile.
    menu().setEnabled(false);
    // The preparation runs only on the way into the class choice; pressing its button while it is
    // shown skips this. The refresh flag is cleared only when the preparation ran.
    if (command == kGradeClassChoice && menu().currentSubScreen() != kGradeClassChoice) {
        if (const ScreenEntry* entry = FindScreen(115); entry && entry->beforeOpen) {
            entry->beforeOpen();
            GetMainFrame()->SetGradeTotalRefresh(false);
        }
    }
    // The class could not be read: the session ends, and there is nothing to open.
    if (SessionEnding()) {
        menu().setEnabled(true);
        return false;
    }
    const bool opened = OpenValue(command);
    menu().setEnabled(true);
    return opened;
}

void CSclYearTTL::onCommand(int id, int code) {
    if (id == kGradeTotalRangeButton) {
        RunModalAndRefresh(kTallyRangeDialog);
        return;
    }
    // Left to CMenuPage, these buttons would miss the disabled menu and the preparation.
    if (ScreenOfCommand(id)) {
        openGradeScreen(id);
        return;
    }
    CMenuPage::onCommand(id, code);
}

// ---- settings

CSetting::CSetting(CMainBase& menu) : CMenuPage(kSettingPage, classcontext::MainMenuPage::Setting, menu) {
    m_table = {{kClassSettings, kClassSettings, 140},
               {kNameListSettings, kNameListSettings, 141},
               {kTestSettings, kTestSettings, 108},
               {kUnitSettings, kUnitSettings, 6008},
               {kCriteriaSettings, kCriteriaSettings, 6009},
               {kOpinionSettings, kOpinionSettings, 6011},
               {1096, 1096, 116}};
    m_fitsVisibleScreen = true;
}

bool CSetting::onInitDialog() {
    BindButtons({kVersionButton});
    showItem(kVersionButton, false);
    return true;
}

void CSetting::updateButtons() {
    const classcontext::ClassScreenSettings& screen = context().screen();
    const bool hasSubjects = !screen.classSubjects.empty();
    // Everything in the table is enabled first and then taken away step by step; as
    // disableRestricted never enables, running it earlier would let these calls undo its
    // restrictions.
    for (const PageScreen& s : m_table) {
        enableItem(s.command, true);
    }
    // A class without subjects gets no unit or criteria settings but keeps the opinions; one with
    // subjects loses the opinions when its tests are self-made.
    enableItem(kUnitSettings, hasSubjects);
    enableItem(kCriteriaSettings, hasSubjects);
    enableItem(kOpinionSettings, !hasSubjects || !screen.selfMadeTests);
    constexpr std::array kControls = {kClassSettings,    kNameListSettings, kTestSettings, kUnitSettings,
                                      kCriteriaSettings, kOpinionSettings,  1096,          kVersionButton};
    disableRestricted(*this, kControls);
    DisableUnbuiltButtons({{kVersionButton, kVersionPopupDialog}});
}

bool CSetting::OnEnterPage() {
    updateButtons();
    const int remembered = RememberedSubScreen();
    // The version popup has no row in the table, so it cannot be opened as a value: it is shown
    // modally, and the page reports that no screen was opened.
    if (remembered == kVersionButton) {
        m_open = false;
        showVersion();
        return false;
    }
    return OpenSettings(UsableRememberedValue(kClassSettings));
}

void CSetting::showVersion() {
    // When MakeScreen gives nothing, no popup appears; otherwise the popup lives until doModal has
    // returned.
    if (std::unique_ptr<platform::ui::Dialog> popup = MakeScreen(kVersionPopupDialog, *this)) {
        popup->doModal();
    }
}

bool CSetting::OpenSettings(int command) {
    return OpenValue(command);
}

void CSetting::onCommand(int id, int code) {
    if (id == kVersionButton) {
        showVersion();
        return;
    }
    CMenuPage::onCommand(id, code);
}

// ---- other PC

COtherPC::COtherPC(CMainBase& menu) : CMenuPage(kOtherPcPage, classcontext::MainMenuPage::OtherPC, menu) {
    m_table = {{kTakeOutButton, kTakeOutButton, 204}};
}

bool COtherPC::onInitDialog() {
    BindButtons();
    return true;
}

bool COtherPC::OnEnterPage() {
    DisableUnbuiltButtons();
    return OpenValue(kTakeOutButton);
}

// ---- name seals

CSeal::CSeal(CMainBase& menu) : CMenuPage(kSealPage, classcontext::MainMenuPage::Seal, menu) {
    m_table = {{kSealButtonOfPage, kSealButtonOfPage, 276}};
    m_paintsBand = false;
    m_fitsVisibleScreen = true;
}

bool CSeal::onInitDialog() {
    BindButtons();
    return true;
}

bool CSeal::OnEnterPage() {
    DisableUnbuiltButtons();
    // Opens the page's only screen, 276, without asking for the remembered value.
    return OpenValue(kSealButtonOfPage);
}

}  // namespace app
