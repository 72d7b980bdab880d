#pragma once

#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace tests {

// One row of a table of a class's "class.xml": its fields' texts by element name.
using ClassTableRow = QHash<QString, QString>;
// Every row of the table, in document order; none when the class or the table cannot be read.
std::vector<ClassTableRow> ReadClassTable(const QString& archive, const QString& table);

// A pupil's term-end result of one viewpoint of a subject in a period (期コード, 0 the year).
struct HandTermResult {
    int count = 0;      // units counted (a score result) or marked (the attitude result)
    int score = -1;     // weighted points, -1 while only blanks were counted; the attitude's sum of 数値総評価
    int fullMarks = 0;  // weighted full marks; the attitude's units × 100
    int rate = -1;      // percent, -1 none
    QString mark;       // "A" to "E"; "-" none
};

// The term-end results of a class worked out a second time from its tables, apart from the program's code, by the
// rules the teacher is given: per unit the score times the unit's 重み over 満点 times 重み, summed per viewpoint over
// the units of a period (and of the year) that are used, tallied and scored; a blank score counts only with
// 欠席の扱い on, and then as 0 points (a period of blanks only as well); the attitude mark from the mean value of
// the units' overall marks (A 100, B the unit's B threshold, C its C threshold or half its B with three levels, D its
// D threshold, E half of it); each mark by the class's 期末観点評価 thresholds (none without a threshold row). Only
// the active pupils (得点入力順 set, not 転出) have results. Read once, when made.
class TermResultsByHand {
public:
    explicit TermResultsByHand(const QString& archive);

    int terms() const { return m_terms; }
    int levels() const { return m_levels; }
    bool absentCountsAsZero() const { return m_absentCountsAsZero; }
    bool languageMerged() const { return m_languageMerged; }
    // The class's 期コード in order: 1, 2, 3 or 4, 5.
    std::vector<int> termCodes() const;
    // 児童管理番号 of the roster's pupil of the attendance number, -1 none.
    int PupilId(int attendanceNo) const;
    // The subject's viewpoints as 観点種類 lists them, in document order: (観点コード, 観点名).
    std::vector<std::pair<int, QString>> Viewpoints(int subject) const;
    // The subject's attitude viewpoint (観点名 関意態, or 態度), 0 none.
    int AttitudeViewpoint(int subject) const;

    std::optional<HandTermResult> Result(int pupil, int subject, int viewpoint, int period) const;
    // The mark of the result, "-" when there is none.
    QString Mark(int pupil, int subject, int viewpoint, int period) const;

    // The 総評 a mini card prints for a term when the teacher wrote none: the standard sentences of the pupil's two
    // best viewpoints (by rate; the earlier listed first among equals), the attitude and, by the class's 言語 setting,
    // 言語 or 漢字 and 言葉 left out, joined by a line break after the first. 後期 takes the sentences of 前期.
    QString StandardOpinion(int pupil, int subject, int term) const;

    // The guidance record's 評定 of the subject: the mean points of the year marks of the viewpoints (five levels A 5
    // to E 1, three levels A 3 to C 1), scaled to the grade levels in use, placed between that level count's minimums
    // of 指導要録評価段階; "-" when no year mark counts. A grade set by hand is not looked at.
    QString GuideGrade(int pupil, int subject, const std::vector<int>& viewpoints) const;

private:
    using Key = std::tuple<int, int, int, int>;  // pupil, subject, viewpoint, period
    QString markByThresholds(int value, int subject, int viewpoint, int period) const;

    int m_terms = 3;
    int m_levels = 3;
    bool m_absentCountsAsZero = false;
    bool m_languageMerged = false;
    std::map<int, int> m_pupilByNumber;
    std::vector<std::tuple<int, QString, int>> m_viewpointKinds;  // code, name, subject
    std::map<int, int> m_attitudeViewpoint;
    std::map<std::tuple<int, int, int>, std::vector<int>> m_termThresholds;  // subject, viewpoint, term → A-D
    std::map<Key, HandTermResult> m_results;
    // (教科コード, 観点コード, 期コード, 評価区分) → 所見
    std::map<std::tuple<int, int, int, QString>, QString> m_standardSentences;
    std::map<int, std::vector<double>> m_gradeMinimums;  // level count → minimums of grade 2 to 5
    int m_gradeLevels = 0;
};

}  // namespace tests
