/*
 * Extends the per-unit sentence editor with a choice of term and one overall sentence per pupil,
 * subject and term. The base class drives the work: its load calls ClearExtra and ShowExtra, its
 * save calls AddToSave and then AfterSave, and the overrides here fit the overall sentence into
 * those steps. The chosen term is kept in the class context, where the unit list, the load and the
 * save read it. Edits, lock clicks and regeneration mark the sentence with kOverallChanged in the
 * dirty flags shared with the base.
 */
#include "sentences/screens/CIndRepMiniRepSentence.h"

#include "app/ControlFonts.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "sentences/screens/SentenceEditLimit.h"
#include "subjectdata/choice/IndRepChoiceControls.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace sentences::screens {

CIndRepMiniRepSentence::CIndRepMiniRepSentence(QWidget* parent, int pupilId, classcontext::CClassContext& context,
                                               app::SentenceEditorOwner* owner)
    : CUnitOpinionSENT(kMiniReportEditorIds, parent, pupilId, context, owner), m_opinions(context) {}

CIndRepMiniRepSentence::~CIndRepMiniRepSentence() = default;

// The order matters: the opinion store is loaded from m_results, so the results have to be current
// first.
void CIndRepMiniRepSentence::LoadOpinions() {
    m_results.Load(&context());
    m_opinions.Load(&m_results);
}

// Opinions and period combo are prepared before the base runs, because the base lists the units
// through ListUnits and starts the pupil selector, and showing a pupil reads m_opinions.
bool CIndRepMiniRepSentence::onInitDialog() {
    LoadOpinions();
    app::ApplyControlFonts(*this, {{kMiniReportPeriodCombo, kTextFont}, {kOverallSentenceIds.edit, kTextFont}});
    if (auto* periods = itemAs<QComboBox>(kMiniReportPeriodCombo)) {
        subjectdata::FillTermCombo(utility(), *periods);
        m_termIndex = periods->currentIndex();
    }
    if (auto* edit = itemAs<QPlainTextEdit>(kOverallSentenceIds.edit)) {
        HoldToSentenceLength(*edit);
    }
    return CUnitOpinionSENT::onInitDialog();
}

void CIndRepMiniRepSentence::ListUnits(QComboBox& combo) {
    subjectdata::FillTermUnitCombo(utility(), combo);
}

// Has to name the same units in the same order as ListUnits, as the base uses the combo's index to
// pick from this list.
classcontext::CUnitList::Units CIndRepMiniRepSentence::ListedUnits() const {
    classcontext::CUnitList::Units units;
    context().units().GetTalliedUnitsOfPeriod(units, context().screen().currentSubjectCode,
                                              context().CurrentTermCode());
    return units;
}

// The listed units all belong to the chosen term, so the unit itself need not be asked.
int CIndRepMiniRepSentence::TermOfUnit(const classcontext::_stClassUnit&) const {
    return context().CurrentTermCode();
}

void CIndRepMiniRepSentence::SetReadOnly(bool readOnly) {
    CUnitOpinionSENT::SetReadOnly(readOnly);
    enableItem(kOverallSentenceIds.regenerate, !readOnly);
    enableItem(kOverallSentenceIds.lock, !readOnly);
    if (auto* edit = itemAs<QPlainTextEdit>(kOverallSentenceIds.edit)) {
        edit->setReadOnly(readOnly);
    }
}

void CIndRepMiniRepSentence::ClearExtra() {
    ShowText(kOverallSentenceIds.edit, {});
    // With no unit to show, the base's load calls this a second time after dropping its unit; that
    // call unticks the lock.
    if (!currentUnit()) {
        SetBoxChecked(kOverallSentenceIds.lock, false);
    }
}

void CIndRepMiniRepSentence::ShowExtra() {
    bool locked = false;
    const QString text = m_opinions.GetOpinion(currentPupilId(), context().CurrentTermCode(), subjectCode(), &locked);
    ShowText(kOverallSentenceIds.edit, text);
    // Has to follow the base's SetReadOnly, which treats the field by external work alone; this
    // adds the sentence's own lock.
    ApplyLockRule(kOverallSentenceIds, locked);
}

void CIndRepMiniRepSentence::RegenerateOverall() {
    ShowText(kOverallSentenceIds.edit, {});
    // Set by hand, because ShowText raises the showing flag and onCommand ignores the field's
    // change notice meanwhile.
    dirty() |= kOverallChanged;
    ShowText(kOverallSentenceIds.edit,
             m_opinions.MakeStandardOpinion(currentPupilId(), context().CurrentTermCode(), subjectCode()));
}

void CIndRepMiniRepSentence::AddToSave(SentenceSave& save) {
    if (dirty() & kOverallChanged) {
        save.overall = OverallSentence{currentPupilId(), subjectCode(), context().CurrentTermCode(),
                                       EditedText(kOverallSentenceIds.edit), IsBoxChecked(kOverallSentenceIds.lock)};
    }
}

// Reads the store again so that the next ShowExtra finds the text just saved. It relies on the
// base clearing the dirty flags after this call.
void CIndRepMiniRepSentence::AfterSave() {
    if (dirty() & kOverallChanged) {
        LoadOpinions();
    }
}

void CIndRepMiniRepSentence::PeriodChanged() {
    auto* periods = itemAs<QComboBox>(kMiniReportPeriodCombo);
    if (!periods || periods->currentIndex() == m_termIndex) {
        return;
    }
    // Asked while the context still holds the old term, since AddToSave files the sentence under
    // CurrentTermCode().
    if (ConfirmSave() == platform::ui::IDCANCEL) {
        periods->setCurrentIndex(m_termIndex);
        return;
    }
    m_termIndex = periods->currentIndex();
    context().screen().setCurrentTermPosition(m_termIndex);
    // The old index belongs to the former term's list, so the new term starts at its first unit.
    // This and the term position have to be set before RefillUnits and LoadPupil read them.
    context().screen().values.SetNumber(classcontext::kRowCurrentUnitIndex, 0);
    RefillUnits();
    RequestReload();
    LoadPupil();
}

void CIndRepMiniRepSentence::onCommand(int id, int code) {
    if (isLoaded()) {
        if (id == kMiniReportPeriodCombo && code == platform::ui::CBN_SELCHANGE) {
            PeriodChanged();
            return;
        }
        // Handled here because the base returns on every EN_CHANGE once loaded and knows just its
        // own two fields.
        if (id == kOverallSentenceIds.edit && code == platform::ui::EN_CHANGE) {
            if (!showing()) {
                dirty() |= kOverallChanged;
            }
            return;
        }
        if (code == platform::ui::BN_CLICKED && id == kOverallSentenceIds.lock) {
            dirty() |= kOverallChanged;
            ApplyLockRule(kOverallSentenceIds, IsBoxChecked(kOverallSentenceIds.lock));
            return;
        }
        if (code == platform::ui::BN_CLICKED && id == kOverallSentenceIds.regenerate) {
            RegenerateOverall();
            return;
        }
    }
    CUnitOpinionSENT::onCommand(id, code);
}

}  // namespace sentences::screens
