#include "tests/reports/print/PrintTableClass.h"

#include "accounts/CLoginBase.h"
#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "tests/support/ProgramFrame.h"
#include "totals/YearComparisonFiles.h"
#include "totals/screens/CYearComparisonPerformanceTransition.h"
#include "totals/screens/YearComparisonIds.h"

#include <QComboBox>

namespace tests {

namespace {

constexpr int kGrade = 4;
constexpr int kPupils = 5;
constexpr int kPublisher = 0;

}  // namespace

PrintTableClass::PrintTableClass() {
    if (!m_folder.ok()) {
        m_error = m_folder.lastError();
        return;
    }
    FullClassOptions options;
    options.grade = kGrade;
    options.pupils = kPupils;
    const auto made = m_folder.MakeClass(options);
    if (!made) {
        m_error = m_folder.lastError();
        return;
    }
    m_archive = made->archive;
    m_frame = OpenClassAfterLogin(m_archive, kPublisher, m_error);
}

PrintTableClass::~PrintTableClass() {
    m_transition.reset();
    m_frame.reset();
    common::runMode().variant = common::Variant::Standard;
    ForgetProgramFrameServices();
    app::InstallPrintPreviewFactory({});
}

classcontext::CClassContext& PrintTableClass::context() {
    return m_frame->ClassContext();
}

platform::ui::Dialog* PrintTableClass::Screen() {
    return m_frame ? m_frame->ShellState().subScreen() : nullptr;
}

platform::ui::Dialog* PrintTableClass::Open(int pageId, int button) {
    return m_frame ? OpenMenuScreen(*m_frame, pageId, button) : nullptr;
}

QString PrintTableClass::PupilName(int attendanceNo) {
    return context().roster().FindByAttendanceNo(attendanceNo).name;
}

QString PrintTableClass::PupilLine(int attendanceNo) {
    return u"%1年1組%2番 %3"_qs.arg(kGrade).arg(attendanceNo).arg(PupilName(attendanceNo));
}

platform::ui::Dialog* PrintTableClass::OpenLoginScreen() {
    app::CLoginView* view = m_frame->loginView();
    auto* screen = new accounts::CLoginBase(view->canvas());
    if (!screen->create()) {
        return nullptr;
    }
    view->SetLoginScreen(screen);
    m_frame->SwitchView(app::kLoginView);
    SettleEvents();
    return screen;
}

platform::ui::Dialog* PrintTableClass::OpenTransition() {
    if (!totals::ResetYearComparisonFiles(common::GetInterannualArchivePath())) {
        return nullptr;
    }
    m_transitionContext = std::make_unique<classcontext::CClassContext>();
    // It opens on the second grade, where the data folder has no class, and says so.
    m_prompts.answerMessage(platform::ui::IDOK);
    auto transition = std::make_unique<totals::screens::CYearComparisonPerformanceTransition>(
        *m_transitionContext, std::vector<totals::YearComparisonClass>{{kGrade, u"1"_qs, m_archive}},
        common::GetInterannualArchivePath());
    if (!transition->create()) {
        return nullptr;
    }
    // The fourth grade of the class.
    if (auto* grade = transition->itemAs<QComboBox>(totals::screens::yearids::kTransitionGrade)) {
        grade->setCurrentIndex(kGrade - 2);
    }
    transition->show();
    SettleEvents();
    m_transition = std::move(transition);
    return m_transition.get();
}

}  // namespace tests
