// The unit diagnosis of the awkward class (tests/support/FullClass.h) in its last term, where a 算数 unit was
// evaluated before its test: on the screen and on paper the 算数 block reads, per unit, the full marks, the score
// and the rate worked out from the class's tables, the unit not yet scored has no full marks, and the 学期平均 line
// totals the lines above it and rates the pupil over the scored units only. Two and three terms, 欠席の扱い on and
// off.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "common/HundredthsText.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "records/views/CViewINDUnitTBL.h"
#include "records/views/CViewINDVPointTBL.h"
#include "records/views/CViewIndScoreStats.h"
#include "records/views/IndRepMiniReport.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "records/views/ScoreStatsIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "records/views/ViewpointDiagnosisIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/records/views/PageCells.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TermResultsByHand.h"
#include "tests/support/TestOutput.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace tests {
namespace {

using namespace records::views;

constexpr int kScoredMaths = 30;
const QString kAwkwardSuite = u"records_views"_qs;

struct DiagnosisVariant {
    const char* name;
    int termDivision;
    int levels;
    bool absentCountsAsZero;
};

void PrintTo(const DiagnosisVariant& v, std::ostream* out) {
    *out << v.name;
}

const DiagnosisVariant kDiagnosisVariants[] = {
    {"ThreeTermsAbsentAsZero", 3, 5, true},
    {"TwoTermsAbsentLeftOut", 2, 3, false},
};

int tableInt(const ClassTableRow& row, const QString& field) {
    return row.value(field).toInt();
}

// One unit line of the 算数 block as the class's tables give it.
struct HandLine {
    QString name;
    std::optional<int> fullMarks;  // weighted, in hundredths; none for a unit not scored yet
    std::optional<int> score;      // weighted, in hundredths; none without an entered part
    int enteredFullMarks = 0;
    // The pupil sat the unit or is marked absent from it: with absences as 0 its full marks count in his total.
    bool satOrAbsent = false;
};

// The 算数 units of the last term that the unit diagnosis lists (those that count: used, tallied, scored or
// evaluated), by 実施順, with the pupil's figures of the second computation.
std::vector<HandLine> handLines(const QString& archive, int termDivision, int pupil) {
    const TeacherGradebook hand(archive);
    std::vector<HandLine> lines;
    for (const TeacherGradebook::Unit* u : hand.units(kScoredMaths, termDivision == 3 ? 3 : 5)) {
        if (const auto line = hand.unitLine(pupil, u->code)) {
            lines.push_back({u->name, line->fullMarks, line->score, line->enteredFullMarks,
                             line->score.has_value() || hand.absent(pupil, u->code)});
        }
    }
    return lines;
}

// A weighted figure as printed: exact, with its decimals when it has any.
QString figure(const std::optional<int>& hundredths) {
    return hundredths ? common::HundredthsText(*hundredths) : u"-"_qs;
}

class SecondComputationDiagnosisTest : public testing::TestWithParam<DiagnosisVariant> {
protected:
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void SetUp() override {
        const DiagnosisVariant& v = GetParam();
        ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
        FullClassOptions options = AwkwardClass(v.termDivision, v.levels, v.absentCountsAsZero, true);
        static int classes = 0;
        options.className = u"U"_qs + QString::number(++classes);
        const auto made = folder().MakeClass(options);
        ASSERT_TRUE(made) << folder().lastError().toStdString();
        contents = *made;
        frame = OpenClassForPupilScreens(contents.archive);
        ASSERT_NE(frame, nullptr);
        classcontext::CClassContext& context = frame->ClassContext();
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            for (const int selection : {classcontext::kUnitDiagnosisSelection, classcontext::kMiniReportSelection,
                                        classcontext::kScoreStatsSelection}) {
                context.screen().values.SetSubjectSelected(selection, i,
                                                           classcontext::kSelectionSubjects[i] == kScoredMaths);
            }
        }
        context.screen().values.SetNumber(classcontext::kRowMiniReportMaterial, 0);
        context.screen().values.SetNumber(classcontext::kRowMiniReportMarker, 0);
        context.screen().values.SetNumber(classcontext::kRowScoreStatsDisplay, 0);
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            context.screen().values.SetSubjectSelected(classcontext::kViewpointDiagnosisSelection, i, true);
        }
        context.screen().values.SetNumber(classcontext::kRowIndividualPointPeriod, 0);
        context.screen().values.SetFlag(classcontext::kRowViewpointDiagnosisAttitude, true);
        context.screen().values.SetFlag(classcontext::kRowScoreStatsAttitude, false);
        platform::print::installPrinterSystem(&printers);
    }
    void TearDown() override {
        screen.reset();
        frame.reset();
        platform::print::installPrinterSystem(nullptr);
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        subjectdata::ClearUnitDataCaches();
    }
    platform::ui::Dialog& openScreen(int templateId) {
        owner = std::make_unique<platform::ui::Dialog>(templateId, platform::ui::WindowKind::Screen);
        EXPECT_NE(OpenScreenInFrame(*frame, templateId, *owner, screen), nullptr);
        return *screen;
    }
    void chooseLastTerm(int combo) {
        auto* terms = screen->itemAs<QComboBox>(combo);
        ASSERT_NE(terms, nullptr);
        ASSERT_EQ(terms->count(), GetParam().termDivision);
        terms->setCurrentIndex(GetParam().termDivision - 1);
        screen->notifyCommand(combo, platform::ui::CBN_SELCHANGE);
        SettleEvents();
    }
    // The first pupil's 学期平均 rate over the lines of the 算数 block: over the full marks of the scored units he sat
    // or is marked absent from with absences as 0, else over the full marks the pupil was scored on.
    QString handTermRate() const {
        int fullSum = 0, scoreSum = 0, enteredSum = 0;
        for (const HandLine& line : handLines(contents.archive, GetParam().termDivision, contents.pupilIds.front())) {
            fullSum += line.satOrAbsent ? line.fullMarks.value_or(0) : 0;
            scoreSum += line.score.value_or(0);
            enteredSum += line.enteredFullMarks;
        }
        const int over = GetParam().absentCountsAsZero ? fullSum : enteredSum;
        return QString::number(over > 0 ? scoreSum * 100 / over : 0);
    }
    std::vector<PrintedSheet> printShownPage(const QString& name) {
        EXPECT_TRUE(PressButton(*screen, kShownPupilRadio));
        PaperTexts paper;
        EXPECT_TRUE(PressButton(*screen, kPreviewButton));
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        EXPECT_NE(preview, nullptr);
        if (!preview) {
            return {};
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
        for (int id : {12, 13, 14}) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(id); }, 5000)) << "timer " << id;
        }
        paper.ClearSheets();
        preview->OnPrint();
        preview->OnClose();
        SettleEvents();
        if (!printers.jobFiles().empty()) {
            const QString pdf = testOutputFolder(kAwkwardSuite) + u"/"_qs + name + u".pdf"_qs;
            QFile::remove(pdf);
            QFile::copy(printers.jobFiles().back(), pdf);
        }
        return paper.sheets();
    }

    FullClassContents contents;
    ScriptedPrompter prompts;
    QTemporaryDir printFolder;
    platform::print::PdfPrinterSystem printers{printFolder.path()};
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<platform::ui::Dialog> owner;
    std::unique_ptr<platform::ui::Dialog> screen;
};

TEST_P(SecondComputationDiagnosisTest, TheTermLineTotalsTheScoredUnitsOnScreenAndOnPaper) {
    const DiagnosisVariant& v = GetParam();
    ASSERT_FALSE(contents.evaluatedOnlyUnits.empty());
    const int pupil = contents.pupilIds.front();
    const std::vector<HandLine> lines = handLines(contents.archive, v.termDivision, pupil);
    ASSERT_GE(lines.size(), 2u);

    auto& view = dynamic_cast<CViewINDUnitTBL&>(openScreen(unitdiagnosis::kTemplate));
    chooseLastTerm(unitdiagnosis::kTermCombo);
    ASSERT_TRUE(PressButton(view, unitdiagnosis::kNoOpinionRadio));
    ASSERT_TRUE(PressButton(view, unitdiagnosis::kClassAverageRadio));

    const reports::CReportPage& page = *view.report()->book()->pageAt(0);
    const int heading = PageRowOf(page, u"単元名"_qs);
    const int total = PageRowOf(page, u"学期平均"_qs);
    ASSERT_GE(heading, 0);
    ASSERT_GE(total, 0);
    const int full = PageColumnOf(page, heading, u"配点"_qs);
    const int score = PageColumnOf(page, heading, u"得点"_qs);
    const int rate = PageColumnOf(page, heading, u"到達度％"_qs);
    ASSERT_TRUE(full >= 0 && score >= 0 && rate >= 0);

    int compared = 0;
    const FigureBlock figures(kFigureSuite, u"単元別個人診断表 (screen, paper)"_qs, QString::fromLatin1(v.name),
                              compared);
    int fullSum = 0;
    int countedSum = 0;
    int scoreSum = 0;
    int enteredSum = 0;
    bool anyScore = false;
    for (const HandLine& line : lines) {
        SCOPED_TRACE(line.name.toStdString());
        const int row = PageRowOf(page, line.name);
        ASSERT_GE(row, 0) << "the unit is not listed";
        EXPECT_EQ(PageCellText(page, full, row), figure(line.fullMarks));
        EXPECT_EQ(PageCellText(page, score, row), figure(line.score));
        std::optional<int> unitRate;
        if (line.score) {
            const int over = v.absentCountsAsZero ? line.fullMarks.value_or(0) : line.enteredFullMarks;
            unitRate = over > 0 ? Fraction(*line.score, over).Percent() : 0;
            scoreSum += *line.score;
            enteredSum += line.enteredFullMarks;
            anyScore = true;
        }
        EXPECT_EQ(PageCellText(page, rate, row), unitRate ? QString::number(*unitRate) : u"-"_qs);
        fullSum += line.fullMarks.value_or(0);
        countedSum += line.satOrAbsent ? line.fullMarks.value_or(0) : 0;
        compared += 3;
    }
    // The term line totals the lines above it and rates over those that count for the pupil.
    ASSERT_TRUE(anyScore);
    const int over = v.absentCountsAsZero ? countedSum : enteredSum;
    const QString termRate = QString::number(over > 0 ? Fraction(scoreSum, over).Percent() : 0);
    EXPECT_EQ(PageCellText(page, full, total), figure(fullSum));
    EXPECT_EQ(PageCellText(page, score, total), figure(scoreSum));
    EXPECT_EQ(PageCellText(page, rate, total), termRate);
    EXPECT_EQ(termRate, handTermRate());
    compared += 3;

    const std::vector<PrintedSheet> sheets =
        printShownPage(u"awkward-unit-diagnosis-"_qs + QString::fromLatin1(v.name));
    ASSERT_EQ(sheets.size(), 1u);
    const QStringList printed = tests::PrintedLineWords(sheets[0], u"学期平均"_qs);
    ASSERT_GE(printed.size(), 3);
    EXPECT_EQ(printed[1], figure(fullSum));
    EXPECT_EQ(printed[2], figure(scoreSum));
    EXPECT_TRUE(printed.contains(termRate)) << printed.join(u' ').toStdString();
    compared += 3;
    std::cout << "[ unit diagnosis ] " << v.name << ": " << compared << " figures compared\n";
}

TEST_P(SecondComputationDiagnosisTest, TheMiniCardRatesTheTermOverTheScoredUnits) {
    auto& view = dynamic_cast<IndRepMiniReport&>(openScreen(minireport::kTemplate));
    chooseLastTerm(minireport::kTermCombo);
    const reports::CReportPage& page = *view.card()->book()->pageAt(0);
    const int total = PageRowOf(page, u"総合到達度"_qs);
    ASSERT_GE(total, 0);
    int rate = -1;
    for (int row = 0; row < total && rate < 0; ++row) {
        rate = PageColumnOf(page, row, u"到達度％"_qs);
    }
    ASSERT_GE(rate, 0);
    CountFigure(kFigureSuite, u"ミニ通知表 (screen)"_qs, QString::fromLatin1(GetParam().name), handTermRate(),
                PageCellText(page, rate, total));
    EXPECT_EQ(PageCellText(page, rate, total), handTermRate());
}

// The 総評 of the 算数 card in every term, written by no teacher, is composed from the pupil's two best viewpoints by
// the marks worked out from the tables.
TEST_P(SecondComputationDiagnosisTest, TheMiniCardsOpinionIsComposedFromTheMarksWorkedOutByHand) {
    const TermResultsByHand hand(contents.archive);
    auto& view = dynamic_cast<IndRepMiniReport&>(openScreen(minireport::kTemplate));
    auto* terms = screen->itemAs<QComboBox>(minireport::kTermCombo);
    ASSERT_NE(terms, nullptr);
    for (size_t term = 0; term < hand.termCodes().size(); ++term) {
        terms->setCurrentIndex(static_cast<int>(term));
        screen->notifyCommand(minireport::kTermCombo, platform::ui::CBN_SELCHANGE);
        SettleEvents();
        const QString expected = hand.StandardOpinion(contents.pupilIds.front(), kScoredMaths, hand.termCodes()[term])
                                     .replace(u"\r\n"_qs, u"\n"_qs)
                                     .trimmed();
        ASSERT_FALSE(expected.isEmpty());
        const reports::CReportPage& page = *view.card()->book()->pageAt(0);
        QStringList shown;
        for (int r = 0; r <= page.lastUsedRow; ++r) {
            for (int c = 0; c <= page.lastUsedColumn; ++c) {
                shown << PageCellText(page, c, r).trimmed();
            }
        }
        EXPECT_TRUE(shown.contains(expected)) << "term " << term << ": " << expected.toStdString();
    }
}

// The viewpoint-by-unit list shows every term side by side: the unit not scored yet has no figures in its column,
// and the last term's 合計 line holds the score sum, the full marks and the rate of the scored units.
TEST_P(SecondComputationDiagnosisTest, TheScoreListLeavesTheUnitNotScoredEmpty) {
    const std::vector<HandLine> lines = handLines(contents.archive, GetParam().termDivision, contents.pupilIds.front());
    const auto unscored = std::find_if(lines.begin(), lines.end(), [](const HandLine& l) { return !l.fullMarks; });
    ASSERT_NE(unscored, lines.end());
    auto& view = dynamic_cast<CViewIndScoreStats&>(openScreen(scorestats::kTemplate));
    const reports::CReportPage& page = *view.report()->book()->pageAt(0);
    int unitColumn = -1;
    int nameRow = -1;
    for (int r = 0; r <= page.lastUsedRow && unitColumn < 0; ++r) {
        unitColumn = PageColumnOf(page, r, unscored->name);
        nameRow = r;
    }
    ASSERT_GE(unitColumn, 0);
    int summary = -1;
    for (int c = unitColumn + 1; c <= page.lastUsedColumn && summary < 0; ++c) {
        if (PageCellText(page, c, nameRow - 1) == u"観点合計" || PageCellText(page, c, nameRow) == u"観点合計") {
            summary = c;
        }
    }
    ASSERT_GT(summary, unitColumn);
    int total = -1;
    for (int r = nameRow + 1; r <= page.lastUsedRow && total < 0; ++r) {
        for (int c = 0; c <= 2; ++c) {
            if (PageCellText(page, c, r) == u"合計") {
                total = r;
            }
        }
    }
    ASSERT_GT(total, nameRow);
    for (int r = nameRow + 1; r <= total; ++r) {
        EXPECT_EQ(PageCellText(page, unitColumn, r), QString()) << "row " << r;
    }
    int fullSum = 0, scoreSum = 0;
    for (const HandLine& line : lines) {
        fullSum += line.fullMarks.value_or(0);
        scoreSum += line.score.value_or(0);
    }
    EXPECT_EQ(PageCellText(page, summary, total), figure(scoreSum));
    EXPECT_EQ(PageCellText(page, summary + 1, total), figure(fullSum));
    if (GetParam().absentCountsAsZero) {
        EXPECT_EQ(PageCellText(page, summary + 2, total), handTermRate());
    }
    saveTestPicture(view.grab().toImage(), kAwkwardSuite,
                    u"awkward-score-list-"_qs + QString::fromLatin1(GetParam().name));
}

// The whole year of the viewpoint diagnosis: every mark of every subject's viewpoint in every term and the year is
// the one worked out from the tables, on the screen and on paper.
TEST_P(SecondComputationDiagnosisTest, TheViewpointDiagnosisMarksAreTheOnesWorkedOutByHand) {
    const TermResultsByHand hand(contents.archive);
    const int pupil = contents.pupilIds.front();
    std::vector<int> periods = hand.termCodes();
    periods.push_back(0);
    auto& view = dynamic_cast<CViewINDVPointTBL&>(openScreen(viewpointdiagnosis::kTemplate));
    const reports::CReportPage& page = *view.report()->book()->pageAt(0);
    std::map<QString, int> subjectOf;
    for (const int subject : contents.subjects) {
        subjectOf[frame->ClassContext().GetSubjectName(subject)] = subject;
    }
    int compared = 0;
    const FigureBlock figures(kFigureSuite, u"観点別個人診断表 (screen)"_qs, QString::fromLatin1(GetParam().name),
                              compared);
    int subject = 0;
    std::set<int> subjectsShown;
    for (int row = 0; row <= page.lastUsedRow; ++row) {
        if (const auto found = subjectOf.find(PageCellText(page, 0, row)); found != subjectOf.end()) {
            subject = found->second;
            subjectsShown.insert(subject);
        }
        const QString name = PageCellText(page, 1, row);
        if (subject == 0 || name.isEmpty()) {
            continue;
        }
        int viewpoint = 0;
        for (const auto& [code, kindName] : hand.Viewpoints(subject)) {
            viewpoint = kindName == name ? code : viewpoint;
        }
        ASSERT_NE(viewpoint, 0) << name.toStdString();
        for (size_t c = 0; c < periods.size(); ++c) {
            SCOPED_TRACE(testing::Message()
                         << "subject " << subject << " " << name.toStdString() << " period " << periods[c]);
            const QString shown = PageCellText(page, static_cast<int>(c) + 2, row);
            EXPECT_EQ(shown, hand.Mark(pupil, subject, viewpoint, periods[c]));
            ++compared;
        }
    }
    // Every subject of the class that the screen offers (the 形成プリント are not among them) has its block.
    std::set<int> offered;
    for (const int subject : contents.subjects) {
        if (std::find(std::begin(classcontext::kSelectionSubjects), std::end(classcontext::kSelectionSubjects),
                      subject) != std::end(classcontext::kSelectionSubjects)) {
            offered.insert(subject);
        }
    }
    EXPECT_EQ(subjectsShown, offered);
    EXPECT_GT(compared, 0);
    std::cout << "[ viewpoint diagnosis ] " << GetParam().name << ": " << compared << " marks compared\n";
    saveTestPicture(view.grab().toImage(), kAwkwardSuite,
                    u"awkward-viewpoint-diagnosis-"_qs + QString::fromLatin1(GetParam().name));
}

// One term of the viewpoint diagnosis prints each viewpoint's rate beside its mark: the mark is the one the rate
// earns by the class's term-end thresholds. The attitude rows too: their rate is the mean of the units' marks
// (A 100, B the unit's B threshold, …), the one the mark is earned by, not the mean of the units' 数値総評価.
TEST_P(SecondComputationDiagnosisTest, EachTermMarkFollowsTheRatePrintedBesideIt) {
    std::map<std::tuple<int, int, int>, std::vector<int>> thresholds;  // subject, viewpoint, period → A-D
    for (const ClassTableRow& row : ReadClassTable(contents.archive, u"期末観点評価"_qs)) {
        thresholds[{tableInt(row, u"教科コード"_qs), tableInt(row, u"観点コード"_qs), tableInt(row, u"期コード"_qs)}] =
            {tableInt(row, u"A評価"_qs), tableInt(row, u"B評価"_qs), tableInt(row, u"C評価"_qs),
             tableInt(row, u"D評価"_qs)};
    }
    const TermResultsByHand hand(contents.archive);
    const auto markOf = [&](int rate, const std::vector<int>& t) {
        if (rate >= t[0]) {
            return u"A"_qs;
        }
        if (rate >= t[1]) {
            return u"B"_qs;
        }
        if (hand.levels() == 3 || rate >= t[2]) {
            return u"C"_qs;
        }
        return rate >= t[3] ? u"D"_qs : u"E"_qs;
    };
    std::map<QString, int> subjectOf;
    for (const int subject : contents.subjects) {
        subjectOf[frame->ClassContext().GetSubjectName(subject)] = subject;
    }
    auto& view = dynamic_cast<CViewINDVPointTBL&>(openScreen(viewpointdiagnosis::kTemplate));
    ASSERT_TRUE(PressButton(view, viewpointdiagnosis::kTermRadio));
    int compared = 0;
    for (size_t term = 0; term < hand.termCodes().size(); ++term) {
        auto* terms = screen->itemAs<QComboBox>(viewpointdiagnosis::kTermCombo);
        ASSERT_NE(terms, nullptr);
        terms->setCurrentIndex(static_cast<int>(term));
        screen->notifyCommand(viewpointdiagnosis::kTermCombo, platform::ui::CBN_SELCHANGE);
        SettleEvents();
        const int period = hand.termCodes()[term];
        const reports::CReportPage& page = *view.report()->book()->pageAt(0);
        int subject = 0;
        for (int row = 0; row <= page.lastUsedRow; ++row) {
            if (const auto found = subjectOf.find(PageCellText(page, 0, row)); found != subjectOf.end()) {
                subject = found->second;
            }
            const QString name = PageCellText(page, 3, row);
            bool isNumber = false;
            const int rate = PageCellText(page, 4, row).toInt(&isNumber);
            if (subject == 0 || name.isEmpty() || !isNumber) {
                continue;
            }
            int viewpoint = 0;
            for (const auto& [code, kindName] : hand.Viewpoints(subject)) {
                viewpoint = kindName == name ? code : viewpoint;
            }
            const auto t = thresholds.find({subject, viewpoint, period});
            ASSERT_NE(t, thresholds.end()) << name.toStdString();
            EXPECT_EQ(PageCellText(page, 5, row), markOf(rate, t->second))
                << "subject " << subject << " " << name.toStdString() << " period " << period << " rate " << rate;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Variants, SecondComputationDiagnosisTest, testing::ValuesIn(kDiagnosisVariants),
                         [](const testing::TestParamInfo<DiagnosisVariant>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tests
