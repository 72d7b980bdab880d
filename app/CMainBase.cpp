/*
 * Runs the main menu over an open class: a band of picture buttons with one page per menu button
 * below it. The pages are made and the buttons bound when the dialog starts; after a login
 * SetupAfterLogin settles which buttons are on and which page opens, and SwitchScreen changes
 * pages from then on. Logout goes the other way, storing the position, saving, and closing the
 * class. The table of entries ties button, page and slot together. Remembered screens and the last
 * position live in the frame's class context, not in the menu.
 */
#include "app/CMainBase.h"

#include "app/CMainFrame.h"
#include "app/CScoreEvalBase.h"
#include "app/CShellState.h"
#include "app/ClassBackup.h"
#include "app/MainMenuIds.h"
#include "app/MainMenuServices.h"
#include "app/OtherMenuPages.h"
#include "app/RestrictedControls.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "app/WindowTitles.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassHolders.h"
#include "common/CConfig.h"
#include "controls/CExImageButton.h"
#include "platform/paint/PaintContext.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/AppMessageBox.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"

#include <QPaintEvent>

#include <tuple>
#include <vector>

namespace app {

namespace {

// A page of the menu: its button, its id, its row in the screen settings, the first of its button's six pictures
// (normal, checked, disabled, hot, focused, pressed) and the value it remembers before any class said otherwise.
struct MenuEntry {
    int button;
    int pageId;
    classcontext::MainMenuPage slot;
    int firstPicture;
    // Logout sets the remembered screens back to -1, the school support page excepted, so these
    // values hold only until the first logout.
    int startScreen;
};

// The order counts twice: the position here is the button's position in m_buttons, and
// RestoreLastScreen tries the pages in this order. A row too many does not compile, but a row too
// few would leave an entry of zeros.
constexpr std::array<MenuEntry, classcontext::kMainMenuPages> kEntries = {{
    {kScoreButton, kScorePage, classcontext::MainMenuPage::Score, 10112, 1149},
    {kEvaluationButton, kEvaluationPage, classcontext::MainMenuPage::Evaluation, 10118, 5867},
    {kMoralButton, kMoralPage, classcontext::MainMenuPage::Moral, 10236, 10235},
    {kClassReportButton, kClassReportPage, classcontext::MainMenuPage::ClassReport, 10124, 1157},
    {kPersonReportButton, kPersonReportPage, classcontext::MainMenuPage::PersonReport, 10130, 1165},
    {kGradeTotalButton, kGradeTotalPage, classcontext::MainMenuPage::GradeTotal, 10136, -1},
    {kSchoolSupportButton, kSchoolSupportPage, classcontext::MainMenuPage::SchoolSupport, 10588, 1161},
    {kSettingButton, kSettingPage, classcontext::MainMenuPage::Setting, 10142, 1168},
    {kOtherPcButton, kOtherPcPage, classcontext::MainMenuPage::OtherPC, 10148, 1162},
    {kUseDatabaseButton, kUseDatabasePage, classcontext::MainMenuPage::UseDatabase, 10154, -1},
    {kSealButton, kSealPage, classcontext::MainMenuPage::Seal, 10160, 9980},
}};
// Logout has no page and so no row above. Its six pictures follow those of the seal button, which
// end at 10165.
constexpr int kLogoutPictures = 10166;

// The band's buttons, left to right in groups.
const std::vector<std::vector<int>>& buttonGroups() {
    // This sets the places on the band and nothing else. A button left out here still works but
    // stays where the dialog put it.
    static const std::vector<std::vector<int>> groups = {{kScoreButton, kEvaluationButton, kMoralButton},
                                                         {kClassReportButton, kPersonReportButton, kGradeTotalButton},
                                                         {kSchoolSupportButton},
                                                         {kSettingButton, kOtherPcButton},
                                                         {kUseDatabaseButton, kSealButton},
                                                         {kLogoutButton}};
    return groups;
}
constexpr int kBandLeft = 2;
constexpr int kButtonGap = 2;
constexpr int kGroupGap = 10;

// The logout button is left out, so the restrictions of a login mode cannot take it away.
constexpr std::array kPageButtons = {kScoreButton,        kEvaluationButton,    kMoralButton,   kClassReportButton,
                                     kPersonReportButton, kGradeTotalButton,    kSettingButton, kOtherPcButton,
                                     kUseDatabaseButton,  kSchoolSupportButton, kSealButton};

// The pointer leads into the constant table, so it stays valid and nobody owns it. An id outside
// the table gives null.
const MenuEntry* entryOfPage(int pageId) {
    const auto it =
        std::find_if(kEntries.begin(), kEntries.end(), [&](const MenuEntry& e) { return e.pageId == pageId; });
    return it == kEntries.end() ? nullptr : &*it;
}

const MenuEntry* entryOfSlot(classcontext::MainMenuPage slot) {
    const auto it = std::find_if(kEntries.begin(), kEntries.end(), [&](const MenuEntry& e) { return e.slot == slot; });
    return it == kEntries.end() ? nullptr : &*it;
}

const MenuEntry* entryOfButton(int buttonId) {
    const auto it =
        std::find_if(kEntries.begin(), kEntries.end(), [&](const MenuEntry& e) { return e.button == buttonId; });
    return it == kEntries.end() ? nullptr : &*it;
}

}  // namespace

// Without a main frame there is no context to fill; the object is still made, and onInitDialog
// then refuses.
CMainBase::CMainBase(QWidget* parent)
    : platform::ui::Dialog(kMainMenuDialog, platform::ui::WindowKind::Screen, parent) {
    if (classcontext::CClassContext* context = openContext()) {
        context->SetMainMenuAttached(true);
        for (const MenuEntry& entry : kEntries) {
            context->SetRememberedSubScreen(entry.slot, entry.startScreen);
        }
    }
    if (CShellState* state = GetShellState()) {
        state->SetMainMenu(this);
    }
}

CMainBase::~CMainBase() {
    // Only the menu that is still registered signs off. If another one has taken its place, the
    // destruction of this one must not detach the newer menu.
    if (CShellState* state = GetShellState(); state && state->mainMenu() == this) {
        state->SetMainMenu(nullptr);
        if (classcontext::CClassContext* context = openContext()) {
            context->SetMainMenuAttached(false);
        }
    }
}

int CMainBase::RememberedSubScreen(classcontext::MainMenuPage page) const {
    const classcontext::CClassContext* context = openContext();
    return context ? context->RememberedSubScreen(page) : 0;
}

void CMainBase::SetRememberedSubScreen(classcontext::MainMenuPage page, int screenId) {
    if (classcontext::CClassContext* context = openContext()) {
        context->SetRememberedSubScreen(page, screenId);
    }
}

// A context here means that the frame exists, not that a class is open. It is looked up on each
// call, so nothing is held beyond the frame's life.
classcontext::CClassContext* CMainBase::openContext() {
    CMainFrame* frame = GetMainFrame();
    return frame ? &frame->ClassContext() : nullptr;
}

CMenuPage* CMainBase::pageOfId(int pageId) const {
    const MenuEntry* entry = entryOfPage(pageId);
    return entry ? page(entry->slot) : nullptr;
}

// Null when the page was not made or is of another type, which is why callers test it. The other
// typed getters work the same way.
CScore* CMainBase::scorePage() const {
    return dynamic_cast<CScore*>(page(classcontext::MainMenuPage::Score));
}

CEvaluation* CMainBase::evaluationPage() const {
    return dynamic_cast<CEvaluation*>(page(classcontext::MainMenuPage::Evaluation));
}

CMoral* CMainBase::moralPage() const {
    return dynamic_cast<CMoral*>(page(classcontext::MainMenuPage::Moral));
}

CSetting* CMainBase::settingPage() const {
    return dynamic_cast<CSetting*>(page(classcontext::MainMenuPage::Setting));
}

// Null until bindButtons has put an image button on the control, and afterwards if that failed.
controls::CExImageButton* CMainBase::menuButton(int buttonId) const {
    return qobject_cast<controls::CExImageButton*>(item(buttonId));
}

bool CMainBase::onInitDialog() {
    if (!openContext()) {
        return false;
    }
    makePages();
    bindButtons();
    return true;
}

void CMainBase::makePages() {
    for (const MenuEntry& entry : kEntries) {
        makePage(entry.slot);
    }
    if (CScore* score = scorePage()) {
        score->CloseKeyboard();
    }
    if (CEvaluation* evaluation = evaluationPage()) {
        evaluation->CloseKeyboard();
    }
}

// Does nothing for a slot already filled, so it may be called again. A page that cannot be made
// leaves its slot empty and no error is shown; UpdateMenuButtons then keeps the button off.
void CMainBase::makePage(classcontext::MainMenuPage slot) {
    if (m_pages[index(slot)]) {
        return;
    }
    std::unique_ptr<CMenuPage> made;
    switch (slot) {
        case classcontext::MainMenuPage::Score:
            made = std::make_unique<CScore>(*this);
            break;
        case classcontext::MainMenuPage::Evaluation:
            made = std::make_unique<CEvaluation>(*this);
            break;
        case classcontext::MainMenuPage::Moral:
            made = std::make_unique<CMoral>(*this);
            break;
        case classcontext::MainMenuPage::ClassReport:
            made = std::make_unique<CClassReport>(*this);
            break;
        case classcontext::MainMenuPage::PersonReport:
            made = std::make_unique<CPersonReport>(*this);
            break;
        case classcontext::MainMenuPage::GradeTotal:
            made = std::make_unique<CSclYearTTL>(*this);
            break;
        case classcontext::MainMenuPage::Setting:
            made = std::make_unique<CSetting>(*this);
            break;
        case classcontext::MainMenuPage::OtherPC:
            made = std::make_unique<COtherPC>(*this);
            break;
        case classcontext::MainMenuPage::Seal:
            made = std::make_unique<CSeal>(*this);
            break;
        case classcontext::MainMenuPage::SchoolSupport:
        case classcontext::MainMenuPage::UseDatabase: {
            // These two pages belong to their subsystem, which registers them with the screens.
            const MenuEntry* entry = entryOfSlot(slot);
            std::unique_ptr<platform::ui::Dialog> dialog = MakeScreen(entry->pageId, *this);
            // The dialog is given up only once it has proved to be a menu page. Anything else
            // stays with its smart pointer and is destroyed at the end of the case.
            if (auto* page = dynamic_cast<CMenuPage*>(dialog.get())) {
                dialog.release();
                made.reset(page);
                made->setParent(this);
            }
            break;
        }
    }
    if (!made || !made->create()) {
        return;
    }
    // The plain widget flag turns the dialog from a window of its own into a child shown inside
    // the menu.
    made->setParent(this, Qt::Widget);
    made->releaseFixedSize();
    // A first size only: fitPage sets the real height, with a different constant, once the page is
    // visible.
    made->setGeometry(0, kMenuBandHeight, width(), height() - kPageMadeHeightLess);
    made->hide();
    // From here the page belongs to the menu as its Qt parent, and m_pages merely points to it.
    m_pages[index(slot)] = made.release();
}

void CMainBase::bindButtons() {
    const common::ColorRef background = common::GetConfig().color(common::ConfigColor::MainBg);
    const auto bind = [&](int id, int firstPicture, size_t at) {
        auto* button = new controls::CExImageButton(this);
        // If the control cannot be taken over, the place in m_buttons stays empty; code that walks
        // the buttons has to allow for that.
        if (!button->SubclassDlgItem(id, this)) {
            delete button;
            return;
        }
        // The six pictures must be numbered without a gap. The score button takes 10112 to 10117,
        // and the evaluation button starts at 10118.
        button->SetPictures(
            {firstPicture, firstPicture + 1, firstPicture + 2, firstPicture + 3, firstPicture + 4, firstPicture + 5});
        button->SetBackgroundColor(background);
        m_buttons[at] = button;
    };
    for (size_t i = 0; i < kEntries.size(); ++i) {
        bind(kEntries[i].button, kEntries[i].firstPicture, i);
    }
    bind(kLogoutButton, kLogoutPictures, kEntries.size());

    int x = kBandLeft;
    for (const std::vector<int>& group : buttonGroups()) {
        for (size_t i = 0; i < group.size(); ++i) {
            if (QWidget* button = item(group[i])) {
                button->move(x, 0);
                // The small gap goes between the buttons of a group and not after the last one.
                // Two buttons 60 wide start at 2 and 64, and the next group at 64 + 60 + 10 = 134.
                x += button->width() + (i + 1 < group.size() ? kButtonGap : 0);
            }
        }
        x += kGroupGap;
    }
}

void CMainBase::onCommand(int id, int code) {
    // Logout is handled before the table lookup, which has no entry for it.
    if (id == kLogoutButton) {
        Logout();
        return;
    }
    if (const MenuEntry* entry = entryOfButton(id)) {
        SwitchScreen(entry->pageId);
        return;
    }
    Dialog::onCommand(id, code);
}

void CMainBase::fitPage(CMenuPage* page) {
    // Hidden pages are passed over; they get their size when they are shown.
    if (page && page->isVisible()) {
        page->setGeometry(0, kMenuBandHeight, width(), height() - kMenuBandHeight);
    }
}

// A request during a running switch, or for the page already open, is dropped. The target may
// refuse to be entered, and then the old page stays visible and current.
void CMainBase::SwitchScreen(int pageId) {
    if (!m_switchIdle || pageId == m_currentPage) {
        return;
    }
    CMenuPage* target = pageOfId(pageId);
    if (!target) {
        return;
    }
    if (m_currentPage == kScorePage && scorePage()) {
        scorePage()->CloseKeyboard();
    } else if (m_currentPage == kEvaluationPage && evaluationPage()) {
        evaluationPage()->CloseKeyboard();
    }
    // The criteria popup survives a change between the score and evaluation pages and goes on the
    // way to any other.
    if (pageId != kScorePage && pageId != kEvaluationPage) {
        if (CMainFrame* frame = GetMainFrame()) {
            frame->DeleteCriteriaPopup();
        }
    }
    const int previous = m_currentPage;
    // Set before the page is entered, so that code run by OnEnterPage already finds the new page
    // as the current one. The old value is kept for a refusal.
    m_currentPage = pageId;
    // Keeps OnEnterPage from starting a second switch inside this one. It has to be set back on
    // both outcomes below.
    m_switchIdle = false;
    m_keyboardRestore = !common::GetConfig().adminMode();
    if (target->OnEnterPage()) {
        for (CMenuPage* page : m_pages) {
            if (page) {
                page->setVisible(page == target);
            }
        }
        // The entry cannot be null, since pageOfId found the target through the same table.
        HighlightButton(entryOfPage(pageId)->button);
        // Must follow setVisible, because fitPage ignores hidden pages. If the menu itself is
        // still hidden, showEvent does the fitting later.
        fitPage(target);
    } else {
        m_currentPage = previous;
    }
    m_switchIdle = true;
}

void CMainBase::HighlightButton(int buttonId) {
    for (controls::CExImageButton* button : m_buttons) {
        if (button) {
            button->SetCheck(platform::ui::controlIdOf(button) == buttonId);
            button->repaint();
        }
    }
}

void CMainBase::OnScreenChanged() {
    if (MainMenuServices* services = InstalledMainMenuServices()) {
        services->OnScreenChanged(m_currentSubScreen);
    }
}

// Buttons are first all turned on, then taken away for what the class lacks, and a start page is
// chosen. UpdateMenuButtons comes last, so that the limits of the login have the final word.
void CMainBase::SetupAfterLogin(bool firstEntry) {
    classcontext::CClassContext* context = openContext();
    if (!context) {
        return;
    }
    classcontext::ClassScreenSettings& screen = context->screen();
    const bool admin = common::GetConfig().adminMode();
    // The pages of subsystems registered since the menu was made.
    makePage(classcontext::MainMenuPage::SchoolSupport);
    makePage(classcontext::MainMenuPage::UseDatabase);
    m_currentSubScreen = 0;
    screen.selfMadeTests = false;
    // The master-data button too: an external-work copy opened before turned it off, and nothing else turns it
    // on again.
    for (const int id : {kScoreButton, kEvaluationButton, kMoralButton, kClassReportButton, kPersonReportButton,
                         kGradeTotalButton, kSchoolSupportButton, kOtherPcButton, kUseDatabaseButton, kSealButton}) {
        // The settings button is not in this list because UpdateMenuButtons sets it in either of
        // its branches.
        enableItem(id, true);
    }
    const auto& subjects = screen.classSubjects;
    // For a class without subjects this holds as well, as all_of is true for an empty range. The
    // branch for empty subjects further down then turns off the remaining buttons.
    if (std::all_of(subjects.begin(), subjects.end(),
                    [&](const classcontext::SubjectInfo& s) { return context->HasOnlySelfMadeTest(s.subjectCode); })) {
        screen.selfMadeTests = true;
        for (const int id : {kEvaluationButton, kPersonReportButton, kGradeTotalButton, kSchoolSupportButton}) {
            enableItem(id, false);
        }
    }
    // The subject pages start at the subjects taken out when this class is an external-work copy.
    for (CScoreEvalBase* subjectPage :
         {static_cast<CScoreEvalBase*>(scorePage()), static_cast<CScoreEvalBase*>(evaluationPage())}) {
        // The casts keep a missing page null, so the test belongs after them.
        if (subjectPage) {
            subjectPage->StartAtExternalWorkSubject();
        }
    }

    // Once set, neither the test settings nor the last screen replaces the page chosen. A class
    // with neither pupils nor subjects thus opens on the name list at first entry, not on the test
    // settings.
    bool chosen = false;
    if (!context->roster().HasActivePupils() && (!screen.savedSettings || admin)) {
        SwitchScreen(kSettingPage);
        // Focus and name list belong to the first entry; a later call changes to the settings page
        // and leaves its inner screen alone.
        if (firstEntry) {
            if (QWidget* button = item(kSettingButton)) {
                button->setFocus();
            }
            if (CSetting* settings = settingPage()) {
                settings->OpenSettings(kNameListSettings);
            }
        }
        chosen = true;
    }
    if (subjects.empty()) {
        for (const int id : {kScoreButton, kEvaluationButton, kClassReportButton, kPersonReportButton,
                             kGradeTotalButton, kSchoolSupportButton, kOtherPcButton}) {
            enableItem(id, false);
        }
        if (!chosen && (!screen.savedSettings || admin)) {
            // Not bound to the first entry: a class that still has no subjects comes back to the
            // test settings on later calls too.
            SwitchScreen(kSettingPage);
            if (CSetting* settings = settingPage()) {
                settings->OpenSettings(kTestSettings);
            }
            chosen = true;
        }
    }
    if (firstEntry) {
        if (CScore* score = scorePage()) {
            score->SetEntryMode(CScore::kPerTest);
        }
        if (!chosen) {
            // The restore opens only a page the user may open: the buttons are settled first.
            UpdateMenuButtons();
            RestoreLastScreen();
        }
    }
    // Needed even after the call above, since the other paths reach this point without having
    // settled the buttons.
    UpdateMenuButtons();
}

// Opens the page stored at the last logout if its button is on, otherwise the first page that is
// allowed. The buttons must be settled beforehand, because their state is what decides.
void CMainBase::RestoreLastScreen(bool skip) {
    classcontext::CClassContext* context = openContext();
    if (skip || !context) {
        return;
    }
    classcontext::_stApplicationState& state = context->applicationState();
    // Set before the switch, so that the page finds it when it is entered.
    state.restoreCurrentCell = true;
    if (CScore* score = scorePage()) {
        score->SetEntryMode(state.currentInputMode);
    }
    // The stored page may be one the band keeps off for whoever logs in now (a special-subject teacher reads the
    // class teacher's state): such a page is not opened behind its button's back.
    const auto open = [this](const MenuEntry* entry) {
        // A page id that is not in the table gives a null entry and counts as closed, which leads
        // to the fallback.
        const QWidget* button = entry ? item(entry->button) : nullptr;
        return button && button->isEnabled();
    };
    const MenuEntry* stored = entryOfPage(state.currentPage);
    if (open(stored)) {
        // The score page is not handed the stored sub-screen; what it gets back is the entry mode
        // set above.
        if (stored->slot != classcontext::MainMenuPage::Score) {
            SetRememberedSubScreen(stored->slot, state.currentSubScreen);
        }
        SwitchScreen(stored->pageId);
        return;
    }
    const MenuEntry* fallback = entryOfPage(kScorePage);
    // The score page is tried first, then the table in order. With score and evaluation off and
    // the moral page on, the loop stops at the moral page. If no button is on, no page is opened.
    for (auto it = kEntries.begin(); !open(fallback) && it != kEntries.end(); ++it) {
        fallback = &*it;
    }
    if (open(fallback)) {
        SwitchScreen(fallback->pageId);
    }
}

// The steps run from general to special and later ones overrule earlier ones, so their order
// matters. The final loop can only turn buttons off.
void CMainBase::UpdateMenuButtons() {
    classcontext::CClassContext* context = openContext();
    if (!context) {
        return;
    }
    const common::CConfig& config = common::GetConfig();
    if (context->externalWork()) {
        for (const int id : {kMoralButton, kSettingButton, kGradeTotalButton, kSchoolSupportButton, kOtherPcButton,
                             kUseDatabaseButton}) {
            enableItem(id, false);
        }
    } else {
        const auto& assigned = context->assignedSubjects();
        const auto& records = context->takeOutStates();
        // One subject that is both assigned to this user and taken outside is enough to close the
        // settings page. Subjects taken out that are not assigned here do not count.
        const bool outsideWork = std::any_of(
            records.begin(), records.end(),
            [&](const classcontext::_stTakeOutState& r) { return r.outside && assigned.contains(r.subjectCode); });
        enableItem(kSettingButton, !outsideWork);
    }
    DisableRestrictedControls(kPageButtons, config, *this, !context->subjectButtons().empty());
    if (config.specialTeacherMode()) {
        // Comes after the general restrictions because it replaces their verdict for this button
        // in both directions.
        enableItem(kMoralButton, context->assignedSubjects().contains(kMoralSubject));
    }
    // A page that cannot show any screen yet keeps its button off.
    for (const MenuEntry& entry : kEntries) {
        const CMenuPage* made = page(entry.slot);
        // Covers a page that was never made as well as one without screens.
        if (!made || !made->HasScreens()) {
            enableItem(entry.button, false);
        }
    }
}

// Records page, sub-screen, entry mode and cell in the application state, in memory only; the
// logout writes it out. The entry screen must still exist, because it is asked for its cell.
void CMainBase::storeCurrentCell(classcontext::CClassContext& context) {
    platform::ui::Dialog* entryScreen = nullptr;
    if (m_currentPage == kScorePage && scorePage()) {
        entryScreen = scorePage()->screen();
    } else if (m_currentPage == kEvaluationPage && evaluationPage()) {
        entryScreen = evaluationPage()->screen();
    } else if (m_currentPage == kMoralPage && moralPage() && moralPage()->mode() == 1) {
        entryScreen = moralPage()->screen();
    }
    CellStateQuery query;
    if (entryScreen) {
        entryScreen->send(WM_SCREEN_CELLSTATE, &query);
    }
    classcontext::_stApplicationState& state = context.applicationState();
    // Without a score page the per-test mode is stored, the same mode a first entry starts with.
    state.currentInputMode = scorePage() ? scorePage()->entryMode() : CScore::kPerTest;
    state.currentPage = m_currentPage;
    state.currentSubScreen = m_currentSubScreen;
    // A row of -1 means that no cell was reported. The old cell then stays, although page and
    // sub-screen above are already the new ones.
    if (entryScreen && query.row != -1) {
        // The name is shortened to the stored length by whole characters, so that none is cut in
        // half.
        state.currentCellColumn = platform::text::cutCharacters(query.column, classcontext::kCellColumnNameLength);
        state.currentCellRow = query.row;
    }
}

// Everything that can stop the logout comes first, so a refusal leaves the class open. After that
// it runs to its end, even if saving fails.
void CMainBase::Logout() {
    classcontext::CClassContext* context = openContext();
    // A second logout during a running one is ignored. Each return from here on has to clear the
    // flag, or the menu could not log out again.
    if (m_logoutRunning || !context) {
        return;
    }
    m_logoutRunning = true;
    if (QuerySubScreenClose() != kScreenMayClose) {
        m_logoutRunning = false;
        return;
    }
    // Done before the sub-screen is closed by the next call, as the cell is read from that screen.
    storeCurrentCell(*context);
    // Any answer but the menu itself means that the screen did not give way, and the logout stops.
    if (OpenSubScreen({}, 0, this, nullptr) != this) {
        m_logoutRunning = false;
        return;
    }

    if (CScore* score = scorePage()) {
        score->CloseKeyboard();
    }
    if (CEvaluation* evaluation = evaluationPage()) {
        evaluation->CloseKeyboard();
    }
    context->screen().classSubjects.clear();
    // Not tested for null: the context was obtained through this frame, so the frame exists.
    CMainFrame* frame = GetMainFrame();
    frame->DeleteCriteriaPopup();

    const bool admin = common::GetConfig().adminMode();
    // The state and the screen settings reach the archive with the logout's save, or nothing of them stays in the
    // class: a class whose document could not be read is not saved over.
    store::DocumentChange change(context->archivePath(), store::classxml::kDocument);
    bool written = false;
    if (!admin) {
        MainMenuServices* services = InstalledMainMenuServices();
        // Both writes have to succeed. If the services are missing or the first write fails, the
        // second is not tried and nothing is saved.
        written = services && services->WriteApplicationState(*context) && context->SaveScreenSettings();
    }
    frame->SetClassOpen(false);
    // An admin's login keeps the document as it is, without a save here. If the state could not be
    // written, neither call is made and the change takes back what was done.
    if (admin) {
        change.Keep();
    } else if (written) {
        // A failed save has said why; the logout goes on.
        std::ignore = change.Save();
    }
    // After the save, so that the backup is taken from the finished archive, and before the
    // documents are released.
    BackUpClassAtLogout(*context);
    context->ReleaseDocuments();

    frame->SwitchView(kLoginView);
    if (controls::CExImageButton* logout = menuButton(kLogoutButton)) {
        logout->SetCheck(false);
        logout->repaint();
    }
    // Without this the next login could not open the page last shown, because SwitchScreen drops a
    // request for the current page.
    m_currentPage = 0;
    for (const MenuEntry& entry : kEntries) {
        // The school support page keeps its remembered screen beyond the logout.
        if (entry.slot != classcontext::MainMenuPage::SchoolSupport) {
            SetRememberedSubScreen(entry.slot, -1);
        }
    }
    SetTitleWithMode(frame);
    // The one place the class is closed: every holder of it (the frame's services and caches, the pages, the unit
    // caches) forgets it.
    classcontext::ForgetOpenClass();
    // Cleared last, so that nothing set off by the closing can start another logout.
    m_logoutRunning = false;
}

void CMainBase::paintEvent(QPaintEvent* event) {
    platform::paint::PaintContext pc(*this, event);
    pc.FillSolidRect(QRect(0, 0, width(), kMenuBandHeight), kBandColour);
}

void CMainBase::resizeEvent(QResizeEvent* event) {
    Dialog::resizeEvent(event);
    // Only the current page follows a resize; the others are fitted when switched to.
    fitPage(pageOfId(m_currentPage));
}

void CMainBase::showEvent(QShowEvent* event) {
    Dialog::showEvent(event);
    // Brings back just the page that was current, since hideEvent hid them all. Fitting follows
    // showing, which also makes up for a resize missed while the menu was hidden.
    if (CMenuPage* current = pageOfId(m_currentPage)) {
        current->show();
        fitPage(current);
    }
}

void CMainBase::hideEvent(QHideEvent* event) {
    Dialog::hideEvent(event);
    // The pages are hidden one by one, so that the next showEvent decides afresh which of them
    // appears.
    for (CMenuPage* page : m_pages) {
        if (page) {
            page->hide();
        }
    }
}

}  // namespace app
