/*
 * Runs the screen on which opinion sentences are edited, with the grid holding what is typed and
 * the model holding what was last loaded or saved. WM_SCREEN_INIT loads the model and fills the
 * combos; from then on a selection goes through leaveCheck(), then into the model, and refresh()
 * redraws the grid from it. Changed() compares the grid with the model's shown list, so saving,
 * discarding and leaving all depend on edits staying out of the model until applyGridAndSave().
 * Combos are set with their signals blocked, so that filling them does not look like a choice by
 * the user.
 */
#include "settings/CViewPoint.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/ScreenColours.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "classdata/DocumentAccess.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridCell.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "settings/CDbViewPointData.h"
#include "settings/TestSettingsScreenIds.h"
#include "settings/ViewPointIds.h"
#include "store/CExceptionAppDb.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>

namespace settings {

using namespace viewpointscreen;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// The band and the frame around the grid, in pixels of the screen.
const QRect kBand(14, 72, 890, 28);
// The frame is a stepped outline: the band ends at x 905, while the box below it reaches x 933.
// The band's height must agree with kBand, whose top 72 plus height 28 gives kBandBottom, 100.
constexpr int kFrameLeft = 14, kFrameTop = 72, kFrameRight = 933, kFrameBottom = 520, kBandRight = 905,
              kBandBottom = 100;
// The x positions of the two lines that divide the band into three headings, one for each grid
// column; they have to move along with the column widths.
constexpr int kSeparators[] = {80, 130};

// The text must end in a null character, because no length is passed and fromUtf16 reads up to the
// terminator.
QString viewPointText(const char16_t* text) {
    return QString::fromUtf16(text);
}

}  // namespace

// Without a main frame the model stays default-built. initialise() tests for the frame and the
// context again before it loads anything.
CViewPoint::CViewPoint(QWidget* parent) : Dialog(viewpointscreen::kTemplate, platform::ui::WindowKind::Screen, parent) {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        m_model = OpinionSentenceModel(&frame->ClassContext());
    }
}

// Prepares the controls and the grid's columns only; no sentence is read here. fillGrid() relies
// on the three columns defined below, and the loading waits for WM_SCREEN_INIT.
bool CViewPoint::onInitDialog() {
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].SubclassDlgItem(viewpointscreen::kSkinnedButtons[i], this);
    }
    std::vector<app::ControlFont> fonts;
    for (const int id : kFontOne) {
        fonts.push_back({id, 1});
    }
    for (const int id : kFontZero) {
        fonts.push_back({id, 0});
    }
    app::ApplyControlFonts(*this, fonts);
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    if (m_grid.Create(kGridId, this)) {
        if (app::CMainFrame* frame = app::GetMainFrame()) {
            m_grid.setStatusBar(frame->GetStatusBar());
        }
        m_grid.Setup(viewpointscreen::kRowHeight, controls::kGridBanded | controls::kGridMultiSelect);
        m_grid.setScrollingDisabled(false, true);
        m_grid.DefineColumn(viewpointscreen::kViewpointColumn, 0, viewpointscreen::kViewpointWidth,
                            controls::GridCellType::Text, kViewpointFlags);
        m_grid.DefineColumn(kGradeColumn, 1, kGradeWidth, controls::GridCellType::Text, kGradeFlags);
        m_grid.DefineColumn(kSentenceColumn, 2, kSentenceWidth, controls::GridCellType::Text, kSentenceFlags);
        m_grid.LimitColumnTo52Chars(kSentenceColumn);
        m_grid.setExternalScrollBars(kScrollBar, 0);
    }
    return true;
}

// Sentences can be changed only in a subject assigned to the user; another subject is still shown,
// but with its sentence column locked. Without a subject or a context the answer is false.
bool CViewPoint::editable() const {
    const OpinionSubject* s = m_model.subject();
    const classcontext::CClassContext* ctx = m_model.context();
    return s && ctx && ctx->assignedSubjects().contains(s->subjectCode);
}

// Loads all subjects' sentences once and shows the initial selection. If the load throws, the
// session ends and m_initialised stays false, so a later request to close is granted without a
// question.
void CViewPoint::initialise() {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame || !m_model.context()) {
        return;
    }
    try {
        frame->ViewPointData().Load(m_model);
    } catch (const store::CExceptionAppDb&) {
        logout();
        return;
    }
    // The selection has to be set before the combos are filled, as they take their current
    // positions from the model.
    m_model.InitSelection();
    fillSelectors();
    m_initialised = true;
}

// The blocked signals keep this change from arriving as a selection, which would run leaveCheck()
// and possibly ask the user a second time.
void CViewPoint::setCombo(int id, int index) {
    if (auto* combo = itemAs<QComboBox>(id)) {
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(index);
    }
}

// -1 stands both for a missing combo and for one with nothing selected, so a caller that uses the
// result as an index has to check it.
int CViewPoint::comboIndex(int id) const {
    const auto* combo = itemAs<QComboBox>(id);
    return combo ? combo->currentIndex() : -1;
}

// Fills the subject and term combos, then goes on to the units and the grid. An empty QComboBox
// selects its first added item by itself, so the signals stay blocked until the model's position
// is set.
void CViewPoint::fillSelectors() {
    if (auto* subjects = itemAs<QComboBox>(viewpointscreen::kSubjectCombo)) {
        const QSignalBlocker quiet(subjects);
        subjects->clear();
        for (const OpinionSubject& s : m_model.subjects) {
            subjects->addItem(s.name);
        }
        subjects->setCurrentIndex(m_model.selectedSubject);
    }
    if (auto* terms = itemAs<QComboBox>(kTermCombo); terms && m_model.context()) {
        const QSignalBlocker quiet(terms);
        terms->clear();
        for (const classcontext::_stTermInfo& term : m_model.context()->screen().termSelection) {
            terms->addItem(term.termName);
        }
        terms->setCurrentIndex(m_model.GetTermPosition());
    }
    // With no subject there are no units to list, so the subject's controls are disabled and the
    // chain ends here with an empty grid.
    if (m_model.subjects.empty()) {
        for (const int id : kSubjectControls) {
            enableItem(id, false);
        }
        fillGrid({});
        return;
    }
    fillUnits();
}

// The list is cleared even when there is no subject, so that no unit of the previous one remains.
// It ends in refresh(), which makes this the step to call after a change of subject.
void CViewPoint::fillUnits() {
    if (auto* units = itemAs<QComboBox>(kUnitCombo)) {
        const QSignalBlocker quiet(units);
        units->clear();
        if (const OpinionSubject* s = m_model.subject()) {
            for (const OpinionUnitEntry& unit : s->units) {
                units->addItem(unit.unitName);
            }
        }
        units->setCurrentIndex(m_model.selectedUnit);
    }
    refresh();
}

// Brings the buttons and the grid in line with the model. The grid is refilled, so anything typed
// and not saved is lost: callers ask through leaveCheck() first, or, like Discard(), want exactly
// that.
void CViewPoint::refresh() {
    const OpinionSubject* s = m_model.subject();
    const bool hasUnits = s && !s->units.empty();
    // A subject without units can only show term-end sentences. The unit branch below indexes
    // s->units with selectedUnit, so the kind has to be settled before it.
    if (!hasUnits) {
        m_model.kind = kTermEndSentences;
    }
    const bool termEnd = m_model.kind == kTermEndSentences;
    checkKind();
    enableItem(kUnitCombo, !termEnd);
    enableItem(kUnitLabel, !termEnd);
    enableItem(kTermCombo, termEnd);
    enableItem(kTermLabel, termEnd);
    enableItem(kUnitKind, hasUnits);
    if (termEnd) {
        // A term without an entry or a test has no master sentences to go back to. The test is looked up at the
        // term's own position: a two-term class's per-term tests serve the first entries, while its halves' sentences
        // lie in the entries of 前期 and 後期.
        const int entry = m_model.GetTermPosition();
        enableItem(viewpointscreen::kResetButton,
                   s && entry >= 0 && entry < static_cast<int>(s->terms.size()) && !s->terms[entry].testCode.isEmpty());
    } else {
        enableItem(viewpointscreen::kResetButton, hasUnits && !s->units[m_model.selectedUnit].noMaster);
    }
    updateArrows();
    // Shown() may give null, which is displayed as an empty grid.
    const std::vector<OpinionSentence>* shown = m_model.Shown();
    fillGrid(shown ? *shown : std::vector<OpinionSentence>{});
}

void CViewPoint::checkKind() {
    const bool termEnd = m_model.kind == kTermEndSentences;
    if (auto* unitKind = itemAs<QAbstractButton>(kUnitKind)) {
        unitKind->setChecked(!termEnd);
    }
    if (auto* termKind = itemAs<QAbstractButton>(kTermKind)) {
        termKind->setChecked(termEnd);
    }
}

// The arrows stop at the ends of the list. With three units, position 0 enables only the next
// arrow and position 2 only the previous one, since 2 + 1 is not below 3.
void CViewPoint::updateArrows() {
    const OpinionSubject* s = m_model.subject();
    const bool units = m_model.kind == kUnitSentences && s && !s->units.empty();
    enableItem(kPreviousUnit, units && m_model.selectedUnit > 0);
    enableItem(kNextUnit, units && m_model.selectedUnit + 1 < static_cast<int>(s->units.size()));
}

// Shows the given sentences, which need not be the model's: Reset() passes master sentences, and
// the model keeps the saved ones for comparison. The locking and the buttons are set anew on each
// fill, because the subject may have changed.
void CViewPoint::fillGrid(const std::vector<OpinionSentence>& sentences) {
    m_grid.DeleteAllRows();
    for (const OpinionSentence& sentence : sentences) {
        // Taken before the cells are appended, so the count is the index of the row they are about
        // to form: 0 for the first sentence.
        const int row = m_grid.GetRowCount();
        m_grid.AddCell(viewpointscreen::kViewpointColumn, controls::kAppendPosition, viewpointscreen::kRowHeight,
                       m_model.ViewpointNameOf(sentence.viewpointCode), std::nullopt);
        m_grid.AddCell(kGradeColumn, controls::kAppendPosition, viewpointscreen::kRowHeight, sentence.letter,
                       std::nullopt);
        m_grid.AddCell(kSentenceColumn, controls::kAppendPosition, viewpointscreen::kRowHeight, sentence.text,
                       std::nullopt);
        // A letter without a colour of its own yields kKeepColor, and its cell is left as it is.
        const platform::paint::ColorRef colour = classdata::EvaluationMarkColour(sentence.letter);
        if (colour != controls::kKeepColor) {
            m_grid.SetCellColors(1, row, controls::kKeepColor, colour);
        }
    }
    const bool mine = editable();
    // Removes the lock for an assigned subject and adds it for another; the viewpoint and grade
    // columns keep the flags they were defined with.
    m_grid.SetColumnFlags(kSentenceColumn, controls::kCellLocked, mine ? controls::kFlagsClear : controls::kFlagsAdd);
    enableItem(viewpointscreen::kSaveButton, mine);
    enableItem(viewpointscreen::kCancelButton, mine);
    // Only switches the reset button off. Whether it may be on was decided in refresh(), which
    // therefore has to set the button before calling this method.
    if (!mine) {
        enableItem(viewpointscreen::kResetButton, false);
    }
    m_grid.RecalcExtent();
    m_grid.clearChangedCells();
    m_grid.Refresh(1);
    // Puts the selection on the first sentence; an empty grid has no row 0 to select.
    if (!sentences.empty()) {
        m_grid.ClearSelection();
        m_grid.SetCellSelection(kSentenceColumn, 0, 1, true);
    }
}

// Compares texts rather than the grid's own change marks, so an edit typed back to the old text is
// no change, while master sentences brought in by Reset() are one if they differ. Without a shown
// list there is nothing to compare and the answer is false.
bool CViewPoint::Changed() {
    const std::vector<OpinionSentence>* shown = m_model.Shown();
    const int rows = m_grid.GetRowCount();
    if (!shown) {
        return false;
    }
    // Master sentences can differ in number from the stored ones, which already counts as a
    // change. It also keeps the loop below within the shown list.
    if (rows != static_cast<int>(shown->size())) {
        return true;
    }
    // The cell is cut to kSentenceChars just as it would be on saving, so characters typed beyond
    // the limit of a full sentence do not count as an edit.
    for (int row = 0; row < rows; ++row) {
        if (platform::text::cutCharacters(m_grid.GetCellText(kSentenceColumn, row).value_or(QString()),
                                          kSentenceChars) != (*shown)[row].text) {
            return true;
        }
    }
    return false;
}

// Copies the grid's texts into the model and saves the shown unit or term. With force the save
// runs even if nothing differs; without it an unchanged grid returns true and nothing is written.
bool CViewPoint::applyGridAndSave(bool force) {
    // Must be asked before the texts are copied: afterwards grid and model agree and the edit
    // could no longer be seen.
    const bool changed = Changed();
    std::vector<OpinionSentence>* shown = m_model.Shown();
    if (!shown) {
        return true;
    }
    // A full copy, needed to undo the assignments below if the save fails.
    const std::vector<OpinionSentence> stored = *shown;
    for (int row = 0; row < m_grid.GetRowCount() && row < static_cast<int>(shown->size()); ++row) {
        (*shown)[row].text =
            platform::text::cutCharacters(m_grid.GetCellText(kSentenceColumn, row).value_or(QString()), kSentenceChars);
    }
    if (!force && !changed) {
        return true;
    }
    const bool saved = m_model.kind == kTermEndSentences ? m_model.SaveTermEndSentences() : m_model.SaveUnitSentences();
    // The save has told why it failed; the model goes back to what the class holds, so that the grid's texts stay
    // edits to be saved again.
    if (!saved) {
        *shown = stored;
    }
    return saved;
}

// Called before the selection or the screen changes. Yes saves, No goes on and leaves the edits to
// be overwritten by the next refresh(), and any other answer stays. No needs no undo, because the
// typed texts have not reached the model.
bool CViewPoint::leaveCheck() {
    if (Changed()) {
        switch (platform::ui::messageBox(this, viewPointText(screen::kEditedQuestion),
                                         viewPointText(common::kSaveCaption), MessageIcon::Question,
                                         MessageButtons::YesNoCancel)) {
            case platform::ui::IDYES:
                // A save that failed keeps the screen with its edits.
                if (!applyGridAndSave(true)) {
                    return false;
                }
                break;
            case platform::ui::IDNO:
                break;
            default:
                return false;
        }
    }
    // Hands the subject and term over to the class context. The positions come from the combos,
    // not from the model: when SelectSubject() runs, the combo already shows the new choice while
    // the model still holds the old one.
    if (classcontext::CClassContext* ctx = m_model.context()) {
        const int subject = comboIndex(viewpointscreen::kSubjectCombo);
        if (subject >= 0 && subject < static_cast<int>(m_model.subjects.size())) {
            ctx->SelectSubject(m_model.subjects[subject].subjectCode);
        }
        ctx->screen().setCurrentTermPosition(comboIndex(kTermCombo));
    }
    return true;
}

// Choosing the current subject again is ignored and asks nothing. If the user stays, the combo,
// which has already moved, is put back to the model's subject.
void CViewPoint::SelectSubject(int position) {
    if (position == m_model.selectedSubject) {
        return;
    }
    if (!leaveCheck()) {
        setCombo(viewpointscreen::kSubjectCombo, m_model.selectedSubject);
        return;
    }
    m_model.SelectSubject(position);
    // The kind is taken from the button, so the one on screen carries over to the new subject;
    // refresh() changes it to term-end if that subject has no units.
    const auto* unitKind = itemAs<QAbstractButton>(kUnitKind);
    m_model.kind = unitKind && unitKind->isChecked() ? kUnitSentences : kTermEndSentences;
    // The term on screen carries over as well, so the new subject opens at the same term.
    if (m_model.kind == kTermEndSentences) {
        m_model.SelectTerm(comboIndex(kTermCombo));
    }
    fillUnits();
}

void CViewPoint::SelectUnit(int position) {
    if (leaveCheck()) {
        m_model.SelectUnit(position);
        refresh();
    }
    // Runs whether or not the user stayed: after a refusal it puts the unit back, and otherwise it
    // shows the positions the model has taken.
    setCombo(kUnitCombo, m_model.selectedUnit);
    setCombo(kTermCombo, m_model.GetTermPosition());
}

void CViewPoint::SelectTerm(int position) {
    if (leaveCheck()) {
        m_model.SelectTerm(position);
        refresh();
    }
    setCombo(kTermCombo, m_model.GetTermPosition());
}

// Unlike SelectSubject(), this has no early return, so a click on the kind already shown also asks
// about edits and redraws the grid.
void CViewPoint::ChooseKind(int kind) {
    if (!leaveCheck()) {
        // The kind goes back; the grid keeps what was typed, still to be saved.
        checkKind();
        return;
    }
    m_model.RememberKind(kind);
    refresh();
}

// Puts the master sentences into the grid only. The model keeps the saved ones, so Save()
// afterwards finds a difference to write and Discard() can still go back.
void CViewPoint::Reset() {
    const OpinionSubject* s = m_model.subject();
    classcontext::CClassContext* ctx = m_model.context();
    app::CMainFrame* frame = app::GetMainFrame();
    if (!s || !ctx || !frame) {
        return;
    }
    QString question;
    if (m_model.kind == kTermEndSentences) {
        const int position = m_model.GetTermPosition();
        const auto& terms = ctx->screen().termSelection;
        question = s->name + viewPointText(kTermSeparator) +
                   (position < static_cast<int>(terms.size()) ? terms[position].termName : QString()) +
                   viewPointText(viewpointscreen::kResetQuestion);
    } else {
        question = (s->units.empty() ? viewPointText(kNoUnitName) : s->units[m_model.selectedUnit].unitName) +
                   viewPointText(viewpointscreen::kResetQuestion);
    }
    if (platform::ui::messageBox(this, question, viewPointText(common::kResetCaption), MessageIcon::Question,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    frame->RunSaveAnimation(viewPointText(kLoadingText));
    // A list apart from the model, so a read that throws halfway leaves the model's sentences
    // untouched.
    std::vector<OpinionSentence> initial;
    try {
        // The combo's position is not always the entry that holds the sentences, as in a two-term
        // class, so TermEntryOfPosition() translates it for the read.
        if (m_model.kind == kTermEndSentences) {
            frame->ViewPointData().ReadTermEndMasterSentences(*ctx, initial, *s,
                                                              m_model.TermEntryOfPosition(m_model.GetTermPosition()));
        } else {
            frame->ViewPointData().ReadUnitMasterSentences(*ctx, m_model.selectedUnit, *s, initial);
        }
    } catch (const store::CExceptionAppDb&) {
        // logout() clears the subjects, so nothing obtained from the model may be used after it
        // and the method returns at once.
        logout();
        return;
    }
    fillGrid(initial);
}

// An unchanged grid is not written and still counts as saved; the animation runs in both cases.
bool CViewPoint::Save() {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->RunSaveAnimation();
    }
    return applyGridAndSave(false);
}

// Asks only if something would be lost. The stored texts come back through refresh(), since the
// model never took the edits.
void CViewPoint::Discard() {
    if (Changed() &&
        platform::ui::messageBox(this, viewPointText(screen::kDiscardQuestion), viewPointText(common::kCancelCaption),
                                 MessageIcon::Question, MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    refresh();
}

void CViewPoint::logout() {
    // Nothing is left to ask about when the logout asks this screen.
    m_model.subjects.clear();
    m_grid.DeleteAllRows();
    app::EndSession(false, viewPointText(kMasterUnreadable));
}

void CViewPoint::onCommand(int id, int code) {
    switch (id) {
        case viewpointscreen::kSubjectCombo:
        case kUnitCombo:
        case kTermCombo:
            if (code == platform::ui::CBN_SELCHANGE) {
                const int index = comboIndex(id);
                id == viewpointscreen::kSubjectCombo ? SelectSubject(index)
                : id == kUnitCombo                   ? SelectUnit(index)
                                                     : SelectTerm(index);
            }
            break;
        case kUnitKind:
        case kTermKind:
            ChooseKind(id == kUnitKind ? kUnitSentences : kTermEndSentences);
            break;
        case kPreviousUnit:
        case kNextUnit:
            // A std::clamp with an upper bound below the lower one is undefined, so an empty list,
            // whose bound would be -1, is ruled out first. With three units, next at position 2
            // gives 3 and is clamped to 2.
            if (const OpinionSubject* s = m_model.subject(); s && !s->units.empty()) {
                const int next = std::clamp(m_model.selectedUnit + (id == kNextUnit ? 1 : -1), 0,
                                            static_cast<int>(s->units.size()) - 1);
                // The combo moves first, as it would on a choice by hand; SelectUnit() puts it
                // back if the user stays.
                setCombo(kUnitCombo, next);
                SelectUnit(next);
            }
            break;
        case viewpointscreen::kResetButton:
            Reset();
            break;
        case viewpointscreen::kSaveButton:
            Save();
            break;
        case viewpointscreen::kCancelButton:
            Discard();
            break;
        default:
            Dialog::onCommand(id, code);
    }
}

long CViewPoint::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_INIT:
            initialise();
            return 1;
        case app::WM_SCREEN_MAYCLOSE: {
            // A screen that never finished loading has no edits to ask about and must not write
            // its combo positions to the class.
            if (!m_initialised) {
                return app::kScreenMayClose;
            }
            const bool leave = leaveCheck();
            // Comes after leaveCheck(), which stores the term combo's position. A position past
            // the end of the term list falls back to the first term: with three terms, 3 becomes
            // 0.
            if (classcontext::CClassContext* ctx = m_model.context();
                ctx && ctx->screen().currentTermPosition() >= static_cast<int>(ctx->screen().termSelection.size())) {
                ctx->screen().setCurrentTermPosition(0);
            }
            return leave ? app::kScreenMayClose : -1;
        }
        case app::WM_SCREEN_SHOWN:
            updateArrows();
            return 1;
        default:
            return Dialog::onMessage(message, payload);
    }
}

// The dialog paints first so that the band and lines lie on top. The 2-pixel pen draws the stepped
// outline, each line with its own MoveTo.
void CViewPoint::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    platform::paint::PaintContext pc(*this, event);
    pc.FillSolidRect(kBand, kBandColour);
    pc.OpenPen(platform::paint::kCosmeticPen, viewpointscreen::kBlack, 2, platform::paint::PS_SOLID);
    pc.MoveTo(kFrameLeft, kFrameTop);
    pc.LineTo(kBandRight, kFrameTop);
    pc.MoveTo(kFrameLeft, kFrameTop);
    pc.LineTo(kFrameLeft, kFrameBottom);
    pc.MoveTo(kFrameLeft, kFrameBottom);
    pc.LineTo(kFrameRight, kFrameBottom);
    pc.MoveTo(kFrameRight, kBandBottom);
    pc.LineTo(kFrameRight, kFrameBottom);
    pc.MoveTo(kBandRight, kBandBottom);
    pc.LineTo(kFrameRight, kBandBottom);
    pc.MoveTo(kBandRight, kFrameTop);
    pc.LineTo(kBandRight, kBandBottom);
    pc.ClosePen();
    // The thinner pen draws the lines inside the band: the two separators and the edge between
    // headings and grid.
    pc.OpenPen(platform::paint::kCosmeticPen, viewpointscreen::kBlack, 1, platform::paint::PS_SOLID);
    for (const int x : kSeparators) {
        pc.MoveTo(x, kFrameTop);
        pc.LineTo(x, kBandBottom);
    }
    pc.MoveTo(kFrameLeft, kBandBottom);
    pc.LineTo(kBandRight, kBandBottom);
    pc.ClosePen();
}

}  // namespace settings
