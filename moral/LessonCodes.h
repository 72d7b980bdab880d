#pragma once

#include "moral/MoralMasters.h"

#include <array>

namespace moral {

// The two codes one question (lesson) gives: understanding from sub-question 1, action from the product of the
// points of sub-questions 2 and 3, both cut to integers; -1 when absent.
struct LessonCodes {
    int understanding = -1;
    int action = -1;
};

// The codes of the answers a1, a2, a3 under the question's points. An answer other than 1, 2 or 3 is no answer
// (StoredAnswer): its code is -1.
LessonCodes ComputeLessonCodes(const std::array<double, 9>& points, int a1, int a2, int a3);

}  // namespace moral
