// The viewpoint diagnosis screen on the program's frame: one term and the whole year, the radar charts' data, the
// class averages, a subject of more than six viewpoints, the marks of stored records, and the range printed.
//
// 算数: the attitude viewpoint 関意態 and seven more (知識 first); unit K1 of term 1, 知識 out
// of 50: 青木 scored 40 (80 %), 上田 25 (50 %).

#include "app/CMainView.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "records/data/CDbTermEndPointEval.h"
#include "records/sheets/CReportIndPersonalPoint.h"
#include "records/sheets/ViewpointRadar.h"
#include "records/views/CViewINDVPointTBL.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/ViewpointDiagnosisIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "sentences/screens/CRepPointSentenceDlg.h"
#include "sentences/screens/PointSentenceEditorIds.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/views/PupilRecordClass.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace records::views;

constexpr int kViewpointDiagnosisScreenMaths = 30;
const QString kViewpointDiagnosisScreenSuite = u"records_views"_qs;
const QString kPointUnitK1 = u"K1"_qs;
const QStringList kExtraViewpoints = {u"知識"_qs, u"技能"_qs, u"考え方"_qs, u"表現"_qs,
                                      u"計算"_qs, u"図形"_qs, u"資料"_qs};

FixtureClassOptions viewpointClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilScreenRoster();
    o.extraUnitRows = UnitRow(kPointUnitK1, kViewpointDiagnosisScreenMaths, 11, 1, 4);
    o.extraCriteriaRows = CriteriaRow(kPointUnitK1, 302, 1, u"知識"_qs, kViewpointDiagnosisScreenMaths, 50);
    for (int i = 0; i < kExtraViewpoints.size(); ++i) {
        o.extraViewpointKindRows += ViewpointKindRow(302 + i, kExtraViewpoints[i], kViewpointDiagnosisScreenMaths);
    }
    o.termViewpointRows = TermViewpointRow(1, kViewpointDiagnosisScreenMaths, 302) +
                          TermViewpointRow(0, kViewpointDiagnosisScreenMaths, 302);
    o.unitScoreRows = ScoreRow(0, kPointUnitK1, 302, 1, 40, kViewpointDiagnosisScreenMaths) +
                      ScoreRow(2, kPointUnitK1, 302, 1, 25, kViewpointDiagnosisScreenMaths);
    // Where the opinion editor saves.
    o.extraTables = FixtureTable(u"個別期末所見文1例"_qs, {});
    return o;
}

// The graph cells of a page: their ids and data.
std::vector<const reports::CReportCellObject*> graphs(const reports::CReportPage& page) {
    std::vector<const reports::CReportCellObject*> found;
    for (const auto& row : page.rows) {
        for (const auto& cell : row) {
            if (cell && cell->object && cell->object->graphData) {
                found.push_back(cell->object.get());
            }
        }
    }
    return found;
}

const reports::CReportCell* cellAt(const reports::CReportPage& page, int column, int row) {
    return page.cellAt(column, row);
}

class ViewpointDiagnosisScreenTest : public PupilScreenTest {
protected:
    void SetUp() override {
        SetUpScreen(viewpointClass(), classcontext::kViewpointDiagnosisSelection, kViewpointDiagnosisScreenMaths);
        // One term, the class averages drawn, the attitude viewpoint hidden.
        classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
        values.SetNumber(classcontext::kRowIndividualPointPeriod, 1);
        values.SetFlag(classcontext::kRowViewpointDiagnosisAverages, true);
        values.SetFlag(classcontext::kRowViewpointDiagnosisAttitude, false);
    }
    const reports::CReportPage& shownPage(CViewINDVPointTBL& view) {
        return *view.report()->book()->pageAt(view.shownNumber() - 1);
    }
};

TEST_F(ViewpointDiagnosisScreenTest, OneTermAndTheWholeYearShowMarksRatesAndCharts) {
    CViewINDVPointTBL& view = open<CViewINDVPointTBL>(viewpointdiagnosis::kTemplate);
    ASSERT_FALSE(view.wholeYear());
    const reports::CReportPage& term = shownPage(view);
    const QStringList shown = texts(term);
    for (const QString& text : {u"観点別個人診断表"_qs, u"＜1学期＞"_qs, u"3年1組1番 青木"_qs, u"知識"_qs, u"80"_qs,
                                u"A"_qs, u"学習の様子（観点別）"_qs}) {
        EXPECT_TRUE(shown.contains(text)) << text.toStdString() << ": " << shown.join(u'|').toStdString();
    }
    // Eight viewpoints: the block grows past its six rows, the last on the ninth row of the subject.
    const reports::CReportCell* last = cellAt(term, 3, 5 + 8);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text, kExtraViewpoints.back());

    // One chart and the legend; the hidden attitude viewpoint is no axis.
    std::vector<const reports::CReportCellObject*> charts = graphs(term);
    ASSERT_EQ(charts.size(), 2u);
    const auto* chart = dynamic_cast<const records::ViewpointRadarData*>(charts[0]->graphData.get());
    const auto* legend = dynamic_cast<const records::ViewpointRadarLegend*>(charts[1]->graphData.get());
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(charts[1]->graphId, -1);
    EXPECT_EQ(chart->axes, kExtraViewpoints);
    EXPECT_EQ(chart->pupil.front(), 80);
    EXPECT_TRUE(legend->classAverageShown);
    EXPECT_EQ(view.report()->book()->orientation, reports::kPortrait);
    saveTestPicture(view.grab().toImage(), kViewpointDiagnosisScreenSuite, u"viewpoint-diagnosis-term"_qs);

    // The class averages off: the charts draw the pupil alone.
    ASSERT_TRUE(PressButton(view, viewpointdiagnosis::kClassAverageCheck));
    charts = graphs(shownPage(view));
    chart = dynamic_cast<const records::ViewpointRadarData*>(charts[0]->graphData.get());
    EXPECT_EQ(chart->classAverage, std::vector<int>(kExtraViewpoints.size(), 0));
    EXPECT_FALSE(dynamic_cast<const records::ViewpointRadarLegend*>(charts[1]->graphData.get())->classAverageShown);
    EXPECT_FALSE(frame->ClassContext().screen().values.Flag(classcontext::kRowViewpointDiagnosisAverages));

    // The whole year: landscape, a chart per term and one for the year, the block as tall as its viewpoints.
    ASSERT_TRUE(PressButton(view, viewpointdiagnosis::kWholeYearRadio));
    ASSERT_TRUE(view.wholeYear());
    const reports::CReportPage& year = shownPage(view);
    EXPECT_EQ(graphs(year).size(), 4u + 1u);
    EXPECT_EQ(view.report()->book()->orientation, reports::kLandscape);
    EXPECT_TRUE(texts(year).contains(u"観点別到達度レーダーチャート"_qs));
    const reports::CReportCell* lastYear = cellAt(year, 1, 6 + 7);
    ASSERT_NE(lastYear, nullptr);
    EXPECT_EQ(lastYear->text, kExtraViewpoints.back());
    EXPECT_EQ(frame->ClassContext().screen().values.Number(classcontext::kRowIndividualPointPeriod), 0);
    saveTestPicture(view.grab().toImage(), kViewpointDiagnosisScreenSuite, u"viewpoint-diagnosis-year"_qs);
}

// The opinion editor works on the period the sheet shows: the year (期コード 0) while 年間 is chosen, else the term.
TEST_F(ViewpointDiagnosisScreenTest, TheOpinionEditorOpensOnTheShownPeriod) {
    ASSERT_TRUE(frame->ClassContext().SelectSubject(kViewpointDiagnosisScreenMaths));
    CViewINDVPointTBL& view = open<CViewINDVPointTBL>(viewpointdiagnosis::kTemplate);
    ASSERT_TRUE(view.item(viewpointdiagnosis::kOpinionEditButton)->isEnabled());
    struct Opened {
        int pupil = -1;
        int term = -1;
        int subject = -1;
        QString period;
    };
    const auto openEditor = [&] {
        Opened opened;
        ScriptedDialogs dialogs;
        dialogs.answer(viewpointdiagnosis::kOpinionEditor, [&](platform::ui::Dialog& dialog) {
            auto* editor = dynamic_cast<sentences::screens::CRepPointSentenceDlg*>(&dialog);
            EXPECT_NE(editor, nullptr);
            if (editor) {
                const auto* periods = editor->itemAs<QComboBox>(sentences::screens::pointeditor::kPeriodCombo);
                opened = {editor->currentPupilId(), editor->termCode(), editor->subjectCode(),
                          periods ? periods->currentText() : QString()};
            }
            return 1;
        });
        EXPECT_TRUE(PressButton(view, viewpointdiagnosis::kOpinionEditButton));
        EXPECT_EQ(dialogs.shown(), std::vector<int>{viewpointdiagnosis::kOpinionEditor});
        return opened;
    };

    ASSERT_TRUE(PressButton(view, viewpointdiagnosis::kWholeYearRadio));
    ASSERT_TRUE(view.wholeYear());
    const Opened year = openEditor();
    EXPECT_EQ(year.pupil, 0);
    EXPECT_EQ(year.term, 0) << "the year's opinions, not the current term's";
    EXPECT_EQ(year.subject, kViewpointDiagnosisScreenMaths);

    ASSERT_TRUE(PressButton(view, viewpointdiagnosis::kTermRadio));
    const Opened term = openEditor();
    EXPECT_EQ(term.term, 1);
    EXPECT_EQ(term.period, frame->ClassContext().screen().termSelection.front().termName);
}

// What the screen loaded stays until the opinion editor saves: a sentence stored meanwhile shows after a save in
// the editor, not after the editor was closed unsaved.
TEST_F(ViewpointDiagnosisScreenTest, OpinionsAreReadAgainOnlyAfterTheEditorSaved) {
    ASSERT_TRUE(frame->ClassContext().SelectSubject(kViewpointDiagnosisScreenMaths));
    // 算数 back from the computer it was taken out to: its opinions can be saved here.
    for (classcontext::_stTakeOutState& state : frame->ClassContext().takeOutStates()) {
        state.outside = false;
    }
    CViewINDVPointTBL& view = open<CViewINDVPointTBL>(viewpointdiagnosis::kTemplate);
    const QString sentence = u"図を使って筋道を立てて考えています。"_qs;
    ASSERT_FALSE(texts(shownPage(view)).contains(sentence));
    records::_stTermEndPointRecord stored;
    stored.pupilId = 0;
    stored.viewpointCode = 302;
    stored.termCode = 1;
    stored.opinion = sentence;
    records::CDbTermEndPointEval eval(&frame->ClassContext());
    ASSERT_TRUE(eval.SaveOpinions({stored}).saved);

    const struct {
        const char* name;
        int button;
        bool shown;
    } cases[] = {
        {"closed unsaved", sentences::screens::pointeditor::kCancelButton, false},
        {"saved", sentences::screens::pointeditor::kSaveAndCloseButton, true},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        dialogs.answer(viewpointdiagnosis::kOpinionEditor, [&](platform::ui::Dialog& editor) {
            EXPECT_TRUE(PressButton(editor, c.button)) << c.name;
            return editor.result();
        });
        ASSERT_TRUE(PressButton(view, viewpointdiagnosis::kOpinionEditButton)) << c.name;
        ASSERT_EQ(dialogs.shown(), std::vector<int>{viewpointdiagnosis::kOpinionEditor}) << c.name;
        EXPECT_EQ(texts(shownPage(view)).contains(sentence), c.shown) << c.name;
    }
}

TEST_F(ViewpointDiagnosisScreenTest, WithoutSubjectsThePageHasHeadingsOnly) {
    CViewINDVPointTBL& view = open<CViewINDVPointTBL>(viewpointdiagnosis::kTemplate);
    ASSERT_TRUE(PressButton(view, kSubjectCheckIds[2]));  // 算数 off
    const reports::CReportPage& page = shownPage(view);
    EXPECT_TRUE(graphs(page).empty());
    EXPECT_TRUE(texts(page).contains(u"観点別個人診断表"_qs));
    EXPECT_FALSE(texts(page).contains(u"知識"_qs));
}

TEST(ViewpointMarks, StoredRecordsAreMarkedOnTheClassLadder) {
    struct Case {
        bool stored;
        QString mark;
        int rate;
        std::array<int, 4> thresholds;
        bool threeLevels;
        QString expected;
        bool attitude = false;
    };
    const std::vector<Case> cases = {
        {false, u"B"_qs, 95, {80, 60, 40, 20}, false, u"B"_qs},  // a computed record keeps its mark
        {true, u"C"_qs, 70, {80, 60, 40, 20}, false, u"B"_qs},
        {true, QString(), 10, {80, 60, 40, 20}, false, u"E"_qs},
        {true, QString(), 10, {80, 60, 40, 20}, true, u"C"_qs},  // three levels stop at C
        {true, QString(), -1, {80, 60, 40, 20}, false, QString()},
        {true, QString(), 90, {-1, -1, -1, -1}, false, QString()},  // no threshold row: no mark
        {false, u"-"_qs, 50, {80, 60, 40, 20}, false, QString()},
        // The attitude rate is the mean of the numeric marks; the mark comes from the letters.
        {true, u"E"_qs, 44, {80, 65, 50, 40}, false, u"E"_qs, true},
        {true, u"A"_qs, 68, {80, 65, 50, 40}, false, u"A"_qs, true},
    };
    for (const Case& c : cases) {
        records::_stTermEndPointRecord record;
        record.stored = c.stored;
        record.mark = c.mark;
        record.thresholdA = c.thresholds[0];
        record.thresholdB = c.thresholds[1];
        record.thresholdC = c.thresholds[2];
        record.thresholdD = c.thresholds[3];
        EXPECT_EQ(records::ViewpointMarkOf(record, c.rate, c.threeLevels, c.attitude), c.expected) << c.rate;
    }
}

// A class of five levels: 算数's attitude in term 1 from the units A1 and A2, whose attitude rows turn the letters into
// points (A 100, B 60, C 40, D 20, E 10). Term-end thresholds of 関意態: 80, 65, 50, 40.
//   青木 (1): D and E, numeric 45 and 43; 上田 (3): A and B, numeric 70 and 66.
constexpr std::array<int, 4> kAttitudeUnitThresholds = {80, 60, 40, 20};
constexpr std::array<int, 4> kAttitudeTermThresholds = {80, 65, 50, 40};
struct AttitudeMarks {
    int pupilId;
    int number;
    std::array<const char16_t*, 2> letters;
    std::array<int, 2> numbers;
};
const std::array<AttitudeMarks, 2> kAttitudePupils{{{0, 1, {u"D", u"E"}, {45, 43}}, {2, 3, {u"A", u"B"}, {70, 66}}}};

FixtureClassOptions diagnosisAttitudeClass() {
    FixtureClassOptions o;
    o.evaluationLevels = 5;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilScreenRoster();
    const QStringList units = {u"A1"_qs, u"A2"_qs};
    for (int i = 0; i < units.size(); ++i) {
        o.extraUnitRows += UnitRow(units[i], kViewpointDiagnosisScreenMaths, 21 + i, 1, 4);
        o.extraCriteriaRows +=
            CriteriaRow(units[i], 301, 1, u"関意態"_qs, kViewpointDiagnosisScreenMaths, 100, kAttitudeUnitThresholds);
    }
    for (const int term : {0, 1}) {
        o.termViewpointRows += TermViewpointRow(term, kViewpointDiagnosisScreenMaths, 301, kAttitudeTermThresholds);
    }
    for (const AttitudeMarks& pupil : kAttitudePupils) {
        for (int i = 0; i < units.size(); ++i) {
            AttitudeOverall row;
            row.pupilId = pupil.pupilId;
            row.unitCode = units[i];
            row.mark = QString::fromUtf16(pupil.letters[static_cast<size_t>(i)]);
            row.number = pupil.numbers[static_cast<size_t>(i)];
            row.markEntered = row.numberEntered = true;
            o.overallRows += AttitudeOverallRow(row);
        }
    }
    o.extraTables = FixtureTable(u"個別期末所見文1例"_qs, {});
    return o;
}

// The term's attitude rate and mark worked out from the rules of the term-end evaluation: the rate is the mean of
// the numeric marks, the mark that of the letters' points, each against the term-end thresholds.
std::pair<int, QString> handAttitude(const AttitudeMarks& pupil) {
    const auto points = [](const char16_t* letter) {
        const QString l = QString::fromUtf16(letter);
        return l == u"A"_qs   ? 100
               : l == u"B"_qs ? kAttitudeUnitThresholds[1]
               : l == u"C"_qs ? kAttitudeUnitThresholds[2]
               : l == u"D"_qs ? kAttitudeUnitThresholds[3]
                              : kAttitudeUnitThresholds[3] / 2;
    };
    // The rate printed beside the mark is the one the mark is earned by: the mean of the letters' values (the units'
    // 数値総評価 play no part).
    const int rate = (points(pupil.letters[0]) + points(pupil.letters[1])) * 100 / 200;
    const std::array<QString, 4> letters = {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs};
    for (size_t i = 0; i < letters.size(); ++i) {
        if (rate >= kAttitudeTermThresholds[i]) {
            return {rate, letters[i]};
        }
    }
    return {rate, u"E"_qs};
}

class AttitudeMarkScreenTest : public PupilScreenTest {
protected:
    void SetUp() override {
        SetUpScreen(diagnosisAttitudeClass(), classcontext::kViewpointDiagnosisSelection,
                    kViewpointDiagnosisScreenMaths);
        classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
        values.SetNumber(classcontext::kRowIndividualPointPeriod, 1);
        values.SetFlag(classcontext::kRowViewpointDiagnosisAttitude, true);
        ASSERT_TRUE(frame->ClassContext().SelectSubject(kViewpointDiagnosisScreenMaths));
        // 算数 back from the computer it was taken out to: its opinions can be saved here.
        for (classcontext::_stTakeOutState& state : frame->ClassContext().takeOutStates()) {
            state.outside = false;
        }
    }
    const reports::CReportPage& shownPage(CViewINDVPointTBL& view) {
        return *view.report()->book()->pageAt(view.shownNumber() - 1);
    }
    // The rate and the mark of the 関意態 row.
    static std::pair<QString, QString> attitudeRow(const reports::CReportPage& page) {
        for (int row = 0; row < static_cast<int>(page.rows.size()); ++row) {
            const reports::CReportCell* name = page.cellAt(3, row);
            if (name && name->text == u"関意態"_qs) {
                const reports::CReportCell* rate = page.cellAt(4, row);
                const reports::CReportCell* mark = page.cellAt(5, row);
                return {rate ? rate->text : QString(), mark ? mark->text : QString()};
            }
        }
        return {};
    }
};

// Applying the opinion editor unchanged stores the pupil's sentences; the attitude mark stays that of the letters,
// as 学習の記録 prints it, beside the rate it is earned by.
TEST_F(AttitudeMarkScreenTest, AStoredSentenceKeepsTheAttitudeMark) {
    CViewINDVPointTBL& view = open<CViewINDVPointTBL>(viewpointdiagnosis::kTemplate);
    ASSERT_FALSE(view.wholeYear());
    for (const AttitudeMarks& pupil : kAttitudePupils) {
        SCOPED_TRACE(pupil.number);
        const auto [rate, mark] = handAttitude(pupil);
        view.selector().numberEdit().setText(QString::number(pupil.number));
        QTest::keyClick(&view.selector().numberEdit(), Qt::Key_Return);
        ASSERT_EQ(view.shownNumber(), pupil.number);
        EXPECT_EQ(attitudeRow(shownPage(view)), std::pair(QString::number(rate), mark)) << "before the editor";

        ScriptedDialogs dialogs;
        dialogs.answer(viewpointdiagnosis::kOpinionEditor, [&](platform::ui::Dialog& editor) {
            EXPECT_TRUE(PressButton(editor, sentences::screens::pointeditor::kApplyButton));
            EXPECT_TRUE(PressButton(editor, sentences::screens::pointeditor::kCancelButton));
            return editor.result();
        });
        ASSERT_TRUE(PressButton(view, viewpointdiagnosis::kOpinionEditButton));
        ASSERT_EQ(dialogs.shown(), std::vector<int>{viewpointdiagnosis::kOpinionEditor});
        const QStringList stored = ClassTableRows(classArchive, u"個別期末所見文1例"_qs,
                                                  u"[@児童管理番号=\"%1\"][@観点コード=\"301\"]"_qs.arg(pupil.pupilId));
        EXPECT_EQ(stored.size(), 1) << "the editor stored the attitude row";

        EXPECT_EQ(attitudeRow(shownPage(view)), std::pair(QString::number(rate), mark)) << "after the editor";
    }
    saveTestPicture(view.grab().toImage(), kViewpointDiagnosisScreenSuite, u"viewpoint-diagnosis-attitude"_qs);
}

TEST_F(ViewpointDiagnosisScreenTest, ThePreviewPrintsTheRangesPupils) {
    CViewINDVPointTBL& view = open<CViewINDVPointTBL>(viewpointdiagnosis::kTemplate);
    ASSERT_TRUE(PressButton(view, records::views::kRangeRadio));
    typeAndLeave(records::views::kFromEdit, u"2"_qs);
    typeAndLeave(records::views::kToEdit, u"3"_qs);
    ASSERT_TRUE(PressButton(view, records::views::kPreviewButton));
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
    view.hide();
    saveTestPicture(frame->grab().toImage(), kViewpointDiagnosisScreenSuite, u"viewpoint-diagnosis-preview"_qs);
    preview->OnPrint();
    preview->OnClose();
    SettleEvents();
    ASSERT_EQ(printers.jobFiles().size(), 1u);
    const QString pdf = testOutputFolder(kViewpointDiagnosisScreenSuite) + u"/viewpoint-diagnosis.pdf"_qs;
    QFile::remove(pdf);
    QFile::copy(printers.jobFiles().back(), pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"3年1組2番 伊藤"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"3年1組3番 上田"_qs));
    EXPECT_TRUE(text.contains(u"50"_qs));
    EXPECT_FALSE(text.contains(u"青木"_qs));
}

// The viewpoint diagnosis with nothing but 青木's 関意態 entered on U30-1 (1学期), no test scored: the teacher clicks
// "関・意・態を表示する" on, off and on again, and each time the outputs are offered exactly when the 関意態 row prints
// something. With the term-end thresholds of 関意態 his unit "A" makes an "A" of 1学期 and of the year, which the row
// prints with the box off too; without them his unit "B" makes a rate only, which leaves the page with the box.
constexpr int kHiddenAttitude = 301;
constexpr int kHiddenAttitudeMathsBox = 2;

class HiddenAttitudeOffer : public PupilScreenTest {
protected:
    void SetUp() override {}

    void start(const QString& unitMark, bool termThresholds) {
        FixtureClassOptions options = PupilRecordClass();
        options.unitScoreRows.clear();
        options.overallRows = AttitudeOverallRow({0, u"U30-1"_qs, unitMark, -1, true, false});
        if (termThresholds) {
            for (const int period : {1, 0}) {
                options.termViewpointRows += TermViewpointRow(period, kRecordMaths, kHiddenAttitude);
            }
        }
        SetUpScreen(options, classcontext::kViewpointDiagnosisSelection, kRecordMaths);
    }

    static bool offered(const platform::ui::Dialog& view) {
        bool all = true;
        bool any = false;
        for (const int id : {kPreviewButton, kWorkbookButton, kCsvButton}) {
            const QWidget* button = view.item(id);
            const bool on = button && button->isVisibleTo(&view) && button->isEnabled();
            all = all && on;
            any = any || on;
        }
        EXPECT_EQ(all, any) << "some outputs only";
        return any;
    }

    // What the page prints of 関意態: the texts of its row but its name, the subject's and the dashes, then the
    // radar charts' values on its axis.
    static QStringList attitudeItems(const reports::CReportPage& page) {
        QStringList items;
        for (const auto& row : page.rows) {
            const bool attitudeRow = std::any_of(row.begin(), row.end(), [](const auto& cell) {
                return cell && cell->used && cell->text == u"関意態"_qs;
            });
            for (const auto& cell : row) {
                if (attitudeRow && cell && cell->used && !cell->text.isEmpty() &&
                    !QStringList{u"関意態"_qs, u"算数"_qs, u"-"_qs}.contains(cell->text)) {
                    items << cell->text;
                }
            }
        }
        for (const auto& row : page.rows) {
            for (const auto& cell : row) {
                const auto* radar =
                    cell && cell->object
                        ? dynamic_cast<const records::ViewpointRadarData*>(cell->object->graphData.get())
                        : nullptr;
                const int axis = radar ? static_cast<int>(radar->axes.indexOf(u"関意態"_qs)) : -1;
                if (axis >= 0 && radar->pupil[static_cast<size_t>(axis)] >= 0) {
                    items << u"chart %1"_qs.arg(radar->pupil[static_cast<size_t>(axis)]);
                }
            }
        }
        return items;
    }
};

TEST_F(HiddenAttitudeOffer, TheOfferFollowsTheAttitudeRowAsTheBoxIsClicked) {
    struct Case {
        const char* label;
        QString unitMark;
        bool termThresholds;
        bool wholeYear;
        QStringList shown;   // the 関意態 row with the box on
        QStringList hidden;  // and off
    };
    const Case cases[] = {
        {"graded, 1学期", u"A"_qs, true, false, {u"100"_qs, u"A"_qs, u"chart 100"_qs}, {u"A"_qs}},
        {"graded, whole year",
         u"A"_qs,
         true,
         true,
         {u"A"_qs, u"A"_qs, u"chart 100"_qs, u"chart 100"_qs},
         {u"A"_qs, u"A"_qs}},
        {"no term-end thresholds, 1学期", u"B"_qs, false, false, {u"60"_qs, u"chart 60"_qs}, {}},
        {"no term-end thresholds, whole year", u"B"_qs, false, true, {u"chart 60"_qs, u"chart 60"_qs}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        start(c.unitMark, c.termThresholds);
        platform::ui::Dialog& view = openScreen(viewpointdiagnosis::kTemplate);
        const int period = c.wholeYear ? viewpointdiagnosis::kWholeYearRadio : viewpointdiagnosis::kTermRadio;
        auto* periodRadio = view.itemAs<QAbstractButton>(period);
        ASSERT_NE(periodRadio, nullptr);
        periodRadio->click();
        SettleEvents();
        if (!c.wholeYear) {
            ASSERT_TRUE(ChooseEntry(view, viewpointdiagnosis::kTermCombo, 0));
        }
        auto* maths = view.itemAs<QAbstractButton>(kSubjectCheckIds[kHiddenAttitudeMathsBox]);
        ASSERT_NE(maths, nullptr);
        ASSERT_TRUE(maths->isChecked());
        auto* box = view.itemAs<QAbstractButton>(records::views::kAttitudeCheck);
        ASSERT_NE(box, nullptr);
        if (!box->isChecked()) {
            box->click();
            SettleEvents();
        }
        auto& pupils = dynamic_cast<CViewIndBase&>(view);
        for (const bool on : {true, false, true}) {
            SCOPED_TRACE(on ? "box on" : "box off");
            if (box->isChecked() != on) {
                box->click();
                SettleEvents();
            }
            ASSERT_EQ(box->isChecked(), on);
            ASSERT_EQ(frame->ClassContext().screen().values.Flag(classcontext::kRowViewpointDiagnosisAttitude), on);
            const reports::CReportPage* page = pupils.report()->book()->pageAt(pupils.shownNumber() - 1);
            ASSERT_NE(page, nullptr);
            const QStringList items = attitudeItems(*page);
            EXPECT_EQ(items.join(u'|').toStdString(), (on ? c.shown : c.hidden).join(u'|').toStdString());
            EXPECT_EQ(offered(view), !items.isEmpty());
        }
        screen.reset();
        TearDown();
    }
}

}  // namespace
}  // namespace tests
