#include "records/data/CIndRepCommonUtility.h"

#include "classcontext/CClassContext.h"

#include <QCheckBox>
#include <QComboBox>

namespace records {

namespace {

bool isListed(const classcontext::SubjectInfo& subject, const classcontext::CClassContext& context) {
    return subject.hasUsedTest && subject.largestTestKind != classcontext::kSelfMadeTestKind &&
           context.assignedSubjects().contains(subject.subjectCode);
}

}  // namespace

void CIndRepCommonUtility::FillSubjectCombo(QComboBox& combo) {
    int listed = 0;
    for (const classcontext::SubjectInfo& subject : m_context.GetSubjectList()) {
        if (isListed(subject, m_context)) {
            combo.addItem(subject.subjectName);
            ++listed;
        }
    }
    classcontext::ClassScreenSettings& screen = m_context.screen();
    int index = m_context.GetButtonOfSubjectAt(screen.currentSubjectPosition());
    if (index < 0 || index >= listed) {
        index = 0;
    }
    screen.setCurrentSubjectPosition(index);
    screen.currentSubjectCode = GetSubjectCode(index);
    combo.setCurrentIndex(listed > 0 ? index : -1);
}

void CIndRepCommonUtility::SelectSubject(int index) {
    classcontext::ClassScreenSettings& screen = m_context.screen();
    screen.setCurrentSubjectPosition(index);
    screen.values.SetNumber(classcontext::kRowCurrentUnitIndex, 0);
    screen.currentSubjectCode = GetSubjectCode(index);
}

// The combo leaves subjects out that have buttons, so a place in it is counted over the listed subjects only.
int CIndRepCommonUtility::GetSubjectCode(int index) const {
    int place = 0;
    for (const classcontext::SubjectInfo& subject : m_context.GetSubjectList()) {
        if (isListed(subject, m_context) && place++ == index) {
            return subject.subjectCode;
        }
    }
    return -1;
}

void CIndRepCommonUtility::FillTermCombo(QComboBox& combo) {
    classcontext::ClassScreenSettings& screen = m_context.screen();
    for (const classcontext::_stTermInfo& term : screen.termSelection) {
        combo.addItem(term.termName);
    }
    const int count = static_cast<int>(screen.termSelection.size());
    if (screen.currentTermPosition() < 0 || screen.currentTermPosition() >= count) {
        screen.setCurrentTermPosition(0);
    }
    combo.setCurrentIndex(count > 0 ? screen.currentTermPosition() : -1);
}

void CIndRepCommonUtility::FillTermUnitCombo(QComboBox& combo) {
    fillUnits(combo, true);
}

void CIndRepCommonUtility::FillUnitCombo(QComboBox& combo) {
    fillUnits(combo, false);
}

void CIndRepCommonUtility::fillUnits(QComboBox& combo, bool termOnly) {
    combo.clear();
    const int subject = m_context.screen().currentSubjectCode;
    classcontext::CUnitList::Units units;
    if (termOnly) {
        m_context.units().GetTalliedUnitsOfPeriod(units, subject, m_context.CurrentTermCode());
    } else {
        m_context.units().GetTalliedUnits(units, subject);
    }
    const QString current = m_context.GetCurrentUnitCode();
    int selected = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        combo.addItem(units[i]->unitName);
        if (units[i]->unitCode == current) {
            selected = static_cast<int>(i);
        }
    }
    m_context.screen().values.SetNumber(classcontext::kRowCurrentUnitIndex, selected);
    combo.setCurrentIndex(units.empty() ? -1 : selected);
}

void CIndRepCommonUtility::SetupSubjectCheck(const classcontext::CClassContext& context, int subjectCode,
                                             QCheckBox& box, bool checked) {
    for (const classcontext::SubjectInfo& subject : context.GetSubjectList()) {
        if (subject.subjectCode == subjectCode) {
            box.setChecked(false);
            box.setEnabled(false);
            box.setText(subject.subjectName);
            break;
        }
    }
    const bool used = context.HasSubject(subjectCode);
    box.setChecked(used && checked);
    box.setEnabled(used);
}

void CIndRepCommonUtility::SetMergeLanguageCheck(QCheckBox& box) const {
    box.setChecked(m_context.applicationState().languageAndKanji);
}

}  // namespace records
