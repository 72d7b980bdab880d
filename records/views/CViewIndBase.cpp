/*
 * Carries what the individual pupil screens share: choosing a pupil, the subject and viewpoint
 * choices, the range to output, and preview, workbook and CSV output. WM_SCREEN_INIT runs the
 * derived InitScreen, which calls InitPupilView, creates the report control and sets its sheet as
 * the definition. After that, commands pass through dispatchCommand, which handles the shared
 * controls and leaves the rest to OnScreenCommand, and the output buttons are then set anew. For
 * output, CollectOutputPages lists the pages and BuildReportPage fills one at a time through the
 * derived PreparePupilPage. That leaves the sheet on another pupil, so showShownPupilAgain must
 * follow each output.
 */
#include "records/views/CViewIndBase.h"

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CScoreEvalSetBase.h"
#include "app/ControlFonts.h"
#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "app/WarnNoRoster.h"
#include "classcontext/CClassContext.h"
#include "common/MessageCaptions.h"
#include "platform/paint/BrushSlots.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SpinButton.h"
#include "records/sheets/CReportPersonalBase.h"
#include "records/sheets/PupilPages.h"
#include "records/views/IndividualViewIds.h"
#include "reports/book/CReportBase.h"
#include "reports/book/CReportBook.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/PrintPreviewIds.h"
#include "reports/engine/ReportFileDialogs.h"
#include "subjectdata/choice/IndRepChoiceControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <optional>

namespace records::views {

namespace {

// Excel accepts at most 31 characters in a sheet name.
constexpr int kSheetNameLength = 31;
constexpr int kWorkbookMode = 0;
constexpr int kEditFontSlot = 0;
constexpr int kLabelFontSlot = 1;
constexpr int kShownPupilMode = 0;
constexpr int kRangeMode = 1;

// Where each of the first five subjects' viewpoint flags begin among a screen's 22, and the viewpoints in flag order.
struct IndViewpointFlags {
    int subjectCode;
    int first;
    // Entry i belongs to flag first + i. Subjects with fewer than seven viewpoints have the
    // remaining entries filled with 0.
    std::array<int, 7> viewpoints;
};
// Each start is the sum of the lists before it: 7 viewpoints, then 4, 4 and 4 give 0, 7, 11, 15
// and 19, and the last 3 end at flag 21. A viewpoint added to one list moves the flags of all
// later subjects, and with them the meaning of settings already stored.
constexpr std::array<IndViewpointFlags, 5> kIndViewpointFlags = {{{10, 0, {101, 102, 103, 104, 151, 152, 105}},
                                                                  {20, 7, {201, 202, 203, 204}},
                                                                  {30, 11, {301, 302, 303, 304}},
                                                                  {40, 15, {401, 402, 403, 404}},
                                                                  {50, 19, {504, 505, 506}}}};

// Subject 30 with viewpoint 303 gives 11 + 2 = 13, and subject 10 with 105 gives 6. A pair the
// table does not hold gives no offset, which IsViewpointShown treats as shown.
std::optional<int> IndViewpointFlagOffset(int subjectCode, int viewpointCode) {
    for (const IndViewpointFlags& s : kIndViewpointFlags) {
        if (s.subjectCode != subjectCode) {
            continue;
        }
        for (size_t i = 0; i < s.viewpoints.size(); ++i) {
            // The test for 0 keeps the filler entries from matching. Without it, subject 20 with
            // viewpoint 0 would give 7 + 4 = 11, which is the first flag of subject 30.
            if (s.viewpoints[i] != 0 && s.viewpoints[i] == viewpointCode) {
                return s.first + static_cast<int>(i);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

CViewIndBase::CViewIndBase(int templateId, classcontext::CClassContext& context, int selection, QWidget* parent)
    : Dialog(templateId, platform::ui::WindowKind::Screen, parent),
      m_context(context),
      m_selection(selection),
      m_selector(&context),
      m_workbookTitle(u"テスト"_qs),
      m_csvTitle(u"テスト"_qs) {}

CViewIndBase::~CViewIndBase() {
    if (m_report) {
        // The report control is not deleted here, so it could otherwise still call its owner while
        // the screen is being taken apart.
        m_report->SetOwner(nullptr);
    }
}

bool CViewIndBase::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    m_selector.SubclassDlgItems(this, {kNumberSpin, kNumberEdit, kNameCombo, kNextButton, kPrevButton});
    // Lets eventFilter see Enter in the number field before the field itself does.
    m_selector.numberEdit().installEventFilter(this);
    m_previewButton.SubclassDlgItem(kPreviewButton, this);
    m_workbookButton.SubclassDlgItem(kWorkbookButton, this);
    m_csvButton.SubclassDlgItem(kCsvButton, this);
    return true;
}

void CViewIndBase::ShowLoadProgress(int percent, const QString& text) {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->ShowProgress(percent, text);
    }
}

int CViewIndBase::shownNumber() const {
    return m_context.roster().FindByPupilId(m_pupilId).attendanceNo;
}

// Gives a page number in every case, whereas PupilPages::PageOf can have none for a pupil. Code
// that needs the pupil's own page has to ask PageOf, as CollectOutputPages does.
int CViewIndBase::shownPage() const {
    return PupilPages::ShownPageOf(m_context.roster(), m_pupilId);
}

int CViewIndBase::pupilOfPage(int page) const {
    return PupilPages::PupilOf(m_context.roster(), page);
}

void CViewIndBase::ApplyControlFont(std::initializer_list<int> ids, int slot) {
    std::vector<app::ControlFont> table;
    for (const int id : ids) {
        table.push_back({id, slot});
    }
    app::ApplyControlFonts(*this, table);
}

void CViewIndBase::ApplyBaseFonts() {
    ApplyControlFont({kNumberLabel, kNameLabel, kPrevButton, kNextButton, kShownPupilRadio, kRangeRadio, kRangeGroup,
                      kSubjectGroup, kOutputGroup},
                     kLabelFontSlot);
    const int boxes = m_tenSubjects ? kSubjectBoxes : kFirstFiveSubjects;
    std::vector<app::ControlFont> table;
    for (int i = 0; i < boxes; ++i) {
        table.push_back({kSubjectCheckIds[i], kLabelFontSlot});
    }
    app::ApplyControlFonts(*this, table);
    ApplyControlFont({kNumberEdit, kFromEdit, kToEdit, kNameCombo}, kEditFontSlot);
}

// If the control cannot be created it is deleted and m_report is null again. The output methods
// test for that, so the screen goes on without a page and refuses to output.
bool CViewIndBase::CreateReportControl(int placeholder, int verticalBar, int horizontalBar) {
    m_report = new reports::CExReport(this);
    if (!m_report->Create(placeholder, this)) {
        delete m_report;
        m_report = nullptr;
        return false;
    }
    m_report->SetOwner(this);
    m_report->SetScrollBars(verticalBar, horizontalBar);
    return true;
}

// Returns 1 when the screen is ready and -1 for a class without active pupils. In the second case
// every child control is disabled, m_range stays null and m_initialised stays false, so the
// derived screen must not load a pupil.
int CViewIndBase::InitPupilView(bool subjectChecksFromFlags) {
    if (subjectChecksFromFlags || m_context.externalWork()) {
        LoadSubjectChecks();
    } else {
        for (int i = 0; i < kSubjectBoxes; ++i) {
            // On this path the boxes only mirror the stored choice. LoadSubjectChecks, on the
            // other path, also writes the state of the boxes back.
            setChecked(kSubjectCheckIds[i], m_context.screen().values.SubjectSelected(m_selection, i));
        }
    }
    if (!m_context.roster().HasActivePupils()) {
        for (QWidget* child : findChildren<QWidget*>()) {
            child->setEnabled(false);
        }
        return -1;
    }
    ReadSelectedPupil();

    m_rangeMode = m_context.screen().values.Choice(classcontext::kRowIndividualPrintRange, kShownPupilMode, kRangeMode);
    m_range = std::make_unique<app::CPupilRangeSelector>(
        *this, m_context,
        app::PupilRangeControls{m_rangeMode == kRangeMode ? kRangeRadio : kShownPupilRadio, kFromEdit, kToEdit,
                                kFromSpin, kToSpin, kShownPupilRadio, kRangeRadio});
    m_range->Init();

    const app::CMainFrame* frame = app::GetMainFrame();
    showItem(kWorkbookButton, frame && frame->IsSpreadsheetAvailable() && frame->IsSpreadsheetXlsx());
    if (hasItem(kMergeLanguageCheck)) {
        // The box's own state: the page may still be waiting (disabled) while the screen is set up.
        const QWidget* japanese = item(kSubjectCheckIds[0]);
        enableItem(kMergeLanguageCheck, japanese && japanese->isEnabledTo(this));
    }
    if (QWidget* edit = item(kNumberEdit)) {
        edit->setFocus();
    }
    // From here on, onCommand and onMessage give the shared controls their full handling.
    m_initialised = true;
    // The derived screens shown here make their sheet only after this call, so the buttons are
    // disabled for now; onMessage sets them again once InitScreen has returned.
    offerOutputs();
    return 1;
}

// The former book is destroyed here, so a sheet built on it must not be used afterwards. The
// derived screens pass the new book straight to a new sheet.
reports::CReportBook& CViewIndBase::FreshBook() {
    m_book = std::make_unique<reports::CReportBook>();
    return *m_book;
}

reports::CReportBook* CViewIndBase::GetReport() const {
    return m_definition ? m_definition->book() : nullptr;
}

void CViewIndBase::ReadSelectedPupil() {
    m_pupilId = m_selector.Init(m_context.screen().values.Number(classcontext::kRowCurrentPupil));
}

void CViewIndBase::LoadSubjectChecks() {
    const int boxes = m_tenSubjects ? kSubjectBoxes : kFirstFiveSubjects;
    for (int i = 0; i < boxes; ++i) {
        if (auto* box = itemAs<QCheckBox>(kSubjectCheckIds[i])) {
            subjectdata::SetupSubjectCheck(m_context, classcontext::kSelectionSubjects[i], *box,
                                           m_context.screen().values.SubjectSelected(m_selection, i));
        }
    }
    // The boxes are read back because SetupSubjectCheck may leave one in a state other than the
    // stored choice; the settings and the mask then follow what the boxes show.
    ReadSubjectChecks();
}

// Stores the boxes as the selection and returns them as a mask with bit i for box i: boxes 0 and 2
// checked give 1 + 4 = 5. A box missing from the template counts as not checked.
int CViewIndBase::ReadSubjectChecks() {
    const int boxes = m_tenSubjects ? kSubjectBoxes : kFirstFiveSubjects;
    int mask = 0;
    for (int i = 0; i < boxes; ++i) {
        const bool on = isChecked(kSubjectCheckIds[i]);
        // A subject chosen again while the attitude is shown shows its attitude viewpoint too.
        if (on && !m_context.screen().values.SubjectSelected(m_selection, i) && m_viewpointRow >= 0 &&
            i < static_cast<int>(kIndViewpointFlags.size()) && isChecked(kAttitudeCheck)) {
            m_context.screen().values.SetFlag(m_viewpointRow + kIndViewpointFlags[static_cast<size_t>(i)].first, true);
        }
        // Written only after the test above, which compares the box with the former selection to
        // find a subject that has just been chosen.
        m_context.screen().values.SetSubjectSelected(m_selection, i, on);
        if (on) {
            mask |= 1 << i;
        }
    }
    m_subjectMask = mask;
    return mask;
}

// A screen without viewpoint flags shows everything, and so does a viewpoint outside the table.
// For subject 40 and viewpoint 402 the flag read is m_viewpointRow + 16.
bool CViewIndBase::IsViewpointShown(int subjectCode, int viewpointCode) const {
    if (m_viewpointRow < 0) {
        return true;
    }
    const std::optional<int> offset = IndViewpointFlagOffset(subjectCode, viewpointCode);
    return !offset || m_context.screen().values.Flag(m_viewpointRow + *offset);
}

void CViewIndBase::onAttitudeCheck() {
    const bool on = isChecked(kAttitudeCheck);
    if (m_viewpointRow >= 0) {
        // The attitude viewpoints of 国語, 社会, 算数 and 理科 follow the box.
        for (size_t i = 0; i < 4; ++i) {
            // The attitude viewpoint stands first in each of these four lists, so the start of the
            // list is its flag: 0, 7, 11 and 15.
            m_context.screen().values.SetFlag(m_viewpointRow + kIndViewpointFlags[i].first, on);
        }
    }
    if (m_attitudeRow >= 0) {
        m_context.screen().values.SetFlag(m_attitudeRow, on);
    }
    // The flags are stored and the derived screen is told before the redraw, so the page is built
    // with the new state.
    AttitudeShownChanged(on);
    RedrawPupil();
}

// A subject past the fifth counts as not selected on a screen with five boxes, whatever the
// settings hold for it.
bool CViewIndBase::IsSubjectSelected(int subjectCode) const {
    const int boxes = m_tenSubjects ? kSubjectBoxes : kFirstFiveSubjects;
    for (int i = 0; i < boxes; ++i) {
        if (classcontext::kSelectionSubjects[i] == subjectCode) {
            return m_context.screen().values.SubjectSelected(m_selection, i);
        }
    }
    return false;
}

int CViewIndBase::CountSelectedSubjects() const {
    const int boxes = m_tenSubjects ? kSubjectBoxes : kFirstFiveSubjects;
    int count = 0;
    for (int i = 0; i < boxes; ++i) {
        count += m_context.screen().values.SubjectSelected(m_selection, i) ? 1 : 0;
    }
    return count;
}

void CViewIndBase::setChecked(int id, bool checked) {
    if (auto* b = itemAs<QAbstractButton>(id)) {
        b->setChecked(checked);
    }
}

bool CViewIndBase::isChecked(int id) const {
    const auto* b = itemAs<QAbstractButton>(id);
    return b && b->isChecked();
}

// The buttons, the spin, the name list and the typed number all end here. Comparing ids, not
// attendance numbers, lets the screen move between two pupils who share a number.
void CViewIndBase::pupilMoved(int pupilId) {
    if (pupilId != m_pupilId) {
        m_pupilId = pupilId;
        OnPupilChanged();
    }
}

void CViewIndBase::applyTypedNumber() {
    if (m_selector.IsNumberEdited()) {
        pupilMoved(m_selector.ApplySpinNumber());
    }
}

void CViewIndBase::onRangeRadio(int mode) {
    // m_range is missing when the class has no active pupils, and the mode then stays as it is.
    if (!m_range) {
        return;
    }
    m_range->EnableRangeControls(mode == kRangeMode);
    m_rangeMode = mode;
    setChecked(kShownPupilRadio, mode == kShownPupilMode);
    setChecked(kRangeRadio, mode == kRangeMode);
    m_context.screen().values.SetNumber(classcontext::kRowIndividualPrintRange, mode);
}

void CViewIndBase::onCommand(int id, int code) {
    // During set-up, and for good in a class without active pupils, the shared handling is passed
    // over and only the derived screen sees the command.
    if (!m_initialised) {
        OnScreenCommand(id, code);
        return;
    }
    // A box, a switch or an option of the derived screen may have changed what the screen chooses.
    dispatchCommand(id, code);
    offerOutputs();
}

void CViewIndBase::TallyRangeChanged() {
    RefreshAfterTallyRange();
    offerOutputs();
}

// Both parts are needed: a subject may be selected without the sheet having figures for it.
bool CViewIndBase::SomethingToShow() const {
    return CountSelectedSubjects() > 0 && SheetShowsASubject();
}

// A sheet of a pupil's name and empty tables is nothing to hand out: the outputs wait for a subject with figures.
void CViewIndBase::offerOutputs() {
    const bool on = SomethingToShow();
    for (const int id : {kPreviewButton, kWorkbookButton, kCsvButton}) {
        enableItem(id, on);
    }
}

void CViewIndBase::dispatchCommand(int id, int code) {
    if (id == kNameCombo && code == platform::ui::CBN_EX_SELCHANGE_DELAYED) {
        // Choosing the name already shown is ignored.
        if (m_selector.nameCombo().GetCurSel() != m_selector.currentIndex()) {
            pupilMoved(m_selector.OnSelChange(m_pupilId));
        }
        return;
    }
    if (code == platform::ui::EN_KILLFOCUS) {
        // Enter applies the number itself, so a loss of focus during that work must not apply it a
        // second time. Nor is a number applied when the field loses focus because the screen is
        // being hidden.
        if (id == kNumberEdit && !m_enterInProgress && isVisible()) {
            applyTypedNumber();
        } else if (id == kFromEdit && m_range) {
            m_range->OnFromChanged();
        } else if (id == kToEdit && m_range) {
            m_range->OnToChanged();
        } else if (id != kNumberEdit && id != kFromEdit && id != kToEdit) {
            OnScreenCommand(id, code);
        }
        return;
    }
    if (code != platform::ui::BN_CLICKED) {
        OnScreenCommand(id, code);
        return;
    }
    switch (id) {
        case kPrevButton:
            pupilMoved(m_selector.SelectPrev());
            return;
        case kNextButton:
            pupilMoved(m_selector.SelectNext());
            return;
        case kShownPupilRadio:
            onRangeRadio(kShownPupilMode);
            return;
        case kRangeRadio:
            onRangeRadio(kRangeMode);
            return;
        case kPreviewButton:
            onPreview();
            return;
        case kWorkbookButton:
            onExportWorkbook();
            return;
        case kCsvButton:
            onExportCsv();
            return;
        case kMergeLanguageCheck:
            // This choice goes to the application state and not to the screen settings, and it is
            // set before the redraw that is to follow it.
            m_context.applicationState().languageAndKanji = isChecked(kMergeLanguageCheck);
            RedrawPupil();
            return;
        case kAttitudeCheck:
            onAttitudeCheck();
            return;
        default:
            break;
    }
    // One changed box makes ReadSubjectChecks read them all, so the mask and the stored selection
    // always describe the whole row.
    for (const int box : kSubjectCheckIds) {
        if (id == box) {
            ReadSubjectChecks();
            RefreshReport();
            return;
        }
    }
    OnScreenCommand(id, code);
}

// InitScreen is run by a message and not by the constructor, because a virtual call made during
// construction would not reach the derived screen.
long CViewIndBase::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_MAYCLOSE:
            return app::kScreenMayClose;
        case app::WM_SCREEN_INIT:
            InitScreen();
            // The derived screen's page is made only now.
            if (m_initialised) {
                offerOutputs();
            }
            return 1;
        case app::WM_SCREEN_SHOWN:
            app::WarnNoRoster(*this, m_context);
            return 1;
        case platform::ui::WM_NOTIFY:
            if (const auto* notice = platform::ui::payloadAs<platform::ui::SpinDeltaNotice>(payload);
                notice && m_initialised && notice->controlId == kNumberSpin) {
                // A step the selector refuses is still answered here with 0 and does not go on to
                // the dialog.
                if (m_selector.CanStep(*notice)) {
                    pupilMoved(m_selector.OnSpinDelta(*notice));
                }
                return 0;
            }
            break;
        default:
            break;
    }
    return Dialog::onMessage(message, payload);
}

bool CViewIndBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_selector.numberEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Marks the work below, so that a loss of focus it causes does not apply the number
            // again in dispatchCommand.
            m_enterInProgress = true;
            applyTypedNumber();
            m_enterInProgress = false;
            // The key stops here, so neither the field nor the dialog reacts to Enter as well.
            return true;
        }
    }
    return Dialog::eventFilter(watched, event);
}

// Fills the book's list of output pages and returns true only if it holds at least one. A false
// result means that nothing may be output; apart from the first check, the user has then been told
// why. A true result also guarantees that m_report and the book exist, which the export methods
// rely on.
bool CViewIndBase::CollectOutputPages() {
    // A key or a menu reaches here past the buttons.
    if (!SomethingToShow()) {
        return false;
    }
    reports::CReportBook* book = GetReport();
    if (!m_report || !book) {
        platform::ui::messageBox(this, QString::fromUtf16(kNoDefinitionMessage),
                                 QString::fromUtf16(common::kErrorCaption));
        return false;
    }
    // The book is kept between outputs, so pages listed by an earlier one have to go first.
    book->ClearOutputPages();
    const classcontext::CClassRoster& roster = m_context.roster();
    if (m_rangeMode == kShownPupilMode || !m_range) {
        // A file of no page is nothing to hand out: the teacher is told why instead of being asked for one.
        const std::optional<int> page = PupilPages::PageOf(roster, m_pupilId);
        if (!page) {
            platform::ui::messageBox(this, QString::fromUtf16(kNumbersWithoutPageMessage),
                                     QString::fromUtf16(common::kErrorCaption));
            return false;
        }
        book->AddOutputPage(*page);
        return true;
    }
    // The pupils of the range as the roster holds them, so that one numbered 0 is told as well as one above 99, and
    // each of a shared number is output; in number order, the file's order within a number.
    bool withoutPage = false;
    for (const classcontext::_stPupilInfo* pupil : roster.ActiveInNumberOrder()) {
        // Both ends belong to the range: from 3 to 5 takes numbers 3, 4 and 5.
        if (pupil->attendanceNo < m_range->from() || pupil->attendanceNo > m_range->to()) {
            continue;
        }
        if (const std::optional<int> page = PupilPages::PageOf(roster, pupil->pupilId)) {
            book->AddOutputPage(*page);
        } else {
            withoutPage = true;
        }
    }
    // This is a notice and not a refusal: the pupils who do have a page are still output.
    if (withoutPage) {
        platform::ui::messageBox(this, QString::fromUtf16(kNumbersWithoutPageMessage),
                                 QString::fromUtf16(common::kErrorCaption));
    }
    // A range of nobody output (numbers nobody has, a pupil transferred out) is refused as the preview refuses it,
    // before a file is asked for: an empty file would pass for an output.
    if (book->outputPages.empty()) {
        // If pupils were found but none has a page, the message above has already said so. Only a
        // range that matched nobody gets this second one.
        if (!withoutPage) {
            platform::ui::messageBox(this, QString::fromUtf16(reports::preview::kNoOutputMessage),
                                     QString::fromUtf16(reports::preview::kPrintCaption));
        }
        return false;
    }
    return true;
}

// For number 12 the suffix "(12番)" takes 5 units, which leaves 26 for the name; number 7 leaves
// 27. Since the number is added after the cut, it is never shortened itself.
QString CViewIndBase::PupilSheetName(const QString& name, int attendanceNo) {
    const QString number = u"(%1番)"_qs.arg(attendanceNo);
    // A sheet name is bounded in UTF-16 units; the name gives way to the number, whole characters only.
    return platform::text::leftWholeCharacters(name, kSheetNameLength - number.size()) + number;
}

// Returns 0 when the page was built and 1 when it was refused for want of a report, a definition
// or a valid page number.
int CViewIndBase::BuildReportPage(int page) {
    if (!m_report || !m_definition || page < 0 || page >= kPupilPages) {
        return 1;
    }
    // This must come before BuildPage, because it gives the shared sheet the data of this page's
    // pupil.
    PreparePupilPage(page);
    m_definition->BuildPage(page);
    // The name on the tab follows the owner of the page, who need not be the pupil shown on the
    // screen.
    const PupilPages::Built owner = PupilPages::OwnerOf(m_context.roster(), page);
    m_definition->book()->SetSheetName(
        page, PupilSheetName(m_context.roster().FindByPupilId(owner.pupilId).name, owner.number));
    return 0;
}

void CViewIndBase::PrintPreviewClosed() {
    showShownPupilAgain();
}

// An output leaves the sheet with the data of the last page built and may have moved the book's
// current page. The shown pupil is drawn again, his page made current and the control refreshed,
// in that order.
void CViewIndBase::showShownPupilAgain() {
    if (m_initialised && m_definition) {
        RedrawPupil();
    }
    if (reports::CReportBook* book = GetReport()) {
        const int page = shownPage();
        book->SetCurrentPage(page);
        // The page built again keeps the name an output gave it.
        if (PupilPages::PageOf(m_context.roster(), m_pupilId) == page) {
            book->SetSheetName(page, PupilSheetName(m_context.roster().FindByPupilId(m_pupilId).name, shownNumber()));
        }
    }
    if (m_report) {
        m_report->Refresh();
    }
}

void CViewIndBase::onPreview() {
    if (!CollectOutputPages()) {
        return;
    }
    // The preview opens on the book's current page: the first output page, built for its own pupil, and not the
    // shown pupil's page.
    reports::CReportBook* book = GetReport();
    if (book && !book->outputPages.empty() && BuildReportPage(book->outputPages.front()) == 0) {
        book->SetCurrentPage(book->outputPages.front());
    }
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame && frame->mainView()) {
        // The shown pupil is not restored here, because the preview still uses the book;
        // PrintPreviewClosed does it later. A negative fit is passed on as 0.
        frame->mainView()->ShowPrintPreview(true, GetReport(), this, m_previewFit < 0 ? 0 : m_previewFit);
    }
}

void CViewIndBase::onExportWorkbook() {
    if (CollectOutputPages()) {
        reports::SaveAsExcel(this, reports::FileNamePart(m_workbookTitle) + u".xls"_qs, *m_report, kWorkbookMode,
                             false);
        // Runs whatever came of the save, since even an abandoned one may have built other pupils'
        // pages.
        showShownPupilAgain();
    }
}

// Works like the workbook export with its own title, and needs the same return to the shown pupil
// afterwards.
void CViewIndBase::onExportCsv() {
    if (CollectOutputPages()) {
        reports::SaveAsCsv(this, reports::FileNamePart(m_csvTitle) + u".csv"_qs, *m_report);
        showShownPupilAgain();
    }
}

}  // namespace records::views
