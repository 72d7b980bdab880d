#pragma once

#include "reports/class/beans/PointReportData.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace reports {

struct _stPupilRankRow;

// The columns of one unit: its viewpoints, in column order, then its totals.
struct _stUnitColumnGroup {
    QString unitName;        // 単元名
    QString countLabel;      // 回数
    QStringList viewpoints;  // 観点名 of each viewpoint column
};

// What the unit totals hand to their report definition besides the rows.
struct _stUnitReportData {
    // The pupils in display order: the achievement cache's ranked list.
    const std::vector<_stPupilRankRow>* pupils = nullptr;
    std::vector<_stUnitColumnGroup> unitGroups;
    // Pupils whose subject level for the term is A, B, C, D, E.
    std::array<int, 5> levelCounts{};
    // The attitude column stands in the term block and in every unit block.
    bool attitudeShown = false;
    QString title;
    QString caption;
};

}  // namespace reports
