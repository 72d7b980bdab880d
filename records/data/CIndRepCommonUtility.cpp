#include "records/data/CIndRepCommonUtility.h"

#include "app/CClassContext.h"

#include <QComboBox>

namespace records {

namespace {

bool isListed(const app::SubjectInfo& subject, const app::CClassContext& context) {
    return subject.hasUsedTest && subject.largestTestKind != app::kSelfMadeTestKind &&
           context.assignedSubjects().contains(subject.subjectCode);
}

}  // namespace

void CIndRepCommonUtility::FillSubjectCombo(QComboBox& combo) {
    int listed = 0;
    for (const app::SubjectInfo& subject : m_context.GetSubjectList()) {
        if (isListed(subject, m_context)) {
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

// The combo leaves subjects out that have buttons, so a place in it is counted over the listed subjects only.
int CIndRepCommonUtility::GetSubjectCode(int index) const {
    int place = 0;
    for (const app::SubjectInfo& subject : m_context.GetSubjectList()) {
        if (isListed(subject, m_context) && place++ == index) {
            return subject.subjectCode;
        }
    }
    return -1;
}

}  // namespace records
