/*
 * Shows one pupil's study record on a report sheet and keeps shared snapshots of the three lists
 * the sheet draws from. InitScreen creates the report control, builds the sheet on it, loads the
 * lists through loadLists and hands them over. Later refreshes use the same loader and end in
 * RedrawPupil. The test results are fetched just when the caller asks for them, so a subject click
 * or a run of the editor reuses the map already held. A typed title goes into the application
 * state, and the export titles are built from there.
 */
#include "records/views/CViewINDStudyREC.h"

#include "app/CMainFrame.h"
#include "app/RestrictedControls.h"
#include "app/ScreenGuard.h"
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "common/CConfig.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Notifications.h"
#include "records/views/CViewINDStudyRECEdit.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/StudyRecordIds.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/CExReport.h"

#include <QLineEdit>

namespace records::views {

using namespace studyrecord;

CViewINDStudyREC::CViewINDStudyREC(classcontext::CClassContext& context, QWidget* parent)
    : CViewIndBase(studyrecord::kTemplate, context, classcontext::kStudyRecordSelection, parent) {
    setPreviewFit(kWholePagePreview);
    updateExportTitles();
}

CViewINDStudyREC::~CViewINDStudyREC() {
    // The base class was given the raw pointer of m_sheet, so it is withdrawn before the sheet is
    // destroyed; the other order would leave that pointer dangling.
    setDefinition(nullptr);
    m_sheet.reset();
}

bool CViewINDStudyREC::onInitDialog() {
    if (!CViewIndBase::onInitDialog()) {
        return false;
    }
    m_editButton.SubclassDlgItem(studyrecord::kEditButton, this);
    return true;
}

void CViewINDStudyREC::updateExportTitles() {
    const QString& stored = context().applicationState().studyRecordTitle;
    // The default title stands in for an empty one in the export name alone; the application state
    // keeps the empty string, and the edit box shows it as empty.
    const QString title = stored.isEmpty() ? QString::fromUtf16(kStudyRecordDefaultTitle) : stored;
    setExportTitles(title + classdata::ClassLabel());
}

bool CViewINDStudyREC::loadLists(bool withResults) {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame) {
        return false;
    }
    return app::RunGuarded([&] {
        CDbIndividualRecord& service = frame->IndividualRecord();
        m_wording = service.LoadViewpointWording(context(), false);
        m_evaluations = service.LoadStudyEvaluations(context());
        // Without withResults, m_results keeps the snapshot of the last full load.
        if (withResults) {
            m_results = service.LoadPupilPointResults(context());
        }
    });
}

void CViewINDStudyREC::InitScreen() {
    ApplyBaseFonts();
    ApplyControlFont({studyrecord::kTitleGroup, studyrecord::kEditButton});
    ApplyControlFont({studyrecord::kTitleEdit}, 0);
    constexpr std::array kRestricted = {studyrecord::kEditButton};
    app::DisableRestrictedControls(kRestricted, common::GetConfig(), *this, !context().subjectButtons().empty());
    CreateReportControl(studyrecord::kReportPlaceholder, studyrecord::kVerticalBar, studyrecord::kHorizontalBar);
    // On this early return m_sheet stays null, which is why the redraw, refresh and editor methods
    // test it first.
    if (InitPupilView(true) != 1) {
        if (report()) {
            report()->SetDrawingSuspended(true);
        }
        return;
    }
    if (auto* edit = itemAs<QLineEdit>(studyrecord::kTitleEdit)) {
        platform::ui::limitCharacters(*edit, studyrecord::kTitleLength);
        edit->setText(
            platform::text::cutCharacters(context().applicationState().studyRecordTitle, studyrecord::kTitleLength));
    }
    m_sheet = std::make_unique<CReportIndRepStudyRec>(FreshBook(), reports::ReportSourceOf(context()), report(), *this);
    setDefinition(m_sheet.get());
    if (!loadLists(true)) {
        return;
    }
    // RedrawPupil passes on the wording and the evaluations but not the results, so these go in
    // before it draws.
    m_sheet->SetResults(m_results);
    RedrawPupil();
    updateExportTitles();
}

void CViewINDStudyREC::RedrawPupil() {
    if (m_sheet) {
        m_sheet->SetLists(m_wording, m_evaluations);
        m_sheet->ShowPupil(shownPupil());
    }
}

void CViewINDStudyREC::ApplyOptions() {
    if (!m_sheet || !loadLists(true)) {
        return;
    }
    m_sheet->SetResults(m_results);
    RedrawPupil();
}

void CViewINDStudyREC::RefreshReport() {
    if (m_sheet && loadLists(false)) {
        RedrawPupil();
    }
}

void CViewINDStudyREC::RunEditor() {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame || !m_sheet) {
        return;
    }
    {
        CViewINDStudyRECEdit editor(context(), frame->IndividualRecord(), m_results,
                                    context().screen().values.Number(classcontext::kRowCurrentPupil), this);
        editor.doModal();
    }
    // The pupil shown last in the editor becomes the shown pupil; the results are not computed again.
    ReadSelectedPupil();
    if (loadLists(false)) {
        RedrawPupil();
    }
}

void CViewINDStudyREC::titleChanged() {
    const auto* edit = itemAs<QLineEdit>(studyrecord::kTitleEdit);
    if (!edit) {
        return;
    }
    // The text is cut here as well as limited in the edit box, so the stored title keeps to
    // kTitleLength however the text got there.
    context().applicationState().studyRecordTitle =
        platform::text::cutCharacters(edit->text(), studyrecord::kTitleLength);
    updateExportTitles();
    RedrawPupil();
}

void CViewINDStudyREC::OnScreenCommand(int id, int code) {
    if (id == studyrecord::kEditButton && code == platform::ui::BN_CLICKED) {
        RunEditor();
    } else if (id == studyrecord::kTitleEdit && code == platform::ui::EN_CHANGE) {
        titleChanged();
    } else if (id == studyrecord::kTitleEdit && code == platform::ui::EN_SETFOCUS) {
        platform::ui::setInputMethodOpen(item(studyrecord::kTitleEdit), true);
    }
}

}  // namespace records::views
