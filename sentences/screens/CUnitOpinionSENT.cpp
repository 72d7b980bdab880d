/*
 * Edits a pupil's two sentences for one unit, the two-example and the one-example text, each with
 * a lock and a regenerate button. m_stored holds the saved sentences and m_standard the generated
 * ones, both for one term and pupil. The class context holds the current subject and unit index;
 * changing subject or unit updates it after ConfirmSave, and LoadPupil then reads it back to find
 * the unit and fill the fields. Derived editors supply other control ids, unit lists and further
 * sentences through the virtual methods. m_dirty records which sentences have changed.
 */
#include "sentences/screens/CUnitOpinionSENT.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/LockedLabel.h"
#include "app/ScreenColours.h"
#include "app/SentenceEditorOwner.h"
#include "classcontext/CClassContext.h"
#include "controls/CExStatic.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/ImageCache.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "sentences/SentenceText.h"
#include "sentences/screens/SentenceEditLimit.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "subjectdata/choice/IndRepChoiceControls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QPlainTextEdit>

namespace sentences::screens {

namespace {

constexpr int kProgramIcon = 102;
// The subject for which ShowsAlternate can choose the other language variant.
constexpr int kJapaneseSubject = 10;

}  // namespace

CUnitOpinionSENT::CUnitOpinionSENT(QWidget* parent, int pupilId, classcontext::CClassContext& context,
                                   app::SentenceEditorOwner* owner)
    : CUnitOpinionSENT(kUnitEditorIds, parent, pupilId, context, owner) {}

// The ids decide the dialog template and the controls the shared code works on, so a derived
// editor can pass a table for a dialog of its own.
CUnitOpinionSENT::CUnitOpinionSENT(const UnitSentenceEditorIds& ids, QWidget* parent, int pupilId,
                                   classcontext::CClassContext& context, app::SentenceEditorOwner* owner)
    : CChildSelectBaseDlg(ids.templateId, platform::ui::WindowKind::Dialog, parent, pupilId, &context),
      m_ids(ids),
      m_context(context),
      m_owner(owner),
      m_utility(context),
      m_stored(&context),
      m_standard(&context) {
    // Both objects keep the two 国語 variants apart: the editor shows the one the class uses.
    m_stored.languageVariant = true;
    m_standard.languageVariant = true;
}

CUnitOpinionSENT::~CUnitOpinionSENT() {
    Progress(0, nullptr);
}

bool CUnitOpinionSENT::onInitDialog() {
    if (!CChildSelectBaseDlg::onInitDialog()) {
        return false;
    }
    std::vector<app::ControlFont> fonts;
    for (const int id : m_ids.labels) {
        fonts.push_back({id, kLabelFont});
    }
    for (const int id : {m_ids.subjectCombo, m_ids.unitCombo, m_ids.twoExamples.edit, m_ids.oneExample.edit}) {
        fonts.push_back({id, kTextFont});
    }
    app::ApplyControlFonts(*this, fonts);
    setWindowIcon(QIcon(platform::paint::pictureResourcePath(kProgramIcon)));
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);

    if (auto* subjects = itemAs<QComboBox>(m_ids.subjectCombo)) {
        subjectdata::FillSubjectCombo(m_utility, *subjects);
        // The positions of both combos are remembered, as their change handlers compare with them
        // and return to them on cancel.
        m_subjectIndex = subjects->currentIndex();
    }
    m_subjectCode = m_context.screen().currentSubjectCode;
    if (auto* units = itemAs<QComboBox>(m_ids.unitCombo)) {
        ListUnits(*units);
        m_unitIndex = units->currentIndex();
    }
    for (const int edit : {m_ids.twoExamples.edit, m_ids.oneExample.edit}) {
        limitEdit(edit);
    }
    // Started after the combos are filled and the fields limited. UpdateUnitButtons also depends
    // on the unit combo's contents.
    if (!StartSelector(m_ids.base)) {
        return false;
    }
    UpdateUnitButtons();
    return true;
}

void CUnitOpinionSENT::limitEdit(int editId) {
    if (auto* edit = itemAs<QPlainTextEdit>(editId)) {
        HoldToSentenceLength(*edit);
    }
}

// ListUnits and ListedUnits form a pair: an index in the combo is used as an index into the list,
// so an override has to keep both in the same order.
void CUnitOpinionSENT::ListUnits(QComboBox& combo) {
    subjectdata::FillUnitCombo(m_utility, combo);
}

classcontext::CUnitList::Units CUnitOpinionSENT::ListedUnits() const {
    classcontext::CUnitList::Units units;
    m_context.units().GetTalliedUnits(units, m_context.screen().currentSubjectCode);
    return units;
}

// A unit carries a period for each division of the year. For two terms the first field counts; any
// other division uses the three-term period.
int CUnitOpinionSENT::TermOfUnit(const classcontext::_stClassUnit& unit) const {
    return m_context.screen().classSetting.termDivision == store::classxml::kTwoTerms ? unit.twoTermPeriod
                                                                                      : unit.threeTermPeriod;
}

bool CUnitOpinionSENT::ShowsAlternate() const {
    return m_subjectCode == kJapaneseSubject && !m_utility.IsLanguageMerged();
}

void CUnitOpinionSENT::Progress(int percent, const char16_t* text) const {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        // No text: the display is cleared.
        frame->ShowProgress(percent, text ? QString::fromUtf16(text) : QString());
    }
}

void CUnitOpinionSENT::ShowText(int editId, const QString& text) {
    if (auto* edit = itemAs<QPlainTextEdit>(editId)) {
        // setPlainText triggers a change notice, and the flag tells onCommand that it comes from
        // the program and not from typing. Code that shows a new text as an edit therefore sets
        // its dirty bit itself.
        m_showing = true;
        edit->setPlainText(EditTextOf(text));
        m_showing = false;
    }
}

QString CUnitOpinionSENT::EditedText(int editId) const {
    const auto* edit = itemAs<QPlainTextEdit>(editId);
    return edit ? StoredTextOf(edit->toPlainText()) : QString();
}

bool CUnitOpinionSENT::IsBoxChecked(int id) const {
    const auto* box = itemAs<QCheckBox>(id);
    return box && box->isChecked();
}

void CUnitOpinionSENT::SetBoxChecked(int id, bool checked) {
    if (auto* box = itemAs<QCheckBox>(id)) {
        box->setChecked(checked);
    }
}

// Switches all controls at once without regard to single locks. LoadPupil calls it first and lets
// ApplyLockRule tighten each sentence afterwards, so the reverse order would lose the locks.
void CUnitOpinionSENT::SetReadOnly(bool readOnly) {
    for (const SentenceControlIds& s : {m_ids.twoExamples, m_ids.oneExample}) {
        enableItem(s.regenerate, !readOnly);
        enableItem(s.lock, !readOnly);
        if (auto* edit = itemAs<QPlainTextEdit>(s.edit)) {
            edit->setReadOnly(readOnly);
        }
    }
    enableItem(m_ids.base.saveAndCloseButton, !readOnly);
    enableItem(m_ids.base.saveButton, !readOnly);
}

// Under external work an unlocked sentence is shown ticked as well, with its box disabled. That
// tick is not stored, because Save returns before reading the boxes.
void CUnitOpinionSENT::ApplyLockRule(const SentenceControlIds& ids, bool locked) {
    const bool readOnly = locked || m_externalWork;
    SetBoxChecked(ids.lock, readOnly);
    enableItem(ids.regenerate, !readOnly);
    if (auto* edit = itemAs<QPlainTextEdit>(ids.edit)) {
        edit->setReadOnly(readOnly);
    }
    if (m_externalWork) {
        enableItem(ids.lock, false);
    }
}

// With three units, index 0 enables just the next button, index 1 both and index 2 just the
// previous one. An empty or missing combo disables both.
void CUnitOpinionSENT::UpdateUnitButtons() {
    const auto* units = itemAs<QComboBox>(m_ids.unitCombo);
    const int count = units ? units->count() : 0;
    const int current = units ? units->currentIndex() : -1;
    enableItem(m_ids.prevUnit, count > 0 && current > 0);
    enableItem(m_ids.nextUnit, count > 0 && current < count - 1);
}

records::_stUnitReportUnit* CUnitOpinionSENT::storedEntry() {
    return m_unit ? m_stored.FindUnit(m_subjectCode, m_unit->unitCode) : nullptr;
}

// Shows the unit the context points to for the current pupil. The fields are emptied first, so
// they stay empty if there is no unit or no stored entry.
void CUnitOpinionSENT::LoadPupil() {
    Progress(20, kLoadingText);
    ShowText(m_ids.twoExamples.edit, {});
    ShowText(m_ids.oneExample.edit, {});
    ClearExtra();

    m_subjectCode = m_context.screen().currentSubjectCode;
    auto* label = dynamic_cast<controls::CExStatic*>(item(kExternalWorkLabel));
    m_externalWork = label && app::PaintLockedControl(*label, m_subjectCode);
    SetReadOnly(m_externalWork);

    const classcontext::CUnitList::Units units = ListedUnits();
    const int index = m_context.screen().values.Number(classcontext::kRowCurrentUnitIndex);
    // An index outside the list, as with a subject that has no units, gives no unit; the editor
    // then becomes read-only and Save has nothing to write.
    m_unit = index >= 0 && index < static_cast<int>(units.size()) ? units[static_cast<size_t>(index)] : nullptr;
    UpdateUnitButtons();
    if (!m_unit) {
        SetReadOnly(true);
        SetBoxChecked(m_ids.twoExamples.lock, false);
        SetBoxChecked(m_ids.oneExample.lock, false);
        ClearExtra();
        m_dirty = 0;
        Progress(100, kLoadingText);
        return;
    }

    Progress(40, kLoadingText);
    const int term = TermOfUnit(*m_unit);
    // The unit entries belong to one term. New ones come without this pupil's sentences, so a
    // change of term also forces the sentences to be read.
    if (term != m_loadedTerm) {
        m_stored.LoadUnits(term, nullptr, false);
        m_standard.LoadUnits(term, nullptr, false);
        m_loadedTerm = term;
        m_reload = true;
    }
    // The objects hold one pupil's sentences: another pupil is read whatever a subject or unit change asked, as a
    // pupil chosen while a subject without units was shown has not been read yet.
    if (currentPupilId() != m_loadedPupil) {
        m_reload = true;
    }
    // Skipped when a subject or unit change stays within the same term and pupil, as the sentences
    // in memory cover it. If the first read fails the second is not tried, and m_loadedPupil keeps
    // its old value.
    if (m_reload && (!m_stored.LoadUnitOpinions(term, currentPupilId()) ||
                     !m_standard.LoadStandardOpinions(term, currentPupilId()))) {
        throw store::CExceptionAppDb{};
    }
    m_loadedPupil = currentPupilId();

    Progress(80, kLoadingText);
    if (const records::_stUnitReportUnit* entry = storedEntry()) {
        const bool merged = !ShowsAlternate();
        ShowText(m_ids.twoExamples.edit, records::ShownUnitOpinion(*entry, true, merged));
        ShowText(m_ids.oneExample.edit, records::ShownUnitOpinion(*entry, false, merged));
        ApplyLockRule(m_ids.twoExamples, entry->twoExamplesLocked);
        ApplyLockRule(m_ids.oneExample, entry->oneExampleLocked);
        ShowExtra();
    }
    // Cleared after the texts and locks are shown, so the loaded state is the starting point for
    // changes.
    m_dirty = 0;
    // The request to skip reading holds for a single load; the next one reads again unless its
    // caller says otherwise.
    m_reload = true;
    Progress(100, kLoadingText);
}

void CUnitOpinionSENT::Regenerate(bool twoExamples) {
    const SentenceControlIds& s = twoExamples ? m_ids.twoExamples : m_ids.oneExample;
    ShowText(s.edit, {});
    // Set by hand since ShowText hides the change notice, and before the lookup: with no standard
    // entry the field stays empty and counts as changed.
    m_dirty |= twoExamples ? kTwoChanged : kOneChanged;
    const records::_stUnitReportUnit* entry = m_unit ? m_standard.FindUnit(m_subjectCode, m_unit->unitCode) : nullptr;
    if (!entry) {
        return;
    }
    ShowText(s.edit, records::ShownUnitOpinion(*entry, twoExamples, !ShowsAlternate()));
}

void CUnitOpinionSENT::LockClicked(bool twoExamples) {
    const SentenceControlIds& s = twoExamples ? m_ids.twoExamples : m_ids.oneExample;
    m_dirty |= twoExamples ? kTwoChanged : kOneChanged;
    ApplyLockRule(s, IsBoxChecked(s.lock));
}

bool CUnitOpinionSENT::Save() {
    // With no unit or under external work there is nothing to write, and this counts as success.
    if (!m_unit || m_externalWork) {
        return true;
    }
    Progress(30, kSavingText);
    const auto sentence = [&](const SentenceControlIds& s) {
        return UnitSentence{currentPupilId(), m_unit->unitCode, m_unit->subjectCode, EditedText(s.edit),
                            IsBoxChecked(s.lock)};
    };
    SentenceSave save;
    if (m_dirty & kTwoChanged) {
        save.twoExamples = sentence(m_ids.twoExamples);
    }
    save.oneExample = sentence(m_ids.oneExample);
    // Lets a derived editor add its own sentence, so that one SaveSentences call stores them
    // together.
    AddToSave(save);
    if (!SaveSentences(m_context.archivePath(), save)) {
        Progress(0, nullptr);
        return false;
    }
    Progress(60, kSavingText);
    // The shown texts and the stored entry agree again: the next subject or unit shows without a reload.
    if (records::_stUnitReportUnit* entry = storedEntry()) {
        if (save.twoExamples) {
            // Both variants of the entry take the text, so the merged and the alternate display
            // agree with the field.
            entry->twoExamples = entry->twoExamples2 = save.twoExamples->text;
            entry->twoExamplesLocked = save.twoExamples->locked;
        }
        entry->oneExample = entry->oneExample2 = save.oneExample->text;
        entry->oneExampleLocked = save.oneExample->locked;
    }
    // Has to run before m_dirty is cleared, as overrides look at the flags to see what was saved.
    AfterSave();
    m_dirty = 0;
    m_saved = true;
    if (m_owner) {
        m_owner->SentencesSaved();
    }
    Progress(100, kSavingText);
    return true;
}

void CUnitOpinionSENT::Close() {
    // The calling view follows the editor's subject.
    if (m_subjectCode >= 0) {
        m_context.SelectSubject(m_subjectCode);
    }
    CChildSelectBaseDlg::Close();
}

// Close() may leave the dialog open; if it is still visible, the event is ignored so that Qt does
// not close the window.
void CUnitOpinionSENT::closeEvent(QCloseEvent* event) {
    Close();
    if (isVisible()) {
        event->ignore();
    }
}

void CUnitOpinionSENT::SubjectChanged() {
    auto* subjects = itemAs<QComboBox>(m_ids.subjectCombo);
    if (!subjects || subjects->currentIndex() == m_subjectIndex) {
        return;
    }
    // Asked before any state moves, because Save writes the fields under m_unit, which still is
    // the unit shown.
    if (ConfirmSave() == platform::ui::IDCANCEL) {
        subjects->setCurrentIndex(m_subjectIndex);
        return;
    }
    m_subjectIndex = subjects->currentIndex();
    m_utility.SelectSubject(m_subjectIndex);
    // The unit list depends on the subject just selected, and LoadPupil sets the unit buttons from
    // the refilled combo.
    RefillUnits();
    // The sentences in memory are kept by term and pupil and looked up by subject and unit, so
    // another subject needs no new read.
    m_reload = false;
    LoadPupil();
}

void CUnitOpinionSENT::RefillUnits() {
    if (auto* units = itemAs<QComboBox>(m_ids.unitCombo)) {
        units->clear();
        ListUnits(*units);
        m_unitIndex = units->currentIndex();
    }
}

// Serves the combo and the two buttons. From the combo the new item is already selected; from a
// button it is not, so the index is set here once the save question is settled.
void CUnitOpinionSENT::UnitChanged(int index) {
    auto* units = itemAs<QComboBox>(m_ids.unitCombo);
    if (!units || index == m_unitIndex || index < 0 || index >= units->count()) {
        if (units) {
            units->setCurrentIndex(m_unitIndex);
        }
        return;
    }
    if (ConfirmSave() == platform::ui::IDCANCEL) {
        units->setCurrentIndex(m_unitIndex);
        return;
    }
    units->setCurrentIndex(index);
    m_unitIndex = index;
    // LoadPupil finds its unit through this number, so it has to be stored before the load.
    m_context.screen().values.SetNumber(classcontext::kRowCurrentUnitIndex, index);
    const classcontext::CUnitList::Units listed = ListedUnits();
    if (index < static_cast<int>(listed.size())) {
        m_context.SetCurrentUnitCode(listed[static_cast<size_t>(index)]->unitCode);
    }
    m_reload = false;
    LoadPupil();
}

void CUnitOpinionSENT::onCommand(int id, int code) {
    using platform::ui::BN_CLICKED;
    if (!isLoaded()) {
        CChildSelectBaseDlg::onCommand(id, code);
        return;
    }
    if (code == platform::ui::EN_CHANGE) {
        if (!m_showing && id == m_ids.twoExamples.edit) {
            m_dirty |= kTwoChanged;
        } else if (!m_showing && id == m_ids.oneExample.edit) {
            m_dirty |= kOneChanged;
        }
        // Returns for every change notice, also from fields unknown here, so a derived editor has
        // to handle its own before passing commands on.
        return;
    }
    if (code == platform::ui::CBN_SELCHANGE && id == m_ids.subjectCombo) {
        SubjectChanged();
        return;
    }
    if (code == platform::ui::CBN_SELCHANGE && id == m_ids.unitCombo) {
        const auto* units = itemAs<QComboBox>(m_ids.unitCombo);
        UnitChanged(units ? units->currentIndex() : -1);
        return;
    }
    if (code == BN_CLICKED) {
        if (id == m_ids.prevUnit) {
            // At the first unit max(0, -1) gives 0, the current index, and UnitChanged does
            // nothing.
            UnitChanged(std::max(0, m_unitIndex - 1));
            return;
        }
        if (id == m_ids.nextUnit) {
            const auto* units = itemAs<QComboBox>(m_ids.unitCombo);
            // With three units and index 2 this gives min(2, 3) = 2, so the last unit stays.
            UnitChanged(std::min(units ? units->count() - 1 : 0, m_unitIndex + 1));
            return;
        }
        if (id == m_ids.twoExamples.regenerate || id == m_ids.oneExample.regenerate) {
            Regenerate(id == m_ids.twoExamples.regenerate);
            return;
        }
        if (id == m_ids.twoExamples.lock || id == m_ids.oneExample.lock) {
            LockClicked(id == m_ids.twoExamples.lock);
            return;
        }
    }
    CChildSelectBaseDlg::onCommand(id, code);
}

}  // namespace sentences::screens
