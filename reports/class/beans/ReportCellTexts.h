#pragma once

#include "common/HundredthsText.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/class/beans/PointReportData.h"

#include <QString>

#include <tuple>

namespace reports {

// How the class reports' beans write numbers into cells.
inline QString CellNumber(int value) {
    return QString::number(value);
}

// A weighted figure held in hundredths (points or full marks times a unit's 重み), exact: with its decimals when it has
// any, so that the parts printed beside a total add up to it.
inline QString CellHundredths(long long value) {
    return common::HundredthsText(value);
}

// A rate or a mean, shown as its integer part; nothing for a negative one, which is no figure (a rate of no full
// marks).
inline QString CellWholePart(double value) {
    return value < 0.0 ? QString() : CellNumber(static_cast<int>(value));
}

// A mark's cell: the class's symbol of the level, and the level itself for what colours it; no level outside A to E.
inline RowCell CellMark(const evaluation::CGuideRepEvaluationMgr* manager, int level) {
    return {evaluation::DisplayMarkOfLevel(manager, level),
            level >= 0 && level < static_cast<int>(std::tuple_size_v<evaluation::DisplayMarks>) ? level : -1};
}

// The cell of a stored mark "A" to "E"; empty for any other text.
inline RowCell CellStoredMark(const evaluation::CGuideRepEvaluationMgr* manager, const QString& mark) {
    return CellMark(manager, evaluation::LevelOfMark(mark));
}

}  // namespace reports
