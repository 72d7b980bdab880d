#pragma once

#include "tests/classdata/FixtureClass.h"

namespace tests {

// The fixture class with every table the achievement loaders read, each field in its place: 算数's U30-1 has the
// viewpoint 知識 on both sides of its test, U30-2 has it once and an attitude row; a unit outside 単元情報 has a row
// too. Pupils 0 and 2 have scores, attitude evaluations and (pupil 2) an absence; the transferred pupil 1 and pupil 3
// without 得点入力順 have scores too; a score of -1 is no score.
FixtureClassOptions LoaderClass();

}  // namespace tests
