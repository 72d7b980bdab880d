/*
 * Keeps a class's score list in step with its period, order, marks and dialogs. The bean builds
 * layout and rows straight into the report definition, which draws page 0; Rebuild does both
 * steps, ShowReport only the drawing. Choices are stored in the bean, the class context or both,
 * and the rebuild that follows runs inside app::RunGuarded. The period is the context's term
 * position, where the place after the last term means the year. On leaving, edited marks are
 * settled first; then a chosen year gives way to the position held at opening, and the order is
 * saved if that is still due.
 */
#include "reports/class/screens/CClsRepScore.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/RestrictedControls.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "reports/book/ReportConstants.h"
#include "reports/class/beans/CClsRepScoreBean.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/class/screens/CClsRepScoreSubjectPoint.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/engine/CExReport.h"
#include "store/CExceptionAppDb.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <tuple>
#include <vector>

namespace reports::classscreens {

using namespace scorelist;

namespace {

constexpr int kMarkFontSlot = 0;
// The place in this list is the level used to index the marks in ShowMarks and SaveEditedMarks, so
// the order A, B, C must stay.
constexpr std::array kMarkEdits = {kMarkAEdit, kMarkBEdit, kMarkCEdit};
// onInitDialog pairs each id with the element of m_buttons at the same index, so the two arrays
// have to grow together.
constexpr std::array kButtonIds = {kPreview,      kWorkbook,       kCsv,     kGradeEditor, kSupportFormats,
                                   kSubjectOrder, kViewpointOrder, kCopyAll, kCopyData,    kCopyNamesAndData};
constexpr std::array kRestricted = {kViewpointsOnTop, kSubjectOrder, kViewpointOrder, kGradeEditor, kPreview,
                                    kWorkbook,        kCsv,          kSupportFormats, kCopyAll,     kCopyData,
                                    kCopyNamesAndData};
// What a class without pupils cannot use.
constexpr std::array kPupilControls = {scorelist::kLayoutGroup,
                                       kViewpointsOnTop,
                                       kGradeEditor,
                                       kPeriodCombo,
                                       kSubjectOrder,
                                       kViewpointOrder,
                                       scorelist::kMarksGroup,
                                       scorelist::kOrderGroup,
                                       kMarkAEdit,
                                       kMarkBEdit,
                                       kMarkCEdit,
                                       kShowTally,
                                       kTallyGroup,
                                       kPupilOrderGroup,
                                       kPeriodLabel,
                                       kPupilOrder,
                                       kClipboardGroup,
                                       kCopyAll,
                                       kCopyNamesAndData,
                                       kCopyData,
                                       scorelist::kOutputGroup,
                                       kPreview,
                                       kWorkbook,
                                       kCsv,
                                       kSupportFormats};
// The periods other screens remember, which go back to a term when the list is left with the year chosen.
constexpr std::array kSavedPeriodRows = {classcontext::kRowClassReportPeriod, classcontext::kRowDistributionPeriod,
                                         classcontext::kRowIndividualPointPeriod};
// Where the clipboard copies start on page 0.
constexpr int kAllFromColumn = 0;
constexpr int kAllFromRow = 2;
constexpr int kDataFromColumn = 2;
constexpr int kDataFromRow = 4;
constexpr int kNamesFromColumn = 1;
constexpr int kNamesDownFromRow = 3;
constexpr int kClsRepScorePage = 0;
constexpr int kTallyRangeDialog = 202;

}  // namespace

// Only takes what it is given; the definition waits for onInitDialog, the bean and the data for
// InitScreen.
CClsRepScore::CClsRepScore(classcontext::CClassContext& context, evaluation::CGuideRepEvaluationMgr& manager,
                           CDbClassAchievement& cache, QWidget* parent)
    : ClassTallyScreen(scorelist::kTemplate, {scorelist::kReport, scorelist::kVerticalBar, scorelist::kHorizontalBar},
                       parent),
      m_context(context),
      m_manager(manager),
      m_cache(cache) {}

CClsRepScore::~CClsRepScore() = default;

bool CClsRepScore::onInitDialog() {
    if (!ClassTallyScreen::onInitDialog()) {
        return false;
    }
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        report()->SetStatusBar(frame->GetStatusBar());
    }
    // InitScreen uses the definition without a null test, so it must be made here.
    m_definition = std::make_unique<classdefinitions::CReportClsScore>(FreshBook(), ReportSourceOf(m_context), report(),
                                                                       &m_manager);
    for (size_t i = 0; i < kButtonIds.size(); ++i) {
        m_buttons[i].SubclassDlgItem(kButtonIds[i], this);
    }
    // Limits what can be typed to the length of a display mark, before any mark is put into the
    // fields.
    for (const int id : kMarkEdits) {
        if (auto* edit = itemAs<QLineEdit>(id)) {
            platform::ui::limitCharacters(*edit, evaluation::kDisplayMarkLength);
        }
    }
    // The marks in the frame's first font.
    app::ApplyControlFonts(
        *this, std::array{app::ControlFont{kMarkAEdit, kMarkFontSlot}, app::ControlFont{kMarkBEdit, kMarkFontSlot},
                          app::ControlFont{kMarkCEdit, kMarkFontSlot}});
    app::DisableRestrictedControls(kRestricted, common::GetConfig(), *this, !m_context.subjectButtons().empty());
    // The formats' workbook holds what the chosen format's cells ask, of any term: not this page's body.
    SetOutputs({kPreview, kWorkbook, kCsv}, {kCopyAll, kCopyData, kCopyNamesAndData}, {kSupportFormats});
    return true;
}

// False until both the bean and the definition exist; then the definition tells whether an entry
// is shown.
bool CClsRepScore::DrawsABody() const {
    return m_bean && m_definition && m_definition->ShowsAnEntry();
}

// The bean gets its cache and its output before it is initialised and reads the terms. The period
// list needs those terms, and the first Rebuild needs the prepared cache.
void CClsRepScore::InitScreen() {
    ApplyControlFont({scorelist::kLayoutGroup, kViewpointsOnTop, scorelist::kOrderGroup, scorelist::kMarksGroup,
                      kPupilOrderGroup, kPeriodLabel, scorelist::kOutputGroup, kPreview, kWorkbook, kCsv,
                      kSupportFormats, kMarkALabel, kMarkBLabel, kMarkCLabel});
    ShowWorkbookButton(kWorkbook);
    m_bean = std::make_unique<CClsRepScoreBean>(m_context);
    m_bean->SetAchievementCache(&m_cache);
    m_bean->SetOutput(&m_definition->layout(), &m_definition->rows(), &m_definition->flags());
    m_bean->Init(&m_manager);
    m_bean->LoadTerms();
    // Remembered before the user can choose another period, because LeaveScreen puts this position
    // back when the year is chosen.
    m_termAtOpening = m_context.screen().currentTermPosition();
    if (auto* combo = itemAs<QComboBox>(kPeriodCombo)) {
        // Filling the list moves its index. Blocked signals keep that from being handled as a
        // choice of period, which would overwrite the stored position and rebuild too early.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const _stRepTerm& term : m_bean->terms()) {
            combo->addItem(term.name);
        }
        // The year comes after the terms: with three terms, indexes 0 to 2 are terms and 3 is the
        // year. OutputUsable and LeaveScreen rely on this when they compare the position with the
        // number of terms.
        combo->addItem(QString::fromUtf16(scorelist::kYearName));
        // A stored position may not fit this class's terms: with four entries, 5 selects index 3
        // and -1 selects 0. The year entry keeps the count above zero, so the upper bound cannot
        // fall below the lower one.
        combo->setCurrentIndex(std::clamp(m_termAtOpening, 0, combo->count() - 1));
    }
    if (auto* combo = itemAs<QComboBox>(kPupilOrder)) {
        const QSignalBlocker quiet(combo);
        combo->clear();
        // The index of an entry is the value of pupilOrder: 0 for attendance, 1 for achievement.
        combo->addItems({QString::fromUtf16(scorelist::kAttendanceOrder), QString::fromUtf16(kAchievementOrder)});
    }
    ShowMarks();
    m_cache.PrepareForClassReport();
    Rebuild();
    // Comes after Rebuild, which sets some of these controls and offers the outputs, so that they
    // end up disabled.
    if (!HasPupils()) {
        for (const int id : kPupilControls) {
            enableItem(id, false);
        }
    }
    // The grade editor is a screen of its own: without it the button stays off.
    if (!app::IsScreenAvailable(kGradeEditorTemplate)) {
        enableItem(kGradeEditor, false);
    }
    // Set last, so that a mark field losing the focus during the set-up does not save, and a
    // screen whose set-up was cut short can be left without a question about marks.
    m_initialised = true;
}

// Replaces whatever the fields hold with the stored marks, so edits that were not saved are lost
// from the screen.
void CClsRepScore::ShowMarks() {
    const evaluation::DisplayMarks marks = evaluation::GetClassEvaluationMarks(m_manager);
    for (size_t level = 0; level < kMarkEdits.size(); ++level) {
        setItemText(kMarkEdits[level], marks[level]);
    }
}

// Only the support formats have conditions of their own. With three terms, position 2 is the last
// term and passes, while position 3 is the year and does not.
bool CClsRepScore::OutputUsable(int id) const {
    if (id != kSupportFormats) {
        return true;
    }
    // The school-support workbook holds a term's results of the class's pupils, and its sheets and file are named
    // after the term: with the year chosen, or no pupil, there is none to write.
    const bool yearChosen =
        m_bean && m_context.screen().currentTermPosition() >= static_cast<int>(m_bean->terms().size());
    return !yearChosen && HasPupils() && app::IsScreenAvailable(kSupportFormatsDialog);
}

// Does nothing when the screen cannot be made. The list is not rebuilt after the dialog closes.
void CClsRepScore::OpenSupportFormats() {
    std::unique_ptr<platform::ui::Dialog> dialog = app::MakeScreen(kSupportFormatsDialog, *this);
    if (dialog) {
        dialog->doModal();
    }
}

// Draws the rows of the last build. The tally and language flags are copied into the definition
// before BuildPage so that the page is built with the bean's current choices.
void CClsRepScore::ShowReport() {
    if (!m_bean || !m_definition) {
        return;
    }
    m_definition->flags().showGradeTally = m_bean->showGradeTally;
    m_definition->flags().mergeLanguage = m_bean->mergeLanguage();
    m_definition->BuildPage(kClsRepScorePage);
    if (auto* check = itemAs<QAbstractButton>(kViewpointsOnTop)) {
        check->setChecked(m_bean->viewpointsOnTop);
    }
    if (auto* combo = itemAs<QComboBox>(kPupilOrder)) {
        const QSignalBlocker quiet(combo);
        // A value other than 0 is shown as the second entry. The signals are blocked so that
        // setting the index does not count as a new choice.
        combo->setCurrentIndex(m_bean->pupilOrder == 0 ? 0 : 1);
    }
    if (auto* check = itemAs<QAbstractButton>(kShowTally)) {
        check->setChecked(m_bean->showGradeTally);
    }
    OfferOutputs();
}

// Works out the rows again and then draws them. It has no guard of its own: an exception from the
// bean leaves before ShowReport, so the page shown stays, and the event handlers wrap the call in
// app::RunGuarded.
void CClsRepScore::Rebuild() {
    if (!m_bean) {
        return;
    }
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->RunSaveAnimation(QString::fromUtf16(kLoadingStatus));
    }
    m_bean->Build(m_manager);
    ShowReport();
}

long CClsRepScore::onMessage(int message, const std::any& payload) {
    if (message == app::WM_SCREEN_MAYCLOSE) {
        // Starts as true, so an error that ends the guarded call before an answer does not lock
        // the user in the screen.
        bool mayLeave = true;
        app::RunGuarded([&] { mayLeave = MarksMayBeLeft(); });
        if (!mayLeave) {
            // The screen stays open, and LeaveScreen must not run yet because it changes the
            // stored position.
            return -1;
        }
        app::RunGuarded([this] { LeaveScreen(); });
        return app::kScreenMayClose;
    }
    return ClassTallyScreen::onMessage(message, payload);
}

// Runs once the marks are settled. With three terms, a position of 3 means that the year is
// chosen, and only then are the position and the saved period rows reset.
void CClsRepScore::LeaveScreen() {
    classcontext::ClassScreenSettings& screen = m_context.screen();
    if (m_bean && screen.currentTermPosition() == static_cast<int>(m_bean->terms().size())) {
        screen.setCurrentTermPosition(m_termAtOpening);
        for (const int row : kSavedPeriodRows) {
            screen.values.SetNumber(row, 0);
        }
    }
    // A successful save after the order dialog is not repeated; a failed one left the flag false
    // and is tried again here.
    if (!m_orderSaved) {
        SaveOrder();
    }
}

// Keeps the result of the save, since LeaveScreen decides by it whether to save again.
void CClsRepScore::SaveOrder() {
    if (m_bean) {
        m_orderSaved = m_bean->SaveSupportLinkOrder();
    }
}

// A choice is put into the bean and the stored settings before Rebuild, which reads the bean, so
// the list and the next opening agree with it.
void CClsRepScore::OnTallyCommand(int id, int code) {
    classcontext::ScreenSettingValues& values = m_context.screen().values;
    switch (id) {
        case kViewpointsOnTop:
            if (auto* check = itemAs<QAbstractButton>(kViewpointsOnTop); check && m_bean) {
                m_bean->viewpointsOnTop = check->isChecked();
                values.SetFlag(classcontext::kRowScoreViewpointsOnTop, m_bean->viewpointsOnTop);
                app::RunGuarded([this] { Rebuild(); });
            }
            return;
        case kShowTally:
            if (m_bean) {
                // The flag is flipped here rather than read from the check box; ShowReport then
                // sets the box from the flag, so the two agree afterwards.
                m_bean->showGradeTally = !m_bean->showGradeTally;
                values.SetFlag(classcontext::kRowScoreGradeTally, m_bean->showGradeTally);
                app::RunGuarded([this] { Rebuild(); });
            }
            return;
        case kPupilOrder:
            // Choosing the entry that is already in force is ignored, which spares a rebuild.
            if (auto* combo = itemAs<QComboBox>(kPupilOrder);
                combo && m_bean && code == platform::ui::CBN_SELCHANGE && combo->currentIndex() != m_bean->pupilOrder) {
                m_bean->pupilOrder = combo->currentIndex();
                values.SetNumber(classcontext::kRowScorePupilOrder, m_bean->pupilOrder);
                app::RunGuarded([this] { Rebuild(); });
            }
            return;
        case kPeriodCombo:
            if (code == platform::ui::CBN_SELCHANGE) {
                ChoosePeriod();
            }
            return;
        case kMarkAEdit:
        case kMarkBEdit:
        case kMarkCEdit:
            // The marks are saved when a field is left, not at each keystroke.
            if (code == platform::ui::EN_KILLFOCUS && m_initialised) {
                EditMarks();
            }
            return;
        case kGradeEditor:
            OpenGradeEditor();
            return;
        case kSupportFormats:
            OpenSupportFormats();
            return;
        case kSubjectOrder:
            OpenOrderDialog(kSubjectMode);
            return;
        case kViewpointOrder:
            OpenOrderDialog(kViewpointMode);
            return;
        case kPreview:
            Preview();
            return;
        case kWorkbook:
        case kCsv:
            Export(id == kWorkbook);
            return;
        case kCopyAll:
            Copy(kAllFromColumn, kAllFromRow);
            return;
        case kCopyData:
            Copy(kDataFromColumn, kDataFromRow);
            return;
        case kCopyNamesAndData:
            // The start cell follows the layout: with the viewpoints on top the copy begins at
            // column 1, row 4, otherwise at column 2, row 3.
            if (m_bean && m_bean->viewpointsOnTop) {
                Copy(kNamesFromColumn, kDataFromRow);
            } else {
                Copy(kDataFromColumn, kNamesDownFromRow);
            }
            return;
        default:
            ClassTallyScreen::OnTallyCommand(id, code);
    }
}

// The index is stored as the term position without conversion, the last entry being the year. An
// empty selection, -1, is turned away before it can be stored.
void CClsRepScore::ChoosePeriod() {
    auto* combo = itemAs<QComboBox>(kPeriodCombo);
    if (!combo || combo->currentIndex() < 0) {
        return;
    }
    m_context.screen().setCurrentTermPosition(combo->currentIndex());
    app::RunGuarded([this] { Rebuild(); });
}

// Unchanged marks count as Saved without a write, so callers need no separate case for them. If
// one field differs, for example the second of A, B and C, all three are handed to the save.
evaluation::MarkSave CClsRepScore::SaveEditedMarks() {
    const evaluation::DisplayMarks held = evaluation::GetClassEvaluationMarks(m_manager);
    evaluation::EditedMarks marks;
    bool edited = false;
    for (size_t level = 0; level < kMarkEdits.size(); ++level) {
        marks[level] = itemText(kMarkEdits[level]);
        edited = edited || marks[level] != held[level];
    }
    if (!edited) {
        return evaluation::MarkSave::Saved;
    }
    const evaluation::MarkSave result = evaluation::SaveClassEvaluationMarks(m_manager, marks);
    // An unreadable class becomes an exception, so the caller's guard deals with it; other
    // failures are returned for the caller to act on.
    if (result == evaluation::MarkSave::ClassUnreadable) {
        throw store::CExceptionAppDb{};
    }
    return result;
}

// True means that the screen may close. Yes tries the save once more and stays if it fails again,
// No leaves the edits unsaved, and Cancel or closing the question stays.
bool CClsRepScore::MarksMayBeLeft() {
    // Leaving ends the marks' edit as leaving the field does: they are saved without a question.
    if (!m_initialised || SaveEditedMarks() == evaluation::MarkSave::Saved) {
        return true;
    }
    // The save failed and said why: the teacher chooses between another try, leaving them and staying.
    switch (platform::ui::messageBox(this, QString::fromUtf16(kEditedMarksQuestion),
                                     QString::fromUtf16(common::kSaveCaption), platform::ui::MessageIcon::Question,
                                     platform::ui::MessageButtons::YesNoCancel)) {
        case platform::ui::IDYES:
            return SaveEditedMarks() == evaluation::MarkSave::Saved;
        case platform::ui::IDNO:
            return true;
        default:
            return false;
    }
}

void CClsRepScore::EditMarks() {
    app::RunGuarded([&] {
        // A save that failed has said why; the edits stay on screen for another try.
        if (SaveEditedMarks() == evaluation::MarkSave::Saved) {
            // Also reached when no mark was changed, since that counts as Saved.
            Rebuild();
        }
    });
}

// Opens the one dialog for subjects or viewpoints, as the mode says. The cast gives null when no
// screen was made or it is of another type, and then nothing happens.
void CClsRepScore::OpenOrderDialog(int mode) {
    std::unique_ptr<platform::ui::Dialog> dialog = app::MakeScreen(kOrderDialogTemplate, *this);
    auto* order = dynamic_cast<CClsRepScoreSubjectPoint*>(dialog.get());
    if (!order) {
        return;
    }
    order->SetMode(mode);
    // A copy by value, so that the comparison below still has the subjects as they were before the
    // dialog.
    const std::vector<SupportLinkSubject> before = m_definition->layout().subjects;
    order->doModal();
    // Whatever was changed, or nothing: the list is built again.
    app::RunGuarded([&] {
        // Compared before Rebuild, because the bean builds into this same layout. Two subjects
        // that changed places make the lists differ, and the order is saved.
        if (m_definition->layout().subjects != before) {
            SaveOrder();
        }
        Rebuild();
    });
}

// The three steps share one guard: when the recalculation fails, the marks and the list stay as
// they are. The marks are read again whichever dialog closed, the list only when there are pupils.
void CClsRepScore::Refresh(int changedBy) {
    app::RunGuarded([&] {
        if (changedBy == kTallyRangeDialog) {
            m_cache.Recalculate();
        }
        ShowMarks();
        if (HasPupils()) {
            Rebuild();
        }
    });
}

void CClsRepScore::OpenGradeEditor() {
    std::unique_ptr<platform::ui::Dialog> editor = app::MakeScreen(kGradeEditorTemplate, *this);
    if (!editor) {
        return;
    }
    // The way the editor was closed is not looked at; the list is built again in each case.
    editor->doModal();
    app::RunGuarded([this] { Rebuild(); });
}

void CClsRepScore::Preview() {
    if (!m_definition) {
        return;
    }
    // Turned on before the rebuild, so that the page is drawn for printing; OnPreviewClosed turns
    // it off.
    m_definition->printing = true;
    if (!app::RunGuarded([this] { Rebuild(); })) {
        return;
    }
    // Viewpoints on top are previewed in landscape, otherwise the page is in portrait.
    const bool across = m_bean && m_bean->viewpointsOnTop;
    report()->SetOrientation(across ? kLandscape : kPortrait);
    ShowPreview(*m_definition);
}

// The rows are still valid, so drawing is enough to bring back the page as it looks on screen, now
// with the printing flag off.
void CClsRepScore::OnPreviewClosed() {
    ClassTallyScreen::OnPreviewClosed();
    if (m_definition) {
        m_definition->printing = false;
    }
    app::RunGuarded([this] { ShowReport(); });
}

// Needs the definition, which supplies the period's label; Export checks it before calling. The
// grade fills the first placeholder, then class, period and extension follow in one pass.
QString CClsRepScore::OutputName(const QString& extension) const {
    const classcontext::ClassHeader& header = m_context.screen().header;
    return QString::fromUtf16(kFileName)
        .arg(header.grade)
        .arg(header.className, m_definition->PeriodLabel(m_context.screen().currentTermPosition()), extension);
}

void CClsRepScore::Export(bool workbook) {
    // The data is built again first, and a failure there ends the export before a file is written.
    // ShowReport is not called, so the page on screen is not redrawn by this step.
    if (!m_bean || !m_definition || !app::RunGuarded([this] { m_bean->Build(m_manager); })) {
        return;
    }
    if (workbook) {
        const classcontext::ClassHeader& header = m_context.screen().header;
        ExportWorkbook(*m_definition, OutputName(QString::fromUtf16(kWorkbookExtension)),
                       QString::fromUtf16(kSheetName).arg(header.grade).arg(header.className));
    } else {
        ExportCsv(*m_definition, OutputName(QString::fromUtf16(kCsvExtension)));
    }
}

// The copy starts at the given column and row of the page. The message appears only when CopyPage
// reports success.
void CClsRepScore::Copy(int column, int row) {
    if (!CopyPage(column, row)) {
        return;
    }
    platform::ui::messageBox(this, QString::fromUtf16(kCopiedMessage), QString::fromUtf16(kCopiedCaption),
                             platform::notices::MessageIcon::Information);
}

}  // namespace reports::classscreens
