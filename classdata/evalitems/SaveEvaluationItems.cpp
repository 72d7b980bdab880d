#include "app/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SaveWritten.h"
#include "classdata/evalitems/EvaluationItems.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

namespace store {

bool SaveEvaluationItems(const EvaluationThresholds& t, int subjectCode, int attitudeViewpointCode, int entryForm,
                         const EvalItems& newItems, const app::CEvalItemList::Items& previousItems,
                         app::CClassContext& context, evaluation::CDbEvaluationSetting& service, SaveTo to) {
    XmlTableCursor cursor;
    if (!OpenDocument(cursor, context.archivePath(), store::classxml::kDocument)) {
        LogoutAfterMessage(QString::fromUtf16(kXmlMissingLogoutMessage));
        return false;
    }
    const EvaluationSteps steps = ClassEvaluationSteps(context);
    app::CUnitList::Units units;
    context.units().GetTalliedUnits(units, subjectCode);
    bool written = true;
    if (!newItems.empty()) {
        written = DeleteEvaluationItems(subjectCode, cursor) && written;
        written = InsertEvaluationItems(cursor, newItems) && written;
        written = RecalcItemEvaluationValues(cursor, newItems, previousItems, units, steps) && written;
        for (const app::_stClassUnit* unit : units) {
            if (!unit->attitudeLocked) {
                written = RecalcUnitTotalEvaluation(cursor, newItems, *unit, context, service) && written;
            }
        }
    }
    if (entryForm != -1) {
        written = UpdateSubjectInputForm(entryForm, subjectCode, cursor) && written;
        written = UpdateUnitViewpointThresholds(t, cursor, attitudeViewpointCode, steps) && written;
        written = UpdateAttitudeViewpointThresholds(cursor, subjectCode, t, steps) && written;
        // The subject's entry form as the class had it when its evaluations were entered.
        const int form = SubjectInputForm(context, subjectCode);
        for (const app::_stClassUnit* unit : units) {
            if (!unit->attitudeLocked) {
                written = RegradeUnitTotals(cursor, *unit, form, t, context) && written;
            }
        }
    }
    const bool saved = SaveWritten(cursor, written, to);
    cursor.Close();
    return saved;
}

}  // namespace store
