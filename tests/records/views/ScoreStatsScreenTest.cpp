// The viewpoint-by-unit list on the program's frame: points weighted by the unit, rates cut toward zero, marks,
// absences, the attitude row, a pupil without achievement data, and the outputs read back.
//
// 算数, unit K1 of term 1 weighted 50 %: 知識 and 技能 out of 30 each; 青木 scored 27 and 20. Unit K2
// of term 1: 知識 out of 10, 青木 absent.

#include "classcontext/CClassContext.h"
#include "records/sheets/CReportIndRepScoreStats.h"
#include "records/views/CViewIndScoreStats.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/ScoreStatsIds.h"
#include "reports/book/CReportBook.h"
#include "reports/engine/CExReport.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace records::views;

constexpr int kScoreStatsScreenMaths = 30;
const QString kScoreStatsScreenSuite = u"records_views"_qs;
const QString kStatsUnitK1 = u"K1"_qs;
const QString K2 = u"K2"_qs;

FixtureClassOptions statsClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilScreenRoster();
    o.extraUnitRows =
        UnitRow(kStatsUnitK1, kScoreStatsScreenMaths, 11, 1, 4).replace(u"<重み>100</重み>"_qs, u"<重み>50</重み>"_qs) +
        UnitRow(K2, kScoreStatsScreenMaths, 12, 1, 4);
    o.extraCriteriaRows = CriteriaRow(kStatsUnitK1, 302, 1, u"知識"_qs, kScoreStatsScreenMaths, 30) +
                          CriteriaRow(kStatsUnitK1, 303, 2, u"技能"_qs, kScoreStatsScreenMaths, 30) +
                          CriteriaRow(K2, 302, 1, u"知識"_qs, kScoreStatsScreenMaths, 10);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, kScoreStatsScreenMaths) +
                               ViewpointKindRow(303, u"技能"_qs, kScoreStatsScreenMaths);
    o.termViewpointRows =
        TermViewpointRow(1, kScoreStatsScreenMaths, 302) + TermViewpointRow(1, kScoreStatsScreenMaths, 303) +
        TermViewpointRow(0, kScoreStatsScreenMaths, 302) + TermViewpointRow(0, kScoreStatsScreenMaths, 303);
    o.termSubjectRows = TermSubjectRow(1, kScoreStatsScreenMaths) + TermSubjectRow(0, kScoreStatsScreenMaths);
    o.unitScoreRows = ScoreRow(0, kStatsUnitK1, 302, 1, 27, kScoreStatsScreenMaths) +
                      ScoreRow(0, kStatsUnitK1, 303, 2, 20, kScoreStatsScreenMaths);
    o.absenceRows = AbsenceRow(0, K2, kScoreStatsScreenMaths);
    return o;
}

class ScoreStatsScreenTest : public PupilScreenTest {
protected:
    void SetUp() override {
        SetUpScreen(statsClass(), classcontext::kScoreStatsSelection, kScoreStatsScreenMaths);
        classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
        values.SetNumber(classcontext::kRowScoreStatsDisplay, 0);
        values.SetFlag(classcontext::kRowScoreStatsAttitude, false);
    }
    // The text of the cell in the row whose column 1 or 2 names the viewpoint, under the unit's name (or the
    // summary heading) of row r0 + 1 / r0.
    static QString valueAt(const reports::CReportPage& page, const QString& rowName, const QString& columnName) {
        int row = -1;
        int column = -1;
        for (int r = 0; r <= page.lastUsedRow; ++r) {
            for (int c = 0; c <= page.lastUsedColumn; ++c) {
                const reports::CReportCell* cell = page.cellAt(c, r);
                if (!cell || !cell->used) {
                    continue;
                }
                if (row < 0 && c <= 2 && cell->text == rowName) {
                    row = r;
                }
                if (column < 0 && c >= 3 && cell->text == columnName) {
                    column = c;
                }
            }
        }
        const reports::CReportCell* cell = row >= 0 && column >= 0 ? page.cellAt(column, row) : nullptr;
        return cell ? cell->text : u"(none)"_qs;
    }
};

TEST_F(ScoreStatsScreenTest, UnitColumnsShowWeightedPointsRatesAndAbsences) {
    CViewIndScoreStats& view = open<CViewIndScoreStats>(scorestats::kTemplate);
    const reports::CReportPage& page = *view.report()->book()->pageAt(0);
    const QStringList shown = texts(page);
    EXPECT_TRUE(shown.contains(u"観点別単元別一覧表"_qs));
    EXPECT_TRUE(shown.contains(u"3年　1組　1番　青木"_qs)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(u"【評価設定：A=80%以上，B=60%以上】"_qs)) << shown.join(u'|').toStdString();
    // 27 at weight 50 is 13.5 points, 20 is 10, and the unit's 合計 their sum, 23.5: the figures a teacher adds
    // up, none cut; 20 of 30 is a rate of 66.67, shown 66.
    EXPECT_EQ(valueAt(page, u"知識"_qs, u"単元K1"_qs), u"13.5"_qs);
    EXPECT_EQ(valueAt(page, u"技能"_qs, u"単元K1"_qs), u"10"_qs);
    EXPECT_EQ(valueAt(page, u"技能"_qs, u"到達度"_qs), u"66"_qs);
    EXPECT_EQ(valueAt(page, u"知識"_qs, u"単元K2"_qs), u"欠"_qs);
    EXPECT_EQ(valueAt(page, u"合計"_qs, u"単元K2"_qs), u"欠"_qs);
    EXPECT_EQ(valueAt(page, u"合計"_qs, u"単元K1"_qs), u"23.5"_qs);
    // The term's viewpoint sums and full marks beside them, weighted as the units are: 13.5 of 15 and 10 of 15.
    EXPECT_EQ(valueAt(page, u"知識"_qs, u"観点合計"_qs), u"13.5"_qs);
    EXPECT_EQ(valueAt(page, u"技能"_qs, u"観点合計"_qs), u"10"_qs);
    EXPECT_EQ(view.report()->book()->orientation, reports::kLandscape);
    saveTestPicture(view.grab().toImage(), kScoreStatsScreenSuite, u"score-stats-screen"_qs);

    // ABC: the unit columns show marks, the summary columns stay numbers; the choice is kept.
    ASSERT_TRUE(PressButton(view, scorestats::kMarksRadio));
    const reports::CReportPage& marks = *view.report()->book()->pageAt(0);
    EXPECT_EQ(valueAt(marks, u"知識"_qs, u"単元K1"_qs), u"A"_qs);
    EXPECT_EQ(valueAt(marks, u"技能"_qs, u"到達度"_qs), u"66"_qs);
    EXPECT_EQ(frame->ClassContext().screen().values.Number(classcontext::kRowScoreStatsDisplay), 1);

    // The attitude row comes and goes with its box.
    const int rows = marks.lastUsedRow;
    ASSERT_TRUE(PressButton(view, scorestats::kAttitudeCheck));
    EXPECT_TRUE(texts(*view.report()->book()->pageAt(0)).contains(u"関意態"_qs));
    EXPECT_EQ(view.report()->book()->pageAt(0)->lastUsedRow, rows + 1);
    saveTestPicture(view.grab().toImage(), kScoreStatsScreenSuite, u"score-stats-marks-attitude"_qs);
}

TEST_F(ScoreStatsScreenTest, APupilWithoutAchievementDataGetsTheHeadingsOnly) {
    CViewIndScoreStats& view = open<CViewIndScoreStats>(scorestats::kTemplate);
    ASSERT_NE(view.sheet(), nullptr);
    view.sheet()->BuildPage(49);  // number 50: nobody's
    const QStringList shown = texts(*view.report()->book()->pageAt(49));
    EXPECT_TRUE(shown.contains(u"観点別単元別一覧表"_qs));
    EXPECT_TRUE(shown.contains(u"知識"_qs));
    EXPECT_FALSE(shown.contains(u"13"_qs));
    EXPECT_FALSE(shown.contains(u"欠"_qs));
    // An attendance number beyond the 99 pages builds nothing and adds no page.
    EXPECT_EQ(view.BuildReportPage(120), 1);
    EXPECT_EQ(view.sheet()->BuildPage(120), 1);
    EXPECT_EQ(view.report()->book()->pages.size(), 99u);
}

TEST_F(ScoreStatsScreenTest, RangeOutputsGoToAWorkbookAndCsv) {
    CViewIndScoreStats& view = open<CViewIndScoreStats>(scorestats::kTemplate);
    ASSERT_TRUE(PressButton(view, records::views::kRangeRadio));
    typeAndLeave(records::views::kFromEdit, u"1"_qs);
    typeAndLeave(records::views::kToEdit, u"3"_qs);
    const QString stem = u"観点別単元別一覧表(3年1組)"_qs;

    const QString csv = testOutputFolder(kScoreStatsScreenSuite) + u"/score-stats.csv"_qs;
    QFile::remove(csv);
    prompts.answerFile(csv);
    ASSERT_TRUE(PressButton(view, records::views::kCsvButton));
    ASSERT_EQ(prompts.fileQuestions().size(), 1u);
    EXPECT_EQ(prompts.fileQuestions().back().fileName, stem + u".csv"_qs);
    QStringList cells;
    for (const QStringList& row : readWithPythonCsv(csv)) {
        cells += row;
    }
    EXPECT_TRUE(cells.contains(u"3年　1組　1番　青木"_qs));
    EXPECT_TRUE(cells.contains(u"3年　1組　3番　上田"_qs));
    EXPECT_TRUE(cells.contains(u"13.5"_qs)) << "27 at weight 50, as the screen shows it";

    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    const QString workbook = testOutputFolder(kScoreStatsScreenSuite) + u"/score-stats.xls"_qs;
    QFile::remove(workbook);
    prompts.answerFile(workbook);
    ASSERT_TRUE(PressButton(view, records::views::kWorkbookButton));
    SettleEvents();
    QTemporaryDir out;
    const QStringList sheets = convertWithOffice(workbook, kCsvPerSheetFilter, out.path());
    ASSERT_EQ(sheets.size(), 3);
    // Each sheet holds its own pupil's values: 青木's 13.5 and 66, nothing of them on 上田's.
    int found = 0;
    for (const QString& sheet : sheets) {
        QStringList values;
        for (const QStringList& row : readWithPythonCsv(sheet)) {
            values += row;
        }
        if (values.contains(u"3年　1組　1番　青木"_qs)) {
            ++found;
            EXPECT_TRUE(values.contains(u"13.5"_qs)) << values.join(u'|').toStdString();
            EXPECT_TRUE(values.contains(u"66"_qs));
        } else if (values.contains(u"3年　1組　3番　上田"_qs)) {
            ++found;
            EXPECT_FALSE(values.contains(u"13.5"_qs));
        }
    }
    EXPECT_EQ(found, 2);
}

}  // namespace
}  // namespace tests
