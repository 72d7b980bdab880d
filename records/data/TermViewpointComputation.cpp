/*
 * Turns the rows of a class document into each active pupil's marks per subject, viewpoint and
 * term, and for the year. The collect functions fill one Collected in a fixed order: units come
 * before unit points, scores and attitudes, which look them up and drop rows of unknown units.
 * Scores and attitude marks are summed under keys that begin with the pupil, each counted row
 * going to its unit's term and to period 0. ComputeTermViewpointResults then walks these sums
 * pupil by pupil and derives rate, mark and, on request, opinion. The install function hands the
 * results without opinions to classdata.
 */
#include "records/data/TermViewpointComputation.h"

#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "classdata/EvaluationMarks.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "records/data/BlankPartRows.h"
#include "records/data/PupilLanguageParts.h"
#include "records/data/RowFields.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"
#include "subjectdata/UnitDataCache.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace records {

namespace {

using namespace store::classxml;

constexpr int kOpinionLength = 255;
// The period code of the year's totals. The year's thresholds and own sentences are looked up
// under the same code, so it must match the term code 0 of those tables.
constexpr int kYear = 0;

// What a counted unit brings to the totals: the subject and term they belong to and the factor for
// its scores and full marks. `scored` is false for a unit kept only for its attitude marks, and no
// blank parts are made up for such a unit.
struct TermUnitInfo {
    int subjectCode = 0;
    int weight = 0;
    int period = 0;
    bool scored = false;
};

// One part of a unit, found by its rank. The full marks are not yet weighted and are never below
// 0.
struct UnitPoint {
    int fullMarks = 0;
    int viewpointCode = 0;
};

// Lower bounds of the marks A to D, used for a term's rates as well as for a unit's attitude row.
// C and D are -1 in a class of three levels.
struct Thresholds {
    int a = 0, b = 0, c = -1, d = -1;
};

// Sums of one ScoreKey with the unit weights already multiplied in, so score and full marks can be
// divided directly. The count is of units, not of their parts.
struct ScoreTotal {
    int score = -1;  // -1 while only blanks were counted
    int count = 0;
    int fullMarks = 0;
};

// Sums of one AttitudeKey. valueSum adds what the letter marks are worth and gives the rate;
// numberSum adds the separately entered numbers and becomes the row's score, so neither can be
// derived from the other.
struct AttitudeTotal {
    int viewpointCode = 0;
    int count = 0;
    int highestLevel = 0;
    int valueSum = 0;
    int numberSum = 0;  // of the entered 数値総評価
};

// (pupil, subject, viewpoint, period)
using ScoreKey = std::tuple<int, int, int, int>;
// (pupil, subject, period)
using AttitudeKey = std::tuple<int, int, int>;

// The working state of one computation, built anew for each call, so nothing carries over from
// another class. The maps must stay ordered: the walks over one unit's parts and one pupil's
// totals start at lower_bound and stop when the leading key changes.
struct Collected {
    std::set<int> pupils;
    std::map<int, int> attitudeViewpoint;  // subject → its attitude viewpoint
    std::map<QString, TermUnitInfo> units;
    std::map<std::pair<QString, int>, UnitPoint> unitPoints;       // (unit, rank)
    std::map<std::pair<QString, int>, Thresholds> attitudePoints;  // (unit, rank 0): B, C, D of the attitude row
    std::map<QString, std::set<int>> unitViewpoints;
    std::map<std::tuple<int, int, int>, Thresholds> termThresholds;  // (subject, viewpoint, term)
    std::set<std::pair<int, QString>> absences;                      // (pupil, unit) of 単元別出欠
    std::map<ScoreKey, ScoreTotal> scores;
    std::map<AttitudeKey, AttitudeTotal> attitudes;
};

// A pupil needs an entry order and the transfer flag "0" to get in. The output walk runs over this
// set, so totals summed for anyone else produce no result row.
void collectPupils(store::XmlTableCursor& c, Collected& d) {
    const QString condition =
        u"[@"_qs + kEntryOrderField + u"!=\"\"]"_qs + platform::xml::attributeCondition(kTransferredField, u"0"_qs);
    if (c.Select(kRosterTable, condition, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            d.pupils.insert(c.GetIntByTag(kPupilIdField));
        }
    }
}

// The attitude viewpoint is recognised by its name, not by a fixed code. A subject without such a
// name gets no entry, and with several the last row wins.
void collectAttitudeViewpoints(store::XmlTableCursor& c, Collected& d) {
    if (c.Select(kViewpointKindTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            if (IsAttitudeName(c.GetStringByTag(kViewpointNameField))) {
                d.attitudeViewpoint[c.GetIntByTag(kSubjectCodeField)] = c.GetIntByTag(kViewpointCodeField);
            }
        }
    }
}

// This map decides what counts: later steps drop the rows of a unit missing here. A unit that is
// used and tallied but has neither scores nor attitude marks entered stays out.
void collectUnits(store::XmlTableCursor& c, bool threeTerms, Collected& d) {
    if (!c.Select(kUnitTable, {}, true)) {
        return;
    }
    for (; c.HasRow(); c.MoveNext()) {
        const bool used = c.GetIntByTag(kUsedField) == 1;
        const bool tallied = c.GetIntByTag(kTalliedField) == 1;
        const bool entry = c.GetIntByTag(kScoresEnteredField) == 1 || c.GetIntByTag(kAttitudeEnteredField) == 1;
        if (used && tallied && entry) {
            // The code is cut to the same length here and in collectAbsences, since the two are
            // compared as whole strings. The term is read from the column of the class's own
            // division, as a unit has one for three terms and one for two.
            d.units[platform::text::cutCharacters(c.GetStringByTag(kUnitCodeField), store::classxml::kUnitCodeLength)] =
                {c.GetIntByTag(kSubjectCodeField), store::classxml::StoredUnitWeight(c.GetIntByTag(kWeightField)),
                 c.GetIntByTag(threeTerms ? kThreeTermField : kTwoTermField), c.GetIntByTag(kScoresEnteredField) == 1};
        }
    }
}

void collectAbsences(store::XmlTableCursor& c, Collected& d) {
    if (!c.Select(store::classxml::kUnitAbsenceTable, {}, true)) {
        return;
    }
    for (; c.HasRow(); c.MoveNext()) {
        if (c.GetIntByTag(store::classxml::kAbsentField) == 1) {
            d.absences.emplace(
                c.GetIntByTag(kPupilIdField),
                platform::text::cutCharacters(c.GetStringByTag(kUnitCodeField), store::classxml::kUnitCodeLength));
        }
    }
}

// The term code goes into the key as stored, so a row with term code 0 supplies the thresholds of
// the year.
void collectThresholds(store::XmlTableCursor& c, bool threeLevels, Collected& d) {
    if (!c.Select(kTermViewpointTable, {}, true)) {
        return;
    }
    for (; c.HasRow(); c.MoveNext()) {
        Thresholds t{c.GetIntByTag(kThresholdAField), c.GetIntByTag(kThresholdBField), -1, -1};
        if (!threeLevels) {
            t.c = c.GetIntByTag(kThresholdCField);
            t.d = c.GetIntByTag(kThresholdDField);
        }
        d.termThresholds[{c.GetIntByTag(kSubjectCodeField), c.GetIntByTag(kViewpointCodeField),
                          c.GetIntByTag(kTermCodeField)}] = t;
    }
}

// Needs the units collected first, because points of units outside that map are skipped.
void collectUnitPoints(const classcontext::CClassContext& context, const QString& archive, bool threeLevels,
                       Collected& d) {
    subjectdata::CachedUnitPointEvals rows;
    subjectdata::LoadCachedUnitPointEvals(context, archive, rows, -1);
    for (const subjectdata::_stCacheUnitPointEval* r : rows) {
        if (!d.units.contains(r->unitCode)) {
            continue;
        }
        // Negative full marks are taken as 0, so a part without a proper value cannot shrink the
        // total that the score is divided by.
        d.unitPoints[{r->unitCode, r->rank}] = {std::max(0, r->fullMarks), r->viewpointCode};
        // Rows of every rank are stored, but collectAttitudes reads rank 0 only.
        d.attitudePoints[{r->unitCode, r->rank}] = {r->thresholdA, r->thresholdB, threeLevels ? -1 : r->thresholdC,
                                                    threeLevels ? -1 : r->thresholdD};
        d.unitViewpoints[r->unitCode].insert(r->viewpointCode);
    }
}

// Sums the weighted scores per pupil, subject, viewpoint and period. Example: 15 of 20 in a unit
// of weight 2 and 8 of 10 in one of weight 1 give 30 + 8 = 38 of 40 + 10 = 50, a rate of 76.
// Pupils, attitude viewpoints, units, unit points and absences must all be collected before this
// runs.
void collectScores(const classcontext::CClassContext& context, const QString& archive, bool blanksCount, Collected& d) {
    subjectdata::CachedUnitScores rows;
    subjectdata::LoadCachedUnitScores(context, kDocument, archive, rows, -1, -1, true, false);
    // Where a blank is left out, 言語 counts the full marks of its halves entered only.
    const PupilLanguageParts language(rows, [&](const subjectdata::_stCacheUnitScore& r) {
        const auto point = d.unitPoints.find({r.unitCode, r.rank});
        return point == d.unitPoints.end() ? 0 : point->second.fullMarks;
    });
    std::vector<const subjectdata::_stCacheUnitScore*> taken(rows.begin(), rows.end());
    std::vector<subjectdata::_stCacheUnitScore> blankParts;
    if (blanksCount) {
        std::vector<QString> units;
        for (const auto& [code, unit] : d.units) {
            units.push_back(code);
        }
        // The callback names the parts of a unit that may be blank: none for a unit without
        // entered scores, otherwise each part except those of the attitude viewpoint, which is
        // totalled from its marks in collectAttitudes.
        blankParts = BlankPartRows(rows, d.pupils, units, [&](const QString& code) {
            std::vector<UnitPart> parts;
            const auto unit = d.units.find(code);
            if (unit == d.units.end() || !unit->second.scored) {
                return parts;
            }
            const auto attitude = d.attitudeViewpoint.find(unit->second.subjectCode);
            // The keys sort by unit and then rank, so starting at INT_MIN reaches the unit's
            // lowest rank, and the walk ends at the next unit's first part.
            for (auto point = d.unitPoints.lower_bound({code, INT_MIN});
                 point != d.unitPoints.end() && point->first.first == code; ++point) {
                if (attitude == d.attitudeViewpoint.end() || attitude->second != point->second.viewpointCode) {
                    parts.push_back({point->first.second, point->second.viewpointCode});
                }
            }
            return parts;
        });
        // `taken` points into blankParts, so that vector must not grow after this loop and must
        // outlive the summing below.
        for (const subjectdata::_stCacheUnitScore& part : blankParts) {
            taken.push_back(&part);
        }
    }
    // Where absences count as 0 points, a blank counts 0 in a unit the pupil sat (a score in any part) or was marked
    // absent from; a blank of a unit he has no score of stays a blank and brings no full marks either, so that a
    // total of blanks only has no rate and a year counts no full marks of a term it shows empty.
    const std::set<std::pair<int, QString>> zeroed =
        blanksCount ? SatOrAbsent(taken, d.absences) : std::set<std::pair<int, QString>>{};
    std::set<std::tuple<int, QString, int, int>> counted;
    for (const subjectdata::_stCacheUnitScore* r : taken) {
        // With absences not counting as 0 the zeroed set is empty, and each blank is left out here
        // before it can add a unit or full marks.
        if (r->score == -1 && !zeroed.contains({r->pupilId, r->unitCode})) {
            continue;
        }
        // A row of a unit the computation does not know has no weight or subject: it is left out.
        const auto unit = d.units.find(r->unitCode);
        if (unit == d.units.end()) {
            continue;
        }
        const TermUnitInfo& u = unit->second;
        // A unit weighted 0 (or not weighted: a weight out of range reads 0) leaves every total, its unit count too:
        // a term of such units only has no result, where a rate of 0 would print a mark the pupil never earned.
        if (u.weight == 0) {
            continue;
        }
        const auto point = d.unitPoints.find({r->unitCode, r->rank});
        const int ownFullMarks = point == d.unitPoints.end() ? 0 : point->second.fullMarks;
        // The weight multiplies the full marks just as it does the score; weighting only one of
        // them would distort the rate as soon as units differ in weight.
        const int fullMarks = u.weight * (blanksCount ? ownFullMarks : language.FullMarks(*r, ownFullMarks));
        int weighted = -1;
        if (r->score != -1) {
            weighted = r->score * u.weight;
        } else if (zeroed.contains({r->pupilId, r->unitCode})) {
            weighted = 0;
        }
        // Several parts of a unit can belong to one viewpoint. Their scores and full marks are all
        // added, but the unit is counted once: parts of 10 and 20 points give full marks of 30 at
        // weight 1 and a count of 1. This is settled before the period loop so that term and year
        // get the same answer.
        const bool first = counted.insert({r->pupilId, r->unitCode, r->viewpointCode, u.period}).second;
        for (const int period : {u.period, kYear}) {
            const ScoreKey key{r->pupilId, u.subjectCode, r->viewpointCode, period};
            const auto total = d.scores.find(key);
            if (total == d.scores.end()) {
                // The first row of a key starts the count at 1 by itself, and the `continue` keeps
                // it from being added a second time below.
                d.scores.emplace(key, ScoreTotal{weighted, 1, fullMarks});
                continue;
            }
            ScoreTotal& t = total->second;
            if (weighted != -1) {
                t.score = std::max(t.score, 0) + weighted;
            }
            if (first) {
                ++t.count;
            }
            t.fullMarks += fullMarks;
        }
    }
}

// The value and level of an overall attitude mark by the unit's attitude row.
std::pair<int, int> attitudeValue(const QString& mark, const Thresholds& t, bool threeLevels) {
    // An A is worth a fixed number; the lower marks are worth what the unit's own row says, so the
    // same B can weigh differently from unit to unit.
    if (mark == u"A") {
        return {classdata::kMarkANumber, 5};
    }
    if (mark == u"B") {
        return {t.b, 4};
    }
    // Three levels have no C bound, so C is worth half of B in whole numbers: with B at 45 it is
    // 22.
    if (mark == u"C") {
        return {threeLevels ? t.b / 2 : t.c, 3};
    }
    if (mark == u"D") {
        return {t.d, 2};
    }
    // Any mark other than A to D ends here as the lowest level, worth half of the D bound.
    return {t.d / 2, 1};
}

// Adds up the overall attitude marks per pupil, subject and period. Unit weights play no part
// here: each marked unit counts the same in the mean.
void collectAttitudes(const classcontext::CClassContext& context, const QString& archive, bool threeLevels,
                      Collected& d) {
    subjectdata::CachedAttitudeTotals rows;
    subjectdata::LoadCachedAttitudeTotals(context, kDocument, archive, rows, -1, false);
    for (const subjectdata::_stCacheAttitudeTotal* r : rows) {
        // An empty or single-space mark means the unit was not marked. It must not reach the
        // count, or it would pull the mean down.
        if (r->mark.isEmpty() || r->mark == u" ") {
            continue;
        }
        const auto unit = d.units.find(r->unitCode);
        if (unit == d.units.end()) {
            continue;
        }
        const TermUnitInfo& u = unit->second;
        const auto viewpoint = d.attitudeViewpoint.find(u.subjectCode);
        // The code is 0 when the subject has no attitude viewpoint; the marks are still summed,
        // and the result row then carries viewpoint 0.
        const int attitudeCode = viewpoint == d.attitudeViewpoint.end() ? 0 : viewpoint->second;
        const auto row = d.attitudePoints.find({r->unitCode, 0});
        // Without an attitude row all bounds are 0: an A keeps its fixed number, while any other
        // mark adds 0 to the sum and still counts as a unit.
        const Thresholds t = row == d.attitudePoints.end() ? Thresholds{0, 0, 0, 0} : row->second;
        const auto [value, level] = attitudeValue(r->mark, t, threeLevels);
        // A 数値総評価 that was never entered (-1) is no number: it adds nothing to the sum.
        const bool numberEntered = r->number != -1;
        for (const int period : {u.period, kYear}) {
            AttitudeTotal& total = d.attitudes[{r->pupilId, u.subjectCode, period}];
            if (total.count == 0) {
                total.viewpointCode = attitudeCode;
            }
            ++total.count;
            total.highestLevel = std::max(total.highestLevel, level);
            total.valueSum += value;
            if (numberEntered) {
                total.numberSum += r->number;
            }
        }
    }
}

// Left empty when no opinions are asked for; `standard` is then a null pointer, so opinionOf may
// run only after collectSentences.
struct Sentences {
    std::shared_ptr<const subjectdata::StdTermEndOpinionMap> standard;
    std::map<std::tuple<int, int, int>, QString> pupils;  // (pupil, viewpoint, term)
};

// A pupil's own sentence is keyed by viewpoint and term without a subject, and the last row of a
// key replaces earlier ones.
Sentences collectSentences(store::XmlTableCursor& c, const QString& archive) {
    Sentences s;
    s.standard = subjectdata::LoadStdTermEndOpinionMap(archive);
    if (c.Select(kPupilTermSentence1Table, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            s.pupils[{c.GetIntByTag(kPupilIdField), c.GetIntByTag(kViewpointCodeField),
                      c.GetIntByTag(kTermCodeField)}] =
                platform::text::cutCharacters(c.GetStringByTag(kSentenceField), kOpinionLength);
        }
    }
    return s;
}

}  // namespace

// Bounds are inclusive and tested from the top, so a value equal to a bound earns the better mark:
// with A at 80 and B at 50, 80 is A, 79.5 is B and 49 is C on three levels. There C and D are not
// looked at, which lets callers pass -1 for them.
QString TermEndMark(double value, int thresholdA, int thresholdB, int thresholdC, int thresholdD, int levels) {
    if (value >= thresholdA) {
        return u"A"_qs;
    }
    if (value >= thresholdB) {
        return u"B"_qs;
    }
    if (levels == store::classxml::kThreeLevels) {
        return u"C"_qs;
    }
    if (value >= thresholdC) {
        return u"C"_qs;
    }
    return value >= thresholdD ? u"D"_qs : u"E"_qs;
}

// Rows come out by ascending pupil id, a pupil's attitude rows before the score rows. Within a
// subject (and viewpoint, for scores) the year precedes the terms because its period is 0.
std::vector<_stIndTermPointResult> ComputeTermViewpointResults(const classcontext::CClassContext& context,
                                                               store::XmlTableCursor& cursor, bool withOpinions) {
    const classcontext::_stClassSetting& setting = context.screen().classSetting;
    const bool threeTerms = setting.termDivision == store::classxml::kThreeTerms;
    const int levels = static_cast<int>(classdata::EvaluationStepsOf(setting.evaluationLevels));
    const bool threeLevels = levels == store::classxml::kThreeLevels;
    const QString archive = cursor.GetArchivePath();

    Collected d;
    collectPupils(cursor, d);
    collectAttitudeViewpoints(cursor, d);
    collectUnits(cursor, threeTerms, d);
    collectUnitPoints(context, archive, threeLevels, d);
    collectThresholds(cursor, threeLevels, d);
    collectAbsences(cursor, d);
    collectScores(context, archive, context.applicationState().absentCountsAsZero, d);
    collectAttitudes(context, archive, threeLevels, d);
    Sentences sentences;
    if (withOpinions) {
        sentences = collectSentences(cursor, archive);
    }

    // No threshold row for the result: no mark, rather than grading against thresholds of nothing.
    const auto markOf = [&](int value, int subject, int viewpoint, int period) {
        const auto t = d.termThresholds.find({subject, viewpoint, period});
        return t == d.termThresholds.end()
                   ? QString::fromUtf16(classdata::kNoMark)
                   : TermEndMark(value, t->second.a, t->second.b, t->second.c, t->second.d, levels);
    };
    // Expects the row's mark to be set, because the standard sentence is chosen by it. The pupil's
    // own sentence wins whenever a row exists, even an empty one.
    const auto opinionOf = [&](_stIndTermPointResult& row) {
        row.hasOpinion = true;
        const auto own = sentences.pupils.find({row.pupilId, row.viewpointCode, row.period});
        if (own != sentences.pupils.end()) {
            row.opinion = own->second;
            return;
        }
        // Standard sentences are looked up by term only, so the year borrows those of the last
        // term: 3 with three terms, otherwise 5.
        const int term = row.period != kYear ? row.period : (threeTerms ? 3 : 5);
        const auto standard = sentences.standard->find({row.subjectCode, row.viewpointCode, term, row.mark});
        row.opinion = standard == sentences.standard->end() ? QString() : standard->second.sentence;
    };

    std::vector<_stIndTermPointResult> out;
    for (const int pupil : d.pupils) {
        // INT_MIN in the remaining key fields places the start before any subject or period of
        // this pupil.
        for (auto it = d.attitudes.lower_bound({pupil, INT_MIN, INT_MIN});
             it != d.attitudes.end() && std::get<0>(it->first) == pupil; ++it) {
            const auto& [key, total] = *it;
            _stIndTermPointResult row;
            row.attitude = true;
            row.pupilId = pupil;
            row.viewpointCode = total.viewpointCode;
            row.period = std::get<2>(key);
            row.subjectCode = std::get<1>(key);
            row.count = total.count;
            row.score = total.numberSum;
            row.fullMarks = total.count * 100;
            // The attitude's rate is the one its mark is earned by (the mean of the units' marks), as on every sheet.
            row.rate = classdata::AttitudeRate(total.valueSum, total.count);
            row.mark = markOf(row.rate, row.subjectCode, row.viewpointCode, row.period);
            if (withOpinions) {
                opinionOf(row);
            }
            out.push_back(std::move(row));
        }
        for (auto it = d.scores.lower_bound({pupil, INT_MIN, INT_MIN, INT_MIN});
             it != d.scores.end() && std::get<0>(it->first) == pupil; ++it) {
            const auto& [key, total] = *it;
            const int subject = std::get<1>(key);
            _stIndTermPointResult row;
            row.pupilId = pupil;
            row.subjectCode = subject;
            row.viewpointCode = std::get<2>(key);
            row.period = std::get<3>(key);
            row.count = total.count;
            row.score = total.score;
            row.fullMarks = total.fullMarks;
            // No full marks: nothing to rate.
            row.rate = total.score == -1 || total.fullMarks == 0 ? -1 : total.score * 100 / total.fullMarks;
            // A row without a rate keeps an empty mark and gets no opinion; it is put out only
            // when opinions were asked for.
            if (row.rate != -1) {
                row.mark = markOf(row.rate, subject, row.viewpointCode, row.period);
                if (withOpinions) {
                    opinionOf(row);
                }
            } else if (!withOpinions) {
                continue;
            }
            out.push_back(std::move(row));
        }
    }
    return out;
}

// The qualified call reaches classdata's function of the same name, not this one. The lambda
// captures nothing, so it can be kept and called at any time with another class's context and
// cursor.
void InstallTermViewpointComputation() {
    classdata::InstallTermViewpointComputation(
        [](const classcontext::CClassContext& context, store::XmlTableCursor& cursor) {
            std::vector<classdata::TermViewpointRecord> records;
            for (const _stIndTermPointResult& r : ComputeTermViewpointResults(context, cursor, false)) {
                records.push_back({r.pupilId, r.viewpointCode, r.period, r.subjectCode, r.count, r.score, r.fullMarks,
                                   static_cast<double>(r.rate), r.mark});
            }
            return records;
        });
}

}  // namespace records
