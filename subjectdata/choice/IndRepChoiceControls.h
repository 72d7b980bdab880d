#pragma once

class QCheckBox;
class QComboBox;

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace subjectdata {

class CIndRepCommonUtility;

// The subject, term and unit choice of the class context put into a screen's combo and check boxes.

// Appends the listed subjects and selects the current one.
void FillSubjectCombo(CIndRepCommonUtility& utility, QComboBox& combo);
// Appends the class's terms and selects the current one.
void FillTermCombo(CIndRepCommonUtility& utility, QComboBox& combo);
// Empties the box and lists the current subject's units of the current term (every term), the current unit selected.
void FillTermUnitCombo(CIndRepCommonUtility& utility, QComboBox& combo);
void FillUnitCombo(CIndRepCommonUtility& utility, QComboBox& combo);
// Captions, checks and enables a subject box as CIndRepCommonUtility::SubjectCheckOf says.
void SetupSubjectCheck(const classcontext::CClassContext& context, int subjectCode, QCheckBox& box, bool checked);
// Checked exactly when the class shows 漢字 and 言葉 merged into 言語.
void SetMergeLanguageCheck(const CIndRepCommonUtility& utility, QCheckBox& box);

}  // namespace subjectdata
