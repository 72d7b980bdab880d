/*
 * Puts one pupil's transcript on a report page and keeps the results that page is drawn from.
 * InitScreen prepares the controls, the report control, the grade manager and the sheet in that
 * order, because the sheet is constructed with the report control and the manager. loadData then
 * hands the sheet its figures and RedrawPupil shows the current pupil. ApplyOptions repeats those
 * last two steps, while the landscape box changes only the layout and redraws without loading.
 */
#include "records/views/CViewINDTranscript.h"

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "platform/ui/Notifications.h"
#include "records/sheets/CReportIndTranscript.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/TranscriptIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/CExReport.h"

namespace records::views {

using namespace transcript;

namespace {

// The print preview opens at the page's width.
constexpr int kPageWidthPreview = 3;

}  // namespace

CViewINDTranscript::CViewINDTranscript(classcontext::CClassContext& context, QWidget* parent)
    : CViewIndBase(transcript::kTemplate, context, classcontext::kTranscriptSelection, parent) {
    setPreviewFit(kPageWidthPreview);
}

CViewINDTranscript::~CViewINDTranscript() {
    // The base reaches the sheet through the definition set here, so it is cleared before the
    // sheet is destroyed.
    setDefinition(nullptr);
    m_sheet.reset();
}

void CViewINDTranscript::InitScreen() {
    ApplyBaseFonts();
    ApplyControlFont({transcript::kLandscapeCheck, transcript::kLanguageGroup, kMergeLanguageCheck});
    const classcontext::ClassHeader& header = context().screen().header;
    setExportTitles(u"成績個表(%1年%2組)"_qs.arg(header.grade).arg(header.className));
    // Any result but 1 means a class without active pupils. The report control is still made, with
    // drawing suspended, but there is no sheet, which is why the other methods test m_sheet.
    if (InitPupilView(true) != 1) {
        CreateReportControl(transcript::kReportPlaceholder, transcript::kVerticalBar, transcript::kHorizontalBar);
        if (report()) {
            report()->SetDrawingSuspended(true);
        }
        return;
    }
    setChecked(kMergeLanguageCheck, context().applicationState().languageAndKanji);
    setChecked(transcript::kLandscapeCheck, context().screen().values.Flag(classcontext::kRowTranscriptLandscape));
    CreateReportControl(transcript::kReportPlaceholder, transcript::kVerticalBar, transcript::kHorizontalBar);
    m_grades = std::make_unique<evaluation::CGuideRepEvaluationMgr>(&context());
    m_sheet = std::make_unique<CReportIndTranscript>(FreshBook(), reports::ReportSourceOf(context()), *this, *m_grades,
                                                     report());
    setDefinition(m_sheet.get());
    loadData();
    RedrawPupil();
}

void CViewINDTranscript::loadData() {
    app::CMainFrame* frame = app::GetMainFrame();
    // InitScreen makes m_grades before m_sheet, so an existing sheet also vouches for the manager
    // used below.
    if (!frame || !m_sheet) {
        return;
    }
    CDbIndividualRecord& service = frame->IndividualRecord();
    // Snapshots: what the sheet holds stays valid whatever the service loads for another screen.
    auto subjects = service.LoadTestSubjectPoints(context());
    auto results = service.LoadPupilPointResults(context());
    m_sheet->SetData(std::move(subjects), std::move(results));
    m_grades->ClearLevels();
    m_grades->LoadLevels();
    m_grades->LoadGrades();
}

void CViewINDTranscript::ApplyOptions() {
    loadData();
    RedrawPupil();
}

void CViewINDTranscript::RedrawPupil() {
    if (m_sheet) {
        m_sheet->ShowPupil(shownPupil());
    }
}

void CViewINDTranscript::OnScreenCommand(int id, int code) {
    if (id != transcript::kLandscapeCheck || code != platform::ui::BN_CLICKED || !m_sheet) {
        return;
    }
    const bool landscape = isChecked(transcript::kLandscapeCheck);
    if (landscape) {
        m_sheet->SetLandscape();
    } else {
        m_sheet->SetPortrait();
    }
    // InitScreen sets the box from this flag when the screen is opened again.
    context().screen().values.SetFlag(classcontext::kRowTranscriptLandscape, landscape);
    RedrawPupil();
}

bool CViewINDTranscript::SheetShowsASubject() const {
    return m_sheet && m_sheet->ShowsASubject();
}

}  // namespace records::views
