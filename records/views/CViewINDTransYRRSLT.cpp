/*
 * Shows the yearly results sheet of the selected pupil and lets the user choose between all
 * materials and two of them. InitScreen creates the report control and the sheet, loads the data
 * and runs one of the two layouts; later commands run the same layouts again. A layout sets the
 * material mask and the page orientation, then RedrawPupil hands the mask to the sheet and shows
 * the pupil. The layout and the chosen materials are kept in the context's screen values, from
 * which the next opening restores them. The sheet is absent when InitScreen stops early, so the
 * methods that use it test for it.
 */
#include "records/views/CViewINDTransYRRSLT.h"

#include "app/CMainFrame.h"
#include "app/RestrictedControls.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "platform/ui/Notifications.h"
#include "records/data/CDbIndividualRecord.h"
#include "records/sheets/CReportIndTransYRRslt.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/YearlyResultsIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/CExReport.h"

#include <QComboBox>

#include <array>

namespace records::views {

using namespace yearly;

namespace {

// The print preview opens at a fixed zoom of 95 %.
constexpr int kYearlyPreview = 1095;

// The name is the combo box text and also the key by which a selection is found again; the bit is
// its part of the mask given to the sheet. Names must therefore stay distinct.
struct Material {
    const char16_t* name;
    int bit;
};
// The order of both combo boxes.
constexpr std::array<Material, 4> kMaterials{{{u"到達度グラフ", kMaterialBars},
                                              {u"学習の様子", kMaterialLearning},
                                              {u"推移グラフ", kMaterialTransition},
                                              {u"レーダーチャート", kMaterialRadar}}};
// Stored under kRowYearlyLayout and also passed to Choice as its bounds, so changing these numbers
// changes what saved settings mean.
constexpr int kLayoutAll = 0;
constexpr int kLayoutTwo = 1;

}  // namespace

CViewINDTransYRRSLT::CViewINDTransYRRSLT(classcontext::CClassContext& context, QWidget* parent)
    : CViewIndBase(yearly::kTemplate, context, classcontext::kYearlyResultsSelection, parent) {
    setPreviewFit(kYearlyPreview);
    // The base keeps "関・意・態を表示する" in this row and tells the sheet (AttitudeShownChanged).
    setViewpointFlags(-1, classcontext::kRowYearlyAttitude);
}

// The base was given a plain pointer to the sheet, so it is cleared before the sheet is freed.
// Otherwise the base part, which is destroyed later, would still hold a pointer to a deleted
// object.
CViewINDTransYRRSLT::~CViewINDTransYRRSLT() {
    setDefinition(nullptr);
    m_sheet.reset();
}

bool CViewINDTransYRRSLT::onInitDialog() {
    if (!CViewIndBase::onInitDialog()) {
        return false;
    }
    m_editButton.SubclassDlgItem(yearly::kOpinionEditButton, this);
    return true;
}

void CViewINDTransYRRSLT::InitScreen() {
    ApplyBaseFonts();
    ApplyControlFont({yearly::kOpinionGroup, yearly::kOpinionEditButton, yearly::kLanguageGroup, kMergeLanguageCheck,
                      yearly::kMaterialGroup, yearly::kAllMaterialsRadio, yearly::kTwoMaterialsRadio});
    ApplyControlFont({yearly::kFirstMaterialCombo, yearly::kSecondMaterialCombo}, 0);
    constexpr std::array kRestricted = {yearly::kOpinionEditButton};
    app::DisableRestrictedControls(kRestricted, common::GetConfig(), *this, !context().subjectButtons().empty());
    // The opinion editor belongs to the opinion sentences; the button waits for it.
    if (!app::IsScreenAvailable(app::kPointSentenceEditor)) {
        enableItem(yearly::kOpinionEditButton, false);
    }
    const classcontext::ClassHeader& header = context().screen().header;
    setExportTitles(u"年間成績推移表(%1年%2組)"_qs.arg(header.grade).arg(header.className));
    // Without a pupil view the report control is still created but its drawing is suspended, and
    // no sheet is made. m_sheet stays null for the life of this screen state.
    if (InitPupilView(true) != 1) {
        CreateReportControl(yearly::kReportPlaceholder, yearly::kVerticalBar, yearly::kHorizontalBar);
        if (report()) {
            report()->SetDrawingSuspended(true);
        }
        return;
    }
    const classcontext::ScreenSettingValues& values = context().screen().values;
    const bool all = values.Choice(classcontext::kRowYearlyLayout, kLayoutAll, kLayoutTwo) == kLayoutAll;
    setChecked(yearly::kAllMaterialsRadio, all);
    setChecked(yearly::kTwoMaterialsRadio, !all);
    setChecked(kMergeLanguageCheck, context().applicationState().languageAndKanji);

    constexpr int kMaterialCount = static_cast<int>(kMaterials.size());
    // The stored numbers are positions in kMaterials and index it without a further check, so
    // reordering that table would make saved choices select other materials.
    const int firstIndex = values.Choice(classcontext::kRowYearlyFirstMaterial, 0, kMaterialCount - 1);
    const int secondIndex = values.Choice(classcontext::kRowYearlySecondMaterial, 0, kMaterialCount - 1);
    // The same material twice shows it once, until a second is chosen.
    fillMaterialCombos(
        QString::fromUtf16(kMaterials[static_cast<size_t>(firstIndex)].name),
        secondIndex == firstIndex ? QString() : QString::fromUtf16(kMaterials[static_cast<size_t>(secondIndex)].name));

    CreateReportControl(yearly::kReportPlaceholder, yearly::kVerticalBar, yearly::kHorizontalBar);
    // The sheet takes report(), so the report control has to be created before it. Data,
    // thresholds and the attitude flag are then set before the layout call below, which shows the
    // first page.
    m_sheet = std::make_unique<CReportIndTransYRRslt>(FreshBook(), reports::ReportSourceOf(context()), *this, report());
    setDefinition(m_sheet.get());
    loadData();
    YearThresholdMap thresholds;
    LoadYearSubjectThresholds(context(), thresholds);
    m_sheet->SetYearThresholds(std::move(thresholds));
    setChecked(kAttitudeCheck, values.Flag(classcontext::kRowYearlyAttitude));
    m_sheet->SetAttitudeShown(isChecked(kAttitudeCheck));
    if (all) {
        layOutAll();
    } else {
        layOutTwo();
    }
}

// Replaces the sheet's data without redrawing; the callers show the pupil afterwards. Does nothing
// without the main frame or the sheet.
void CViewINDTransYRRSLT::loadData() {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame || !m_sheet) {
        return;
    }
    CDbIndividualRecord& service = frame->IndividualRecord();
    // Snapshots: what the sheet holds stays valid whatever the service loads for another screen.
    auto subjects = service.LoadTestSubjectPoints(context());
    auto results = service.LoadPupilPointResultsWithOpinions(context());
    m_sheet->SetData(std::move(subjects), std::move(results));
}

void CViewINDTransYRRSLT::ApplyOptions() {
    loadData();
    RedrawPupil();
}

// The mask goes in first so that the page shown next is built with the current materials.
void CViewINDTransYRRSLT::RedrawPupil() {
    if (m_sheet) {
        m_sheet->SetMaterials(m_materials);
        m_sheet->ShowPupil(shownPupil());
    }
}

// The combo boxes keep their selections, so a later change to two materials finds them again.
void CViewINDTransYRRSLT::layOutAll() {
    m_materials = kAllMaterials;
    if (m_sheet) {
        m_sheet->SetLandscape();
    }
    RedrawPupil();
    context().screen().values.SetNumber(classcontext::kRowYearlyLayout, kLayoutAll);
}

// Also reached by choosing in a combo box while all materials are shown, which is why it sets both
// radio buttons itself.
void CViewINDTransYRRSLT::layOutTwo() {
    setChecked(yearly::kTwoMaterialsRadio, true);
    setChecked(yearly::kAllMaterialsRadio, false);
    auto* first = itemAs<QComboBox>(yearly::kFirstMaterialCombo);
    auto* second = itemAs<QComboBox>(yearly::kSecondMaterialCombo);
    if (!first || !second) {
        return;
    }
    // currentText returns copies, so the selections survive the clearing of both lists. A list
    // with nothing selected gives an empty text and adds no bit.
    m_materials = fillMaterialCombos(first->currentText(), second->currentText());
    if (m_sheet) {
        m_sheet->SetPortrait();
    }
    RedrawPupil();
    context().screen().values.SetNumber(classcontext::kRowYearlyLayout, kLayoutTwo);
}

int CViewINDTransYRRSLT::fillMaterialCombos(const QString& firstText, const QString& secondText) {
    auto* first = itemAs<QComboBox>(yearly::kFirstMaterialCombo);
    auto* second = itemAs<QComboBox>(yearly::kSecondMaterialCombo);
    if (!first || !second) {
        return 0;
    }
    // Clearing and selecting would otherwise emit change signals while the lists are half built.
    // The blockers last until the method returns.
    const QSignalBlocker blockFirst(first);
    const QSignalBlocker blockSecond(second);
    first->clear();
    second->clear();
    int mask = 0;
    int firstSelected = -1;
    int secondSelected = -1;
    classcontext::ScreenSettingValues& values = context().screen().values;
    // Each list holds the materials the other does not show, in their fixed order.
    for (int i = 0; i < static_cast<int>(kMaterials.size()); ++i) {
        const Material& m = kMaterials[static_cast<size_t>(i)];
        const QString name = QString::fromUtf16(m.name);
        // With "到達度グラフ" first and "推移グラフ" second, the first list gets items 0, 1 and 3 with index
        // 0 selected, the second gets 1, 2 and 3 with index 1 selected. Equal texts match here,
        // leaving the second list without a selection. A stored number is written just for a
        // matched text, so an empty choice keeps the old one.
        if (!firstText.isEmpty() && name == firstText) {
            first->addItem(name);
            firstSelected = first->count() - 1;
            mask |= m.bit;
            values.SetNumber(classcontext::kRowYearlyFirstMaterial, i);
        } else if (!secondText.isEmpty() && name == secondText) {
            second->addItem(name);
            secondSelected = second->count() - 1;
            mask |= m.bit;
            values.SetNumber(classcontext::kRowYearlySecondMaterial, i);
        } else {
            first->addItem(name);
            second->addItem(name);
        }
    }
    // An index of -1 leaves the list with nothing selected.
    first->setCurrentIndex(firstSelected);
    second->setCurrentIndex(secondSelected);
    return mask;
}

app::SentenceEditorRequest CViewINDTransYRRSLT::SentenceEditorRequestOf() const {
    app::SentenceEditorRequest request;
    request.pupilId = context().screen().values.Number(classcontext::kRowCurrentPupil);
    request.subjectCode = context().screen().currentSubjectCode;
    request.yearlyResults = true;
    return request;
}

// doModal returns when the editor closes. Its result is not looked at, so the data is reloaded
// however it was closed, after the selected pupil has been read again.
void CViewINDTransYRRSLT::editSentences() {
    std::unique_ptr<platform::ui::Dialog> editor = app::MakeScreen(app::kPointSentenceEditor, *this);
    if (!editor) {
        return;
    }
    editor->doModal();
    ReadSelectedPupil();
    ApplyOptions();
}

// The combo boxes are handled before the click test because they report CBN_SELCHANGE, which that
// test would drop.
void CViewINDTransYRRSLT::OnScreenCommand(int id, int code) {
    if ((id == yearly::kFirstMaterialCombo || id == yearly::kSecondMaterialCombo) &&
        code == platform::ui::CBN_SELCHANGE) {
        layOutTwo();
        return;
    }
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case yearly::kAllMaterialsRadio:
            layOutAll();
            break;
        case yearly::kTwoMaterialsRadio:
            layOutTwo();
            break;
        case yearly::kOpinionEditButton:
            editSentences();
            break;
        default:
            break;
    }
}

void CViewINDTransYRRSLT::AttitudeShownChanged(bool shown) {
    if (m_sheet) {
        m_sheet->SetAttitudeShown(shown);
    }
}

void CViewINDTransYRRSLT::DrawReportGraph(const reports::ReportGraphDrawRequest& request) {
    if (m_sheet) {
        m_sheet->DrawGraphCell(request);
    }
}

// False as long as there is no sheet.
bool CViewINDTransYRRSLT::SheetShowsASubject() const {
    return m_sheet && m_sheet->ShowsASubject();
}

}  // namespace records::views
