// 得点分布表 of 算数 in every period a teacher can choose, in a class of three terms and in one of two halves: the
// names in their bands and the legend read off the page, against the teacher's gradebook. The class has scored units
// in 1学期 and in 2学期 (the first in 前期, the second in 後期), two pupils with scores and a transferred one. The
// fixture's own 算数 units stay listed: neither has a scored viewpoint with full marks, so their charts stand empty
// as the gradebook has no figure of them.

#include "app/CMainFrame.h"
#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/class/beans/CClsRepDistBean.h"
#include "reports/class/definitions/CReportClsRepDistribution.h"
#include "reports/class/screens/CClsRepDistribution.h"
#include "reports/class/screens/DistributionScreenIds.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherGradebook.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace tests::distributionshapes {
namespace {

using namespace reports::classscreens;
namespace ids = reports::classscreens::distribution;

// Compares the distribution screen with charts worked out separately from the same class archive.
// SetUp writes the archive for one Shape, opens it in the program's frame and also loads it into a
// TeacherGradebook. The test drives the screen through its lists and buttons. After each choice
// shown() reads the page into a Chart, while byUnit, byViewpoint or overall gathers the
// gradebook's figures and drawn() turns them into a second Chart. Both sides list names and legend
// in the same order, so plain list comparison is enough.
constexpr int kMaths = 30;
constexpr int kOwnerTemplate = 9903;
// Names fill rows 32 up to 3, which gives 30 places in a band; the bands are columns 1 to 20, and
// the legend sits above them in row 1.
constexpr int kBottomRow = 32;
constexpr int kTopRow = 3;
constexpr int kLegendRow = 1;
constexpr int kBands = 20;

// One form of the class to test: termDivision and levels go into the fixture's options, and name
// becomes the suffix of the test's name.
struct Shape {
    const char* name;
    int termDivision;
    int levels;
};

// K1 in 1学期 (前期), K2 in 2学期 (後期): 知識 and 技能 in each.
FixtureClassOptions mathsClass(const Shape& shape) {
    FixtureClassOptions o;
    o.termDivision = shape.termDivision;
    o.evaluationLevels = shape.levels;
    o.extraUnitRows = UnitRow(u"K1"_qs, kMaths, 11, 1, 4) + UnitRow(u"K2"_qs, kMaths, 12, 2, 5);
    // The last figures add up to 100 in either unit, 50 + 50 and 40 + 60, and no score given below
    // exceeds the figure of its row.
    o.extraCriteriaRows =
        CriteriaRow(u"K1"_qs, 302, 1, u"知識"_qs, kMaths, 50) + CriteriaRow(u"K1"_qs, 303, 2, u"技能"_qs, kMaths, 50) +
        CriteriaRow(u"K2"_qs, 302, 1, u"知識"_qs, kMaths, 40) + CriteriaRow(u"K2"_qs, 303, 2, u"技能"_qs, kMaths, 60);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, kMaths) + ViewpointKindRow(303, u"技能"_qs, kMaths);
    // Term 0 is the year in this file; it gets the same four figures as terms 1 to 5, so changing
    // the period does not change them.
    for (int term = 0; term <= 5; ++term) {
        o.termSubjectRows += TermSubjectRow(term, kMaths, {80, 60, 40, 20});
        for (const int viewpoint : {302, 303}) {
            o.termViewpointRows += TermViewpointRow(term, kMaths, viewpoint, {80, 60, 40, 20});
        }
    }
    // 青木 (0) and 上野 (2) sat both units; 石田 (1) is transferred out with scores of her own.
    const auto scores = [](int pupil, std::array<int, 4> s) {
        // The four scores run unit by unit: for {40, 30, 35, 50}, K1 gets 40 in 302 and 30 in 303,
        // and K2 gets 35 in 302 and 50 in 303.
        return ScoreRow(pupil, u"K1"_qs, 302, 1, s[0], kMaths) + ScoreRow(pupil, u"K1"_qs, 303, 2, s[1], kMaths) +
               ScoreRow(pupil, u"K2"_qs, 302, 1, s[2], kMaths) + ScoreRow(pupil, u"K2"_qs, 303, 2, s[3], kMaths);
    };
    // Pupil 1 reaches the highest score in each row, so a screen that counted her would show a
    // name the gradebook's chart does not have.
    o.unitScoreRows = scores(0, {40, 30, 35, 50}) + scores(2, {20, 5, 10, 60}) + scores(1, {50, 50, 40, 60});
    return o;
}

// What the chart shows: "band:name" of every placed pupil, bottom-up within a band, and the legend's texts.
struct Chart {
    QStringList names;
    // One entry per level, mark and head count together, as in "A:2人".
    QStringList legend;
};

class ScoreDistributionShapesTest : public ClassFixtureTest, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        // The caches are not part of the fixture, so they are emptied before and after each test;
        // units read for one shape must not answer for the next.
        subjectdata::ClearUnitDataCaches();
        program::RegisterProgramScreens();
        classArchive = writeFixtureClass(mathsClass(GetParam()));
        // The gradebook reads the archive just written, the same one the frame opens below, so
        // both sides work from identical data.
        hand = std::make_unique<TeacherGradebook>(classArchive);
        ASSERT_TRUE(hand->ok());
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        ASSERT_TRUE(frame->ClassContext().SelectSubject(kMaths));
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
    }
    void TearDown() override {
        // The screen was opened inside the frame and has to go while the frame still stands.
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        // An empty factory replaces the one that RegisterProgramScreens installed.
        app::InstallPrintPreviewFactory({});
        subjectdata::ClearUnitDataCaches();
        ClassFixtureTest::TearDown();
    }

    // Has to run before choose() and click(), which work on the screen it creates. The position of
    // the subject in the bean's list serves as its index in the combo box, so the two must keep
    // the same order.
    CClsRepDistribution& openChart() {
        auto* made = OpenScreenInFrame<CClsRepDistribution>(*frame, ids::kTemplate, owner, screen);
        EXPECT_NE(made, nullptr);
        const auto& subjects = made->bean()->subjects();
        const auto maths = std::find_if(subjects.begin(), subjects.end(),
                                        [](const reports::_stRepSubject& s) { return s.code == kMaths; });
        EXPECT_NE(maths, subjects.end());
        choose(ids::kSubjectCombo, static_cast<int>(maths - subjects.begin()));
        return *made;
    }
    // Sets the entry and then sends the selection notice a user's pick would bring, which is what
    // the screen acts on. A failed ASSERT leaves only this helper; the calling test runs on.
    void choose(int id, int index) {
        auto* combo = screen->itemAs<QComboBox>(id);
        ASSERT_NE(combo, nullptr) << id;
        ASSERT_GE(index, 0) << id;
        combo->setCurrentIndex(index);
        screen->notifyCommand(id, platform::ui::CBN_SELCHANGE);
    }
    void click(int id) {
        auto* button = screen->itemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The chart as the page holds it.
    Chart shown(CClsRepDistribution& chart) const {
        Chart c;
        const reports::CReportPage* page = chart.definition()->book()->pageAt(0);
        if (!page) {
            return c;
        }
        // A missing cell and an unused one both read as empty text, so leftover text in an unused
        // cell does not count as a name.
        const auto text = [&](int column, int row) {
            const reports::CReportCell* cell = page->cellAt(column, row);
            return cell && cell->used ? cell->text : QString();
        };
        // Reads column by column from the bottom row up, the same order that drawn() sorts into;
        // changing one without the other breaks each comparison.
        for (int band = 1; band <= kBands; ++band) {
            for (int row = kBottomRow; row >= kTopRow; --row) {
                if (!text(band, row).isEmpty()) {
                    c.names << u"%1:%2"_qs.arg(band).arg(text(band, row));
                }
            }
        }
        for (int k = 0; k < hand->levels(); ++k) {
            // The legend is aligned to the right edge of the bands: three levels stand in columns
            // 18 to 20, five in columns 16 to 20.
            c.legend << text(kBands + 1 - hand->levels() + k, kLegendRow);
        }
        return c;
    }

    // The chart a teacher draws from figures: (rate, mark) per pupil, each in the band of his rate, lowest rate at
    // the bottom (the larger 児童管理番号 lower among equals), counted by mark.
    Chart drawn(std::vector<std::tuple<int, int, QString>> figures) const {
        // Rounds up to bands of five points: 66 to 70 give band 14, 71 gives 15 and 100 gives 20.
        // A rate of 0 would come out as band 0 and is lifted to 1.
        const auto band = [](int rate) { return std::clamp((rate + 4) / 5, 1, kBands); };
        // The negated number settles ties: with equal rates, pupil 2 sorts as -2 before pupil 0
        // and so stands below him.
        std::sort(figures.begin(), figures.end(), [&](const auto& a, const auto& b) {
            return std::tuple(band(std::get<1>(a)), std::get<1>(a), -std::get<0>(a)) <
                   std::tuple(band(std::get<1>(b)), std::get<1>(b), -std::get<0>(b));
        });
        Chart c;
        std::array<int, 5> counts{};
        for (const auto& [pupil, rate, mark] : figures) {
            c.names << u"%1:%2"_qs.arg(band(rate)).arg(hand->pupil(pupil)->name);
            const qsizetype level = QStringView(u"ABCDE").indexOf(mark);
            // The length check matters because searching for an empty mark finds position 0 and
            // would count it as A. A mark outside A to E, such as "-", is not counted, though the
            // name is still placed.
            if (mark.size() == 1 && level >= 0) {
                ++counts[static_cast<size_t>(level)];
            }
        }
        for (int k = 0; k < hand->levels(); ++k) {
            // A level without a mark of its own falls back to its letter, so level 0 with two
            // pupils reads "A:2人".
            c.legend << u"%1:%2人"_qs.arg(hand->mark(k).isEmpty() ? QString(QChar(u'A' + k)) : hand->mark(k))
                            .arg(counts[static_cast<size_t>(k)]);
        }
        return c;
    }
    // Level 0 gives A and 4 gives E; a negative level gives "-", which drawn() leaves out of the
    // legend's counts.
    static QString letter(int level) { return level >= 0 ? QString(QChar(u'A' + level)) : u"-"_qs; }

    Chart byUnit(const QString& unit) const {
        std::vector<std::tuple<int, int, QString>> figures;
        for (const TeacherGradebook::Pupil& p : hand->activePupils()) {
            // A pupil without a result, with a negative score or with no full marks is left off
            // the chart, whereas a score of 0 counts and lands in band 1.
            if (const auto r = hand->unitResult(p.id, unit); r && r->score >= 0 && r->fullMarks > 0) {
                figures.emplace_back(p.id, r->percent(), letter(r->level));
            }
        }
        return drawn(figures);
    }
    Chart byViewpoint(int viewpoint, int period) const {
        std::vector<std::tuple<int, int, QString>> figures;
        for (const TeacherGradebook::Pupil& p : hand->activePupils()) {
            // Rate and mark are taken from the result as they are, unlike the unit and overall
            // charts, which derive the mark from a level. Period 0 asks for the year.
            if (const auto r = hand->Result(p.id, kMaths, viewpoint, period); r && r->rate >= 0) {
                figures.emplace_back(p.id, r->rate, r->mark);
            }
        }
        return drawn(figures);
    }
    Chart overall(int period) const {
        std::vector<std::tuple<int, int, QString>> figures;
        for (const TeacherGradebook::Pupil& p : hand->activePupils()) {
            // The gradebook keeps the year apart from the terms, so period 0 goes to yearResult
            // and any other period to termResult.
            const auto r = period == 0 ? hand->yearResult(p.id, kMaths) : hand->termResult(p.id, kMaths, period);
            if (r && r->score >= 0 && r->fullMarks > 0) {
                figures.emplace_back(p.id, r->percent(), letter(r->level));
            }
        }
        return drawn(figures);
    }
    // Leads from the text in the unit list back to the gradebook's unit, whose code byUnit needs.
    // The first match in term order wins, so names must be unique within the subject; an unknown
    // name gives null.
    const TeacherGradebook::Unit* unitNamed(const QString& name) const {
        for (const int term : hand->termCodes()) {
            for (const TeacherGradebook::Unit* u : hand->units(kMaths, term)) {
                if (u->name == name) {
                    return u;
                }
            }
        }
        return nullptr;
    }

    ScriptedPrompter prompts;
    std::unique_ptr<TeacherGradebook> hand;
    std::unique_ptr<app::CMainFrame> frame;
    platform::ui::Dialog owner{kOwnerTemplate, platform::ui::WindowKind::Screen};
    // Declared after owner and frame, so it is destroyed before both of them.
    std::unique_ptr<platform::ui::Dialog> screen;
};

// Every term of the class and the year; in each, every unit listed, every viewpoint and the subject overall.
TEST_P(ScoreDistributionShapesTest, EveryPeriodShowsThePupilsTheGradebookRates) {
    CClsRepDistribution& chart = openChart();
    ASSERT_NE(chart.definition(), nullptr);
    const std::vector<int> terms = hand->termCodes();
    int scoredCharts = 0;
    // Runs one pass more than there are terms: with three terms, t = 3 is the year. For the others
    // t is also the index in the term list, which must follow the order of termCodes().
    for (size_t t = 0; t <= terms.size(); ++t) {
        const int period = t < terms.size() ? terms[t] : 0;
        if (period == 0) {
            click(ids::kYearRadio);
        } else {
            choose(ids::kTermCombo, static_cast<int>(t));
        }
        const QString where = period == 0 ? u"年間"_qs : hand->termName(period);
        // The units offered: the period's used units in the tally range, term by term, each by 実施順.
        QStringList offered;
        QStringList tallied;
        auto* units = screen->itemAs<QComboBox>(ids::kUnitCombo);
        for (int i = 0; i < units->count(); ++i) {
            offered << units->itemText(i);
        }
        for (const int term : terms) {
            for (const TeacherGradebook::Unit* u : hand->units(kMaths, term)) {
                // The year takes the units of every term and a single term only its own; a unit
                // that is unused or outside the tally range must not be offered in either.
                if ((period == 0 || term == period) && u->used && u->tallied) {
                    tallied << u->name;
                }
            }
        }
        EXPECT_EQ(offered, tallied) << where.toStdString();
        for (int i = 0; i < units->count(); ++i) {
            choose(ids::kUnitCombo, i);
            const TeacherGradebook::Unit* unit = unitNamed(units->itemText(i));
            ASSERT_NE(unit, nullptr) << units->itemText(i).toStdString();
            // The expected chart takes no period, because a unit's results stay the same whether
            // it is reached through its term or through the year.
            const Chart expected = byUnit(unit->code);
            const Chart got = shown(chart);
            EXPECT_EQ(got.names, expected.names) << where.toStdString() << " " << unit->code.toStdString();
            EXPECT_EQ(got.legend, expected.legend) << where.toStdString() << " " << unit->code.toStdString();
            scoredCharts += expected.names.isEmpty() ? 0 : 1;
        }
        auto* viewpoints = screen->itemAs<QComboBox>(ids::kViewpointCombo);
        for (int i = 0; i < viewpoints->count(); ++i) {
            choose(ids::kViewpointCombo, i);
            // The combo box holds only names, so the code comes from the bean's list at the same
            // index.
            const int code = chart.bean()->viewpoints()[static_cast<size_t>(i)].code;
            const Chart expected = byViewpoint(code, period);
            const Chart got = shown(chart);
            EXPECT_EQ(got.names, expected.names) << where.toStdString() << " " << code;
            EXPECT_EQ(got.legend, expected.legend) << where.toStdString() << " " << code;
            scoredCharts += expected.names.isEmpty() ? 0 : 1;
        }
        click(ids::kOverallRadio);
        const Chart expected = overall(period);
        const Chart got = shown(chart);
        EXPECT_EQ(got.names, expected.names) << where.toStdString() << " 総合評価";
        EXPECT_EQ(got.legend, expected.legend) << where.toStdString() << " 総合評価";
        scoredCharts += expected.names.isEmpty() ? 0 : 1;
    }
    // The class's scores reach the charts at all: a table of empty charts would agree with an empty gradebook.
    EXPECT_GT(scoredCharts, 0);
    // No choice along the way may have raised a message.
    EXPECT_TRUE(prompts.messages().empty());
}

// The names become part of the test names, so they must be unique and consist of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Shapes, ScoreDistributionShapesTest,
                         testing::Values(Shape{"ThreeTermsThreeLevels", 3, 3}, Shape{"TwoHalvesThreeLevels", 2, 3},
                                         Shape{"ThreeTermsFiveLevels", 3, 5}),
                         [](const testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests::distributionshapes
