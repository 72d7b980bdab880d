#pragma once

// A class for the transcript and yearly results screens: 算数, unit K1 of term 1, 知識 out of 50. Pupil 1 scored 40
// (80 %: A), pupil 2 25 (50 %: C), pupil 3 has transferred out, pupil 4 has no score. Term, year and year-subject
// thresholds A 80, B 60.

#include "tests/classdata/FixtureClass.h"

namespace tests {

inline constexpr int kRecordMaths = 30;

inline FixtureClassOptions PupilRecordClass() {
    const QString unit = u"K1"_qs;
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilRow(0, 1, u"1"_qs, u"青木"_qs, false) + PupilRow(1, 2, u"2"_qs, u"伊藤"_qs, false) +
                   PupilRow(2, 3, u"3"_qs, u"上田"_qs, true) + PupilRow(3, 4, u"4"_qs, u"江藤"_qs, false);
    o.extraUnitRows = UnitRow(unit, kRecordMaths, 11, 1, 4);
    o.extraCriteriaRows = CriteriaRow(unit, 302, 1, u"知識"_qs, kRecordMaths, 50);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, kRecordMaths);
    o.unitScoreRows = ScoreRow(0, unit, 302, 1, 40, kRecordMaths) + ScoreRow(1, unit, 302, 1, 25, kRecordMaths);
    for (const int period : {1, 0}) {
        o.termViewpointRows += TermViewpointRow(period, kRecordMaths, 302);
    }
    o.termSubjectRows = TermSubjectRow(0, kRecordMaths);
    return o;
}

}  // namespace tests
