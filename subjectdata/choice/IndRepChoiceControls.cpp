/*
 * Puts the choices and check states that CIndRepCommonUtility works out into Qt combo boxes and
 * check boxes, with no selection logic of its own.
 */
#include "subjectdata/choice/IndRepChoiceControls.h"

#include "subjectdata/CIndRepCommonUtility.h"

#include <QCheckBox>
#include <QComboBox>

namespace subjectdata {

namespace {

void show(QComboBox& combo, const ComboChoice& choice) {
    // Items go in before the index is set, since an index without an item would leave nothing
    // selected.
    combo.addItems(choice.items);
    combo.setCurrentIndex(choice.current);
}

}  // namespace

void FillSubjectCombo(CIndRepCommonUtility& utility, QComboBox& combo) {
    show(combo, utility.ListSubjects());
}

void FillTermCombo(CIndRepCommonUtility& utility, QComboBox& combo) {
    show(combo, utility.ListTerms());
}

void FillTermUnitCombo(CIndRepCommonUtility& utility, QComboBox& combo) {
    // show only appends, so old items would otherwise stay and shift the new ones away from their
    // index.
    combo.clear();
    show(combo, utility.ListTermUnits());
}

void FillUnitCombo(CIndRepCommonUtility& utility, QComboBox& combo) {
    combo.clear();
    show(combo, utility.ListUnits());
}

void SetupSubjectCheck(const classcontext::CClassContext& context, int subjectCode, QCheckBox& box, bool checked) {
    const SubjectCheckState state = CIndRepCommonUtility::SubjectCheckOf(context, subjectCode, checked);
    // Without a caption the box keeps the text it already has.
    if (state.caption) {
        box.setText(*state.caption);
    }
    box.setChecked(state.checked);
    box.setEnabled(state.enabled);
}

void SetMergeLanguageCheck(const CIndRepCommonUtility& utility, QCheckBox& box) {
    box.setChecked(utility.IsLanguageMerged());
}

}  // namespace subjectdata
