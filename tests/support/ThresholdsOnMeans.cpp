// The thresholds the second computation picks on the pupils' exact figures, so that the generated classes have
// figures lying exactly on a threshold: a rate of 3/4 beside an A threshold of 75, a mean of marks of 14/5 beside a
// grade's minimum of 2.8.

#include "tests/support/TeacherGradebook.h"

#include <cstdlib>
#include <set>

namespace tests {

namespace {

// The period code that stands for the whole year, handled beside the term codes.
constexpr int kYear = 0;
const QString kStepFields[] = {u"A評価"_qs, u"B評価"_qs, u"C評価"_qs, u"D評価"_qs};

// The figure as a whole percentage, when it is one exactly.
std::optional<int> wholePercent(Fraction rate) {
    // The fraction is exact, so no rounding can pass for a hit: 3/4 gives 75, while 2/3 gives
    // 200/3 and is dropped. Zero is dropped too, as no threshold may sit there.
    const Fraction percent = rate * 100;
    if (!percent.IsWhole() || percent <= Fraction(0) || percent > Fraction(100)) {
        return std::nullopt;
    }
    return static_cast<int>(percent.num());
}

// A step (0 A to 3 D) whose threshold moves onto one of the figures and stays strictly between its neighbours (the
// step above, or 100; the step below, or 0), trying the steps from `first` on; the figure nearest the threshold.
std::optional<std::pair<int, int>> stepOnFigure(const std::array<int, 4>& thresholds, int steps,
                                                const std::set<int>& figures, int first) {
    for (int i = 0; i < steps; ++i) {
        const int k = (first + i) % steps;
        // Both bounds are exclusive, so 101 lets the top step land on 100, and 0 keeps the lowest
        // step at 1 or more.
        const int above = k == 0 ? 101 : thresholds[static_cast<size_t>(k - 1)];
        const int below = k + 1 < steps ? thresholds[static_cast<size_t>(k + 1)] : 0;
        const int now = thresholds[static_cast<size_t>(k)];
        std::optional<int> best;
        for (const int f : figures) {
            // The set runs upwards and the comparison is strict, so the lower figure wins a tie.
            // With thresholds 80, 60, 40, 20 and figures 50, 70, 80, the step at 60 takes 50: 70
            // is equally near, and 80 is the step above.
            if (f > below && f < above && (!best || std::abs(f - now) < std::abs(*best - now))) {
                best = f;
            }
        }
        if (best) {
            return std::pair{k, *best};
        }
    }
    return std::nullopt;
}

}  // namespace

// Collects, for each table row that has thresholds, at most one step moved onto a figure some
// pupil really has. Moving a single step between its unchanged neighbours keeps the row's
// thresholds in descending order. The gradebook itself is not changed; the caller gets the table,
// keys, field and new value. Subjects come first, by period and viewpoint, then the units.
std::vector<PinnedThreshold> TeacherGradebook::ThresholdsOnMeans() const {
    std::vector<PinnedThreshold> pins;
    // Five levels are divided by four thresholds; otherwise only the first two, A and B, are used.
    const int steps = m_levels == 5 ? 4 : 2;
    const QString grade = QString::number(m_grade);
    int turn = 0;
    const auto pin = [&](const std::optional<std::array<int, 4>>& thresholds, const std::set<int>& figures,
                         const QString& table, const std::vector<std::pair<QString, QString>>& keys) {
        if (!thresholds) {
            return;
        }
        // The turn advances for each row with thresholds, even when no figure fits, so successive
        // rows start their search at different steps: with four steps 0, 1, 2, 3, then 0 again.
        if (const auto on = stepOnFigure(*thresholds, steps, figures, turn++ % steps)) {
            pins.push_back({table, keys, kStepFields[on->first], QString::number(on->second)});
        }
    };
    std::vector<int> periods = termCodes();
    periods.push_back(kYear);
    for (const int subject : subjects()) {
        const QString s = QString::number(subject);
        for (const int period : periods) {
            const QString t = QString::number(period);
            std::set<int> figures;
            for (const Pupil& p : activePupils()) {
                const auto r = period == kYear ? yearResult(p.id, subject) : termResult(p.id, subject, period);
                if (r && r->score >= 0 && r->fullMarks > 0) {
                    if (const auto f = wholePercent(r->rate)) {
                        figures.insert(*f);
                    }
                }
            }
            pin(subjectThresholds(subject, period), figures, u"期末教科評価"_qs,
                {{u"学年"_qs, grade}, {u"教科コード"_qs, s}, {u"期コード"_qs, t}});
            std::vector<std::pair<int, QString>> shown = viewpoints(subject);
            // Attitude joins the list as one more viewpoint, but its figures come from attitude()
            // instead of viewpointResult().
            shown.emplace_back(attitudeViewpoint(subject), QString());
            for (const auto& [viewpoint, name] : shown) {
                std::set<int> own;
                for (const Pupil& p : activePupils()) {
                    if (viewpoint == attitudeViewpoint(subject)) {
                        const auto a = attitude(p.id, subject, period);
                        // Only a mean that is a whole number counts: a sum of 240 over 3 gives 80,
                        // while 200 over 3 is left out. The count is tested first, which keeps the
                        // remainder from dividing by zero.
                        if (a && a->count > 0 && a->sum % a->count == 0 && a->sum > 0) {
                            own.insert(a->sum / a->count);
                        }
                    } else if (const auto r = viewpointResult(p.id, subject, period, viewpoint);
                               r && r->score >= 0 && r->fullMarks > 0) {
                        if (const auto f = wholePercent(r->rate)) {
                            own.insert(*f);
                        }
                    }
                }
                pin(viewpointThresholds(subject, period, viewpoint), own, u"期末観点評価"_qs,
                    {{u"学年"_qs, grade},
                     {u"教科コード"_qs, s},
                     {u"期コード"_qs, t},
                     {u"観点コード"_qs, QString::number(viewpoint)}});
            }
        }
    }
    for (const auto& [code, u] : m_units) {
        if (!u.counts() || !u.scored || !inTerms(u.term)) {
            continue;
        }
        std::set<int> figures;
        // One pass over the pupils gathers both the unit's overall figures and those of each
        // viewpoint, which are pinned separately below.
        std::map<int, std::set<int>> byViewpoint;
        for (const Pupil& p : activePupils()) {
            if (const auto r = unitResult(p.id, code); r && r->score >= 0) {
                if (const auto f = wholePercent(r->rate)) {
                    figures.insert(*f);
                }
            }
            for (const Allotment& a : u.allotments) {
                if (const auto e = entry(p.id, code, a.viewpoint); e && !e->noScore && e->fullMarks > 0) {
                    if (const auto f = wholePercent(e->rate)) {
                        byViewpoint[a.viewpoint].insert(*f);
                    }
                }
            }
        }
        pin(u.thresholds, figures, u"単元情報"_qs, {{u"単元コード"_qs, code}});
        for (const Allotment& a : u.allotments) {
            // A viewpoint without whole figures yields an empty set here, and so no pin.
            pin(a.thresholds, byViewpoint[a.viewpoint], u"単元観点評価"_qs,
                {{u"単元コード"_qs, code}, {u"観点コード"_qs, QString::number(a.viewpoint)}});
        }
    }
    return pins;
}

// Finds one grade minimum that can move onto a pupil's exact mean of marks, for the current number
// of grade levels. Means are gathered over all subjects, each taken over the subject's viewpoints
// and attitude together. Without minimums for these levels, or without a fitting mean, there is no
// result.
std::optional<PinnedThreshold> TeacherGradebook::GradeMinimumOnMeans() const {
    const auto minimums = m_gradeMinimums.find(m_gradeLevels);
    if (minimums != m_gradeMinimums.end()) {
        std::set<std::int64_t> tenths;
        for (const int subject : subjects()) {
            std::vector<int> counted;
            for (const auto& [viewpoint, name] : viewpoints(subject)) {
                counted.push_back(viewpoint);
            }
            counted.push_back(attitudeViewpoint(subject));
            for (const Pupil& p : activePupils()) {
                // Only means exact to one decimal are kept, held as whole tenths: 14/5 becomes 28,
                // while 8/3 is dropped.
                if (const auto mean = GuideAverage(p.id, subject, counted); mean && (*mean * 10).IsWhole()) {
                    tenths.insert((*mean * 10).num());
                }
            }
        }
        const std::vector<Fraction>& m = minimums->second;
        // Entry k is the minimum of grade k + 2, since the lowest grade needs none. Five levels
        // therefore read four entries and any other number two, which the list must hold.
        const size_t grades = m_gradeLevels == 5 ? 4 : 2;
        for (size_t k = 0; k < grades; ++k) {
            // The new minimum must lie strictly between its neighbours, with 1 and the highest
            // grade closing the ends, so the minimums stay in ascending order.
            const Fraction below = k == 0 ? Fraction(1) : m[k - 1];
            const Fraction above = k + 1 < grades ? m[k + 1] : Fraction(m_gradeLevels);
            for (const std::int64_t t : tenths) {
                const Fraction value(t, 10);
                if (value > below && value < above) {
                    // The first fit is taken, not the nearest: lowest grade first, then the
                    // smallest mean. The value is written from the tenths without floating point,
                    // so 28 becomes "2.8".
                    return PinnedThreshold{u"指導要録評価段階"_qs,
                                           {{u"評価段階"_qs, QString::number(m_gradeLevels)}},
                                           u"評定%1最小値"_qs.arg(k + 2),
                                           u"%1.%2"_qs.arg(t / 10).arg(t % 10)};
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace tests
