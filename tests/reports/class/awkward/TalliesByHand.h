#pragma once

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace tests::awkward {

inline constexpr int kJapaneseCode = 10;
inline constexpr int kArithmeticCode = 30;
inline constexpr int kEnglishCode = 50;
inline constexpr int kLanguageCode = 105;
inline constexpr int kKanjiCode = 151;
inline constexpr int kWordsCode = 152;

// A rate as the class reports print it: points and full marks in hundredths (points times the unit's 重み), the
// rate over them, and its step (0 A to 4 E) by the thresholds that apply.
struct HandRate {
    int score = -1;      // -1: nothing to rate
    int fullMarks = -1;  // -1: none counted
    double rate = -1.0;
    int level = -1;
};

// What the class made of one figure over its pupils: the mean of the points (hundredths) and the percentage.
struct HandMean {
    int counted = 0;
    double mean = 0.0;
    double percentage = 0.0;
};

// The figures of the class reports of a class worked out a second time from its tables, apart from the program's
// code, by the rules the teacher is given for the class tallies:
// - a unit counts when it is used and in the tally range; it adds to the score tallies only when its test is scored,
//   and to the attitude when its marks are;
// - a pupil's figure of a unit and viewpoint is the points of the viewpoint's parts; with 欠席の扱い off only the
//   parts entered bring their full marks, with it on every part of the unit does, the absent pupil's too;
// - a unit's score is the sum of its viewpoints' points times its 重み, 漢字 and 言葉 left out (言語 is their sum);
//   a subject's score in a term the sum of its units', in the year the sum of its terms'; a viewpoint's score in a
//   term the sum over its units, in the year over its terms;
// - each rate is score × 100 / full marks, marked by the thresholds of 期末教科評価, 期末観点評価 or the unit's own;
// - the attitude of a term is the mean of the units' overall marks (A 100, B the unit's B value, C its C value or
//   half its B in a class of three steps, D its D value, E half of it), truncated, marked by the term-end attitude
//   thresholds; of the year the mean over all marked units of the year;
// - the class's mean of a figure is the sum over the pupils with a value divided by their number, an absent pupil
//   counting with 0 points when 欠席の扱い is on; its percentage is the mean rate with it off, the mean over the full
//   marks with it on.
// Only the pupils who take tests and are still in the class (得点入力順 set, not 転出) have figures.
class TalliesByHand {
public:
    explicit TalliesByHand(const QString& archive);

    struct Pupil {
        int id = 0;
        int number = 0;
        int entryOrder = 0;
        QString name;
        bool transferred = false;
    };
    struct Allotment {
        int viewpoint = 0;
        int rank = 0;  // the first part's
        int fullMarks = 0;
        std::array<int, 4> thresholds{};
    };
    struct Unit {
        QString code;
        QString name;
        QString count;  // 回数
        int subject = 0;
        int term = 0;
        int order = 0;
        int weight = 0;
        std::array<int, 4> thresholds{};
        bool used = false;
        bool tallied = false;
        bool scored = false;
        bool evaluated = false;
        std::vector<Allotment> allotments;              // the score viewpoints, in the order of the test's parts
        int totalFullMarks = 0;                         // of the allotments, 漢字 and 言葉 left out
        std::array<int, 3> attitudeValues{-1, -1, -1};  // B, C, D of the attitude criteria; -1 none
        bool counts() const { return used && tallied && (scored || evaluated); }
    };
    // A pupil's figure of one unit and viewpoint.
    struct Entry {
        int viewpoint = 0;
        int points = 0;
        int fullMarks = 0;
        bool noScore = true;
        double rate = 0.0;
        int level = -1;
    };

    bool ok() const { return m_ok; }
    int grade() const { return m_grade; }
    QString className() const { return m_className; }
    QString teacher() const { return m_teacher; }
    int terms() const { return m_terms; }
    int levels() const { return m_levels; }
    bool absentAsZero() const { return m_absentAsZero; }
    bool merged() const { return m_merged; }
    std::vector<int> termCodes() const;
    QString termName(int code) const;

    const std::vector<Pupil>& roster() const { return m_roster; }  // 得点入力順 set, by 出席番号
    // The pupils with figures, by 出席番号.
    std::vector<Pupil> activePupils() const;
    const Pupil* pupil(int id) const;

    // The used units of the subject in the term, by 実施順.
    std::vector<const Unit*> units(int subject, int term) const;
    const Unit* unit(const QString& code) const;
    // The class's subjects with a 期末教科評価 row, ascending.
    std::vector<int> subjects() const;
    QString subjectName(int subject) const;
    // The subject has tests of the textbooks' (its highest テスト種類コード is not 99): it has the attitude and
    // 言語 as set; a subject of the teacher's own tests only has neither and shows 言語 merged.
    bool templateTests(int subject) const { return !m_ownTestsOnly.count(subject); }
    // 言語 shown merged (漢字 and 言葉 left out) in the subject's columns.
    bool mergedIn(int subject) const { return m_merged || !templateTests(subject); }
    // The viewpoints the class's grade uses (not the attitude) that have term-end settings of the subject, by
    // 観点コード: the columns of the subject's viewpoints in the tallies.
    std::vector<std::pair<int, QString>> viewpoints(int subject) const;
    // The viewpoints 観点種類 lists for the subject in the class's grade (not the attitude), by 観点コード.
    std::vector<std::pair<int, QString>> kindViewpoints(int subject) const;
    QString viewpointName(int subject, int viewpoint) const;
    int attitudeViewpoint(int subject) const;

    // The display mark of a step, from 学級集計得点表示; empty outside 0-4.
    QString mark(int level) const;
    // A rate's step by thresholds (A, B, C, D; only A and B in a class of three steps).
    int levelOf(double rate, const std::array<int, 4>& thresholds) const;

    std::optional<std::array<int, 4>> subjectThresholds(int subject, int term) const;
    std::optional<std::array<int, 4>> viewpointThresholds(int subject, int term, int viewpoint) const;
    // The full marks of 配点 (hundredths): of the subject, of a viewpoint in a term or the year (-1 when no unit).
    int subjectFullMarks(int subject, int term) const;
    int viewpointFullMarks(int subject, int term, int viewpoint) const;

    bool absent(int pupil, const QString& unit) const { return m_absences.count({pupil, unit}) > 0; }
    // The pupil's figure of the unit and viewpoint, when the unit counts in the score tallies.
    std::optional<Entry> entry(int pupil, const QString& unit, int viewpoint) const;
    // The pupil has no score at all in the unit.
    bool noScores(int pupil, const QString& unit) const;
    std::optional<HandRate> unitResult(int pupil, const QString& unit) const;
    std::optional<HandRate> termResult(int pupil, int subject, int term) const;
    std::optional<HandRate> yearResult(int pupil, int subject) const;
    // term 0: the year.
    std::optional<HandRate> viewpointResult(int pupil, int subject, int term, int viewpoint) const;
    struct Attitude {
        int count = 0;
        int sum = 0;
        int numericSum = 0;
        int rate = -1;
        int level = -1;
    };
    // term 0: the year.
    std::optional<Attitude> attitude(int pupil, int subject, int term) const;
    // The overall mark (総評価) and 数値総評価 of the pupil's unit; empty mark none.
    std::pair<QString, int> unitAttitude(int pupil, const QString& unit) const;

    // The class: keys as the pupils have them.
    std::optional<HandMean> classTerm(int subject, int term) const;
    std::optional<HandMean> classYear(int subject) const;
    std::optional<HandMean> classViewpoint(int subject, int term, int viewpoint) const;
    std::optional<HandMean> classUnit(const QString& unit) const;
    std::optional<double> classUnitViewpoint(const QString& unit, int viewpoint) const;
    // Pupils per step of the subject in the term (0 the year).
    std::array<int, 5> levelCounts(int subject, int term) const;

private:
    void read(const QString& archive);
    void compute();
    std::optional<HandMean> classMean(const std::vector<std::pair<int, std::optional<HandRate>>>& values,
                                      const std::set<int>& absentPupils) const;

    bool m_ok = false;
    int m_grade = 0;
    QString m_className;
    QString m_teacher;
    int m_terms = 3;
    int m_levels = 3;
    bool m_absentAsZero = false;
    bool m_merged = false;
    std::map<int, QString> m_termNames;
    std::array<QString, 5> m_marks;
    std::vector<Pupil> m_roster;
    std::map<QString, Unit> m_units;
    std::map<int, QString> m_subjectNames;
    std::set<int> m_subjectsWithSettings;
    std::set<int> m_ownTestsOnly;
    // (subject, viewpoint) → name of the grade's viewpoints; the attitude viewpoint per subject.
    std::map<int, std::vector<std::pair<int, QString>>> m_viewpoints;
    std::map<int, std::vector<std::pair<int, QString>>> m_kindViewpoints;
    std::map<int, int> m_attitude;
    std::map<std::pair<int, int>, std::array<int, 4>> m_subjectThresholds;
    std::map<std::tuple<int, int, int>, std::array<int, 4>> m_viewpointThresholds;
    // (pupil, unit, viewpoint) → the parts' scores entered, with their full marks
    std::map<std::tuple<int, QString, int>, std::vector<std::pair<int, int>>> m_parts;
    std::set<std::pair<int, QString>> m_absences;
    std::map<std::pair<int, QString>, std::pair<QString, int>> m_unitAttitudes;

    std::map<std::tuple<int, QString, int>, Entry> m_entries;
    std::map<std::pair<int, QString>, HandRate> m_unitResults;
    std::map<std::tuple<int, int, int>, HandRate> m_termResults;  // pupil, subject, term (0 the year)
    std::map<std::tuple<int, int, int, int>, HandRate> m_viewpointResults;
    std::map<std::tuple<int, int, int>, Attitude> m_attitudes;
};

}  // namespace tests::awkward
