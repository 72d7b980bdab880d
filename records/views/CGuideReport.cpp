/*
 * Runs the screen that shows one pupil's guidance-record sheet beside a threshold panel for three
 * or five grade levels. InitScreen loads the grades, then makes the panel and the sheet, which
 * both work on the same m_grades, and then reads the subjects and results the sheet draws. Without
 * exactly one pupil no sheet is made, so the other methods test m_sheet before they use it.
 * m_levels is the level count in force; the radio buttons and the panel are made to follow it,
 * also when a change is refused or cannot be saved.
 */
#include "records/views/CGuideReport.h"

#include "app/CMainFrame.h"
#include "app/RestrictedControls.h"
#include "app/ScreenGuard.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "common/CConfig.h"
#include "evalscreens/CEvlRangeDlg3.h"
#include "evalscreens/CEvlRangeDlg5.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "records/data/CDbIndividualRecord.h"
#include "records/views/GuideRecordIds.h"
#include "records/views/IndividualViewIds.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/CExReport.h"
#include "store/ClassValues.h"
#include "subjectdata/choice/IndRepChoiceControls.h"

#include <QAbstractButton>
#include <QCheckBox>

#include <algorithm>
#include <tuple>

namespace records::views {

using namespace guiderecord;

using store::classxml::kFiveLevels;
using store::classxml::kThreeLevels;

CGuideReport::CGuideReport(classcontext::CClassContext& context, QWidget* parent)
    : CViewIndBase(guiderecord::kTemplate, context, classcontext::kGuideRecordSelection, parent),
      m_grades(&context),
      m_utility(context) {
    setExportTitles(QString::fromUtf16(guiderecord::kTitle) + classdata::ClassLabel());
}

// The sheet is withdrawn as the definition before it is destroyed, so that the base is not left
// with a dangling pointer. The panel is released by hand because m_panel is declared before
// m_grades: left to the member order, it would outlive the grades it refers to.
CGuideReport::~CGuideReport() {
    setDefinition(nullptr);
    m_sheet.reset();
    m_panel.reset();
}

bool CGuideReport::onInitDialog() {
    if (!CViewIndBase::onInitDialog()) {
        return false;
    }
    m_manualButton.SubclassDlgItem(guiderecord::kManualGradesButton, this);
    return true;
}

bool CGuideReport::gradesGiven() const {
    return context().screen().header.grade >= guiderecord::kFirstGradedGrade;
}

void CGuideReport::InitScreen() {
    ApplyBaseFonts();
    ApplyControlFont({guiderecord::kRangeTilde});
    const int pupils = InitPupilView(false);
    CreateReportControl(guiderecord::kReportPlaceholder, guiderecord::kVerticalBar, guiderecord::kHorizontalBar);
    // With any other count than one the report control exists but its drawing is suspended, and
    // neither panel nor sheet is made.
    if (pupils != 1) {
        if (report()) {
            report()->SetDrawingSuspended(true);
        }
        return;
    }
    if (auto* box = itemAs<QCheckBox>(kMergeLanguageCheck)) {
        subjectdata::SetMergeLanguageCheck(m_utility, *box);
    }
    m_grades.LoadGrades();
    m_grades.LoadLevels();
    // Any stored value other than three counts as five, so m_levels holds one of the two.
    m_levels = m_grades.GetSelectedLevels() == kThreeLevels ? kThreeLevels : kFiveLevels;
    checkLevels(m_levels);
    placePanel(m_levels);
    m_sheet =
        std::make_unique<CRepGuideReport>(FreshBook(), reports::ReportSourceOf(context()), report(), *this, m_grades);
    setDefinition(m_sheet.get());
    // Both reads share one guard: if either fails, the sheet is given no subjects and no results
    // and no pupil is shown.
    const bool read = app::RunGuarded([this] {
        m_subjects = LoadGuideSubjectPointLists(context());
        m_results.Load(&context());
    });
    if (!read) {
        return;
    }
    // The sheet gets the addresses of members. RefreshAfterTallyRange loads into the same
    // m_results and redraws without handing it over again, so these objects must stay in place as
    // long as the sheet does.
    m_sheet->SetSubjects(&m_subjects);
    m_sheet->SetResults(&m_results);
    m_sheet->ShowPupil(shownPupil(), m_levels);

    const bool takenOut =
        context().externalWork() || std::any_of(context().takeOutStates().begin(), context().takeOutStates().end(),
                                                [](const auto& state) { return state.outside; });
    // This is the one step here that can switch the level buttons on, so it has to come before the
    // steps below, which take controls away. Placed later, it could enable them again in a class
    // without grades.
    enableItem(guiderecord::kThreeLevelsRadio, !takenOut);
    enableItem(guiderecord::kFiveLevelsRadio, !takenOut);
    if (QWidget* edit = item(kNumberEdit)) {
        edit->setFocus();
    }
    if (!gradesGiven()) {
        for (const int id :
             {guiderecord::kLevelsGroup, guiderecord::kManualGradesButton, guiderecord::kThreeLevelsRadio,
              guiderecord::kFiveLevelsRadio, guiderecord::kThresholdGroup, guiderecord::kThresholdNote}) {
            enableItem(id, false);
        }
    }
    constexpr std::array kRestricted = {guiderecord::kManualGradesButton, kMergeLanguageCheck,
                                        guiderecord::kThreeLevelsRadio, guiderecord::kFiveLevelsRadio};
    app::DisableRestrictedControls(kRestricted, common::GetConfig(), *this, !context().subjectButtons().empty());
    // The grade editor belongs to the class reports; the button waits for it.
    if (!app::IsScreenAvailable(guiderecord::kGradeEditor)) {
        enableItem(guiderecord::kManualGradesButton, false);
    }
}

void CGuideReport::checkLevels(int levels) {
    setChecked(guiderecord::kThreeLevelsRadio, levels == kThreeLevels);
    setChecked(guiderecord::kFiveLevelsRadio, levels != kThreeLevels);
}

// The old panel goes before the new one is made, so there are never two at the same place. If the
// window cannot be created m_panel stays null and the screen goes on without a panel.
void CGuideReport::placePanel(int levels) {
    m_panel.reset();
    if (levels == kThreeLevels) {
        m_panel = std::make_unique<evalscreens::CEvlRangeDlg3>(*this, m_grades, this);
    } else {
        m_panel = std::make_unique<evalscreens::CEvlRangeDlg5>(*this, m_grades, this);
    }
    if (!m_panel->create()) {
        m_panel.reset();
        return;
    }
    m_panel->setGeometry(evalscreens::CEvlRangeDlgBase::kLeft, evalscreens::CEvlRangeDlgBase::kTop,
                         evalscreens::CEvlRangeDlgBase::kWidth, evalscreens::CEvlRangeDlgBase::kHeight);
    m_panel->show();
    if (!gradesGiven()) {
        std::ignore = m_panel->EnableControls(false);
    }
}

void CGuideReport::RedrawPupil() {
    if (m_sheet) {
        m_sheet->ShowPupil(shownPupil(), m_levels);
    }
}

// If the results cannot be read the page is not redrawn, and without a sheet they are not even
// loaded.
void CGuideReport::RefreshAfterTallyRange() {
    if (m_sheet && app::RunGuarded([this] { m_results.Load(&context()); })) {
        RedrawPupil();
    }
}

bool CGuideReport::UpdateGrades(int levels) {
    return m_sheet && m_sheet->UpdateGrades(levels);
}

void CGuideReport::ChangeLevels(int levels) {
    // A click may already have moved the radio mark, so it is set back to m_levels even when there
    // is nothing to change.
    if (levels == m_levels || !m_sheet) {
        checkLevels(m_levels);
        return;
    }
    const int answer = platform::ui::messageBox(
        this, QString::fromUtf16(guiderecord::kLevelChangeQuestion), platform::ui::applicationTitle(),
        platform::ui::MessageIcon::Exclamation, platform::ui::MessageButtons::YesNo, platform::ui::IDNO);
    if (answer != platform::ui::IDYES) {
        checkLevels(m_levels);
        // The focus goes back with the mark, to the button of the levels still in force.
        if (QWidget* other =
                item(m_levels == kThreeLevels ? guiderecord::kThreeLevelsRadio : guiderecord::kFiveLevelsRadio)) {
            other->setFocus();
        }
        return;
    }
    const int before = m_levels;
    const bool cleared = m_grades.ClearGrades();
    // Set before the panel is made and the sheet graded, since CurrentLevels reports this value to
    // whoever asks the threshold owner.
    m_levels = levels;
    placePanel(levels);
    const bool recorded = UpdateGrades(levels);
    // The removed grades and the new level count reach the archive together, or nothing of them stays (told).
    if (!m_grades.SaveClassDocument(cleared && recorded)) {
        m_levels = before;
        checkLevels(before);
        placePanel(before);
        RedrawPupil();
    }
}

void CGuideReport::RunGradeEditor() {
    std::unique_ptr<platform::ui::Dialog> editor = app::MakeScreen(guiderecord::kGradeEditor, *this);
    if (!editor) {
        return;
    }
    editor->doModal();
    // The editor is destroyed before the pupil is read again and the page redrawn, so the redraw
    // starts with no editor left open.
    editor.reset();
    ReadSelectedPupil();
    RedrawPupil();
}

// The level buttons pass the count they stand for, and ChangeLevels compares it with m_levels
// instead of reading the radio marks.
void CGuideReport::OnScreenCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    if (id == guiderecord::kManualGradesButton) {
        RunGradeEditor();
    } else if (id == guiderecord::kThreeLevelsRadio) {
        ChangeLevels(kThreeLevels);
    } else if (id == guiderecord::kFiveLevelsRadio) {
        ChangeLevels(kFiveLevels);
    }
}

bool CGuideReport::SheetShowsASubject() const {
    return m_sheet && m_sheet->ShowsASubject();
}

}  // namespace records::views
