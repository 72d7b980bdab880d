#pragma once

#include "tests/classdata/FixtureClass.h"

namespace tests {

// The fixture class with scores for the score distribution, computed by hand (weights 100 but D30-0's; every unit
// marked by its own thresholds, A/B 80/60):
// - 算数's U30-1 (term 1): 知識 (302, full 100, A/B 80/76) and 思考 (303, full 100, A/B 70/60), and the fixture's
//   関意態 (301); pupil 0 scores 80, 70 and 50 on 関意態 → 150 of 200 → 75 → B; pupil 2 scores 60 and leaves 思考
//   unentered → 60 of 100 = 60 → B, or 60 of 200 = 30 → C when absent pupils count as zero.
// - U30-2 (term 1): 知識 full 200 (A/B 80/70), 言語 (105) full 50; pupil 0 scores 159 and 50 on 言語 → 79 → B;
//   pupil 2 leaves it unentered; the transferred pupil 1 scores 200; pupil 3 (no 得点入力順) scores 100.
// - D30-0 (term 2, weight 0): pupil 0 scores 100 of 100: its own 100 %, A (the weight leaves it out of totals only).
// - D30-1 (term 2): tallied; D30-N (term 2): not tallied; both without scores.
FixtureClassOptions DistributionClass();

}  // namespace tests
