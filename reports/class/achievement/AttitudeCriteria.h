#pragma once

#include "classdata/EvaluationMarks.h"

#include <QString>

#include <map>
#include <utility>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace reports {

class ClassDataModel;

// What the attitude evaluation needs of the open class: its number of evaluation steps and, per unit, the B, C and
// D values of the unit's attitude criteria row (関意態, in 英語 態度). Looked up once per class, not per pupil.
class AttitudeCriteria {
public:
    explicit AttitudeCriteria(classdata::EvaluationSteps steps = classdata::EvaluationSteps::Three) : m_steps(steps) {}

    // The criteria of every used unit of the model, as the class context holds them.
    static AttitudeCriteria Of(const classcontext::CClassContext& context, const ClassDataModel& model);

    void Set(int subject, const QString& unitCode, const classdata::EvaluationThresholds& thresholds);
    // Null when the unit has no attitude criteria row.
    const classdata::EvaluationThresholds* Find(int subject, const QString& unitCode) const;

    classdata::EvaluationSteps steps() const { return m_steps; }
    int levels() const { return static_cast<int>(m_steps); }

private:
    classdata::EvaluationSteps m_steps;
    std::map<std::pair<int, QString>, classdata::EvaluationThresholds> m_byUnit;
};

}  // namespace reports
