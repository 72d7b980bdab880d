#pragma once

#include "reports/class/beans/CRepBaseBean.h"
#include "reports/class/beans/PointTableData.h"

namespace reports {

class CDbClassAchievement;
class AchievementCalculator;
struct _stSubjectTermResult;
struct _stSubjectYearResult;

// The data of the grade list (成績一覧表): every listed pupil's three-step grade per viewpoint of every subject, for
// one term or the year. The pupils and the subjects' viewpoints are read once; every Build turns the pupils'
// achievement into grades, in three steps also in a class with five evaluation levels. The screen's report
// definition owns the output objects.
class CClsRepPointTableBean : public CRepBaseBean {
public:
    explicit CClsRepPointTableBean(classcontext::CClassContext& context);

    // The achievement cache prepared for class reports.
    void SetAchievementCache(const CDbClassAchievement* cache) { m_cache = cache; }
    void SetOutput(_stPointTableData* data, PointTableGrades* grades) {
        m_data = data;
        m_grades = grades;
    }

    // The pupils of 名簿 with a 得点入力順, in 出席番号 order. Throws store::CExceptionAppDb when the roster cannot
    // be read.
    void LoadPupils();
    // Appends the subjects with their viewpoints (教科種類 and 観点種類 in ランク order); for a special-subject
    // teacher only the subjects he holds. Throws store::CExceptionAppDb when a table cannot be read.
    void LoadSubjectViewpoints();
    // The heading and every pupil's grades for the header's period.
    void Build();

    // ---- options
    int markStyle = kMarkStyleCircleDot;
    int nameDisplay = kViewpointNamesShort;

private:
    // The pupil's grades of the period (term code 0: the year).
    std::map<int, int> pupilGrades(const AchievementCalculator& calc, int termCode, bool threeLevels) const;

    const CDbClassAchievement* m_cache = nullptr;
    _stPointTableData* m_data = nullptr;
    PointTableGrades* m_grades = nullptr;
};

// The three-step grade of a rate in a class with five levels: the first step from 80, the second from 60.
int GradeOfRate(double rate);
// The grade of the attitude viewpoint for a term, from the subject's term result: the attitude level in a class
// with three levels, else the mean of the counted units' 数値総評価; none without a counted unit.
int TermAttitudeGrade(const _stSubjectTermResult& result, bool threeLevels);
// The same for the year, from the year's attitude rate; none without a rate.
int YearAttitudeGrade(const _stSubjectYearResult& result, bool threeLevels);

}  // namespace reports
