/*
 * Runs the on-screen keyboard that enters scores into whichever screen is its current target. The
 * number pad collects a pending value that the enter key sends, while quick keys send a fixed
 * score at once; onCommand sorts all key presses. Either the pad or the quick keys can be hidden,
 * and the toggles keep key positions, window width and the stored panel state in step. Panel
 * state, position and sound live in the application state, from which the next keyboard takes them
 * up. Until the teacher drags it or a stored position is used, the keyboard chooses its own place.
 */
#include "scores/CScoreSubjectKeyBoardDlg.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "classcontext/CClassContext.h"
#include "controls/CExButton.h"
#include "controls/CExImageButton.h"
#include "controls/CExStatic.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/sound/VoicePlayer.h"
#include "scores/KeyboardIds.h"

#include <QMouseEvent>
#include <QShowEvent>

#include <algorithm>

#include <climits>

namespace scores {

namespace {

// Fonts of the main frame.
constexpr int kKeyFont = 16;
constexpr int kEditKeyFont = 8;
constexpr int kToggleKeyFont = 23;
constexpr int kWordKeyFont = 1;
constexpr int kOtherKeyFont = 12;

// The display shows the value right-aligned on one line, vertically centred.
constexpr unsigned kDisplayFormat =
    platform::paint::DT_RIGHT | platform::paint::DT_VCENTER | platform::paint::DT_SINGLELINE;

constexpr ColorRef kFaceColour = 0xF0F0F0;
constexpr ColorRef kFrameColour = 0x808080;
constexpr ColorRef kTitleColour = 0x9C6B3A;
constexpr ColorRef kTitleText = 0xFFFFFF;
constexpr ColorRef kScoreSubjectKeyBoardDlgBlack = 0x000000;
constexpr ColorRef kScoreSubjectKeyBoardDlgWhite = 0xFFFFFF;

constexpr char16_t kTitle[] = u"ソフトキーボード";
constexpr char16_t kHideQuickText[] = u"←隠す";
constexpr char16_t kShowQuickText[] = u"開く→";
constexpr char16_t kHidePadText[] = u"隠す→";
constexpr char16_t kShowPadText[] = u"←開く";

// Null without a main frame; the callers then leave the control's own font or skip the text.
const platform::paint::Font* frameFont(int slot) {
    const app::CMainFrame* frame = app::GetMainFrame();
    return frame ? frame->GetFont(slot) : nullptr;
}

classcontext::CClassContext* openContext() {
    app::CMainFrame* frame = app::GetMainFrame();
    return frame ? &frame->ClassContext() : nullptr;
}

void playClip(int clip) {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->PlayVoiceClip(clip);
    }
}

}  // namespace

// The target is borrowed and may be null: it is never deleted here, and each use tests it first.
CScoreSubjectKeyBoardDlg::CScoreSubjectKeyBoardDlg(app::CScoreEvalSetBase* target, int dialogId)
    : Dialog(dialogId, platform::ui::WindowKind::Panel), m_target(target) {}

// Any derived part is already gone at this point, so the call names this class's own slots
// outright. Without m_placeOwner the stored position is left as it was.
CScoreSubjectKeyBoardDlg::~CScoreSubjectKeyBoardDlg() {
    if (m_placeOwner && openContext()) {
        rememberPlace(CScoreSubjectKeyBoardDlg::stateSlots());
    }
}

void CScoreSubjectKeyBoardDlg::rememberPlace(const StateSlots& kept) {
    // A keyboard whose controls were never built was never placed.
    if (hasItem(kValueDisplay)) {
        *kept.left = x();
        *kept.top = y();
    }
}

// The key that hides the quick keys belongs to this area and the key that hides the pad to the
// other one, so the key that brings an area back remains in sight. Absence and sound have a key in
// each area for the same reason. The value display is not listed; ToggleNumberPad handles it by
// itself.
std::vector<int> CScoreSubjectKeyBoardDlg::leftArea() {
    std::vector<int> ids;
    for (int d = 0; d < kDigitKeys; ++d) {
        ids.push_back(kFirstDigitKey + d);
    }
    ids.insert(ids.end(),
               {kAbsentKeyLeft, kFullMarksKey, kEnterKey, kQuickToggleKey, kClearKey, kBackKey, kSoundKeyLeft});
    return ids;
}

std::vector<int> CScoreSubjectKeyBoardDlg::rightArea() {
    std::vector<int> ids;
    for (int q = 0; q < kQuickKeys; ++q) {
        ids.push_back(kFirstQuickKey + q);
    }
    ids.insert(ids.end(), {kPadToggleKey, kAbsentKeyRight, kSoundKeyRight, kUndoKey, kRedoKey});
    return ids;
}

// Needs an open context, which onInitDialog and the destructor test before they get here. The
// pointers lead into the application state itself, so writing through them changes the stored
// values at once.
CScoreSubjectKeyBoardDlg::StateSlots CScoreSubjectKeyBoardDlg::stateSlots() {
    classcontext::_stApplicationState& state = openContext()->applicationState();
    return {&state.softKeyboard, &state.scoreKeyboardPlaced, &state.scoreKeyboardX, &state.scoreKeyboardY};
}

controls::CExButton* CScoreSubjectKeyBoardDlg::key(int id) const {
    return itemAs<controls::CExButton>(id);
}

// The member and the stored value change together, since place() of the next keyboard starts from
// the stored one.
void CScoreSubjectKeyBoardDlg::writePanelState(int state) {
    m_panelState = state;
    *stateSlots().panelState = state;
}

// The order matters: styleKeys creates the display that gets the "0", and place() works out the
// position from the width set just before it. Without a context the dialog refuses to open,
// because the panel state, position and sound are all read from there.
bool CScoreSubjectKeyBoardDlg::onInitDialog() {
    if (!openContext()) {
        return false;
    }
    setWindowTitle(QString::fromUtf16(kTitle));
    styleKeys();
    m_display->setText(u"0"_qs);
    releaseFixedSize();
    resize(frameWidth(kFullWidth), height());
    place();
    showSoundKeys();
    return true;
}

// Takes the inner width of the visible areas and adds the frame on both sides and the column of
// mark keys, so both toggles and the first layout reckon alike.
int CScoreSubjectKeyBoardDlg::frameWidth(int areas) const {
    return 2 * kKeyboardFrame + areas + markColumnWidth();
}

void CScoreSubjectKeyBoardDlg::styleKeys() {
    // Puts a button object over the dialog's item of that id. When the dialog has no such item,
    // the object is deleted and null returned, which coloured accepts, so a layout may leave keys
    // out.
    const auto styled = [this](int id, int fontSlot) -> controls::CExButton* {
        auto* button = new controls::CExButton(this);
        if (!button->SubclassDlgItem(id, this)) {
            delete button;
            return nullptr;
        }
        if (const platform::paint::Font* font = frameFont(fontSlot)) {
            button->setFont(font->qfont());
        }
        return button;
    };
    const auto coloured = [](controls::CExButton* button, ColorRef face, ColorRef ink) {
        if (button) {
            button->SetThemed(false);
            button->SetFaceColor(face);
            button->SetTextColor(ink);
        }
    };
    for (int d = 0; d < kDigitKeys; ++d) {
        styled(kFirstDigitKey + d, kKeyFont);
    }
    for (int q = 0; q < kQuickKeys; ++q) {
        controls::CExButton* button = styled(kFirstQuickKey + q, kKeyFont);
        // Key q stands for q * kQuickStep, the same product onCommand sends; the two must agree or
        // the highlighted keys would not be 50 and 100.
        const int value = q * kQuickStep;
        if (value == 50 || value == 100) {
            coloured(button, kFullMarksColour, value == 100 ? kRedText : kScoreSubjectKeyBoardDlgBlack);
        }
    }
    styled(kClearKey, kEditKeyFont);
    styled(kBackKey, kEditKeyFont);
    coloured(styled(kQuickToggleKey, kToggleKeyFont), kToggleKeyColour, kScoreSubjectKeyBoardDlgBlack);
    coloured(styled(kPadToggleKey, kToggleKeyFont), kToggleKeyColour, kScoreSubjectKeyBoardDlgBlack);
    coloured(styled(kAbsentKeyLeft, kWordKeyFont), kAbsentKeyColour, kScoreSubjectKeyBoardDlgBlack);
    coloured(styled(kAbsentKeyRight, kWordKeyFont), kAbsentKeyColour, kScoreSubjectKeyBoardDlgBlack);
    coloured(styled(kFullMarksKey, kWordKeyFont), kFullMarksColour, kRedText);
    coloured(styled(kEnterKey, kWordKeyFont), kEnterKeyColour, kScoreSubjectKeyBoardDlgBlack);
    styled(kCloseKey, kOtherKeyFont);
    for (const int id : {kSoundKeyLeft, kSoundKeyRight}) {
        if (controls::CExButton* sound = styled(id, kOtherKeyFont)) {
            sound->SetBitmapMode(true);
            sound->SetBitmaps(kSoundOnPicture, kSoundOffPicture);
        }
    }
    const auto history = [this](int id, const int(&pictures)[3]) -> controls::CExImageButton* {
        auto* button = new controls::CExImageButton(this);
        if (!button->SubclassDlgItem(id, this)) {
            delete button;
            return nullptr;
        }
        // Three pictures fill six slots: the second goes into the third slot, the third into the
        // last, and the first into the other four.
        button->SetPictures({pictures[0], pictures[0], pictures[1], pictures[0], pictures[0], pictures[2]});
        button->SetBackgroundColor(kFaceColour);
        return button;
    };
    m_undo = history(kUndoKey, kUndoKeyPictures);
    m_redo = history(kRedoKey, kRedoKeyPictures);

    m_display = new controls::CExStatic(this);
    // The display must exist, because SetValue writes to it without a test. When the dialog has no
    // such item, a hidden label is created in its place.
    if (!m_display->SubclassDlgItem(kValueDisplay, this)) {
        delete m_display;
        m_display = new controls::CExStatic(this);
        m_display->hide();
    }
    m_display->SetBackColor(kScoreSubjectKeyBoardDlgWhite);
    m_display->SetBorder(1, kScoreSubjectKeyBoardDlgBlack);
    m_display->SetFormat(kDisplayFormat);
    if (const platform::paint::Font* font = frameFont(kKeyFont)) {
        m_display->setFont(font->qfont());
    }
}

// Prefers the main window around the target's page, then the page, then the target itself; the
// result is null only when there is no target.
QWidget* CScoreSubjectKeyBoardDlg::GetPlacementWindow() const {
    QWidget* page = m_target ? m_target->parentWidget() : nullptr;
    if (page && dynamic_cast<app::CMainBase*>(page->parentWidget())) {
        return page->parentWidget();
    }
    if (page) {
        return page;
    }
    return m_target;
}

// Puts the keyboard at the bottom right of the placement window. For a window of 1000 by 700 and a
// keyboard of 300 by 200, x is 700 less kRightGap and y is 500 plus kBottomOverhang. With the pad
// hidden it stands further left and without the overhang. The target has the last word on the
// result.
QPoint CScoreSubjectKeyBoardDlg::firstPlace(int panelState) const {
    QWidget* window = GetPlacementWindow();
    QWidget* parent = parentWidget();
    QPoint corner(window ? window->width() : 0, window ? window->height() : 0);
    if (window && parent && window != parent) {
        // move() counts in the parent's coordinates, so the corner is converted when the placement
        // window is another widget.
        corner = parent->mapFromGlobal(window->mapToGlobal(corner));
    }
    QPoint at(corner.x() - kRightGap - width(), corner.y() + kBottomOverhang - height());
    if (panelState == kNumberPadHidden) {
        at = QPoint(at.x() - kPadHiddenExtraLeft, corner.y() - height());
    }
    if (m_target && parent) {
        at = m_target->FirstKeyboardPlace(at, size(), *parent);
    }
    return at;
}

// Starts from both areas shown, which is how the keys are laid out, and lets the toggles bring
// back a stored hidden area. The stored position is applied after that, since hiding the pad also
// moves the left edge.
void CScoreSubjectKeyBoardDlg::place() {
    StateSlots kept = stateSlots();
    const int saved = *kept.panelState;
    m_panelState = kPanelsShown;
    QPoint at;
    if (!*kept.placed) {
        at = firstPlace(saved);
        m_automaticPlace = true;
        // A screen being opened may not stand where it is shown yet.
        post(kPlaceAgainMessage);
    } else {
        if (saved == kQuickKeysHidden) {
            ToggleQuickKeys();
        } else if (saved == kNumberPadHidden) {
            ToggleNumberPad();
        }
        at = QPoint(*kept.left, *kept.top);
    }
    *kept.placed = true;
    // The page may place a keyboard it has just made: the keyboard's own place is taken again when it shows.
    m_placement = at;
    m_placementPending = true;
    move(at);
}

// The value typed so far and the panel state stay; only later entries go to the new target. The
// new place is posted instead of taken at once, like the one posted by place().
void CScoreSubjectKeyBoardDlg::SetTarget(app::CScoreEvalSetBase* target) {
    const bool another = target != m_target;
    m_target = target;
    // A keyboard the teacher has not put anywhere yet makes room for what the new screen keeps in sight.
    if (another && m_automaticPlace) {
        post(kPlaceAgainMessage);
    }
}

long CScoreSubjectKeyBoardDlg::onMessage(int message, const std::any& payload) {
    if (message != kPlaceAgainMessage) {
        return Dialog::onMessage(message, payload);
    }
    FollowTarget();
    return 0;
}

// Does nothing once the keyboard has been dragged. m_placement is renewed along with the move, so
// a showEvent still to come does not put the old place back.
void CScoreSubjectKeyBoardDlg::FollowTarget() {
    if (m_automaticPlace) {
        m_placement = firstPlace(m_panelState);
        move(m_placement);
    }
}

void CScoreSubjectKeyBoardDlg::showEvent(QShowEvent* event) {
    // Works once per placement: after the first showing, hiding and showing again leaves the
    // keyboard where it was dragged.
    if (m_placementPending) {
        m_placementPending = false;
        move(m_placement);
    }
    Dialog::showEvent(event);
}

void CScoreSubjectKeyBoardDlg::resizeEvent(QResizeEvent* event) {
    Dialog::resizeEvent(event);
    // The close box stays at the right end of the title strip.
    if (QWidget* close = item(kCloseKey)) {
        close->move(width() - kKeyboardFrame - close->width() - 2, close->y());
    }
}

// The same rectangle that paintEvent fills as the title strip; the two must change together.
bool CScoreSubjectKeyBoardDlg::onTitle(const QPoint& at) const {
    return QRect(kKeyboardFrame, kKeyboardFrame, width() - 2 * kKeyboardFrame, kTitleHeight).contains(at);
}

// Call only during a drag, while m_dragGrip is set. In a parent 1000 wide a keyboard 300 wide
// stays between x 0 and 700; downwards only the title strip has to stay inside, so the keys may
// hang over the lower edge. The lower bound of 0 keeps std::clamp's limits in order when the
// parent is smaller than the keyboard.
QPoint CScoreSubjectKeyBoardDlg::dragTarget(const QPoint& pointer) const {
    QWidget* parent = parentWidget();
    if (!parent) {
        return pointer - *m_dragGrip;
    }
    const QPoint at = parent->mapFromGlobal(pointer) - *m_dragGrip;
    // The title strip stays within the page, where it can be taken again.
    const int right = std::max(0, parent->width() - width());
    const int bottom = std::max(0, parent->height() - kKeyboardFrame - kTitleHeight);
    return QPoint(std::clamp(at.x(), 0, right), std::clamp(at.y(), 0, bottom));
}

void CScoreSubjectKeyBoardDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onTitle(event->position().toPoint())) {
        // Remembers where in the keyboard it was gripped, so it follows the pointer from there
        // without jumping.
        m_dragGrip = event->position().toPoint();
        raise();
        event->accept();
        return;
    }
    Dialog::mousePressEvent(event);
}

void CScoreSubjectKeyBoardDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragGrip && (event->buttons() & Qt::LeftButton)) {
        // The first movement ends automatic placement; a mere click on the title strip does not.
        m_automaticPlace = false;
        move(dragTarget(event->globalPosition().toPoint()));
        event->accept();
        return;
    }
    Dialog::mouseMoveEvent(event);
}

void CScoreSubjectKeyBoardDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragGrip && event->button() == Qt::LeftButton) {
        m_dragGrip.reset();
        event->accept();
        return;
    }
    Dialog::mouseReleaseEvent(event);
}

// Shows one of the two sound keys, the left one only while the quick keys are hidden. Both get the
// check mark, which means sound off, so either is right when it next appears.
void CScoreSubjectKeyBoardDlg::showSoundKeys() {
    const bool quiet = !openContext()->applicationState().soundOn;
    showItem(kSoundKeyLeft, m_panelState == kQuickKeysHidden);
    showItem(kSoundKeyRight, m_panelState != kQuickKeysHidden);
    for (const int id : {kSoundKeyLeft, kSoundKeyRight}) {
        if (controls::CExButton* sound = key(id)) {
            sound->SetCheck(quiet);
        }
    }
}

// A value outside 0 to kMaxPendingValue is ignored: the earlier value and the display stay as they
// are.
void CScoreSubjectKeyBoardDlg::SetValue(int value) {
    if (value < 0 || value > kMaxPendingValue) {
        return;
    }
    m_value = value;
    m_display->setText(QString::number(value));
}

void CScoreSubjectKeyBoardDlg::pressDigit(int digit) {
    playClip(platform::sound::kFirstDigitClip + digit);
    // Keeps the next line from overflowing: 214748364 still accepts a 7, giving exactly INT_MAX,
    // but not an 8. The clip has played by then, even when the digit is refused.
    if (m_value > (INT_MAX - digit) / 10) {
        return;
    }
    // Appends the digit: 4 followed by 7 gives 47.
    SetValue(m_value * 10 + digit);
}

void CScoreSubjectKeyBoardDlg::switchSound() {
    classcontext::_stApplicationState& state = openContext()->applicationState();
    // Changes the setting of the whole application, not just of this keyboard.
    state.soundOn = !state.soundOn;
    showSoundKeys();
}

void CScoreSubjectKeyBoardDlg::onCommand(int id, int code) {
    if (id >= kFirstDigitKey && id < kFirstDigitKey + kDigitKeys) {
        pressDigit(id - kFirstDigitKey);
        return;
    }
    if (id >= kFirstQuickKey && id < kFirstQuickKey + kQuickKeys) {
        if (m_target) {
            // Goes to the target directly and leaves the number pad's pending value alone.
            m_target->SetCellInput((id - kFirstQuickKey) * kQuickStep, -1);
        }
        return;
    }
    switch (id) {
        case kBackKey:
            if (m_value != 0) {
                // Integer division drops the last digit: 47 becomes 4, then 0.
                SetValue(m_value / 10);
            }
            return;
        case kClearKey:
            SetValue(0);
            return;
        case kEnterKey:
            if (m_target) {
                m_target->SetCellInput(m_value, -1);
            }
            // Cleared whether or not the target took the score, so the next entry starts from 0.
            SetValue(0);
            return;
        case kFullMarksKey:
            if (m_target) {
                // This key knows no score of its own, so -1 stands in the value's place and the
                // clip is named. The quick and enter keys do the reverse: a real value, and -1 in
                // the clip's place.
                m_target->SetCellInput(-1, platform::sound::kFullMarksClip);
            }
            return;
        case kAbsentKeyLeft:
        case kAbsentKeyRight:
            // Plays before the target is asked, so it is heard even when the target refuses the
            // change.
            playClip(platform::sound::kAbsenceClip);
            if (m_target) {
                m_target->ToggleAbsence();
            }
            return;
        case kQuickToggleKey:
            ToggleQuickKeys();
            return;
        case kPadToggleKey:
            ToggleNumberPad();
            return;
        case kSoundKeyLeft:
        case kSoundKeyRight:
            switchSound();
            return;
        case kUndoKey:
            if (m_target) {
                m_target->OnUndo();
            }
            return;
        case kRedoKey:
            if (m_target) {
                m_target->OnRedo();
            }
            return;
        case kCloseKey:
            onCancel();
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

// The keyboard does not close itself but leaves that to the target; without a target, closing does
// nothing.
void CScoreSubjectKeyBoardDlg::onCancel() {
    if (m_target) {
        m_target->ToggleKeyboard();
    }
}

void CScoreSubjectKeyBoardDlg::setAreaVisible(const std::vector<int>& ids, bool visible) {
    for (const int id : ids) {
        showItem(id, visible);
    }
}

// Moves relative to the current position, so each shift needs its exact opposite later or the keys
// drift. Ids the dialog lacks are skipped.
void CScoreSubjectKeyBoardDlg::moveKeys(const std::vector<int>& ids, int dx) {
    for (const int id : ids) {
        if (QWidget* control = item(id)) {
            control->move(control->x() + dx, control->y());
        }
    }
}

// The left edge stays and the window shrinks or grows at the right. Its key lies in the pad's
// area, so it cannot be pressed while the pad is hidden, and the two areas are not hidden
// together.
void CScoreSubjectKeyBoardDlg::ToggleQuickKeys() {
    const bool show = m_panelState == kQuickKeysHidden;
    setAreaVisible(rightArea(), show);
    setItemText(kQuickToggleKey, QString::fromUtf16(show ? kHideQuickText : kShowQuickText));
    moveKeys(markKeys(), show ? kMarkShiftWithQuickKeys : -kMarkShiftWithQuickKeys);
    resize(frameWidth(show ? kFullWidth : kNumberPadWidth), height());
    // Has to come before showSoundKeys, which picks the sound key by m_panelState and corrects
    // what setAreaVisible did to the right one.
    writePanelState(show ? kPanelsShown : kQuickKeysHidden);
    showSoundKeys();
    update();
}

// Here the right edge stays: a keyboard at x 500 and 400 wide ends at 900, so at a new width of
// 250 it moves to x 650. The remaining keys shift left by the pad's width to fill the space it
// leaves, and back again when it returns.
void CScoreSubjectKeyBoardDlg::ToggleNumberPad() {
    const bool show = m_panelState == kNumberPadHidden;
    std::vector<int> left = leftArea();
    setAreaVisible(left, show);
    m_display->setVisible(show);
    setItemText(kPadToggleKey, QString::fromUtf16(show ? kHidePadText : kShowPadText));
    std::vector<int> moving = rightArea();
    const std::vector<int> marks = markKeys();
    moving.insert(moving.end(), marks.begin(), marks.end());
    moveKeys(moving, show ? kNumberPadWidth : -kNumberPadWidth);
    const int right = x() + width();
    const int newWidth = frameWidth(show ? kFullWidth : kQuickAreaWidth);
    setGeometry(right - newWidth, y(), newWidth, height());
    writePanelState(show ? kPanelsShown : kNumberPadHidden);
    // Showing the pad's area has just revealed its sound key as well; it is hidden again because
    // the right one is in use whenever the quick keys are shown.
    showItem(kSoundKeyLeft, false);
    update();
}

void CScoreSubjectKeyBoardDlg::paintEvent(QPaintEvent* event) {
    platform::paint::PaintContext pc(*this, event);
    // The whole area is filled in the frame's colour and the face laid over it a little smaller,
    // so the uncovered rim forms the frame.
    pc.FillSolidRect(rect(), kFrameColour);
    pc.FillSolidRect(rect().adjusted(kKeyboardFrame, kKeyboardFrame, -kKeyboardFrame, -kKeyboardFrame), kFaceColour);
    const QRect title(kKeyboardFrame, kKeyboardFrame, width() - 2 * kKeyboardFrame, kTitleHeight);
    pc.FillSolidRect(title, kTitleColour);
    pc.SetTextColor(kTitleText);
    if (const platform::paint::Font* font = frameFont(kOtherKeyFont)) {
        pc.DrawTextAt(QString::fromUtf16(kTitle), title.x() + 4, title.y() + 2, font, 0);
    }
}

}  // namespace scores
