#pragma once

#include "app/CMainBase.h"
#include "app/CShellState.h"
#include "classcontext/CClassContext.h"
#include "classdata/ClassDataLoaders.h"
#include "tests/store/StoreFixture.h"

#include <QString>
#include <QStringList>

#include <array>

#include <memory>
#include <optional>

namespace tests {

// A small third-grade class, three terms, three evaluation levels: four pupils (one transferred out, one removed
// from the roster), the subjects 国語, 社会, 算数 and 音楽 tested (理科 has only an unused test), units of 国語,
// 算数 and 音楽, evaluation items (算数: 計算 as marks, ノート as numbers, 発表 unused), criteria (the attitude
// viewpoint 関意態 of U30-1 and U10-1 at 80/60/40/20), viewpoint kinds, tests and the take-out state (算数 is out).
// The class teacher has 国語 and 算数; 音楽 belongs to a special-subject teacher.
struct FixtureClassOptions {
    // How many rows 画面設定値 has (0 for a new class); the values are those of StoredScreenValue.
    int screenRows = 244;
    // A value every row from 11 on holds in place of StoredScreenValue's (rows 0-10, the pages' sub-screens, keep
    // theirs): a class file edited by hand or written by another version.
    std::optional<QString> everyScreenValue;
    bool moralTextbookRow = true;
    // The class password as stored (a value of an older version in the clear, by default).
    QString password = u"pass1"_qs;
    QString secretAnswer = u"たま"_qs;
    // 欠席の扱い: an absence counts as 0.
    bool absentCountsAsZero = true;
    // Rows of 名簿 in place of the fixture's four pupils.
    std::optional<QString> rosterRows;
    // Rows of 単元別得点 and 単元別関意態総評価 (none by default).
    QString unitScoreRows;
    QString overallRows;
    // Every unit starts with both entry flags set.
    bool unitsMarkedEntered = false;
    // 学年, 評価段階 and 期区分 of the class (its viewpoints stay those of the third grade).
    int grade = 3;
    int evaluationLevels = 3;
    int termDivision = 3;
    // Rows of 単元別関意態 (none by default).
    QString attitudeItemRows;
    // 組 of the class setting.
    QString className = u"1"_qs;
    // Rows added to 単元情報, 単元観点評価 and 観点種類 after the fixture's own.
    QString extraUnitRows;
    QString extraCriteriaRows;
    QString extraViewpointKindRows;
    // Rows of 期末観点評価, 期末教科評価 and 学年集計設定 (none by default).
    QString termViewpointRows;
    QString termSubjectRows;
    QString gradeTotalRows;
    // Rows of 単元別出欠; without a value the document has no such table.
    std::optional<QString> absenceRows;
    // Whole tables added at the end of the document.
    QString extraTables;
};

QString PupilRow(int id, int attendanceNo, const QString& entryOrder, const QString& name, bool transferred,
                 bool withOrderAttribute = true);
QString UnitScoreRow(int pupilId, const QString& unitCode, int score);
QString OverallRow(int pupilId, const QString& unitCode, const QString& mark);

// Whole rows of the tables the achievement data reads, every field in its place.
// A used unit of 単元情報, weight 100, A and B at 80 and 60.
QString UnitRow(const QString& code, int subject, int order, int term, int half, bool entered = true);
QString ScoreRow(int pupilId, const QString& unitCode, int viewpoint, int rank, int score, int subject);
QString AbsenceRow(int pupilId, const QString& unitCode, int subject, bool absent = true);
QString CriteriaRow(const QString& unitCode, int viewpoint, int rank, const QString& name, int subject, int fullMarks,
                    std::array<int, 4> thresholds = {80, 60, 40, 20}, int expected = 40);
QString ViewpointKindRow(int code, const QString& name, int subject, bool usedInGrade3 = true);
QString TermViewpointRow(int term, int subject, int viewpoint, std::array<int, 4> thresholds = {80, 60, 0, 0});
QString TermSubjectRow(int term, int subject, std::array<int, 4> thresholds = {80, 60, 0, 0});
QString GradeTotalRow(const QString& className, int rank, bool ownClass, const QString& storedArchive,
                      bool takingPart = true);

// Whole rows of the attitude tables, every field in its place.
struct AttitudeItem {
    int pupilId = 0;
    QString unitCode;
    int itemCode = 0;
    QString mark;
    int number = -1;
    bool markEntered = false;
    bool numberEntered = false;
    int subjectCode = 30;
};
struct AttitudeOverall {
    int pupilId = 0;
    QString unitCode{};
    QString mark{};
    int number = -1;
    bool markEntered = false;
    bool numberEntered = false;
    bool locked = false;
    bool absent = false;
    int subjectCode = 30;
};
QString AttitudeItemRow(const AttitudeItem& row);

// The guidance record's tables: a row of 指導要録評価段階 (minimums of grade 2 to 5, as stored texts), one of
// 指導要録評定, and a table of rows.
QString GuideLevelRow(int levels, const std::array<QString, 4>& minimums, bool selected);
QString GuideGradeRow(int subject, int pupilId, int termCode, int grade);
QString FixtureTable(const QString& name, const QString& rows);
QString AttitudeOverallRow(const AttitudeOverall& row);

QString FixtureClassXml(const FixtureClassOptions& options = {});

// The rows of a table of the archive's "class.xml" as the store holds them, in document order: each row's field
// texts, then its attribute values, as "f1,f2,...|a1,a2,...". A failure when the table cannot be read.
QStringList ClassTableRows(const QString& archive, const QString& table, const QString& condition = {});
QString FixtureMiniClassXml();
// The text the fixture stores in row n of 画面設定値.
QString StoredScreenValue(int row);

// The loaders of the class context as the class list will provide them, reduced to what the fixture needs; they
// note every call and can be told to fail at one.
class FixtureLoaders : public classdata::ClassDataLoaders {
public:
    QStringList calls;
    QString failAt;

    bool LoadRoster(classcontext::CClassContext& context) override;
    bool ReadApplicationState(classcontext::CClassContext& context) override;
    bool ReadClassSetting(const QString& archive, classcontext::_stClassSetting& setting) override;
    bool LoadAssignedSubjects(classcontext::CClassContext& context) override;
    bool LoadClassSubjects(classcontext::CClassContext& context) override;
    bool LoadClassTerms(classcontext::CClassContext& context) override;
    bool LoadSubjectsForGrade(classcontext::CClassContext& context) override;
    bool LoadClassUnits(classcontext::CClassContext& context) override;
    bool LoadEvaluationItems(classcontext::CClassContext& context, bool defaults) override;
    bool LoadUnitViewpointCriteria(classcontext::CClassContext& context) override;
    bool LoadClassTestInfo(classcontext::CClassContext& context) override;
    bool LoadTakeOutState(classcontext::CClassContext& context) override;
    bool SaveScreenSettings(const classcontext::CClassContext& context) override;
    int WriteClassSetting(const QString& archive, const classcontext::_stClassSetting& setting, const QString& value,
                          int item) override;

private:
    bool note(const QString& call);
};

// A main menu that only counts logouts.
class TestMenu : public app::CMainBase {
public:
    void Logout() override { ++logouts; }
    void SetupAfterLogin(bool) override {}
    int logouts = 0;
};

// A store test with a class archive of the fixture, a shell state, a main menu and the fixture's loaders installed.
class ClassFixtureTest : public StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the fixture class archive anew and forgets every loaded document.
    QString writeFixtureClass(const FixtureClassOptions& options = {});

    QString classArchive;
    std::shared_ptr<FixtureLoaders> loaders;
    std::unique_ptr<app::CShellState> shell;
    std::unique_ptr<TestMenu> menu;
};

// A store test with the fixture class open in a class context of its own, as after a login.
class OpenClassTest : public ClassFixtureTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the fixture class anew and loads it into the context.
    void openClass(const FixtureClassOptions& options = {});
    // The rows of a table that the archive holds now, in document order: each row's field texts, then its
    // attribute values, as "f1,f2,...|a1,a2,...".
    QStringList savedRows(const QString& table, const QString& condition = {});
    // The rows as the loaded document holds them.
    QStringList loadedRows(const QString& table, const QString& condition = {});

    std::unique_ptr<classcontext::CClassContext> context;
};

}  // namespace tests
