#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace classcontext {
class CClassContext;
class ClassContextLoaders;
struct _stPupilInfo;
}  // namespace classcontext

namespace store {
class XmlTableCursor;
}  // namespace store

namespace app {}

namespace tests {

struct PinnedThreshold;

// A unit of a class as a teacher finds it: the nth used unit (by 実施順, from 0; -1 the last) of the subject held in
// a term of the class (its term list from 0; -1 the last term).
struct UnitPick {
    int subject = 0;
    int term = 0;
    int nth = 0;
};

// A pupil (by 得点入力順) and a unit.
struct PupilUnit {
    int entryOrder = 0;
    UnitPick unit;
};

// A subject's term of the class (its term list from 0; -1 the last term).
struct TermPick {
    int subject = 0;
    int term = 0;
};

// A pupil (by 得点入力順) and a subject's term.
struct PupilTerm {
    int entryOrder = 0;
    TermPick term;
};

// A pupil (by 得点入力順) and a subject.
struct PupilSubject {
    int entryOrder = 0;
    int subject = 0;
};

// A 評定 set by hand (指導要録評定), as the grade editor stores it: a pupil (by 得点入力順), a subject, the year or a
// term of the class (its term list from 0; -1 the last term) and the grade.
struct HandGradePick {
    int entryOrder = 0;
    int subject = 0;
    bool year = true;
    int term = 0;
    int grade = 0;
};

// What a full class is made of. Everything that varies comes from the seed, so two classes made with the same
// options hold the same rows.
struct FullClassOptions {
    int grade = 3;
    QString className = u"1"_qs;
    QString teacherName = u"担任 一郎"_qs;  // 担任氏名
    int pupils = 45;
    int termDivision = 3;      // 期区分: 3 terms or 2 halves
    int evaluationLevels = 3;  // 評価段階: 3 or 5
    // 欠席の扱い: a score not entered counts as 0 points.
    bool absentCountsAsZero = false;
    quint64 seed = 20190401;
    // The grade the pupils' management codes name (S<grade><number>); 0: the class's. A class of the next year
    // keeps its pupils' codes.
    int codeGrade = 0;
    // Of every pupil's units, this share in percent has the pupil absent (単元別出欠, no scores, no evaluation).
    int absencePercent = 3;
    // Of the remaining parts of tests, this share in percent stays not entered (a score row of -1).
    int missingScorePercent = 2;

    // What makes a class awkward, each written as the program's screens write it.
    // 言語と漢字言葉: 国語's 漢字 and 言葉 shown merged as 言語.
    bool languageMerged = false;
    // 出席番号 of the pupils in the order of 得点入力順; empty: 1, 2, 3 …
    std::vector<int> attendanceNumbers;
    // 得点入力順 of the pupils transferred out (転出); their scores and evaluations stay in the class.
    std::vector<int> transferred;
    // A pupil absent in a unit, as the score screen saves it: 単元別出欠, a score of -1 in every part, no
    // attitude evaluation.
    std::vector<PupilUnit> absences;
    // A part of a pupil's test not entered (score -1): the pupil, the unit and the part's 観点コード.
    std::vector<std::pair<PupilUnit, int>> blanks;
    // Units whose attitude was evaluated before their test was scored: every pupil's attitude marks, no score row.
    std::vector<UnitPick> evaluatedOnly;
    // Units of another 重み (percent; class creation gives 100). Written as given: a weight outside 0-999 is one
    // another tool or a hand wrote.
    std::vector<std::pair<UnitPick, int>> weights;
    // Every unit of a subject's term of another 重み.
    std::vector<std::pair<TermPick, int>> termWeights;
    // Parts of a unit's test whose 期待得点 is left blank, as a unit list workbook with an empty cell brings it in:
    // the unit and the part's 観点コード, 0 for every part of the unit.
    std::vector<std::pair<UnitPick, int>> blankExpected;
    // Blanks at every level, as a score screen saves a test not yet entered (every part -1), the pupil not absent:
    // every part of a unit; every unit of a subject's term, its attitude marks not given either; every unit of a
    // subject, the attitude too.
    std::vector<PupilUnit> blankUnits;
    std::vector<PupilTerm> blankTerms;
    std::vector<PupilSubject> blankSubjects;
    // A pupil absent from every unit of a subject's term (単元別出欠, every part -1, no attitude mark).
    std::vector<PupilTerm> absentTerms;
    // Pupils who joined the class during the year (転入): no row of any unit held before the picked one (an earlier
    // term, or the picked unit's term before it by 実施順, whatever the subject).
    std::vector<PupilUnit> joined;
    // Pupils who left the class during the year (転出, set in `transferred` too): no row of any unit held after the
    // picked one.
    std::vector<PupilUnit> left;
    // A subject (教科コード) whose tests are all the teacher's own (テスト種類コード 99): no attitude, no 言語 halves
    // apart; 0 none.
    int ownTestsSubject = 0;
    // 評定 set by hand.
    std::vector<HandGradePick> handGrades;
    // The thresholds the second computation picks on some pupils' exact means (TeacherGradebook::ThresholdsOnMeans)
    // are written into the class once it is filled, so that figures fall exactly on a threshold.
    bool thresholdsOnMeans = false;
    // The moral questionnaire's answers (ポートフォリオ所見) in every shape they take (MoralAnswerRows.h), drawn on a
    // stream of their own so that the rest of the class keeps the rows its seed gives; off: no answers.
    bool moralAnswers = false;
    // The moral portfolio (道徳総評価) in every shape it takes (MoralPortfolioRows.h), and the class's 80/90 option,
    // drawn on a stream of their own; off: no rows.
    bool moralPortfolio = false;
    // Names (姓　名) the pupils of the class do not take: those of the other classes of its grade, so that a list of
    // the grade tells every pupil apart.
    std::vector<QString> namesTaken;
};

// The awkward class: eight pupils of the third grade with every awkward part the options offer, the rest of its
// scores and evaluations drawn from the seed, none left out by chance (no chance absences, no chance blanks):
// - pupils by 得点入力順 1 to 8 carry the 出席番号 1, 2, 3, 5, 6, 7, 8 and 4: the last one joined late;
// - the sixth (出席番号 7) is transferred out (転出), his scores and evaluations of every unit kept in the file;
// - the second (出席番号 2) is absent in the first 国語 unit of the first term, the fifth (出席番号 6) in the first
//   算数 unit of the first term;
// - the third (出席番号 3) left 漢字 (151) of the first 国語 unit of the first term not entered: its 言語 is 言葉;
// - the last 算数 unit of the last term is evaluated (attitude marks of every pupil) but not yet scored;
// - the second 算数 unit of the first term weighs 200;
// - every 国語 unit holds 言語 = 漢字 + 言葉, shown merged or apart as `languageMerged` says;
// - units in every term, so the year (年間) sums them all.
// Two or three terms, three or five levels and 欠席の扱い as asked. FullClassContents names the units picked.
FullClassOptions AwkwardClass(int termDivision, int evaluationLevels, bool absentCountsAsZero, bool languageMerged);

// A class of the size a school has, as the tests that print or export at such sizes make it: the options of the
// class (class 1 of its grade), the classes of its grade (2 to `classes`, each made as the first with a seed of its
// own and linked with it for the grade totals), and whether its pupils carry the marks of their earlier school
// years for the year comparison.
struct SchoolSize {
    const char* name = "";
    FullClassOptions options;
    int classes = 1;
    bool history = false;
};

// A class drawn from a seed (GeneratedClasses.cpp), holding every awkward shape the options offer, each on a pupil of
// its own and on units, terms and subjects the seed picks: a pupil who left during the year (転出) and one who joined
// during it; blanks of a part, of a unit, of a subject's term and of a whole subject; an absence and a term absent;
// attendance numbers out of order and, in every other class, 100; a unit evaluated before it was scored; weights of 0
// (one unit, and every unit of a subject's term), 50, 200 and one outside 0-999; thresholds on the pupils' exact
// means; 評定 set by hand, of a year and a term with marks and of a year without a counted mark; and the moral
// questionnaire's answers in every shape. The seed draws the grade, 9 to 13 pupils, two or three terms, three or five
// levels, 欠席の扱い, 言語 and whether a subject's tests are all the teacher's own.
FullClassOptions GeneratedClass(quint64 seed);
// The class the seed draws, of the grade and term division given: its picks lie in that grade's terms.
FullClassOptions GeneratedClass(quint64 seed, int grade, int termDivision);
// A grade of three classes drawn from a seed, set differently: 欠席の扱い on in the first and off in the others,
// three levels in the first and five in the second, the third's as its seed draws them; one grade and term division.
// Its classes are of a real grade's size, 42 to 48 pupils with 5 % of their units absent and 6 % of their test parts
// not entered, so that the pupils' full marks differ and the grade's exact means outgrow every machine word.
std::vector<FullClassOptions> GeneratedGrade(quint64 seed);
// The seeds the figure comparisons run over in every test run: together they hold every shape, each pair of the
// switches (terms, levels, 欠席の扱い, 言語) in its four settings, and every grade.
const std::vector<quint64>& FigureSeeds();
// The shapes a class of the options holds, by name ("a blank term", "weight 50", "five levels" …).
QStringList ShapesOf(const FullClassOptions& options);

// Removes the year's rows (期コード 0) of 期末観点評価 from the class's settings and saves it: a class whose settings
// never had them, whose viewpoints get term marks but no year mark. False when the class could not be written.
bool RemoveYearViewpointSettings(const QString& archive);

// The sizes a real school has, each a year of scores and evaluations:
// - Class45: a class of 45 of the fourth grade, three terms, three levels, 言語 apart;
// - Class50: the most pupils the roster takes, two terms, five levels, 言語 merged;
// - Grade3Of3x40: a third grade of three classes of 40, two terms, five levels, 言語 merged;
// - Grade1, Grade2: 生活 instead of 社会 and 理科; three terms and three levels, two terms and five levels;
// - Grade5: 英語 and 家庭, a pupil transferred out, three terms, five levels;
// - Grade6History: a sixth grade whose pupils have marks of the five years before, two terms, three levels;
// - Class1: one pupil of the fifth grade, numbered 7;
// - Class2: two pupils of the sixth grade, numbered 1 and 100 (the highest number the roster takes);
// - Class12: twelve of the third grade, numbered from 2 to 99 with wide gaps;
// - Class18: eighteen of the second grade, two terms;
// - Class19: nineteen of the fourth grade, numbered 1 to 20 without 13, 言語 merged.
const std::vector<SchoolSize>& SchoolSizes();
// The school size of that name; a class of 45 when there is none.
SchoolSize SchoolSizeNamed(const QString& name);

// What was written into a full class, counted.
struct FullClassContents {
    QString archive;            // native path of the class archive
    int pupils = 0;             // rows of 名簿
    int units = 0;              // used units (単元情報 with 使用フラグ 1)
    int scoreRows = 0;          // rows of 単元別得点, those of -1 included
    int absenceRows = 0;        // rows of 単元別出欠 (all 欠席フラグ 1)
    int attitudeItemRows = 0;   // rows of 単元別関意態
    int attitudeTotalRows = 0;  // rows of 単元別関意態総評価
    std::vector<int> subjects;  // 教科コード of the subjects with tests, ascending
    std::vector<int> pupilIds;  // 児童管理番号 in the order of 得点入力順
    // The 単元コード the options' picks found, in the options' order.
    std::vector<QString> absenceUnits;
    std::vector<QString> blankUnits;
    std::vector<QString> evaluatedOnlyUnits;
    std::vector<QString> weightedUnits;
    std::vector<QString> blankExpectedUnits;
    std::vector<QString> wholeBlankUnits;
    std::vector<QString> joinedUnits;
    std::vector<QString> leftUnits;
};

// A program folder of its own (the shipped config.ini naming a data folder in it, the build's packed archives in
// that data folder) in which full classes are made: each by the program's class-creation service, with a yearly
// test for every subject of the grade that has one, then filled with a roster (written by the roster service),
// a year of scores for every part of every used unit, the attitude evaluations per item and per unit, and
// absences, all in the tables' own layouts, with the units' entry flags set as entering them sets them.
//
// While a folder lives, the program folder, the settings and the store point at it; the destructor restores them,
// to the folder made before it when that one still lives (a test's own folder beside the folder its program shares).
// Made only after the application object (QCoreApplication at least). Nothing here asserts: a step that fails
// leaves its reason in lastError(). Tests and benchmarks alike use it.
class FullClassFolder {
public:
    FullClassFolder();
    ~FullClassFolder();
    FullClassFolder(const FullClassFolder&) = delete;
    FullClassFolder& operator=(const FullClassFolder&) = delete;

    // The folder is ready for classes.
    bool ok() const { return m_ready; }
    // Points the program at this folder again when something pointed it elsewhere since (a store test, a frame of
    // its own, another folder): a folder made once and shared by a program's tests calls it on every use. Nothing
    // changes when the program points here already.
    void Use();
    QString lastError() const { return m_error; }
    // The data folder (native, with the separator at the end).
    QString dataFolder() const;

    // Makes one class and fills it; nullopt when a step failed.
    std::optional<FullClassContents> MakeClass(const FullClassOptions& options = {});

    // Opens the class into the context as a login does, through the program's class-context loaders (installed
    // while the folder lives, as the program installs them at start-up): archive path, settings, roster, subjects,
    // terms, units, items, criteria and tests. False when a loader could not read the class.
    bool OpenClass(classcontext::CClassContext& context, const QString& archive);

    // Makes the classes of one grade in turn, their pupils named apart over the grade, and links every class's grade
    // totals to the others (LinkGradeTotal); nullopt when a step failed.
    std::optional<std::vector<FullClassContents>> MakeGrade(const std::vector<FullClassOptions>& classes);

    // Writes 学年集計設定 of the class at ownArchive: first its own row (自クラス), then one per other class in the
    // given order, all taking part, ランク from 1, 外部クラスDBファイル名 in the stored path style. Saved.
    bool LinkGradeTotal(const QString& ownArchive, const QString& ownClassName,
                        const std::vector<std::pair<QString, QString>>& otherClassesAndArchives);

private:
    bool fail(const QString& why);
    // Writes the thresholds the second computation picks on the class's exact means.
    bool PinThresholds(const QString& archive);
    bool WritePins(const QString& archive, const std::vector<PinnedThreshold>& pins);
    // Writes the class's questionnaire answers drawn from its seed (MoralAnswerRows.h) on the open cursor; not saved.
    bool WriteMoralAnswers(store::XmlTableCursor& c, quint64 seed, int grade,
                           const std::vector<classcontext::_stPupilInfo>& roster);
    // Writes the class's portfolio drawn from its seed (MoralPortfolioRows.h) on the open cursor; not saved.
    bool WriteMoralPortfolio(store::XmlTableCursor& c, quint64 seed, int termDivision,
                             const std::vector<classcontext::_stPupilInfo>& roster);
    // The program folder, the settings, the store and the class loaders on this folder again.
    void PointTheProgramHere();
    // The program folder, the data folder and the class loaders are this folder's.
    bool pointsHere() const;

    QTemporaryDir m_program;
    std::shared_ptr<classcontext::ClassContextLoaders> m_loaders;
    bool m_ready = false;
    QString m_error;
};

// The class archive's name in the data folder, as class creation names it.
QString FullClassFileName(int grade, const QString& className);

}  // namespace tests
