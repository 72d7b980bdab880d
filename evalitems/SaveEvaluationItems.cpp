/*
 * Saves a subject's edited evaluation items and, when entryForm is not -1, its entry form and
 * attitude thresholds to the class document as one DocumentChange. One cursor runs through all the
 * steps, and the tallied units and evaluation steps are read once and shared. New items go in
 * before old evaluations are dropped and recalculated, and the overall evaluations come after them
 * because they average the item values those steps leave behind.
 */
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SaveWritten.h"
#include "evalitems/EvaluationItems.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

namespace evalitems {

bool SaveEvaluationItems(const classdata::EvaluationThresholds& t, int subjectCode, int attitudeViewpointCode,
                         int entryForm, const EvalItems& newItems,
                         const classcontext::CEvalItemList::Items& previousItems, classcontext::CClassContext& context,
                         evaluation::CDbEvaluationSetting& service, classdata::SaveTo to) {
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, context.archivePath(), store::classxml::kDocument)) {
        throw store::CExceptionAppDb{.message = store::kXmlMissingLogoutMessage};
    }
    const classdata::EvaluationSteps steps = classdata::ClassEvaluationSteps(context);
    classcontext::CUnitList::Units units;
    context.units().GetTalliedUnits(units, subjectCode);
    bool written = true;
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    if (!newItems.empty()) {
        // The step stands left of && so that it still runs after an earlier one failed; written
        // only collects the results, and one false keeps it false.
        written = DeleteEvaluationItems(subjectCode, cursor) && written;
        written = InsertEvaluationItems(cursor, newItems) && written;
        written = DeleteEvaluationsOfChangedCodes(cursor, subjectCode, newItems, previousItems) && written;
        written = RecalcItemEvaluationValues(cursor, newItems, previousItems, units, steps) && written;
        written = RecalcUnitTotalEvaluations(cursor, newItems, units, context, service) && written;
    }
    // -1 skips the input form, the thresholds and the regrading; an empty newItems skips only the
    // item part above.
    if (entryForm != -1) {
        written = UpdateSubjectInputForm(entryForm, subjectCode, cursor) && written;
        written = UpdateUnitViewpointThresholds(t, cursor, attitudeViewpointCode, steps) && written;
        written = UpdateAttitudeViewpointThresholds(cursor, subjectCode, t, steps) && written;
        // The subject's entry form as the class had it when its evaluations were entered.
        const int form = classdata::SubjectInputForm(context, subjectCode);
        for (const classcontext::_stClassUnit* unit : units) {
            if (!unit->attitudeLocked) {
                written = RegradeUnitTotals(cursor, *unit, form, t, context) && written;
            }
        }
    }
    const bool saved = classdata::SaveWritten(change, written, to);
    cursor.Close();
    return saved;
}

}  // namespace evalitems
