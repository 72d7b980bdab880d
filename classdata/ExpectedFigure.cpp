#include "classdata/ExpectedFigure.h"

#include "store/ClassValues.h"

#include <algorithm>

namespace classdata {

namespace {

using store::classxml::kKanjiViewpoint;
using store::classxml::kLanguageViewpoint;
using store::classxml::kWordsViewpoint;

bool isHalf(const ExpectedPart& part) {
    return part.viewpoint == kKanjiViewpoint || part.viewpoint == kWordsViewpoint;
}

bool hasHalves(const std::vector<ExpectedPart>& unitParts) {
    return std::any_of(unitParts.begin(), unitParts.end(), isHalf);
}

ExpectedFigure partFigure(const ExpectedPart& part) {
    if (part.expectedScore < 0) {
        return {};
    }
    return {part.expectedScore, std::max(0, part.fullMarks), true};
}

}  // namespace

void ExpectedFigure::Add(const ExpectedFigure& other, long long weight) {
    if (!other.any) {
        return;
    }
    expected += weight * other.expected;
    fullMarks += weight * other.fullMarks;
    any = true;
}

ExpectedFigure ViewpointExpectedFigure(const std::vector<ExpectedPart>& unitParts, int viewpoint) {
    const bool ofHalves = viewpoint == kLanguageViewpoint && hasHalves(unitParts);
    ExpectedFigure out;
    for (const ExpectedPart& part : unitParts) {
        if (ofHalves ? isHalf(part) : part.viewpoint == viewpoint) {
            out.Add(partFigure(part));
        }
    }
    return out;
}

ExpectedFigure UnitExpectedFigure(const std::vector<ExpectedPart>& unitParts) {
    ExpectedFigure out;
    for (const ExpectedPart& part : unitParts) {
        // 言語 is 漢字 + 言葉 again: it would count them twice.
        if (part.viewpoint != kLanguageViewpoint) {
            out.Add(partFigure(part));
        }
    }
    return out;
}

}  // namespace classdata
