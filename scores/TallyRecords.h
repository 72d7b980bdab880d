#pragma once

#include <QString>

#include <vector>

namespace scores {

// The table of the tally score screens: every listed pupil with the scores of every unit test of one subject in one
// term, in groups. Every pupil holds the same groups with the same cells in the same order, so the screens build
// their columns from the first pupil and find a pupil's cell of a column by its unit, viewpoint and rank.

// One score cell: a viewpoint column of a unit.
struct _stTallyScore {
    QString unitCode;            // 単元コード, up to 12
    int viewpointCode = 0;       // 観点コード
    int rank = 0;                // ランク: the column's place in the unit's order of columns
    int score = -1;              // 得点, -1 when no score
    bool scoreStored = false;    // a 単元別得点 row was read for the cell, or the cell has been saved
    bool absent = false;         // the pupil is absent for the cell's unit (alike in every cell of the unit)
    bool absenceStored = false;  // a 単元別出欠 row was read for the pupil and unit, or has been written
    bool back = false;           // the column lies on the back of the test sheet (裏フラグ)
};

// A group of cells: one viewpoint (by 観点コード) in the viewpoint tally, one unit (by 単元コード) in the unit tally.
struct _stTallyGroup {
    int viewpointCode = 0;
    QString unitCode;
    std::vector<_stTallyScore> cells;
};

// The names the two tallies give their groups and cells.
using _stTallyViewpoint = _stTallyGroup;
using _stTallyUnit = _stTallyGroup;
using _stTallyViewpointScore = _stTallyScore;
using _stTallyUnitScore = _stTallyScore;

struct _stTallyPupil {
    int pupilId = 0;       // 児童管理番号
    int attendanceNo = 0;  // 出席番号
    int entryOrder = 0;    // 得点入力順
    QString name;          // 氏名, up to 40
    std::vector<_stTallyGroup> groups;
};

using TallyTable = std::vector<_stTallyPupil>;

}  // namespace scores
