#pragma once

#include "reports/class/achievement/CClsRepAchievementBean.h"

#include <cstdint>
#include <vector>

namespace reports {

// A class taking part in the grade total: its place among the taking-part rows of 学年集計設定 and its bean.
struct _stGradeClassEntry {
    int position = 0;
    int beanIndex = 0;  // 0 is the open class
};

struct _stGradeTermResult {
    int subject = 0;
    int term = 0;
    double average = 0.0;                                         // the grade's percentage
    common::ExactFraction ratio = common::ExactFraction::None();  // the same, exact, as a ratio of 1
};

struct _stGradeSubjectResult {
    int subject = 0;
    double average = 0.0;
    common::ExactFraction ratio = common::ExactFraction::None();
};

struct _stGradeAverage {
    double mean = -1.0;  // -1.0: none
    int level = -1;      // 0 for A and so on; -1 none
};

// The achievement of the classes of one grade that take part in the grade total: their beans aggregated, the
// grade's percentage per subject and term and per subject for the year (each class's own figure weighted by its
// pupils), the grade averages the grade-total lists ask for, and the grade's pupil lists. A class whose data
// could not be read is left out of everything.
class GradeTotalBuilder {
public:
    explicit GradeTotalBuilder(bool absenceFlag) : m_absenceFlag(absenceFlag) {}

    bool absenceFlag() const { return m_absenceFlag; }
    void SetModel(ClassDataModel* model) { m_model = model; }
    void SetBeans(std::vector<CClsRepAchievementBean>* beans) { m_beans = beans; }
    void SetClassList(std::vector<_stGradeClassEntry> classes) { m_classes = std::move(classes); }
    const std::vector<_stGradeClassEntry>& classList() const { return m_classes; }

    // Aggregates the classes whose beans are not at the stamp (the open class with its attitude evaluation), then
    // rebuilds both result tables, showing its progress.
    void Build(std::uint64_t stamp, const AttitudeCriteria& criteria);

    int FindTermResult(int subject, int term) const;
    int FindSubjectResult(int subject) const;
    const std::vector<_stGradeTermResult>& termResults() const { return m_termResults; }
    const std::vector<_stGradeSubjectResult>& subjectResults() const { return m_subjectResults; }

    // The mean over the pupils of the classes of each pupil's average rate of the subjects in the term; pupils
    // without one are left out; -1.0 when no pupil has one.
    double GradeAverageRate(const std::vector<int>& subjects, int term) const;
    // The same, exact, as a ratio of 1; none when no pupil has one.
    common::ExactFraction GradeAverageRatio(const std::vector<int>& subjects, int term) const;
    // The grade's yearly percentage of the viewpoint (the classes' own figures weighted by their pupils, exact until
    // printed), and its level.
    _stGradeAverage ViewpointAverage(int subject, int viewpoint) const;
    // The same of the subject.
    _stGradeAverage SubjectAverage(int subject) const;

    void FillPupilList(std::vector<_stPupilRankRow>& list) const;
    void FillPupilListByAverage(std::vector<_stPupilRankRow>& list, const std::vector<int>& subjects) const;

private:
    // The beans of the listed classes whose data is there, with their entries.
    template <typename Visit>
    void forEachAvailable(Visit visit) const;
    static _stGradeAverage averageOf(const common::ExactFraction& ratio, const Thresholds& thresholds);

    bool m_absenceFlag;
    std::vector<_stGradeTermResult> m_termResults;
    std::vector<_stGradeSubjectResult> m_subjectResults;
    std::vector<_stGradeClassEntry> m_classes;
    ClassDataModel* m_model = nullptr;
    std::vector<CClsRepAchievementBean>* m_beans = nullptr;
};

}  // namespace reports
