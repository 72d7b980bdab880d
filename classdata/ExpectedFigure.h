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

// An expected score and the full marks it is measured against. `any` tells parts none of which has one (nothing to
// mark, nothing to add to a total) from an expectation of 0.
struct ExpectedFigure {
    long long expected = 0;
    long long fullMarks = 0;
    bool any = false;

    void Add(const ExpectedFigure& other, long long weight = 1);
};

// The viewpoint's axis of a chart, of one unit: only the parts with a 期待得点 bring their full marks, a blank one
// expects nothing of the viewpoint. 言語 (105) of a test made of 漢字 and 言葉 is those halves taken together,
// whatever its stored row says, a blank half 0 of its full marks once the other has one: the 言語 the unit sums.
ExpectedFigure ViewpointAxisFigure(const std::vector<ExpectedPart>& unitParts, int viewpoint);

// The unit's own marker: every part but 言語, as the unit's scores and full marks are summed; once one has a
// 期待得点, a blank part expects 0 of its full marks, as the printed expected score sums them.
ExpectedFigure UnitMarkerFigure(const std::vector<ExpectedPart>& unitParts);

}  // namespace classdata
