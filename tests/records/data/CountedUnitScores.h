#pragma once

#include "tests/classdata/FixtureClass.h"

#include <QString>

namespace tests {

// The scores and absences of two units of a subject, C1 (知識 20 + 思考 30) and C2 (知識 25 + 思考 25), for pupils who
// missed C1 in each way it happens: pupil 0 sat both (C1 18 + 21, C2 20 + 15); pupil 1 joined after C1 (no row of
// it; C2 22 + 18); pupil 2's C1 is not marked yet (rows of -1, not absent; C2 10 + 10); `absent` is marked absent
// from C1 and has no row of it (C2 25 + 20); `left`, who left the class, is absent from C1 too (C2 25 + 25).
inline void SetCountedUnitScores(FixtureClassOptions& o, int subject, int absent, int left) {
    const struct {
        int pupil;
        const char16_t* unit;
        int first, second;
    } scores[] = {{0, u"C1", 18, 21}, {0, u"C2", 20, 15},      {1, u"C2", 22, 18},   {2, u"C1", -1, -1},
                  {2, u"C2", 10, 10}, {absent, u"C2", 25, 20}, {left, u"C2", 25, 25}};
    QString rows;
    for (const auto& s : scores) {
        rows += ScoreRow(s.pupil, QString::fromUtf16(s.unit), 302, 1, s.first, subject) +
                ScoreRow(s.pupil, QString::fromUtf16(s.unit), 303, 2, s.second, subject);
    }
    o.unitScoreRows = rows;
    o.absenceRows = AbsenceRow(absent, u"C1"_qs, subject) + AbsenceRow(left, u"C1"_qs, subject);
}

}  // namespace tests
