/*
 * Shows a pupil's viewpoint diagnosis for the whole year or for one term. One data object is kept
 * for each pupil whatever the period, so a change of period only moves the sheet's period column
 * and redraws, without loading. The stored period row decides between year and term: the handlers
 * write it and then call syncPeriodControls, which brings the radios, m_wholeYear and the sheet
 * into line. loadPupil fills the data both for the screen and for output, with m_first as the
 * source of what the pupils share.
 */
#include "records/views/CViewINDVPointTBL.h"

#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "records/sheets/ViewpointRadar.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/ViewpointDiagnosisIds.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/CExReport.h"
#include "store/CExceptionAppDb.h"
#include "subjectdata/choice/IndRepChoiceControls.h"

#include <QCheckBox>
#include <QComboBox>

namespace records::views {

namespace {

// These are the numbers stored in the period row. syncPeriodControls takes 1 as one term and any
// other value as the whole year.
constexpr int kWholeYearKind = 0;
constexpr int kOneTermKind = 1;

}  // namespace

CViewINDVPointTBL::CViewINDVPointTBL(classcontext::CClassContext& context, QWidget* parent)
    : CViewIndDiagnosisBase({.templateId = viewpointdiagnosis::kTemplate,
                             .selection = classcontext::kViewpointDiagnosisSelection,
                             .termCombo = viewpointdiagnosis::kTermCombo,
                             .opinionEditButton = viewpointdiagnosis::kOpinionEditButton,
                             .opinionEditor = viewpointdiagnosis::kOpinionEditor,
                             .title = u"観点別個人診断表"},
                            context, parent) {
    // The base keeps "関・意・態を表示する" in this row and tells the sheet (AttitudeShownChanged).
    setViewpointFlags(-1, classcontext::kRowViewpointDiagnosisAttitude);
}

CViewINDVPointTBL::~CViewINDVPointTBL() {
    // The base must let go of the sheet before it is destroyed.
    setDefinition(nullptr);
    m_sheet.reset();
}

// The map owns the objects through pointers and drops none while the screen lives, so m_first and
// the sheet's data pointer stay valid when more pupils are added.
CDbPersonalPointReport& CViewINDVPointTBL::dataOf(int pupilId) {
    std::unique_ptr<CDbPersonalPointReport>& slot = m_data[pupilId];
    if (!slot) {
        slot = std::make_unique<CDbPersonalPointReport>(&context());
    }
    return *slot;
}

// With two terms, a stored position of 2 gives 0, and so does -1. An empty term list gives 0 as
// well, so the result alone does not prove that the term exists; PeriodName checks this before it
// reads the name.
int CViewINDVPointTBL::termIndex() const {
    const int terms = static_cast<int>(context().screen().termSelection.size());
    const int index = context().screen().currentTermPosition();
    // A position the class's terms do not have (another term division since it was stored) is the first term.
    return index >= 0 && index < terms ? index : 0;
}

int CViewINDVPointTBL::OpinionTermCode() const {
    if (m_wholeYear) {
        return 0;
    }
    return FirstTermCode() + termIndex();
}

app::SentenceEditorRequest CViewINDVPointTBL::SentenceEditorRequestOf() const {
    app::SentenceEditorRequest request;
    request.pupilId = shownPupil();
    request.termCode = OpinionTermCode();
    request.subjectCode = context().screen().currentSubjectCode;
    return request;
}

void CViewINDVPointTBL::InitScreen() {
    InitDiagnosisControls(
        {viewpointdiagnosis::kRangeTilde, viewpointdiagnosis::kWholeYearRadio, viewpointdiagnosis::kTermRadio,
         viewpointdiagnosis::kPeriodGroup, viewpointdiagnosis::kClassAverageCheck, viewpointdiagnosis::kShowGroup,
         viewpointdiagnosis::kOpinionEditButton, viewpointdiagnosis::kEditGroup, kMergeLanguageCheck, kAttitudeCheck});

    const int pupils = InitPupilView(true);
    CreateReportControl();
    m_sheet = std::make_unique<CReportIndPersonalPoint>(FreshBook(), reports::ReportSourceOf(context()), report(),
                                                        *this, m_first);

    classcontext::ScreenSettingValues& values = context().screen().values;
    setChecked(kAttitudeCheck, values.Flag(classcontext::kRowViewpointDiagnosisAttitude));
    // The box is read back after it is set, so that on a template without it the sheet and the
    // stored row both get false.
    const bool attitude = isChecked(kAttitudeCheck);
    m_sheet->SetAttitudeShown(attitude);
    values.SetFlag(classcontext::kRowViewpointDiagnosisAttitude, attitude);

    if (QComboBox* combo = FillTermCombo()) {
        // The checked index is selected, not the stored position, so the combo names the same term
        // the sheet will show.
        combo->setCurrentIndex(termIndex());
    }
    // This comes after the sheet is made, because the sheet receives its period column here.
    syncPeriodControls();

    if (auto* merge = itemAs<QCheckBox>(kMergeLanguageCheck)) {
        subjectdata::SetMergeLanguageCheck(m_utility, *merge);
    }
    setChecked(viewpointdiagnosis::kClassAverageCheck, values.Flag(classcontext::kRowViewpointDiagnosisAverages));
    m_sheet->SetClassAverageShown(isChecked(viewpointdiagnosis::kClassAverageCheck));

    setDefinition(m_sheet.get());
    if (pupils == 1) {
        ReloadReport(true);
    } else {
        // Without active pupils there is nothing to load, so the sheet builds page 0 with no data
        // at all.
        m_sheet->SetData(nullptr);
        m_sheet->SetRangeOutput(false);
        m_sheet->BuildPage(0);
    }
}

// This is the one place that changes m_wholeYear, and it goes by the stored row, so callers must
// write the row first. With one term chosen and termIndex() at 2, the sheet gets column 2; for the
// whole year it gets -1.
void CViewINDVPointTBL::syncPeriodControls() {
    const bool oneTerm =
        context().screen().values.Choice(classcontext::kRowIndividualPointPeriod, 0, kOneTermKind) == kOneTermKind;
    setChecked(viewpointdiagnosis::kTermRadio, oneTerm);
    setChecked(viewpointdiagnosis::kWholeYearRadio, !oneTerm);
    m_wholeYear = !oneTerm;
    if (m_sheet) {
        m_sheet->SetPeriodColumn(oneTerm ? termIndex() : -1);
    }
}

// The subject points come before the pupil's own report, and the flag passed says whether a first
// pupil is already loaded. A result of 0 from either step throws. The two report loaders take the
// same two values in opposite order.
void CViewINDVPointTBL::loadPupil(CDbPersonalPointReport& data, int pupilId, bool range) {
    if (data.LoadSubjectPoints(m_first != nullptr) == 0) {
        throw store::CExceptionAppDb{};
    }
    const int loaded = range ? data.LoadPupilReportShared(m_first, pupilId) : data.LoadPupilReport(pupilId, m_first);
    if (loaded == 0) {
        throw store::CExceptionAppDb{};
    }
    // Assigned only once both steps have succeeded, so a failed load does not become the source
    // for other pupils.
    if (!m_first) {
        m_first = &data;
    }
}

void CViewINDVPointTBL::LoadShownPupil() {
    loadPupil(dataOf(shownPupil()), shownPupil(), false);
}

// The objects are kept and only their flags cleared, since the sheet may still point at one.
// m_first is dropped too, so that the next pupil loaded counts as the first again.
void CViewINDVPointTBL::ForgetLoaded() {
    m_first = nullptr;
    for (auto& [number, data] : m_data) {
        if (data) {
            data->ClearFlags();
        }
    }
}

// The marks and opinions are read again on the next show; rates and class averages stand.
void CViewINDVPointTBL::ForgetOpinions() {
    for (auto& [number, data] : m_data) {
        if (data) {
            data->opinionsLoaded = false;
        }
    }
}

QString CViewINDVPointTBL::PeriodName() const {
    if (m_wholeYear) {
        return u"年間"_qs;
    }
    const auto& terms = context().screen().termSelection;
    const int t = termIndex();
    // The index can be 0 while the class has no terms, and the name is then empty.
    return t < static_cast<int>(terms.size()) ? terms[static_cast<size_t>(t)].termName : QString();
}

// Shows what is already in the pupil's data object and loads nothing. Range output is switched off
// because PreparePupilPage may have left it on for the same sheet.
void CViewINDVPointTBL::RedrawPupil() {
    UpdateExportTitles();
    if (!m_sheet) {
        return;
    }
    m_sheet->SetRangeOutput(false);
    m_sheet->SetPupil(shownPupil());
    m_sheet->SetData(&dataOf(shownPupil()));
    m_sheet->BuildPage(shownPage());
}

// Called by BuildReportPage in the base right before the page is built. It loads the pupil, who
// may never have been shown, and leaves period, attitude and average settings as the screen last
// set them.
void CViewINDVPointTBL::PreparePupilPage(int page) {
    const int pupilId = pupilOfPage(page);
    CDbPersonalPointReport& data = dataOf(pupilId);
    loadPupil(data, pupilId, true);
    m_sheet->SetPupil(pupilId);
    m_sheet->SetData(&data);
    m_sheet->SetRangeOutput(true);
}

void CViewINDVPointTBL::setWholeYear(bool wholeYear) {
    if (wholeYear == m_wholeYear) {
        // A click on the current choice changes nothing, but both radios are set again so that
        // exactly one stays checked.
        setChecked(viewpointdiagnosis::kWholeYearRadio, wholeYear);
        setChecked(viewpointdiagnosis::kTermRadio, !wholeYear);
        return;
    }
    // The row is written first because syncPeriodControls reads it to set m_wholeYear.
    context().screen().values.SetNumber(classcontext::kRowIndividualPointPeriod,
                                        wholeYear ? kWholeYearKind : kOneTermKind);
    syncPeriodControls();
    RedrawPupil();
}

void CViewINDVPointTBL::onTermChanged() {
    const auto* combo = itemAs<QComboBox>(viewpointdiagnosis::kTermCombo);
    if (!combo || combo->currentIndex() < 0) {
        return;
    }
    const int selection = combo->currentIndex();
    // Choosing a term while the whole year is shown always goes on, even for the stored term,
    // because it also switches the screen to one term. With one term shown, choosing the same term
    // again does nothing.
    if (!m_wholeYear && selection == termIndex()) {
        return;
    }
    classcontext::ClassScreenSettings& screen = context().screen();
    screen.values.SetNumber(classcontext::kRowIndividualPointPeriod, kOneTermKind);
    screen.setCurrentTermPosition(selection);
    screen.values.SetNumber(classcontext::kRowCurrentUnitIndex, 0);
    // Period kind and position are both stored by now, and this call derives the radios and the
    // sheet's column from them.
    syncPeriodControls();
    RedrawPupil();
}

void CViewINDVPointTBL::OnScreenCommand(int id, int code) {
    if (id == viewpointdiagnosis::kTermCombo && code == platform::ui::CBN_SELCHANGE) {
        onTermChanged();
        return;
    }
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case viewpointdiagnosis::kWholeYearRadio:
            setWholeYear(true);
            break;
        case viewpointdiagnosis::kTermRadio:
            setWholeYear(false);
            break;
        case viewpointdiagnosis::kClassAverageCheck: {
            const bool shown = isChecked(viewpointdiagnosis::kClassAverageCheck);
            context().screen().values.SetFlag(classcontext::kRowViewpointDiagnosisAverages, shown);
            if (m_sheet) {
                m_sheet->SetClassAverageShown(shown);
            }
            RedrawPupil();
            break;
        }
        case viewpointdiagnosis::kOpinionEditButton:
            EditOpinions();
            break;
        default:
            break;
    }
}

// Only the sheet is told, because onAttitudeCheck in the base has already stored the flag and
// redraws right after this call.
void CViewINDVPointTBL::AttitudeShownChanged(bool shown) {
    if (m_sheet) {
        m_sheet->SetAttitudeShown(shown);
    }
}

void CViewINDVPointTBL::DrawReportGraph(const reports::ReportGraphDrawRequest& request) {
    // InitScreen creates the report control before the sheet, so a draw request can be met with no
    // sheet to draw for.
    if (m_sheet) {
        DrawViewpointRadar(request);
    }
}

bool CViewINDVPointTBL::SheetShowsASubject() const {
    return m_sheet && m_sheet->ShowsASubject();
}

}  // namespace records::views
