/*
 * Decides which subjects a combo box offers and keeps the class context's current position and
 * subject code in step with it. A position counts listed subjects only. Listing, selecting and
 * code lookup therefore depend on the same filter and the same subject order.
 */
#include "records/data/CIndRepCommonUtility.h"

#include "classcontext/CClassContext.h"

namespace records {

namespace {

bool isListed(const classcontext::SubjectInfo& subject, const classcontext::CClassContext& context) {
    return subject.hasUsedTest && subject.largestTestKind != classcontext::kSelfMadeTestKind &&
           context.assignedSubjects().contains(subject.subjectCode);
}

}  // namespace

SubjectChoice CIndRepCommonUtility::ListSubjects() {
    SubjectChoice choice;
    for (const classcontext::SubjectInfo& subject : m_context.GetSubjectList()) {
        if (isListed(subject, m_context)) {
            choice.names << subject.subjectName;
        }
    }
    const int listed = static_cast<int>(choice.names.size());
    classcontext::ClassScreenSettings& screen = m_context.screen();
    int index = m_context.GetButtonOfSubjectAt(screen.currentSubjectPosition());
    // An empty list takes this branch too: position 0 is stored, the current code becomes -1 and
    // the choice reports -1.
    if (index < 0 || index >= listed) {
        index = 0;
    }
    screen.setCurrentSubjectPosition(index);
    screen.currentSubjectCode = GetSubjectCode(index);
    choice.current = listed > 0 ? index : -1;
    return choice;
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
        // The filter is tested first, so place advances on listed subjects only: with X unlisted
        // and Y and Z listed, index 1 gives Z.
        if (isListed(subject, m_context) && place++ == index) {
            return subject.subjectCode;
        }
    }
    return -1;
}

}  // namespace records
