// The calculator's attitude evaluation: the units' overall attitude marks averaged per subject and term, and per
// subject over the year, marked by the attitude viewpoint's term-end thresholds.
#include "reports/class/achievement/AchievementCalculator.h"

namespace reports {

namespace {

struct AttitudeMark {
    int level = -1;
    int rate = -1;
};

// The mark of a rate by the thresholds and its level; no level while nothing counted.
AttitudeMark markOf(int sum, int count, const Thresholds& thresholds, const AttitudeCriteria& criteria) {
    if (count <= 0) {
        return {};
    }
    const int rate = classdata::AttitudeRate(sum, count);
    QString mark;
    if (rate != -1) {
        classdata::EvaluationThresholds t;
        const auto at = [&](size_t i) { return i < thresholds.size() ? thresholds[i] : 0; };
        t = {at(0), at(1), at(2), at(3)};
        mark = classdata::EvaluationMarkFor(rate, t, criteria.steps());
    }
    const int level = classdata::EvaluationMarkLevel(mark, criteria.steps());
    return {level > 0 ? level - 1 : criteria.levels() - 1, rate};
}

}  // namespace

void AchievementCalculator::ComputeAttitude(const AttitudeCriteria& criteria) {
    if (!model) {
        return;
    }
    for (const _stUnitGroup& group : model->unitGroups()) {
        const int resultIndex = FindSubjectTermResult(group.subject, group.term);
        const int row = model->FindTermViewpointRow(group.subject, group.term);
        const int setting = model->FindAttitudeEntry(row);
        if (resultIndex < 0 || setting < 0) {
            continue;
        }
        _stSubjectTermResult& result = m_termResults[static_cast<size_t>(resultIndex)];
        result.attitudeCount = 0;
        result.attitudeSum = 0;
        result.attitudeNumericSum = 0;
        for (const _stUsedUnit& used : group.units) {
            const int record = m_scores.FindUnitRecord(used.unitCode);
            const int attitude = m_scores.FindUnitAttitude(used.unitCode);
            if (record < 0 || attitude < 0 || !m_scores.unitRecords()[static_cast<size_t>(record)].counted) {
                continue;
            }
            const _SPersonalEvalPerUnit& evaluation = m_scores.unitAttitudes()[static_cast<size_t>(attitude)];
            // A text that is no mark of the class, or a unit without its attitude criteria, is no evaluation.
            const classdata::EvaluationThresholds* values = criteria.Find(group.subject, used.unitCode);
            if (evaluation.mark.isEmpty() || !values ||
                classdata::EvaluationMarkLevel(evaluation.mark, criteria.steps()) == 0) {
                continue;
            }
            const int value = evaluation.mark == u"A"
                                  ? classdata::kMarkANumber
                                  : classdata::EvaluationMarkValue(evaluation.mark, *values, criteria.steps());
            result.attitudeSum += value;
            result.attitudeNumericSum += evaluation.numeric;
            ++result.attitudeCount;
        }
        const AttitudeMark mark =
            markOf(result.attitudeSum, result.attitudeCount,
                   model->termViewpoints()[static_cast<size_t>(row)].settings[static_cast<size_t>(setting)].thresholds,
                   criteria);
        result.attitudeLevel = mark.level;
    }

    // The year: each subject's terms summed, for a subject with a year result and a year attitude setting.
    const auto finishYear = [&](int subject, int sum, int count) {
        const int year = FindSubjectResult(subject);
        const int row = model->FindTermViewpointRow(subject, 0);
        const int setting = model->FindAttitudeEntry(row);
        if (year < 0 || setting < 0) {
            return;
        }
        const AttitudeMark mark =
            markOf(sum, count,
                   model->termViewpoints()[static_cast<size_t>(row)].settings[static_cast<size_t>(setting)].thresholds,
                   criteria);
        m_yearResults[static_cast<size_t>(year)].attitudeLevel = mark.level;
        m_yearResults[static_cast<size_t>(year)].attitudeRate = mark.rate;
    };
    int sum = 0;
    int count = 0;
    for (size_t i = 0; i < m_termResults.size(); ++i) {
        const _stSubjectTermResult& term = m_termResults[i];
        if (term.attitudeCount != -1) {
            sum += term.attitudeSum;
            count += term.attitudeCount;
        }
        if (i + 1 == m_termResults.size() || m_termResults[i + 1].subject != term.subject) {
            finishYear(term.subject, sum, count);
            sum = 0;
            count = 0;
        }
    }
}

}  // namespace reports
