// A unit's expected score is measured against the unit's full marks: once one of its parts has a 期待得点, a blank part
// expects 0 of its own full marks, so the ▼ stands where the printed 期待得点 does (40 of a 100-mark unit is 40 %).
// A unit none of whose parts has one prints "-" and draws no ▼ of its own, but its full marks are the total's as
// the printed 配点 sums them: the total's ▼ is its printed 期待得点 over its printed 配点.
//
// 算数, term 1 (three terms) or first half (two terms):
// - K1: 知識 50 and 思考 50, both 期待得点 blank;
// - K2: 知識 50 expected 40, 思考 50 blank;
// - K3: 技能 50 expected 30;
// - K4, weight 50: 知識 100 expected 75, 思考 50 blank;
// - K5, weight 200: 知識 50 expected 35, 思考 50 expected 35.
// 青木: K1 40 and 30, K2 45 and 35, K3 25, K4 80 and 40, K5 40 and 45.
// The fixture's own 算数 unit U30-1 (50, expected 40) is scored by the class, not by 青木.
// By hand, the unit rows (printed 期待得点 weighted, ▼ before the weight): K1 "-"; K2 40 of 100, 40 %; K3 30 of 50,
// 60 %; K4 "37.5", 75 of 150, 50 %; K5 "140", 70 of 100, 70 %. The total: U30-1's 40 with them, 287.5 of
// 50 + 100 + 100 + 50 + 75 + 200 = 575, 50 % (K1's 100 full marks in it, as the 配点 prints them).
// The chart, each unit's parts of the viewpoint, weighted: 知識 (100 × 40 + 50 × 75 + 200 × 35) / (100 × 50 + 50 × 100
// + 200 × 50) = 73 %; 思考 K5's alone, 70 % (the units whose 思考 is blank expect nothing of it); 技能 60 %.

#include "classcontext/CClassContext.h"
#include "platform/ui/Notifications.h"
#include "records/data/TermViewpointComputation.h"
#include "records/sheets/MiniReportGraphData.h"
#include "records/sheets/UnitBar.h"
#include "records/views/CViewINDUnitTBL.h"
#include "records/views/IndRepMiniReport.h"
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
#include "tests/support/TeacherGradebook.h"

#include <QComboBox>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

namespace tests {
namespace blank_expected {
namespace {

using namespace records::views;

constexpr int kMaths = 30;
constexpr int kKnowledge = 302;
constexpr int kThinking = 303;
constexpr int kSkill = 304;
constexpr int kMiniViewpointFlags = 22;
constexpr int kMiniExpectedMarker = 1;

// The row as a workbook import leaves an empty cell: the element without a value.
QString WithEmptyExpected(QString row) {
    return row.replace(QRegularExpression(u"<期待得点>-?\\d+</期待得点>"_qs), u"<期待得点/>"_qs);
}

FixtureClassOptions blankExpectedClass(int termDivision) {
    FixtureClassOptions o;
    o.termDivision = termDivision;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilScreenRoster();
    o.extraViewpointKindRows = ViewpointKindRow(kKnowledge, u"知識"_qs, kMaths) +
                               ViewpointKindRow(kThinking, u"思考"_qs, kMaths) +
                               ViewpointKindRow(kSkill, u"技能"_qs, kMaths);
    o.extraUnitRows = UnitRow(u"K1"_qs, kMaths, 11, 1, 4) + UnitRow(u"K2"_qs, kMaths, 12, 1, 4) +
                      UnitRow(u"K3"_qs, kMaths, 13, 1, 4) + WithWeight(UnitRow(u"K4"_qs, kMaths, 14, 1, 4), 50) +
                      WithWeight(UnitRow(u"K5"_qs, kMaths, 15, 1, 4), 200);
    const std::array<int, 4> thresholds = {80, 60, 40, 20};
    // Both forms a file holds of a blank: an empty element, and -1.
    o.extraCriteriaRows = WithEmptyExpected(CriteriaRow(u"K1"_qs, kKnowledge, 1, u"知識"_qs, kMaths, 50)) +
                          CriteriaRow(u"K1"_qs, kThinking, 2, u"思考"_qs, kMaths, 50, thresholds, -1) +
                          CriteriaRow(u"K2"_qs, kKnowledge, 1, u"知識"_qs, kMaths, 50, thresholds, 40) +
                          WithEmptyExpected(CriteriaRow(u"K2"_qs, kThinking, 2, u"思考"_qs, kMaths, 50)) +
                          CriteriaRow(u"K3"_qs, kSkill, 1, u"技能"_qs, kMaths, 50, thresholds, 30) +
                          CriteriaRow(u"K4"_qs, kKnowledge, 1, u"知識"_qs, kMaths, 100, thresholds, 75) +
                          WithEmptyExpected(CriteriaRow(u"K4"_qs, kThinking, 2, u"思考"_qs, kMaths, 50)) +
                          CriteriaRow(u"K5"_qs, kKnowledge, 1, u"知識"_qs, kMaths, 50, thresholds, 35) +
                          CriteriaRow(u"K5"_qs, kThinking, 2, u"思考"_qs, kMaths, 50, thresholds, 35);
    const std::vector<int> terms = termDivision == 2 ? std::vector<int>{0, 4, 5} : std::vector<int>{0, 1, 2, 3};
    for (const int term : terms) {
        for (const int viewpoint : {kKnowledge, kThinking, kSkill}) {
            o.termViewpointRows += TermViewpointRow(term, kMaths, viewpoint);
        }
    }
    o.unitScoreRows =
        ScoreRow(0, u"K1"_qs, kKnowledge, 1, 40, kMaths) + ScoreRow(0, u"K1"_qs, kThinking, 2, 30, kMaths) +
        ScoreRow(0, u"K2"_qs, kKnowledge, 1, 45, kMaths) + ScoreRow(0, u"K2"_qs, kThinking, 2, 35, kMaths) +
        ScoreRow(0, u"K3"_qs, kSkill, 1, 25, kMaths) + ScoreRow(0, u"K4"_qs, kKnowledge, 1, 80, kMaths) +
        ScoreRow(0, u"K4"_qs, kThinking, 2, 40, kMaths) + ScoreRow(0, u"K5"_qs, kKnowledge, 1, 40, kMaths) +
        ScoreRow(0, u"K5"_qs, kThinking, 2, 45, kMaths);
    o.extraTables = FixtureTable(store::classxml::kPupilUnitSentence1Table, {}) +
                    FixtureTable(store::classxml::kPupilUnitSentence2Table, {});
    return o;
}

// What a row shows against the expected score: the printed figure ("-" for none) and the bar's ▼.
struct Reference {
    QString printed;
    std::optional<int> marker;
    bool operator==(const Reference&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reference& r) {
    return out << '"' << r.printed.toStdString() << "\" ▼" << (r.marker ? std::to_string(*r.marker) : "none");
}

// The row's cell under the heading (the nearest row above that has it), "-" for a missing figure.
QString PrintedUnder(const reports::CReportPage& page, int row, const QString& heading) {
    for (int above = row - 1; above >= 0; --above) {
        if (const int column = PageColumnOf(page, above, heading); column >= 0) {
            const QString printed = PageCellText(page, column, row).trimmed();
            // The sheet leaves a missing figure's cell empty, the card writes a dash of either width.
            return printed.isEmpty() || printed == u"－"_qs ? u"-"_qs : printed;
        }
    }
    return u"(no column)"_qs;
}

// The row's cell under the heading, and the marker of the row's bar if any.
Reference ReferenceOn(const reports::CReportPage& page, const QString& label, const QString& heading) {
    const int row = PageRowOf(page, label);
    Reference out{u"(no row)"_qs, std::nullopt};
    if (row < 0) {
        return out;
    }
    out.printed = PrintedUnder(page, row, heading);
    for (const auto& cell : page.rows[static_cast<size_t>(row)]) {
        const reports::ReportGraphData* data = cell && cell->object ? cell->object->graphData.get() : nullptr;
        if (const auto* bar = dynamic_cast<const records::UnitBarData*>(data)) {
            out.marker = bar->markerPercent;
        }
    }
    return out;
}

// The card chart's ▼ of a viewpoint, none where it draws none.
std::optional<int> ChartMarker(const reports::CReportPage& page, const QString& viewpoint) {
    for (const auto& row : page.rows) {
        for (const auto& cell : row) {
            const reports::ReportGraphData* data = cell && cell->object ? cell->object->graphData.get() : nullptr;
            // The chart of the pupil's rates carries the markers; the one beside it has none.
            const auto* chart = dynamic_cast<const records::MiniReportGraphData*>(data);
            if (!chart || chart->markerValues.empty()) {
                continue;
            }
            for (int i = 0; i < chart->labels.size(); ++i) {
                const auto at = static_cast<size_t>(i);
                if (chart->labels[i] == viewpoint) {
                    return at < chart->markerValues.size() && chart->markerValues[at] >= 0
                               ? std::optional(chart->markerValues[at])
                               : std::nullopt;
                }
            }
        }
    }
    return std::nullopt;
}

class BlankExpectedScoreTest : public PupilScreenTest {
protected:
    void SetUpClass(int termDivision) {
        SetUpScreen(blankExpectedClass(termDivision), classcontext::kUnitDiagnosisSelection, kMaths);
        classcontext::CClassContext& context = frame->ClassContext();
        for (int selection = 0; selection < classcontext::kSubjectSelectionArrays; ++selection) {
            for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
                context.screen().values.SetSubjectSelected(selection, i, classcontext::kSelectionSubjects[i] == kMaths);
            }
        }
        for (int i = 0; i < kMiniViewpointFlags; ++i) {
            context.screen().values.SetFlag(classcontext::kRowMiniReportViewpoints + i, true);
        }
        records::InstallTermViewpointComputation();
    }
    void TearDown() override {
        PupilScreenTest::TearDown();
        classdata::InstallTermViewpointComputation({});
    }
    void choose(int combo, int index) {
        auto* box = screen->itemAs<QComboBox>(combo);
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(index);
        screen->notifyCommand(combo, platform::ui::CBN_SELCHANGE);
        SettleEvents();
    }
};

// Every part blank, one part blank (at weights 100 and 50), every part set, and the total of them, on the sheet in
// 期待得点 mode and on the card with the 期待得点 marker; then the chart of the same card.
TEST_F(BlankExpectedScoreTest, TheMarkerMeasuresTheExpectedScoreAgainstTheUnitsFullMarks) {
    const struct {
        QString unit;
        Reference expected;
    } units[] = {
        {u"単元K1"_qs, {u"-"_qs, std::nullopt}}, {u"単元K2"_qs, {u"40"_qs, 40}},  {u"単元K3"_qs, {u"30"_qs, 60}},
        {u"単元K4"_qs, {u"37.5"_qs, 50}},        {u"単元K5"_qs, {u"140"_qs, 70}},
    };
    for (const int termDivision : {3, 2}) {
        SCOPED_TRACE(testing::Message() << termDivision << " terms");
        SetUpClass(termDivision);
        {
            auto& sheet = open<CViewINDUnitTBL>(unitdiagnosis::kTemplate);
            ASSERT_TRUE(PressButton(sheet, unitdiagnosis::kNoOpinionRadio));
            ASSERT_TRUE(PressButton(sheet, unitdiagnosis::kExpectedScoreRadio));
            SettleEvents();
            const reports::CReportPage& page = *sheet.report()->book()->pageAt(0);
            for (const auto& u : units) {
                SCOPED_TRACE(u.unit.toStdString() + " on the sheet");
                EXPECT_EQ(ReferenceOn(page, u.unit, u"期待得点"_qs), u.expected);
            }
            EXPECT_EQ(ReferenceOn(page, u"学期平均"_qs, u"期待得点"_qs), (Reference{u"287.5"_qs, 50}));
            // Every row's ▼ where the teacher can check it: printed 期待得点 × 100 / printed 配点, cut.
            for (const QString& label : {u"単元K2"_qs, u"単元K3"_qs, u"単元K4"_qs, u"単元K5"_qs, u"学期平均"_qs}) {
                SCOPED_TRACE(label.toStdString() + " against its 配点");
                const int row = PageRowOf(page, label);
                bool expectedOk = false, fullMarksOk = false;
                const double expected = PrintedUnder(page, row, u"期待得点"_qs).toDouble(&expectedOk);
                const double fullMarks = PrintedUnder(page, row, u"配点"_qs).toDouble(&fullMarksOk);
                ASSERT_TRUE(expectedOk && fullMarksOk && fullMarks > 0);
                EXPECT_EQ(ReferenceOn(page, label, u"期待得点"_qs).marker,
                          static_cast<int>(std::floor(expected * 100 / fullMarks + 1e-9)));
            }
        }
        {
            auto& card = open<IndRepMiniReport>(minireport::kTemplate);
            choose(minireport::kMarkerCombo, kMiniExpectedMarker);
            const reports::CReportPage& page = *card.report()->book()->pageAt(0);
            for (const auto& u : units) {
                SCOPED_TRACE(u.unit.toStdString() + " on the card");
                EXPECT_EQ(ReferenceOn(page, u.unit, u"期待得点"_qs), u.expected);
            }
            EXPECT_EQ(ReferenceOn(page, u"総合到達度"_qs, u"期待得点"_qs).printed, u"287.5"_qs);
            EXPECT_EQ(ChartMarker(page, u"知識"_qs), 73);
            EXPECT_EQ(ChartMarker(page, u"思考"_qs), 70);
            // A viewpoint tested by one unit of one part: the chart's ▼ is that unit's.
            EXPECT_EQ(ChartMarker(page, u"技能"_qs), ReferenceOn(page, u"単元K3"_qs, u"期待得点"_qs).marker);
            EXPECT_EQ(ChartMarker(page, u"技能"_qs), 60);
        }
        TearDown();
    }
}

// 国語 with 言語 merged, one unit L1 in the term, weight 100: 漢字 20 marks and 言葉 30, each with or without a
// 期待得点. 言語 is stored as the unit settings grid stores the pair: the 満点 of both halves, the 期待得点 of those
// that have one (blank when neither has). The 言語 axis of the card's chart marks what the unit's bar marks: the
// halves' expected score, a blank half 0, over both halves' full marks.
constexpr int kJapanese = 10;
constexpr int kLanguage = 105;
constexpr int kKanji = 151;
constexpr int kWords = 152;

constexpr int kBlank = -1;

QString LanguageCriteriaRow(int viewpoint, int rank, const QString& name, int fullMarks, int expected) {
    const QString row = CriteriaRow(u"L1"_qs, viewpoint, rank, name, kJapanese, fullMarks, {80, 60, 40, 20}, expected);
    return expected == kBlank ? WithEmptyExpected(row) : row;
}

FixtureClassOptions languageClass(int termDivision, int kanjiExpected, int wordsExpected) {
    FixtureClassOptions o;
    o.termDivision = termDivision;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilScreenRoster();
    o.extraViewpointKindRows = ViewpointKindRow(kLanguage, u"言語"_qs, kJapanese) +
                               ViewpointKindRow(kKanji, u"漢字"_qs, kJapanese) +
                               ViewpointKindRow(kWords, u"言葉"_qs, kJapanese);
    o.extraUnitRows = UnitRow(u"L1"_qs, kJapanese, 11, 1, 4);
    const int stored = kanjiExpected == kBlank && wordsExpected == kBlank
                           ? kBlank
                           : std::max(kanjiExpected, 0) + std::max(wordsExpected, 0);
    o.extraCriteriaRows = LanguageCriteriaRow(kLanguage, 1, u"言語"_qs, 50, stored) +
                          LanguageCriteriaRow(kKanji, 2, u"漢字"_qs, 20, kanjiExpected) +
                          LanguageCriteriaRow(kWords, 3, u"言葉"_qs, 30, wordsExpected);
    const std::vector<int> terms = termDivision == 2 ? std::vector<int>{0, 4, 5} : std::vector<int>{0, 1, 2, 3};
    for (const int term : terms) {
        for (const int viewpoint : {kLanguage, kKanji, kWords}) {
            o.termViewpointRows += TermViewpointRow(term, kJapanese, viewpoint);
        }
    }
    o.unitScoreRows = ScoreRow(0, u"L1"_qs, kKanji, 2, 15, kJapanese) +
                      ScoreRow(0, u"L1"_qs, kWords, 3, 20, kJapanese) +
                      ScoreRow(0, u"L1"_qs, kLanguage, 1, 35, kJapanese);
    o.extraTables = FixtureTable(store::classxml::kPupilUnitSentence1Table, {}) +
                    FixtureTable(store::classxml::kPupilUnitSentence2Table, {});
    return o;
}

class LanguageExpectedScoreTest : public BlankExpectedScoreTest {
protected:
    void SetUpLanguageClass(int termDivision, int kanjiExpected, int wordsExpected) {
        SetUpScreen(languageClass(termDivision, kanjiExpected, wordsExpected), classcontext::kUnitDiagnosisSelection,
                    kJapanese);
        classcontext::CClassContext& context = frame->ClassContext();
        for (int selection = 0; selection < classcontext::kSubjectSelectionArrays; ++selection) {
            for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
                context.screen().values.SetSubjectSelected(selection, i,
                                                           classcontext::kSelectionSubjects[i] == kJapanese);
            }
        }
        for (int i = 0; i < kMiniViewpointFlags; ++i) {
            context.screen().values.SetFlag(classcontext::kRowMiniReportViewpoints + i, true);
        }
        records::InstallTermViewpointComputation();
        context.applicationState().languageAndKanji = true;
    }
};

// One half blank (either), both halves with an expected score, both blank; on the card of three terms and of two
// halves, and on the radar card of the same pupil.
TEST_F(LanguageExpectedScoreTest, TheLanguageAxisMarksWhatTheUnitsBarMarks) {
    const struct {
        const char* name;
        int kanji, words;  // 期待得点, kBlank for none
        Reference unit;    // the unit row: printed 期待得点 and the bar's ▼, the 言語 axis's ▼ the same
    } cases[] = {
        {"言葉 blank: 10 of 50", 10, kBlank, {u"10"_qs, 20}},
        {"漢字 blank: 12 of 50", kBlank, 12, {u"12"_qs, 24}},
        {"both: 10 + 15 of 50", 10, 15, {u"25"_qs, 50}},
        {"neither: nothing to mark", kBlank, kBlank, {u"-"_qs, std::nullopt}},
    };
    constexpr int kRadarCard = 2;
    for (const auto& c : cases) {
        for (const int termDivision : {3, 2}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << termDivision << " terms");
            SetUpLanguageClass(termDivision, c.kanji, c.words);
            {
                auto& card = open<IndRepMiniReport>(minireport::kTemplate);
                choose(minireport::kMarkerCombo, kMiniExpectedMarker);
                const reports::CReportPage& page = *card.report()->book()->pageAt(0);
                EXPECT_EQ(ReferenceOn(page, u"単元L1"_qs, u"期待得点"_qs), c.unit);
                EXPECT_EQ(ChartMarker(page, u"言語"_qs), c.unit.marker);
                choose(minireport::kMaterialCombo, kRadarCard);
                EXPECT_EQ(ChartMarker(*card.report()->book()->pageAt(0), u"言語"_qs), c.unit.marker) << "radar card";
            }
            TearDown();
        }
    }
}

// The chart's ▼ counts the units and parts the card counts. 算数 and 国語 (言語 of the halves) in the first term:
// - E1: 知識 50 expected 40, 思考 50 expected 30; E2, weight 50: 知識 20 expected 15, 技能 30 expected 21;
//   EU: 知識 50 expected 10, 思考 50 expected 45;
// - L1: 言語 50 (22 stored), 漢字 20 expected 10, 言葉 30 expected 12; LU: 言語 50 (40), 漢字 20/16, 言葉 30/24.
// 青木 has a score in every part. By hand, every unit counted: 知識 (4000 + 750 + 1000) / (5000 + 1000 + 5000) = 52,
// 思考 75, 技能 70, 言語 62, 漢字 65, 言葉 60. EU and LU unchecked once their scores are in: 知識 4750 / 6000 = 79,
// 思考 60, 言語 44, 漢字 50, 言葉 40. E1's 知識 and L1's 漢字 stored a second time (expecting 10 and 2): the first
// row is the part, as on the unit rows, so the figures of every unit counted stand.
enum class Counting { AllUsed, UncheckedAfterScores, PartStoredTwice };

QString Unused(QString unitRow) {
    return unitRow.replace(u"使用フラグ=\"1\""_qs, u"使用フラグ=\"0\""_qs)
        .replace(u"<使用フラグ>1</使用フラグ>"_qs, u"<使用フラグ>0</使用フラグ>"_qs);
}

FixtureClassOptions countingClass(int termDivision, Counting counting) {
    FixtureClassOptions o;
    o.termDivision = termDivision;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilScreenRoster();
    o.extraViewpointKindRows =
        ViewpointKindRow(kKnowledge, u"知識"_qs, kMaths) + ViewpointKindRow(kThinking, u"思考"_qs, kMaths) +
        ViewpointKindRow(kSkill, u"技能"_qs, kMaths) + ViewpointKindRow(kLanguage, u"言語"_qs, kJapanese) +
        ViewpointKindRow(kKanji, u"漢字"_qs, kJapanese) + ViewpointKindRow(kWords, u"言葉"_qs, kJapanese);
    const auto unitRow = [&](const QString& code, int subject, int order) {
        const QString row = UnitRow(code, subject, order, 1, 4);
        return counting == Counting::UncheckedAfterScores && code.endsWith(u'U') ? Unused(row) : row;
    };
    o.extraUnitRows = unitRow(u"E1"_qs, kMaths, 11) + WithWeight(unitRow(u"E2"_qs, kMaths, 12), 50) +
                      unitRow(u"EU"_qs, kMaths, 13) + unitRow(u"L1"_qs, kJapanese, 11) +
                      unitRow(u"LU"_qs, kJapanese, 12);
    const std::array<int, 4> t = {80, 60, 40, 20};
    o.extraCriteriaRows = CriteriaRow(u"E1"_qs, kKnowledge, 1, u"知識"_qs, kMaths, 50, t, 40) +
                          CriteriaRow(u"E1"_qs, kThinking, 2, u"思考"_qs, kMaths, 50, t, 30) +
                          CriteriaRow(u"E2"_qs, kKnowledge, 1, u"知識"_qs, kMaths, 20, t, 15) +
                          CriteriaRow(u"E2"_qs, kSkill, 2, u"技能"_qs, kMaths, 30, t, 21) +
                          CriteriaRow(u"EU"_qs, kKnowledge, 1, u"知識"_qs, kMaths, 50, t, 10) +
                          CriteriaRow(u"EU"_qs, kThinking, 2, u"思考"_qs, kMaths, 50, t, 45) +
                          CriteriaRow(u"L1"_qs, kLanguage, 1, u"言語"_qs, kJapanese, 50, t, 22) +
                          CriteriaRow(u"L1"_qs, kKanji, 2, u"漢字"_qs, kJapanese, 20, t, 10) +
                          CriteriaRow(u"L1"_qs, kWords, 3, u"言葉"_qs, kJapanese, 30, t, 12) +
                          CriteriaRow(u"LU"_qs, kLanguage, 1, u"言語"_qs, kJapanese, 50, t, 40) +
                          CriteriaRow(u"LU"_qs, kKanji, 2, u"漢字"_qs, kJapanese, 20, t, 16) +
                          CriteriaRow(u"LU"_qs, kWords, 3, u"言葉"_qs, kJapanese, 30, t, 24);
    if (counting == Counting::PartStoredTwice) {
        o.extraCriteriaRows += CriteriaRow(u"E1"_qs, kKnowledge, 1, u"知識"_qs, kMaths, 50, t, 10) +
                               CriteriaRow(u"L1"_qs, kKanji, 2, u"漢字"_qs, kJapanese, 20, t, 2);
    }
    const std::vector<int> terms = termDivision == 2 ? std::vector<int>{0, 4, 5} : std::vector<int>{0, 1, 2, 3};
    for (const int term : terms) {
        for (const int viewpoint : {kKnowledge, kThinking, kSkill}) {
            o.termViewpointRows += TermViewpointRow(term, kMaths, viewpoint);
        }
        for (const int viewpoint : {kLanguage, kKanji, kWords}) {
            o.termViewpointRows += TermViewpointRow(term, kJapanese, viewpoint);
        }
    }
    o.unitScoreRows =
        ScoreRow(0, u"E1"_qs, kKnowledge, 1, 45, kMaths) + ScoreRow(0, u"E1"_qs, kThinking, 2, 35, kMaths) +
        ScoreRow(0, u"E2"_qs, kKnowledge, 1, 18, kMaths) + ScoreRow(0, u"E2"_qs, kSkill, 2, 24, kMaths) +
        ScoreRow(0, u"EU"_qs, kKnowledge, 1, 5, kMaths) + ScoreRow(0, u"EU"_qs, kThinking, 2, 40, kMaths) +
        ScoreRow(0, u"L1"_qs, kLanguage, 1, 35, kJapanese) + ScoreRow(0, u"L1"_qs, kKanji, 2, 15, kJapanese) +
        ScoreRow(0, u"L1"_qs, kWords, 3, 20, kJapanese) + ScoreRow(0, u"LU"_qs, kLanguage, 1, 40, kJapanese) +
        ScoreRow(0, u"LU"_qs, kKanji, 2, 18, kJapanese) + ScoreRow(0, u"LU"_qs, kWords, 3, 22, kJapanese);
    o.extraTables = FixtureTable(store::classxml::kPupilUnitSentence1Table, {}) +
                    FixtureTable(store::classxml::kPupilUnitSentence2Table, {});
    return o;
}

class CountedExpectedMarkerTest : public BlankExpectedScoreTest {
protected:
    void SetUpCountingClass(int termDivision, Counting counting, bool languageMerged) {
        SetUpScreen(countingClass(termDivision, counting), classcontext::kUnitDiagnosisSelection, kMaths);
        classcontext::CClassContext& context = frame->ClassContext();
        for (int selection = 0; selection < classcontext::kSubjectSelectionArrays; ++selection) {
            for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
                const int subject = classcontext::kSelectionSubjects[i];
                context.screen().values.SetSubjectSelected(selection, i, subject == kMaths || subject == kJapanese);
            }
        }
        for (int i = 0; i < kMiniViewpointFlags; ++i) {
            context.screen().values.SetFlag(classcontext::kRowMiniReportViewpoints + i, true);
        }
        records::InstallTermViewpointComputation();
        context.applicationState().languageAndKanji = languageMerged;
    }
};

// {every unit used, a unit unchecked after its scores were entered, a part stored twice} × {言語 merged, apart} on
// each material of the card: each viewpoint's ▼ is the second computation's, over the units the card lists.
TEST_F(CountedExpectedMarkerTest, TheChartsMarkerCountsTheUnitsAndPartsTheCardCounts) {
    const struct {
        const char* name;
        Counting counting;
        int knowledge, language;  // by hand, the two axes the cases move
    } cases[] = {
        {"every unit used", Counting::AllUsed, 52, 62},
        {"EU and LU unchecked after their scores", Counting::UncheckedAfterScores, 79, 44},
        {"E1 知識 and L1 漢字 stored twice", Counting::PartStoredTwice, 52, 62},
    };
    const struct {
        int subject;
        int viewpoint;
        QString label;
    } axes[] = {
        {kMaths, kKnowledge, u"知識"_qs},   {kMaths, kThinking, u"思考"_qs}, {kMaths, kSkill, u"技能"_qs},
        {kJapanese, kLanguage, u"言語"_qs}, {kJapanese, kKanji, u"漢字"_qs}, {kJapanese, kWords, u"言葉"_qs},
    };
    for (const auto& c : cases) {
        for (const int termDivision : {3, 2}) {
            for (const bool merged : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", " << termDivision << " terms, 言語 " << (merged ? "merged" : "apart"));
                SetUpCountingClass(termDivision, c.counting, merged);
                const TeacherGradebook hand(classArchive);
                const int term = termDivision == 3 ? 1 : 4;
                EXPECT_EQ(hand.expectedRate(kMaths, term, kKnowledge), c.knowledge);
                EXPECT_EQ(hand.expectedRate(kJapanese, term, kLanguage), c.language);
                auto& card = open<IndRepMiniReport>(minireport::kTemplate);
                choose(minireport::kMarkerCombo, kMiniExpectedMarker);
                for (int material = 0; material < 4; ++material) {
                    SCOPED_TRACE(testing::Message() << "material " << material);
                    choose(minireport::kMaterialCombo, material);
                    const reports::CReportPage& page = *card.report()->book()->pageAt(0);
                    for (const auto& a : axes) {
                        // 言語 merged shows no halves, apart no 言語.
                        if ((a.viewpoint == kLanguage) != merged && a.subject == kJapanese) {
                            continue;
                        }
                        SCOPED_TRACE(a.label.toStdString());
                        EXPECT_EQ(ChartMarker(page, a.label), hand.expectedRate(a.subject, term, a.viewpoint));
                    }
                    if (material < 2) {
                        // The unit rows are the units the ▼ counts.
                        for (const QString& unit : {u"EU"_qs, u"LU"_qs}) {
                            EXPECT_EQ(PageRowOf(page, u"単元"_qs + unit) >= 0, hand.unit(unit)->counts())
                                << unit.toStdString();
                        }
                    }
                }
                TearDown();
            }
        }
    }
}

}  // namespace
}  // namespace blank_expected
}  // namespace tests
