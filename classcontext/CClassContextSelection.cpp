/*
 * Keeps the current subject, term and unit of a class consistent with the lists loaded for it. A
 * subject is held both as a position in the class subjects and as a code, and methods that move
 * one set the other too. Buttons are numbered over the assigned subjects only, so button numbers
 * and subject positions are different scales and are converted through the button map. The unit
 * code is chosen on request and remembered together with the subject, term and class it was chosen
 * for.
 */
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"

#include <algorithm>

namespace classcontext {

namespace {

// Guards the casts to size_t in the callers: a negative position would otherwise become a huge
// index.
template <class List>
bool inList(const List& list, int position) {
    return position >= 0 && position < static_cast<int>(list.size());
}

}  // namespace

bool CClassContext::RebuildTermLists() {
    ClassContextLoaders* loaders = InstalledClassContextLoaders();
    if (!loaders || !loaders->LoadClassTerms(*this)) {
        return false;
    }
    const auto& full = m_screen.fullTerms;
    // The selection leaves out the first of the full terms: four full terms give three selectable
    // ones, and position 0 here is position 1 there. An empty list is handled apart because
    // begin() + 1 would lie past its end.
    m_screen.termSelection.assign(full.empty() ? full.end() : full.begin() + 1, full.end());
    m_screen.termSelectionCopy = m_screen.termSelection;
    return true;
}

// Needs the class subjects already loaded, since both branches look subjects up in them. When the
// screen state is not kept and saved settings were read, the selections stay as they are.
bool CClassContext::SettleSubjectSelection(bool keepScreenState) {
    ClassContextLoaders* loaders = InstalledClassContextLoaders();
    if (!loaders || !loaders->LoadSubjectsForGrade(*this)) {
        return false;
    }
    const auto& subjects = m_screen.classSubjects;
    if (keepScreenState) {
        const int wanted = m_screen.values.Number(kRowReselectSubject);
        const auto it = std::find_if(subjects.begin(), subjects.end(),
                                     [&](const SubjectInfo& s) { return s.subjectCode == wanted; });
        // A subject the class no longer has falls back to the first position, which is also the
        // position used for an empty list.
        m_screen.setCurrentSubjectPosition(it == subjects.end() ? 0 : static_cast<int>(it - subjects.begin()));
        // The code follows the position it was moved to, or screens that look at one and screens that look at
        // the other would show two subjects.
        m_screen.currentSubjectCode =
            subjects.empty() ? -1 : subjects[static_cast<size_t>(m_screen.currentSubjectPosition())].subjectCode;
    } else if (!m_screen.savedSettings) {
        // The index is the place in the fixed order of kSelectionSubjects, not a position in the
        // class's list; each subject is switched on exactly when the class has it.
        for (int index = 0; index < kSubjectSelections; ++index) {
            SetSubjectFlagAllScreens(HasSubject(kSelectionSubjects[static_cast<size_t>(index)]), index);
        }
    }
    return true;
}

bool CClassContext::ReloadAssignedSubjects() {
    ClassContextLoaders* loaders = InstalledClassContextLoaders();
    return loaders && loaders->LoadAssignedSubjects(*this);
}

// Buttons are numbered without gaps. If the class has four subjects and the second is not
// assigned, buttons 0, 1 and 2 stand for positions 0, 2 and 3. The map has to be built again
// whenever either list changes.
void CClassContext::BuildSubjectButtonMap() {
    m_subjectButtons.clear();
    int button = 0;
    for (const SubjectInfo& subject : m_screen.classSubjects) {
        if (m_assignedSubjects.contains(subject.subjectCode)) {
            m_subjectButtons[button++] = subject.subjectCode;
        }
    }
}

bool CClassContext::HasSubject(int subjectCode) const {
    const auto& subjects = m_screen.classSubjects;
    return std::any_of(subjects.begin(), subjects.end(),
                       [&](const SubjectInfo& s) { return s.subjectCode == subjectCode; });
}

// Position and code are set together. An unknown code returns false and leaves the current choice
// as it was.
bool CClassContext::SelectSubject(int subjectCode) {
    const auto& subjects = m_screen.classSubjects;
    const auto it = std::find_if(subjects.begin(), subjects.end(),
                                 [&](const SubjectInfo& s) { return s.subjectCode == subjectCode; });
    if (it == subjects.end()) {
        return false;
    }
    m_screen.setCurrentSubjectPosition(static_cast<int>(it - subjects.begin()));
    m_screen.currentSubjectCode = subjectCode;
    return true;
}

QString CClassContext::GetSubjectName(int subjectCode) const {
    for (const SubjectInfo& subject : m_screen.classSubjects) {
        if (subject.subjectCode == subjectCode) {
            return subject.subjectName;
        }
    }
    return {};
}

// A subject that is missing from the grade's list, or has no used test, gives false.
bool CClassContext::HasOnlySelfMadeTest(int subjectCode) const {
    return std::any_of(m_gradeSubjects.begin(), m_gradeSubjects.end(), [&](const SubjectInfo& s) {
        return s.subjectCode == subjectCode && s.hasUsedTest && s.largestTestKind == kSelfMadeTestKind;
    });
}

bool CClassContext::LeaveSubjectOfSelfMadeTestsOnly() {
    if (!HasOnlySelfMadeTest(m_screen.currentSubjectCode)) {
        return false;
    }
    const auto& subjects = m_screen.classSubjects;
    // Without class subjects there is nothing to move to, so the code becomes -1 and the caller is
    // still told of a change.
    if (subjects.empty()) {
        m_screen.setCurrentSubjectPosition(0);
        m_screen.currentSubjectCode = -1;
        return true;
    }
    const auto published = std::find_if(subjects.begin(), subjects.end(),
                                        [&](const SubjectInfo& s) { return !HasOnlySelfMadeTest(s.subjectCode); });
    // If every class subject has self-made tests only, the first one is taken, which may be the
    // current one; the result is true even then. The code comes from the same list that
    // SelectSubject searches, so the lookup succeeds.
    SelectSubject((published != subjects.end() ? *published : subjects.front()).subjectCode);
    return true;
}

// The map is keyed by button, so the code is searched among its values. A result of 0 does not
// prove that the subject has a button.
int CClassContext::GetSubjectButtonIndex(int subjectCode) const {
    for (const auto& [button, code] : m_subjectButtons) {
        if (code == subjectCode) {
            return button;
        }
    }
    return 0;
}

// Goes from button to code and from code to position, because subjects without a button shift the
// numbering: with the second of four subjects not assigned, button 1 gives position 2.
int CClassContext::FindSubjectOfButton(int button) const {
    const auto mapped = m_subjectButtons.find(button);
    if (mapped == m_subjectButtons.end()) {
        return -1;
    }
    const auto& subjects = m_screen.classSubjects;
    const auto it = std::find_if(subjects.begin(), subjects.end(),
                                 [&](const SubjectInfo& s) { return s.subjectCode == mapped->second; });
    return it == subjects.end() ? -1 : static_cast<int>(it - subjects.begin());
}

int CClassContext::GetButtonOfSubjectAt(int position) const {
    const auto& subjects = m_screen.classSubjects;
    return inList(subjects, position) ? GetSubjectButtonIndex(subjects[static_cast<size_t>(position)].subjectCode) : 0;
}

void CClassContext::SetSubjectFlagAllScreens(bool on, int subjectIndex) {
    for (int selection = 0; selection < kSubjectSelections; ++selection) {
        m_screen.values.SetSubjectSelected(selection, subjectIndex, on);
    }
}

// The position counts in the shortened selection list, not in the full terms.
int CClassContext::CurrentTermCode() const {
    const auto& terms = m_screen.termSelection;
    const int position = m_screen.currentTermPosition();
    return inList(terms, position) ? terms[static_cast<size_t>(position)].termCode : -1;
}

QString CClassContext::GetCurrentUnitCode() {
    const int classId = m_screen.classSetting.id;
    const int subject = m_screen.currentSubjectCode;
    const int term = CurrentTermCode();
    // All three parts are compared, since a unit chosen for one subject, term or class does not
    // fit another.
    if (m_rememberedUnit.classId != classId || m_rememberedUnit.subjectCode != subject ||
        m_rememberedUnit.termCode != term) {
        CUnitList::Units units;
        m_units.GetUnitsOfPeriod(subject, units, term);
        // With no unit in the period the text is emptied, so the unit of the earlier choice does
        // not linger.
        m_screen.values.SetText(kRowCurrentUnitCode, units.empty() ? QString() : units.front()->unitCode);
        // Remembered even when no unit was found; the search is not repeated until the class,
        // subject or term changes.
        m_rememberedUnit = {subject, term, classId};
    }
    return m_screen.values.Text(kRowCurrentUnitCode);
}

// Stores the unit under the subject and term current at this moment, so those have to be chosen
// first. If the subject changes afterwards, GetCurrentUnitCode replaces the unit with the first
// one of the new subject.
void CClassContext::SetCurrentUnitCode(const QString& unitCode) {
    m_screen.values.SetText(kRowCurrentUnitCode, unitCode);
    m_rememberedUnit = {m_screen.currentSubjectCode, CurrentTermCode(), m_screen.classSetting.id};
}

// The class id stays. The remembered unit is dropped through the mismatch with -1, the code used
// here for no subject and no term, so a real current subject or term brings a new choice.
void CClassContext::ForgetRememberedUnit() {
    m_rememberedUnit.subjectCode = -1;
    m_rememberedUnit.termCode = -1;
}

// Returns the member itself, so a later call overwrites the names a caller still refers to.
ClassHeaderTexts& CClassContext::GetHeaderTexts() {
    const auto& subjects = m_screen.classSubjects;
    const int subject = m_screen.currentSubjectPosition();
    m_headerTexts.subjectName = inList(subjects, subject) ? subjects[static_cast<size_t>(subject)].subjectName : u""_qs;
    const auto& terms = m_screen.termSelection;
    const int term = m_screen.currentTermPosition();
    m_headerTexts.termName = inList(terms, term) ? terms[static_cast<size_t>(term)].termName : u""_qs;
    // This request can choose a new unit and write it into the screen values, so fetching the
    // header texts may change the current unit.
    m_headerTexts.unitCode = GetCurrentUnitCode();
    // Taken again on each call, so that titles changed in the application state since loading
    // reach the reports.
    m_headerTexts.studyRecordTitle = m_applicationState.studyRecordTitle;
    m_headerTexts.miniReportTitle = m_applicationState.miniReportTitle;
    return m_headerTexts;
}

}  // namespace classcontext
