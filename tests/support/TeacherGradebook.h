#pragma once

#include "tests/support/Exact.h"

#include <QHash>
#include <QString>

#include <array>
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
// The same of any document of an archive (the masters' "BaseXML.xml").
std::vector<ClassTableRow> ReadDocumentTable(const QString& archive, const QString& document, const QString& table);

// A field of a row as a whole number, `none` when it holds none; a flag of a row, on when it is "1".
int RowNumber(const ClassTableRow& row, const QString& field, int none = -1);
bool RowFlag(const ClassTableRow& row, const QString& field);

// The readers of the values a gradebook stores, one per kind: a value outside its domain (written by another tool,
// or by hand) is read as not entered.
// A part's score: 0 to its full marks.
std::optional<int> ReadScore(const QString& text, int fullMarks);
// A unit's 重み: 0 to 999 percent; anything else is no weight, which leaves the unit out of the totals.
int ReadWeight(const QString& text);
// An overall mark: "A" to "E" with five steps, "A" to "C" with three.
std::optional<QString> ReadMark(const QString& text, int levels);
// A moral questionnaire's answer: 1, 2 or 3, or -1 unanswered; anything else is unanswered too.
int ReadAnswer(const QString& text);
// A decimal as the masters store it ("2.5"), exact; 0 when it is none.
Fraction ReadDecimal(const QString& text);

// A rate as the reports print it: points and full marks in hundredths (points times the unit's 重み), the rate
// over them, and its step (0 A to 4 E) by the thresholds that apply.
struct HandRate {
    int score = -1;      // -1: nothing to rate
    int fullMarks = -1;  // -1: none counted
    Fraction rate{-1};   // -1: none
    int level = -1;
    // The printed percentage.
    int percent() const { return rate.Percent(); }
};

// What the class made of one figure over its pupils: the mean of the points (hundredths) and the percentage.
struct HandMean {
    int counted = 0;
    Fraction mean;
    Fraction percentage;
};

// A pupil's term-end result of one viewpoint of a subject in a period (期コード, 0 the year), as the per-pupil sheets
// print it.
struct HandTermResult {
    int count = 0;      // units counted (a score result) or marked (the attitude result)
    int score = -1;     // weighted points, -1 while only blanks were counted; the attitude's sum of 数値総評価
    int fullMarks = 0;  // weighted full marks; the attitude's units × 100
    int rate = -1;      // percent, -1 none
    QString mark;       // "A" to "E"; "-" none
};

// A threshold a class could have, set on a figure some pupil has exactly: the table, the fields (attributes) that
// name its rows, the field and its text.
struct PinnedThreshold {
    QString table;
    std::vector<std::pair<QString, QString>> keys;
    QString field;
    QString value;
};

// A weighted figure in hundredths as a teacher writes it (rule 7): exact, with its decimals when it has any.
QString WeightedText(std::int64_t hundredths);

inline constexpr int kJapaneseCode = 10;
inline constexpr int kArithmeticCode = 30;
inline constexpr int kEnglishCode = 50;
inline constexpr int kLanguageCode = 105;
inline constexpr int kKanjiCode = 151;
inline constexpr int kWordsCode = 152;

// Every figure of a class worked out a second time from its tables, apart from the program's code, by the rules a
// teacher applies to a gradebook (tests/support/TeacherRules.md), in exact fractions. Read once, when made.
class TeacherGradebook {
public:
    explicit TeacherGradebook(const QString& archive);
    // The class read in the terms of a division of 3 terms or 2 halves, whatever its own: its units placed by their
    // term of that division (a unit carries one of each). The grade total reads every class so, in the open class's.
    TeacherGradebook(const QString& archive, int termDivision);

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
        int expected = 0;  // 期待得点, a blank one 0
        std::array<int, 4> thresholds{};
        bool expectedSet = false;   // a 期待得点 entered: a blank cell expects nothing
        int expectedFullMarks = 0;  // 満点 of its parts with a 期待得点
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
        // 言語 of the unit is made of its halves 漢字 and 言葉.
        bool hasLanguageHalves() const;
    };
    // A pupil's figure of one unit and viewpoint: unweighted.
    struct Entry {
        int viewpoint = 0;
        int points = 0;
        int fullMarks = 0;
        int enteredFullMarks = 0;  // of the parts entered, whatever 欠席の扱い says
        bool noScore = true;
        // The part counts in the totals: always where absences count as 0, else when it was entered. Where absences
        // count as 0 a blank of it is 0 points once the pupil sat the unit (a score in any part) or is marked absent
        // from it, and stays a blank otherwise.
        bool counted = false;
        bool zero = false;
        Fraction rate;
        int level = -1;
    };

    bool ok() const { return m_ok; }
    int grade() const { return m_grade; }
    QString className() const { return m_className; }
    QString teacher() const { return m_teacher; }
    int terms() const { return m_terms; }
    int levels() const { return m_levels; }
    bool absentAsZero() const { return m_absentAsZero; }
    bool absentCountsAsZero() const { return m_absentAsZero; }
    bool merged() const { return m_merged; }
    bool languageMerged() const { return m_merged; }
    // The class's 期コード in order: 1, 2, 3 or 4, 5.
    std::vector<int> termCodes() const;
    QString termName(int code) const;

    const std::vector<Pupil>& roster() const { return m_roster; }  // 得点入力順 set, by 出席番号
    // The pupils with figures, by 出席番号.
    std::vector<Pupil> activePupils() const;
    const Pupil* pupil(int id) const;
    // 児童管理番号 of the roster's pupil of the attendance number, -1 none.
    int PupilId(int attendanceNo) const;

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
    // The subject's viewpoints as 観点種類 lists them, in document order, any grade, the attitude too.
    std::vector<std::pair<int, QString>> Viewpoints(int subject) const;
    QString viewpointName(int subject, int viewpoint) const;
    int attitudeViewpoint(int subject) const;
    int AttitudeViewpoint(int subject) const { return attitudeViewpoint(subject); }

    // The display mark of a step, from 学級集計得点表示; empty outside 0-4.
    QString mark(int level) const;
    // A rate's step (a fraction of 1) by thresholds in percent (A, B, C, D; only A and B in a class of three steps).
    int levelOf(Fraction rate, const std::array<int, 4>& thresholds) const;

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
    // The unit's own figure (weighted points and full marks; the rate is the same as unweighted).
    std::optional<HandRate> unitResult(int pupil, const QString& unit) const;
    std::optional<HandRate> termResult(int pupil, int subject, int term) const;
    std::optional<HandRate> yearResult(int pupil, int subject) const;
    // The viewpoint's total where the class has term-end thresholds for it; term 0: the year.
    std::optional<HandRate> viewpointResult(int pupil, int subject, int term, int viewpoint) const;
    // A unit's line of the per-pupil unit report, in hundredths after the weight (points or full marks times the
    // weight in percent, exact: rule 7): the unit's full marks and expected score (none for a unit not scored yet; no
    // expected score either for one without a 期待得点), the
    // pupil's score and the full marks of his entered parts (none without an entered part).
    struct UnitLine {
        std::optional<int> fullMarks;
        std::optional<int> expected;
        std::optional<int> score;
        int enteredFullMarks = 0;
    };
    // The line of a unit that counts (used, tallied, scored or evaluated); none for any other unit.
    std::optional<UnitLine> unitLine(int pupil, const QString& unit) const;
    // The unit's expected rate (its 期待得点 over its full marks, before the weight, cut: rule 16); none for a unit not
    // scored, without full marks or without a 期待得点.
    std::optional<int> unitExpectedRate(const QString& unit) const;
    // A viewpoint's expected rate in a term: its weighted 期待得点 over its weighted full marks over the term's
    // tallied, scored units (rule 16); none when those weigh nothing.
    std::optional<int> expectedRate(int subject, int term, int viewpoint) const;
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

    // The per-pupil sheets' result of any viewpoint (the attitude too) in a period (0 the year), thresholds or not.
    std::optional<HandTermResult> Result(int pupil, int subject, int viewpoint, int period) const;
    // The mark of the result, "-" when there is none.
    QString Mark(int pupil, int subject, int viewpoint, int period) const;
    // The 総評 a mini card prints for a term when the teacher wrote none: the standard sentences of the pupil's two
    // best viewpoints (by rate; the earlier listed first among equals), the attitude and, by the class's 言語 setting,
    // 言語 or 漢字 and 言葉 left out, joined by a line break after the first. 後期 takes the sentences of 前期.
    QString StandardOpinion(int pupil, int subject, int term) const;
    // A part of a unit's test (a ランク of its viewpoints, the attitude aside) the pupil has a score in, marked on its
    // own rate against its own thresholds (rule 22).
    struct PartMark {
        int viewpoint = 0;
        int rank = 0;
        Fraction rate;
        QString mark;  // "A" to "E"; "A" to "C" with three steps
    };
    // The pupil's marked parts of the unit, the best first: the better mark, then the higher rate, then the ランク.
    std::vector<PartMark> PartMarks(int pupil, const QString& unit) const;
    // The standard sentences of a pupil's unit (rule 22): 1例 the first of its marked parts' sentences, 2例 the first
    // two on two lines (CR LF). 国語 shown merged takes none of 漢字 or 言葉, shown apart none of 言語.
    struct UnitSentences {
        QString oneExample;
        QString twoExamples;
    };
    UnitSentences StandardUnitSentences(int pupil, const QString& unit) const;
    // The standard term-end sentence of a viewpoint (the attitude too) in a period, 0 the year (rule 23): that of the
    // mark the viewpoint earns; empty without a mark or a sentence of it.
    QString ViewpointSentence(int pupil, int subject, int viewpoint, int period) const;
    // The guidance record's 評定 of the subject in a period (0 the year, else the term's 期コード): the mean points of
    // the period's marks of the viewpoints (five levels A 5 to E 1, three levels A 3 to C 1), scaled to the grade
    // levels in use, placed between that level count's minimums of 指導要録評価段階; "-" when no mark of the period
    // counts. A term's grade comes of the term's marks alone, the term's attitude among them. 国語's 言語 counts once,
    // listed merged or as its halves 漢字 and 言葉 (rule 13). A grade set by hand (指導要録評定) stands in place of the
    // earned one where the period has a counted mark.
    QString GuideGrade(int pupil, int subject, const std::vector<int>& viewpoints, int period = 0) const;
    // The 評定 set by hand (指導要録評定): (pupil, subject, 期コード) → grade.
    const std::map<std::tuple<int, int, int>, int>& handGrades() const { return m_handGrades; }
    // The viewpoints the grade's screens list for the subject: those the class's grade uses, in the order 観点種類
    // keeps them, the attitude among them, 言語 or its halves 漢字 and 言葉 as the class shows 国語. The grade counts
    // 言語 once whichever is listed.
    std::vector<int> GradedViewpoints(int subject) const;
    // The mean points of GuideGrade, on the scale of the grade levels in use; none when no mark of the period counts.
    std::optional<Fraction> GuideAverage(int pupil, int subject, const std::vector<int>& viewpoints,
                                         int period = 0) const;
    // Thresholds that some pupils' exact figures fall on, each between its neighbours: per subject and period (the
    // year too) one of the subject's and one of each viewpoint's (the attitude's on an exact mean of its marks'
    // values), per unit one of its own and one of each of its viewpoints'. Where no pupil's figure fits, the threshold
    // stays.
    std::vector<PinnedThreshold> ThresholdsOnMeans() const;
    // A minimum of the guidance record's grades (grade 2 up) on a pupil's exact mean of marks (GuideAverage with the
    // subject's viewpoints and its attitude) with at most one decimal, between its neighbours; none when none fits.
    std::optional<PinnedThreshold> GradeMinimumOnMeans() const;

    // The class: keys as the pupils have them.
    std::optional<HandMean> classTerm(int subject, int term) const;
    std::optional<HandMean> classYear(int subject) const;
    std::optional<HandMean> classViewpoint(int subject, int term, int viewpoint) const;
    std::optional<HandMean> classUnit(const QString& unit) const;
    // The class's attitude in the term (0 the year), each pupil's points the values of his marked units and his full
    // marks 100 for each (rule 10).
    std::optional<HandMean> classAttitude(int subject, int term) const;
    // The class's mean points of the unit's viewpoint, weighted, in whole points.
    std::optional<Fraction> classUnitViewpoint(const QString& unit, int viewpoint) const;
    // Pupils per step of the subject in the term (0 the year).
    std::array<int, 5> levelCounts(int subject, int term) const;

    // The entry screens (rules 25 and 26): what was entered, as the teacher reads it back.
    // A part of a unit's test as a score entry screen shows it: one column per part (ランク).
    struct EntryPart {
        QString unit;
        int viewpoint = 0;
        int rank = 0;
        int fullMarks = 0;
        bool back = false;  // 裏
        QString name;
    };
    // The class figures below a column: both empty where no pupil has a score in it.
    struct EntryClassFigure {
        QString total;
        QString average;
    };
    // The pupils the entry screens list: those with figures, in 得点入力順.
    std::vector<Pupil> entryPupils() const;
    // The used units of the subject in the term but the pre-tests, tallied or not, by 実施順.
    std::vector<const Unit*> entryUnits(int subject, int term) const;
    // The parts of the unit a score entry screen shows, by ランク: the attitude left out, 国語's 言語 one column while
    // merged and its halves apart otherwise.
    std::vector<EntryPart> entryParts(const QString& unit) const;
    // A pupil's cell of a part: "欠" absent from the unit, empty not entered, else the score (言語 of its halves).
    QString entryCell(int pupil, const EntryPart& part) const;
    // A pupil's total of parts: the sum of his entered scores among them; empty when none is entered, "欠" when
    // `absentMark` and he is absent from their unit.
    QString entryTotal(int pupil, const std::vector<EntryPart>& parts, bool absentMark) const;
    // The class total and average of parts (one column, or a total's columns) over the listed pupils.
    EntryClassFigure entryClass(const std::vector<EntryPart>& parts) const;

    // An evaluation item of a subject as the attitude entry screen shows it.
    struct EvaluationItem {
        int code = 0;
        bool numeric = false;
        std::array<int, 4> thresholds{};
    };
    // The subject's used items, in their order (ランク).
    std::vector<EvaluationItem> evaluationItems(int subject) const;
    // The overall mark is entered as a number (入力形式フラグ of the subject).
    bool overallNumeric(int subject) const;
    // What the pupil's cell of an item shows: the mark, or the number of a numeric item; empty none or absent.
    QString itemCell(int pupil, const QString& unit, const EvaluationItem& item) const;
    // What the pupil's 総評価 shows as entered: the mark, or the number with the numeric form; empty none or absent.
    QString overallCell(int pupil, const QString& unit) const;
    // The value of an item's entry (rule 26): a number, a mark's value by the item's own thresholds; -1 none.
    int itemValue(const QString& text, const EvaluationItem& item) const;
    // The overall number and mark the items' entries earn (rule 26), by the unit's attitude thresholds; -1 and
    // empty without a valued item.
    std::pair<int, QString> overallOfItems(const QString& unit,
                                           const std::vector<std::pair<EvaluationItem, QString>>& entries) const;
    // The pupil is marked absent from the unit on the attitude entry screen (欠席フラグ of his overall row).
    bool attitudeAbsent(int pupil, const QString& unit) const { return m_attitudeAbsences.count({pupil, unit}) > 0; }

private:
    void read(const QString& archive, int termDivision);
    void compute();
    void computeTotals(const Pupil& p);
    void computeAttitude(const Pupil& p);
    void computeSheetResults(const Pupil& p);
    // The rows only the entry screens read.
    void readEntries(const QString& archive);
    bool inTerms(int term) const;
    // A pupil's part in a class figure: his figure, whether he missed what it counts (absent, counted 0 where
    // 欠席の扱い says so), and the points and full marks he adds to the class's rate.
    struct ClassShare {
        int pupil = 0;
        std::optional<HandRate> value;
        bool absent = false;
        std::pair<std::int64_t, std::int64_t> rated;
    };
    static ClassShare share(int pupil, const std::optional<HandRate>& value, bool absent);
    std::optional<HandMean> classMean(const std::vector<ClassShare>& shares) const;
    QString markByThresholds(int value, int subject, int viewpoint, int period) const;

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
    std::map<int, int> m_pupilByNumber;
    std::map<QString, Unit> m_units;
    std::map<int, QString> m_subjectNames;
    std::set<int> m_subjectsWithSettings;
    std::set<int> m_ownTestsOnly;
    std::vector<std::tuple<int, QString, int>> m_viewpointKinds;  // code, name, subject
    std::map<int, std::vector<std::pair<int, QString>>> m_viewpoints;
    std::map<int, std::vector<std::pair<int, QString>>> m_kindViewpoints;
    std::map<int, int> m_attitude;
    std::map<std::pair<int, int>, std::array<int, 4>> m_subjectThresholds;
    std::map<std::tuple<int, int, int>, std::array<int, 4>> m_viewpointThresholds;
    // (pupil, unit, viewpoint) → the parts' scores entered, with their full marks
    std::map<std::tuple<int, QString, int>, std::vector<std::pair<int, int>>> m_parts;
    std::set<std::pair<int, QString>> m_absences;
    std::map<std::pair<int, QString>, std::pair<QString, int>> m_unitAttitudes;
    // (教科コード, 観点コード, 期コード, 評価区分) → 所見
    std::map<std::tuple<int, int, int, QString>, QString> m_standardSentences;
    // A part of a unit's test: (単元コード, ランク) → its viewpoint, full marks and thresholds; the attitude's aside.
    struct PartRow {
        int viewpoint = 0;
        int fullMarks = 0;
        std::array<int, 4> thresholds{};
    };
    std::map<std::pair<QString, int>, PartRow> m_partRows;
    // (pupil, unit) → the entered scores of its parts: viewpoint, ランク, score
    std::map<std::pair<int, QString>, std::vector<std::tuple<int, int, int>>> m_partScores;
    // (単元コード, 観点コード, ランク, 評価区分) → 所見 of 標準単元所見文
    std::map<std::tuple<QString, int, int, QString>, QString> m_unitSentences;
    std::map<int, std::vector<Fraction>> m_gradeMinimums;  // level count → minimums of grade 2 to 5
    int m_gradeLevels = 0;
    std::map<std::tuple<int, int, int>, int> m_handGrades;  // (pupil, subject, 期コード) → 評定 set by hand
    // The entry screens' rows.
    std::set<QString> m_preTests;
    std::map<QString, std::vector<EntryPart>> m_entryParts;  // unit → its parts by ランク, the attitude left out
    std::map<std::tuple<int, QString, int>, int> m_entryScores;  // (pupil, unit, ランク) → a score entered
    std::map<int, std::vector<EvaluationItem>> m_evaluationItems;
    std::set<int> m_numericOverall;
    std::map<QString, std::array<int, 4>> m_attitudeThresholds;  // unit → A to D of its attitude row
    std::map<std::tuple<int, QString, int>, std::pair<QString, int>> m_itemEntries;  // (pupil, unit, item) → entry
    std::map<std::pair<int, QString>, std::pair<QString, int>> m_overallEntries;  // (pupil, unit) → 総評価, number
    std::set<std::pair<int, QString>> m_attitudeAbsences;

    std::map<std::tuple<int, QString, int>, Entry> m_entries;
    std::map<std::pair<int, QString>, HandRate> m_unitResults;
    // pupil, unit → its points and full marks before the weight
    std::map<std::pair<int, QString>, std::pair<int, int>> m_ownUnitFigures;
    std::map<std::tuple<int, int, int>, HandRate> m_termResults;  // pupil, subject, term (0 the year)
    // pupil, subject, term (0 the year), viewpoint: every viewpoint, thresholds or not; with the units counted
    std::map<std::tuple<int, int, int, int>, std::pair<HandRate, int>> m_viewpointTotals;
    std::map<std::tuple<int, int, int>, Attitude> m_attitudes;
};

}  // namespace tests
