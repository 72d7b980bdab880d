// The full class of the benchmarks and the report tests holds what it promises.

#include "classcontext/CClassContext.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "tests/support/FullClass.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/XmlRows.h"

#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

namespace tests {
namespace {

// Makes classes through FullClassFolder and holds them against the FullClassContents that
// MakeClass returns. Rows are read in two ways: rowsOf takes one table straight from the archive,
// and CClassContext opens the whole class as a login does. Each rowsOf call resets the store state
// before it loads, so no read builds on what an earlier one left. The tests cover one full class,
// repeatability by seed, and two folders alive at once.
std::vector<TableRow> rowsOf(const QString& archive, const QString& table) {
    store::resetStoreState();
    platform::xml::NodeList nodes;
    std::vector<TableRow> rows;
    // The path is built from the table's name alone: 名簿 becomes /クラス/T_名簿/R_名簿, one node for each
    // row.
    if (!store::MyXmlRWApp::LoadXML(archive, u"class.xml"_qs, u"/クラス/T_"_qs + table + u"/R_"_qs + table, true,
                                    nodes)) {
        // A failed read marks the test as failed but still returns, with no rows; a fatal ASSERT
        // cannot be used in a function that returns a value.
        ADD_FAILURE() << "cannot read " << table.toStdString();
        return rows;
    }
    for (const platform::xml::Node& node : nodes) {
        rows.push_back(RowValues(node));
    }
    store::resetStoreState();
    return rows;
}

TEST(FullClassTest, AClassOfEverySubjectWithAYearOfScoresEvaluationsAndAbsences) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    FullClassOptions options;
    options.absentCountsAsZero = true;
    const std::optional<FullClassContents> made = folder.MakeClass(options);
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    // The options leave grade and class name alone, so the 3 and the "1" here, like the 45 pupils
    // below, rest on the defaults of FullClassOptions.
    EXPECT_EQ(made->archive, folder.dataFolder() + FullClassFileName(3, u"1"_qs));

    const std::vector<TableRow> roster = rowsOf(made->archive, u"名簿"_qs);
    ASSERT_EQ(roster.size(), 45u);
    EXPECT_EQ(made->pupils, 45);
    for (const TableRow& pupil : roster) {
        EXPECT_EQ(pupil.at(u"得点入力順"_qs), pupil.at(u"出席番号"_qs));
        EXPECT_EQ(pupil.at(u"@転出フラグ"_qs), u"0"_qs);
    }
    // Every subject of the third grade with a maker's test.
    for (const int subject : {10, 20, 30, 40, 60, 70, 80}) {
        EXPECT_TRUE(std::find(made->subjects.begin(), made->subjects.end(), subject) != made->subjects.end())
            << subject;
    }

    // The parts' full marks, to check every score against.
    std::map<std::tuple<QString, QString, QString>, int> fullMarks;
    for (const TableRow& r : rowsOf(made->archive, u"単元観点評価"_qs)) {
        // All three columns form the key, so parts that share a unit and a viewpoint but differ in
        // ランク keep their own full marks.
        fullMarks[{r.at(u"単元コード"_qs), r.at(u"観点コード"_qs), r.at(u"ランク"_qs)}] = r.at(u"満点"_qs).toInt();
    }
    const std::vector<TableRow> scores = rowsOf(made->archive, u"単元別得点"_qs);
    ASSERT_EQ(static_cast<int>(scores.size()), made->scoreRows);
    // More than one score row for each pupil and unit on average: with 10 units, 450 rows would
    // fail and 451 pass.
    EXPECT_GT(made->scoreRows, 45 * made->units);
    std::set<std::pair<QString, QString>> scored;
    int notEntered = 0;
    for (const TableRow& s : scores) {
        const int score = s.at(u"@得点"_qs).toInt();
        EXPECT_EQ(s.at(u"得点"_qs), s.at(u"@得点"_qs));
        const auto full = fullMarks.find({s.at(u"単元コード"_qs), s.at(u"観点コード"_qs), s.at(u"ランク"_qs)});
        // Fatal, because the upper bound below dereferences the iterator.
        ASSERT_NE(full, fullMarks.end());
        // -1 stands for a score not entered. With full marks of 50, the values -1, 0 and 50 pass,
        // while -2 and 51 fail.
        EXPECT_GE(score, -1);
        EXPECT_LE(score, full->second);
        notEntered += score == -1;
        // Rows of -1 are put in as well, so for an absent pupil even a row that is not entered
        // fails the check below.
        scored.emplace(s.at(u"児童管理番号"_qs), s.at(u"単元コード"_qs));
    }
    EXPECT_GT(notEntered, 0);

    // An absent pupil has neither scores nor an evaluation of the unit.
    const std::vector<TableRow> absences = rowsOf(made->archive, u"単元別出欠"_qs);
    ASSERT_EQ(static_cast<int>(absences.size()), made->absenceRows);
    // Without this, a class with no absences would pass the loop below unchecked.
    EXPECT_GT(made->absenceRows, 0);
    for (const TableRow& a : absences) {
        EXPECT_EQ(a.at(u"@欠席フラグ"_qs), u"1"_qs);
        EXPECT_FALSE(scored.contains({a.at(u"児童管理番号"_qs), a.at(u"単元コード"_qs)}));
    }
    const std::vector<TableRow> totals = rowsOf(made->archive, u"単元別関意態総評価"_qs);
    EXPECT_EQ(static_cast<int>(totals.size()), made->attitudeTotalRows);
    EXPECT_GT(made->attitudeItemRows, made->attitudeTotalRows);
    for (const TableRow& t : totals) {
        EXPECT_TRUE(QStringList({u"A"_qs, u"B"_qs, u"C"_qs}).contains(t.at(u"総評価"_qs)));
    }

    // The units' entry flags follow the rows, as entering scores and evaluations sets them: every used unit has scores,
    // and those with an attitude viewpoint have evaluations.
    std::set<QString> withAttitude;
    for (const TableRow& r : rowsOf(made->archive, u"単元観点評価"_qs)) {
        // The attitude viewpoint goes by either of two names, and a unit with either one counts.
        if (r.at(u"観点名"_qs) == u"関意態" || r.at(u"観点名"_qs) == u"態度") {
            withAttitude.insert(r.at(u"単元コード"_qs));
        }
    }
    int used = 0;
    for (const TableRow& unit : rowsOf(made->archive, u"単元情報"_qs)) {
        if (unit.at(u"使用フラグ"_qs) == u"1") {
            ++used;
            const QString code = unit.at(u"単元コード"_qs);
            EXPECT_EQ(unit.at(u"得点入力フラグ"_qs), u"1"_qs) << code.toStdString();
            // Checked both ways: a unit without an attitude viewpoint must hold "0", so a flag set
            // too often fails like a missing one.
            EXPECT_EQ(unit.at(u"関意態入力フラグ"_qs), withAttitude.contains(code) ? u"1"_qs : u"0"_qs)
                << code.toStdString();
        }
    }
    EXPECT_EQ(used, made->units);
    EXPECT_EQ(rowsOf(made->archive, u"アプリケーション状態"_qs).at(0).at(u"欠席の扱い"_qs), u"1"_qs);

    // A login finds it whole.
    classcontext::CClassContext context;
    ASSERT_TRUE(folder.OpenClass(context, made->archive)) << folder.lastError().toStdString();
    // All 45 count as active because every 転出フラグ was found to be 0 above.
    EXPECT_EQ(context.roster().ActivePupils().size(), 45u);
    EXPECT_EQ(static_cast<int>(context.units().UsedUnits().size()), made->units);
    EXPECT_EQ(context.screen().classSetting.className, u"1"_qs);
    EXPECT_TRUE(context.applicationState().absentCountsAsZero);
    EXPECT_FALSE(context.criteria().empty());
}

TEST(FullClassTest, TheSameSeedMakesTheSameClass) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok());
    FullClassOptions options;
    options.pupils = 5;
    const std::optional<FullClassContents> first = folder.MakeClass(options);
    // Only the name changes for the second class, which gives it its own file in the same folder;
    // the seed and the number of pupils stay.
    options.className = u"2"_qs;
    const std::optional<FullClassContents> second = folder.MakeClass(options);
    options.className = u"3"_qs;
    options.seed += 1;
    const std::optional<FullClassContents> other = folder.MakeClass(options);
    ASSERT_TRUE(first && second && other) << folder.lastError().toStdString();
    for (const QString& table : {u"名簿"_qs, u"単元別得点"_qs, u"単元別出欠"_qs, u"単元別関意態総評価"_qs}) {
        // Compares whole rows in their stored order, so the same rows in another order would fail
        // too.
        EXPECT_EQ(rowsOf(first->archive, table), rowsOf(second->archive, table)) << table.toStdString();
    }
    // Only the scores must differ under another seed; the other tables are left open.
    EXPECT_NE(rowsOf(first->archive, u"単元別得点"_qs), rowsOf(other->archive, u"単元別得点"_qs));
}

// A test program keeps one folder for all its tests while single tests make folders of their own: the outer folder's
// classes open again, in its own data folder, once a folder made inside its life is gone.
TEST(FullClassTest, AFolderMadeAndGoneInsideAnotherLeavesTheOuterOneInUse) {
    FullClassFolder outer;
    ASSERT_TRUE(outer.ok());
    FullClassOptions options;
    options.pupils = 3;
    const std::optional<FullClassContents> made = outer.MakeClass(options);
    ASSERT_TRUE(made) << outer.lastError().toStdString();
    // Kept as a copy from before the inner folder exists, to compare with once that folder is
    // gone.
    const QString outerData = outer.dataFolder();
    {
        FullClassFolder inner;
        ASSERT_TRUE(inner.ok());
        EXPECT_NE(inner.dataFolder(), outerData);
        options.className = u"2"_qs;
        ASSERT_TRUE(inner.MakeClass(options)) << inner.lastError().toStdString();
    }
    EXPECT_EQ(outer.dataFolder(), outerData);
    classcontext::CClassContext context;
    ASSERT_TRUE(outer.OpenClass(context, made->archive)) << outer.lastError().toStdString();
    EXPECT_EQ(context.roster().AllPupils().size(), 3u);
    EXPECT_EQ(rowsOf(made->archive, u"名簿"_qs).size(), 3u);
    // And a class made now lands beside the first.
    options.className = u"3"_qs;
    const std::optional<FullClassContents> later = outer.MakeClass(options);
    ASSERT_TRUE(later) << outer.lastError().toStdString();
    // The first 3 is the grade and the "3" the class name; the path must start with the outer
    // folder's data folder, not the inner one's.
    EXPECT_EQ(later->archive, outerData + FullClassFileName(3, u"3"_qs));
}

}  // namespace
}  // namespace tests
