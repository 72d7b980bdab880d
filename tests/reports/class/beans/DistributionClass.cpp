/*
 * Builds the options of a fixture class whose score distribution can be worked out by hand. The
 * units, criteria, viewpoint kinds and scores are separate row texts joined with +, tied together
 * by the unit code and the viewpoint code. A changed full mark or threshold in a criteria row
 * therefore shifts the result of each score with the same pair of codes.
 */
#include "tests/reports/class/beans/DistributionClass.h"

namespace tests {

FixtureClassOptions DistributionClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    // The replacements match the row's text exactly; if UnitRow wrote these tags differently, the
    // row would stay unchanged without an error.
    o.extraUnitRows = UnitRow(u"D30-0"_qs, 30, 4, 2, 5).replace(u"<重み>100</重み>"_qs, u"<重み>0</重み>"_qs) +
                      UnitRow(u"D30-1"_qs, 30, 3, 2, 5) +
                      UnitRow(u"D30-N"_qs, 30, 5, 2, 5)
                          .replace(u"<集計使用フラグ>1</集計使用フラグ>"_qs, u"<集計使用フラグ>0</集計使用フラグ>"_qs);
    o.extraCriteriaRows = CriteriaRow(u"U30-1"_qs, 302, 1, u"知識"_qs, 30, 100, {80, 76, 40, 20}) +
                          CriteriaRow(u"U30-1"_qs, 303, 1, u"思考"_qs, 30, 100, {70, 60, 40, 20}) +
                          CriteriaRow(u"U30-2"_qs, 302, 1, u"知識"_qs, 30, 200, {80, 70, 40, 20}) +
                          CriteriaRow(u"U30-2"_qs, 105, 1, u"言語"_qs, 30, 50) +
                          CriteriaRow(u"D30-0"_qs, 302, 1, u"知識"_qs, 30, 100);
    o.extraViewpointKindRows = ViewpointKindRow(303, u"思考"_qs, 30) + ViewpointKindRow(302, u"知識"_qs, 30) +
                               ViewpointKindRow(105, u"言語"_qs, 30) + ViewpointKindRow(304, u"技能"_qs, 30, false);
    // A score of -1 is an unentered one. 159 of 200 is 79.5 %, just under the A threshold of 80,
    // so rounding up would turn pupil 0's B into an A.
    o.unitScoreRows = ScoreRow(0, u"U30-1"_qs, 302, 1, 80, 30) + ScoreRow(0, u"U30-1"_qs, 303, 1, 70, 30) +
                      ScoreRow(0, u"U30-1"_qs, 301, 1, 50, 30) + ScoreRow(2, u"U30-1"_qs, 302, 1, 60, 30) +
                      ScoreRow(2, u"U30-1"_qs, 303, 1, -1, 30) + ScoreRow(0, u"U30-2"_qs, 302, 1, 159, 30) +
                      ScoreRow(0, u"U30-2"_qs, 105, 1, 50, 30) + ScoreRow(2, u"U30-2"_qs, 302, 1, -1, 30) +
                      ScoreRow(1, u"U30-2"_qs, 302, 1, 200, 30) + ScoreRow(3, u"U30-2"_qs, 302, 1, 100, 30) +
                      ScoreRow(0, u"D30-0"_qs, 302, 1, 100, 30);
    o.termSubjectRows = TermSubjectRow(1, 30, {80, 70, 0, 0}) + TermSubjectRow(0, 30, {85, 60, 0, 0});
    return o;
}

}  // namespace tests
