/*
 * Runs the dialog in which the test slots of one subject are registered and given a publisher,
 * kind and textbook, or a settings file instead. The controls edit the slots of the caller's model
 * directly; FillContent first keeps a copy of the values, against which HasChanges compares and
 * from which cancelling restores them. A row is not tied to one slot: SlotOfRow derives the slot
 * from the row and the selected issue type, so the row handlers ask it each time. After an edit,
 * RefreshTermRow rebuilds the row from the slot, so the model and not the controls holds the
 * state. The caller must set the model and the subject code before the dialog opens, and finds the
 * edited model after IDOK.
 */
#include "settings/CPopupTermSet.h"

#include "app/CommonDialogs.h"
#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/ProgramIcon.h"
#include "app/ScreenColours.h"
#include "common/MessageCaptions.h"
#include "common/PathNames.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "settings/CTestSettings.h"
#include "settings/SettingsFileSlots.h"
#include "settings/TablePainting.h"
#include "settings/TermPopupIds.h"
#include "settings/TestDataNames.h"
#include "settings/TestSettingsPageIds.h"
#include "store/MyXmlRWApp.h"
#include "store/XmlTableCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace settings {

using namespace termpopup;
using platform::paint::PaintContext;

namespace {

// Slot codes 0 to 5 are kept, compared and restored; a slot with a higher code would escape both
// HasChanges and the cancelling.
constexpr size_t kSlotCount = 6;
constexpr platform::paint::ColorRef kImportFace = platform::paint::rgb(211, 211, 211);
// The import buttons' caption takes the active-caption colour of the classic scheme: white on their grey face
// could not be read.
constexpr platform::paint::ColorRef kImportText = platform::paint::rgb(10, 36, 106);

std::vector<app::ControlFont> controlFonts() {
    std::vector<app::ControlFont> table;
    for (const int id : {kTermSystem, kSubjectName, kIssueTypeList}) {
        table.push_back({id, kValueFont});
    }
    // The controls of the rows are taken from kRows, so a row added there gets its fonts without a
    // change here.
    for (const RowIds& row : kRows) {
        for (const int id : {row.maker, row.selfMade, row.kindList, row.textbookList, row.importButton}) {
            table.push_back({id, kValueFont});
        }
    }
    for (const int id :
         {kTermSystemHeading, kSubjectHeading, kTermColumn, kRegisterColumn, kPublisherColumn, kKindColumn,
          kTextbookColumn, kFileColumn, kIssueTypeHeading, kCancelButton, kApplyButton, kExplanation, kIssueTypeNote}) {
        table.push_back({id, kHeadingFont});
    }
    for (const RowIds& row : kRows) {
        table.push_back({row.label, kHeadingFont});
    }
    return table;
}

QRect rectOf(const Box& b) {
    return QRect(b.x, b.y, b.width, b.height);
}

// Draws the right and bottom edges at x + width and y + height, one pixel outside the rectangle
// rectOf gives: with x 10 and width 100 the vertical lines lie at 10 and 110, while the filled
// area ends at 109.
void frame(PaintContext& pc, const Box& b) {
    pc.MoveTo(b.x, b.y);
    pc.LineTo(b.x + b.width, b.y);
    pc.LineTo(b.x + b.width, b.y + b.height);
    pc.LineTo(b.x, b.y + b.height);
    pc.LineTo(b.x, b.y);
}

}  // namespace

CPopupTermSet::CPopupTermSet(QWidget* parent) : Dialog(kTemplate, platform::ui::WindowKind::Dialog, parent) {}

// Null without a model or when the model does not know the subject code, so callers have to check.
// The subject is looked up on every call and no pointer to it is held.
_stTestSubject* CPopupTermSet::subject() const {
    return model ? model->GetSubjectByCode(subjectCode) : nullptr;
}

// The list and the import buttons must be attached to their controls before FillContent, which
// fills the list and, through RefreshTermRow, sets the buttons.
bool CPopupTermSet::onInitDialog() {
    app::UseProgramIcon(*this);
    app::ApplyControlFonts(*this, controlFonts());
    m_issueType.SubclassDlgItem(kIssueTypeList, this);
    for (int row = 0; row < kRowCount; ++row) {
        controls::CExButton& button = m_importButtons[static_cast<size_t>(row)];
        button.SubclassDlgItem(kRows[static_cast<size_t>(row)].importButton, this);
        button.SetFaceColor(kImportFace);
        button.SetTextColor(kImportText);
    }
    applyColours();
    FillContent();
    return true;
}

void CPopupTermSet::applyColours() {
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    app::SetTextColour(item(kIssueTypeNote), kRed);
}

// The copy for cancelling has to be taken before OnIssueTypeChanged runs at the end, since that
// already calls SetMode on the subject. Without a subject the dialog stays unfilled.
void CPopupTermSet::FillContent() {
    _stTestSubject* s = subject();
    if (!s) {
        return;
    }
    m_keptUsed = s->used;
    m_keptMode = s->mode;
    for (size_t code = 0; code < kSlotCount; ++code) {
        // A slot the subject lacks keeps these default values; HasChanges and the restoring skip
        // such a slot, so they are not used.
        KeptSlot kept;
        if (const _stTestTerm* slot = s->GetTermByCode(static_cast<int>(code))) {
            kept = {slot->registered, slot->chosenPublisher, slot->chosenKind, slot->chosenTextbook,
                    slot->settingsFile};
        }
        m_kept[code] = kept;
    }
    setItemText(kTermSystem, QString::fromUtf16(termDivision == kTermMode ? kThreeTerms : kTwoTerms));
    setItemText(kSubjectName, s->name);
    m_issueType.ResetContent();
    // Each entry carries its mode as data, which SelectByData, SlotOfRow and OnIssueTypeChanged
    // work with instead of the position in the list.
    m_issueType.AddItem(QString::fromUtf16(kPerTermIssue), kTermMode);
    m_issueType.AddItem(QString::fromUtf16(kPerVolumeIssue), kVolumeMode);
    m_issueType.SelectByData(s->mode);
    OnIssueTypeChanged();
}

// Gives the slot code shown in a row under the selected issue type. It falls back to the per-term
// slots when the selection has no mode, and the result is negative for a row without a slot, so
// callers must test it before using it as a code.
int CPopupTermSet::SlotOfRow(int row) const {
    const controls::ComboDatum datum = m_issueType.GetCurSelData();
    const int* mode = std::get_if<int>(&datum);
    const auto& rowSlots = mode && *mode == kVolumeMode ? kVolumeSlots : kTermSlots;
    return rowSlots[static_cast<size_t>(row)];
}

// The mode goes into the model before the rows are rebuilt, because both the slot of a row and
// what is shown of it can depend on it.
void CPopupTermSet::OnIssueTypeChanged() {
    _stTestSubject* s = subject();
    if (!s) {
        return;
    }
    const controls::ComboDatum datum = m_issueType.GetCurSelData();
    if (const int* mode = std::get_if<int>(&datum)) {
        s->SetMode(*mode);
    }
    for (int row = 0; row < kRowCount; ++row) {
        const int slot = SlotOfRow(row);
        // The sign has to be tested first, as a negative slot must not index the label table.
        setItemText(kRows[static_cast<size_t>(row)].label,
                    slot < 0 ? QString::fromUtf16(kNoSlotLabel) : QString::fromUtf16(kSlotLabels[slot]));
        RefreshTermRow(slot, row);
    }
}

// Shows the state of one slot in a row and changes nothing in the model. The lists are emptied and
// filled again each time, since the kinds depend on the chosen publisher and the textbooks on the
// chosen kind.
void CPopupTermSet::RefreshTermRow(int slotCode, int row) {
    const RowIds& ids = kRows[static_cast<size_t>(row)];
    auto* check = itemAs<QCheckBox>(ids.registerCheck);
    auto* maker = itemAs<QRadioButton>(ids.maker);
    auto* selfMade = itemAs<QRadioButton>(ids.selfMade);
    auto* kindList = itemAs<QComboBox>(ids.kindList);
    auto* textbookList = itemAs<QComboBox>(ids.textbookList);
    controls::CExButton& importButton = m_importButtons[static_cast<size_t>(row)];
    _stTestSubject* s = subject();
    const _stTestTerm* slot = s && slotCode >= 0 ? s->GetTermByCode(slotCode) : nullptr;
    kindList->clear();
    textbookList->clear();
    // Covers a missing subject, a row without a slot and a slot code the subject does not know:
    // the row is disabled and its marks removed, so nothing of the slot shown before remains.
    if (!slot) {
        // The casts give the list one common pointer type, without which the compiler cannot
        // deduce it.
        for (QWidget* w : {static_cast<QWidget*>(check), static_cast<QWidget*>(maker), static_cast<QWidget*>(selfMade),
                           static_cast<QWidget*>(kindList), static_cast<QWidget*>(textbookList),
                           static_cast<QWidget*>(&importButton)}) {
            w->setEnabled(false);
        }
        check->setChecked(false);
        maker->setChecked(false);
        selfMade->setChecked(false);
        importButton.setText(QString::fromUtf16(kImportCaption));
        importButton.SetCheck(false);
        return;
    }
    check->setEnabled(true);
    // An unregistered slot offers no publisher, and the maker choice also needs maker tests to
    // exist for the slot.
    maker->setEnabled(slot->registered && slot->HasMakerTests());
    selfMade->setEnabled(slot->registered);
    kindList->setEnabled(slot->CanChooseKind());
    textbookList->setEnabled(slot->CanChooseTextbook());

    kindList->addItem(QString::fromUtf16(page::kChooseEntry));
    for (const _stTestKind& kind : slot->GetChosenPublisherKinds()) {
        kindList->addItem(kind.name);
    }
    // The prompt takes position 0, so a choice is shown one position further down: kind 2 is at
    // index 3, and -1, no choice, shows the prompt. onRowCommand subtracts the same 1.
    kindList->setCurrentIndex(slot->chosenKind + 1);

    const std::vector<_stTestInfo> tests = slot->GetChosenKindTests();
    if (tests.empty() || !tests.front().textbookName.isEmpty()) {
        textbookList->addItem(QString::fromUtf16(page::kChooseEntry));
    }
    for (const _stTestInfo& test : tests) {
        textbookList->addItem(test.textbookName);
    }
    textbookList->setCurrentIndex(slot->chosenTextbook + 1);

    check->setChecked(slot->registered);
    maker->setChecked(slot->chosenPublisher == kMakerPublisher);
    selfMade->setChecked(slot->chosenPublisher == kSelfMadePublisher);
    // The caption follows what a click will do: with a file set, OnImportClicked gives it up,
    // otherwise it asks for one.
    const bool hasFile = !slot->settingsFile.isEmpty();
    importButton.setText(QString::fromUtf16(hasFile ? kReleaseCaption : kImportCaption));
    importButton.SetCheck(hasFile);
    importButton.setEnabled(slot->registered);
}

void CPopupTermSet::onCommand(int id, int code) {
    using namespace platform::ui;
    // All notifications of this list end here; only the delayed selection change has an effect,
    // the others do not reach the base class.
    if (id == kIssueTypeList) {
        if (code == CBN_EX_SELCHANGE_DELAYED) {
            OnIssueTypeChanged();
        }
        return;
    }
    if (id == kApplyButton && code == BN_CLICKED) {
        OnApply();
        return;
    }
    if (id == kCancelButton && code == BN_CLICKED) {
        OnCancelOrClose();
        return;
    }
    for (int row = 0; row < kRowCount; ++row) {
        const RowIds& ids = kRows[static_cast<size_t>(row)];
        const bool list = id == ids.kindList || id == ids.textbookList;
        const bool button = id == ids.registerCheck || id == ids.maker || id == ids.selfMade || id == ids.importButton;
        // Lists count only on a changed selection and buttons only on a click; other codes from
        // the same controls go on to the base class.
        if ((list && code == CBN_SELCHANGE) || (button && code == BN_CLICKED)) {
            onRowCommand(row, id);
            return;
        }
    }
    Dialog::onCommand(id, code);
}

// Takes the new value from the control into the slot, drops the settings file if the choice really
// changed, and redraws the row. A row without a slot ignores the command.
void CPopupTermSet::onRowCommand(int row, int id) {
    const RowIds& ids = kRows[static_cast<size_t>(row)];
    const int slotCode = SlotOfRow(row);
    _stTestSubject* s = subject();
    _stTestTerm* slot = s && slotCode >= 0 ? s->GetTermByCode(slotCode) : nullptr;
    if (!slot) {
        return;
    }
    // The file is left empty in this copy because the comparison below does not look at it.
    const KeptSlot before{slot->registered, slot->chosenPublisher, slot->chosenKind, slot->chosenTextbook, {}};
    if (id == ids.registerCheck) {
        slot->registered = itemAs<QCheckBox>(id)->isChecked();
        // Registering and unregistering both start the slot afresh, with the default publisher and
        // no kind, so no earlier choice survives the switch.
        slot->chosenPublisher = slot->DefaultPublisher();
        slot->SelectKind(-1);
    } else if (id == ids.maker || id == ids.selfMade) {
        const int publisher = id == ids.maker ? kMakerPublisher : kSelfMadePublisher;
        // A click on the publisher already chosen must not go on, or it would reset the kind.
        if (slot->chosenPublisher == publisher) {
            return;
        }
        slot->chosenPublisher = publisher;
        slot->SelectKind(-1);
    } else if (id == ids.kindList) {
        // Undoes the shift made by the prompt: index 0 becomes -1, no choice, and index 3 becomes
        // kind 2.
        slot->SelectKind(itemAs<QComboBox>(id)->currentIndex() - 1);
    } else if (id == ids.textbookList) {
        slot->SelectTextbook(itemAs<QComboBox>(id)->currentIndex() - 1);
    } else if (id == ids.importButton) {
        OnImportClicked(row);
        return;
    }
    // A slot takes its test either from a settings file or from the choice made here: choosing gives the file up,
    // or the slot would be saved naming one test while it takes the file's.
    if (slot->registered != before.registered || slot->chosenPublisher != before.publisher ||
        slot->chosenKind != before.kind || slot->chosenTextbook != before.textbook) {
        slot->settingsFile.clear();
    }
    RefreshTermRow(slotCode, row);
}

// Works as a switch: a slot with a settings file gives it up at once, without a question;
// otherwise a file is chosen and checked. Only the path is stored in the slot.
void CPopupTermSet::OnImportClicked(int row) {
    const int slotCode = SlotOfRow(row);
    _stTestSubject* s = subject();
    _stTestTerm* slot = s && slotCode >= 0 ? s->GetTermByCode(slotCode) : nullptr;
    if (!slot || !model) {
        return;
    }
    if (!slot->settingsFile.isEmpty()) {
        slot->settingsFile.clear();
        RefreshTermRow(slotCode, row);
        return;
    }
    const std::optional<QString> path = app::ShowFileDialog({}, QString::fromUtf16(app::kZipFileFilter), {}, this,
                                                            QString::fromUtf16(kOpenTitle), true);
    if (!path || !common::FileExists(*path)) {
        return;
    }
    store::XmlTableCursor file;
    file.Open(*path, kClassXmlName);
    // The file is checked against the grade, levels, term division, subject and slot it is meant
    // for; a refused one leaves the slot without a file.
    const bool accepted =
        CheckSettingsFile(*path, *model, file, nullptr, grade, evaluationLevels, termDivision, subjectCode, slotCode);
    // The document is closed and released whether the file was accepted or refused, so it does not
    // stay loaded after the check.
    file.Close();
    store::MyXmlRWApp::ReleaseXML(*path, kClassXmlName);
    if (accepted) {
        slot->settingsFile = *path;
    }
    // Also needed after a refusal, so that the clicked button again shows the caption and mark
    // that fit the slot.
    RefreshTermRow(slotCode, row);
}

// Compares values and does not record edits, so a setting changed and then put back counts as
// unchanged and raises no question on closing.
bool CPopupTermSet::HasChanges() const {
    const _stTestSubject* s = subject();
    if (!s) {
        return false;
    }
    if (s->used != m_keptUsed || s->mode != m_keptMode) {
        return true;
    }
    for (size_t code = 0; code < kSlotCount; ++code) {
        const _stTestTerm* slot = s->GetTermByCode(static_cast<int>(code));
        if (!slot) {
            continue;
        }
        const KeptSlot& kept = m_kept[code];
        if (slot->registered != kept.registered || slot->chosenPublisher != kept.publisher ||
            slot->chosenKind != kept.kind || slot->chosenTextbook != kept.textbook ||
            slot->settingsFile != kept.settingsFile) {
            return true;
        }
    }
    return false;
}

// The check comes first and keeps the dialog open when it fails, even if nothing was changed. The
// question and NormaliseSlots are for changed settings only; unchanged ones close with IDOK
// straight away.
void CPopupTermSet::OnApply() {
    if (!model || !model->CheckSelections(subjectCode)) {
        return;
    }
    if (HasChanges()) {
        const QString question = QString::fromUtf16(newClass ? kApplyQuestionNewClass : kApplyQuestion);
        if (platform::ui::messageBox(this, question, QString::fromUtf16(kApplyCaption), platform::ui::MessageIcon::None,
                                     platform::ui::MessageButtons::OkCancel) != platform::ui::IDOK) {
            return;
        }
        model->NormaliseSlots();
    }
    endDialog(platform::ui::IDOK);
}

// Asks only when something would be lost, and a refusal keeps the dialog open with its edits.
void CPopupTermSet::OnCancelOrClose() {
    if (HasChanges() &&
        platform::ui::messageBox(this, QString::fromUtf16(kDiscardQuestion), QString::fromUtf16(common::kCancelCaption),
                                 platform::ui::MessageIcon::None,
                                 platform::ui::MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    // The edits were made in the model itself, so closing alone would leave them there. The kept
    // values are written straight into the fields and not through SetMode or SelectKind, so the
    // old combination comes back exactly.
    if (_stTestSubject* s = subject()) {
        s->used = m_keptUsed;
        s->mode = m_keptMode;
        for (size_t code = 0; code < kSlotCount; ++code) {
            if (_stTestTerm* slot = s->GetTermByCode(static_cast<int>(code))) {
                const KeptSlot& kept = m_kept[code];
                slot->registered = kept.registered;
                slot->chosenPublisher = kept.publisher;
                slot->chosenKind = kept.kind;
                slot->chosenTextbook = kept.textbook;
                slot->settingsFile = kept.settingsFile;
            }
        }
    }
    endDialog(platform::ui::IDCANCEL);
}

// Paints the cell areas first, the grid over them and the borders last, so the border colour wins
// where the lines meet.
void CPopupTermSet::paintEvent(QPaintEvent* event) {
    PaintContext pc(*this, event);
    for (const Box& cell : kWhiteCells) {
        pc.FillSolidRect(rectOf(cell), kWhite);
    }
    for (const Box& cell : kHeadingCells) {
        pc.FillSolidRect(rectOf(cell), kHeadColour);
    }
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, kWhite);
    pc.OpenPen(platform::paint::kCosmeticPen, kGridColour, 1, platform::paint::PS_SOLID);
    for (const int y : kRowLines) {
        DrawLine(pc, kLinesLeft, y, kLinesRight, y);
    }
    for (const int x : kColumnLines) {
        DrawLine(pc, x, kLinesTop, x, kLinesBottom);
    }
    // The grid pen is closed before the border pen is opened; the hollow brush stays open for both
    // and is closed at the end.
    pc.ClosePen();
    pc.OpenPen(platform::paint::kCosmeticPen, kBorderColour, 1, platform::paint::PS_SOLID);
    frame(pc, kTopBorder);
    for (const int x : kTopDividers) {
        DrawLine(pc, x, kTopBorder.y, x, kTopBorder.y + kTopBorder.height);
    }
    frame(pc, kTableBorder);
    pc.ClosePen();
    pc.CloseBrush();
}

}  // namespace settings
