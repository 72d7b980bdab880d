/*
 * Holds one class's achievement data as pupil rows, a tally range and class results, with index
 * maps that turn a key into a position in those vectors. The pupils are added first, then their
 * scores, attitude evaluations and absences go into their calculators. Aggregate runs the
 * calculators over the tally range and rebuilds the class results, so positions from the result
 * finders hold until the next Aggregate. The list functions at the end turn the calculators'
 * ratios into rows that the caller still has to sort.
 */
#include "reports/class/achievement/CClsRepAchievementBean.h"

#include "classcontext/CClassContext.h"

namespace reports {

namespace {

// The maps hold positions, and 0 is a real one, so a miss has to be -1. find leaves the map as it
// is, where operator[] would add the missing key with position 0.
template <typename Map, typename Key>
int lookupIndex(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
}

}  // namespace

// Copies the name and the path and keeps no reference to the context, so the bean stays tied to
// the class that was open when it was made.
CClsRepAchievementBean::CClsRepAchievementBean(const classcontext::CClassContext& context, bool absenceFlag)
    : CClsRepAchievementBean(context.screen().classSetting.className, context.archivePath(), absenceFlag) {}

CClsRepAchievementBean::CClsRepAchievementBean(const QString& className, const QString& archivePath, bool absenceFlag)
    : m_absenceFlag(absenceFlag), m_className(className), m_archivePath(archivePath) {}

// The calculators hold a plain pointer and a copied bean shares it, so the model has to outlive
// the beans that were given it.
void CClsRepAchievementBean::SetModel(ClassDataModel* model) {
    m_model = model;
    for (AchievementPupilRow& row : m_pupils) {
        row.calculator.model = model;
    }
}

void CClsRepAchievementBean::AddPupil(const PupilIdentity& identity) {
    // Compares with the last row alone, so a pupil's scores have to arrive in one run: ids 5, 5, 8
    // give two rows, but 5, 8, 5 give three.
    if (!m_pupils.empty() && m_pupils.back().identity.pupilId == identity.pupilId) {
        return;
    }
    AchievementPupilRow row{identity, {}};
    row.calculator.absenceFlag = m_absenceFlag;
    row.calculator.model = m_model;
    // Taken before push_back, so it is the position the new row gets.
    const int index = static_cast<int>(m_pupils.size());
    // try_emplace keeps the first entry of a key: if two pupils share attendance number 12,
    // FindPupilByNumber(12) gives the row added first.
    m_pupilById.try_emplace(identity.pupilId, index);
    m_pupilByNumber.try_emplace(identity.attendanceNumber, index);
    m_pupils.push_back(std::move(row));
}

void CClsRepAchievementBean::AddPupilScore(const PupilIdentity& identity, const _SScorePointPerUnit4add& score) {
    AddPupil(identity);
    // AddPupil has left this pupil in the last row, whether just appended or already there, so no
    // lookup is needed.
    m_pupils.back().calculator.scores().AddScore(score);
}

// Evaluations and absences find their pupil through the id index, not the last row, so they can
// come in any pupil order once the pupils are added.
void CClsRepAchievementBean::AddUnitAttitude(int pupilId, const _SPersonalEvalPerUnit& evaluation) {
    const int pupil = FindPupilById(pupilId);
    if (pupil >= 0) {
        calculator(pupil).scores().AddUnitAttitude(evaluation);
    }
}

void CClsRepAchievementBean::AddAbsence(int pupilId, const QString& unitCode) {
    const int pupil = FindPupilById(pupilId);
    if (pupil >= 0) {
        calculator(pupil).scores().AddAbsence(unitCode);
    }
}

void CClsRepAchievementBean::AddRangeUnit(const QString& unitCode, int term, int subject, bool scored) {
    // Looks at the last item alone, so the order of the calls shapes the range: term 1 with
    // subjects 2, 2, 3 gives two items, while 2, 3, 2 gives three.
    if (m_tallyRange.empty() || m_tallyRange.back().term != term || m_tallyRange.back().subject != subject) {
        m_tallyRange.push_back({term, subject, {}, {}});
    }
    m_tallyRange.back().unitCodes.push_back(unitCode);
    // An unscored unit stays in unitCodes too; unscoredCodes marks it and does not replace that
    // entry.
    if (!scored) {
        m_tallyRange.back().unscoredCodes.push_back(unitCode);
    }
}

// ---- finders

int CClsRepAchievementBean::FindPupilById(int pupilId) const {
    return lookupIndex(m_pupilById, pupilId);
}

int CClsRepAchievementBean::FindPupilByNumber(int attendanceNumber) const {
    return lookupIndex(m_pupilByNumber, attendanceNumber);
}

int CClsRepAchievementBean::FindTermResult(int subject, int term) const {
    // The key is the subject, then the term. Both are int, so code that fills the index in the
    // other order would compile and simply not be found.
    return lookupIndex(m_termResultIndex, std::pair{subject, term});
}

int CClsRepAchievementBean::FindViewpointResult(int subject, int term, int viewpoint) const {
    return lookupIndex(m_viewpointResultIndex, std::tuple{subject, term, viewpoint});
}

int CClsRepAchievementBean::FindUnitAverages(const QString& unitCode) const {
    return lookupIndex(m_unitAveragesIndex, unitCode);
}

int CClsRepAchievementBean::FindViewpointAverage(int row, int viewpoint) const {
    // A -1 from FindUnitAverages can be passed straight in and comes out as -1 again.
    if (row < 0 || static_cast<size_t>(row) >= m_results.unitViewpointAverages.size()) {
        return -1;
    }
    const auto& averages = m_results.unitViewpointAverages[static_cast<size_t>(row)].averages;
    for (size_t i = 0; i < averages.size(); ++i) {
        if (averages[i].viewpoint == viewpoint) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CClsRepAchievementBean::FindSubjectResult(int subject) const {
    return lookupIndex(m_subjectResultIndex, subject);
}

// ---- computation

void CClsRepAchievementBean::Aggregate(std::uint64_t stamp) {
    aggregationStamp = stamp;
    // The pupils come first because the class results are built from theirs; this is also where a
    // changed tally range reaches the calculators.
    for (AchievementPupilRow& row : m_pupils) {
        row.calculator.Recalculate(m_tallyRange);
    }
    // The indices hold positions in the vectors of m_results, so both are emptied together; a
    // leftover entry could point past the end of a shorter new vector.
    m_results = {};
    m_termResultIndex.clear();
    m_viewpointResultIndex.clear();
    m_unitAveragesIndex.clear();
    m_subjectResultIndex.clear();
    buildUnitViewpointAverages();
    buildViewpointResults();
    buildUnitResults();
    buildTermResults();
    buildSubjectResults();
}

// Touches the pupils' calculators alone; m_results and its indices stay as Aggregate built them.
void CClsRepAchievementBean::ComputeAttitudes(const AttitudeCriteria& criteria) {
    for (AchievementPupilRow& row : m_pupils) {
        row.calculator.ComputeAttitude(criteria);
    }
}

std::array<int, 5> CClsRepAchievementBean::CountPupilsPerLevel(int subject, int term) const {
    std::array<int, 5> counts{};
    for (const AchievementPupilRow& row : m_pupils) {
        const AchievementCalculator& c = row.calculator;
        int level = -1;
        // The year's results sit in a vector of their own, so an index from FindSubjectResult must
        // not be used on termResults, nor the other way round.
        if (term == 0) {
            const int index = c.FindSubjectResult(subject);
            level = index < 0 ? -1 : c.yearResults()[static_cast<size_t>(index)].level;
        } else {
            const int index = c.FindSubjectTermResult(subject, term);
            level = index < 0 ? -1 : c.termResults()[static_cast<size_t>(index)].level;
        }
        // Drops a missing result (-1) and any level outside the array: levels 0, 0, 2 and -1 give
        // the counts 2, 0, 1, 0, 0.
        if (level >= 0 && level < static_cast<int>(counts.size())) {
            ++counts[static_cast<size_t>(level)];
        }
    }
    return counts;
}

// ---- pupil lists

namespace {

// A row per pupil after the model, ranked by the ratio the pupil's calculator gives (none: -1).
template <typename RatioOf>
void appendRows(const std::vector<AchievementPupilRow>& pupils, std::vector<_stPupilRankRow>& list,
                const _stPupilRankRow& model, RatioOf ratioOf) {
    for (size_t i = 0; i < pupils.size(); ++i) {
        // The class position and class index come from the model and stay; identity, pupil index,
        // ratio and value are replaced for the pupil.
        _stPupilRankRow row = model;
        row.identity = pupils[i].identity;
        row.pupilIndex = static_cast<int>(i);
        row.ratio = ratioOf(pupils[i].calculator);
        // -1.0 lies below a real 0 percent, so in a descending list a pupil without a value comes
        // after one who scored nothing.
        row.value = row.ratio.HasValue() ? row.ratio.Percent() : -1.0;
        list.push_back(std::move(row));
    }
}

// A pupil's rate of a result as a ratio: none while the result has no score or full marks.
common::ExactFraction ratioOf(int score, int fullMarks) {
    // Only a negative score means no result. 45 of 60 becomes the fraction 45/60, and 0 of 60 is
    // still a value.
    return score < 0 ? common::ExactFraction::None() : common::ExactFraction(score, fullMarks);
}

}  // namespace

// Value and ratio stay those of the model, the same for all pupils, so a later sort by value falls
// through to its tie-breakers.
void CClsRepAchievementBean::AppendPupils(std::vector<_stPupilRankRow>& list, const _stPupilRankRow& model) const {
    for (size_t i = 0; i < m_pupils.size(); ++i) {
        _stPupilRankRow row = model;
        row.identity = m_pupils[i].identity;
        row.pupilIndex = static_cast<int>(i);
        list.push_back(std::move(row));
    }
}

void CClsRepAchievementBean::AppendPupilsByAverage(std::vector<_stPupilRankRow>& list, const _stPupilRankRow& model,
                                                   const std::vector<int>& subjects) const {
    appendRows(m_pupils, list, model, [&](const AchievementCalculator& c) { return c.AverageRatio(0, subjects); });
}

void CClsRepAchievementBean::AppendPupilsBySubjectRate(std::vector<_stPupilRankRow>& list, const _stPupilRankRow& model,
                                                       int subject, int term) const {
    // ratioOf inside the lambda is the free function above, not the parameter of the same name in
    // appendRows. The index is tested first because -1 cast to size_t would read far outside the
    // vector.
    appendRows(m_pupils, list, model, [&](const AchievementCalculator& c) {
        if (term == 0) {
            const int index = c.FindSubjectResult(subject);
            return index < 0 ? common::ExactFraction::None()
                             : ratioOf(c.yearResults()[static_cast<size_t>(index)].score,
                                       c.yearResults()[static_cast<size_t>(index)].fullMarks);
        }
        const int index = c.FindSubjectTermResult(subject, term);
        return index < 0 ? common::ExactFraction::None()
                         : ratioOf(c.termResults()[static_cast<size_t>(index)].score,
                                   c.termResults()[static_cast<size_t>(index)].fullMarks);
    });
}

void CClsRepAchievementBean::AppendPupilsByViewpointRate(std::vector<_stPupilRankRow>& list,
                                                         const _stPupilRankRow& model, int subject, int term,
                                                         int viewpoint) const {
    appendRows(m_pupils, list, model, [&](const AchievementCalculator& c) {
        // Unlike the subject rate, term 0 has no branch here: the term goes to
        // FindViewpointTermResult as it is.
        const int index = c.FindViewpointTermResult(subject, term, viewpoint);
        return index < 0 ? common::ExactFraction::None()
                         : ratioOf(c.viewpointResults()[static_cast<size_t>(index)].score,
                                   c.viewpointResults()[static_cast<size_t>(index)].fullMarks);
    });
}

}  // namespace reports
