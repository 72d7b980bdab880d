#include "moral/LessonCodes.h"

#include "moral/HeartCheckAnswers.h"

namespace moral {
namespace {

// The points of an answer of one sub-question (points at base, base + 1, base + 2); kNoAnswer for anything that is
// no answer.
double pointsOf(const std::array<double, 9>& points, int base, int answer) {
    answer = StoredAnswer(answer);
    return answer == kNoAnswer ? kNoAnswer : points[static_cast<size_t>(base + answer - 1)];
}

}  // namespace

LessonCodes ComputeLessonCodes(const std::array<double, 9>& points, int a1, int a2, int a3) {
    LessonCodes codes;
    const double understanding = pointsOf(points, 0, a1);
    codes.understanding = understanding == kNoAnswer ? -1 : static_cast<int>(understanding);
    const double p = pointsOf(points, 3, a2);
    const double q = pointsOf(points, 6, a3);
    codes.action = p == kNoAnswer || q == kNoAnswer ? -1 : static_cast<int>(p * q);
    return codes;
}

}  // namespace moral
