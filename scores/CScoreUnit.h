#pragma once

#include "scores/CScorePoint.h"

namespace scores {

// The unit-tally score screen: the viewpoint tally's table of the term grouped by unit, a unit total after each
// unit ("欠" for a pupil absent for it) and headings that name the unit above its viewpoints.
class CScoreUnit : public CScorePoint {
public:
    explicit CScoreUnit(QWidget* parent = nullptr);

protected:
    std::array<double, kHeadingRows> headingRowHeights() const override;
    void headScoreColumn(int column, const _stTallyColumn& c) override;
    QString headGroup(int first, int total) override;
    std::vector<int> headingRules() const override;
    void placeHeadingLabels() override;
};

}  // namespace scores
