#pragma once

class QComboBox;

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace records {

// The subject choice of the per-pupil and class screens over the class context: which subjects a combo box
// offers and which one is current.
class CIndRepCommonUtility {
public:
    explicit CIndRepCommonUtility(classcontext::CClassContext& context) : m_context(context) {}

    // Lists the subjects that have a used test other than a self-made one and are assigned to the user, and
    // selects the current subject (the first when the current one is not among them).
    void FillSubjectCombo(QComboBox& combo);
    // The subject at that place becomes current, its first unit with it.
    void SelectSubject(int index);
    // The 教科コード of the subject at that place; -1 when there is none.
    int GetSubjectCode(int index) const;

private:
    classcontext::CClassContext& m_context;
};

}  // namespace records
