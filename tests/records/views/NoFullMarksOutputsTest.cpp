// What a per-pupil output shows of something nothing was measured against: a viewpoint whose only unit of the term
// weighs 0, a unit whose parts carry no 満点, and the total of a pupil who is marked absent from that unit alone. The
// term-end computations give none of them a result, so no output prints a 0 or 0 % for them, nor draws a bar's
// marker or a chart's point at 0 %: each reads "-" or draws nothing. Given the unit 満点 50, the same absence counts
// 0 and the outputs print 0.
//
// 算数, term 1:
// - K1, weight 100: 知識 50 and 思考 50, expected 40 each;
// - Z0, weight 0: 技能 50 (expected 30), the only unit to test it, and 知識 50;
// - N1, weight 100: 資料, full marks 0 (or 50), expected 0.
// 青木 (1): K1 40 and 20, Z0 45 and 50, N1 0. 上田 (3): K1 30 and 30, N1 0. 大野 (5): marked absent from N1 only.

#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "controls/CExButton.h"
#include "platform/ui/Notifications.h"
#include "records/data/TermViewpointComputation.h"
#include "records/sheets/MiniReportGraphData.h"
#include "records/sheets/UnitBar.h"
#include "records/sheets/ViewpointRadar.h"
#include "records/views/CViewINDUnitTBL.h"
#include "records/views/IndRepMiniReport.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "store/ClassXml.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/records/views/PageCells.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <iostream>
#include <optional>

#include <gtest/gtest.h>

namespace tests {
namespace nothing_measured {
namespace {

using namespace records::views;

constexpr int kMaths = 30;
constexpr int kAoki = 1;
constexpr int kOno = 5;
constexpr int kMiniViewpointFlags = 22;

FixtureClassOptions noFullMarksClass(int n1FullMarks) {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilScreenRoster();
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, kMaths) + ViewpointKindRow(303, u"思考"_qs, kMaths) +
                               ViewpointKindRow(304, u"技能"_qs, kMaths) + ViewpointKindRow(305, u"資料"_qs, kMaths);
    o.extraUnitRows = UnitRow(u"K1"_qs, kMaths, 11, 1, 4) + WithWeight(UnitRow(u"Z0"_qs, kMaths, 12, 1, 4), 0) +
                      UnitRow(u"N1"_qs, kMaths, 13, 1, 4);
    o.extraCriteriaRows = CriteriaRow(u"K1"_qs, 302, 1, u"知識"_qs, kMaths, 50) +
                          CriteriaRow(u"K1"_qs, 303, 2, u"思考"_qs, kMaths, 50) +
                          CriteriaRow(u"Z0"_qs, 304, 1, u"技能"_qs, kMaths, 50, {80, 60, 40, 20}, 30) +
                          CriteriaRow(u"Z0"_qs, 302, 2, u"知識"_qs, kMaths, 50) +
                          CriteriaRow(u"N1"_qs, 305, 1, u"資料"_qs, kMaths, n1FullMarks, {80, 60, 40, 20}, 0);
    for (int term : {0, 1, 2, 3}) {
        for (int viewpoint : {302, 303, 304, 305}) {
            o.termViewpointRows += TermViewpointRow(term, kMaths, viewpoint);
        }
    }
    o.unitScoreRows = ScoreRow(0, u"K1"_qs, 302, 1, 40, kMaths) + ScoreRow(0, u"K1"_qs, 303, 2, 20, kMaths) +
                      ScoreRow(0, u"Z0"_qs, 304, 1, 45, kMaths) + ScoreRow(0, u"Z0"_qs, 302, 2, 50, kMaths) +
                      ScoreRow(0, u"N1"_qs, 305, 1, 0, kMaths) + ScoreRow(2, u"K1"_qs, 302, 1, 30, kMaths) +
                      ScoreRow(2, u"K1"_qs, 303, 2, 30, kMaths) + ScoreRow(2, u"N1"_qs, 305, 1, 0, kMaths);
    o.absenceRows = AbsenceRow(4, u"N1"_qs, kMaths);
    o.extraTables = FixtureTable(store::classxml::kPupilUnitSentence1Table, {}) +
                    FixtureTable(store::classxml::kPupilUnitSentence2Table, {});
    return o;
}

bool IsDash(const QString& text) {
    return text == u"-"_qs || text == u"－"_qs;
}

// A figure as printed: its number, or none for a dash.
std::optional<int> Printed(const QString& text) {
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return number ? std::optional(value) : std::nullopt;
}

// The first used cell right of a column on a row.
QString TextRightOf(const reports::CReportPage& page, int row, int column) {
    for (int c = column + 1; c < column + 40; ++c) {
        if (const QString text = PageCellText(page, c, row).trimmed(); !text.isEmpty()) {
            return text;
        }
    }
    return {};
}

// The cell of the column headed by the text, on the row whose first cell reads the label.
QString CellUnder(const reports::CReportPage& page, const QString& heading, const QString& label) {
    const int row = PageRowOf(page, label);
    for (int above = row - 1; row >= 0 && above >= 0; --above) {
        if (const int column = PageColumnOf(page, above, heading); column >= 0) {
            return PageCellText(page, column, row).trimmed();
        }
    }
    return u"(no cell)"_qs;
}

class NoFullMarksOutputsTest : public PupilScreenTest {
protected:
    void SetUpClass(int n1FullMarks, bool absentAsZero) {
        SetUpScreen(noFullMarksClass(n1FullMarks), classcontext::kUnitDiagnosisSelection, kMaths);
        classcontext::CClassContext& context = frame->ClassContext();
        for (int selection = 0; selection < classcontext::kSubjectSelectionArrays; ++selection) {
            for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
                context.screen().values.SetSubjectSelected(selection, i, classcontext::kSelectionSubjects[i] == kMaths);
            }
        }
        for (int i = 0; i < kMiniViewpointFlags; ++i) {
            context.screen().values.SetFlag(classcontext::kRowMiniReportViewpoints + i, true);
        }
        context.applicationState().absentCountsAsZero = absentAsZero;
        records::InstallTermViewpointComputation();
    }
    void TearDown() override {
        PupilScreenTest::TearDown();
        classdata::InstallTermViewpointComputation({});
    }
    void choose(int combo, int index) {
        ASSERT_TRUE(ChooseEntry(*screen, combo, index)) << combo;
        SettleEvents();
    }
    const reports::CReportPage& pageOf(CViewIndBase& view, int number) {
        return *view.report()->book()->pageAt(number - 1);
    }
};

// 大野's total and the unit N1's class average on the sheet, the card and the radar card, with absences as 0: with
// N1 of no 満点 nothing was measured ("-"); with N1 of 50 the absence counts 0 of 50.
TEST_F(NoFullMarksOutputsTest, AnAbsenceFromAUnitWithoutFullMarksRatesNothing) {
    const struct {
        int n1FullMarks;
        std::optional<int> ownTotal;  // 大野's 得点 and 到達度 of the term, each output
        std::optional<int> n1Average;
    } cases[] = {{0, std::nullopt, std::nullopt}, {50, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "N1 out of " << c.n1FullMarks);
        SetUpClass(c.n1FullMarks, true);
        {
            auto& sheet = open<CViewINDUnitTBL>(unitdiagnosis::kTemplate);
            ASSERT_TRUE(PressButton(sheet, unitdiagnosis::kNoOpinionRadio));
            ASSERT_TRUE(PressButton(sheet, unitdiagnosis::kClassAverageRadio));
            ShowPupil(sheet, kOno);
            const reports::CReportPage& page = pageOf(sheet, kOno);
            EXPECT_EQ(Printed(CellUnder(page, u"得点"_qs, u"学期平均"_qs)), c.ownTotal);
            EXPECT_EQ(Printed(CellUnder(page, u"到達度％"_qs, u"学期平均"_qs)), c.ownTotal);
            EXPECT_EQ(Printed(CellUnder(page, u"学級平均"_qs, u"単元N1"_qs)), c.n1Average);
        }
        {
            auto& card = open<IndRepMiniReport>(minireport::kTemplate);
            ShowPupil(card, kOno);
            const reports::CReportPage& page = pageOf(card, kOno);
            EXPECT_EQ(Printed(CellUnder(page, u"到達度％"_qs, u"総合到達度"_qs)), c.ownTotal);
            EXPECT_EQ(Printed(CellUnder(page, u"学級平均"_qs, u"単元N1"_qs)), c.n1Average);
            choose(minireport::kMaterialCombo, 2);
            const reports::CReportPage& radar = pageOf(card, kOno);
            int row = -1, column = -1;
            for (int r = 0; r < static_cast<int>(radar.rows.size()) && row < 0; ++r) {
                if (const int at = PageColumnOf(radar, r, u"平均"_qs); at >= 0) {
                    row = r;
                    column = at;
                }
            }
            ASSERT_GE(row, 0) << "no 平均 on the radar card";
            const QString average = TextRightOf(radar, row, column);
            EXPECT_TRUE(c.ownTotal ? Printed(average) == c.ownTotal : IsDash(average)) << average.toStdString();
        }
        TearDown();
    }
}

// The rows that show something nothing was measured against: the viewpoints 技能 (its unit weighs 0) and 資料 (no
// 満点), the unit N1, and for 大野 (absent from N1 alone) his totals.
const QStringList kNothingMeasured = {u"技能"_qs, u"資料"_qs, u"単元N1"_qs};
const QStringList kOnosTotals = {u"学期平均"_qs, u"総合"_qs, u"総合到達度"_qs, u"平均"_qs};
// The columns of points, where a 0 of no full marks is the figure itself.
const QStringList kPointHeadings = {u"配点"_qs, u"得点"_qs, u"期待得点"_qs};

bool IsZero(const QString& text) {
    static const QStringList zeros = {u"0"_qs, u"0%"_qs, u"０"_qs, u"0.0"_qs};
    return zeros.contains(text.trimmed());
}

bool IsNumberOrDash(const QString& text) {
    bool number = false;
    text.trimmed().toDouble(&number);
    return number || IsDash(text.trimmed());
}

// The heading of a column over a row: the first text above it that is no figure.
QString HeadingOver(const reports::CReportPage& page, int column, int row) {
    for (int above = row - 1; above >= 0; --above) {
        const QString text = PageCellText(page, column, above).trimmed();
        if (!text.isEmpty() && !IsNumberOrDash(text)) {
            return text;
        }
    }
    return {};
}

// What the page prints or draws as a 0 of nothing measured, one line each.
QStringList ZerosOfNothing(const reports::CReportPage& page, const QStringList& labels) {
    QStringList found;
    const QStringList viewpoints = {u"技能"_qs, u"資料"_qs};
    for (int row = 0; row < static_cast<int>(page.rows.size()); ++row) {
        int labelColumn = -1;
        for (int column = 0; column < 40 && labelColumn < 0; ++column) {
            if (labels.contains(PageCellText(page, column, row).trimmed())) {
                labelColumn = column;
            }
        }
        const QString label = labelColumn < 0 ? QString() : PageCellText(page, labelColumn, row).trimmed();
        for (int column = labelColumn + 1; labelColumn >= 0 && column < labelColumn + 40; ++column) {
            const QString heading = HeadingOver(page, column, row);
            // A column headed by a unit (the viewpoint-by-unit list) holds that unit's points of the viewpoint.
            const bool points = kPointHeadings.contains(heading) || heading.startsWith(u"単元"_qs);
            if (IsZero(PageCellText(page, column, row)) && !points) {
                found << u"%1 prints 0 under %2"_qs.arg(label, heading);
            }
        }
        for (const auto& cell : page.rows[static_cast<size_t>(row)]) {
            const reports::ReportGraphData* data = cell && cell->object ? cell->object->graphData.get() : nullptr;
            if (const auto* bar = dynamic_cast<const records::UnitBarData*>(data);
                bar && labelColumn >= 0 && bar->markerPercent && label.startsWith(u"単元"_qs)) {
                found << u"%1's bar marks %2 %"_qs.arg(label).arg(*bar->markerPercent);
            }
            if (const auto* chart = dynamic_cast<const records::MiniReportGraphData*>(data)) {
                for (int i = 0; i < chart->labels.size(); ++i) {
                    const auto at = static_cast<size_t>(i);
                    if (!viewpoints.contains(chart->labels[i])) {
                        continue;
                    }
                    if (chart->pupilValues[at] >= 0) {
                        found << u"the card's chart draws %1 at %2 %"_qs.arg(chart->labels[i])
                                     .arg(chart->pupilValues[at]);
                    }
                    if (at < chart->markerValues.size() && chart->markerValues[at] >= 0) {
                        found << u"the card's marker draws %1 at %2 %"_qs.arg(chart->labels[i])
                                     .arg(chart->markerValues[at]);
                    }
                }
            }
            if (const auto* radar = dynamic_cast<const records::ViewpointRadarData*>(data)) {
                for (int i = 0; i < radar->axes.size(); ++i) {
                    const auto at = static_cast<size_t>(i);
                    if (viewpoints.contains(radar->axes[i]) &&
                        (radar->pupil[at] >= 0 || (at < radar->classAverage.size() && radar->classAverage[at] > 0))) {
                        found << u"the radar draws %1"_qs.arg(radar->axes[i]);
                    }
                }
            }
        }
    }
    return found;
}

// The frame's own controls: the outputs and the pupil selector.
bool IsOutputOrSelector(int id) {
    return id == kPreviewButton || id == kWorkbookButton || id == kCsvButton || id == kShownPupilRadio ||
           id == kRangeRadio || id == kNextButton || id == kPrevButton;
}

int ControlId(const QObject* control) {
    bool numbered = false;
    const int id = control->property("controlId").toInt(&numbered);
    return numbered && id > 0 ? id : -1;
}

// Every registered per-pupil screen, in both absence settings, with each of its choices taken in turn (each radio
// button and check box clicked, each entry of each list chosen): on the pages of 青木 and 大野 nothing measured is
// printed or drawn as 0.
TEST_F(NoFullMarksOutputsTest, NoPerPupilOutputShowsAZeroOfNothingMeasured) {
    int screens = 0, pages = 0;
    QStringList faults;
    for (const bool absentAsZero : {true, false}) {
        SetUpClass(0, absentAsZero);
        for (const int id : PerPupilScreenIds()) {
            auto& view = dynamic_cast<CViewIndBase&>(openScreen(id));
            ++screens;
            const auto look = [&](const QString& choice) {
                for (const int number : {kAoki, kOno}) {
                    ShowPupil(view, number);
                    ++pages;
                    for (const QString& fault :
                         ZerosOfNothing(pageOf(view, number),
                                        number == kOno ? kNothingMeasured + kOnosTotals : kNothingMeasured)) {
                        faults << u"screen %1 %2, absences as 0 %3, pupil %4: %5"_qs.arg(id)
                                      .arg(choice)
                                      .arg(absentAsZero ? u"on"_qs : u"off"_qs)
                                      .arg(number)
                                      .arg(fault);
                    }
                }
            };
            look(u"as opened"_qs);
            // A choice is taken and looked at; a check box is then given back, so that a subject or an option
            // switched off does not hide what the next choices show.
            std::vector<std::pair<int, bool>> buttons;  // id, a check box
            for (const QAbstractButton* b : view.findChildren<QAbstractButton*>()) {
                const int bid = ControlId(b);
                const auto* own = qobject_cast<const controls::CExButton*>(b);
                const bool box =
                    qobject_cast<const QCheckBox*>(b) || (own && own->kind() == controls::ButtonKind::CheckBox);
                const bool radio =
                    qobject_cast<const QRadioButton*>(b) || (own && own->kind() == controls::ButtonKind::Radio);
                if (bid > 0 && (box || radio) && b->isVisibleTo(&view) && b->isEnabled() && !IsOutputOrSelector(bid)) {
                    buttons.emplace_back(bid, box);
                }
            }
            for (const auto& [bid, box] : buttons) {
                if (PressButton(view, bid)) {
                    SettleEvents();
                    look(u"after %1"_qs.arg(bid));
                    if (box && PressButton(view, bid)) {
                        SettleEvents();
                    }
                }
            }
            for (QComboBox* box : view.findChildren<QComboBox*>()) {
                const int cid = ControlId(box);
                if (cid < 0 || !box->isVisibleTo(&view) || !box->isEnabled()) {
                    continue;
                }
                const int before = box->currentIndex();
                for (int index = 0; index < box->count(); ++index) {
                    choose(cid, index);
                    look(u"list %1 at %2"_qs.arg(cid).arg(index));
                }
                choose(cid, before);
            }
            saveTestPicture(
                view.grab().toImage(), u"records_views"_qs,
                u"nothing-measured-screen%1-absence-%2"_qs.arg(id).arg(absentAsZero ? u"zero"_qs : u"left-out"_qs));
        }
        TearDown();
    }
    std::cout << "[ nothing measured ] " << screens << " screens, " << pages << " pages looked at\n";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

}  // namespace
}  // namespace nothing_measured
}  // namespace tests
