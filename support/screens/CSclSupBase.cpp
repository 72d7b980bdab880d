/*
 * Holds what a pupil list needs to show either the current term or all terms: the term in use, the
 * display mode and the conversion between pupils and grid rows. ReadTerms and ReadDisplayMode must
 * run before rows are converted, since the conversion uses their results. A change of mode is
 * stored in the screen settings and has the grid rebuilt.
 */
#include "support/screens/CSclSupBase.h"

#include "classcontext/CClassContext.h"
#include "store/ClassValues.h"
#include "support/PupilOpinions.h"
#include "support/screens/SupportScreenIds.h"

#include <QAbstractButton>

namespace support::screens {

using namespace opinion;

namespace {
// The screen settings' row of the opinion list's display mode.
constexpr int kRowDisplayMode = 196;
using store::classxml::kThreeTermsFirstCode;
using store::classxml::kTwoTerms;
using store::classxml::kTwoTermsFirstCode;
}  // namespace

CSclSupBase::CSclSupBase(int dialogId, classcontext::CClassContext& context, QWidget* parent)
    : Dialog(dialogId, platform::ui::WindowKind::Screen, parent), m_context(context) {}

void CSclSupBase::ReadTerms() {
    m_terms = m_context.screen().header.termDivision == kTwoTerms ? 2 : 3;
    // A term remembered from another term division (a class that had three terms and has two halves now) is no
    // term of the class: the list opens on the first, as every screen does.
    const int position = m_context.screen().currentTermPosition();
    if (position < 0 || position >= m_terms) {
        m_context.screen().setCurrentTermPosition(0);
    }
    // Read after the position has been corrected, so that the code belongs to a term the class
    // has.
    m_termCode = CurrentOpinionTermCode(m_context);
}

int CSclSupBase::termPosition() const {
    return m_termCode - (m_terms == kTwoTerms ? kTwoTermsFirstCode : kThreeTermsFirstCode);
}

// With all terms shown, each pupil takes m_terms rows in succession. For three terms, pupil 4 at
// term position 1 is in row 4 * 3 + 1 = 13, and PupilOfRow gets back 13 / 3 = 4.
int CSclSupBase::CurrentTermRow(int pupil) const {
    return m_displayMode == kAllTermsMode ? pupil * m_terms + termPosition() : pupil;
}

int CSclSupBase::PupilOfRow(int row) const {
    return m_displayMode == kAllTermsMode ? row / m_terms : row;
}

void CSclSupBase::ReadDisplayMode() {
    // Any stored value other than the all-terms mode counts as this term only.
    m_displayMode = m_context.screen().values.Number(kRowDisplayMode) == kAllTermsMode ? kAllTermsMode : kThisTermMode;
}

void CSclSupBase::ShowDisplayMode() {
    if (auto* button = itemAs<QAbstractButton>(opinion::kThisTerm)) {
        button->setChecked(m_displayMode == kThisTermMode);
    }
    if (auto* button = itemAs<QAbstractButton>(opinion::kAllTerms)) {
        button->setChecked(m_displayMode == kAllTermsMode);
    }
    showItem(opinion::kTermHeading, m_displayMode == kAllTermsMode);
}

void CSclSupBase::OnDisplayModeChanged(int clicked) {
    const int chosen = clicked == opinion::kAllTerms ? kAllTermsMode : kThisTermMode;
    if (chosen == m_displayMode) {
        // A click on the mode already shown may have changed the button's check mark, so the
        // buttons are set again without a rebuild.
        ShowDisplayMode();
        return;
    }
    const int previous = m_displayMode;
    m_displayMode = chosen;
    m_context.screen().values.SetNumber(kRowDisplayMode, m_displayMode);
    m_rebuildingForMode = true;
    // m_displayMode is already the new mode here, and the row conversions follow it; the previous
    // one is passed along because rows of the old grid were counted by it. The flag is set only
    // while this call runs.
    RebuildGrid(previous);
    m_rebuildingForMode = false;
    ShowDisplayMode();
    update();
}

}  // namespace support::screens
