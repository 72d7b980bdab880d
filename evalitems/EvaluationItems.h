#pragma once

#include "classcontext/CEvalItemList.h"
#include "classcontext/CUnitList.h"
#include "classcontext/ClassRecords.h"
#include "classdata/EvaluationMarks.h"
#include "classdata/SaveWritten.h"

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace store {
class XmlTableCursor;
}  // namespace store

namespace app {}
namespace evaluation {
class CDbEvaluationSetting;
}

namespace evalitems {

// A subject's evaluation items saved together with the thresholds of its attitude viewpoint, and the item and unit
// evaluations re-derived from them. The writers work on a cursor on the open class's "class.xml" and save nothing;
// each returns false when the store could not write, true also when there was nothing to write.

using EvalItems = std::vector<classcontext::_stEvalItem>;

[[nodiscard]] bool DeleteEvaluationItems(int subjectCode, store::XmlTableCursor& cursor);
[[nodiscard]] bool InsertEvaluationItems(store::XmlTableCursor& cursor, const EvalItems& items);
// The stored item evaluations (単元別関意態) of the subject's items whose code one list has and the other not, and of
// the new items without a name: an item removed takes its evaluations with it, so does an item whose name was
// cleared (it only holds its row), and a code new to the subject starts with none, whatever rows an item of that
// code left behind before, in a unit whose attitude evaluations are locked too. Otherwise a locked unit keeps its
// rows.
[[nodiscard]] bool DeleteEvaluationsOfChangedCodes(store::XmlTableCursor& cursor, int subjectCode,
                                                   const EvalItems& newItems,
                                                   const classcontext::CEvalItemList::Items& previousItems);
// 入力形式フラグ of the subject's 教科種類 row.
[[nodiscard]] bool UpdateSubjectInputForm(int form, int subjectCode, store::XmlTableCursor& cursor);
// A and B (with five steps also C and D) of every 単元観点評価 row of the viewpoint.
[[nodiscard]] bool UpdateUnitViewpointThresholds(const classdata::EvaluationThresholds& t,
                                                 store::XmlTableCursor& cursor, int viewpointCode,
                                                 classdata::EvaluationSteps steps);
// The same in the subject's 単元観点評価 rows of every attitude viewpoint (関意態 or 態度 in 観点種類).
[[nodiscard]] bool UpdateAttitudeViewpointThresholds(store::XmlTableCursor& cursor, int subjectCode,
                                                     const classdata::EvaluationThresholds& t,
                                                     classdata::EvaluationSteps steps);

// The stored item evaluations (単元別関意態) of the unlocked units whose item's thresholds changed from the
// previous to the new items: an item entered as marks gets its number again, one entered as numbers its mark.
[[nodiscard]] bool RecalcItemEvaluationValues(store::XmlTableCursor& cursor, const EvalItems& newItems,
                                              const classcontext::CEvalItemList::Items& previousItems,
                                              const classcontext::CUnitList::Units& units,
                                              classdata::EvaluationSteps steps);
// The overall evaluation of every unlocked pupil of each unlocked unit: the average of the pupil's values of the used
// new items, marked by the unit's attitude thresholds. A pupil without a value keeps what he had; a text that is no
// mark is left out of the average. A unit without an attitude viewpoint is left as it is.
[[nodiscard]] bool RecalcUnitTotalEvaluations(store::XmlTableCursor& cursor, const EvalItems& newItems,
                                              const classcontext::CUnitList::Units& units,
                                              const classcontext::CClassContext& context,
                                              evaluation::CDbEvaluationSetting& service);
// When the unit is not locked (AttitudeLocks) and its attitude thresholds (as the context holds them) differ from the
// new ones: each unlocked overall evaluation with a number gets its number again from its mark (entry form 0) or its
// mark from its number.
[[nodiscard]] bool RegradeUnitTotals(store::XmlTableCursor& cursor, const classcontext::_stClassUnit& unit,
                                     int entryForm, const classdata::EvaluationThresholds& t,
                                     const classcontext::CClassContext& context);
// The same for several units in one selection, each row by the entry form of its unit's subject; locked units are
// left out.
[[nodiscard]] bool RegradeUnitTotalsForUnits(store::XmlTableCursor& cursor, const classcontext::CUnitList::Units& units,
                                             const classdata::EvaluationThresholds& t,
                                             const classcontext::CClassContext& context);

// Saves the subject's items (unless the new list is empty) with the evaluations they decide and, unless the entry
// form is -1, the subject's entry form and its attitude viewpoint's thresholds with the overall evaluations they
// decide; then saves "class.xml". False when it was not saved (nothing of it stays in the loaded document); when
// "class.xml" cannot be read the user is told and logged out. With SaveTo::LoadedDocument the rows are written and
// nothing is saved.
[[nodiscard]] bool SaveEvaluationItems(const classdata::EvaluationThresholds& t, int subjectCode,
                                       int attitudeViewpointCode, int entryForm, const EvalItems& newItems,
                                       const classcontext::CEvalItemList::Items& previousItems,
                                       classcontext::CClassContext& context, evaluation::CDbEvaluationSetting& service,
                                       classdata::SaveTo to = classdata::SaveTo::Archive);

}  // namespace evalitems
