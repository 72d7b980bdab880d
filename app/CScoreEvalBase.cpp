/*
 * Drives the subject pages of the main menu, where pressing a subject button ends in an entry
 * screen for that subject. SelectSubjectButton makes the subject current, then calls the virtual
 * OpenEntryScreen; the score and evaluation pages answer with a dialog id for OpenEntryScreenOf,
 * which asks the open screen before replacing it. If that fails, the noted subject is put back.
 * The button tables run parallel to kPageSubjects, so one position serves both, and m_open carries
 * the outcome back to OnEnterPage.
 */
#include "app/CScoreEvalBase.h"

#include "app/CMainBase.h"
#include "app/CScoreEvalSetBase.h"
#include "app/CShellState.h"
#include "app/ControlFonts.h"
#include "app/MainMenuIds.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "controls/CExStatic.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/AppMessageBox.h"

namespace app {

namespace {

// A test record's two captions on the band.
constexpr int kLongCaptionLength = 19;
constexpr int kShortCaptionLength = 10;
// The keyboard of the score page keeps this far from the page's right and below its bottom.
constexpr int kKeyboardRightGap = 155;
constexpr int kKeyboardBottomOverhang = 18;

// Index for index with kPageSubjects: the fifth button, 10660, stands for the fifth subject, 50.
// Reordering one table alone would open the wrong subject.
constexpr std::array<int, kSubjectButtons> kScoreButtons = {1149, 1150, 1151, 1153, 10660, 1177,
                                                            1155, 1178, 1158, 1160, 1163,  1166};
constexpr std::array<int, kSubjectButtons> kEvaluationButtons = {5867, 5968, 5969, 5970, 5978, 5971,
                                                                 5972, 5973, 5974, 5975, 5976, 5977};
// The evaluation page has no review prints.
constexpr int kReviewPrintJapanese = 5976;
constexpr int kReviewPrintArithmetic = 5977;

}  // namespace

CScoreEvalBase::CScoreEvalBase(int dialogId, classcontext::MainMenuPage slot, CMainBase& menu,
                               const std::array<int, kSubjectButtons>& buttons, std::array<int, 2> captionLabels,
                               int keyboardDialog)
    : CMenuPage(dialogId, slot, menu),
      m_buttonIds(buttons),
      m_captionIds(captionLabels),
      m_keyboardDialog(keyboardDialog) {
    m_fitsVisibleScreen = true;
}

bool CScoreEvalBase::onInitDialog() {
    StartAtExternalWorkSubject();
    for (const int id : m_buttonIds) {
        BindButton(id);
    }
    for (size_t i = 0; i < m_captionIds.size(); ++i) {
        // A label that cannot be attached is deleted and its slot stays null, so users of
        // m_captions must check; the page's setup goes on.
        auto* label = new controls::CExStatic(this);
        if (label->SubclassDlgItem(m_captionIds[i], this)) {
            m_captions[i] = label;
        } else {
            delete label;
            platform::ui::appMessageBox(QString::fromUtf16(kInvalidDialogIdMessage));
        }
    }
    return true;
}

void CScoreEvalBase::StartAtExternalWorkSubject() {
    classcontext::CClassContext& ctx = context();
    if (!ctx.externalWork()) {
        return;
    }
    // The first subject in band order wins: with 50 and 48 both outside, position 4 is found
    // before position 5 and 50 is chosen. With none outside, nothing changes.
    for (int position = 0; position < kSubjectButtons; ++position) {
        const classcontext::_stTakeOutState* state =
            classcontext::FindTakeOutState(ctx.takeOutStates(), kPageSubjects[position]);
        if (state && state->outside) {
            SetRememberedSubScreen(subjectButton(position));
            // The page chooses the current subject's button first: it must be the one taken out.
            ctx.SelectSubject(kPageSubjects[position]);
            return;
        }
    }
}

// Returns -1 for an id that is no subject button, which onCommand passes on to the base; 1153 on
// the score page gives 3.
int CScoreEvalBase::positionOfButton(int buttonId) const {
    const auto it = std::find(m_buttonIds.begin(), m_buttonIds.end(), buttonId);
    return it == m_buttonIds.end() ? -1 : static_cast<int>(it - m_buttonIds.begin());
}

bool CScoreEvalBase::OnEnterPage() {
    m_open = false;
    const int current = context().screen().currentSubjectCode;
    for (int position = 0; position < kSubjectButtons; ++position) {
        if (kPageSubjects[position] == current) {
            SetRememberedSubScreen(subjectButton(position));
        }
    }
    // With no usable button remembered, -1 becomes 0 and the first subject is chosen.
    SelectSubjectButton(std::max(positionOfButton(RememberedSubScreen()), 0));
    return m_open;
}

void CScoreEvalBase::SelectSubjectButton(int position) {
    classcontext::CClassContext& ctx = context();
    classcontext::ClassScreenSettings& screen = ctx.screen();
    // Noted before SelectSubject changes the subject: if the open screen refuses to close,
    // position and code must go back together.
    const int notedPosition = screen.currentSubjectPosition();
    const int notedCode = screen.currentSubjectCode;
    ctx.SelectSubject(kPageSubjects[position]);

    // This button's screen is up already, so no second one is made and the open screen is not
    // asked. m_open goes false because nothing new was opened.
    if (menu().currentSubScreen() == subjectButton(position)) {
        m_open = false;
        OnSameScreenChosen();
        return;
    }
    if (!OpenEntryScreen()) {
        screen.setCurrentSubjectPosition(notedPosition);
        screen.currentSubjectCode = notedCode;
        return;
    }

    const auto& subjects = screen.classSubjects;
    const int at = screen.currentSubjectPosition();
    // The code is taken afresh from the position. A position outside the class's list gives -1,
    // which kPageSubjects does not hold, so the button asked for stays chosen below.
    screen.currentSubjectCode =
        at >= 0 && at < static_cast<int>(subjects.size()) ? subjects[static_cast<size_t>(at)].subjectCode : -1;
    int chosen = position;
    for (int p = 0; p < kSubjectButtons; ++p) {
        if (kPageSubjects[p] == screen.currentSubjectCode) {
            chosen = p;
            break;
        }
    }
    const int button = subjectButton(chosen);
    menu().SetCurrentSubScreen(button);
    menu().OnScreenChanged();
    PressButton(button);
    SetRememberedSubScreen(button);
    show();
    m_open = true;
}

void CScoreEvalBase::SelectCurrentSubjectButton() {
    const int current = context().screen().currentSubjectCode;
    const auto it = std::find(kPageSubjects.begin(), kPageSubjects.end(), current);
    SelectSubjectButton(it == kPageSubjects.end() ? 0 : static_cast<int>(it - kPageSubjects.begin()));
}

bool CScoreEvalBase::OpenEntryScreen() {
    m_open = false;
    return true;
}

// The open screen is asked first, while its unsaved input can still be kept. A refusal, a dialog
// that cannot be made and a failed opening all return false, which makes SelectSubjectButton
// restore the subject.
bool CScoreEvalBase::OpenEntryScreenOf(int dialogId) {
    if (QuerySubScreenClose() != kScreenMayClose) {
        m_open = false;
        return false;
    }
    std::unique_ptr<platform::ui::Dialog> screen = MakeScreen(dialogId, *this);
    if (!screen || !OpenSubScreen(m_screen, dialogId, this, std::move(screen))) {
        m_open = false;
        return false;
    }
    return true;
}

void CScoreEvalBase::ShowSubjectCaption(const std::optional<QString>& testCode) {
    if (!testCode) {
        for (controls::CExStatic* label : m_captions) {
            if (label) {
                label->setText({});
            }
        }
        return;
    }
    const classcontext::ClassTestList& tests = context().tests();
    if (tests.Tests().empty()) {
        return;
    }
    // Null for a code the class does not list: the first label is then emptied and the second
    // shows kSelfMadeCaption.
    const classcontext::_stClassTestInfo* test = tests.FindTestByCode(*testCode);
    if (m_captions[0]) {
        m_captions[0]->setText(test ? platform::text::cutCharacters(test->testKindName, kLongCaptionLength)
                                    : QString());
    }
    if (m_captions[1]) {
        m_captions[1]->setText(test ? platform::text::cutCharacters(test->textbookName, kShortCaptionLength)
                                    : QString::fromUtf16(kSelfMadeCaption));
    }
}

void CScoreEvalBase::updateSubjectButtons() {
    const classcontext::CClassContext& ctx = context();
    // Asked for the dialog the page would open now, so on the score page the answer follows the
    // entry mode. Without that screen the whole band is off.
    const bool built = IsScreenAvailable(EntryDialog());
    for (int position = 0; position < kSubjectButtons; ++position) {
        const int code = kPageSubjects[position];
        bool enabled = built && ctx.HasSubject(code) && !IsButtonAlwaysDisabled(subjectButton(position));
        // An external-work copy narrows the choice further: a subject without a take-out entry, or
        // with one not marked outside, is off.
        if (enabled && ctx.externalWork()) {
            const classcontext::_stTakeOutState* state = classcontext::FindTakeOutState(ctx.takeOutStates(), code);
            enabled = state && state->outside;
        }
        enableItem(subjectButton(position), enabled);
    }
}

void CScoreEvalBase::showEvent(QShowEvent* event) {
    CMenuPage::showEvent(event);
    updateSubjectButtons();
}

void CScoreEvalBase::onCommand(int id, int code) {
    if (const int position = positionOfButton(id); position >= 0) {
        SelectSubjectButton(position);
        return;
    }
    CMenuPage::onCommand(id, code);
}

void CScoreEvalBase::ToggleKeyboard(CScoreEvalSetBase& target) {
    if (!m_keyboard) {
        std::unique_ptr<platform::ui::Dialog> keyboard = MakeScreen(m_keyboardDialog, target);
        if (!keyboard) {
            return;
        }
        // Qt::Widget makes the keyboard an embedded child instead of a window. Until release() the
        // unique_ptr still deletes it if create() fails.
        keyboard->setParent(this, Qt::Widget);
        if (!keyboard->create()) {
            return;
        }
        keyboard->setParent(this, Qt::Widget);
        m_keyboard = keyboard.release();
        // The toggle below shows what is hidden, so hiding a new keyboard makes the first call end
        // with it visible.
        m_keyboard->hide();
        OnKeyboardMade(*m_keyboard);
    }
    m_keyboardShown = m_keyboard->isHidden();
    m_keyboard->setVisible(m_keyboardShown);
    if (m_keyboardShown) {
        m_keyboard->raise();
    }
}

// Works without a keyboard too, as deleting null does nothing. The next ToggleKeyboard makes a new
// one for the screen that asks.
void CScoreEvalBase::CloseKeyboard() {
    delete m_keyboard.data();
    m_keyboard = nullptr;
    m_keyboardShown = false;
}

// ---- score entry

CScore::CScore(CMainBase& menu)
    : CScoreEvalBase(kScorePage, classcontext::MainMenuPage::Score, menu, kScoreButtons, {5566, 5567}, kScoreKeyboard) {
}

void CScore::OnLogout() {
    CScoreEvalBase::OnLogout();
    m_entryMode = kPerTest;
}

bool CScore::HasScreens() const {
    return IsScreenAvailable(kScoreSubjectScreen) || IsScreenAvailable(kScorePointScreen) ||
           IsScreenAvailable(kScoreUnitScreen);
}

int CScore::EntryDialog() const {
    // SetEntryMode takes any int, and a value outside the enum ends at the per-test screen.
    // OpenEntryScreen must keep the same mapping, because the subject buttons are enabled by this
    // one.
    switch (m_entryMode) {
        case kUnitTally:
            return kScoreUnitScreen;
        case kViewpointTally:
            return kScorePointScreen;
        default:
            return kScoreSubjectScreen;
    }
}

bool CScore::OpenEntryScreen() {
    switch (m_entryMode) {
        case kUnitTally:
            return OpenScoreUnit();
        case kViewpointTally:
            return OpenScorePoint();
        default:
            return OpenScoreSubject();
    }
}

bool CScore::openScoreScreen(int dialogId, int mode) {
    if (!OpenEntryScreenOf(dialogId)) {
        return false;
    }
    // Stored only once the screen is open: after a refusal the mode still matches the screen that
    // stayed.
    m_entryMode = mode;
    FitScreen(kPageBandHeight);
    return true;
}

bool CScore::OpenScoreSubject() {
    return openScoreScreen(kScoreSubjectScreen, kPerTest);
}

bool CScore::OpenScorePoint() {
    return openScoreScreen(kScorePointScreen, kViewpointTally);
}

bool CScore::OpenScoreUnit() {
    return openScoreScreen(kScoreUnitScreen, kUnitTally);
}

void CScore::PlaceKeyboard(const CScoreEvalSetBase* target) {
    if (platform::ui::Dialog* board = keyboard()) {
        // On a page of 1200 by 800, a board of 300 by 250 goes to 745, 568: 1200 - 155 - 300 and
        // 800 + 18 - 250. Without a target that place is final.
        const QPoint at(width() - kKeyboardRightGap - board->width(),
                        height() + kKeyboardBottomOverhang - board->height());
        board->move(target ? target->FirstKeyboardPlace(at, board->size(), *this) : at);
    }
}

void CScore::OnKeyboardMade(platform::ui::Dialog&) {
    PlaceKeyboard();
}

// ---- evaluation entry

CEvaluation::CEvaluation(CMainBase& menu)
    : CScoreEvalBase(kEvaluationPage, classcontext::MainMenuPage::Evaluation, menu, kEvaluationButtons, {5562, 5564},
                     kEvaluationKeyboard) {}

bool CEvaluation::HasScreens() const {
    return IsScreenAvailable(kEvaluationScreen);
}

int CEvaluation::EntryDialog() const {
    return kEvaluationScreen;
}

bool CEvaluation::IsButtonAlwaysDisabled(int buttonId) const {
    return buttonId == kReviewPrintJapanese || buttonId == kReviewPrintArithmetic;
}

bool CEvaluation::OnEnterPage() {
    // Must precede the base call, which reads the current subject to pick the button.
    context().LeaveSubjectOfSelfMadeTestsOnly();
    return CScoreEvalBase::OnEnterPage();
}

bool CEvaluation::OpenEntryScreen() {
    return OpenEntryScreenOf(kEvaluationScreen);
}

}  // namespace app
