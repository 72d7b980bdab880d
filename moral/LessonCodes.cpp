#include "moral/LessonCodes.h"

#include "moral/HeartCheckAnswers.h"

#include <cmath>

namespace moral {
namespace {

// The points of an answer of one sub-question (points at base, base + 1, base + 2); kNoAnswer for anything that is
// no answer.
double pointsOf(const std::array<double, 9>& points, int base, int answer) {
    answer = StoredAnswer(answer);
    return answer == kNoAnswer ? kNoAnswer : points[static_cast<size_t>(base + answer - 1)];
}

// The masters write points with six decimals; as millionths they are whole numbers, so a product is cut where
// its decimals say and not where a binary product falls (0.57 × 100 is 57, not 56.99…).
constexpr long long kMillion = 1000000;

long long millionths(double points) {
    return std::llround(points * kMillion);
}

}  // namespace

LessonCodes ComputeLessonCodes(const std::array<double, 9>& points, int a1, int a2, int a3) {
    LessonCodes codes;
    const double understanding = pointsOf(points, 0, a1);
    codes.understanding = understanding == kNoAnswer ? -1 : static_cast<int>(millionths(understanding) / kMillion);
    const double p = pointsOf(points, 3, a2);
    const double q = pointsOf(points, 6, a3);
    codes.action =
        p == kNoAnswer || q == kNoAnswer ? -1 : static_cast<int>(millionths(p) * millionths(q) / (kMillion * kMillion));
    return codes;
}

}  // namespace moral
