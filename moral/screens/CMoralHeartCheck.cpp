/*
 * Runs the questionnaire screen on which a teacher ticks one of three answers in each slot for
 * each pupil. Activate copies the roster, builds the answer map and reads the archive; ShowPupil
 * then draws the selected pupil's record from that map. Box clicks and the large answer buttons
 * both end in SetAnswer, which writes to the map and sets m_edited. Changing pupil therefore needs
 * no save question: the answers of the whole class stay in memory until SaveAnswers, a publisher
 * change, or a cancel that reads the archive again. SelectSlot keeps the slot that the large
 * buttons answer next.
 */
#include "moral/screens/CMoralHeartCheck.h"

#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "app/CommonDialogs.h"
#include "app/ControlFonts.h"
#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "app/TeacherDataGuard.h"
#include "app/WarnNoRoster.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "moral/HeartCheckCsvImport.h"
#include "moral/MoralEvaluations.h"
#include "moral/MoralPublisherChange.h"
#include "moral/MoralSharedState.h"
#include "moral/screens/MoralScreenIds.h"
#include "moral/screens/MoralScreenTexts.h"
#include "platform/paint/BrushSlots.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>

namespace moral::screens {

using namespace heartcheck;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// The form: four blocks of five questions, 191 pixels apart, rows of 30 pixels from y 130.
constexpr int kSlotsPerBlock = 15;
// Slot numbers run down a block and then on to the next one: slot 17 is block 17 / 15 = 1, row 17
// % 15 = 2.
constexpr int kBlockStep = 191;
constexpr int kBlockLeft = 10;
constexpr int kBlockWidth = 181;
constexpr int kBlockTop = 55;
constexpr int kBlockBottom = 580;
constexpr int kRowStep = 30;
constexpr int kFirstRowTop = 130;
// Three rows of 30 pixels, one for each slot of a question.
constexpr int kQuestionHeight = 90;
// The highlight spans from the line right of the number column (10 + 40) to the right edge of the
// block (10 + 181), so these two follow kBlockLeft and kBlockWidth.
constexpr int kHighlightLeft = 50;
constexpr int kHighlightRight = 191;
constexpr int kGrade2 = 2;
constexpr int kLastSlot = kHeartCheckSlots - 1;
constexpr int kMoralSubject = store::classxml::kMoralSubjectCode;
// The number buttons' font: 30 pixels high, 15 wide, heavy.
constexpr int kNumberFontHeight = 30;
constexpr int kNumberFontWeight = 900;
const QString kNumberFontFace = u"ＭＳ Ｐゴシック"_qs;
constexpr QRgb kBlockColour = qRgb(255, 255, 224);
constexpr QRgb kOddQuestionColour = qRgb(255, 255, 255);
constexpr QRgb kEvenQuestionColour = qRgb(192, 255, 255);
constexpr QRgb kHighlightColour = qRgb(100, 149, 237);
constexpr QRgb kGridLineColour = qRgb(128, 128, 128);
constexpr controls::ColorRef kAnswerColours[] = {0x0000FF, 0x008000, 0x8B0000};  // red, green, dark blue (BGR)
const QRect kInputFrame(QPoint(778, 329), QPoint(943, 459));

// Box ids run on without gaps, three to a slot, with box counted from 1: slot 4, box 2 is
// kFirstBox + 13. onCommand reverses this with a plain 3, so the two must agree.
int boxId(int slot, int box) {
    return kFirstBox + kHeartCheckSubQuestions * slot + box - 1;
}

// Question 19 uses only its first slot; the other two exist in the numbering but are not shown,
// selected or enabled.
bool isHiddenSlot(int slot) {
    return slot == kQuestion19SecondSlot || slot == kQuestion19ThirdSlot;
}

}  // namespace

// The base class is given the pupil last chosen in the class context, so the screen opens on the
// same pupil. A class must be open, as its context is dereferenced and then kept by reference.
CMoralHeartCheck::CMoralHeartCheck(QWidget* parent)
    : CChildSelectBaseDlg(heartcheck::kTemplate, platform::ui::WindowKind::Screen, parent,
                          classdata::OpenClassContext()->screen().values.Number(classcontext::kRowCurrentPupil)),
      m_context(*classdata::OpenClassContext()) {
    m_numberFont = QFont(kNumberFontFace);
    m_numberFont.setPixelSize(kNumberFontHeight);
    m_numberFont.setWeight(static_cast<QFont::Weight>(kNumberFontWeight));
}

CMoralHeartCheck::~CMoralHeartCheck() = default;

// Needs both the moral subject among the teacher's subjects and a chosen publisher. The lock of a
// single pupil is not part of this; ShowPupil and SetAnswer test it as well.
bool CMoralHeartCheck::canEdit() const {
    return m_context.assignedSubjects().count(kMoralSubject) > 0 && ChosenMoralPublisher(m_context).has_value();
}

// Grade 2 has no question 20: its boxes are hidden, its labels do not react and AnswerAndAdvance
// stops at question 19.
bool CMoralHeartCheck::isGrade2() const {
    return m_context.screen().header.grade == kGrade2;
}

// Prepares the look of the controls only; the answers are read later, when the screen's init
// message reaches Activate.
bool CMoralHeartCheck::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    if (!CChildSelectBaseDlg::onInitDialog()) {
        return false;
    }
    std::vector<app::ControlFont> fonts = {{kSelectorNumberLabel, 1}, {kSelectorNameLabel, 1}, {kInputLabel, 1}};
    for (int n = 0; n < kHeartCheckQuestions; ++n) {
        fonts.push_back({kFirstNumber + n, 0});
    }
    for (int b = 0; b < 4; ++b) {
        fonts.push_back({kFirstQuestionHeader + b, 0});
    }
    app::ApplyControlFonts(*this, fonts);
    // The fourth colour, 0, is the black of the clear button.
    const controls::ColorRef colours[] = {kAnswerColours[0], kAnswerColours[1], kAnswerColours[2], 0};
    const int buttons[] = {kAnswer1, kAnswer2, kAnswer3, kClear};
    for (int i = 0; i < 4; ++i) {
        if (auto* button = itemAs<QPushButton>(buttons[i])) {
            QPalette palette = button->palette();
            const controls::ColorRef c = colours[i];
            // A ColorRef has red in its lowest byte, the reverse of QRgb: 0x8B0000 gives red 0,
            // green 0, blue 139.
            palette.setColor(QPalette::ButtonText, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
            button->setPalette(palette);
            if (i < 3) {
                button->setFont(m_numberFont);
            }
        }
    }
    if (auto* clear = item(kClear); clear && app::GetMainFrame()) {
        if (const platform::paint::Font* font = app::GetMainFrame()->GetFont(1)) {
            clear->setFont(font->qfont());
        }
    }
    // Starting the selector can already call LoadPupil, which returns at once while the roster and
    // the answers are empty.
    if (!StartSelector({kMoralPupilSelector, 0, 0, 0})) {
        return false;
    }
    LayoutForm();
    SelectSlot(0);
    return true;
}

// Places the controls by the same block and row steps that paintEvent uses for the grid, so a
// change to one must be made in the other.
void CMoralHeartCheck::LayoutForm() {
    for (int s = 0; s < kHeartCheckSlots; ++s) {
        const int b = s / kSlotsPerBlock;
        const int r = s % kSlotsPerBlock;
        for (int k = 1; k <= 3; ++k) {
            if (QWidget* box = item(boxId(s, k))) {
                // Slot 17, box 2 stands in block 1, row 2: x is 110 + 191 + 30 = 331 and y is 138
                // + 60 = 198.
                box->move(110 + kBlockStep * b + 30 * (k - 1), 138 + kRowStep * r);
                box->resize(18, 16);
            }
        }
        if (QWidget* label = item(kFirstLabel + s)) {
            label->setGeometry(51 + kBlockStep * b, 131 + kRowStep * r, 50, 29);
        }
    }
    constexpr int kNumberX[] = {28, 219, 405, 596};
    for (int n = 1; n <= kHeartCheckQuestions; ++n) {
        if (QWidget* number = item(kFirstNumber + n - 1)) {
            constexpr int kTenthQuestion = 10;
            // Question 10 keeps the height its row gives, 168 + 90 * 4 = 528, but stands at x 214,
            // 5 pixels left of the other numbers in its block.
            number->move(n == kTenthQuestion ? QPoint(214, 528)
                                             : QPoint(kNumberX[(n - 1) / 5], 168 + kQuestionHeight * ((n - 1) % 5)));
        }
    }
    for (int b = 0; b < 4; ++b) {
        for (int k = 0; k < 3; ++k) {
            if (QWidget* header = item(kFirstColumnHeader + 3 * b + k)) {
                header->move(109 + kBlockStep * b + 30 * k, 110);
            }
        }
        if (QWidget* header = item(kFirstQuestionHeader + b)) {
            header->move(36 + kBlockStep * b, 85);
        }
        if (QWidget* header = item(kFirstAnswerHeader + b)) {
            header->move(124 + kBlockStep * b, 72);
        }
    }
}

// Init loads the data, may-close can refuse with -1, and shown warns about a missing roster;
// anything else goes to the selector base.
long CMoralHeartCheck::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_INIT:
            Activate();
            return 1;
        case app::WM_SCREEN_MAYCLOSE:
            return ConfirmLeave();
        case app::WM_SCREEN_SHOWN:
            app::WarnNoRoster(*this, m_context);
            return 1;
        default:
            return CChildSelectBaseDlg::onMessage(message, payload);
    }
}

// Walks the dialog template, so it also reaches the publisher list and the boxes of the hidden
// slots. Callers must set those right afterwards.
void CMoralHeartCheck::setAllChildrenEnabled(bool on) {
    if (const platform::ui::DialogTemplate* t = dialogTemplate()) {
        for (const platform::ui::ControlTemplate& c : t->controls) {
            enableItem(c.id, on);
        }
    }
}

// The order of the enabling steps matters, as each overrules the one before. Without a publisher
// everything goes off, then the publisher list alone comes back so that one can be chosen; without
// active pupils that list goes off too.
void CMoralHeartCheck::Activate() {
    const bool moralTeacher = m_context.assignedSubjects().count(kMoralSubject) > 0;
    for (const int id : {kLock, kSaveButton, kCancelButton, kImport}) {
        enableItem(id, moralTeacher);
    }
    if (!ChosenMoralPublisher(m_context)) {
        setAllChildrenEnabled(false);
    }
    enableItem(kPublisherCombo, moralTeacher);
    if (!m_context.roster().HasActivePupils()) {
        setAllChildrenEnabled(false);
    }
    m_roster.assign(m_context.roster().AllPupils().begin(), m_context.roster().AllPupils().end());
    // The map is made from the roster first, and LoadAnswers then fills it from the archive.
    m_answers = MakeHeartCheckAnswerMap(m_roster);
    m_edited = false;
    FillPublisherCombo();
    LoadAnswers();
    ShowPupil();
}

void CMoralHeartCheck::LoadAnswers() {
    // The qualifier is needed: inside the class the plain name would find this member function and
    // not the free one.
    moral::LoadAnswers(m_context.archivePath(), m_roster, m_answers);
}

// Writes the answers of all pupils in the map, not just the one on show. A failure leaves m_edited
// set, so leaving the screen still asks.
bool CMoralHeartCheck::SaveAnswers() {
    if (!moral::SaveAnswers(m_context.archivePath(), m_answers)) {
        return false;
    }
    m_edited = false;
    return true;
}

// Returns kScreenMayClose to let the screen go and -1 to hold it; Cancel and a closed question
// both hold it.
long CMoralHeartCheck::ConfirmLeave() {
    if (!m_edited) {
        return app::kScreenMayClose;
    }
    switch (platform::ui::messageBox(this, QString::fromUtf16(pupils::kSaveQuestion),
                                     QString::fromUtf16(common::kSaveCaption), MessageIcon::Question,
                                     MessageButtons::YesNoCancel)) {
        case platform::ui::IDYES:
            // A save that failed keeps the screen and its answers.
            return SaveAnswers() ? app::kScreenMayClose : -1;
        case platform::ui::IDNO:
            return app::kScreenMayClose;
        default:
            return -1;
    }
}

int CMoralHeartCheck::currentPupilIdOrFirst() const {
    return currentPupilId();
}

// Gives the current pupil's record for reading and writing. A pupil missing from the map gets a
// blank one, which stays there and is passed on with the next save.
HeartCheckRecord& CMoralHeartCheck::currentRecord() {
    const int id = currentPupilIdOrFirst();
    auto found = m_answers.find(id);
    if (found == m_answers.end()) {
        HeartCheckRecord blank;
        blank.pupilId = id;
        blank.ClearAnswers();
        found = m_answers.emplace(id, blank).first;
    }
    return found->second;
}

// Called when the selector changes pupil; the first slot is selected again so that entry starts
// from the top.
void CMoralHeartCheck::LoadPupil() {
    // The selector loads its first pupil before the screen is activated: the answers are not read yet.
    if (m_roster.empty() && m_answers.empty()) {
        return;
    }
    ShowPupil();
    SelectSlot(0);
}

// Makes three independent boxes act as one choice. An answer outside 1 to 3, such as 0, clears all
// of them.
void CMoralHeartCheck::ShowBoxes(int slot, int answer) {
    for (int k = 1; k <= 3; ++k) {
        if (auto* box = itemAs<QAbstractButton>(boxId(slot, k))) {
            box->setChecked(answer == k);
        }
    }
}

// Brings the whole form in line with the current record: lock, enabled state, ticks and visible
// questions. It is called after anything that may have changed the record or the rights.
void CMoralHeartCheck::ShowPupil() {
    if (!m_context.roster().HasActivePupils()) {
        return;
    }
    HeartCheckRecord& record = currentRecord();
    const bool editable = canEdit() && !record.locked;
    if (auto* lock = itemAs<QAbstractButton>(kLock)) {
        // The lock also appears ticked when the teacher may not edit at all; the record's own flag
        // is left as it is.
        lock->setChecked(!editable);
    }
    SetAnswerBoxesEnabled(editable);
    SetInputButtonsEnabled(editable);
    for (int s = 0; s < kHeartCheckSlots; ++s) {
        // Taken by reference, so the value that StoredAnswer returns replaces the one in the map
        // and is what a later save writes.
        int& answer = record.answers[static_cast<size_t>(s)];
        answer = StoredAnswer(answer);
        ShowBoxes(s, answer);
    }
    // Set in both directions on each call, so the boxes of question 20 come back when the grade is
    // not 2.
    for (int s = kQuestion20FirstSlot; s < kHeartCheckSlots; ++s) {
        for (int k = 1; k <= 3; ++k) {
            showItem(boxId(s, k), !isGrade2());
        }
    }
    for (const int s : {kQuestion19SecondSlot, kQuestion19ThirdSlot}) {
        for (int k = 1; k <= 3; ++k) {
            showItem(boxId(s, k), false);
        }
    }
}

void CMoralHeartCheck::SetAnswerBoxesEnabled(bool on) {
    if (!m_context.roster().HasActivePupils()) {
        return;
    }
    for (int s = 0; s < kHeartCheckSlots; ++s) {
        // Skipped so that enabling the form does not switch on boxes that are not shown.
        if (isHiddenSlot(s)) {
            continue;
        }
        for (int k = 1; k <= 3; ++k) {
            enableItem(boxId(s, k), on);
        }
    }
}

// Covers the three large answer buttons and the clear button, which follow the same lock as the
// boxes.
void CMoralHeartCheck::SetInputButtonsEnabled(bool on) {
    if (!m_context.roster().HasActivePupils()) {
        return;
    }
    for (const int id : {kAnswer1, kAnswer2, kAnswer3, kClear}) {
        enableItem(id, on);
    }
}

// Moves the highlight and the label colours to a slot; m_slot is also where the next large button
// press will go.
void CMoralHeartCheck::SelectSlot(int slot) {
    const int old = m_slot;
    m_slot = slot;
    const int c = slot / kSlotsPerBlock;
    const int r = slot % kSlotsPerBlock;
    // For slot 17 (block 1, row 2) the corners are (50 + 191, 130 + 60) = (241, 190) and (191 +
    // 191, 130 + 90) = (382, 220).
    m_highlight = QRect(QPoint(kHighlightLeft + kBlockStep * c, kFirstRowTop + kRowStep * r),
                        QPoint(kHighlightRight + kBlockStep * c, kFirstRowTop + kRowStep * (r + 1)));
    // paintEvent draws the highlight under this same condition. White text without the highlight
    // behind it would be hard to read on the pale form.
    const bool highlighted = m_context.assignedSubjects().count(kMoralSubject) > 0;
    // The old label goes back to black and the new one turns white; when both are the same slot,
    // the two passes give the same colour.
    for (const int s : {old, slot}) {
        if (QWidget* label = item(kFirstLabel + s)) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, s == slot && highlighted ? Qt::white : Qt::black);
            label->setPalette(palette);
        }
    }
    update();
}

// Reads the state of the boxes, so they must already show the wish of the teacher. With answer 2
// stored, a click on box 3 finds it ticked, unticks box 2 and stores 3; a click on box 2 finds it
// unticked, no box remains ticked, and kNoAnswer is stored.
void CMoralHeartCheck::SetAnswer(int slot, int kind) {
    HeartCheckRecord& record = currentRecord();
    int& answer = record.answers[static_cast<size_t>(slot)];
    if (record.locked || !canEdit()) {
        // An answer that still arrives for a locked pupil changes nothing.
        ShowBoxes(slot, answer);
        return;
    }
    m_edited = true;
    if (kind >= 1 && kind <= 3) {
        const auto* box = itemAs<QAbstractButton>(boxId(slot, kind));
        if (box && box->isChecked()) {
            ShowBoxes(slot, kind);
            answer = kind;
        }
    }
    // Catches both ways to an empty answer: a ticked box clicked again, and the clear button with
    // kind 0.
    bool anyTicked = false;
    for (int k = 1; k <= 3; ++k) {
        const auto* box = itemAs<QAbstractButton>(boxId(slot, k));
        anyTicked = anyTicked || (box && box->isChecked());
    }
    if (!anyTicked) {
        answer = kNoAnswer;
    }
}

void CMoralHeartCheck::OnAnswerBox(int slot, int box) {
    // The box has toggled itself already.
    SetAnswer(slot, box);
    SelectSlot(slot);
}

// A click on the question text selects its slot and puts the focus on the first box, so the
// keyboard can go on from there.
void CMoralHeartCheck::OnQuestionLabel(int slot) {
    if (isHiddenSlot(slot) || (isGrade2() && slot >= kQuestion20FirstSlot)) {
        return;
    }
    SelectSlot(slot);
    if (QWidget* box = item(boxId(slot, 1))) {
        box->setFocus();
    }
}

// Serves the large buttons, with kind 0 for clear. The boxes are set first because SetAnswer takes
// the answer from them.
void CMoralHeartCheck::AnswerAndAdvance(int kind) {
    const int s = m_slot;
    ShowBoxes(s, kind);
    SetAnswer(s, kind);
    const bool question19 = s >= HeartCheckSlot(19, 1) && s <= kQuestion19ThirdSlot;
    // For grade 2 question 19 is the last one, so the selection stays there.
    if (question19 && isGrade2()) {
        return;
    }
    int next = s + 1;
    // The two hidden slots are jumped over, straight to question 20.
    if (next == kQuestion19SecondSlot) {
        next = kQuestion20FirstSlot;
    }
    // After the last slot the selection stays on it instead of running past the end.
    SelectSlot(std::min(next, kLastSlot));
}

// The lock is part of the pupil's record and is written with the answers, so it counts as an edit
// like any other.
void CMoralHeartCheck::OnLock() {
    m_edited = true;
    const auto* lock = itemAs<QAbstractButton>(kLock);
    const bool locked = lock && lock->isChecked();
    currentRecord().locked = locked;
    SetAnswerBoxesEnabled(!locked);
    SetInputButtonsEnabled(!locked);
}

// Reads the answers of the whole class from the archive again, so the edits of all pupils since
// the last save are dropped, not only those of the pupil on show.
void CMoralHeartCheck::OnCancelInput() {
    if (!m_edited) {
        return;
    }
    if (platform::ui::messageBox(this, QString::fromUtf16(kDiscardQuestion), QString::fromUtf16(common::kCancelCaption),
                                 MessageIcon::Question, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    LoadAnswers();
    ShowPupil();
    m_edited = false;
}

// While no publisher is chosen, an extra first item asks for a choice and moves each publisher
// down by one; m_noPublisherItem records this for the index sums in OnPublisherChange.
void CMoralHeartCheck::FillPublisherCombo() {
    auto* combo = itemAs<QComboBox>(kPublisherCombo);
    if (!combo) {
        return;
    }
    combo->clear();
    m_publishers = LoadMoralPublishers();
    const std::optional<MoralPublisherEntry> chosen = ChosenMoralPublisher(m_context);
    m_noPublisherItem = !chosen;
    if (m_noPublisherItem) {
        combo->addItem(QString::fromUtf16(kChooseItem));
    }
    int selected = 0;
    for (const MoralPublisherEntry& p : m_publishers) {
        if (chosen && p.number == chosen->number) {
            // The count before the item is added is the index that the item will get.
            selected = combo->count();
        }
        // Only the shown name is shortened; publishers are compared by number, so names that look
        // alike after the cut do no harm.
        combo->addItem(platform::text::cutCharacters(p.name, kHeartCheckPublisherShown));
    }
    combo->setCurrentIndex(selected);
}

// Changes the class's publisher after a question, and puts the list back whenever the change does
// not go through. Each path after the flag is set must call finish, or the list would stay
// disabled and later changes would be turned back.
void CMoralHeartCheck::OnPublisherChange() {
    auto* combo = itemAs<QComboBox>(kPublisherCombo);
    if (!combo) {
        return;
    }
    const std::optional<MoralPublisherEntry> before = ChosenMoralPublisher(m_context);
    // Gives the list index of the publisher in force on entry, counting the extra first item if it
    // is there; 0 when there is none.
    const auto positionOfChosen = [&] {
        if (!before) {
            return 0;
        }
        for (size_t i = 0; i < m_publishers.size(); ++i) {
            if (m_publishers[i].number == before->number) {
                return static_cast<int>(i) + (m_noPublisherItem ? 1 : 0);
            }
        }
        return 0;
    };
    // A change that arrives while another is still running, for instance during its question, is
    // undone at once.
    if (m_publisherChanging) {
        combo->setCurrentIndex(positionOfChosen());
        return;
    }
    // With the extra item present, list index 3 is publisher 2, and the item itself gives -1,
    // which the next test turns away.
    const int position = combo->currentIndex() - (m_noPublisherItem ? 1 : 0);
    if (position < 0 || position >= static_cast<int>(m_publishers.size()) ||
        (before && m_publishers[static_cast<size_t>(position)].number == before->number)) {
        return;
    }
    m_publisherChanging = true;
    combo->setEnabled(false);
    const auto finish = [&] {
        m_publisherChanging = false;
        combo->setEnabled(true);
        combo->setFocus();
    };
    // The first choice of a publisher is made without asking; only replacing an existing one needs
    // consent.
    if (before && platform::ui::messageBox(this, QString::fromUtf16(kHeartCheckPublisherQuestion),
                                           QString::fromUtf16(common::kChangeCaption), MessageIcon::Question,
                                           MessageButtons::OkCancel) != platform::ui::IDOK) {
        combo->setCurrentIndex(positionOfChosen());
        finish();
        return;
    }
    // The setting, the answers and every term's portfolio sentences change together, or none of them does.
    MoralEvaluationSet regenerated;
    if (!ChangeMoralPublisher(m_context, m_publishers[static_cast<size_t>(position)].number, {nullptr, 0, &m_answers},
                              regenerated)) {
        // The class keeps its publisher, in memory as in the archive.
        combo->setCurrentIndex(positionOfChosen());
        finish();
        return;
    }
    // The answers were handed to the change and stored with it, so no unsaved edit remains.
    m_edited = false;
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->MoralState().lessonRecheckFlags().SetAll();
    }
    // Without a publisher Activate had switched the whole form off. It is switched on here, the
    // hidden boxes off again, and ShowPupil below then applies the pupil's lock.
    if (!before) {
        setAllChildrenEnabled(true);
        for (const int s : {kQuestion19SecondSlot, kQuestion19ThirdSlot}) {
            for (int k = 1; k <= 3; ++k) {
                enableItem(boxId(s, k), false);
            }
        }
        // The item and its flag must go together, or each later choice would be read as its
        // neighbour.
        combo->removeItem(0);
        m_noPublisherItem = false;
    }
    ShowPupil();
    SelectSlot(0);
    finish();
}

// Merges a CSV file into the answers in memory. Nothing reaches the archive until the teacher
// saves, so an unwanted import can still be cancelled.
void CMoralHeartCheck::ImportCsv() {
    if (platform::ui::messageBox(this, QString::fromUtf16(kImportQuestion), QString::fromUtf16(kImportCaption),
                                 MessageIcon::Question, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    const std::optional<QString> path =
        app::ShowFileDialog({}, QString::fromUtf16(kCsvFilter), {}, this, QString::fromUtf16(kOpenTitle), true);
    if (!path) {
        return;
    }
    // The dialog's result may name a folder or a file that is gone; both end here with a message.
    if (!QFileInfo(*path).isFile()) {
        platform::ui::messageBox(this, QString::fromUtf16(kNoFileMessage), QString::fromUtf16(common::kErrorCaption),
                                 MessageIcon::Exclamation);
        return;
    }
    // Grade and class name go along so that lines meant for another class can be told apart and
    // listed.
    const HeartCheckCsvOutcome outcome = ImportHeartCheckCsv(
        *path, {m_context.screen().header.grade, m_context.screen().header.className}, m_roster, m_answers);
    if (!outcome.read) {
        platform::ui::messageBox(this, QString::fromUtf16(kUnreadableFileMessage),
                                 QString::fromUtf16(common::kErrorCaption), MessageIcon::Exclamation);
        return;
    }
    ReportImportErrors(outcome);
    // Set after each file that could be read, even if its lines brought no new answer.
    m_edited = true;
    ShowPupil();
    SelectSlot(0);
}

// Shows one message for each kind of rejected number that occurred, then the refused lines
// together; an import without problems shows nothing.
void CMoralHeartCheck::ReportImportErrors(const HeartCheckCsvOutcome& outcome) {
    const std::pair<const std::vector<int>*, const char16_t*> lists[] = {
        {&outcome.wrongGrade, kWrongGradeMessage},
        {&outcome.wrongClass, kWrongClassMessage},
        {&outcome.notFound, kNotFoundMessage},
        {&outcome.duplicates, kDuplicateMessage},
    };
    for (const auto& [numbers, text] : lists) {
        if (numbers->empty()) {
            continue;
        }
        platform::ui::messageBox(this, QString::fromUtf16(text).arg(RejectedNumbersText(*numbers)),
                                 QString::fromUtf16(kImportCaption));
    }
    if (!outcome.refused.empty()) {
        app::TellRefusedLines(this, QString::fromUtf16(kRefusedLinesHeading), outcome.refused,
                              QString::fromUtf16(kRefusedLinesClosing));
    }
}

// Recognises boxes and labels by their id ranges and leaves what it does not know to the base
// class, which runs the pupil selector.
void CMoralHeartCheck::onCommand(int id, int code) {
    if (id >= kFirstBox && id < kFirstBox + 3 * kHeartCheckSlots && code == platform::ui::BN_CLICKED) {
        // Reverses boxId: offset 13 gives slot 13 / 3 = 4 and box 13 % 3 + 1 = 2.
        OnAnswerBox((id - kFirstBox) / 3, (id - kFirstBox) % 3 + 1);
        return;
    }
    if (id >= kFirstLabel && id < kFirstLabel + kHeartCheckSlots && code == platform::ui::STN_CLICKED) {
        OnQuestionLabel(id - kFirstLabel);
        return;
    }
    if (code == platform::ui::BN_CLICKED) {
        switch (id) {
            case kAnswer1:
            case kAnswer2:
            case kAnswer3:
                // The three answer buttons must have consecutive ids, as the kind 1 to 3 is their
                // distance from the first.
                AnswerAndAdvance(id - kAnswer1 + 1);
                return;
            case kClear:
                AnswerAndAdvance(0);
                return;
            case kLock:
                OnLock();
                return;
            case kSaveButton:
                (void)SaveAnswers();
                return;
            case kCancelButton:
                OnCancelInput();
                return;
            case kImport:
                ImportCsv();
                return;
            default:
                break;
        }
    }
    if (id == kPublisherCombo && code == platform::ui::CBN_SELCHANGE) {
        OnPublisherChange();
        return;
    }
    CChildSelectBaseDlg::onCommand(id, code);
}

// Paints in layers, each over the last: block and question colours, the highlight, the grid, then
// the frames. Drawing the highlight after the grid would cover its lines. The child controls are
// painted on top by themselves.
void CMoralHeartCheck::paintEvent(QPaintEvent* event) {
    CChildSelectBaseDlg::paintEvent(event);
    QPainter painter(this);
    for (int b = 0; b < 4; ++b) {
        const int x0 = kBlockLeft + kBlockStep * b;
        painter.fillRect(QRect(QPoint(x0, kBlockTop), QPoint(x0 + kBlockWidth, kBlockBottom)), QColor(kBlockColour));
        for (int q = 0; q < 5; ++q) {
            const int top = kFirstRowTop + kQuestionHeight * q;
            // q counts from 0, so q 0 is the block's first question and gets the colour for odd
            // ones.
            painter.fillRect(QRect(x0, top, kBlockWidth, kQuestionHeight),
                             QColor(q % 2 == 0 ? kOddQuestionColour : kEvenQuestionColour));
        }
    }
    if (m_context.assignedSubjects().count(kMoralSubject) > 0) {
        painter.fillRect(m_highlight, QColor(kHighlightColour));
    }
    painter.setPen(QColor(kGridLineColour));
    for (int b = 0; b < 4; ++b) {
        const int x0 = kBlockLeft + kBlockStep * b;
        // Lines at 130, 220, 310, 400 and 490 cross the full width and part the questions.
        for (int y = kFirstRowTop; y <= kFirstRowTop + 4 * kQuestionHeight; y += kQuestionHeight) {
            painter.drawLine(x0, y, x0 + kBlockWidth, y);
        }
        // The upright lines part the number column, the question text and the three answer
        // columns; in block 0 they stand at 50, 101, 131 and 161, and the boxes at 110, 140 and
        // 170 fall between them.
        painter.drawLine(x0 + 40, kFirstRowTop, x0 + 40, kBlockBottom);
        painter.drawLine(x0 + 91, kBlockTop, x0 + 91, kBlockBottom);
        painter.drawLine(x0 + 121, 99, x0 + 121, kBlockBottom);
        painter.drawLine(x0 + 151, 99, x0 + 151, kBlockBottom);
        painter.drawLine(x0 + 91, 99, x0 + kBlockWidth, 99);
        // The row lines, from 160 to 550, start right of the number column, so a question's number
        // keeps one undivided cell over its three rows.
        for (int y = kFirstRowTop + kRowStep; y <= 550; y += kRowStep) {
            painter.drawLine(x0 + 40, y, x0 + kBlockWidth, y);
        }
    }
    painter.setPen(Qt::black);
    for (int b = 0; b < 4; ++b) {
        const int x0 = kBlockLeft + kBlockStep * b;
        painter.drawRect(QRect(QPoint(x0, kBlockTop), QPoint(x0 + kBlockWidth, kBlockBottom)));
    }
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    // Keeps the rounded frame an outline, so what is already painted inside it stays visible.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(kInputFrame, 5, 5);
}

}  // namespace moral::screens
