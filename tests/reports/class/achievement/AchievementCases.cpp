/*
 * Builds small, hand-computed class settings for tests. The chained setters collect units, subject
 * settings and viewpoint settings; build turns them into a ClassDataModel by sorting copies and
 * passing them to its Add methods, and range derives the tally range from the same units. MakeBean
 * then joins a model and a range with pupils, handing their points to GiveScore. The absence flag
 * must be the same for build and MakeBean, because it decides both whether part records exist and
 * how points are stored. The bean receives a pointer to the caller's model, so the model has to
 * stay alive while the bean is used.
 */
#include "tests/reports/class/achievement/AchievementCases.h"

#include <algorithm>
#include <tuple>

namespace tests {

using namespace reports;

namespace {

// An index past the end reads as 0, so a list of thresholds may be shorter than four: {80, 60} is
// stored as 80, 60, 0, 0.
int at(const Thresholds& t, size_t i) {
    return i < t.size() ? t[i] : 0;
}

}  // namespace

ModelCase& ModelCase::unit(const QString& code, int subject, int term, int weight, std::vector<CaseAllot> allots,
                           Thresholds thresholds, bool counted) {
    m_units.push_back({code, subject, term, weight, std::move(allots), std::move(thresholds), counted, true});
    return *this;
}

ModelCase& ModelCase::evaluatedUnit(const QString& code, int subject, int term, int weight,
                                    std::vector<CaseAllot> allots) {
    // The final false is the scored flag; range() therefore lists the code among the unscored
    // ones, while the unit still counts.
    m_units.push_back({code, subject, term, weight, std::move(allots), {80, 60, 40, 20}, true, false});
    return *this;
}

ModelCase& ModelCase::subjectSetting(int subject, std::vector<int> terms, Thresholds t) {
    for (const int term : terms) {
        m_subjects.push_back({term, subject, at(t, 0), at(t, 1), at(t, 2), at(t, 3)});
    }
    return *this;
}

ModelCase& ModelCase::viewpointSetting(int subject, std::vector<int> terms, int viewpoint, bool attitude,
                                       Thresholds t) {
    for (const int term : terms) {
        m_viewpoints.push_back({3, subject, term, viewpoint, at(t, 0), at(t, 1), at(t, 2), at(t, 3), attitude});
    }
    return *this;
}

ClassDataModel ModelCase::build(bool absenceFlag) const {
    ClassDataModel model;
    std::vector<_stUnitViewpointRecord> records;
    for (const Unit& u : m_units) {
        for (const CaseAllot& a : u.allots) {
            records.push_back({a.rank, u.subject, u.code, a.viewpoint, a.fullMarks, 0, at(a.thresholds, 0),
                               at(a.thresholds, 1), at(a.thresholds, 2), at(a.thresholds, 3), u.term});
        }
    }
    // A sorted copy feeds AddUnitViewpoint, while records keeps the order of declaration for the
    // part records below.
    std::vector<_stUnitViewpointRecord> sorted = records;
    // Sorting by unit before rank puts all parts of one unit next to each other, even if the case
    // declared its units in another order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return std::tie(a.subject, a.term, a.unitCode, a.rank, a.viewpoint) <
               std::tie(b.subject, b.term, b.unitCode, b.rank, b.viewpoint);
    });
    for (const auto& r : sorted) {
        model.AddUnitViewpoint(r);
    }
    // Part records are needed when GiveScore stores points per part, which it does under the same
    // flag value.
    if (!absenceFlag) {
        for (const auto& r : records) {
            model.SetPartViewpoint(r);
        }
    }
    std::vector<TermViewpointRecord> viewpoints = m_viewpoints;
    std::stable_sort(viewpoints.begin(), viewpoints.end(), [](const auto& a, const auto& b) {
        return std::tie(a.subject, a.term, a.viewpoint) < std::tie(b.subject, b.term, b.viewpoint);
    });
    for (const auto& v : viewpoints) {
        model.AddTermViewpoint(v);
    }
    std::vector<UsedUnitRecord> used;
    for (size_t i = 0; i < m_units.size(); ++i) {
        const Unit& u = m_units[i];
        // The index i becomes the unit's order, which the sort below uses, so units of one subject
        // and term stay in declaration order rather than code order.
        used.push_back({u.code, u"単元"_qs + u.code, u"1"_qs, static_cast<int>(i), u.weight, u.scored, true, u.counted,
                        at(u.thresholds, 0), at(u.thresholds, 1), at(u.thresholds, 2), at(u.thresholds, 3), u.subject,
                        u.term});
    }
    std::stable_sort(used.begin(), used.end(), [](const auto& a, const auto& b) {
        return std::tie(a.subject, a.term, a.order) < std::tie(b.subject, b.term, b.order);
    });
    for (const auto& u : used) {
        model.AddUsedUnit(u);
    }
    std::vector<SubjectEvalRecord> subjects = m_subjects;
    std::stable_sort(subjects.begin(), subjects.end(), [](const auto& a, const auto& b) {
        return std::tie(a.subject, a.term) < std::tie(b.subject, b.term);
    });
    for (const auto& s : subjects) {
        model.AddSubjectEval(s);
    }
    return model;
}

TallyRange ModelCase::range() const {
    TallyRange range;
    std::vector<Unit> units = m_units;
    // The sort brings units of one subject and term together, so the loop need only compare with
    // the last item; without it a term could be split over several items.
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return std::tie(a.subject, a.term) < std::tie(b.subject, b.term);
    });
    for (const Unit& u : units) {
        if (range.empty() || range.back().subject != u.subject || range.back().term != u.term) {
            range.push_back({u.term, u.subject, {}, {}});
        }
        range.back().unitCodes.push_back(u.code);
        // An unscored unit appears in both lists: it belongs to the range but is marked as having
        // no scores.
        if (!u.scored) {
            range.back().unscoredCodes.push_back(u.code);
        }
    }
    return range;
}

void GiveScore(AchievementCalculator& calculator, const QString& unitCode, int viewpoint, int rank, int points) {
    // The rank is dropped on this path, since points are kept per unit and viewpoint; the other
    // path keeps it as part of the score.
    if (calculator.absenceFlag) {
        calculator.scores().AddScore({viewpoint, points, 0, unitCode});
    } else {
        calculator.SetPartScore({unitCode, rank, viewpoint, points});
    }
}

CClsRepAchievementBean MakeBean(ClassDataModel& model, const TallyRange& range, bool absenceFlag,
                                const std::vector<std::vector<CaseScore>>& pupils) {
    CClsRepAchievementBean bean(u"1"_qs, u"class3_1.zip"_qs, absenceFlag);
    bean.SetModel(&model);
    for (const _stTallyRangeItem& item : range) {
        for (const QString& code : item.unitCodes) {
            bean.AddRangeUnit(code, item.term, item.subject, item.IsScored(code));
        }
    }
    for (size_t i = 0; i < pupils.size(); ++i) {
        // Id and number are both the list position plus 1, so a test can name the fourth list's
        // pupil as 4. A pupil with an empty list is still added.
        const int id = static_cast<int>(i) + 1;
        bean.AddPupil({id, id, u"児童"_qs + QString::number(id), {}});
        for (const CaseScore& s : pupils[i]) {
            GiveScore(bean.calculator(bean.pupilCount() - 1), s.unitCode, s.viewpoint, s.rank, s.points);
        }
    }
    return bean;
}

}  // namespace tests
