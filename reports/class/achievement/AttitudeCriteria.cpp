#include "reports/class/achievement/AttitudeCriteria.h"

#include "app/CClassContext.h"
#include "reports/class/achievement/ClassDataModel.h"

namespace reports {

AttitudeCriteria AttitudeCriteria::Of(const app::CClassContext& context, const ClassDataModel& model) {
    AttitudeCriteria criteria(store::ClassEvaluationSteps(context));
    for (const _stUnitGroup& group : model.unitGroups()) {
        for (const _stUsedUnit& used : group.units) {
            app::_stClassUnit unit;
            unit.unitCode = used.unitCode;
            unit.subjectCode = group.subject;
            if (const app::_stUnitPointEval* row = store::FindAttitudeCriteria(context, unit)) {
                criteria.Set(group.subject, used.unitCode, store::ThresholdsOf(*row));
            }
        }
    }
    return criteria;
}

void AttitudeCriteria::Set(int subject, const QString& unitCode, const store::EvaluationThresholds& thresholds) {
    m_byUnit.try_emplace({subject, unitCode}, thresholds);
}

const store::EvaluationThresholds* AttitudeCriteria::Find(int subject, const QString& unitCode) const {
    const auto it = m_byUnit.find({subject, unitCode});
    return it == m_byUnit.end() ? nullptr : &it->second;
}

}  // namespace reports
