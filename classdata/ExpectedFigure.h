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

// An expected score and the full marks it is measured against. A part without an expected score adds nothing and its
// full marks stay out; `any` tells a figure of no part with one (nothing to mark) from one of 0.
struct ExpectedFigure {
    long long expected = 0;
    long long fullMarks = 0;
    bool any = false;

    void Add(const ExpectedFigure& other, long long weight = 1);
};

// The expected figure of one viewpoint of a unit. 言語 (105) of a test made of 漢字 and 言葉 is those halves taken
// part by part: its stored row sums the 満点 of both halves but the 期待得点 of those that have one, so it cannot be
// read as one part. 言語 of a test without halves is its own part.
ExpectedFigure ViewpointExpectedFigure(const std::vector<ExpectedPart>& unitParts, int viewpoint);

// The expected figure of the whole unit: every part but 言語, as the unit's scores and full marks are summed.
ExpectedFigure UnitExpectedFigure(const std::vector<ExpectedPart>& unitParts);

}  // namespace classdata
