#pragma once

class QCheckBox;
class QComboBox;

namespace classcontext {
class CClassContext;
}  // namespace classcontext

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

    // Lists the class's terms and selects the current one; a current term outside the list becomes the first.
    void FillTermCombo(QComboBox& combo);
    // Lists the tallied used units of the current subject in the current term (every term) and selects the current
    // unit (the first when it is not among them); the current unit index follows.
    void FillTermUnitCombo(QComboBox& combo);
    void FillUnitCombo(QComboBox& combo);
    // A subject box: captioned with the subject's name when the class knows the subject; checked as asked and
    // enabled only when the class uses it, else unchecked and disabled.
    static void SetupSubjectCheck(const classcontext::CClassContext& context, int subjectCode, QCheckBox& box,
                                  bool checked);
    // Checked exactly when the class shows 漢字 and 言葉 merged into 言語.
    void SetMergeLanguageCheck(QCheckBox& box) const;

private:
    void fillUnits(QComboBox& combo, bool termOnly);

    classcontext::CClassContext& m_context;
};

}  // namespace records
