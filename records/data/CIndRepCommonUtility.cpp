#include "records/data/CIndRepCommonUtility.h"

#include "app/CClassContext.h"

#include <QComboBox>

namespace records {

void CIndRepCommonUtility::FillSubjectCombo(QComboBox& combo) {
    int listed = 0;
    for (const app::SubjectInfo& subject : m_context.GetSubjectList()) {
        if (subject.hasUsedTest && subject.largestTestKind != app::kSelfMadeTestKind &&
            m_context.assignedSubjects().contains(subject.subjectCode)) {
            combo.addItem(subject.subjectName);
            ++listed;
        }
    }
    app::ClassScreenSettings& screen = m_context.screen();
    int index = m_context.GetButtonOfSubjectAt(screen.currentSubjectPosition());
    if (index < 0 || index >= listed) {
        index = 0;
    }
    screen.setCurrentSubjectPosition(index);
    screen.currentSubjectCode = GetSubjectCode(index);
    combo.setCurrentIndex(listed > 0 ? index : -1);
}

void CIndRepCommonUtility::SelectSubject(int index) {
    app::ClassScreenSettings& screen = m_context.screen();
    screen.setCurrentSubjectPosition(index);
    screen.values.SetNumber(app::kRowCurrentUnitIndex, 0);
    screen.currentSubjectCode = GetSubjectCode(index);
}

int CIndRepCommonUtility::GetSubjectCode(int index) const {
    const auto found = m_context.subjectButtons().find(index);
    return found != m_context.subjectButtons().end() ? found->second : -1;
}

}  // namespace records
