// The per-pupil screens of the personal-report page that the record sheets' and the unit report's comparisons leave,
// on the classes of the figure seeds, every pupil's page against the second computation (tests/support/
// TeacherGradebook): 観点別個人診断表 (each viewpoint's marks of every period, a term's rates, the charts' values),
// 観点別単元別一覧表 in points and in ABC marks (the weighted points or the marks of every unit and viewpoint, 欠 for
// an absence, the unit totals, the attitude's values or marks, each term's and the year's sums, full marks, rates and
// marks; the whole class printed in marks) and ミニ通知表 of every material (each unit's rate, class average and
// expected score, the subject's 総合到達度 and class rate, the values its bars, lists and radar charts draw). Each
// screen's CSV and workbook hold the screen's figures where the screen shows them.

#include "app/CMainFrame.h"
#include "app/PrintPreviewPanel.h"
#include "classcontext/CClassContext.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/spreadsheet/Sheet.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "records/sheets/MiniReportGraphData.h"
#include "records/sheets/UnitBar.h"
#include "records/sheets/ViewpointRadar.h"
#include "records/views/CViewINDVPointTBL.h"
#include "records/views/CViewIndBase.h"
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
#include "tests/support/ClassArchiveCache.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/FullClassKey.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TeacherGradebook.h"
#include "tests/support/TestOutput.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

// A namespace of its own: the test programs are built in batches of sources.
namespace tests::generatedpupilscreens {
namespace {

using namespace records::views;

constexpr int kHighestPageNumber = 99;
const QString kNone = u"-"_qs;
const QString kWideNone = u"－"_qs;
const QString kAbsent = u"欠"_qs;
const QString kPaperSuite = u"generated_pupil_screens"_qs;
constexpr int kPreviewMs = 10000;
// The items of ミニ通知表's material and marker combos, and the column of the marker (the rate's without one).
constexpr int kTwoExamplesItem = 0;
constexpr int kOneExampleItem = 1;
constexpr int kRadarWithOpinionItem = 2;
constexpr int kRadarWithoutOpinionItem = 3;
constexpr int kClassAverageItem = 0;
constexpr int kExpectedScoreItem = 1;
constexpr int kNoMarkerItem = 2;
constexpr int kFirstMarkerColumn = 4;
// The heading of 観点別単元別一覧表's unit-name rows and their height.
const QString kUnitNameHeading = u"単元名"_qs;
constexpr double kUnitNameRowMm = 16.5;
// The preview's timers that lay out, draw and count its sheets.
constexpr int kPreviewTimers[] = {12, 13, 14};

// A subject's name as a block's label spaces it out (国　語).
QString Bare(const QString& text) {
    return QString(text).remove(u'\u3000').trimmed();
}

// A sentence as printed: every line break one LF.
QString Shown(const QString& text) {
    return QString(text).replace(u"\r\n"_qs, u"\n"_qs).trimmed();
}

class GeneratedPupilScreensTest : public testing::TestWithParam<quint64> {
protected:
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void SetUp() override {
        ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
        FullClassOptions options = GeneratedClass(GetParam());
        options.className = u"P"_qs + QString::number(GetParam());
        QString error;
        // Each seed's class is made once per build of the test program and copied for every test of it.
        const auto archives = CachedClassArchives(
            FullClassKey(options), folder().dataFolder(),
            [&]() -> std::optional<QStringList> {
                const auto made = folder().MakeClass(options);
                return made ? std::optional{QStringList{made->archive}} : std::nullopt;
            },
            error);
        ASSERT_TRUE(archives && archives->size() == 1) << error.toStdString() << folder().lastError().toStdString();
        archive = archives->front();
        hand = std::make_unique<TeacherGradebook>(archive);
        ASSERT_TRUE(hand->ok());
        frame = OpenClassForPupilScreens(archive);
        ASSERT_NE(frame, nullptr);
        classcontext::CClassContext& context = frame->ClassContext();
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            for (const int selection : {classcontext::kViewpointDiagnosisSelection, classcontext::kScoreStatsSelection,
                                        classcontext::kMiniReportSelection, classcontext::kUnitDiagnosisSelection}) {
                context.screen().values.SetSubjectSelected(selection, i, true);
            }
        }
        context.screen().values.SetNumber(classcontext::kRowIndividualPointPeriod, 0);
        context.screen().values.SetFlag(classcontext::kRowViewpointDiagnosisAttitude, true);
        context.screen().values.SetFlag(classcontext::kRowViewpointDiagnosisAverages, true);
        context.screen().values.SetNumber(classcontext::kRowScoreStatsDisplay, 0);
        context.screen().values.SetFlag(classcontext::kRowScoreStatsAttitude, true);
        context.screen().values.SetNumber(classcontext::kRowMiniReportMaterial, 0);
        context.screen().values.SetNumber(classcontext::kRowMiniReportMarker, 0);
        for (const TeacherGradebook::Pupil& p : hand->activePupils()) {
            if (p.number <= kHighestPageNumber) {
                pupils.push_back(p);
            }
        }
        ASSERT_FALSE(pupils.empty());
    }
    void TearDown() override {
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        subjectdata::ClearUnitDataCaches();
    }

    template <typename View>
    View& open(int templateId) {
        owner = std::make_unique<platform::ui::Dialog>(templateId, platform::ui::WindowKind::Screen);
        EXPECT_NE(OpenScreenInFrame(*frame, templateId, *owner, screen), nullptr);
        return dynamic_cast<View&>(*screen);
    }
    void choose(int combo, int index) {
        auto* box = screen->itemAs<QComboBox>(combo);
        ASSERT_NE(box, nullptr);
        ASSERT_LT(index, box->count());
        box->setCurrentIndex(index);
        screen->notifyCommand(combo, platform::ui::CBN_SELCHANGE);
        SettleEvents();
    }
    // The page of the pupil built as range output builds it.
    const reports::CReportPage& page(CViewIndBase& view, const TeacherGradebook::Pupil& p) {
        EXPECT_EQ(view.BuildReportPage(p.number - 1), 0);
        const reports::CReportPage* built = view.report()->book()->pageAt(p.number - 1);
        static const reports::CReportPage none;
        return built ? *built : none;
    }
    // The subject a cell names, 0 none.
    int subjectNamed(const QString& text) const {
        for (const int s : hand->subjects()) {
            if (Bare(text) == hand->subjectName(s)) {
                return s;
            }
        }
        return 0;
    }
    // The code of the subject's viewpoint of the name (the attitude too), 0 none.
    int viewpointNamed(int subject, const QString& name) const {
        for (const auto& [code, kindName] : hand->Viewpoints(subject)) {
            if (kindName == name.trimmed()) {
                return code;
            }
        }
        return 0;
    }
    // The class's figure of a viewpoint (the attitude too) in a period.
    std::optional<HandMean> classMeanOf(int subject, int period, int viewpoint) const {
        return viewpoint == hand->attitudeViewpoint(subject) ? hand->classAttitude(subject, period)
                                                             : hand->classViewpoint(subject, period, viewpoint);
    }
    QString seedName() const { return u"Seed%1"_qs.arg(GetParam()); }
    void told(const char* output, int compared) const {
        std::cout << "compared " << compared << " figures of " << output << " on seed " << GetParam() << "\n";
    }
    // The rate of a viewpoint's result in the period, -1 none.
    int rateOf(int pupil, int subject, int viewpoint, int period) const {
        const auto r = hand->Result(pupil, subject, viewpoint, period);
        return r ? r->rate : -1;
    }

    // The pages of the pupils numbered 1 to `last` printed through the preview as the teacher prints a range: the
    // sheets as the printer drew them, none with a text cut or off the paper. The PDF goes to the test's output.
    std::vector<PrintedSheet> printRange(CViewIndBase& view, int last, const QString& name) {
        QTemporaryDir jobs;
        platform::print::PdfPrinterSystem printers(jobs.path());
        platform::print::installPrinterSystem(&printers);
        const auto uninstall = qScopeGuard([] { platform::print::installPrinterSystem(nullptr); });
        EXPECT_TRUE(PressButton(view, kRangeRadio));
        view.setItemText(kFromEdit, u"1"_qs);
        view.notifyCommand(kFromEdit, platform::ui::EN_KILLFOCUS);
        view.setItemText(kToEdit, QString::number(last));
        view.notifyCommand(kToEdit, platform::ui::EN_KILLFOCUS);
        PaperTexts paper;
        EXPECT_TRUE(PressButton(view, kPreviewButton));
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        EXPECT_NE(preview, nullptr);
        if (!preview || !QTest::qWaitFor([&] { return preview->isVisible(); }, kPreviewMs)) {
            ADD_FAILURE() << "no preview";
            return {};
        }
        for (const int timer : kPreviewTimers) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(timer); }, kPreviewMs)) << timer;
        }
        paper.ClearSheets();
        preview->OnPrint();
        preview->OnClose();
        SettleEvents();
        const QStringList faults = PaperFaults(paper);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        if (printers.jobFiles().size() != 1) {
            ADD_FAILURE() << "nothing printed";
            return {};
        }
        const QString pdf = testOutputFolder(kPaperSuite) + u'/' + name + u'-' + seedName() + u".pdf"_qs;
        QFile::remove(pdf);
        QFile::copy(printers.jobFiles().back(), pdf);
        return paper.sheets();
    }

    QString archive;
    std::unique_ptr<TeacherGradebook> hand;
    std::vector<TeacherGradebook::Pupil> pupils;
    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<platform::ui::Dialog> owner;
    std::unique_ptr<platform::ui::Dialog> screen;
};

// 観点別個人診断表 over the whole year: each viewpoint's mark of every term and the year; each period's chart draws the
// pupil's rates of the viewpoints it names. Then each term alone: the viewpoint's rate and the mark beside it.
TEST_P(GeneratedPupilScreensTest, TheViewpointDiagnosisReadsTheTeachersMarksAndRates) {
    std::vector<int> periods = hand->termCodes();
    periods.push_back(0);
    const int t = static_cast<int>(hand->termCodes().size());
    auto& view = open<CViewINDVPointTBL>(viewpointdiagnosis::kTemplate);
    int compared = 0;
    {
        const FigureBlock figures(kFigureSuite, u"観点別個人診断表"_qs, seedName(), compared);
        for (const TeacherGradebook::Pupil& p : pupils) {
            const reports::CReportPage& sheet = page(view, p);
            int subject = 0;
            for (int row = 0; row <= sheet.lastUsedRow; ++row) {
                if (const int s = subjectNamed(PageCellText(sheet, 0, row))) {
                    subject = s;
                    // The block's charts, one per period, stand on its first row.
                    for (int j = 0; j <= t; ++j) {
                        const reports::CReportCell* cell = sheet.cellAt(t + 7 + j, row);
                        const auto* radar =
                            cell && cell->object
                                ? dynamic_cast<const records::ViewpointRadarData*>(cell->object->graphData.get())
                                : nullptr;
                        ASSERT_NE(radar, nullptr) << "subject " << s << " period " << periods[j];
                        for (qsizetype a = 0; a < radar->axes.size(); ++a) {
                            SCOPED_TRACE(testing::Message()
                                         << "pupil " << p.number << " subject " << s << " chart "
                                         << radar->axes[a].toStdString() << " period " << periods[j]);
                            const int code = viewpointNamed(s, radar->axes[a]);
                            ASSERT_NE(code, 0);
                            EXPECT_EQ(radar->pupil[static_cast<size_t>(a)], rateOf(p.id, s, code, periods[j]));
                            // The class's averages drawn beside, 0 where the class has none.
                            const auto mean = classMeanOf(s, periods[j], code);
                            EXPECT_EQ(radar->classAverage[static_cast<size_t>(a)],
                                      mean ? mean->percentage.Percent() : 0)
                                << "class average";
                            compared += 2;
                        }
                    }
                }
                const QString name = PageCellText(sheet, 1, row);
                const int code = subject != 0 ? viewpointNamed(subject, name) : 0;
                if (code == 0) {
                    continue;
                }
                for (int j = 0; j <= t; ++j) {
                    SCOPED_TRACE(testing::Message() << "pupil " << p.number << " subject " << subject << " "
                                                    << name.toStdString() << " period " << periods[j]);
                    EXPECT_EQ(PageCellText(sheet, j + 2, row).trimmed(), hand->Mark(p.id, subject, code, periods[j]));
                    ++compared;
                }
                // 学習の様子 of the year: the sentence of the year's mark (rule 23).
                EXPECT_EQ(Shown(PageCellText(sheet, t + 3, row)),
                          Shown(hand->ViewpointSentence(p.id, subject, code, 0)))
                    << "pupil " << p.number << " subject " << subject << " " << name.toStdString() << " 学習の様子";
                ++compared;
            }
        }
    }
    {
        const FigureBlock figures(kFigureSuite, u"観点別個人診断表 (学期)"_qs, seedName(), compared);
        ASSERT_TRUE(PressButton(view, viewpointdiagnosis::kTermRadio));
        SettleEvents();
        for (int term = 0; term < t; ++term) {
            choose(viewpointdiagnosis::kTermCombo, term);
            const int period = hand->termCodes()[static_cast<size_t>(term)];
            for (const TeacherGradebook::Pupil& p : pupils) {
                const reports::CReportPage& sheet = page(view, p);
                int subject = 0;
                for (int row = 0; row <= sheet.lastUsedRow; ++row) {
                    if (const int s = subjectNamed(PageCellText(sheet, 0, row))) {
                        subject = s;
                    }
                    const QString name = PageCellText(sheet, 3, row);
                    const int code = subject != 0 ? viewpointNamed(subject, name) : 0;
                    if (code == 0) {
                        continue;
                    }
                    SCOPED_TRACE(testing::Message() << "pupil " << p.number << " subject " << subject << " "
                                                    << name.toStdString() << " term " << period);
                    const int rate = rateOf(p.id, subject, code, period);
                    EXPECT_EQ(PageCellText(sheet, 4, row).trimmed(), rate >= 0 ? QString::number(rate) : kNone);
                    EXPECT_EQ(PageCellText(sheet, 5, row).trimmed(),
                              rate >= 0 || code == hand->attitudeViewpoint(subject)
                                  ? hand->Mark(p.id, subject, code, period)
                                  : kNone);
                    EXPECT_EQ(Shown(PageCellText(sheet, 6, row)),
                              Shown(hand->ViewpointSentence(p.id, subject, code, period)))
                        << "学習の様子";
                    compared += 3;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
    told("観点別個人診断表", compared);
}

// A figure of a page: a number (a weighted one with its decimals) or a mark, a dash or 欠.
bool IsFigureText(const QString& text) {
    static const QRegularExpression figure(u"^(-?\\d+(\\.\\d+)?|[A-E]|[-－欠])$"_qs);
    return figure.match(text.trimmed()).hasMatch();
}

// 単元別個人診断表 with its unit sentences, 1例 and then 2例, of every term: each unit's sentence is the one its editor
// (208) shows, chosen by the marks of the unit's parts (rule 22).
TEST_P(GeneratedPupilScreensTest, TheUnitDiagnosisPrintsTheSentencesThePartsMarksChoose) {
    const std::vector<int> terms = hand->termCodes();
    auto& view = open<CViewIndBase>(unitdiagnosis::kTemplate);
    int compared = 0;
    {
        const FigureBlock figures(kFigureSuite, u"単元別個人診断表 (所見)"_qs, seedName(), compared);
        for (const int radio : {unitdiagnosis::kOneExampleRadio, unitdiagnosis::kTwoExamplesRadio}) {
            ASSERT_TRUE(PressButton(view, radio));
            SettleEvents();
            const bool two = radio == unitdiagnosis::kTwoExamplesRadio;
            for (size_t t = 0; t < terms.size(); ++t) {
                choose(unitdiagnosis::kTermCombo, static_cast<int>(t));
                for (const TeacherGradebook::Pupil& p : pupils) {
                    const reports::CReportPage& sheet = page(view, p);
                    int subject = 0;
                    int column = -1;
                    for (int row = 0; row <= sheet.lastUsedRow; ++row) {
                        if (const int c = PageColumnOf(sheet, row, u"単元テストからの評価"_qs); c >= 0) {
                            subject = subjectNamed(PageCellText(sheet, 0, row));
                            column = c;
                            continue;
                        }
                        const QString name = PageCellText(sheet, 0, row).trimmed();
                        const TeacherGradebook::Unit* unit = nullptr;
                        for (const TeacherGradebook::Unit* u : subject != 0
                                                                   ? hand->units(subject, terms[t])
                                                                   : std::vector<const TeacherGradebook::Unit*>{}) {
                            if (u->tallied && u->name.trimmed() == name) {
                                unit = u;
                            }
                        }
                        if (column < 0 || !unit) {
                            continue;
                        }
                        SCOPED_TRACE(testing::Message() << "pupil " << p.number << " term " << terms[t] << " "
                                                        << name.toStdString() << (two ? " 2例" : " 1例"));
                        const TeacherGradebook::UnitSentences expected = hand->StandardUnitSentences(p.id, unit->code);
                        EXPECT_EQ(Shown(PageCellText(sheet, column, row)),
                                  Shown(two ? expected.twoExamples : expected.oneExample));
                        ++compared;
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
    told("単元別個人診断表 (所見)", compared);
}

// The two display modes of 観点別単元別一覧表: the radio button that chooses it and the output its figures count under.
struct StatsMode {
    int radio;
    bool marks;
    const char16_t* output;
};
constexpr StatsMode kStatsModes[] = {{scorestats::kScoresRadio, false, u"観点別単元別一覧表"},
                                     {scorestats::kMarksRadio, true, u"観点別単元別一覧表 (ABC)"}};

// The words a sheet of 観点別単元別一覧表 prints on its cells' lines: those drawn under the clip of the sheet's table,
// the one most texts are drawn under (the paper's header has its own, as has a wrapped cell), out of the rows of unit
// names, whose names go downwards a character a word.
QStringList PrintedCellWords(const PrintedSheet& sheet) {
    std::map<std::tuple<double, double, double, double>, int> clips;
    for (const platform::paint::DrawnText& t : sheet.texts) {
        ++clips[{t.clip.left(), t.clip.top(), t.clip.width(), t.clip.height()}];
    }
    const auto table =
        std::max_element(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    PrintedSheet inTable = sheet;
    inTable.texts.clear();
    std::copy_if(sheet.texts.begin(), sheet.texts.end(), std::back_inserter(inTable.texts),
                 [&](const platform::paint::DrawnText& t) {
                     return std::tuple(t.clip.left(), t.clip.top(), t.clip.width(), t.clip.height()) == table->first;
                 });
    const std::vector<PrintedLine> lines = PrintedWordLines(inTable);
    // The middles of the unit-name rows: their heading 単元名 is centred in them.
    std::vector<double> nameRows;
    for (const PrintedLine& line : lines) {
        if (line.words.contains(kUnitNameHeading)) {
            nameRows.push_back(line.middle);
        }
    }
    QStringList words;
    for (const PrintedLine& line : lines) {
        const bool inNames = std::any_of(nameRows.begin(), nameRows.end(), [&](double middle) {
            return std::abs(line.middle - middle) < kUnitNameRowMm / 2 * sheet.dotsPerMm;
        });
        if (!inNames) {
            words << line.words;
        }
    }
    return words;
}

// 観点別単元別一覧表 in points and in ABC marks. Per unit column the pupil's weighted points of each viewpoint and the
// unit's weighted total, or their marks by the unit's thresholds (欠 in every row when he was absent), the attitude's
// 数値総評価 or 総評価; per term and the year, in both modes, each viewpoint's and the subject's sum, full marks, rate
// and mark, and the attitude's mark. The whole class printed in ABC marks carries each pupil's figures and marks.
TEST_P(GeneratedPupilScreensTest, TheScoreStatsReadTheTeachersPointsMarksAndTotals) {
    const std::vector<int> terms = hand->termCodes();
    auto& view = open<CViewIndScoreStats>(scorestats::kTemplate);
    ASSERT_NE(view.report(), nullptr);
    const auto handGroup = [&](const std::optional<HandRate>& r) -> std::array<QString, 4> {
        if (!r || r->score < 0) {
            return {};
        }
        return {WeightedText(r->score), WeightedText(r->fullMarks), QString::number(r->percent()),
                hand->mark(r->level)};
    };
    // What the marks' pages print, pupil by pupil: every figure and mark, as often as it stands.
    std::map<int, std::multiset<QString>> marksPrinted;
    for (const StatsMode& mode : kStatsModes) {
        SCOPED_TRACE(QString::fromUtf16(mode.output).toStdString());
        ASSERT_TRUE(PressButton(view, mode.radio));
        SettleEvents();
        int compared = 0;
        const FigureBlock figures(kFigureSuite, QString::fromUtf16(mode.output), seedName(), compared);
        for (const TeacherGradebook::Pupil& p : pupils) {
            const reports::CReportPage& sheet = page(view, p);
            // Compares one cell with the teacher's text.
            const auto expect = [&](int column, int row, const QString& expected) {
                EXPECT_EQ(PageCellText(sheet, column, row).trimmed(), expected) << "column " << column;
                ++compared;
                if (mode.marks && !expected.isEmpty()) {
                    marksPrinted[p.number].insert(expected);
                }
            };
            int subject = 0;
            int yearColumn = -1;
            std::vector<int> termColumns;
            // The units of each term's columns, from the unit-name row under the heading.
            std::map<int, const TeacherGradebook::Unit*> unitOfColumn;
            for (int row = 0; row <= sheet.lastUsedRow; ++row) {
                for (int c = 0; c <= 2; ++c) {
                    if (const int s = subjectNamed(PageCellText(sheet, c, row))) {
                        subject = s;
                        yearColumn = -1;
                        termColumns.clear();
                        unitOfColumn.clear();
                    }
                }
                if (const int y = PageColumnOf(sheet, row, u"観点総合計"_qs);
                    y >= 0 && yearColumn < 0 && subject != 0) {
                    yearColumn = y;
                    for (int c = 0; c < y; ++c) {
                        if (PageCellText(sheet, c, row) == u"観点合計") {
                            termColumns.push_back(c);
                        }
                    }
                    ASSERT_EQ(termColumns.size(), terms.size()) << "pupil " << p.number << " row " << row;
                    for (size_t t = 0; t < terms.size(); ++t) {
                        const int first = t == 0 ? 3 : termColumns[t - 1] + 4;
                        std::vector<const TeacherGradebook::Unit*> tallied;
                        for (const TeacherGradebook::Unit* u : hand->units(subject, terms[t])) {
                            if (u->tallied) {
                                tallied.push_back(u);
                            }
                        }
                        for (int c = first; c < termColumns[t]; ++c) {
                            const size_t k = static_cast<size_t>(c - first);
                            const QString shown = PageCellText(sheet, c, row + 1).trimmed();
                            EXPECT_EQ(shown, k < tallied.size() ? tallied[k]->name.trimmed() : QString())
                                << "pupil " << p.number << " subject " << subject << " term " << terms[t] << " column "
                                << c;
                            // Above the name the unit's 回数, which the paper prints among the figures.
                            const QString count = k < tallied.size() ? tallied[k]->count.trimmed() : QString();
                            EXPECT_EQ(PageCellText(sheet, c, row).trimmed(), count) << "回数";
                            if (mode.marks && !count.isEmpty()) {
                                marksPrinted[p.number].insert(count);
                            }
                            if (k < tallied.size()) {
                                unitOfColumn[c] = tallied[k];
                            }
                        }
                    }
                    continue;
                }
                if (subject == 0 || yearColumn < 0) {
                    continue;
                }
                QString name;
                for (int c = 0; c <= 2 && name.isEmpty(); ++c) {
                    name = PageCellText(sheet, c, row).trimmed();
                }
                const bool total = name == u"合計";
                const int code = total ? 0 : viewpointNamed(subject, name);
                if (!total && code == 0) {
                    continue;
                }
                SCOPED_TRACE(testing::Message()
                             << "pupil " << p.number << ", " << hand->subjectName(subject).toStdString() << ", "
                             << name.toStdString());
                std::vector<int> summaries = termColumns;
                summaries.push_back(yearColumn);
                std::vector<int> periods = terms;
                periods.push_back(0);
                if (code == hand->attitudeViewpoint(subject)) {
                    // The attitude row: each unit's 数値総評価 or 総評価, and each period's mark of the attitude beside
                    // three dashes.
                    for (const auto& [column, u] : unitOfColumn) {
                        SCOPED_TRACE(u->name.toStdString());
                        const auto [mark, value] = hand->unitAttitude(p.id, u->code);
                        expect(column, row, mark.isEmpty() ? kNone : mode.marks ? mark : QString::number(value));
                    }
                    for (size_t t = 0; t < periods.size(); ++t) {
                        SCOPED_TRACE(testing::Message() << "period " << periods[t]);
                        const auto a = hand->attitude(p.id, subject, periods[t]);
                        for (int i = 0; i < 3; ++i) {
                            expect(summaries[t] + i, row, kNone);
                        }
                        expect(summaries[t] + 3, row, a && a->level >= 0 ? hand->mark(a->level) : kNone);
                    }
                    continue;
                }
                for (const auto& [column, u] : unitOfColumn) {
                    SCOPED_TRACE(u->name.toStdString());
                    QString expected;
                    if (hand->absent(p.id, u->code)) {
                        expected = kAbsent;
                    } else if (total) {
                        if (const auto r = hand->unitResult(p.id, u->code); r && r->score >= 0) {
                            expected = mode.marks ? hand->mark(r->level) : WeightedText(r->score);
                        }
                    } else if (const auto e = hand->entry(p.id, u->code, code); e && !e->noScore) {
                        expected =
                            mode.marks
                                ? hand->mark(e->level)
                                : WeightedText(static_cast<std::int64_t>(e->points) * hand->unit(u->code)->weight);
                    }
                    expect(column, row, expected);
                }
                for (size_t t = 0; t < periods.size(); ++t) {
                    SCOPED_TRACE(testing::Message() << "period " << periods[t]);
                    const std::optional<HandRate> result =
                        !total            ? hand->viewpointResult(p.id, subject, periods[t], code)
                        : periods[t] == 0 ? hand->yearResult(p.id, subject)
                                          : hand->termResult(p.id, subject, periods[t]);
                    const std::array<QString, 4> group = handGroup(result);
                    for (int i = 0; i < 4; ++i) {
                        expect(summaries[t] + i, row, group[static_cast<size_t>(i)]);
                    }
                }
            }
        }
        EXPECT_GT(compared, 0);
        told(mode.marks ? "観点別単元別一覧表 (ABC)" : "観点別単元別一覧表", compared);
    }

    // The whole class in ABC marks on paper, as the teacher prints a range through the preview.
    int compared = 0;
    const FigureBlock figures(kFigureSuite, u"観点別単元別一覧表 (ABC, paper)"_qs, seedName(), compared);
    const std::vector<PrintedSheet> sheets = printRange(view, pupils.back().number, u"score-stats-abc"_qs);
    // Whose each sheet is: the pupil line it carries, of any pupil of the range.
    const classcontext::CClassContext& context = frame->ClassContext();
    std::map<QString, int> lineOf;
    for (int n = 1; n <= pupils.back().number; ++n) {
        const classcontext::_stPupilInfo& pupil = context.roster().FindByAttendanceNo(n);
        if (pupil.attendanceNo == n) {
            lineOf[Squeezed(u"%1年%2組%3番%4"_qs.arg(context.screen().classSetting.grade)
                                .arg(context.screen().classSetting.className)
                                .arg(n)
                                .arg(pupil.name))] = n;
        }
    }
    std::map<int, std::multiset<QString>> printed;
    for (size_t i = 0; i < sheets.size(); ++i) {
        QString all;
        for (const platform::paint::DrawnText& t : sheets[i].texts) {
            all += Squeezed(t.text);
        }
        int owner = 0;
        for (const auto& [line, n] : lineOf) {
            owner = all.contains(line) ? n : owner;
        }
        ASSERT_NE(owner, 0) << "sheet " << i + 1 << " names no pupil";
        for (const QString& text : PrintedCellWords(sheets[i])) {
            if (IsFigureText(text)) {
                printed[owner].insert(text);
            }
        }
    }
    for (const TeacherGradebook::Pupil& p : pupils) {
        SCOPED_TRACE(testing::Message() << "pupil " << p.number << " on paper");
        const std::multiset<QString>& want = marksPrinted[p.number];
        const std::multiset<QString>& got = printed[p.number];
        QStringList missing;
        QStringList extra;
        for (auto it = want.begin(); it != want.end(); it = want.upper_bound(*it)) {
            if (got.count(*it) < want.count(*it)) {
                missing << u"%1 (%2 of %3)"_qs.arg(*it).arg(got.count(*it)).arg(want.count(*it));
            }
        }
        for (auto it = got.begin(); it != got.end(); it = got.upper_bound(*it)) {
            if (want.count(*it) < got.count(*it)) {
                extra << u"%1 (%2, not %3)"_qs.arg(*it).arg(got.count(*it)).arg(want.count(*it));
            }
        }
        EXPECT_TRUE(missing.isEmpty()) << "not on paper: " << missing.join(u" | "_qs).toStdString();
        EXPECT_TRUE(extra.isEmpty()) << "more on paper: " << extra.join(u" | "_qs).toStdString();
        compared += static_cast<int>(want.size());
    }
    told("観点別単元別一覧表 (ABC, paper)", compared);
}

// The graph data a card left in a cell, null none.
template <typename Data>
const Data* GraphAt(const reports::CReportPage& sheet, int column, int row) {
    const reports::CReportCell* cell = sheet.cellAt(column, row);
    return cell && cell->object ? dynamic_cast<const Data*>(cell->object->graphData.get()) : nullptr;
}

// ミニ通知表 as unit cards of two examples, of every term, with the class averages marked and then the expected scores,
// and of one example without a marker: per unit the pupil's rate, the marker's figure and the values its bar draws, per
// subject the pupil's 総合到達度 and the class's or the expected total, and the pupil's rates (and the markers') its
// viewpoint list and chart draw. Then as radar cards with the opinion and the class averages, and without the opinion
// and with the expected scores: each viewpoint's rate, the subject's 平均 and the chart's values.
TEST_P(GeneratedPupilScreensTest, TheMiniCardReadsTheTeachersRates) {
    const std::vector<int> terms = hand->termCodes();
    auto& view = open<IndRepMiniReport>(minireport::kTemplate);
    const auto percentText = [](const std::optional<int>& value, const QString& none) {
        return value ? QString::number(*value) : none;
    };
    // The listed units of the subject in the term, as the pupil's card lists them.
    const auto cardUnits = [&](int pupil, int subject, int term) {
        std::vector<const TeacherGradebook::Unit*> out;
        for (const TeacherGradebook::Unit* u : hand->units(subject, term)) {
            if (hand->unitLine(pupil, u->code)) {
                out.push_back(u);
            }
        }
        return out;
    };
    const auto ownRate = [&](int pupil, const QString& unit) -> std::optional<int> {
        const auto r = hand->unitResult(pupil, unit);
        return r && r->rate >= 0 ? std::optional{r->percent()} : std::nullopt;
    };
    const auto termRate = [&](int pupil, int subject, int term) -> std::optional<int> {
        const auto r = hand->termResult(pupil, subject, term);
        return r && r->score >= 0 && r->fullMarks > 0 ? std::optional{r->percent()} : std::nullopt;
    };
    const auto viewpointRates = [&](const records::MiniReportGraphData& graph, int pupil, int subject, int term,
                                    int marker, int& compared) {
        ASSERT_EQ(graph.labels.size(), static_cast<qsizetype>(graph.pupilValues.size()));
        std::vector<int> markers;
        bool anyMarker = false;
        for (qsizetype a = 0; a < graph.labels.size(); ++a) {
            SCOPED_TRACE(graph.labels[a].toStdString());
            const int code = viewpointNamed(subject, graph.labels[a]);
            ASSERT_NE(code, 0);
            EXPECT_EQ(graph.pupilValues[static_cast<size_t>(a)], rateOf(pupil, subject, code, term));
            ++compared;
            int value = -1;
            if (marker == records::kMiniClassAverage) {
                const auto mean = classMeanOf(subject, term, code);
                value = mean ? mean->percentage.Percent() : -1;
            } else if (marker == records::kMiniExpectedScore) {
                value = hand->expectedRate(subject, term, code).value_or(-1);
            }
            anyMarker = anyMarker || value >= 0;
            markers.push_back(value);
        }
        if (marker != records::kMiniNoMarker) {
            EXPECT_EQ(graph.markerValues, anyMarker ? markers : std::vector<int>{});
            compared += static_cast<int>(graph.markerValues.size());
        }
    };

    int compared = 0;
    // A card as the teacher chooses it: the material and marker combos' items, the marker they give and the output
    // its figures count under.
    struct Card {
        int material;
        int markerItem;
        int marker;
        const char16_t* output;
    };
    constexpr Card kUnitCards[] = {
        {kTwoExamplesItem, kClassAverageItem, records::kMiniClassAverage, u"ミニ通知表 (学級平均)"},
        {kTwoExamplesItem, kExpectedScoreItem, records::kMiniExpectedScore, u"ミニ通知表 (期待得点)"},
        {kOneExampleItem, kNoMarkerItem, records::kMiniNoMarker, u"ミニ通知表 (所見文１例, 表示しない)"}};
    for (const Card m : kUnitCards) {
        const FigureBlock figures(kFigureSuite, QString::fromUtf16(m.output), seedName(), compared);
        choose(minireport::kMaterialCombo, m.material);
        choose(minireport::kMarkerCombo, m.markerItem);
        for (size_t t = 0; t < terms.size(); ++t) {
            choose(minireport::kTermCombo, static_cast<int>(t));
            const int term = terms[t];
            for (const TeacherGradebook::Pupil& p : pupils) {
                const reports::CReportPage& sheet = page(view, p);
                for (int row = 0; row <= sheet.lastUsedRow; ++row) {
                    const int subject = subjectNamed(PageCellText(sheet, 0, row));
                    const int c = PageColumnOf(sheet, row, u"到達度％"_qs);
                    if (subject == 0 || c < 0) {
                        continue;
                    }
                    SCOPED_TRACE(testing::Message() << "pupil " << p.number << " subject " << subject << " term "
                                                    << term << " marker " << m.marker);
                    int r = row + 1;
                    std::int64_t expectedSum = 0;
                    bool anyExpected = false;
                    for (const TeacherGradebook::Unit* u : cardUnits(p.id, subject, term)) {
                        SCOPED_TRACE(u->name.toStdString());
                        ASSERT_EQ(PageCellText(sheet, 0, r).trimmed(), u->name.trimmed());
                        const std::optional<int> rate = ownRate(p.id, u->code);
                        EXPECT_EQ(PageCellText(sheet, c, r).trimmed(), percentText(rate, kWideNone));
                        std::optional<int> markerPercent;
                        if (m.marker == records::kMiniNoMarker) {
                            // Without a marker the rate stands in the marker's column.
                            EXPECT_EQ(c, kFirstMarkerColumn) << "the rate's column";
                        } else if (m.marker == records::kMiniClassAverage) {
                            const auto mean = hand->classUnit(u->code);
                            markerPercent = mean ? std::optional{mean->percentage.Percent()} : std::nullopt;
                            EXPECT_EQ(PageCellText(sheet, kFirstMarkerColumn, r).trimmed(),
                                      percentText(markerPercent, kWideNone));
                        } else {
                            const auto line = hand->unitLine(p.id, u->code);
                            const std::optional<int> expected = line ? line->expected : std::nullopt;
                            EXPECT_EQ(PageCellText(sheet, kFirstMarkerColumn, r).trimmed(),
                                      expected ? WeightedText(*expected) : kWideNone);
                            if (expected && u->weight != 0) {
                                expectedSum += *expected;
                                anyExpected = true;
                            }
                            markerPercent = hand->unitExpectedRate(u->code);
                        }
                        const auto* bar = GraphAt<records::UnitBarData>(sheet, c + 1, r);
                        ASSERT_NE(bar, nullptr);
                        EXPECT_EQ(bar->percent, rate.value_or(0));
                        EXPECT_EQ(bar->markerPercent, markerPercent);
                        compared += m.marker == records::kMiniNoMarker ? 3 : 4;
                        ++r;
                    }
                    ASSERT_EQ(PageCellText(sheet, 0, r).trimmed(), u"総合到達度"_qs);
                    EXPECT_EQ(PageCellText(sheet, c, r).trimmed(),
                              percentText(termRate(p.id, subject, term), kWideNone))
                        << "総合到達度";
                    if (m.marker == records::kMiniClassAverage) {
                        const auto mean = hand->classTerm(subject, term);
                        EXPECT_EQ(PageCellText(sheet, kFirstMarkerColumn, r).trimmed(),
                                  mean ? QString::number(mean->percentage.Percent()) : kWideNone)
                            << "the class's rate";
                        ++compared;
                    } else if (m.marker == records::kMiniExpectedScore) {
                        EXPECT_EQ(PageCellText(sheet, kFirstMarkerColumn, r).trimmed(),
                                  anyExpected ? WeightedText(expectedSum) : kWideNone)
                            << "the expected total";
                        ++compared;
                    }
                    ++compared;
                    // The viewpoint list and chart on the row below the total.
                    const auto* list = GraphAt<records::MiniReportGraphData>(sheet, 0, r + 1);
                    const auto* chart = GraphAt<records::MiniReportGraphData>(sheet, 4, r + 1);
                    if (list || chart) {
                        ASSERT_TRUE(list && chart);
                        viewpointRates(*list, p.id, subject, term, records::kMiniNoMarker, compared);
                        viewpointRates(*chart, p.id, subject, term, m.marker, compared);
                    }
                }
            }
        }
    }
    constexpr Card kRadarCards[] = {
        {kRadarWithOpinionItem, kClassAverageItem, records::kMiniClassAverage, u"ミニ通知表 (レーダーチャート)"},
        {kRadarWithoutOpinionItem, kExpectedScoreItem, records::kMiniExpectedScore,
         u"ミニ通知表 (レーダーチャート(所見無), 期待得点)"}};
    for (const Card m : kRadarCards) {
        const FigureBlock figures(kFigureSuite, QString::fromUtf16(m.output), seedName(), compared);
        choose(minireport::kMaterialCombo, m.material);
        choose(minireport::kMarkerCombo, m.markerItem);
        for (size_t t = 0; t < terms.size(); ++t) {
            choose(minireport::kTermCombo, static_cast<int>(t));
            const int term = terms[t];
            for (const TeacherGradebook::Pupil& p : pupils) {
                const reports::CReportPage& sheet = page(view, p);
                for (int row = 0; row <= sheet.lastUsedRow; ++row) {
                    for (int column = 0; column <= sheet.lastUsedColumn; ++column) {
                        const int subject = subjectNamed(PageCellText(sheet, column, row));
                        if (subject == 0 || PageCellText(sheet, column, row + 1) != u"レーダーチャート") {
                            continue;
                        }
                        SCOPED_TRACE(testing::Message()
                                     << "pupil " << p.number << " radar of subject " << subject << " term " << term);
                        const auto* chart = GraphAt<records::MiniReportGraphData>(sheet, column, row + 2);
                        ASSERT_NE(chart, nullptr);
                        viewpointRates(*chart, p.id, subject, term, m.marker, compared);
                        bool average = false;
                        for (int r = row + 2; r <= sheet.lastUsedRow && !average; ++r) {
                            const QString name = PageCellText(sheet, column + 13, r).trimmed();
                            const QString shown = PageCellText(sheet, column + 16, r).trimmed();
                            if (name == u"平均") {
                                EXPECT_EQ(shown, percentText(termRate(p.id, subject, term), kNone)) << "平均";
                                average = true;
                            } else if (const int code = viewpointNamed(subject, name)) {
                                const int rate = rateOf(p.id, subject, code, term);
                                EXPECT_EQ(shown, rate >= 0 ? QString::number(rate) : kNone) << name.toStdString();
                            } else {
                                continue;
                            }
                            ++compared;
                        }
                        EXPECT_TRUE(average) << "no 平均 row";
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
    told("ミニ通知表", compared);
}

// The fields of a CSV file as the exports write it: quoted texts (a quote doubled, a line break kept), commas, CRLF.
std::vector<QStringList> CsvRows(const QString& text) {
    std::vector<QStringList> rows(1);
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += ch;
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            rows.back() << std::exchange(field, {});
        } else if (ch == u'\r') {
            continue;
        } else if (ch == u'\n') {
            rows.back() << std::exchange(field, {});
            rows.emplace_back();
        } else {
            field += ch;
        }
    }
    if (!field.isEmpty() || !rows.back().isEmpty()) {
        rows.back() << field;
    } else {
        rows.pop_back();
    }
    return rows;
}

// The shown pupil's page of each screen written to a CSV file and to a workbook: every figure of the page stands in
// both where the page shows it, as the same text.
TEST_P(GeneratedPupilScreensTest, TheExportsHoldTheScreensFigures) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const struct {
        int templateId;
        const char16_t* output;
        int option;  // a button pressed before the output, 0 none
    } screens[] = {{viewpointdiagnosis::kTemplate, u"観点別個人診断表", 0},
                   {scorestats::kTemplate, u"観点別単元別一覧表", scorestats::kScoresRadio},
                   {scorestats::kTemplate, u"観点別単元別一覧表 (ABC)", scorestats::kMarksRadio},
                   {minireport::kTemplate, u"ミニ通知表", 0}};
    int compared = 0;
    for (const auto& s : screens) {
        const QString output = QString::fromUtf16(s.output);
        SCOPED_TRACE(output.toStdString());
        int figures = 0;
        {
            const FigureBlock block(kFigureSuite, output + u" (CSV, workbook)"_qs, seedName(), figures);
            auto& view = open<CViewIndBase>(s.templateId);
            ASSERT_TRUE(s.option == 0 || PressButton(view, s.option));
            ASSERT_TRUE(PressButton(view, kShownPupilRadio));
            SettleEvents();
            const QString csv = out.filePath(u"%1-%2.csv"_qs.arg(s.templateId).arg(s.option));
            const QString workbook = out.filePath(u"%1-%2.xlsx"_qs.arg(s.templateId).arg(s.option));
            prompts.answerFile(csv);
            ASSERT_TRUE(PressButton(view, kCsvButton));
            SettleEvents();
            prompts.answerFile(workbook);
            ASSERT_TRUE(PressButton(view, kWorkbookButton));
            SettleEvents();
            const int pageIndex = view.report()->book()->currentPage;
            const reports::CReportPage* shown = view.report()->book()->pageAt(pageIndex);
            ASSERT_NE(shown, nullptr);

            QFile csvFile(csv);
            ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly)) << "no CSV written";
            const std::vector<QStringList> rows = CsvRows(QString::fromUtf8(csvFile.readAll()).remove(u'\uFEFF'));
            QFile workbookFile(workbook);
            ASSERT_TRUE(workbookFile.open(QIODevice::ReadOnly)) << "no workbook written";
            const std::unique_ptr<platform::spreadsheet::Workbook> book =
                platform::spreadsheet::readXlsx(workbookFile.readAll());
            ASSERT_TRUE(book && book->sheetCount() == 1);
            const platform::spreadsheet::Sheet& sheet = book->sheet(0);
            for (int r = 0; r <= shown->lastUsedRow; ++r) {
                for (int c = 0; c <= shown->lastUsedColumn; ++c) {
                    const reports::CReportCell* cell = shown->cellAt(c, r);
                    if (!cell || !cell->used || cell->isCovered() || cell->floatFlags != 0 ||
                        !IsFigureText(cell->text)) {
                        continue;
                    }
                    SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
                    const QString text = cell->text.trimmed();
                    ASSERT_LT(static_cast<size_t>(r), rows.size());
                    EXPECT_EQ(
                        c < rows[static_cast<size_t>(r)].size() ? rows[static_cast<size_t>(r)][c].trimmed() : QString(),
                        text)
                        << "CSV";
                    const platform::spreadsheet::Cell* written = sheet.find(r + 1, c + 1);
                    const QString inBook = !written ? QString()
                                           : written->kind == platform::spreadsheet::Cell::Kind::Number
                                               ? QString::number(written->number, 'g', 15)
                                               : written->text.trimmed();
                    EXPECT_EQ(inBook, text) << "workbook";
                    figures += 2;
                }
            }
            EXPECT_GT(figures, 0);
        }
        compared += figures;
        screen.reset();
        SettleEvents();
    }
    told("the per-pupil exports", compared);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedPupilScreensTest, testing::ValuesIn(FigureSeeds()),
                         [](const testing::TestParamInfo<quint64>& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace tests::generatedpupilscreens
