/*
 * Loads and redraws the shown pupil's diagnosis page and runs the opinion editor over it.
 * ReloadReport is the common path: a pupil change and the end of the editor reach it with `keep`
 * true, a new tally range with `keep` false. The derived screen holds the loaded data and supplies
 * the load, forget and period-name steps. m_opinionsSaved carries the editor's SentencesSaved call
 * back to EditOpinions.
 */
#include "records/views/CViewIndDiagnosisBase.h"

#include "app/RestrictedControls.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "platform/ui/WaitCursor.h"
#include "store/ClassValues.h"
#include "subjectdata/choice/IndRepChoiceControls.h"

#include <QComboBox>

#include <array>

namespace records::views {

namespace {

// The frame's progress while the shown pupil is loaded and drawn.
constexpr int kLoadingPercent = 30;
constexpr int kDrawingPercent = 90;
constexpr int kDonePercent = 100;

}  // namespace

// The base takes its values from the parameter, because m_controls is not yet constructed when the
// base is built.
CViewIndDiagnosisBase::CViewIndDiagnosisBase(const DiagnosisControls& controls, classcontext::CClassContext& context,
                                             QWidget* parent)
    : CViewIndBase(controls.templateId, context, controls.selection, parent), m_utility(context), m_controls(controls) {
    setPreviewFit(kWholePagePreview);
}

bool CViewIndDiagnosisBase::onInitDialog() {
    if (!CViewIndBase::onInitDialog()) {
        return false;
    }
    m_editButton.SubclassDlgItem(m_controls.opinionEditButton, this);
    return true;
}

void CViewIndDiagnosisBase::InitDiagnosisControls(std::initializer_list<int> labelled) {
    ApplyBaseFonts();
    ApplyControlFont(labelled);
    ApplyControlFont({m_controls.termCombo}, 0);
    const std::array restricted = {m_controls.opinionEditButton};
    app::DisableRestrictedControls(restricted, common::GetConfig(), *this, !context().subjectButtons().empty());
    // The opinion editor belongs to the opinion sentences; the button waits for it.
    if (!app::IsScreenAvailable(m_controls.opinionEditor)) {
        // This step only disables, so an available editor does not switch on a button that the
        // restriction above turned off.
        enableItem(m_controls.opinionEditButton, false);
    }
}

QComboBox* CViewIndDiagnosisBase::FillTermCombo() {
    auto* combo = itemAs<QComboBox>(m_controls.termCombo);
    if (combo) {
        subjectdata::FillTermCombo(m_utility, *combo);
    }
    return combo;
}

int CViewIndDiagnosisBase::FirstTermCode() const {
    // Any division other than three terms gets the two-term code.
    return context().screen().classSetting.termDivision == store::classxml::kThreeTerms
               ? store::classxml::kThreeTermsFirstCode
               : store::classxml::kTwoTermsFirstCode;
}

void CViewIndDiagnosisBase::ReloadReport(bool keep) {
    const platform::ui::WaitCursor wait;
    if (!keep) {
        // Must come before LoadShownPupil, which may keep what is already loaded.
        ForgetLoaded();
    }
    const QString text = QString::fromUtf16(kBuildingReportText);
    ShowLoadProgress(kLoadingPercent, text);
    LoadShownPupil();
    ShowLoadProgress(kDrawingPercent, text);
    RedrawPupil();
    ShowLoadProgress(kDonePercent, QString());
}

void CViewIndDiagnosisBase::UpdateExportTitles() {
    const classcontext::ClassHeader& header = context().screen().header;
    // Class name and period go in with one arg call, so a "%3" inside the class name is not
    // replaced. Grade 3, class 1 gives "(3年1組・" and then the period.
    setExportTitles(QString::fromUtf16(m_controls.title) +
                    u"(%1年%2組・%3)"_qs.arg(header.grade).arg(header.className, PeriodName()));
}

app::SentenceEditorRequest CViewIndDiagnosisBase::SentenceEditorRequestOf() const {
    app::SentenceEditorRequest request;
    request.pupilId = shownPupil();
    request.termCode = context().CurrentTermCode();
    request.subjectCode = context().screen().currentSubjectCode;
    return request;
}

void CViewIndDiagnosisBase::EditOpinions() {
    // Cleared for each run, or a save from an earlier run would make this one forget the opinions
    // again.
    m_opinionsSaved = false;
    std::unique_ptr<platform::ui::Dialog> editor = app::MakeScreen(m_controls.opinionEditor, *this);
    if (!editor) {
        return;
    }
    editor->doModal();
    // The class's current pupil can differ from the shown one after the modal run; the selection
    // is then read again before the reload.
    if (context().screen().values.Number(classcontext::kRowCurrentPupil) != shownPupil()) {
        ReadSelectedPupil();
    }
    // What an editor closed unsaved leaves is what was loaded.
    if (m_opinionsSaved || m_controls.rereadOpinionsAfterEveryClose) {
        ForgetOpinions();
    }
    editor.reset();
    // With `keep` true, only opinions forgotten above are read again.
    ReloadReport(true);
}

}  // namespace records::views
