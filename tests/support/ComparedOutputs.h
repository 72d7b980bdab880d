#pragma once

#include <vector>

namespace tests {

// The manifest of the program's screens and their figures: every registered screen stands in exactly one of its
// three lists. A screen that shows a figure of the gradebook (a score, rate, mark, 評定, count, mean) is compared
// with the second computation over the figure seeds by a test family, or is owed that comparison; any other screen
// says why it shows none. The sweep (tests/screens/FigureManifestTest.cpp) opens every screen on a generated class
// and holds each to its row.

// A screen whose figures a test family compares over FigureSeeds(), with the family.
struct ComparedOutput {
    int screen = 0;
    const char* name = "";
    const char* family = "";
};

// A screen that shows no figure of the gradebook, with why.
struct FigurelessScreen {
    int screen = 0;
    const char* name = "";
    const char* why = "";
};

// A screen that shows figures not compared over the seeds yet, with what is owed.
struct OwedComparison {
    int screen = 0;
    const char* name = "";
    const char* owed = "";
};

const std::vector<ComparedOutput>& ComparedOutputs();
const std::vector<FigurelessScreen>& FigurelessScreens();
const std::vector<OwedComparison>& OwedComparisons();

}  // namespace tests
