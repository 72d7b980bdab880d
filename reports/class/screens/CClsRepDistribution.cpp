/*
 * Turns the choices on the score distribution screen into report parameters and has the chart
 * drawn from them. A choice goes into the bean first, then the units or viewpoints that hang on it
 * are refilled, the controls are set from the bean, and ShowReport builds m_params anew and shows
 * the first page. The report works on m_params, the records and the results through pointers, so
 * these objects are refilled in place. InitScreen makes bean, data and report in that order; when
 * the screen agrees to close, bean and report go and later choices are dropped.
 */
#include "reports/class/screens/CClsRepDistribution.h"

#include "app/CMainFrame.h"
#include "app/FrameResources.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "common/MessageCaptions.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/class/screens/DistributionScreenIds.h"
#include "reports/engine/CExReport.h"
#include "store/ClassValues.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace reports::classscreens {

namespace {

using namespace distribution;

// A by-unit file name takes this many characters of the unit's name, while the sheet name starts
// from the whole name.
constexpr int kUnitNameInFile = 5;
using store::classxml::kUnitCodeLength;
using store::classxml::kUnitNameLength;
using store::classxml::kViewpointNameLength;
// The characters a sheet name cannot hold become spaces.
constexpr char16_t kSheetForbidden[] = u"/／:：?？[]［］*＊\\￥";
// The characters a file name cannot hold, and what takes their place.
constexpr char16_t kFileForbidden[] = u"/:?*\\[]<>|\"";
// Pairs with kFileForbidden by position, eleven characters in each: the one at index i takes the
// place of the forbidden one at index i, so "3/4" becomes "3／4". A character added to one array
// needs its partner at the same place in the other.
constexpr char16_t kFileReplacements[] = u"／：？＊￥［］＜＞｜”";

// Indexes here are signed because comboSelection gives -1 for no choice. The sign is tested before
// the cast: with three entries 0 to 2 pass, -1 and 3 fail, and an empty list accepts nothing.
template <typename List>
bool inList(const List& list, int index) {
    // The comparison is made as size_t, so a negative index must be turned away first.
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// Borrowed from the main frame and null without one; InitScreen passes the result on to the report
// as it is.
evaluation::CGuideRepEvaluationMgr* displayMarks() {
    app::CMainFrame* frame = app::GetMainFrame();
    return frame ? &frame->GuideRepEvaluationMgr() : nullptr;
}

}  // namespace

CClsRepDistribution::CClsRepDistribution()
    : ClassTallyScreen(kTemplate, {kReportPlaceholder, kVerticalBar, kHorizontalBar}) {}

// The report goes before the data it reads.
CClsRepDistribution::~CClsRepDistribution() {
    // The reset is written out because Clear below runs in this body, before the members are
    // destroyed; left to the members, the report would still exist while its results are emptied.
    // After a normal close it is already gone and this does nothing.
    m_definition.reset();
    m_records.reset();
    if (m_results) {
        m_results->Clear();
    }
}

// Without a class context no bean is made, and without pupils no report is made; both ways end
// with the controls disabled and m_definition empty, which DrawsABody and HasReport allow for.
void CClsRepDistribution::InitScreen() {
    ApplyControlFont({kYearRadio, kTermRadio, kPeriodGroup, kSubjectGroup, kItemGroup, kUnitRadio, kViewpointRadio,
                      kOverallRadio, kOutputGroup, kPrintButton, kExcelButton, kCsvButton});
    ShowWorkbookButton(kExcelButton);
    SetOutputs({kPrintButton, kExcelButton, kCsvButton});
    classcontext::CClassContext* ctx = context();
    if (!ctx) {
        DisableControls();
        return;
    }
    m_bean = std::make_unique<CClsRepDistBean>(*ctx);
    // The remembered period before the units are built, so that they follow it from the start.
    m_bean->header().periodMode = ctx->screen().values.Choice(classcontext::kRowDistributionPeriod, 0, 1);
    m_bean->Init();
    m_bean->setMode(ctx->screen().values.Choice(classcontext::kRowDistributionMode, kDistByUnit, kDistOverall));
    // Fills all four lists, since it ends in SyncControls, which refills units and viewpoints as
    // well. It stands before the pupil test, so a class without pupils still shows its choices,
    // though disabled.
    FillTermAndSubjectLists();

    if (!HasPupils()) {
        DisableControls();
        if (report()) {
            report()->SetDrawingSuspended(true);
        }
        return;
    }
    // The records and results must exist before the report is given their addresses below.
    LoadResults();
    m_definition.reset();
    m_definition =
        std::make_unique<CReportClsRepDistribution>(FreshBook(), ReportSourceOf(*ctx), report(), displayMarks());
    // Handed over once, as pointers. ShowReport and LoadResults later change the same objects in
    // place and do not hand them over again, so replacing one of them would need another call
    // here.
    m_definition->SetDataSources(&m_params, m_records.get(), m_results.get());
    ShowReport();
    if (CExReport* r = report()) {
        // 100 mm into the chart each way, as far as it scrolls.
        const auto fraction = [&](int extent, int window, double dotsPerMm) {
            // Example: an extent of 2000 dots in a window of 1000 leaves 1000 to scroll; at 4 dots
            // per mm and zoom 1, 100 mm are 400 dots, so the position is two fifths of
            // kScrollRange. With 300 dots to scroll the sum passes the range and is cut to
            // kScrollRange. A chart that fits its window gives 0, which also keeps the division
            // from meeting zero.
            const int scrollable = extent - window;
            return scrollable <= 0
                       ? 0
                       : std::min(kScrollRange, static_cast<int>(std::lround(kOpeningScrollMm * dotsPerMm * r->zoom() *
                                                                             kScrollRange / scrollable)));
        };
        // The vertical position goes first, then the horizontal one. Both are measured after
        // ShowReport, so that they rest on the extent of the chart just shown.
        r->SetScrollPositions(fraction(r->extent().height(), r->height(), r->screenResolution().dotsPerMmY),
                              fraction(r->extent().width(), r->width(), r->screenResolution().dotsPerMmX));
        r->Refresh();
    }
}

// Creates the two objects on the first call and refills the same ones afterwards, because the
// report keeps working with the pointers it got in InitScreen.
void CClsRepDistribution::LoadResults() {
    classcontext::CClassContext* ctx = context();
    if (!ctx) {
        return;
    }
    if (!m_results) {
        m_results = std::make_unique<classdata::CTermViewpointResults>();
    }
    m_results->Load(ctx);
    if (!m_records) {
        m_records = std::make_unique<DistributionRecords>();
    }
    // Emptied first, so that no record of an earlier tally range is left when the list is filled
    // again.
    m_records->clear();
    LoadDistributionRecords(*ctx, *m_records);
}

void CClsRepDistribution::RefreshAfterTallyRange() {
    if (!m_bean || !HasPupils()) {
        return;
    }
    // Comes before Reload, so that the bean reloads with the subject this leaves current.
    classdata::ResetCurrentSubjectIfSpecial();
    m_bean->Reload();
    // The by-unit rates follow the tally range as the units do.
    LoadResults();
    FillUnitAndViewpointLists();
    ShowReport();
    const int subject = m_bean->currentSubjectIndex();
    // OnSelchangeSubject reads the subject back from the list, so the choice must stand there
    // first. An index outside the subjects falls back to 0, and with an empty list
    // setComboSelection turns that into no selection.
    setComboSelection(kSubjectCombo, inList(m_bean->subjects(), subject) ? subject : 0);
    // Takes the same way as a choice by the user: units and viewpoints are filled for the subject,
    // the controls set and the chart drawn again.
    OnSelchangeSubject();
}

// Entries are added in the bean's order, one for each term and subject, so a list position is the
// bean's index and passes to SelectTerm and SelectSubject unchanged.
void CClsRepDistribution::FillTermAndSubjectLists() {
    auto* terms = itemAs<QComboBox>(kTermCombo);
    auto* subjects = itemAs<QComboBox>(kSubjectCombo);
    if (terms) {
        terms->clear();
        for (const _stRepTerm& t : m_bean->terms()) {
            terms->addItem(t.name);
        }
    }
    if (subjects) {
        subjects->clear();
        for (const _stRepSubject& s : m_bean->subjects()) {
            subjects->addItem(s.name);
        }
    }
    // Clearing a list loses its selection; this sets it again from the bean.
    SyncControls();
}

// Shows the units and viewpoints the bean holds at the moment; a caller that changed period or
// subject must have run FillUnits or FillViewpoints before.
void CClsRepDistribution::FillUnitAndViewpointLists() {
    if (!m_bean) {
        return;
    }
    if (auto* units = itemAs<QComboBox>(kUnitCombo)) {
        units->clear();
        for (const _stDistUnit& u : m_bean->units()) {
            units->addItem(u.name);
        }
    }
    if (auto* viewpoints = itemAs<QComboBox>(kViewpointCombo)) {
        viewpoints->clear();
        for (const _stDistViewpoint& v : m_bean->viewpoints()) {
            viewpoints->addItem(v.name);
        }
    }
    SyncModeControls();
}

// Goes one way, from bean to controls. A period mode other than 0 counts as a term.
void CClsRepDistribution::SyncControls() {
    if (!m_bean) {
        return;
    }
    setChecked(kYearRadio, m_bean->header().periodMode == 0);
    setChecked(kTermRadio, m_bean->header().periodMode != 0);
    setComboSelection(kTermCombo, m_bean->currentTermIndex());
    setComboSelection(kSubjectCombo, m_bean->currentSubjectIndex());
    FillUnitAndViewpointLists();
}

// Unit and viewpoint lists both keep their selection whatever the mode, so switching modes back
// finds the earlier choice. A mode that is neither by unit nor by viewpoint is shown as overall.
void CClsRepDistribution::SyncModeControls() {
    if (!m_bean) {
        return;
    }
    setChecked(kUnitRadio, m_bean->mode() == kDistByUnit);
    setChecked(kViewpointRadio, m_bean->mode() == kDistByViewpoint);
    setChecked(kOverallRadio, m_bean->mode() != kDistByUnit && m_bean->mode() != kDistByViewpoint);
    setComboSelection(kUnitCombo, m_bean->header().currentItemIndex);
    setComboSelection(kViewpointCombo, m_bean->viewpointIndex());
}

void CClsRepDistribution::DisableControls() {
    // Relies on the control ids running upwards from kYearRadio to kCsvButton; an option given an
    // id outside that run needs its own line, as the scroll bars have.
    for (int id = kYearRadio; id <= kCsvButton; ++id) {
        enableItem(id, false);
    }
    enableItem(kVerticalBar, false);
    enableItem(kHorizontalBar, false);
}

void CClsRepDistribution::ShowReport() {
    if (!m_bean) {
        return;
    }
    const platform::ui::WaitCursor wait;
    // Starts from empty parameters, so that a unit or viewpoint that no longer exists does not
    // leave the codes and names of the last chart behind.
    m_params = {};
    const int term = m_bean->currentTermIndex();
    m_params.term = inList(m_bean->terms(), term) ? m_bean->terms()[static_cast<size_t>(term)].code : 0;
    m_params.periodMode = m_bean->header().periodMode;
    const int subject = m_bean->currentSubjectIndex();
    // Without a subject nothing is drawn: the controls are disabled and the outputs offered anew
    // before the return.
    if (!inList(m_bean->subjects(), subject)) {
        DisableControls();
        OfferOutputs();
        return;
    }
    m_params.subject = m_bean->subjects()[static_cast<size_t>(subject)].code;
    m_params.mode = m_bean->mode();
    // Unit and viewpoint are filled in whatever the mode. GetRow gives null when there is no such
    // unit, and the unit fields then stay empty.
    if (const _stDistUnit* unit = m_bean->GetRow(m_bean->header().currentItemIndex)) {
        m_params.unitCode = platform::text::cutCharacters(unit->code, kUnitCodeLength);
        m_params.unitName = platform::text::cutCharacters(unit->name, kUnitNameLength);
        // A unit's chart names the unit's own term, whatever term another screen left current.
        if (const int unitTerm = m_bean->FindTermOfUnit(unit->code); m_params.mode == kDistByUnit && unitTerm > 0) {
            // Example: with term 1 chosen and a unit found in term 2, the by-unit chart gets 2,
            // while the other modes keep 1. A result of 0 or less keeps the chosen term too.
            m_params.term = unitTerm;
        }
    }
    if (inList(m_bean->viewpoints(), m_bean->viewpointIndex())) {
        const _stDistViewpoint& v = m_bean->viewpoints()[static_cast<size_t>(m_bean->viewpointIndex())];
        m_params.viewpointCode = v.code;
        m_params.viewpointName = platform::text::cutCharacters(v.name, kViewpointNameLength);
    }
    if (m_definition) {
        m_definition->ShowFirstPage();
    }
    OfferOutputs();
}

// Also false before InitScreen has made the report and after the screen has agreed to close.
bool CClsRepDistribution::DrawsABody() const {
    return m_definition && !m_definition->pupils().empty();
}

void CClsRepDistribution::remember(int row, int value) {
    if (classcontext::CClassContext* ctx = context()) {
        ctx->screen().values.SetNumber(row, value);
    }
}

void CClsRepDistribution::OnPeriodRadio(int clicked) {
    const int period = clicked == kYearRadio ? 0 : 1;
    // A click on the period already chosen redraws nothing; the radio buttons are merely set from
    // the bean again. The bean is used untested here because OnTallyCommand drops option commands
    // once it is gone.
    if (period == m_bean->header().periodMode) {
        SyncControls();
        return;
    }
    m_bean->header().periodMode = period;
    remember(classcontext::kRowDistributionPeriod, period);
    // The units depend on the period, so they are filled before SyncControls copies them into the
    // list.
    m_bean->FillUnits();
    SyncControls();
    ShowReport();
}

void CClsRepDistribution::OnSelchangeTerm() {
    m_bean->SelectTerm(comboSelection(kTermCombo));
    // Choosing a term also leaves the whole-year view: with the year chosen, a pick in the term
    // list sets the mode to 1, and SyncControls moves the radio button along.
    m_bean->header().periodMode = 1;
    remember(classcontext::kRowDistributionPeriod, 1);
    m_bean->FillUnits();
    SyncControls();
    ShowReport();
}

// Also called from RefreshAfterTallyRange and open to callers outside the class, hence its own
// test for the bean.
void CClsRepDistribution::OnSelchangeSubject() {
    if (!m_bean) {
        return;
    }
    m_bean->SelectSubject(comboSelection(kSubjectCombo));
    m_bean->FillUnits();
    m_bean->FillViewpoints();
    SyncControls();
    ShowReport();
}

void CClsRepDistribution::OnSelchangeUnit() {
    m_bean->SelectUnit(comboSelection(kUnitCombo));
    // Picking a unit switches the chart to by-unit mode, whichever mode was chosen before.
    m_bean->setMode(kDistByUnit);
    remember(classcontext::kRowDistributionMode, kDistByUnit);
    SyncControls();
    ShowReport();
}

void CClsRepDistribution::OnSelchangeViewpoint() {
    const int selected = comboSelection(kViewpointCombo);
    // No selection (-1) becomes 0 before it is remembered. With an empty list 0 still points at
    // nothing, which is why the later uses go through inList.
    m_bean->setViewpointIndex(inList(m_bean->viewpoints(), selected) ? selected : 0);
    remember(classcontext::kRowDistributionViewpoint, m_bean->viewpointIndex());
    m_bean->setMode(kDistByViewpoint);
    remember(classcontext::kRowDistributionMode, kDistByViewpoint);
    SyncModeControls();
    ShowReport();
}

void CClsRepDistribution::OnModeRadio(int clicked) {
    const int mode =
        clicked == kUnitRadio ? kDistByUnit : (clicked == kViewpointRadio ? kDistByViewpoint : kDistOverall);
    // Clicking the mode already chosen sets the buttons again but leaves the chart as it is.
    if (mode == m_bean->mode()) {
        SyncModeControls();
        return;
    }
    m_bean->setMode(mode);
    remember(classcontext::kRowDistributionMode, mode);
    SyncModeControls();
    ShowReport();
}

// Example: grade 3, class 2, subject 算数 in overall mode for the year give the file
// "得点分布表(3年2組・算数・年間).xls" and the sheet "算数(年間)". Without context or bean both names come back
// empty, the extension included.
QString CClsRepDistribution::BuildOutputNames(const QString& extension, QString* sheetName) const {
    const classcontext::CClassContext* ctx = context();
    QString file;
    QString sheet;
    if (ctx && m_bean) {
        const classcontext::_stClassSetting& setting = ctx->screen().classSetting;
        const QString head = u"得点分布表(%1年%2組・"_qs.arg(setting.grade).arg(setting.className);
        if (m_bean->mode() == kDistByUnit) {
            // Without a unit the name has no unit part.
            const _stDistUnit* unit = m_bean->GetRow(m_bean->header().currentItemIndex);
            const QString name = unit ? unit->name : QString();
            sheet = name;
            // A by-unit name carries no period, unlike the names of the other two modes.
            file = head + platform::text::cutCharacters(name, kUnitNameInFile) + u')' + extension;
        } else {
            QString item;
            if (m_bean->mode() == kDistByViewpoint) {
                if (inList(m_bean->viewpoints(), m_bean->viewpointIndex())) {
                    item = m_bean->viewpoints()[static_cast<size_t>(m_bean->viewpointIndex())].name;
                }
            } else if (inList(m_bean->subjects(), m_bean->currentSubjectIndex())) {
                item = m_bean->subjects()[static_cast<size_t>(m_bean->currentSubjectIndex())].name;
            }
            const int term = m_bean->currentTermIndex();
            // A term index outside the list is named as the whole year, so that the name never
            // lacks its period.
            const QString period = m_bean->header().periodMode == 0 || !inList(m_bean->terms(), term)
                                       ? u"年間"_qs
                                       : m_bean->terms()[static_cast<size_t>(term)].name;
            file = head + item + u'・' + period + u')' + extension;
            sheet = item + u'(' + period + u')';
        }
    }
    // Runs after the names are put together, so characters from unit, subject, viewpoint, class
    // and term names are covered alike.
    for (const QChar c : QStringView(kSheetForbidden)) {
        sheet.replace(c, u' ');
    }
    const QStringView forbidden(kFileForbidden);
    // The view ends before the array's terminating null, so i meets real characters only. No
    // replacement is itself forbidden, so the order of the pairs does not matter.
    for (qsizetype i = 0; i < forbidden.size(); ++i) {
        file.replace(forbidden[i], QChar(kFileReplacements[i]));
    }
    if (sheetName) {
        *sheetName = sheet;
    }
    return file;
}

// Callers test for the click first, so that the message box appears on a real click and not on
// another notice from the button.
bool CClsRepDistribution::HasReport() {
    if (m_definition && report()) {
        return true;
    }
    platform::ui::messageBox(this, QString::fromUtf16(kNoReportMessage), QString::fromUtf16(common::kErrorCaption));
    return false;
}

long CClsRepDistribution::onMessage(int message, const std::any& payload) {
    if (message == app::WM_SCREEN_MAYCLOSE) {
        // The chosen unit becomes the class's current unit; bean and report go, once.
        if (m_bean) {
            // The unit must be handed to the bean before the reset below. With nothing selected
            // the current unit stays as it is. A second message finds no bean and skips this.
            if (const int unit = comboSelection(kUnitCombo); unit >= 0) {
                m_bean->SelectUnit(unit);
            }
            m_bean.reset();
        }
        m_definition.reset();
        return app::kScreenMayClose;
    }
    return ClassTallyScreen::onMessage(message, payload);
}

void CClsRepDistribution::OnTallyCommand(int id, int code) {
    const bool clicked = code == platform::ui::BN_CLICKED;
    const bool chosen = code == platform::ui::CBN_SELCHANGE;
    // A screen that has been left has nothing to change.
    if (!m_bean && id != kPrintButton && id != kExcelButton && id != kCsvButton) {
        return;
    }
    switch (id) {
        case kYearRadio:
        case kTermRadio:
            if (clicked) {
                OnPeriodRadio(id);
            }
            return;
        case kTermCombo:
            if (chosen) {
                OnSelchangeTerm();
            }
            return;
        case kSubjectCombo:
            if (chosen) {
                OnSelchangeSubject();
            }
            return;
        case kUnitCombo:
            if (chosen) {
                OnSelchangeUnit();
            }
            return;
        case kViewpointCombo:
            if (chosen) {
                OnSelchangeViewpoint();
            }
            return;
        case kUnitRadio:
        case kViewpointRadio:
        case kOverallRadio:
            if (clicked) {
                OnModeRadio(id);
            }
            return;
        case kPrintButton:
            if (clicked && HasReport()) {
                ShowPreview(*m_definition, kPreviewOption);
            }
            return;
        case kExcelButton:
            if (clicked && HasReport()) {
                QString sheet;
                const QString file = BuildOutputNames(u".xls"_qs, &sheet);
                ExportWorkbook(*m_definition, file, sheet);
            }
            return;
        case kCsvButton:
            if (clicked && HasReport()) {
                ExportCsv(*m_definition, BuildOutputNames(u".csv"_qs, nullptr));
            }
            return;
        default:
            // Ids this screen does not know are left to the base class.
            ClassTallyScreen::OnTallyCommand(id, code);
    }
}

// Gives -1 both for a list without a selection and for a control that is not there; callers treat
// the two alike.
int CClsRepDistribution::comboSelection(int id) const {
    const auto* combo = itemAs<QComboBox>(id);
    return combo ? combo->currentIndex() : -1;
}

void CClsRepDistribution::setComboSelection(int id, int index) {
    if (auto* combo = itemAs<QComboBox>(id)) {
        // An index outside the list clears the selection instead of leaving the old one standing.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    }
}

void CClsRepDistribution::setChecked(int id, bool on) {
    if (auto* button = itemAs<QAbstractButton>(id)) {
        button->setChecked(on);
    }
}

}  // namespace reports::classscreens
