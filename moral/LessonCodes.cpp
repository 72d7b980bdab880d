#include "moral/LessonCodes.h"

#include "moral/HeartCheckAnswers.h"

namespace moral {
namespace {

// The points of an answer of one sub-question (points at base, base + 1, base + 2); any other value stands for
// itself.
double pointsOf(const std::array<double, 9>& points, int base, int answer) {
    return IsAnswer(answer) ? points[static_cast<size_t>(base + answer - 1)] : answer;
}

}  // namespace

LessonCodes ComputeLessonCodes(const std::array<double, 9>& points, int a1, int a2, int a3) {
    LessonCodes codes;
    codes.understanding = static_cast<int>(pointsOf(points, 0, a1));
    const double p = pointsOf(points, 3, a2);
    const double q = pointsOf(points, 6, a3);
    codes.action = p == kNoAnswer || q == kNoAnswer ? -1 : static_cast<int>(p * q);
    return codes;
}

}  // namespace moral
