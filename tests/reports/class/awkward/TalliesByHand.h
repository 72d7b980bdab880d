#pragma once

#include "tests/support/TeacherGradebook.h"

namespace tests::awkward {

// The class reports' figures come from the one second computation every figure test shares.
using TalliesByHand = tests::TeacherGradebook;
using tests::HandMean;
using tests::HandRate;
using tests::kArithmeticCode;
using tests::kEnglishCode;
using tests::kJapaneseCode;
using tests::kKanjiCode;
using tests::kLanguageCode;
using tests::kWordsCode;

}  // namespace tests::awkward
