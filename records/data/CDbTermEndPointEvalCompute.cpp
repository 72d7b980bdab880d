#include "platform/text/WholeCharacters.h"
#include "records/data/BlankPartRows.h"
#include "records/data/CDbTermEndPointEval.h"

#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "classdata/EvaluationMarks.h"
#include "records/data/PupilLanguageParts.h"
#include "records/data/RowFields.h"
#include "records/data/TermViewpointComputation.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "subjectdata/UnitDataCache.h"

#include <map>
#include <tuple>

namespace records {

namespace {

using namespace store::classxml;

constexpr int kExcludedSubjectA = 15;
constexpr int kExcludedSubjectB = 35;

struct UnitInfo {
    int subjectCode = 0;
    int weight = 0;
    int period = 0;
    bool scored = false;
};

struct UnitPoint {
    int viewpointCode = 0;
    int subjectCode = 0;
    int weight = 0;
    int period = 0;
    int fullMarks = 0;
    int thresholdB = 0, thresholdC = 0, thresholdD = 0;
};

struct ScoreSum {
    int viewpointCode = 0;
    int period = 0;
    int score = -1;
    int fullMarks = 0;
    int subjectCode = 0;
};

struct AttitudeSum {
    int count = 0;
    int subjectCode = 0;
    int viewpointCode = 0;
    int pointSum = 0;
    int period = 0;
};

// A table that keeps the order in which its keys first came.
template <class Key, class Value>
struct OrderedTable {
    std::map<Key, size_t> index;
    std::vector<std::pair<Key, Value>> rows;

    Value* find(const Key& key) {
        const auto it = index.find(key);
        return it == index.end() ? nullptr : &rows[it->second].second;
    }
    Value& add(const Key& key, Value value) {
        index.emplace(key, rows.size());
        rows.emplace_back(key, std::move(value));
        return rows.back().second;
    }
};

using SumKey = std::tuple<int, int, int, int>;  // subject, viewpoint, period or 0 for the year, pupil
using ScoreSums = OrderedTable<SumKey, ScoreSum>;
// subject, period or 0 for the year, pupil: each pupil's own sum, as his rate is his own
using AttitudeSums = OrderedTable<std::tuple<int, int, int>, AttitudeSum>;

// The unit points of the tallied units with data, by (unit, subject, viewpoint, rank); the attitude viewpoint's
// point of each unit; the viewpoints each unit evaluates.
struct UnitPoints {
    std::map<std::tuple<QString, int, int, int>, UnitPoint> points;
    std::map<QString, UnitPoint> attitudeRows;
    std::map<QString, std::set<int>> unitViewpoints;
};

std::map<QString, UnitInfo> talliedUnits(const classcontext::CClassContext& ctx, bool threeTerms) {
    std::map<QString, UnitInfo> units;
    for (const classcontext::_stClassUnit* u : ctx.units().UsedUnits()) {
        if (u->tallied && (u->scoresEntered || u->attitudeEntered)) {
            units[u->unitCode] = {u->subjectCode, u->weight, threeTerms ? u->threeTermPeriod : u->twoTermPeriod,
                                  u->scoresEntered};
        }
    }
    return units;
}

UnitPoints unitPoints(const classcontext::CClassContext& ctx, const QString& archive, const EvaluationRequest& request,
                      const std::map<QString, UnitInfo>& units, const std::set<int>& attitudeCodes) {
    UnitPoints out;
    subjectdata::CachedUnitPointEvals pointRows;
    subjectdata::LoadCachedUnitPointEvals(ctx, archive, pointRows, -1);
    for (const subjectdata::_stCacheUnitPointEval* r : pointRows) {
        if ((request.subjectCode != -1 && r->subjectCode != request.subjectCode) ||
            (request.viewpointCode != -1 && r->viewpointCode != request.viewpointCode)) {
            continue;
        }
        const auto unit = units.find(r->unitCode);
        if (unit == units.end()) {
            continue;
        }
        const UnitPoint p{r->viewpointCode,
                          unit->second.subjectCode,
                          unit->second.weight,
                          unit->second.period,
                          std::max(0, r->fullMarks),
                          r->thresholdB,
                          r->thresholdC,
                          r->thresholdD};
        out.points[{r->unitCode, r->subjectCode, r->viewpointCode, r->rank}] = p;
        if (attitudeCodes.contains(r->viewpointCode)) {
            out.attitudeRows[r->unitCode] = p;
        }
        out.unitViewpoints[r->unitCode].insert(r->viewpointCode);
    }
    return out;
}

// The weighted score sums. A blank score counts only where absences count as 0: as 0 points in a unit the pupil sat
// or was marked absent from, else with its full marks alone; a sum of such blanks only has no result.
ScoreSums scoreSums(const classcontext::CClassContext& ctx, const QString& archive, const EvaluationRequest& request,
                    const std::map<QString, UnitInfo>& units, const UnitPoints& points,
                    const std::set<std::pair<int, QString>>& absences, bool blanksCount) {
    ScoreSums sums;
    subjectdata::CachedUnitScores rows;
    subjectdata::LoadCachedUnitScores(ctx, kDocument, archive, rows, request.termFilter,
                                      request.wholeClass ? -1 : request.pupilId, true, false);
    const auto keyOf = [&](int subject, int viewpoint, int period, int pupil) {
        return SumKey{subject, viewpoint, request.wholeYear ? 0 : period, pupil};
    };
    // Where a blank is left out, 言語 counts the full marks of its halves entered only.
    const PupilLanguageParts language(rows, [&](const subjectdata::_stCacheUnitScore& r) {
        const auto unit = units.find(r.unitCode);
        if (unit == units.end()) {
            return 0;
        }
        const auto point = points.points.find({r.unitCode, unit->second.subjectCode, r.viewpointCode, r.rank});
        return point == points.points.end() ? 0 : point->second.fullMarks;
    });
    std::vector<const subjectdata::_stCacheUnitScore*> taken(rows.begin(), rows.end());
    std::vector<subjectdata::_stCacheUnitScore> blankParts;
    if (blanksCount) {
        // The pupils computed: the one asked for, or every pupil of the class's rows and absences (a pupil without
        // either has blanks only, which rate nothing). A pupil who left keeps his absences in the file but counts in
        // no class figure: they must not bring him back as a 0.
        std::set<int> pupils;
        if (!request.wholeClass) {
            pupils.insert(request.pupilId);
        } else {
            for (const subjectdata::_stCacheUnitScore* r : rows) {
                pupils.insert(r->pupilId);
            }
            std::set<int> active;
            for (const classcontext::_stPupilInfo* pupil : ctx.roster().ActivePupils()) {
                active.insert(pupil->pupilId);
            }
            for (const auto& [pupil, unit] : absences) {
                if (active.contains(pupil)) {
                    pupils.insert(pupil);
                }
            }
        }
        std::vector<QString> codes;
        for (const auto& [code, unit] : units) {
            codes.push_back(code);
        }
        blankParts = BlankPartRows(rows, pupils, codes, [&](const QString& code) {
            std::vector<UnitPart> parts;
            const auto unit = units.find(code);
            const bool inPeriod = request.termFilter == -1 || request.termFilter == 0 ||
                                  (unit != units.end() && unit->second.period == request.termFilter);
            if (unit == units.end() || !unit->second.scored || !inPeriod) {
                return parts;
            }
            const auto attitude = points.attitudeRows.find(code);
            for (const auto& [key, point] : points.points) {
                const auto& [unitCode, subject, viewpoint, rank] = key;
                if (unitCode == code &&
                    (attitude == points.attitudeRows.end() || attitude->second.viewpointCode != viewpoint)) {
                    parts.push_back({rank, viewpoint});
                }
            }
            return parts;
        });
        for (const subjectdata::_stCacheUnitScore& part : blankParts) {
            taken.push_back(&part);
        }
    }
    const std::set<std::pair<int, QString>> zeroed =
        blanksCount ? SatOrAbsent(taken, absences) : std::set<std::pair<int, QString>>{};
    for (const subjectdata::_stCacheUnitScore* r : taken) {
        if ((!request.wholeClass && r->pupilId != request.pupilId) ||
            (request.viewpointCode != -1 && r->viewpointCode != request.viewpointCode)) {
            continue;
        }
        // A blank counts 0 only in a unit the pupil sat or was marked absent from (absences counting as 0); any
        // other blank brings neither points nor full marks.
        int score = r->score;
        if (score == -1 && !zeroed.contains({r->pupilId, r->unitCode})) {
            continue;
        }
        if (score == -1) {
            score = 0;
        }
        const auto unit = units.find(r->unitCode);
        if (unit == units.end()) {
            continue;
        }
        const UnitInfo& u = unit->second;
        // A unit weighted 0 leaves every total, as in the class's result table.
        if (u.weight == 0) {
            continue;
        }
        if (u.subjectCode == kExcludedSubjectA || u.subjectCode == kExcludedSubjectB ||
            (request.subjectCode != -1 && u.subjectCode != request.subjectCode)) {
            continue;
        }
        if (score != -1) {
            score *= u.weight;
        }
        const auto point = points.points.find({r->unitCode, u.subjectCode, r->viewpointCode, r->rank});
        const int ownFullMarks = point == points.points.end() ? 0 : point->second.fullMarks;
        const int fullMarks = (blanksCount ? ownFullMarks : language.FullMarks(*r, ownFullMarks)) * u.weight;
        const SumKey key = keyOf(u.subjectCode, r->viewpointCode, u.period, r->pupilId);
        if (ScoreSum* s = sums.find(key)) {
            if (score != -1) {
                s->score = std::max(s->score, 0) + score;
            }
            s->fullMarks += fullMarks;
        } else {
            sums.add(key, {r->viewpointCode, u.period, score, fullMarks, u.subjectCode});
        }
    }
    return sums;
}

// The points of an attitude mark against the unit's thresholds.
int attitudeMarkPoints(const QString& mark, const UnitPoint& p, int levels) {
    const bool threeLevels = levels == store::classxml::kThreeLevels;
    if (mark == u"A") {
        return classdata::kMarkANumber;
    }
    if (mark == u"B") {
        return p.thresholdB;
    }
    if (mark == u"C") {
        return threeLevels ? p.thresholdB / 2 : p.thresholdC;
    }
    if (mark == u"D") {
        return threeLevels ? 0 : p.thresholdD;
    }
    if (mark == u"E") {
        return threeLevels ? 0 : p.thresholdD / 2;
    }
    return 0;
}

// The attitude sums: one per pupil asked for, subject and period. A pupil who left keeps his marks in the file but
// counts in no class figure.
AttitudeSums attitudeSums(const classcontext::CClassContext& ctx, const QString& archive,
                          const EvaluationRequest& request, const UnitPoints& points, int levels) {
    AttitudeSums attitudes;
    subjectdata::CachedAttitudeTotals totals;
    subjectdata::LoadCachedAttitudeTotals(ctx, kDocument, archive, totals, request.wholeClass ? -1 : request.pupilId,
                                          false);
    std::set<int> active;
    for (const classcontext::_stPupilInfo* pupil : ctx.roster().ActivePupils()) {
        active.insert(pupil->pupilId);
    }
    for (const subjectdata::_stCacheAttitudeTotal* r : totals) {
        if (r->mark.isEmpty() || r->mark == u" " || (!request.wholeClass && r->pupilId != request.pupilId) ||
            (request.wholeClass && !request.eachPupil && !active.contains(r->pupilId))) {
            continue;
        }
        const auto row = points.attitudeRows.find(r->unitCode);
        if (row == points.attitudeRows.end()) {
            continue;
        }
        const UnitPoint& p = row->second;
        const int period = request.wholeYear ? 0 : p.period;
        AttitudeSum* s = attitudes.find({p.subjectCode, period, r->pupilId});
        if (!s) {
            s = &attitudes.add({p.subjectCode, period, r->pupilId}, {0, p.subjectCode, p.viewpointCode, 0, period});
        }
        ++s->count;
        s->pointSum += attitudeMarkPoints(r->mark, p, levels);
    }
    return attitudes;
}

// Marks and sentences of the sums. Without a threshold row there is nothing to grade against. The opinion is the
// standard sentence of the mark, for the year that of the last term.
class Grader {
public:
    Grader(const QString& archive, const EvaluationRequest& request, int levels, bool threeTerms)
        : m_sentences(subjectdata::LoadStdTermEndOpinionMap(archive)),
          m_thresholds(subjectdata::LoadTermEndPointThresholdMap(archive)),
          m_request(request),
          m_levels(levels),
          m_threeTerms(threeTerms) {}

    bool filtered(int period) const {
        return m_request.termFilter != -1 && m_request.termFilter != 0 && m_request.termFilter != period;
    }

    void finish(_stPointEvalResult& result, double value) const {
        const auto t = m_thresholds->find({result.viewpointCode, result.termCode});
        result.mark = t == m_thresholds->end() ? QString::fromUtf16(classdata::kNoMark)
                                               : TermEndMark(value, t->second.thresholdA, t->second.thresholdB,
                                                             t->second.thresholdC, t->second.thresholdD, m_levels);
        const int term = result.termCode != 0 ? result.termCode : (m_threeTerms ? 3 : 5);
        const auto sentence = m_sentences->find({result.subjectCode, result.viewpointCode, term, result.mark});
        if (sentence != m_sentences->end()) {
            result.opinion = platform::text::cutCharacters(sentence->second.sentence, kOpinionLength);
        }
    }

private:
    std::shared_ptr<const subjectdata::StdTermEndOpinionMap> m_sentences;
    std::shared_ptr<const subjectdata::TermEndPointThresholdMap> m_thresholds;
    const EvaluationRequest& m_request;
    int m_levels;
    bool m_threeTerms;
};

void gradeScores(const ScoreSums& sums, const Grader& grader, bool wholeYear, std::vector<_stPointEvalResult>& out) {
    for (const auto& [key, s] : sums.rows) {
        // Blanks only, or no full marks: nothing to rate.
        if (s.score == -1 || s.fullMarks == 0 || grader.filtered(s.period)) {
            continue;
        }
        _stPointEvalResult result;
        result.exactRate = common::ExactFraction(s.score, s.fullMarks);
        result.rate = result.exactRate.Percent();
        result.points = s.score;
        result.fullMarks = s.fullMarks;
        result.subjectCode = s.subjectCode;
        result.viewpointCode = s.viewpointCode;
        result.termCode = wholeYear ? 0 : s.period;
        result.pupilId = std::get<3>(key);
        grader.finish(result, result.rate);
        out.push_back(std::move(result));
    }
}

void gradeAttitudes(const AttitudeSums& attitudes, const Grader& grader, std::vector<_stPointEvalResult>& out) {
    for (const auto& [key, s] : attitudes.rows) {
        if (grader.filtered(s.period)) {
            continue;
        }
        // The attitude's rate is the one its mark is earned by: the mean of the units' marks (A 100, B the unit's
        // B threshold, …), so that mark and rate agree on every sheet.
        _stPointEvalResult result;
        result.points = s.pointSum;
        result.fullMarks = static_cast<long long>(s.count) * classdata::kMarkANumber;
        result.exactRate = common::ExactFraction(result.points, result.fullMarks);
        result.rate = result.exactRate.Percent();
        result.subjectCode = s.subjectCode;
        result.viewpointCode = s.viewpointCode;
        result.termCode = s.period;
        result.pupilId = std::get<2>(key);
        grader.finish(result, result.rate);
        out.push_back(std::move(result));
    }
}

// A class's results per subject, viewpoint and period, exact (its whole part is the program's one rounding of it),
// as the class reports rate the class: the mean of its pupils' rates, or, where absences count as 0, all its points
// over all the full marks its pupils were rated on, so that pupils rated on different full marks weigh by them.
std::vector<_stPointEvalResult> classMeans(const std::vector<_stPointEvalResult>& results, bool wholeYear,
                                           bool absentAsZero) {
    struct Group {
        _stPointEvalResult result;
        common::ExactRateMean rates;
        long long points = 0;
        long long fullMarks = 0;
    };
    OrderedTable<std::tuple<int, int, int>, Group> groups;
    for (const _stPointEvalResult& r : results) {
        const std::tuple<int, int, int> key{r.subjectCode, r.viewpointCode, wholeYear ? 0 : r.termCode};
        auto* g = groups.find(key);
        if (!g) {
            g = &groups.add(key, {r, {}, 0, 0});
        }
        g->rates.Add(r.exactRate);
        g->points += r.points;
        g->fullMarks += r.fullMarks;
    }
    std::vector<_stPointEvalResult> out;
    for (auto& [key, g] : groups.rows) {
        g.result.exactRate = absentAsZero ? common::ExactFraction(g.points, g.fullMarks) : g.rates.Mean();
        g.result.rate = g.result.exactRate.Percent();
        g.result.points = g.points;
        g.result.fullMarks = g.fullMarks;
        g.result.pupilId = -1;
        out.push_back(std::move(g.result));
    }
    return out;
}

}  // namespace

const std::set<int>& CDbTermEndPointEval::GetAttitudePointCodes() {
    if (!m_attitudeCodesLoaded && BeginLoad()) {
        store::XmlTableCursor& c = cursor();
        if (c.Select(kViewpointKindTable, {}, true)) {
            for (; c.HasRow(); c.MoveNext()) {
                if (IsAttitudeName(c.GetStringByTag(kViewpointNameField))) {
                    m_attitudeCodes.insert(c.GetIntByTag(kViewpointCodeField));
                }
            }
            m_attitudeCodesLoaded = true;
        }
        EndLoad();
    }
    return m_attitudeCodes;
}

std::set<std::pair<int, QString>> CDbTermEndPointEval::unitAbsences() {
    std::set<std::pair<int, QString>> absences;
    if (BeginLoad()) {
        store::XmlTableCursor& c = cursor();
        if (c.Select(kUnitAbsenceTable, {}, true)) {
            for (; c.HasRow(); c.MoveNext()) {
                if (c.GetIntByTag(kAbsentField) == 1) {
                    absences.emplace(c.GetIntByTag(kPupilIdField), c.GetStringByTag(kUnitCodeField));
                }
            }
        }
        EndLoad();
    }
    return absences;
}

std::vector<_stPointEvalResult> CDbTermEndPointEval::ComputeEvaluations(const EvaluationRequest& request) {
    std::vector<_stPointEvalResult> out;
    const classcontext::CClassContext* ctx = context();
    if (!ctx) {
        return out;
    }
    const std::set<int> attitudeCodes = GetAttitudePointCodes();
    const bool threeTerms = ctx->screen().classSetting.termDivision == store::classxml::kThreeTerms;
    const int levels = static_cast<int>(classdata::EvaluationStepsOf(ctx->screen().classSetting.evaluationLevels));
    const QString archive = archivePath();

    const std::map<QString, UnitInfo> units = talliedUnits(*ctx, threeTerms);
    const UnitPoints points = unitPoints(*ctx, archive, request, units, attitudeCodes);
    ScoreSums sums;
    if (!request.attitudeOnly) {
        sums = scoreSums(*ctx, archive, request, units, points, unitAbsences(), absentCountsAsZero());
    }
    const AttitudeSums attitudes = attitudeSums(*ctx, archive, request, points, levels);

    const Grader grader(archive, request, levels, threeTerms);
    gradeScores(sums, grader, request.wholeYear, out);
    gradeAttitudes(attitudes, grader, out);
    return request.wholeClass && !request.eachPupil ? classMeans(out, request.wholeYear, absentCountsAsZero()) : out;
}

}  // namespace records
