/*
 * Sums expected scores and full marks over chosen parts of one unit. Both public figures go
 * through partsFigure and differ only in the parts they take: one viewpoint's parts, the two
 * halves of 言語, or everything except 言語.
 */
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

template <typename Taken>
ExpectedFigure partsFigure(const std::vector<ExpectedPart>& unitParts, Taken taken) {
    ExpectedFigure out;
    for (const ExpectedPart& part : unitParts) {
        if (taken(part)) {
            // A blank is -1, so it is raised to 0 before adding. Taking 5 of 10 and a blank of 20
            // gives 5 of 30.
            out.expected += std::max(0, part.expectedScore);
            out.fullMarks += std::max(0, part.fullMarks);
            out.any = out.any || part.expectedScore >= 0;
        }
    }
    // Without a single expected score the full marks gathered so far are dropped too.
    return out.any ? out : ExpectedFigure{};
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

ExpectedFigure ViewpointAxisFigure(const std::vector<ExpectedPart>& unitParts, int viewpoint) {
    // The stored 言語 row is passed over as soon as a half exists, even if both halves are blank.
    if (viewpoint == kLanguageViewpoint && hasHalves(unitParts)) {
        return partsFigure(unitParts, isHalf);
    }
    return partsFigure(
        unitParts, [&](const ExpectedPart& part) { return part.viewpoint == viewpoint && part.expectedScore >= 0; });
}

ExpectedFigure UnitMarkerFigure(const std::vector<ExpectedPart>& unitParts) {
    // 言語 is 漢字 + 言葉 again: it would count them twice.
    return partsFigure(unitParts, [](const ExpectedPart& part) { return part.viewpoint != kLanguageViewpoint; });
}

}  // namespace classdata
