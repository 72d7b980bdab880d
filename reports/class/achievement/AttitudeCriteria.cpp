/*
 * Gathers the attitude thresholds of the model's units from the class context into a table keyed
 * by subject and unit code, which later lookups read without going back to the context.
 */
#include "reports/class/achievement/AttitudeCriteria.h"

#include "classcontext/CClassContext.h"
#include "reports/class/achievement/ClassDataModel.h"

namespace reports {

AttitudeCriteria AttitudeCriteria::Of(const classcontext::CClassContext& context, const ClassDataModel& model) {
    AttitudeCriteria criteria(classdata::ClassEvaluationSteps(context));
    for (const _stUnitGroup& group : model.unitGroups()) {
        for (const _stUsedUnit& used : group.units) {
            classcontext::_stClassUnit unit;
            unit.unitCode = used.unitCode;
            unit.subjectCode = group.subject;
            if (const classcontext::_stUnitPointEval* row = classdata::FindAttitudeCriteria(context, unit)) {
                // A unit without a criteria row gets no entry, so Find returns null for it.
                criteria.Set(group.subject, used.unitCode, classdata::ThresholdsOf(*row));
            }
        }
    }
    return criteria;
}

void AttitudeCriteria::Set(int subject, const QString& unitCode, const classdata::EvaluationThresholds& thresholds) {
    // The first thresholds set for a key stay; a repeated unit of the same subject changes
    // nothing.
    m_byUnit.try_emplace({subject, unitCode}, thresholds);
}

const classdata::EvaluationThresholds* AttitudeCriteria::Find(int subject, const QString& unitCode) const {
    const auto it = m_byUnit.find({subject, unitCode});
    // The pointer leads into this object's own table, so it must not outlive the object.
    return it == m_byUnit.end() ? nullptr : &it->second;
}

}  // namespace reports
