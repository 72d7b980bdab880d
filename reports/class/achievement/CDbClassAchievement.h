#pragma once

#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/achievement/ClassDataModel.h"
#include "reports/class/achievement/GradeTotalBuilder.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace reports {

// A term-end viewpoint of the class's grade, as the reports list them.
struct _stViewpointListEntry {
    int subject = 0;    // 教科コード
    int viewpoint = 0;  // 観点コード
    QString name;       // 観点名
};

// What a read of the grade total's taking-part classes found. A class whose archive is gone (deleted, on a share not
// mounted) or cannot be read is left out of every figure the read gives, and tried again by the next read; the screen
// that asked tells the teacher, once for the read.
enum class GradeClassesRead { AllRead, ClassLeftOut };

// The mark of a level: 0 "A" to 4 "E"; empty for no level.
QString EvaluationMarkText(int level);

// The achievement data of the open class, shared by the class reports, the individual records that show
// achievement and the grade totals: the class's settings model, a bean per class (the open class first, then the
// other classes of the grade total), the grade-total builder, the class's term-end viewpoints and a ranked pupil
// list. The main frame keeps two, one counting an absent pupil as 0 points and one leaving absences out.
//
// It keeps what it loaded while one of its 14 screens is shown; any other screen makes it stale, and the next
// preparation reads "class.xml" again. A loader that cannot read what it must tells the user and throws
// store::CExceptionAppDb; the preparation then leaves the cache stale.
class CDbClassAchievement {
public:
    // Works on the class the context holds (by default the main frame's), whose 組 and 学年 it keeps.
    explicit CDbClassAchievement(bool absentCountsAsZero, classcontext::CClassContext* context = nullptr);
    CDbClassAchievement(const CDbClassAchievement&) = delete;
    CDbClassAchievement& operator=(const CDbClassAchievement&) = delete;

    bool absentCountsAsZero() const { return m_absenceFlag; }

    // ---- staleness
    // After every screen switch: the loaded data stays while the screen is one of the cache's, otherwise it is
    // stale.
    void OnScreenChanged(int currentScreenId);
    // Whether the screen is one of those that share the cache's data.
    static bool IsOwnScreen(int screenId);
    // When the class data was loaded, as a generation that only grows; 0 while it must be loaded before use.
    std::uint64_t loadStamp() const { return m_loadStamp; }
    // The tally-range dialog makes the cache stale after it saved the range.
    void ClearLoadStamp() { m_loadStamp = 0; }

    // ---- preparations
    // Model, viewpoint list, the open class's bean with its scores, aggregated with its attitude evaluation.
    void PrepareForClassReport();
    // After the tally range was saved: as the preparation, without anything the cache still holds.
    void Recalculate();
    // Model and viewpoint list, the grade-total settings, every taking-part class loaded or refreshed, the grade
    // totals built.
    [[nodiscard]] GradeClassesRead PrepareForGradeTotals();
    // A fresh bean for the open class in place of bean 0 (its scores not read).
    void EnsureOwnClassBean();
    // What the open class's attitude evaluation needs of it, for the grade totals' builds.
    AttitudeCriteria attitudeCriteria() const;

    // ---- the viewpoint list
    // The first run of the subject's entries.
    std::vector<int> GetViewpointIndices(int subject) const;
    int FindViewpoint(int viewpoint) const;

    // ---- the pupil list, emptied, filled and ranked: value descending, then class position, then 出席番号
    void FillPupilList();
    void FillPupilListByAverage(const std::vector<int>& subjects);
    void FillPupilListBySubjectRate(int term, int subject);
    void FillPupilListByViewpointRate(int term, int subject, int viewpoint);
    void FillGradePupilList();
    void FillGradePupilListByAverage(const std::vector<int>& subjects);

    // ---- loaders
    // Empties and refills the model; the stamp is set once it is complete.
    void LoadClassDataModel();
    void LoadViewpointList();
    // The bean's tally range, pupils, scores and absences (for the open class also its attitude evaluations). False
    // when another class cannot be read: it is left out; the open class tells the user and throws instead.
    bool LoadScores(int beanIndex);
    void LoadOverallEvaluations(int beanIndex);
    // 学年集計設定: beans for new classes and the builder's class list.
    void LoadGradeTotalSettings();
    // The first bean from index 1 on of that 組; -1 for none.
    int FindClassBean(const QString& className) const;
    // Each taking-part class read again when its archive changed since or it was left out before; one whose archive
    // is gone or unreadable is left out.
    [[nodiscard]] GradeClassesRead LoadGradeClasses();

    // ---- what builders and report definitions read
    ClassDataModel& model() { return m_model; }
    const ClassDataModel& model() const { return m_model; }
    std::vector<CClsRepAchievementBean>& beans() { return m_beans; }
    const std::vector<CClsRepAchievementBean>& beans() const { return m_beans; }
    CClsRepAchievementBean& ownClass() { return m_beans.front(); }
    const std::vector<_stPupilRankRow>& pupilList() const { return m_pupilList; }
    std::vector<_stViewpointListEntry>& viewpointList() { return m_viewpointList; }
    const std::vector<_stViewpointListEntry>& viewpointList() const { return m_viewpointList; }
    GradeTotalBuilder& gradeTotals() { return m_gradeTotals; }
    const GradeTotalBuilder& gradeTotals() const { return m_gradeTotals; }
    const QString& className() const { return m_className; }
    int grade() const { return m_grade; }
    const std::vector<int>& screenIds() const { return m_screenIds; }

    // How often "class.xml" was read: the model, and the scores of any class.
    int classDataLoads() const { return m_classDataLoads; }
    int scoreLoads() const { return m_scoreLoads; }

private:
    classcontext::CClassContext& context() const;
    void aggregateOwnClass();
    void loadOwnScoresIfNeeded();
    void rankPupilList();
    // Leaves the bean out, which its reader reports; for the open class tells the user and throws.
    void failScores(int beanIndex);
    // The class's units, allotments and term-end settings from its archive into the model; false when the archive
    // cannot be read.
    bool readClassDataModel(const QString& archive, bool threeTerms, bool absentAsZero, ClassDataModel& model) const;
    // Whether every class is read in three terms: as the open class counts them. A unit carries its term of both
    // divisions, so another class of the grade total, whatever its own, has its units under the open class's terms.
    bool readsThreeTerms() const;
    // Whether the class at the archive counts an absence as 0: the open class as this cache was made for, another
    // class by its own 欠席の扱い, so that its pupils' figures are those its own reports show. A class whose setting
    // cannot be read is left out by the model's read, which opens the same document.
    bool countsAbsentAsZero(const QString& archive) const;

    bool m_absenceFlag;
    classcontext::CClassContext* m_context;
    GradeTotalBuilder m_gradeTotals;
    std::vector<CClsRepAchievementBean> m_beans;
    ClassDataModel m_model;
    // Each other class of the grade total is rated by its own units and settings, as its own reports rate it.
    std::map<QString, std::unique_ptr<ClassDataModel>> m_otherModels;  // by archive path
    std::uint64_t m_loadStamp = 0;
    std::vector<_stPupilRankRow> m_pupilList;
    std::vector<int> m_screenIds;
    bool m_viewpointListLoaded = false;
    std::vector<_stViewpointListEntry> m_viewpointList;
    QString m_className;
    int m_grade = 0;
    int m_classDataLoads = 0;
    int m_scoreLoads = 0;
};

}  // namespace reports
