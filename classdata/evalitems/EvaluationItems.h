#pragma once

#include "app/CEvalItemList.h"
#include "app/CUnitList.h"
#include "app/ClassRecords.h"
#include "classdata/EvaluationMarks.h"
#include "classdata/SaveWritten.h"

#include <vector>

namespace app {
class CClassContext;
}
namespace evaluation {
class CDbEvaluationSetting;
}

namespace store {

class XmlTableCursor;

// A subject's evaluation items saved together with the thresholds of its attitude viewpoint, and the item and unit
// evaluations re-derived from them. The writers work on a cursor on the open class's "class.xml" and save nothing;
// each returns false when the store could not write, true also when there was nothing to write.

using EvalItems = std::vector<app::_stEvalItem>;

bool DeleteEvaluationItems(int subjectCode, XmlTableCursor& cursor);
bool InsertEvaluationItems(XmlTableCursor& cursor, const EvalItems& items);
// 入力形式フラグ of the subject's 教科種類 row.
bool UpdateSubjectInputForm(int form, int subjectCode, XmlTableCursor& cursor);
// A and B (with five steps also C and D) of every 単元観点評価 row of the viewpoint.
bool UpdateUnitViewpointThresholds(const EvaluationThresholds& t, XmlTableCursor& cursor, int viewpointCode,
                                   EvaluationSteps steps);
// The same in the subject's 単元観点評価 rows of every attitude viewpoint (関意態 or 態度 in 観点種類).
bool UpdateAttitudeViewpointThresholds(XmlTableCursor& cursor, int subjectCode, const EvaluationThresholds& t,
                                       EvaluationSteps steps);

// The stored item evaluations (単元別関意態) of the unlocked units whose item's thresholds changed from the
// previous to the new items: an item entered as marks gets its number again, one entered as numbers its mark.
bool RecalcItemEvaluationValues(XmlTableCursor& cursor, const EvalItems& newItems,
                                const app::CEvalItemList::Items& previousItems, const app::CUnitList::Units& units,
                                EvaluationSteps steps);
// The overall evaluation of every unlocked pupil of the unit: the average of the pupil's values of the used new
// items, marked by the unit's attitude thresholds. A pupil without a value keeps what he had; a text that is no
// mark is left out of the average. A unit without an attitude viewpoint is left as it is.
bool RecalcUnitTotalEvaluation(XmlTableCursor& cursor, const EvalItems& newItems, const app::_stClassUnit& unit,
                               const app::CClassContext& context, evaluation::CDbEvaluationSetting& service);
// When the unit's attitude thresholds (as the context holds them) differ from the new ones: each unlocked overall
// evaluation with a number gets its number again from its mark (entry form 0) or its mark from its number.
bool RegradeUnitTotals(XmlTableCursor& cursor, const app::_stClassUnit& unit, int entryForm,
                       const EvaluationThresholds& t, const app::CClassContext& context);
// The same for several units in one selection, each row by the entry form of its unit's subject.
bool RegradeUnitTotalsForUnits(XmlTableCursor& cursor, const app::CUnitList::Units& units,
                               const EvaluationThresholds& t, const app::CClassContext& context);

// Saves the subject's items (unless the new list is empty) with the evaluations they decide and, unless the entry
// form is -1, the subject's entry form and its attitude viewpoint's thresholds with the overall evaluations they
// decide; then saves "class.xml". False when it was not saved; when "class.xml" cannot be read the user is told
// and logged out. With SaveTo::LoadedDocument the rows are written and nothing is saved.
bool SaveEvaluationItems(const EvaluationThresholds& t, int subjectCode, int attitudeViewpointCode, int entryForm,
                         const EvalItems& newItems, const app::CEvalItemList::Items& previousItems,
                         app::CClassContext& context, evaluation::CDbEvaluationSetting& service,
                         SaveTo to = SaveTo::Archive);

}  // namespace store
