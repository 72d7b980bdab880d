/*
 * Builds a class archive in a folder of its own, opens it in a real program frame and steers that
 * frame to the school-support page and its lists. The constructor does all the setup in a fixed
 * order and records a failure as text instead of throwing. The page helpers then work through the
 * menu and the page's buttons, letting events settle after each step before they look at the
 * result.
 */
#include "tests/schoolsupport/SupportScreenFrame.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/ClientArea.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "program/ProgramScreens.h"
#include "support/screens/CSchoolSupport.h"
#include "support/screens/CSclSupOpinion.h"
#include "support/screens/SupportScreenIds.h"
#include "tests/schoolsupport/BoilerplateFixture.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QTest>

namespace tests {

// Stops at the first step that fails, so error() must be empty before frame() or pupilId() is
// used; both dereference m_frame unchecked.
SupportScreenFrame::SupportScreenFrame(const SupportClassOptions& options) : m_administrator(options.administrator) {
    if (!m_folder.ok()) {
        m_error = m_folder.lastError();
        return;
    }
    FullClassOptions made;
    made.grade = 4;
    made.pupils = options.pupils;
    made.termDivision = options.termDivision;
    const auto contents = m_folder.MakeClass(made);
    if (!contents) {
        m_error = m_folder.lastError();
        return;
    }
    m_archive = contents->archive;
    program::RegisterProgramScreens();
    // The configuration outlives this object, so administrator mode is set before the frame is
    // made and switched off again in the destructor.
    common::GetConfig().setAdminMode(options.administrator);
    m_frame = MakeProgramFrame();
    if (!m_frame || !OpenClassInFrame(*m_frame, m_archive)) {
        m_error = u"the class did not open"_qs;
        return;
    }
    if (!options.shippedMasters && !InstallBoilerplateMasters()) {
        m_error = u"the masters did not load"_qs;
        return;
    }
    SetupMenuAfterLogin(*m_frame);
    m_frame->resize(app::kClientWidth, app::kClientHeight + 24);
    m_frame->show();
    SettleEvents();
}

SupportScreenFrame::~SupportScreenFrame() {
    // The frame goes before the services are forgotten. The member m_folder is destroyed after
    // this body, so it outlasts the frame.
    m_frame.reset();
    ForgetProgramFrameServices();
    if (m_administrator) {
        common::GetConfig().setAdminMode(false);
    }
}

int SupportScreenFrame::pupilId(int attendanceNo) const {
    return m_frame->ClassContext().roster().FindByAttendanceNo(attendanceNo).pupilId;
}

platform::ui::Dialog* SupportScreenFrame::screen() {
    return m_frame ? m_frame->ShellState().subScreen() : nullptr;
}

support::screens::CSchoolSupport* SupportScreenFrame::enterPage() {
    if (!m_frame) {
        return nullptr;
    }
    app::CMainBase* menu = m_frame->ShellState().mainMenu();
    menu->SwitchScreen(app::kSchoolSupportPage);
    SettleEvents();
    // The switch counts only if the menu really ended on the page; otherwise the caller gets null.
    if (menu->currentPage() != app::kSchoolSupportPage) {
        return nullptr;
    }
    return dynamic_cast<support::screens::CSchoolSupport*>(menu->pageOfId(app::kSchoolSupportPage));
}

support::screens::CSclSupOpinion* SupportScreenFrame::openOpinionList() {
    support::screens::CSchoolSupport* page = enterPage();
    if (!page) {
        return nullptr;
    }
    // Entering the page may already have reopened the opinion list, and then the button is not
    // pressed again.
    if (!dynamic_cast<support::screens::CSclSupOpinion*>(screen())) {
        if (!PressButton(*page, support::screens::page::kOpinionListButton)) {
            return nullptr;
        }
        SettleEvents();
    }
    return dynamic_cast<support::screens::CSclSupOpinion*>(screen());
}

void keepSupportPicture(QWidget& widget, const QString& name) {
    widget.grab().save(testOutputFolder(u"school_support"_qs) + u'/' + name + u".png"_qs);
}

}  // namespace tests
