#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace tests {

// What a full class is made of. Everything that varies comes from the seed, so two classes made with the same
// options hold the same rows.
struct FullClassOptions {
    int grade = 3;
    QString className = u"1"_qs;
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
};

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
};

// A program folder of its own (the shipped config.ini naming a data folder in it, the build's packed archives in
// that data folder) in which full classes are made: each by the program's class-creation service, with a yearly
// test for every subject of the grade that has one, then filled with a roster (written by the roster service),
// a year of scores for every part of every used unit, the attitude evaluations per item and per unit, and
// absences, all in the tables' own layouts, with the units' entry flags set as entering them sets them.
//
// While a folder lives, the program folder, the settings, the store and the class-context loaders point at it; the
// destructor restores them, to the folder that lived before it when there is one (a test's own folder inside the
// life of a test program's shared one).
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
    QString lastError() const { return m_error; }
    // The data folder (native, with the separator at the end).
    QString dataFolder() const;

    // Makes one class and fills it; nullopt when a step failed.
    std::optional<FullClassContents> MakeClass(const FullClassOptions& options = {});

    // Opens the class into the context as a login does, through the program's class-context loaders (installed
    // while the folder lives, as the program installs them at start-up): archive path, settings, roster, subjects,
    // terms, units, items, criteria and tests. False when a loader could not read the class.
    bool OpenClass(classcontext::CClassContext& context, const QString& archive);

    // Writes 学年集計設定 of the class at ownArchive: first its own row (自クラス), then one per other class in the
    // given order, all taking part, ランク from 1, 外部クラスDBファイル名 in the stored path style. Saved.
    bool LinkGradeTotal(const QString& ownArchive, const QString& ownClassName,
                        const std::vector<std::pair<QString, QString>>& otherClassesAndArchives);

private:
    bool fail(const QString& why);
    // Points the program folder, the settings, the store and the loaders at this folder.
    void Enter();

    QTemporaryDir m_program;
    FullClassFolder* m_outer = nullptr;
    bool m_ready = false;
    QString m_error;
};

// The class archive's name in the data folder, as class creation names it.
QString FullClassFileName(int grade, const QString& className);

}  // namespace tests
