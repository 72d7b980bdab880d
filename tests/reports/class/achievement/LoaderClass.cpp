/*
 * Fills the options of a fixture class with joined rows, table by table. The tables meet only
 * through the pupil, unit, subject and viewpoint codes repeated in their rows, so a code changed
 * in one table has to change in the others too.
 */
#include "tests/reports/class/achievement/LoaderClass.h"

namespace tests {

FixtureClassOptions LoaderClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    // The two sides of U30-1 differ in every number after the subject, 20 against 30 or 80 against
    // 70, so a loader that mixes them up shows.
    o.extraCriteriaRows = CriteriaRow(u"U30-1"_qs, 302, 1, u"知識"_qs, 30, 20, {80, 60, 40, 20}, 15) +
                          CriteriaRow(u"U30-1"_qs, 302, 2, u"知識"_qs, 30, 30, {70, 50, 30, 10}, 20) +
                          CriteriaRow(u"U30-2"_qs, 302, 1, u"知識"_qs, 30, 50) +
                          CriteriaRow(u"U30-2"_qs, 504, 0, u"態度"_qs, 30, 0) +
                          CriteriaRow(u"U99-9"_qs, 302, 1, u"知識"_qs, 30, 50);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, 30) + ViewpointKindRow(303, u"思考"_qs, 30, false);
    // Viewpoint 303 has a row for 1 but none for 0, and no criteria row above names it.
    o.termViewpointRows = TermViewpointRow(1, 30, 302) + TermViewpointRow(0, 30, 302) + TermViewpointRow(1, 30, 301) +
                          TermViewpointRow(0, 30, 301) + TermViewpointRow(1, 30, 303) + TermViewpointRow(1, 10, 102) +
                          TermViewpointRow(0, 10, 102);
    o.termSubjectRows = TermSubjectRow(1, 30) + TermSubjectRow(0, 30) + TermSubjectRow(1, 10) + TermSubjectRow(2, 10) +
                        TermSubjectRow(0, 10);
    o.unitScoreRows = ScoreRow(0, u"U30-1"_qs, 302, 1, 16, 30) + ScoreRow(0, u"U30-1"_qs, 302, 2, 24, 30) +
                      ScoreRow(0, u"U30-2"_qs, 302, 1, 40, 30) + ScoreRow(2, u"U30-1"_qs, 302, 1, 10, 30) +
                      ScoreRow(2, u"U30-2"_qs, 302, 1, -1, 30) + ScoreRow(1, u"U30-1"_qs, 302, 1, 20, 30) +
                      ScoreRow(3, u"U30-1"_qs, 302, 1, 20, 30);
    o.overallRows = OverallRow(0, u"U30-1"_qs, u"A"_qs) + OverallRow(2, u"U30-1"_qs, u"B"_qs) +
                    OverallRow(1, u"U30-1"_qs, u"A"_qs) + OverallRow(2, u"U30-2"_qs, QString());
    // Pupil 0's row carries false: a row alone does not make an absence.
    o.absenceRows = AbsenceRow(2, u"U30-2"_qs, 30) + AbsenceRow(0, u"U30-1"_qs, 30, false);
    return o;
}

}  // namespace tests
