#pragma once

#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/achievement/ClassDataModel.h"

#include <QString>

#include <vector>

namespace tests {

// A viewpoint of a unit's test: its part (ランク) and full marks.
struct CaseAllot {
    int viewpoint = 0;
    int fullMarks = 0;
    int rank = 1;
    reports::Thresholds thresholds = {80, 60, 40, 20};
};

// The settings of a class for hand-computed cases, turned into a model as the loader would feed it: units with
// their allotments, term-end subject and viewpoint settings. Every unit counts and has scores entered unless told.
class ModelCase {
public:
    ModelCase& unit(const QString& code, int subject, int term, int weight, std::vector<CaseAllot> allots,
                    reports::Thresholds thresholds = {80, 60, 40, 20}, bool counted = true);
    // A unit whose attitude is evaluated while its test has no score yet (関意態入力フラグ without 得点入力フラグ).
    ModelCase& evaluatedUnit(const QString& code, int subject, int term, int weight, std::vector<CaseAllot> allots);
    // A setting for the subject in each of the terms (0 the year).
    ModelCase& subjectSetting(int subject, std::vector<int> terms, reports::Thresholds thresholds = {80, 60, 0, 0});
    // A setting for the viewpoint in each of the terms (0 the year).
    ModelCase& viewpointSetting(int subject, std::vector<int> terms, int viewpoint, bool attitude = false,
                                reports::Thresholds thresholds = {80, 60, 0, 0});

    // The model; with absent pupils left out it also holds the per-part records.
    reports::ClassDataModel build(bool absenceFlag) const;
    // Every unit, in one range item per subject and term.
    reports::TallyRange range() const;

private:
    struct Unit {
        QString code;
        int subject;
        int term;
        int weight;
        std::vector<CaseAllot> allots;
        reports::Thresholds thresholds;
        bool counted;
        bool scored = true;
    };
    std::vector<Unit> m_units;
    std::vector<reports::SubjectEvalRecord> m_subjects;
    std::vector<reports::TermViewpointRecord> m_viewpoints;
};

// Gives the pupil the points of a part as the loaders hand them over: summed per unit and viewpoint when absent
// pupils count as 0 points, kept per part otherwise.
void GiveScore(reports::AchievementCalculator& calculator, const QString& unitCode, int viewpoint, int rank,
               int points);

// A bean of the model with one pupil per list of scores (unit, viewpoint, rank, points), numbered from 1.
struct CaseScore {
    QString unitCode;
    int viewpoint = 0;
    int rank = 1;
    int points = 0;
};
reports::CClsRepAchievementBean MakeBean(reports::ClassDataModel& model, const reports::TallyRange& range,
                                         bool absenceFlag, const std::vector<std::vector<CaseScore>>& pupils);

}  // namespace tests
