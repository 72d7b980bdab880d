#pragma once

#include <QStringList>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace records {

// The subjects a subject choice offers, and the place of the current one among them (-1 when none is offered).
struct SubjectChoice {
    QStringList names;
    int current = -1;
};

// The subject choice of the per-pupil and class screens over the class context: which subjects a combo box
// offers and which one is current.
class CIndRepCommonUtility {
public:
    explicit CIndRepCommonUtility(classcontext::CClassContext& context) : m_context(context) {}

    // The subjects that have a used test other than a self-made one and are assigned to the user, and the current
    // subject among them, which the context takes as its current subject (the first when the current one is not
    // among them). The screens fill their subject combo box from it.
    SubjectChoice ListSubjects();
    // The subject at that place becomes current, its first unit with it.
    void SelectSubject(int index);
    // The 教科コード of the subject at that place; -1 when there is none.
    int GetSubjectCode(int index) const;

private:
    classcontext::CClassContext& m_context;
};

}  // namespace records
