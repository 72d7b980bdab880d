/*
 * Joins the aggregated results of several classes into figures for their grade. Build brings the
 * listed beans to one stamp, then fills the term and subject tables from the model's subject
 * evaluations; the Find methods give positions in those tables. The averages and pupil lists are
 * worked out from the beans at each call, and the viewpoint and subject averages read bean
 * results, so Build has to come first. Classes without data are skipped throughout, and
 * GradeFigure does the weighting by pupils.
 */
#include "reports/class/achievement/GradeTotalBuilder.h"

#include "common/ExactRates.h"
#include "reports/class/achievement/AchievementNotices.h"

namespace reports {

namespace {

constexpr int kProgressAggregated = 30;
constexpr int kProgressTerms = 60;
constexpr int kProgressDone = 100;

// The grade's figure of one key: each class that has it brings its own figure, taken by its own rule (with
// absences as 0 its points over the full marks its pupils were rated on, else the mean of its pupils' rates),
// counted once for each pupil that figure is taken over. So a class's weights and the tests it has scored so far
// move the grade only as far as they move the class's own figure, and a grade of one class has the class's figure.
class GradeFigure {
public:
    // With a class of 5 pupils at 80% and one of 40 at 60%, the figures go in 5 and 40 times, so
    // the mean is (5 * 80 + 40 * 60) / 45, about 62.2%; a plain mean of the two would be 70%.
    template <typename Result>
    void Add(const Result& result, bool absentAsZero) {
        const common::ExactFraction own =
            absentAsZero ? common::ExactFraction(result.points, result.fullMarks) : result.rates.Mean();
        // A class without a figure is passed over, not counted as 0, which would pull the grade
        // down.
        if (!own.HasValue()) {
            return;
        }
        // The weight is the number of rates under either rule, so a class with no rated pupil adds
        // nothing even if its points give a fraction.
        for (int pupil = 0; pupil < result.rates.count(); ++pupil) {
            m_figures.Add(own);
        }
    }
    bool empty() const { return m_figures.count() == 0; }
    common::ExactFraction Ratio() const { return m_figures.Mean(); }

private:
    common::ExactRateMean m_figures;
};

}  // namespace

// Visits in the order of m_classes, which thereby sets the order of the classes in the pupil
// lists. Without beans nothing is visited and the callers end with empty results.
template <typename Visit>
void GradeTotalBuilder::forEachAvailable(Visit visit) const {
    if (!m_beans) {
        return;
    }
    for (const _stGradeClassEntry& entry : m_classes) {
        if (entry.beanIndex < 0 || static_cast<size_t>(entry.beanIndex) >= m_beans->size()) {
            continue;
        }
        const CClsRepAchievementBean& bean = (*m_beans)[static_cast<size_t>(entry.beanIndex)];
        if (bean.dataAvailable) {
            visit(entry, bean);
        }
    }
}

void GradeTotalBuilder::Build(std::uint64_t stamp, const AttitudeCriteria& criteria) {
    // The checks of forEachAvailable are repeated here because it hands out const beans, and
    // aggregating has to change them.
    if (m_beans) {
        for (const _stGradeClassEntry& entry : m_classes) {
            if (entry.beanIndex < 0 || static_cast<size_t>(entry.beanIndex) >= m_beans->size()) {
                continue;
            }
            CClsRepAchievementBean& bean = (*m_beans)[static_cast<size_t>(entry.beanIndex)];
            // A bean already at the stamp keeps its results, and the open class its attitudes too,
            // so changed criteria take effect only with a new stamp.
            if (!bean.dataAvailable || bean.aggregationStamp == stamp) {
                continue;
            }
            bean.Aggregate(stamp);
            // Only the open class has its attitude evaluation in the grade total.
            if (entry.beanIndex == 0) {
                bean.ComputeAttitudes(criteria);
            }
        }
    }
    // Cleared before the model is tested, so a build without a model leaves both tables empty
    // instead of keeping the rows of the build before.
    m_termResults.clear();
    m_subjectResults.clear();
    const QString text = QString::fromUtf16(kBuildingReportText);
    ShowAchievementProgress(kProgressAggregated, text);

    if (m_model) {
        for (const _stSubjectEvalRow& row : m_model->subjectEvals()) {
            for (const _stSubjectEvalSetting& setting : row.settings) {
                GradeFigure figure;
                forEachAvailable([&](const _stGradeClassEntry&, const CClsRepAchievementBean& bean) {
                    const int index = bean.FindTermResult(row.subject, setting.term);
                    if (index >= 0 && bean.results().termResults[static_cast<size_t>(index)].counted > 0) {
                        figure.Add(bean.results().termResults[static_cast<size_t>(index)], bean.absenceFlag());
                    }
                });
                // When no class brought a figure there is no row, so FindTermResult answers -1 and
                // the caller can tell that from a real 0%.
                if (!figure.empty()) {
                    const common::ExactFraction ratio = figure.Ratio();
                    m_termResults.push_back({row.subject, setting.term, ratio.Percent(), ratio});
                }
            }
        }
    }
    ShowAchievementProgress(kProgressTerms, text);

    if (m_model) {
        for (const _stSubjectEvalRow& row : m_model->subjectEvals()) {
            GradeFigure figure;
            forEachAvailable([&](const _stGradeClassEntry&, const CClsRepAchievementBean& bean) {
                const int index = bean.FindSubjectResult(row.subject);
                if (index >= 0) {
                    figure.Add(bean.results().subjectResults[static_cast<size_t>(index)], bean.absenceFlag());
                }
            });
            if (!figure.empty()) {
                const common::ExactFraction ratio = figure.Ratio();
                m_subjectResults.push_back({row.subject, ratio.Percent(), ratio});
            }
        }
    }
    ShowAchievementProgress(kProgressDone, text);
}

// The position is one in termResults() and holds until the next Build refills that table.
int GradeTotalBuilder::FindTermResult(int subject, int term) const {
    for (size_t i = 0; i < m_termResults.size(); ++i) {
        if (m_termResults[i].subject == subject && m_termResults[i].term == term) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int GradeTotalBuilder::FindSubjectResult(int subject) const {
    for (size_t i = 0; i < m_subjectResults.size(); ++i) {
        if (m_subjectResults[i].subject == subject) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

double GradeTotalBuilder::GradeAverageRate(const std::vector<int>& subjects, int term) const {
    const common::ExactFraction ratio = GradeAverageRatio(subjects, term);
    return ratio.HasValue() ? ratio.Percent() : -1.0;
}

// Pools the pupils of the visited classes under one mean, so a class weighs by its size without
// GradeFigure. Pupils at 1/2, 3/4 and 1 give 3/4, however they are spread over classes.
common::ExactFraction GradeTotalBuilder::GradeAverageRatio(const std::vector<int>& subjects, int term) const {
    common::ExactRateMean rates;
    forEachAvailable([&](const _stGradeClassEntry&, const CClsRepAchievementBean& bean) {
        for (const AchievementPupilRow& row : bean.pupils()) {
            const common::ExactFraction rate = row.calculator.AverageRatio(term, subjects);
            if (rate.HasValue()) {
                rates.Add(rate);
            }
        }
    });
    return rates.Mean();
}

_stGradeAverage GradeTotalBuilder::averageOf(const common::ExactFraction& ratio, const Thresholds& thresholds) {
    if (!ratio.HasValue()) {
        return {};
    }
    // The level is judged on the percentage, so the thresholds are on the scale of 100, not of the
    // ratio.
    const double mean = ratio.Percent();
    return {mean, LevelOf(mean, thresholds)};
}

// The grade's figure is taken as its term and subject results and the pupil list's 学年平均 are: one figure
// whichever list prints it. A plain mean of the classes' figures would weigh a class of five as one of forty and cut
// each class before the grade.
_stGradeAverage GradeTotalBuilder::ViewpointAverage(int subject, int viewpoint) const {
    if (!m_model) {
        return {};
    }
    // Term 0 stands for the year. The row is not tested on its own: a missing one has to come back
    // from the entry lookup as a negative setting, since both index the model below.
    const int row = m_model->FindTermViewpointRow(subject, 0);
    const int setting = m_model->FindTermViewpointEntry(row, viewpoint);
    if (setting < 0) {
        return {};
    }
    GradeFigure figure;
    forEachAvailable([&](const _stGradeClassEntry&, const CClsRepAchievementBean& bean) {
        const int index = bean.FindViewpointResult(subject, 0, viewpoint);
        if (index >= 0) {
            figure.Add(bean.results().viewpointResults[static_cast<size_t>(index)], bean.absenceFlag());
        }
    });
    return averageOf(
        figure.Ratio(),
        m_model->termViewpoints()[static_cast<size_t>(row)].settings[static_cast<size_t>(setting)].thresholds);
}

_stGradeAverage GradeTotalBuilder::SubjectAverage(int subject) const {
    if (!m_model) {
        return {};
    }
    const int row = m_model->FindSubjectEvalRow(subject);
    const int setting = m_model->FindSubjectEvalTerm(row, 0);
    if (setting < 0) {
        return {};
    }
    GradeFigure figure;
    forEachAvailable([&](const _stGradeClassEntry&, const CClsRepAchievementBean& bean) {
        const int index = bean.FindSubjectResult(subject);
        if (index >= 0) {
            figure.Add(bean.results().subjectResults[static_cast<size_t>(index)], bean.absenceFlag());
        }
    });
    return averageOf(
        figure.Ratio(),
        m_model->subjectEvals()[static_cast<size_t>(row)].settings[static_cast<size_t>(setting)].thresholds);
}

// Adds class by class without clearing the list, so the caller decides what it starts with.
void GradeTotalBuilder::FillPupilList(std::vector<_stPupilRankRow>& list) const {
    forEachAvailable([&](const _stGradeClassEntry& entry, const CClsRepAchievementBean& bean) {
        bean.AppendPupils(list, {entry.position, entry.beanIndex, {}, 0, 0.0, {}});
    });
}

void GradeTotalBuilder::FillPupilListByAverage(std::vector<_stPupilRankRow>& list,
                                               const std::vector<int>& subjects) const {
    forEachAvailable([&](const _stGradeClassEntry& entry, const CClsRepAchievementBean& bean) {
        bean.AppendPupilsByAverage(list, {entry.position, entry.beanIndex, {}, 0, 0.0, {}}, subjects);
    });
}

}  // namespace reports
