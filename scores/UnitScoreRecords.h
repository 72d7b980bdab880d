#pragma once

#include <QString>

#include <algorithm>
#include <vector>

namespace scores {

// One score of a pupil in a unit test: a viewpoint column of the unit (観点コード and ランク) and its 得点.
struct _stUnitScoreEntry {
    int viewpointCode = -1;  // 観点コード
    int rank = -1;           // ランク
    int score = -1;          // 得点, -1 when no score was entered
    bool stored = false;     // read from a 単元別得点 row, or written by a save
};

// One pupil of one unit test, as the per-unit-test screen shows and edits it.
struct _stUnitScorePupil {
    int pupilId = 0;       // 児童管理番号
    int attendanceNo = 0;  // 出席番号
    int entryOrder = 0;    // 得点入力順
    QString name;          // 氏名, up to 40
    QString unitCode;      // 単元コード, up to 12
    bool absent = false;
    bool absenceStored = false;  // a 単元別出欠 row was read or written for the pupil
    // In ランク order; a pupil without score rows has none until the screen fills them from the unit's viewpoints.
    std::vector<_stUnitScoreEntry> entries;
};

using UnitScorePupils = std::vector<_stUnitScorePupil>;

// The pupil's entry of a viewpoint column; null when he has none.
inline _stUnitScoreEntry* FindUnitScoreEntry(_stUnitScorePupil& pupil, int viewpointCode, int rank) {
    for (_stUnitScoreEntry& entry : pupil.entries) {
        if (entry.viewpointCode == viewpointCode && entry.rank == rank) {
            return &entry;
        }
    }
    return nullptr;
}

// A new entry of the pupil, in ランク order.
inline _stUnitScoreEntry& AddUnitScoreEntry(_stUnitScorePupil& pupil, int viewpointCode, int rank, int score) {
    const auto at = std::upper_bound(pupil.entries.begin(), pupil.entries.end(), rank,
                                     [](int r, const _stUnitScoreEntry& e) { return r < e.rank; });
    return *pupil.entries.insert(at, {viewpointCode, rank, score, false});
}

}  // namespace scores
