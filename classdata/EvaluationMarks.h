#pragma once

#include "classcontext/ClassRecords.h"
#include "common/ExactRates.h"
#include "store/ClassValues.h"

#include <QString>

#include <optional>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace classdata {

// The evaluation arithmetic of a class: marks A to C (three steps) or A to E (five steps) and the numbers 0 to 100
// that stand for them.

enum class EvaluationSteps { Three = 3, Five = 5 };

// A class's 評価段階: 3 is three steps, anything else five.
EvaluationSteps EvaluationStepsOf(int levels);
EvaluationSteps ClassEvaluationSteps(const classcontext::CClassContext& context);

// The lowest number that still earns the marks A, B, C and D.
struct EvaluationThresholds {
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;

    friend bool operator==(const EvaluationThresholds&, const EvaluationThresholds&) = default;
};
EvaluationThresholds ThresholdsOf(const classcontext::_stEvalItem& item);
EvaluationThresholds ThresholdsOf(const classcontext::_stUnitPointEval& criteria);

// The number of the mark A; every other mark's number comes from the thresholds.
inline constexpr int kMarkANumber = 100;
inline constexpr int kNoNumber = -1;

// The rate of an attitude evaluated over several units: the mean of the numbers of their marks, truncated once.
// Its mark is the one this rate earns, and every sheet prints this rate beside it; -1 without a unit.
inline int AttitudeRate(int markNumberSum, int units) {
    return units > 0 ? common::RoundedPercent(markNumberSum, static_cast<long long>(units) * kMarkANumber) : -1;
}

// The mark a number earns: A at or above A, B at or above B, then C (three steps) or C, D at or above their
// thresholds and E below.
QString EvaluationMarkFor(int number, const EvaluationThresholds& t, EvaluationSteps steps);
// The number of a mark: B its threshold; C its threshold (three steps: half of B); D its threshold; E half of D;
// -1 for anything else, A included (callers give A its 100 themselves).
int EvaluationMarkValue(const QString& mark, const EvaluationThresholds& t, EvaluationSteps steps);
// A 1, B 2, C 3, and with five steps D 4, E 5; 0 for anything else.
int EvaluationMarkLevel(const QString& mark, EvaluationSteps steps);
// The mark of a level; nullopt for a level the class does not have.
std::optional<QString> EvaluationLevelMark(int level, EvaluationSteps steps);

// The attitude viewpoint is 態度 in 英語 and 関意態 in every other subject.
inline constexpr int kEnglishSubjectCode = 50;
inline constexpr char16_t kEnglishSubjectName[] = u"英語";
inline const QString& kAttitudeViewpoint = store::classxml::kAttitudeViewpointName;
inline const QString& kEnglishAttitudeViewpoint = store::classxml::kEnglishAttitudeViewpointName;
QString AttitudeViewpointName(const QString& subjectName);
QString AttitudeViewpointNameOf(int subjectCode);
// The unit's criteria row of its attitude viewpoint, as the context holds it; null when the unit has none.
const classcontext::_stUnitPointEval* FindAttitudeCriteria(const classcontext::CClassContext& context,
                                                           const classcontext::_stClassUnit& unit);

// 入力形式フラグ of the subject in the class's subject list (0: entered as marks); -1 when the subject is not listed.
int SubjectInputForm(const classcontext::CClassContext& context, int subjectCode);
int CurrentSubjectInputForm(const classcontext::CClassContext& context);

}  // namespace classdata
