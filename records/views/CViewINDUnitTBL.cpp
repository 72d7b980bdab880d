/*
 * Shows a pupil's unit diagnosis for one term and keeps a data object for each pupil and term
 * position it has met. loadPupil fills such an object, using the first one loaded for the term as
 * the source for the others, and ShowPupilPage hands it to the sheet together with the chosen
 * reference and opinion options. Output takes another path: PreparePupilPage loads the pupil of a
 * page and leaves the building to the base. The stored term position may lie outside the three
 * kept here, so it is clamped before it is used as an index.
 */
#include "records/views/CViewINDUnitTBL.h"

#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "records/sheets/UnitBar.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/CExReport.h"
#include "store/CExceptionAppDb.h"

#include <QComboBox>

namespace records::views {

using namespace unitdiagnosis;

namespace {

constexpr bool kInputUnitsOnly = true;

}  // namespace

CViewINDUnitTBL::CViewINDUnitTBL(classcontext::CClassContext& context, QWidget* parent)
    : CViewIndDiagnosisBase({.templateId = unitdiagnosis::kTemplate,
                             .selection = classcontext::kUnitDiagnosisSelection,
                             .termCombo = unitdiagnosis::kTermCombo,
                             .opinionEditButton = unitdiagnosis::kOpinionEditButton,
                             .opinionEditor = unitdiagnosis::kOpinionEditor,
                             .title = u"単元別個人診断表",
                             .rereadOpinionsAfterEveryClose = true},
                            context, parent) {}

CViewINDUnitTBL::~CViewINDUnitTBL() {
    // The base must let go of the sheet before it is destroyed.
    setDefinition(nullptr);
    m_sheet.reset();
}

bool CViewINDUnitTBL::onInitDialog() {
    if (!CViewIndDiagnosisBase::onInitDialog()) {
        return false;
    }
    // Each radio checked and focused in turn, then all but the two starting ones unchecked again.
    for (const int id :
         {unitdiagnosis::kNoReferenceRadio, unitdiagnosis::kExpectedScoreRadio, unitdiagnosis::kClassAverageRadio,
          unitdiagnosis::kNoOpinionRadio, unitdiagnosis::kOneExampleRadio, unitdiagnosis::kTwoExamplesRadio}) {
        // Class average and two examples are also the initial values of m_reference and
        // m_opinions, so radios and members agree until InitScreen reads the stored choices.
        setChecked(id, id == unitdiagnosis::kClassAverageRadio || id == unitdiagnosis::kTwoExamplesRadio);
    }
    return true;
}

// Positions are clamped to 0 to 2, so 5 shares the object of 2 and -1 that of 0. The map owns the
// objects through pointers and no entry is removed while the screen lives, so the references given
// out, the entries of m_first and the sheet's data pointer stay valid as pupils are added.
CDbPersonalUnitReport& CViewINDUnitTBL::dataOf(int pupilId, int position) {
    const int t = std::clamp(position, 0, kPositions - 1);
    std::unique_ptr<CDbPersonalUnitReport>& slot = m_data[{pupilId, t}];
    if (!slot) {
        slot = std::make_unique<CDbPersonalUnitReport>(&context());
        // The sheet shows 国語's sentences with 言語 or with 漢字 and 言葉, as the class chooses and as the sentence
        // editor opened from it shows them: both are loaded.
        slot->languageVariant = true;
    }
    return *slot;
}

// This is the position as stored, without a check. Code that indexes m_first with it has to clamp
// it first, as LoadShownPupil and PreparePupilPage do.
int CViewINDUnitTBL::termPosition() const {
    return context().screen().currentTermPosition();
}

void CViewINDUnitTBL::InitScreen() {
    InitDiagnosisControls({unitdiagnosis::kNoReferenceRadio, unitdiagnosis::kClassAverageRadio,
                           unitdiagnosis::kExpectedScoreRadio, unitdiagnosis::kTermGroup, unitdiagnosis::kEditGroup,
                           unitdiagnosis::kReferenceGroup, unitdiagnosis::kOpinionGroup,
                           unitdiagnosis::kOpinionEditButton, unitdiagnosis::kTwoExamplesRadio,
                           unitdiagnosis::kOneExampleRadio, unitdiagnosis::kNoOpinionRadio});
    const int pupils = InitPupilView(true);

    const classcontext::ScreenSettingValues& values = context().screen().values;
    m_reference = UnitReferenceOfSaved(values.Choice(classcontext::kRowUnitDiagnosisReference, 0, 2));
    m_opinions = UnitOpinionsOfSaved(values.Choice(classcontext::kRowUnitDiagnosisOpinion, 0, 2));
    setChecked(unitdiagnosis::kClassAverageRadio, m_reference == UnitReference::ClassAverage);
    setChecked(unitdiagnosis::kExpectedScoreRadio, m_reference == UnitReference::ExpectedScore);
    setChecked(unitdiagnosis::kNoReferenceRadio, m_reference == UnitReference::None);
    setChecked(unitdiagnosis::kOneExampleRadio, m_opinions == UnitOpinions::OneExample);
    setChecked(unitdiagnosis::kTwoExamplesRadio, m_opinions == UnitOpinions::TwoExamples);
    setChecked(unitdiagnosis::kNoOpinionRadio, m_opinions == UnitOpinions::None);

    FillTermCombo();
    CreateReportControl();
    // The report control has to exist by now, since the sheet is constructed with it. Data is
    // passed only when the class has active pupils.
    m_sheet = std::make_unique<CReportIndPersonalUnit>(FreshBook(), reports::ReportSourceOf(context()), report(), *this,
                                                       pupils == 1 ? &dataOf(shownPupil(), termPosition()) : nullptr);
    setDefinition(m_sheet.get());
    // Without active pupils nothing is loaded, and page 0 is built from a data object that
    // loadPupil has not filled.
    if (pupils == 1) {
        ReloadReport(true);
    } else {
        ShowPupilPage(0);
    }
}

// The units are loaded before the pupil, and both calls receive the first data object of the term,
// which is null for the first pupil. If pupil A is the first one loaded at position 1, m_first[1]
// becomes A's object and pupil B is then loaded with it as the source. A later load of A passes
// the object a pointer to itself. The range flag chooses between the loader for output and the one
// for the shown pupil.
void CViewINDUnitTBL::loadPupil(CDbPersonalUnitReport& data, int position, int pupilId, bool range) {
    const int period = periodOf(position);
    data.LoadUnits(period, m_first[position], kInputUnitsOnly);
    const int loaded = range ? data.LoadRangePupil(m_first[position], period, pupilId)
                             : data.LoadShownPupil(m_first[position], period, pupilId);
    if (loaded == 0) {
        throw store::CExceptionAppDb{};
    }
    // Set only after a load that succeeded, so an object whose load threw does not become the
    // source for other pupils.
    if (!m_first[position]) {
        m_first[position] = &data;
    }
}

void CViewINDUnitTBL::LoadShownPupil() {
    const int t = std::clamp(termPosition(), 0, kPositions - 1);
    loadPupil(dataOf(shownPupil(), t), t, shownPupil(), false);
}

// The objects are emptied but not deleted, because the sheet may still point at one of them.
// m_first has to be reset along with them, or the next pupil would be handed a cleared object as
// the source of the class values.
void CViewINDUnitTBL::ForgetLoaded() {
    m_first.fill(nullptr);
    for (auto& [key, data] : m_data) {
        if (data) {
            data->ClearLoaded();
        }
    }
}

// Only the opinions are marked as unread. The units, the rates and m_first stay as they are.
void CViewINDUnitTBL::ForgetOpinions() {
    for (auto& [key, data] : m_data) {
        if (data) {
            data->opinionsLoaded = false;
        }
    }
}

QString CViewINDUnitTBL::PeriodName() const {
    const auto* combo = itemAs<QComboBox>(unitdiagnosis::kTermCombo);
    return combo ? combo->currentText() : QString();
}

// The shown pupil's data on the page: his own, or the last one for a pupil without a page of his own.
void CViewINDUnitTBL::ShowPupilPage(int page) {
    UpdateExportTitles();
    if (!m_sheet) {
        return;
    }
    // Nothing is loaded here: the page shows what the data object already holds, so a change of
    // option costs only a rebuild. Everything the sheet needs is set before BuildPage.
    const int t = std::clamp(termPosition(), 0, kPositions - 1);
    m_sheet->SetData(&dataOf(shownPupil(), t));
    m_sheet->SetPeriod(t);
    m_sheet->SetPupil(shownPupil());
    // PreparePupilPage switches range output on for this same sheet, so it has to be switched off
    // again when the screen shows its own pupil after an output.
    m_sheet->SetRangeOutput(false);
    m_sheet->SetReference(m_reference);
    m_sheet->SetOpinions(m_opinions);
    m_sheet->BuildPage(page);
}

// BuildReportPage in the base calls this just before it builds the page, so no page is built here.
// The pupil may never have been shown, hence the load. Reference and opinions are not passed
// again: the sheet keeps those of the last ShowPupilPage.
void CViewINDUnitTBL::PreparePupilPage(int page) {
    const int pupilId = pupilOfPage(page);
    const int t = std::clamp(termPosition(), 0, kPositions - 1);
    CDbPersonalUnitReport& data = dataOf(pupilId, t);
    loadPupil(data, t, pupilId, true);
    m_sheet->SetData(&data);
    m_sheet->SetPeriod(t);
    m_sheet->SetPupil(pupilId);
    m_sheet->SetRangeOutput(true);
}

// The radios are set before the comparison, so a click on the current choice still leaves exactly
// that one checked. With ClassAverage already chosen, a second click ends there, without a redraw
// or a write to the settings.
void CViewINDUnitTBL::setReference(UnitReference reference) {
    setChecked(unitdiagnosis::kClassAverageRadio, reference == UnitReference::ClassAverage);
    setChecked(unitdiagnosis::kExpectedScoreRadio, reference == UnitReference::ExpectedScore);
    setChecked(unitdiagnosis::kNoReferenceRadio, reference == UnitReference::None);
    if (reference == m_reference) {
        return;
    }
    m_reference = reference;
    RedrawPupil();
    context().screen().values.SetNumber(classcontext::kRowUnitDiagnosisReference, static_cast<int>(reference));
}

void CViewINDUnitTBL::setOpinions(UnitOpinions opinions) {
    setChecked(unitdiagnosis::kOneExampleRadio, opinions == UnitOpinions::OneExample);
    setChecked(unitdiagnosis::kTwoExamplesRadio, opinions == UnitOpinions::TwoExamples);
    setChecked(unitdiagnosis::kNoOpinionRadio, opinions == UnitOpinions::None);
    if (opinions == m_opinions) {
        return;
    }
    m_opinions = opinions;
    RedrawPupil();
    // The stored number comes from SavedOfUnitOpinions, because InitScreen reads the row back
    // through UnitOpinionsOfSaved.
    context().screen().values.SetNumber(classcontext::kRowUnitDiagnosisOpinion, SavedOfUnitOpinions(opinions));
}

void CViewINDUnitTBL::OnScreenCommand(int id, int code) {
    if (id == unitdiagnosis::kTermCombo && code == platform::ui::CBN_SELCHANGE) {
        const auto* combo = itemAs<QComboBox>(unitdiagnosis::kTermCombo);
        // An empty selection (-1) and the position already stored are ignored. The new position is
        // stored before the reload, because LoadShownPupil and ShowPupilPage take the term from
        // the context and not from the combo.
        if (combo && combo->currentIndex() >= 0 && combo->currentIndex() != termPosition()) {
            context().screen().setCurrentTermPosition(combo->currentIndex());
            ReloadReport(true);
        }
        return;
    }
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case unitdiagnosis::kClassAverageRadio:
            setReference(UnitReference::ClassAverage);
            break;
        case unitdiagnosis::kExpectedScoreRadio:
            setReference(UnitReference::ExpectedScore);
            break;
        case unitdiagnosis::kNoReferenceRadio:
            setReference(UnitReference::None);
            break;
        case unitdiagnosis::kOneExampleRadio:
            setOpinions(UnitOpinions::OneExample);
            break;
        case unitdiagnosis::kTwoExamplesRadio:
            setOpinions(UnitOpinions::TwoExamples);
            break;
        case unitdiagnosis::kNoOpinionRadio:
            setOpinions(UnitOpinions::None);
            break;
        case unitdiagnosis::kOpinionEditButton:
            EditOpinions();
            break;
        default:
            break;
    }
}

void CViewINDUnitTBL::DrawReportGraph(const reports::ReportGraphDrawRequest& request) {
    DrawUnitBar(request);
}

// False until InitScreen has made the sheet, which keeps the output buttons of the base disabled.
bool CViewINDUnitTBL::SheetShowsASubject() const {
    return m_sheet && m_sheet->ShowsASubject();
}

}  // namespace records::views
