#pragma once

#include "tests/support/TeacherGradebook.h"

namespace tests {

// The per-pupil sheets' term-end results come from the one second computation every figure test shares.
using TermResultsByHand = TeacherGradebook;

}  // namespace tests
