#pragma once

#include "common/ExactRates.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}
namespace store {
class XmlTableCursor;
}

namespace evaluation {

// The minimum averages of one level count's grades (a row of 指導要録評価段階).
struct _stGuideLevel {
    int levels = 0;         // 評価段階: 3 or 5 as read; 0 in records made in memory
    double minimum2 = 0.0;  // 評定2最小値
    double minimum3 = 0.0;  // 評定3最小値
    double minimum4 = 0.0;  // 評定4最小値 (-1.0 for three levels set in memory)
    double minimum5 = 0.0;  // 評定5最小値 (-1.0 for three levels set in memory)
    bool selected = false;  // 選択フラグ: the level count in use
    bool operator==(const _stGuideLevel&) const = default;
};

// The periods of a stored grade, in the order of the slots.
enum GuidePeriod { kGuideYear = 0, kGuideTerm1 = 1, kGuideTerm2 = 2, kGuideTerm3 = 3, kGuidePeriods = 4 };
inline constexpr int kNoGrade = -1;

// The grades set by hand for one pupil and subject: year, term 1, term 2, term 3 (-1 = none stored).
struct _stGuideSubjectGrade {
    int pupilId = 0;      // 児童管理番号
    int subjectCode = 0;  // 教科コード
    std::array<int, kGuidePeriods> grades{kNoGrade, kNoGrade, kNoGrade, kNoGrade};
};

struct _stGuidePupilGrades {
    int pupilId = 0;
    std::vector<_stGuideSubjectGrade> subjects;
};

// What a report builder adds up while it walks a pupil's evaluation marks: per period the points and the number
// of marks that earned points.
struct _stEvalPointTotal {
    int yearSum = 0;
    int yearCount = 0;
    int levels = 0;  // the class's evaluation levels
    std::array<int, 3> termSum{};
    std::array<int, 3> termCount{};

    // The points of one mark on the record's level count; 0 for a text that is no mark (not counted).
    int MarkPoints(const QString& mark) const;
    // The mean points of period 0 (year) to 3 on the target scale, exact, of that period's own counted marks; none
    // for a period without counted marks (it has no mean, and no grade may come of it) or for another period.
    common::ExactFraction ScaledMean(int period, int targetLevels) const;
};

// The guidance record's grades (評定) of the open class: the thresholds per level count (指導要録評価段階), the
// grades set by hand (指導要録評定) and the rule that turns evaluation marks into a grade. Instances share nothing;
// each loads what it needs from the open class's "class.xml". It also keeps the marks (two characters each) that
// the guidance record shows for its five grades; they start empty.
class CGuideRepEvaluationMgr {
public:
    static constexpr int kGradeCount = 5;
    static constexpr int kUnsetLevels = -1;

    // Works on the class the context holds (by default the main frame's).
    explicit CGuideRepEvaluationMgr(classcontext::CClassContext* context = nullptr);
    virtual ~CGuideRepEvaluationMgr();
    CGuideRepEvaluationMgr(const CGuideRepEvaluationMgr&) = delete;
    CGuideRepEvaluationMgr& operator=(const CGuideRepEvaluationMgr&) = delete;

    // ---- thresholds
    // Adds every row of 指導要録評価段階; a level count already held keeps its record.
    void LoadLevels();
    // The level count in use: the first selected record, else the class's own levels; kept until
    // SetLevelThresholds or ClearLevels.
    int GetSelectedLevels();
    // The record of the level count; a zeroed record when none is held.
    _stGuideLevel GetLevel(int levels) const;
    // New minimums in memory (grade 2 first); the level count becomes the one in use.
    void SetLevelThresholds(const std::vector<double>& values, int levels);
    // Writes the level count's minimums and the selection into the loaded "class.xml" (not saved). False when the
    // store refused a write; true also when there is no record of that level count (nothing is written).
    [[nodiscard]] bool SaveLevel(int levels);
    void ClearLevels();

    // ---- stored grades
    void LoadGrades();
    int GetYearGrade(int pupilId, int subjectCode) const;
    // Period 0 (year) or 1 to 3; -1 when none is stored or for another period.
    int GetGrade(int pupilId, int subjectCode, int period) const;
    // Writes the flagged grades (year, term 1, term 2, term 3; 0 or less removes one), saves "class.xml" and
    // reloads the grade list. False when nothing could be written or the save failed; nothing of it stays in the
    // loaded document then; store::CExceptionAppDb when "class.xml" cannot be read.
    [[nodiscard]] bool SaveGrades(const std::array<bool, kGuidePeriods>& changed, int pupilId, int subjectCode,
                                  const std::array<int, kGuidePeriods>& grades);
    // Removes every stored grade from the loaded "class.xml" (not saved) and from memory. False when the store
    // refused the removal.
    [[nodiscard]] bool ClearGrades();
    // Saves the loaded "class.xml" with what SaveLevel and ClearGrades changed, when they wrote it all (`written`).
    // False when it was not saved: the user has been told why, and the loaded document, the grade list and the
    // thresholds with the level count in use are back to what the archive holds.
    [[nodiscard]] bool SaveClassDocument(bool written = true);

    // ---- grading
    // Grade 1 to levels (5 levels, else 3), the exact mean compared with the minimums as they are kept (one
    // decimal); none when there is no mean or the level count has thresholds neither in the class nor in the master
    // data.
    std::optional<int> GradeFromMean(int levels, const common::ExactFraction& mean);
    // The grade of the points on the scale in use; none for no points or no thresholds.
    std::optional<int> GradeFromValues(std::vector<int> points);

    // The class the manager works on; null when no class is open.
    classcontext::CClassContext* classContext() const { return context(); }
    // The display marks of the class reports' levels A to E (see EvaluationDisplayMarks.h); empty until loaded.
    const std::array<QString, kGradeCount>& markTexts() const { return m_markTexts; }
    void SetMarkTexts(const std::array<QString, kGradeCount>& marks) { m_markTexts = marks; }
    const std::vector<_stGuidePupilGrades>& grades() const { return m_grades; }

private:
    classcontext::CClassContext* context() const;
    int classLevels() const;
    // Opens the class's "class.xml"; false when there is no class or it cannot be read.
    bool openClassXml(store::XmlTableCursor& cursor) const;
    // The record of the level count from the class, then from the master data; null when neither has it.
    const _stGuideLevel* findOrLoadLevel(int levels);
    // The thresholds and the selection as the class holds them, whatever was set in memory.
    void reloadLevels();
    bool WriteGrade(store::XmlTableCursor& cursor, int pupilId, int subjectCode, int termCode, int grade);

    classcontext::CClassContext* m_context;
    std::map<int, _stGuideLevel> m_levels;
    int m_selectedLevels = kUnsetLevels;
    std::vector<_stGuidePupilGrades> m_grades;
    std::array<QString, kGradeCount> m_markTexts;
};

// Reads the rows of 指導要録評価段階 of an open cursor into the map; level counts present keep their record.
void ReadGuideLevels(store::XmlTableCursor& cursor, std::map<int, _stGuideLevel>& levels);

}  // namespace evaluation
