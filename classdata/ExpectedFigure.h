#pragma once

#include <vector>

namespace classdata {

// A part of a unit's test as its expected score needs it: viewpoint, 満点 and 期待得点, each -1 where the cell was
// left blank.
struct ExpectedPart {
    int viewpoint = 0;
    int fullMarks = -1;
    int expectedScore = -1;
};

// An expected score and the full marks it is measured against: once one of the parts taken has an expected score, all
// their full marks count and a blank part expects 0 of its own, as the printed expected score sums them. `any` tells
// parts none of which has one (nothing to mark, nothing to add to a total) from an expectation of 0.
struct ExpectedFigure {
    long long expected = 0;
    long long fullMarks = 0;
    bool any = false;

    void Add(const ExpectedFigure& other, long long weight = 1);
};

// The expected figure of one viewpoint of a unit. 言語 (105) of a test made of 漢字 and 言葉 is those halves taken
// together, whatever its stored row says. 言語 of a test without halves is its own part.
ExpectedFigure ViewpointExpectedFigure(const std::vector<ExpectedPart>& unitParts, int viewpoint);

// The expected figure of the whole unit: every part but 言語, as the unit's scores and full marks are summed.
ExpectedFigure UnitExpectedFigure(const std::vector<ExpectedPart>& unitParts);

}  // namespace classdata
