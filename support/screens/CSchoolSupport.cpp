/*
 * Runs a menu page that shows one of two lists below its buttons and opens the tally range as a
 * modal dialog. Entering the page settles which buttons are enabled and then opens the remembered
 * list; later clicks reach the same openList through onCommand. The score list alone is fitted to
 * the page, both on opening and on each resize.
 */
#include "support/screens/CSchoolSupport.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/RestrictedControls.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "records/data/UnitDataCache.h"
#include "support/screens/SupportScreenIds.h"

#include <array>

namespace support::screens {

using namespace page;

CSchoolSupport::CSchoolSupport(app::CMainBase& menu)
    : CMenuPage(kTemplate, classcontext::MainMenuPage::SchoolSupport, menu) {
    m_table = {{kScoreListButton, kScoreListButton, kScoreListDialog},
               {kOpinionListButton, kOpinionListButton, opinion::kTemplate}};
}

bool CSchoolSupport::onInitDialog() {
    BindButtons({kTallyRangeButton});
    return true;
}

bool CSchoolSupport::OnEnterPage() {
    enableItem(kTallyRangeButton, true);
    constexpr std::array kRestricted = {kScoreListButton, kTallyRangeButton, kOpinionListButton};
    app::DisableRestrictedControls(kRestricted, common::GetConfig(), *this, !context().subjectButtons().empty());
    const bool noTests = context().screen().selfMadeTests;
    enableItem(kScoreListButton, !noTests);
    enableItem(kOpinionListButton, !noTests);
    // This has to follow the enabling of the tally range button above, which would otherwise undo
    // it.
    DisableUnbuiltButtons({{kTallyRangeButton, app::kTallyRangeDialog}});
    // Any remembered value other than the opinion list, including none, opens the score list.
    const int remembered = RememberedSubScreen();
    return openList(remembered == kOpinionListButton ? kOpinionListButton : kScoreListButton);
}

bool CSchoolSupport::openList(int command) {
    // When the list does not open, the tally range button keeps the visibility it had.
    if (!OpenValue(command)) {
        return false;
    }
    showItem(kTallyRangeButton, command == kScoreListButton);
    if (command == kScoreListButton) {
        FitScreen(app::kPageBandHeight);
    }
    return true;
}

void CSchoolSupport::onCommand(int id, int code) {
    // The tally range is handled first and apart, as it has no entry in m_table.
    if (id == kTallyRangeButton) {
        RunModalAndRefresh(app::kTallyRangeDialog);
        return;
    }
    if (ScreenOfCommand(id)) {
        openList(id);
        return;
    }
    CMenuPage::onCommand(id, code);
}

void CSchoolSupport::resizeEvent(QResizeEvent* event) {
    // The score list follows the page; the opinion list keeps its own size.
    Dialog::resizeEvent(event);
    // A resize can arrive before a list is open, hence the test of screen(). isEnabledTo(this)
    // looks only at the widgets below the page, so a page that is itself disabled still fits its
    // list.
    if (screen() && menu().currentSubScreen() == kScoreListButton && screen()->isEnabledTo(this)) {
        FitScreen(app::kPageBandHeight);
    }
}

void CSchoolSupport::hideEvent(QHideEvent* event) {
    CMenuPage::hideEvent(event);
    records::ClearUnitDataCaches();
}

}  // namespace support::screens
