/*
 * Builds the subject, term and unit choices from the class context and writes the resulting
 * current entries back to it. The subject comes first: ListSubjects or SelectSubject sets the
 * current subject code, which the unit lists then read, and ListTermUnits also depends on the
 * current term. Places in the subject list count listed subjects only, so they are turned into
 * subject codes before the context is changed.
 */
#include "subjectdata/CIndRepCommonUtility.h"

#include "classcontext/CClassContext.h"

namespace subjectdata {

namespace {

// ListSubjects and GetSubjectCode both use this test; if they differed, a place in the box would
// lead to the wrong subject.
bool isListed(const classcontext::SubjectInfo& subject, const classcontext::CClassContext& context) {
    return subject.hasUsedTest && subject.largestTestKind != classcontext::kSelfMadeTestKind &&
           context.assignedSubjects().contains(subject.subjectCode);
}

}  // namespace

ComboChoice CIndRepCommonUtility::ListSubjects() {
    ComboChoice choice;
    for (const classcontext::SubjectInfo& subject : m_context.GetSubjectList()) {
        if (isListed(subject, m_context)) {
            choice.items << subject.subjectName;
        }
    }
    const int listed = static_cast<int>(choice.items.size());
    // The current subject is found by its code: the list leaves out subjects that have a place among the class's
    // subjects (those with self-made tests only), so no place or button number leads to it.
    const classcontext::ClassScreenSettings& screen = m_context.screen();
    const auto& subjects = screen.classSubjects;
    const int position = screen.currentSubjectPosition();
    // A position outside the class's subjects gives -1, which leads to the first listed subject
    // below.
    const int current = position >= 0 && position < static_cast<int>(subjects.size())
                            ? subjects[static_cast<size_t>(position)].subjectCode
                            : -1;
    int index = 0;
    for (int i = 0; i < listed; ++i) {
        if (GetSubjectCode(i) == current) {
            index = i;
            break;
        }
    }
    // With an empty list GetSubjectCode(0) is -1, and that is passed on as the current subject.
    makeCurrent(GetSubjectCode(index));
    choice.current = listed > 0 ? index : -1;
    return choice;
}

void CIndRepCommonUtility::SelectSubject(int index) {
    // The unit index belongs to the previous subject's units, so it goes back to the first.
    m_context.screen().values.SetNumber(classcontext::kRowCurrentUnitIndex, 0);
    makeCurrent(GetSubjectCode(index));
}

// The class's current subject, by its place among the class's subjects as every screen reads it.
void CIndRepCommonUtility::makeCurrent(int subjectCode) {
    if (!m_context.SelectSubject(subjectCode)) {
        // A code the context does not accept leaves no current subject rather than the previous
        // one.
        m_context.screen().currentSubjectCode = -1;
    }
}

// The list leaves subjects out that have buttons, so a place in it is counted over the listed subjects only.
int CIndRepCommonUtility::GetSubjectCode(int index) const {
    int place = 0;
    for (const classcontext::SubjectInfo& subject : m_context.GetSubjectList()) {
        // The place advances only for listed subjects, as && skips the increment for the others.
        // With codes 10, 20 and 30 where 20 is not listed, index 1 gives 30. A negative index
        // matches nothing.
        if (isListed(subject, m_context) && place++ == index) {
            return subject.subjectCode;
        }
    }
    return -1;
}

ComboChoice CIndRepCommonUtility::ListTerms() {
    ComboChoice choice;
    classcontext::ClassScreenSettings& screen = m_context.screen();
    for (const classcontext::_stTermInfo& term : screen.termSelection) {
        choice.items << term.termName;
    }
    const int count = static_cast<int>(choice.items.size());
    // Also corrects the position when there are no terms: it is then stored as 0, while the choice
    // reports -1.
    if (screen.currentTermPosition() < 0 || screen.currentTermPosition() >= count) {
        screen.setCurrentTermPosition(0);
    }
    choice.current = count > 0 ? screen.currentTermPosition() : -1;
    return choice;
}

ComboChoice CIndRepCommonUtility::ListTermUnits() {
    return listUnits(true);
}

ComboChoice CIndRepCommonUtility::ListUnits() {
    return listUnits(false);
}

ComboChoice CIndRepCommonUtility::listUnits(bool termOnly) {
    const int subject = m_context.screen().currentSubjectCode;
    classcontext::CUnitList::Units units;
    if (termOnly) {
        m_context.units().GetTalliedUnitsOfPeriod(units, subject, m_context.CurrentTermCode());
    } else {
        m_context.units().GetTalliedUnits(units, subject);
    }
    const QString current = m_context.GetCurrentUnitCode();
    ComboChoice choice;
    int selected = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        choice.items << units[i]->unitName;
        if (units[i]->unitCode == current) {
            selected = static_cast<int>(i);
        }
    }
    // Stored as 0 when the current unit is not in the list, and also when the list is empty.
    m_context.screen().values.SetNumber(classcontext::kRowCurrentUnitIndex, selected);
    choice.current = units.empty() ? -1 : selected;
    return choice;
}

SubjectCheckState CIndRepCommonUtility::SubjectCheckOf(const classcontext::CClassContext& context, int subjectCode,
                                                       bool checked) {
    SubjectCheckState state;
    for (const classcontext::SubjectInfo& subject : context.GetSubjectList()) {
        if (subject.subjectCode == subjectCode) {
            state.caption = subject.subjectName;
            break;
        }
    }
    // The box depends on whether the class uses the subject, not on the caption search above, so a
    // box can have a caption and still be disabled.
    state.enabled = context.HasSubject(subjectCode);
    state.checked = state.enabled && checked;
    return state;
}

bool CIndRepCommonUtility::IsLanguageMerged() const {
    return m_context.applicationState().languageAndKanji;
}

}  // namespace subjectdata
