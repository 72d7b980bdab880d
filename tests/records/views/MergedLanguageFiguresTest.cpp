// The figures of a 国語 unit whose 言語 part merges 漢字 and 言葉, on the unit diagnosis (screen and paper) and on
// the mini report card, with 欠席の扱い on and off. 言語 holds no score of its own: it is 漢字 + 言葉 again, so no
// full marks, expected score, rate or class average may count it.
//
// Unit L1 of 国語, term 3, weight 100: 話・聞 50 (expected 35), 漢字 25 (20), 言葉 25 (20) and 言語 50 (40).
//   青木 (1) 30 + 15 + 16 = 61, 伊藤 (2) 45 + 20 + 24 = 89, 大野 (5) 40 + 20 + 15 = 75; each with 言語 as the
//   sum. 上田 (3) was absent; the pupil numbered 12 has no score and was not absent.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "classdata/DisplayTables.h"
#include "platform/ui/Notifications.h"
#include "records/data/TermViewpointComputation.h"
#include "records/sheets/UnitBar.h"
#include "records/views/CViewINDUnitTBL.h"
#include "records/views/IndRepMiniReport.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "store/ClassXml.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/views/PageCells.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/support/Exact.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/TestOutput.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace tests {
namespace {

using namespace records::views;

constexpr int kLangSubject = 10;
// handFigures() leaves out this viewpoint id and no other; the two parts it merges, 151 and 152,
// count on their own.
constexpr int kLangMerged = 105;
const QString kLangUnit = u"L1"_qs;
const QString kLangUnitName = u"単元L1"_qs;
const QString kLangSuite = u"records_views"_qs;

struct LangPart {
    int viewpoint;
    const char16_t* name;
    int fullMarks;
    int expected;
};
// The order is shared: LangPupil::scores uses the same index, and index + 1 is the position
// written into both the criteria rows and the score rows.
constexpr std::array<LangPart, 4> kLangParts{
    {{102, u"話・聞", 50, 35}, {151, u"漢字", 25, 20}, {152, u"言葉", 25, 20}, {kLangMerged, u"言語", 50, 40}}};
// At 100 the weighting changes no sum. The formulas below still carry it, so they show where the
// weight enters.
constexpr int kLangWeight = 100;

// A score of -1 and the absent flag say different things: the flag decides whether a pupil without
// scores still counts when absences are taken as zero.
struct LangPupil {
    int pupilId;
    std::array<int, 4> scores;  // in the order of kLangParts; -1 not entered
    bool absent;
};
// The last score must stay the sum of the two before it (15 + 16 = 31, 20 + 24 = 44, 20 + 15 =
// 35). The two rows of -1 differ in the absent flag alone. The first pupil is the one whose
// figures the tests compare, so he needs scores.
const std::array<LangPupil, 5> kLangPupils{{{0, {30, 15, 16, 31}, false},
                                            {1, {45, 20, 24, 44}, false},
                                            {2, {-1, -1, -1, -1}, true},
                                            {4, {40, 20, 15, 35}, false},
                                            {5, {-1, -1, -1, -1}, false}}};

// Builds the class from the two tables above, so the program and handFigures() work from the same
// numbers. 言語 gets criteria and score rows like any other part, which gives the program a stored
// sum it has to leave out.
FixtureClassOptions languageClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilScreenRoster();
    o.extraUnitRows = UnitRow(kLangUnit, kLangSubject, 11, 3, 5);
    for (size_t i = 0; i < kLangParts.size(); ++i) {
        const LangPart& part = kLangParts[i];
        const QString name = QString::fromUtf16(part.name);
        // The thresholds 80 and 60 are the ones handFigures() uses for the marks A and B; change
        // them together.
        o.extraCriteriaRows += CriteriaRow(kLangUnit, part.viewpoint, static_cast<int>(i) + 1, name, kLangSubject,
                                           part.fullMarks, {80, 60, 0, 0}, part.expected);
        if (part.viewpoint != 102) {
            o.extraViewpointKindRows += ViewpointKindRow(part.viewpoint, name, kLangSubject);
        }
    }
    QString absences;
    for (const LangPupil& pupil : kLangPupils) {
        for (size_t i = 0; i < kLangParts.size(); ++i) {
            // Pupils without scores get rows too, holding -1, so "not entered" is stored
            // explicitly.
            o.unitScoreRows += ScoreRow(pupil.pupilId, kLangUnit, kLangParts[i].viewpoint, static_cast<int>(i) + 1,
                                        pupil.scores[i], kLangSubject);
        }
        // This row is all that sets 上田 apart from the other pupil without scores.
        if (pupil.absent) {
            absences += AbsenceRow(pupil.pupilId, kLangUnit, kLangSubject);
        }
    }
    o.absenceRows = absences;
    o.extraTables = FixtureTable(store::classxml::kPupilUnitSentence1Table, {}) +
                    FixtureTable(store::classxml::kPupilUnitSentence2Table, {});
    return o;
}

// What the sheets must show for 青木, worked out apart from the program from the rules of the unit report: every
// sum leaves 言語 out; with absences counted as zero the rates are taken over the unit's full marks and an absent
// pupil counts with 0 points, otherwise over the full marks the pupil was tested on and only tested pupils count.
struct LangFigures {
    int fullMarks = 0;
    int expected = 0;
    int score = 0;
    // Whole percent, cut off by integer division.
    int rate = 0;
    int classAverage = 0;    // as the unit row shows it
    int totalReference = 0;  // the subject's class rate in the total row
    int totalRate = 0;
    // Not compared as text; it picks the colour expected of the bar.
    QString mark;
};

// Works out 青木's row by hand: full marks 100, expected 75, score 61, rate 61, mark B in both
// modes. The class average is 56 with absences as zero (61 + 89 + 0 + 75 = 225 points over 4
// pupils) and 75 without them (225 over 3).
LangFigures handFigures(bool absentAsZero) {
    const auto counts = [](size_t part) { return kLangParts[part].viewpoint != kLangMerged; };
    LangFigures f;
    int fullSum = 0;
    for (size_t i = 0; i < kLangParts.size(); ++i) {
        if (counts(i)) {
            fullSum += kLangParts[i].fullMarks;
            // Weighted and cut off part by part, while the full marks are weighted once after
            // summing. The two ways agree at weight 100; at 33 the parts would give 11 + 6 + 6 =
            // 23, the sum 24.
            f.expected += kLangParts[i].expected * kLangWeight / 100;
        }
    }
    f.fullMarks = fullSum * kLangWeight / 100;

    // Kept as fractions so that nothing is cut off until Percent() makes the one whole number that
    // is shown.
    Fraction pointsSum;  // absences as zero: weighted points per counted pupil
    int pointsPupils = 0;
    Fraction rateSum;  // otherwise: each tested pupil's rate
    int ratePupils = 0;
    long long scoreTotal = 0;
    int shownEntered = 0;
    for (const LangPupil& pupil : kLangPupils) {
        int score = 0;
        int entered = 0;
        bool tested = false;
        for (size_t i = 0; i < kLangParts.size(); ++i) {
            // A part not entered adds neither points nor full marks, so a pupil's own rate covers
            // just the parts he was tested on.
            if (counts(i) && pupil.scores[i] != -1) {
                score += pupil.scores[i];
                entered += kLangParts[i].fullMarks;
                tested = true;
            }
        }
        // An absent pupil enters here with 0 points, making 4 pupils. The pupil with neither
        // scores nor an absence enters neither sum.
        if (tested || pupil.absent) {
            pointsSum += Fraction(score * kLangWeight, 100);
            ++pointsPupils;
        }
        if (tested) {
            rateSum += Fraction(score, entered);
            ++ratePupils;
            // The absent pupil adds nothing here, yet the total rate divides by pointsPupils,
            // which includes him.
            scoreTotal += score;
        }
        // Id 0 is 青木, the pupil shown on the screen.
        if (pupil.pupilId == 0) {
            f.score = score * kLangWeight / 100;
            shownEntered = entered * kLangWeight / 100;
        }
    }
    // Both choices give 100, as 青木 has a score in each counted part. Without any score of his,
    // shownEntered would be 0 and the division below would fail.
    const int over = absentAsZero ? f.fullMarks : shownEntered;
    f.rate = f.score * 100 / over;
    if (absentAsZero) {
        // 225 / 4 / 100 = 56.25 %, shown as 56.
        f.classAverage = (pointsSum / pointsPupils / f.fullMarks).Percent();
        // The same rate from unweighted points, with the weight applied at the end: 225 * 100 over
        // 100 * 4 * 100. L1 is the one unit in these figures, so the total row agrees with the
        // unit row.
        f.totalReference = Fraction(scoreTotal * kLangWeight, 100LL * pointsPupils * f.fullMarks).Percent();
    } else {
        // The mean of the pupils' own rates: (0.61 + 0.89 + 0.75) / 3 = 75 %.
        f.classAverage = (rateSum / ratePupils).Percent();
        f.totalReference = (rateSum / ratePupils).Percent();
    }
    f.totalRate = f.score * 100 / over;
    // 61 lies between the two thresholds, so the mark is B.
    f.mark = f.rate >= 80 ? u"A"_qs : f.rate >= 60 ? u"B"_qs : u"C"_qs;
    return f;
}

// Returns null when there is no cell, no object in it, or graph data of another kind. The page
// keeps ownership, so fetch the bar again after the page is rebuilt.
const records::UnitBarData* langBar(const reports::CReportPage& page, int column, int row) {
    const reports::CReportCell* cell = page.cellAt(column, row);
    return cell && cell->object ? dynamic_cast<const records::UnitBarData*>(cell->object->graphData.get()) : nullptr;
}

// Each test sets the absence mode, opens a view, calls chooseThirdTerm() because L1 belongs to
// term 3, and then reads the page. The helpers work on the screen opened last.
class MergedLanguageFiguresTest : public PupilScreenTest {
protected:
    void SetUp() override {
        // Has to come first: the frame and its class context are used right below.
        SetUpScreen(languageClass(), classcontext::kUnitDiagnosisSelection, kLangSubject);
        records::InstallTermViewpointComputation();
        classcontext::CClassContext& context = frame->ClassContext();
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            // The selection passed to SetUpScreen() is the unit diagnosis's; the mini card has its
            // own, set here to 国語 alone.
            context.screen().values.SetSubjectSelected(classcontext::kMiniReportSelection, i,
                                                       classcontext::kSelectionSubjects[i] == kLangSubject);
        }
        context.screen().values.SetNumber(classcontext::kRowMiniReportMaterial, 0);
        // Item 0 is the class average, which the mini card test asserts before it reads any
        // figure.
        context.screen().values.SetNumber(classcontext::kRowMiniReportMarker, 0);
    }
    void TearDown() override {
        // The computation is installed globally, so it is replaced by an empty one to keep it out
        // of later tests.
        classdata::InstallTermViewpointComputation({});
        PupilScreenTest::TearDown();
    }
    void chooseThirdTerm(int combo) {
        auto* terms = screen->itemAs<QComboBox>(combo);
        ASSERT_NE(terms, nullptr);
        ASSERT_EQ(terms->itemText(2), u"3学期"_qs);
        terms->setCurrentIndex(2);
        // The index is set from code, so the screen is told of the change explicitly, as if the
        // teacher had chosen the entry.
        screen->notifyCommand(combo, platform::ui::CBN_SELCHANGE);
        SettleEvents();
    }
    // The shown pupil's page printed through the preview, as one sheet of paper.
    std::vector<PrintedSheet> printShownPage(const QString& name) {
        EXPECT_TRUE(PressButton(*screen, records::views::kShownPupilRadio));
        PaperTexts paper;
        EXPECT_TRUE(PressButton(*screen, records::views::kPreviewButton));
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        // ASSERT_NE cannot be used in a function that returns a value, so a missing preview is
        // reported here and left by hand with no sheets.
        EXPECT_NE(preview, nullptr);
        if (!preview) {
            return {};
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
        // Prints once these preview timers have stopped, allowing each up to five seconds.
        for (int id : {12, 13, 14}) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(id); }, 5000)) << "timer " << id;
        }
        // Drops whatever was recorded while the preview was being set up, so the sheets returned
        // are those of OnPrint() and the caller can expect exactly one.
        paper.ClearSheets();
        preview->OnPrint();
        preview->OnClose();
        SettleEvents();
        if (!printers.jobFiles().empty()) {
            const QString pdf = testOutputFolder(kLangSuite) + u"/"_qs + name + u".pdf"_qs;
            // QFile::copy() does not overwrite, so a PDF left by an earlier run has to go first.
            QFile::remove(pdf);
            QFile::copy(printers.jobFiles().back(), pdf);
        }
        return paper.sheets();
    }
};

TEST_F(MergedLanguageFiguresTest, TheUnitDiagnosisLeavesTheMergedPartOut) {
    for (const bool absentAsZero : {true, false}) {
        SCOPED_TRACE(absentAsZero ? "absences count as zero" : "absences left out");
        // Set before the view is opened, so its figures are made in this mode from the start.
        frame->ClassContext().applicationState().absentCountsAsZero = absentAsZero;
        const LangFigures hand = handFigures(absentAsZero);
        CViewINDUnitTBL& view = open<CViewINDUnitTBL>(unitdiagnosis::kTemplate);
        chooseThirdTerm(unitdiagnosis::kTermCombo);
        ASSERT_TRUE(PressButton(view, unitdiagnosis::kNoOpinionRadio));
        ASSERT_TRUE(PressButton(view, unitdiagnosis::kClassAverageRadio));

        const reports::CReportPage& page = *view.report()->book()->pageAt(0);
        const int heading = PageRowOf(page, u"単元名"_qs);
        const int unit = PageRowOf(page, kLangUnitName);
        const int total = PageRowOf(page, u"学期平均"_qs);
        ASSERT_GE(heading, 0);
        ASSERT_GE(unit, 0);
        ASSERT_GE(total, 0);
        // Columns are found by their headings, so the test does not depend on fixed positions.
        const int full = PageColumnOf(page, heading, u"配点"_qs);
        const int score = PageColumnOf(page, heading, u"得点"_qs);
        const int average = PageColumnOf(page, heading, u"学級平均"_qs);
        const int rate = PageColumnOf(page, heading, u"到達度％"_qs);
        ASSERT_TRUE(full >= 0 && score >= 0 && average >= 0 && rate >= 0);
        // Full marks and score show directly whether 言語 was counted: they would be 150 and 92
        // instead of 100 and 61. The rate alone would not, since 92 of 150 is also 61 %.
        EXPECT_EQ(PageCellText(page, full, unit), QString::number(hand.fullMarks));
        EXPECT_EQ(PageCellText(page, score, unit), QString::number(hand.score));
        EXPECT_EQ(PageCellText(page, average, unit), QString::number(hand.classAverage));
        EXPECT_EQ(PageCellText(page, rate, unit), QString::number(hand.rate));
        EXPECT_EQ(PageCellText(page, full, total), QString::number(hand.fullMarks));
        EXPECT_EQ(PageCellText(page, score, total), QString::number(hand.score));
        EXPECT_EQ(PageCellText(page, average, total), QString::number(hand.totalReference));
        EXPECT_EQ(PageCellText(page, rate, total), QString::number(hand.totalRate));
        // The bar stands in the column to the right of the rate.
        const records::UnitBarData* bar = langBar(page, rate + 1, unit);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->percent, hand.rate);
        EXPECT_EQ(bar->markerPercent, hand.classAverage);
        EXPECT_EQ(bar->colour, classdata::EvaluationMarkColour(hand.mark)) << hand.mark.toStdString();
        saveTestPicture(
            view.grab().toImage(), kLangSuite,
            absentAsZero ? u"merged-language-diagnosis-absent-zero"_qs : u"merged-language-diagnosis-absent-out"_qs);

        // On paper: the unit's line reads full marks, score, class average and rate.
        const std::vector<PrintedSheet> sheets =
            printShownPage(absentAsZero ? u"merged-language-absent-zero"_qs : u"merged-language-absent-out"_qs);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(tests::PrintedLineWords(sheets[0], kLangUnitName),
                  (QStringList{kLangUnitName, QString::number(hand.fullMarks), QString::number(hand.score),
                               QString::number(hand.classAverage), QString::number(hand.rate)}));

        ASSERT_TRUE(PressButton(view, unitdiagnosis::kExpectedScoreRadio));
        // The page is fetched again after the marker changes, while the row numbers and the rate
        // column found above are reused; the switch must leave them in place.
        const reports::CReportPage& expected = *view.report()->book()->pageAt(0);
        const int expectedColumn = PageColumnOf(expected, heading, u"期待得点"_qs);
        ASSERT_GE(expectedColumn, 0);
        // 35 + 20 + 20 = 75; with 言語 counted it would be 115.
        EXPECT_EQ(PageCellText(expected, expectedColumn, unit), QString::number(hand.expected));
        EXPECT_EQ(PageCellText(expected, expectedColumn, total), QString::number(hand.expected));
        const records::UnitBarData* expectedBar = langBar(expected, rate + 1, unit);
        ASSERT_NE(expectedBar, nullptr);
        // 75 of 100 puts the marker at 75 %.
        EXPECT_EQ(expectedBar->markerPercent, hand.expected * 100 / hand.fullMarks);
    }
}

TEST_F(MergedLanguageFiguresTest, TheMiniCardLeavesTheMergedPartOut) {
    for (const bool absentAsZero : {true, false}) {
        SCOPED_TRACE(absentAsZero ? "absences count as zero" : "absences left out");
        frame->ClassContext().applicationState().absentCountsAsZero = absentAsZero;
        const LangFigures hand = handFigures(absentAsZero);
        IndRepMiniReport& view = open<IndRepMiniReport>(minireport::kTemplate);
        chooseThirdTerm(minireport::kTermCombo);
        ASSERT_EQ(view.options().marker, records::kMiniClassAverage);

        const reports::CReportPage& page = *view.card()->book()->pageAt(0);
        const int unit = PageRowOf(page, kLangUnitName);
        const int total = PageRowOf(page, u"総合到達度"_qs);
        // The headings are looked up in the row just above the unit, so the unit cannot be in row
        // 0.
        ASSERT_GE(unit, 1);
        ASSERT_GE(total, 0);
        const int average = PageColumnOf(page, unit - 1, u"学級平均"_qs);
        const int rate = PageColumnOf(page, unit - 1, u"到達度％"_qs);
        ASSERT_TRUE(average >= 0 && rate >= 0);
        // The rate is 61 with or without 言語, so the average matters here: with absences left out
        // it would be 335 / 450, about 74 %, instead of 75.
        EXPECT_EQ(PageCellText(page, average, unit), QString::number(hand.classAverage));
        EXPECT_EQ(PageCellText(page, rate, unit), QString::number(hand.rate));
        EXPECT_EQ(PageCellText(page, average, total), QString::number(hand.totalReference));
        EXPECT_EQ(PageCellText(page, rate, total), QString::number(hand.totalRate));
        const records::UnitBarData* bar = langBar(page, rate + 1, unit);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->percent, hand.rate);
        EXPECT_EQ(bar->markerPercent, hand.classAverage);
        EXPECT_EQ(bar->colour, classdata::EvaluationMarkColour(hand.mark)) << hand.mark.toStdString();
        saveTestPicture(view.grab().toImage(), kLangSuite,
                        absentAsZero ? u"merged-language-card-absent-zero"_qs : u"merged-language-card-absent-out"_qs);

        auto* markers = screen->itemAs<QComboBox>(minireport::kMarkerCombo);
        ASSERT_NE(markers, nullptr);
        // Item 1 is the expected score, which replaces the class average column and so needs its
        // own column lookup below.
        markers->setCurrentIndex(1);
        screen->notifyCommand(minireport::kMarkerCombo, platform::ui::CBN_SELCHANGE);
        SettleEvents();
        const reports::CReportPage& expected = *view.card()->book()->pageAt(0);
        const int expectedColumn = PageColumnOf(expected, unit - 1, u"期待得点"_qs);
        ASSERT_GE(expectedColumn, 0);
        EXPECT_EQ(PageCellText(expected, expectedColumn, unit), QString::number(hand.expected));
        EXPECT_EQ(PageCellText(expected, expectedColumn, total), QString::number(hand.expected));
        // The marker choice is stored in the class's screen values. Without this step the second
        // pass would open with the expected score and fail the assertion on the marker.
        markers->setCurrentIndex(0);
        screen->notifyCommand(minireport::kMarkerCombo, platform::ui::CBN_SELCHANGE);
    }
}

}  // namespace
}  // namespace tests
