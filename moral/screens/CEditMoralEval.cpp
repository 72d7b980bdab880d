/*
 * Pages through the pupils of a term and lets two sentences be edited, locked or rebuilt for each.
 * The spin, the number box, the name list and the two buttons all end in MoveTo. A change of pupil
 * or term runs AskSave while m_row and m_termIndex still name the old record, because SaveCurrent
 * finds its target through them; LoadTexts then refills the edits. Names and numbers come from the
 * first term, while currentRecord uses the same row in the current term, so the terms must list
 * the pupils in one order.
 */
#include "moral/screens/CEditMoralEval.h"

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/MessageCaptions.h"
#include "controls/TextLimit.h"
#include "moral/MoralSharedState.h"
#include "moral/screens/MoralScreenIds.h"
#include "moral/screens/MoralScreenTexts.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "pupils/CChildGroupCtrl.h"
#include "pupils/CChildSelectBaseDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace moral::screens {

using namespace editor;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// The row keeps a line break as the edit does: one line feed.
constexpr int kStoredLineBreak = 1;

// Brings both kinds of line break to a single line feed. "a\r\nb" becomes "a\r\r\nb", then
// "a\r\nb" and at last "a\nb"; "a\nb" ends the same way. A carriage return without a line feed
// after it is kept.
QString shownText(QString text) {
    text.replace(u"\n"_qs, u"\r\n"_qs);
    text.replace(u"\r\r\n"_qs, u"\r\n"_qs);
    // The edit keeps line feeds; a carriage return before one would show as a character of its own.
    text.replace(u"\r\n"_qs, u"\n"_qs);
    return text;
}

}  // namespace

// The context is held by reference, so a class must be open when the editor is made and its
// context must outlive the dialog.
CEditMoralEval::CEditMoralEval(int termIndex, int row, const MoralEvaluationSet& set, const MoralSentenceRule& rule,
                               QWidget* parent)
    : Dialog(kTemplate, platform::ui::WindowKind::Dialog, parent),
      m_context(*classdata::OpenClassContext()),
      m_termIndex(termIndex),
      m_row(row),
      m_set(set),
      m_rule(rule) {}

// Gives null when the term or the row is out of range, for instance with an empty set, and the
// callers test for it. The pointer leads into m_set, so writing through it changes the editor's
// own records.
MoralEvaluationRecord* CEditMoralEval::currentRecord() {
    if (m_termIndex < 0 || m_termIndex >= static_cast<int>(m_set.terms.size())) {
        return nullptr;
    }
    MoralTermRecords& term = m_set.terms[static_cast<size_t>(m_termIndex)];
    return m_row >= 0 && m_row < static_cast<int>(term.size()) ? &term[static_cast<size_t>(m_row)] : nullptr;
}

// The spin needs its buddy and the term list its items before use, and LoadTexts comes last
// because it reads the row that FillPupils settles.
bool CEditMoralEval::onInitDialog() {
    if (!m_spin.SubclassDlgItem(kNumberSpin, this)) {
        return false;
    }
    auto* number = itemAs<QLineEdit>(kNumberEdit);
    m_spin.SetBuddy(number);
    if (number) {
        platform::ui::limitCharacters(*number, pupils::kPupilNumberLength);
        // The filter lets eventFilter see the Enter key before the number box handles it.
        number->installEventFilter(this);
    }
    for (const int id : {kShortEdit, kLongEdit}) {
        if (auto* edit = itemAs<QPlainTextEdit>(id)) {
            platform::ui::setInputMethodOpen(edit, true);
            // The edit holds what the row keeps, so that a save never cuts what the teacher sees.
            QTextDocument* document = edit->document();
            // Passing the edit as context ends the connection when the edit is destroyed, so the
            // captured document pointer is not used after that. The limit acts on typed, pasted
            // and program-set text alike, and Regenerate relies on it to cut long sentences.
            connect(document, &QTextDocument::contentsChange, edit, [document](int position, int, int added) {
                controls::HoldDocumentToLimit(*document, position, added, kMoralSentenceLength, kStoredLineBreak);
            });
        }
    }
    FillPupils(m_row);
    if (auto* terms = itemAs<QComboBox>(kTermCombo)) {
        for (const classcontext::_stTermInfo& term : m_context.screen().termSelection) {
            terms->addItem(term.termName);
        }
        terms->setCurrentIndex(m_termIndex);
    }
    setItemText(kShortLabel, u"80文字"_qs);
    setItemText(kLongLabel, u"90文字"_qs);
    LoadTexts();
    return true;
}

// A row outside the first term falls back to 0, so with at least one pupil m_row is a valid index
// from here on. With no pupils it is still 0, and the code that indexes a row must check for an
// empty list first.
void CEditMoralEval::FillPupils(int row) {
    auto* names = itemAs<QComboBox>(kNameCombo);
    // With no terms the reference is bound to an empty temporary, which lives until the function
    // returns.
    const MoralTermRecords& first = m_set.terms.empty() ? MoralTermRecords{} : m_set.terms.front();
    m_row = row >= 0 && row < static_cast<int>(first.size()) ? row : 0;
    std::vector<int> numbers;
    for (const MoralEvaluationRecord& r : first) {
        numbers.push_back(r.attendanceNo);
    }
    if (names) {
        names->clear();
        for (const MoralEvaluationRecord& r : first) {
            names->addItem(r.name);
        }
        names->setCurrentIndex(m_row);
    }
    // The rows keep 得点入力順, whose numbers need not rise: a late joiner's may come last.
    pupils::SetNumberRange(m_spin, numbers);
    if (!first.empty()) {
        m_spin.SetPos(first[static_cast<size_t>(m_row)].attendanceNo);
    }
    updateButtons();
}

// With no pupils count is 0 and m_row is 0, so both buttons go off; with three pupils and m_row 2,
// 3 < 3 fails and only the next button does.
void CEditMoralEval::updateButtons() {
    const int count = m_set.terms.empty() ? 0 : static_cast<int>(m_set.terms.front().size());
    enableItem(kPrev, m_row > 0);
    enableItem(kNext, m_row + 1 < count);
}

// The edit becomes read-only instead of disabled, so a locked sentence can still be selected and
// copied.
void CEditMoralEval::applyLock(int edit, int button, bool locked) {
    if (auto* text = itemAs<QPlainTextEdit>(edit)) {
        text->setReadOnly(locked);
    }
    enableItem(button, !locked);
}

// Shows the current record, or empty unlocked edits when there is none. Callers settle unsaved
// edits through AskSave first, since the text in the edits is overwritten here.
void CEditMoralEval::LoadTexts() {
    // While this is set onCommand ignores the change notices of the edits; without it, merely
    // showing a pupil would count as an edit and bring up the save question.
    m_loading = true;
    const MoralEvaluationRecord* record = currentRecord();
    setItemText(kShortEdit, record ? shownText(record->sentence1) : QString());
    setItemText(kLongEdit, record ? shownText(record->sentence2) : QString());
    const bool lock1 = record && record->lock1;
    const bool lock2 = record && record->lock2;
    if (auto* box = itemAs<QAbstractButton>(kShortLock)) {
        box->setChecked(lock1);
    }
    if (auto* box = itemAs<QAbstractButton>(kLongLock)) {
        box->setChecked(lock2);
    }
    applyLock(kShortEdit, kShortRegenerate, lock1);
    applyLock(kLongEdit, kLongRegenerate, lock2);
    m_loading = false;
}

// A Yes whose save fails is returned as Cancel, so callers have one test for staying where they
// are.
int CEditMoralEval::AskSave() {
    if (!m_changed) {
        return platform::ui::IDYES;
    }
    const int answer = platform::ui::messageBox(this, QString::fromUtf16(pupils::kSaveQuestion),
                                                QString::fromUtf16(common::kSaveCaption), MessageIcon::Question,
                                                MessageButtons::YesNoCancel);
    if (answer == platform::ui::IDYES) {
        return SaveCurrent() ? platform::ui::IDYES : platform::ui::IDCANCEL;
    }
    if (answer == platform::ui::IDNO) {
        // The edits still hold the refused text; the caller is about to reload them or close the
        // dialog.
        m_changed = false;
    }
    return answer;
}

// Nothing to save counts as success, so the save-and-close button works on an untouched pupil.
bool CEditMoralEval::SaveCurrent() {
    MoralEvaluationRecord* record = currentRecord();
    if (!m_changed || !record) {
        return true;
    }
    // Starting from a copy of the record keeps the fields this dialog does not edit, such as the
    // marks and the material.
    MoralEvaluationRecord edited = *record;
    edited.sentence1 = itemText(kShortEdit);
    edited.sentence2 = itemText(kLongEdit);
    const auto* lock1 = itemAs<QAbstractButton>(kShortLock);
    const auto* lock2 = itemAs<QAbstractButton>(kLongLock);
    edited.lock1 = lock1 && lock1->isChecked();
    edited.lock2 = lock2 && lock2->isChecked();
    // The texts stay in the record whatever the save does, as they stay in the edits.
    *record = edited;
    if (!SaveMoralEvaluationRow(m_context, edited, MoralTermCode(m_context, m_termIndex))) {
        return false;
    }
    // Reached only after a successful save; a failed one leaves the flag set, so the next move or
    // close asks again.
    m_changed = false;
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->MoralState().lessonRecheckFlags().ClearAll();
    }
    return true;
}

// Builds the sentences from marks A, B and C, then adds the lesson part from the material and mark
// D. Both are made together, but just the requested one replaces its edit. Nothing is stored until
// SaveCurrent runs.
void CEditMoralEval::Regenerate(bool shortSentence) {
    const MoralEvaluationRecord* record = currentRecord();
    if (!record) {
        return;
    }
    m_changed = true;
    MoralSentences sentences = m_rule.SelectTemplate(record->markA, record->markB, record->markC);
    m_rule.AppendLessonSentence(sentences, record->material, record->markD);
    const QString text = shownText(shortSentence ? sentences.shortText : sentences.longText);
    // The edit holds the sentence to the row's length; the teacher learns that its end is missing.
    setItemText(shortSentence ? kShortEdit : kLongEdit, text);
    // The uncut text is counted, not the edit's content, which the limit set in onInitDialog has
    // already shortened.
    if (platform::text::countCharacters(text) > kMoralSentenceLength) {
        platform::ui::messageBox(this, QString::fromUtf16(kRegeneratedTooLongMessage).arg(kMoralSentenceLength), {},
                                 MessageIcon::Information);
    }
}

// The single way to another pupil. A refused move must put the spin and the name list back,
// because either may already show the pupil that was asked for.
void CEditMoralEval::MoveTo(int row) {
    const int count = m_set.terms.empty() ? 0 : static_cast<int>(m_set.terms.front().size());
    // Stepping up from the last pupil gives row == count: nothing moves and the spin gets the
    // current pupil's number back, or 0 when the list is empty.
    if (row < 0 || row >= count || row == m_row) {
        m_spin.SetPos(count > 0 ? m_set.terms.front()[static_cast<size_t>(m_row)].attendanceNo : 0);
        return;
    }
    // This must come before m_row changes, or the old pupil's text would be saved into the new
    // pupil's record.
    if (AskSave() == platform::ui::IDCANCEL) {
        m_spin.SetPos(m_set.terms.front()[static_cast<size_t>(m_row)].attendanceNo);
        if (auto* names = itemAs<QComboBox>(kNameCombo)) {
            names->setCurrentIndex(m_row);
        }
        return;
    }
    m_row = row;
    const MoralEvaluationRecord& pupil = m_set.terms.front()[static_cast<size_t>(m_row)];
    m_spin.SetPos(pupil.attendanceNo);
    if (auto* names = itemAs<QComboBox>(kNameCombo)) {
        names->setCurrentIndex(m_row);
    }
    // Other code that reads the class context now finds this pupil as the current one.
    m_context.screen().values.SetNumber(classcontext::kRowCurrentPupil, pupil.pupilId);
    updateButtons();
    // updateButtons has just disabled the button that points past the end of the list, so the
    // focus goes to the one that still works.
    if (m_row == 0) {
        if (QWidget* next = item(kNext)) {
            next->setFocus();
        }
    } else if (m_row + 1 == count) {
        if (QWidget* prev = item(kPrev)) {
            prev->setFocus();
        }
    }
    LoadTexts();
}

// Looks the typed number up row by row, as numbers need not rise with the rows. With numbers 1, 2,
// 5, typing 5 moves to row 2, while typing 4 finds nothing and brings the current number back.
void CEditMoralEval::JumpToNumber() {
    if (m_set.terms.empty() || m_set.terms.front().empty()) {
        return;
    }
    const MoralTermRecords& first = m_set.terms.front();
    const int typed = itemNumber(kNumberEdit);
    if (typed == first[static_cast<size_t>(m_row)].attendanceNo) {
        return;
    }
    for (size_t i = 0; i < first.size(); ++i) {
        if (first[i].attendanceNo == typed) {
            MoveTo(static_cast<int>(i));
            return;
        }
    }
    m_spin.SetPos(first[static_cast<size_t>(m_row)].attendanceNo);
}

// The tick takes effect on the edit at once but reaches the record only with the next SaveCurrent.
void CEditMoralEval::OnLock(bool shortSentence) {
    const auto* box = itemAs<QAbstractButton>(shortSentence ? kShortLock : kLongLock);
    const bool locked = box && box->isChecked();
    m_changed = true;
    applyLock(shortSentence ? kShortEdit : kLongEdit, shortSentence ? kShortRegenerate : kLongRegenerate, locked);
}

// The list already shows the new term while m_termIndex holds the old one, so AskSave stores to
// the old term and a Cancel can set the list back.
void CEditMoralEval::OnTermChanged() {
    auto* terms = itemAs<QComboBox>(kTermCombo);
    if (!terms || terms->currentIndex() == m_termIndex) {
        return;
    }
    const int chosen = terms->currentIndex();
    if (AskSave() == platform::ui::IDCANCEL) {
        terms->setCurrentIndex(m_termIndex);
        return;
    }
    m_termIndex = chosen;
    m_context.screen().setCurrentTermPosition(chosen);
    LoadTexts();
}

// The dialog result is IDCANCEL even after a Yes that saved; IDOK comes only from the
// save-and-close button.
void CEditMoralEval::CloseAsking() {
    if (AskSave() != platform::ui::IDCANCEL) {
        endDialog(platform::ui::IDCANCEL);
    }
}

long CEditMoralEval::onMessage(int message, const std::any& payload) {
    if (message == platform::ui::WM_NOTIFY) {
        if (const auto* notice = platform::ui::payloadAs<platform::ui::SpinDeltaNotice>(payload);
            notice && notice->controlId == kNumberSpin) {
            // Only the sign of the delta counts, and it steps by row, not by number: with numbers
            // 1, 2, 5 an upward click on 2 leads to 5.
            MoveTo(m_row + (notice->delta > 0 ? 1 : -1));
            // The spin shows the pupil's number itself.
            return 1;
        }
    }
    return Dialog::onMessage(message, payload);
}

// Enter in the number box jumps to the pupil and is consumed here, so it does not reach the dialog
// as a key press.
bool CEditMoralEval::eventFilter(QObject* watched, QEvent* event) {
    if (watched == item(kNumberEdit) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The save question can take the focus from the number box; the flag keeps the
            // resulting focus notice from starting a second jump.
            m_enterInProgress = true;
            JumpToNumber();
            m_enterInProgress = false;
            return true;
        }
    }
    return Dialog::eventFilter(watched, event);
}

// Notices of the edits and lists are handled first by their own codes; what remains is treated as
// a button and needs a click.
void CEditMoralEval::onCommand(int id, int code) {
    switch (id) {
        case kShortEdit:
        case kLongEdit:
            if (code == platform::ui::EN_CHANGE && !m_loading) {
                m_changed = true;
            }
            return;
        case kNumberEdit:
            if (code == platform::ui::EN_KILLFOCUS && !m_enterInProgress) {
                JumpToNumber();
            }
            return;
        case kNameCombo:
            if (code == platform::ui::CBN_SELCHANGE) {
                if (auto* names = itemAs<QComboBox>(kNameCombo)) {
                    MoveTo(names->currentIndex());
                }
            }
            return;
        case kTermCombo:
            if (code == platform::ui::CBN_SELCHANGE) {
                OnTermChanged();
            }
            return;
        default:
            break;
    }
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kPrev:
            MoveTo(m_row - 1);
            return;
        case kNext:
            MoveTo(m_row + 1);
            return;
        case kShortLock:
            OnLock(true);
            return;
        case kLongLock:
            OnLock(false);
            return;
        case kShortRegenerate:
            Regenerate(true);
            return;
        case kLongRegenerate:
            Regenerate(false);
            return;
        case kSaveAndClose:
            // A failed save leaves the dialog open with the texts still in it.
            if (SaveCurrent()) {
                endDialog(platform::ui::IDOK);
            }
            return;
        case kClose:
            CloseAsking();
            return;
        case kApply:
            (void)SaveCurrent();
            return;
        default:
            return;
    }
}

}  // namespace moral::screens
