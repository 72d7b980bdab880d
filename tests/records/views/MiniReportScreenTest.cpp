// The mini report card screen on the program's frame with the term marks computed, driven as the teacher drives
// it: the four card kinds, the markers, the title, the composed term-end opinion, the pupil selector and the outputs
// of a range.
//
// 算数, unit K1 of term 1, 知識 and 思考 out of 50 each (expected 40), term-end thresholds A 80, B 60:
//   青木 (1): 知識 40 → 80 A, 思考 20 → 40 C; the unit 60 of 100
//   上田 (3): 知識 25 → 50 C, 思考 45 → 90 A; the unit 70 of 100
//   大野 (5): 知識 50; 伊藤 (2) has no score; 江藤 (4) has transferred out.
// 算数 also lists 技能, 表現, 資料 and 活用, which no unit tests: six viewpoints for the radar table. The fixture's
// own 算数 units U30-1 and U30-2 of term 1 have no scores; with absences counted as zero they bring the subject's
// full marks to 150, so 青木's average is 60 of 150 → 40.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "records/data/TermViewpointComputation.h"
#include "records/sheets/UnitBar.h"
#include "records/views/CIndRepMiniRepSubject.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndRepMiniReport.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/ReportFileDialogs.h"
#include "sentences/screens/UnitSentenceEditorIds.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace tests {
namespace {

using namespace records::views;

constexpr int kMiniReportScreenMaths = 30;
const QString kMiniReportScreenSuite = u"records_views"_qs;
// A unit named in twelve characters (単元 and its code), the most a card's name column holds on one line.
const QString kCardUnitK1 = u"一二三四五六七八九十"_qs;
const QString kKnowledgeA = u"知識の問題がよくできました。"_qs;
const QString kThinkingC = u"考える問題をもう少しがんばりましょう。"_qs;

// The roster's five names, by attendance number.
using RosterNames = std::array<QString, 5>;
const RosterNames kCardNames = {u"青木"_qs, u"伊藤"_qs, u"上田"_qs, u"江藤"_qs, u"大野"_qs};

FixtureClassOptions cardClass(const RosterNames& names = kCardNames) {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilRow(0, 1, u"1"_qs, names[0], false) + PupilRow(1, 2, u"2"_qs, names[1], false) +
                   PupilRow(2, 3, u"3"_qs, names[2], false) + PupilRow(3, 4, u"4"_qs, names[3], true) +
                   PupilRow(4, 5, u"5"_qs, names[4], false);
    o.extraUnitRows = UnitRow(kCardUnitK1, kMiniReportScreenMaths, 11, 1, 4);
    o.extraCriteriaRows = CriteriaRow(kCardUnitK1, 302, 1, u"知識"_qs, kMiniReportScreenMaths, 50) +
                          CriteriaRow(kCardUnitK1, 303, 2, u"思考"_qs, kMiniReportScreenMaths, 50);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, kMiniReportScreenMaths) +
                               ViewpointKindRow(303, u"思考"_qs, kMiniReportScreenMaths) +
                               ViewpointKindRow(304, u"技能"_qs, kMiniReportScreenMaths) +
                               ViewpointKindRow(305, u"表現"_qs, kMiniReportScreenMaths) +
                               ViewpointKindRow(306, u"資料"_qs, kMiniReportScreenMaths) +
                               ViewpointKindRow(307, u"活用"_qs, kMiniReportScreenMaths);
    for (const int term : {0, 1, 2, 3}) {
        for (const int viewpoint : {302, 303}) {
            o.termViewpointRows += TermViewpointRow(term, kMiniReportScreenMaths, viewpoint);
        }
    }
    o.unitScoreRows = ScoreRow(0, kCardUnitK1, 302, 1, 40, kMiniReportScreenMaths) +
                      ScoreRow(0, kCardUnitK1, 303, 2, 20, kMiniReportScreenMaths) +
                      ScoreRow(2, kCardUnitK1, 302, 1, 25, kMiniReportScreenMaths) +
                      ScoreRow(2, kCardUnitK1, 303, 2, 45, kMiniReportScreenMaths) +
                      ScoreRow(4, kCardUnitK1, 302, 1, 50, kMiniReportScreenMaths);
    o.extraTables =
        FixtureTable(u"標準期末所見文"_qs, TermSentenceRow(1, kMiniReportScreenMaths, 302, u"A"_qs, kKnowledgeA) +
                                               TermSentenceRow(1, kMiniReportScreenMaths, 303, u"C"_qs, kThinkingC) +
                                               TermSentenceRow(1, kMiniReportScreenMaths, 303, u"A"_qs, u"思考A"_qs) +
                                               TermSentenceRow(1, kMiniReportScreenMaths, 302, u"C"_qs, u"知識C"_qs));
    return o;
}

QStringList PageTexts(const reports::CReportPage& page) {
    QStringList all;
    for (const auto& row : page.rows) {
        for (const auto& cell : row) {
            if (cell && cell->used && !cell->text.isEmpty()) {
                all << cell->text;
            }
        }
    }
    return all;
}

// The graph data of the page's cells whose ids lie in [first, end).
template <class Data>
std::vector<const Data*> GraphsOf(const reports::CReportPage& page, int first, int end) {
    std::vector<const Data*> found;
    for (const auto& row : page.rows) {
        for (const auto& cell : row) {
            if (cell && cell->object && cell->object->graphId >= first && cell->object->graphId < end) {
                found.push_back(dynamic_cast<const Data*>(cell->object->graphData.get()));
            }
        }
    }
    return found;
}

class MiniReportScreenTest : public ClassFixtureTest {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        subjectdata::ClearUnitDataCaches();
        records::InstallTermViewpointComputation();
        program::RegisterProgramScreens();
        classArchive = writeFixtureClass(cardClass(rosterNames()));
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        classcontext::CClassContext& context = frame->ClassContext();
        context.screen().setCurrentTermPosition(0);
        context.screen().values.SetNumber(classcontext::kRowCurrentPupil, 0);
        context.applicationState().miniReportTitle.clear();
        // The card's stored choices as a new class has them: every viewpoint shown, no attitude, the first items.
        for (int i = 0; i < records::kMiniReportViewpoints; ++i) {
            context.screen().values.SetFlag(classcontext::kRowMiniReportViewpoints + i, true);
        }
        context.screen().values.SetFlag(classcontext::kRowMiniReportAttitude, false);
        context.screen().values.SetNumber(classcontext::kRowMiniReportMaterial, 0);
        context.screen().values.SetNumber(classcontext::kRowMiniReportMarker, 0);
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            context.screen().values.SetSubjectSelected(classcontext::kMiniReportSelection, i,
                                                       classcontext::kSelectionSubjects[i] == kMiniReportScreenMaths);
        }
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        platform::print::installPrinterSystem(&printers);
    }
    void TearDown() override {
        screen.reset();
        frame.reset();
        platform::print::installPrinterSystem(nullptr);
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        classdata::InstallTermViewpointComputation({});
        subjectdata::ClearUnitDataCaches();
        ClassFixtureTest::TearDown();
    }

    virtual RosterNames rosterNames() const { return kCardNames; }

    IndRepMiniReport& open() {
        auto* view = OpenScreenInFrame<IndRepMiniReport>(*frame, minireport::kTemplate, owner, screen);
        EXPECT_NE(view, nullptr);
        return *view;
    }
    void choose(int combo, int index) {
        ASSERT_TRUE(ChooseEntry(*screen, combo, index)) << combo;
        SettleEvents();
    }
    void typeAndLeave(int id, const QString& text) {
        screen->setItemText(id, text);
        screen->notifyCommand(id, platform::ui::EN_KILLFOCUS);
    }
    static const reports::CReportPage& page(const IndRepMiniReport& view, int index) {
        return *view.card()->book()->pageAt(index);
    }
    void rangeOf(int from, int to) {
        ASSERT_TRUE(PressButton(*screen, records::views::kRangeRadio));
        typeAndLeave(records::views::kFromEdit, QString::number(from));
        typeAndLeave(records::views::kToEdit, QString::number(to));
    }

    ScriptedPrompter prompts;
    QTemporaryDir printFolder;
    platform::print::PdfPrinterSystem printers{printFolder.path()};
    std::unique_ptr<app::CMainFrame> frame;
    platform::ui::Dialog owner{minireport::kTemplate, platform::ui::WindowKind::Screen};
    std::unique_ptr<platform::ui::Dialog> screen;
};

TEST_F(MiniReportScreenTest, EveryCardKindShowsTheShownPupil) {
    IndRepMiniReport& view = open();
    struct Case {
        int comboIndex;
        int kind;
        bool radar;
        QStringList shows;
        QStringList lacks;
        const char16_t* picture;
    };
    const Case cases[] = {
        {0,
         records::kMiniTwoExamples,
         false,
         {u"ミニ通知表"_qs, u"3年1組1番 青木"_qs, u"算　数"_qs, u"単元一二三四五六七八九十"_qs, u"60"_qs,
          u"総合到達度"_qs, u"総　評"_qs, u"到達度グラフ\n（▼=学級平均）"_qs},
         {u"レーダーチャート"_qs},
         u"mini-report-two-examples"},
        {1, records::kMiniOneExample, false, {u"単元テストからの評価"_qs, u"60"_qs}, {}, u"mini-report-one-example"},
        {2,
         records::kMiniRadarWithOpinion,
         true,
         {u"レーダーチャート"_qs, u"観点"_qs, u"知識"_qs, u"思考"_qs, u"80"_qs, u"40"_qs, u"平均"_qs, u"所見"_qs},
         {u"総合到達度"_qs},
         u"mini-report-radar-with-opinion"},
        {3,
         records::kMiniRadarWithoutOpinion,
         true,
         {u"レーダーチャート"_qs, u"平均"_qs},
         {u"所見"_qs},
         u"mini-report-radar-without-opinion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        choose(minireport::kMaterialCombo, c.comboIndex);
        EXPECT_EQ(view.options().material, c.kind);
        EXPECT_EQ(view.card(), c.radar ? static_cast<records::CReportMiniReportBase*>(view.radarCard())
                                       : static_cast<records::CReportMiniReportBase*>(view.unitCard()));
        // The report shows the card's own book, in its orientation.
        EXPECT_EQ(view.report()->book(), view.card()->book());
        EXPECT_EQ(view.card()->book()->orientation, c.radar ? reports::kLandscape : reports::kPortrait);
        const QStringList texts = PageTexts(page(view, 0));
        for (const QString& text : c.shows) {
            EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " in " << texts.join(u'|').toStdString();
        }
        for (const QString& text : c.lacks) {
            EXPECT_FALSE(texts.contains(text)) << text.toStdString();
        }
        EXPECT_EQ(frame->ClassContext().screen().values.Number(classcontext::kRowMiniReportMaterial), c.comboIndex);
        saveTestPicture(view.grab().toImage(), kMiniReportScreenSuite, QString::fromUtf16(c.picture));
    }
}

TEST_F(MiniReportScreenTest, MarkersFollowTheComboAndTheLegendNamesOnlyWhatIsDrawn) {
    IndRepMiniReport& view = open();
    // The bar of K1, the one unit 青木 has a score in.
    const auto bar = [&]() -> const records::UnitBarData* {
        for (const records::UnitBarData* b :
             GraphsOf<records::UnitBarData>(page(view, 0), records::kMiniBarIds, records::kMiniChartIds)) {
            if (b && b->percent == 60) {
                return b;
            }
        }
        return nullptr;
    };
    const auto legend = [&] {
        const auto found =
            GraphsOf<records::MiniReportGraphData>(page(view, 0), records::kMiniLegendId, records::kMiniLegendId + 1);
        return found.size() == 1 ? found[0] : nullptr;
    };
    const auto chart = [&] {
        const auto found =
            GraphsOf<records::MiniReportGraphData>(page(view, 0), records::kMiniChartIds, records::kMiniListIds);
        return found.size() == 1 ? found[0] : nullptr;
    };

    // The class average: the bar carries a marker, the chart the class's series, and the legend names it.
    ASSERT_NE(bar(), nullptr);
    EXPECT_TRUE(bar()->markerPercent.has_value());
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(chart()->labels, (QStringList{u"知識"_qs, u"思考"_qs, u"技能"_qs, u"表現"_qs, u"資料"_qs, u"活用"_qs}));
    EXPECT_EQ(chart()->pupilValues, (std::vector<int>{80, 40, -1, -1, -1, -1}));
    ASSERT_FALSE(chart()->markerValues.empty());
    ASSERT_NE(legend(), nullptr);
    EXPECT_TRUE(legend()->markerDrawn);

    // The expected score: 40 of 50 points shown, marked at 80 %.
    choose(minireport::kMarkerCombo, 1);
    EXPECT_EQ(view.options().marker, records::kMiniExpectedScore);
    QStringList texts = PageTexts(page(view, 0));
    EXPECT_TRUE(texts.contains(u"期待得点"_qs));
    EXPECT_TRUE(texts.contains(u"80"_qs)) << "40 + 40 expected of 100";
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->markerPercent, 80);

    // None: no marker column, no marker, and the legend names the pupil's line alone.
    choose(minireport::kMarkerCombo, 2);
    texts = PageTexts(page(view, 0));
    EXPECT_FALSE(texts.contains(u"学級平均"_qs));
    EXPECT_FALSE(texts.contains(u"期待得点"_qs));
    EXPECT_EQ(view.unitCard()->RateColumn(), 4);
    ASSERT_NE(bar(), nullptr);
    EXPECT_FALSE(bar()->markerPercent.has_value());
    ASSERT_NE(chart(), nullptr);
    EXPECT_TRUE(chart()->markerValues.empty());
    ASSERT_NE(legend(), nullptr);
    EXPECT_FALSE(legend()->markerDrawn);
    EXPECT_EQ(frame->ClassContext().screen().values.Number(classcontext::kRowMiniReportMarker), 2);
}

TEST_F(MiniReportScreenTest, TheSwitchHidesAViewpointOfTheCards) {
    IndRepMiniReport& view = open();
    // In the switch: 思考 off, then "保存して閉じる".
    constexpr int kThinkingBox = 9963;
    constexpr int kSaveAndClose = 9978;
    platform::ui::Dialog::setModalRunner([&](platform::ui::Dialog& dialog) {
        dialog.itemAs<QAbstractButton>(kThinkingBox)->click();
        dialog.notifyCommand(kSaveAndClose, platform::ui::BN_CLICKED);
        return platform::ui::IDOK;
    });
    ASSERT_TRUE(PressButton(view, minireport::kSwitchButton));
    platform::ui::Dialog::setModalRunner({});
    EXPECT_FALSE(frame->ClassContext().screen().values.Flag(classcontext::kRowMiniReportViewpoints + 13));
    const auto charts =
        GraphsOf<records::MiniReportGraphData>(page(view, 0), records::kMiniChartIds, records::kMiniListIds);
    ASSERT_EQ(charts.size(), 1u);
    ASSERT_NE(charts[0], nullptr);
    EXPECT_FALSE(charts[0]->labels.contains(u"思考"_qs));
    EXPECT_TRUE(charts[0]->labels.contains(u"知識"_qs));
}

// In the switch: 思考 off and applied, then 知識 off, then 取消 answered "no": the applied choice reaches the cards and
// the class, the one discarded neither; 取消 on an untouched switch asks nothing and changes nothing.
TEST_F(MiniReportScreenTest, TheSwitchKeepsWhatWasAppliedAndNothingDiscarded) {
    IndRepMiniReport& view = open();
    constexpr int kThinkingBox = 9963;
    constexpr int kKnowledgeBox = 9964;
    constexpr int kApply = 9977;
    constexpr int kCancel = 10002;
    constexpr int kThinkingFlag = classcontext::kRowMiniReportViewpoints + 13;
    constexpr int kKnowledgeFlag = classcontext::kRowMiniReportViewpoints + 14;
    const classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
    ASSERT_TRUE(values.Flag(kThinkingFlag));
    ASSERT_TRUE(values.Flag(kKnowledgeFlag));
    const auto labels = [&] {
        const auto charts =
            GraphsOf<records::MiniReportGraphData>(page(view, 0), records::kMiniChartIds, records::kMiniListIds);
        return charts.size() == 1 && charts[0] ? charts[0]->labels : QStringList{};
    };
    ASSERT_TRUE(labels().contains(u"思考"_qs));

    platform::ui::Dialog::setModalRunner([&](platform::ui::Dialog& dialog) {
        dialog.itemAs<QAbstractButton>(kThinkingBox)->click();
        dialog.notifyCommand(kApply, platform::ui::BN_CLICKED);
        dialog.itemAs<QAbstractButton>(kKnowledgeBox)->click();
        prompts.answerMessage(platform::ui::IDNO);
        dialog.notifyCommand(kCancel, platform::ui::BN_CLICKED);
        return platform::ui::IDOK;
    });
    ASSERT_TRUE(PressButton(view, minireport::kSwitchButton));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(records::views::kSwitchSaveQuestion)});
    EXPECT_FALSE(values.Flag(kThinkingFlag)) << "applied";
    EXPECT_TRUE(values.Flag(kKnowledgeFlag)) << "discarded";
    EXPECT_FALSE(labels().contains(u"思考"_qs));
    EXPECT_TRUE(labels().contains(u"知識"_qs));

    platform::ui::Dialog::setModalRunner([&](platform::ui::Dialog& dialog) {
        dialog.notifyCommand(kCancel, platform::ui::BN_CLICKED);
        return platform::ui::IDOK;
    });
    ASSERT_TRUE(PressButton(view, minireport::kSwitchButton));
    platform::ui::Dialog::setModalRunner({});
    EXPECT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_FALSE(values.Flag(kThinkingFlag));
    EXPECT_TRUE(values.Flag(kKnowledgeFlag));
    EXPECT_TRUE(labels().contains(u"知識"_qs));
}

TEST_F(MiniReportScreenTest, TheTitleIsCheckedAndNamesTheExports) {
    IndRepMiniReport& view = open();
    EXPECT_EQ(view.options().title, u"ミニ通知表"_qs) << "an empty title";
    EXPECT_TRUE(PageTexts(page(view, 0)).contains(u"ミニ通知表"_qs));
    const QString csv = testOutputFolder(kMiniReportScreenSuite) + u"/mini-report.csv"_qs;
    prompts.answerFile(std::nullopt);
    ASSERT_TRUE(PressButton(view, records::views::kCsvButton));
    ASSERT_EQ(prompts.fileQuestions().size(), 1u);
    EXPECT_EQ(prompts.fileQuestions().back().fileName, u"ミニ通知表(3年1組).csv"_qs);

    // A character no file name can hold is refused, and the title stays as it was.
    prompts.answerMessage();
    typeAndLeave(minireport::kTitleEdit, u"算数/まとめ"_qs);
    ASSERT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_TRUE(prompts.messageTexts()[0].startsWith(QString::fromUtf16(reports::kForbiddenNameMessage)));
    EXPECT_EQ(screen->itemText(minireport::kTitleEdit), QString());
    EXPECT_EQ(view.options().title, u"ミニ通知表"_qs);

    typeAndLeave(minireport::kTitleEdit, u"がんばりカード"_qs);
    EXPECT_EQ(frame->ClassContext().applicationState().miniReportTitle, u"がんばりカード"_qs);
    EXPECT_TRUE(PageTexts(page(view, 0)).contains(u"がんばりカード"_qs));
    prompts.answerFile(std::nullopt);
    ASSERT_TRUE(PressButton(view, records::views::kCsvButton));
    EXPECT_EQ(prompts.fileQuestions().back().fileName, u"がんばりカード(3年1組).csv"_qs);
}

// A title of fifteen characters ending in 𠮷 (sixteen UTF-16 units), typed through the input method, is taken whole:
// the card prints it and the class's state keeps it, never half of 𠮷 (which the document would store as "?", see
// XmlDocument.AHalfOfAPairIsStoredAsTheReplacementCharacter).
TEST_F(MiniReportScreenTest, ATitleOfFifteenCharactersEndingInAPairIsKeptWhole) {
    const QString title = u"あいうえおかきくけこさしすせ𠮷"_qs;
    IndRepMiniReport& view = open();
    auto* edit = screen->itemAs<QLineEdit>(minireport::kTitleEdit);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QInputMethodEvent composed;
    composed.setCommitString(title);
    QApplication::sendEvent(edit, &composed);
    screen->notifyCommand(minireport::kTitleEdit, platform::ui::EN_KILLFOCUS);
    EXPECT_EQ(edit->text(), title);
    EXPECT_EQ(frame->ClassContext().applicationState().miniReportTitle, title);
    EXPECT_TRUE(PageTexts(page(view, 0)).contains(title));
}

// A title given is the card's for every pupil and stays for the screen opened again; a title taken back to
// nothing prints the default and leaves nothing stored.
TEST_F(MiniReportScreenTest, TheTitleStaysForTheNextPupilAndTheScreenOpenedAgain) {
    IndRepMiniReport& view = open();
    typeAndLeave(minireport::kTitleEdit, u"がんばりカード"_qs);
    const int first = view.shownPupil();
    ASSERT_TRUE(PressButton(view, records::views::kNextButton));
    SettleEvents();
    ASSERT_NE(view.shownPupil(), first);
    // The card of the pupil shown: a page per attendance number.
    EXPECT_TRUE(PageTexts(page(view, view.shownNumber() - 1)).contains(u"がんばりカード"_qs));

    ASSERT_EQ(screen->send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    screen.reset();
    IndRepMiniReport& again = open();
    EXPECT_EQ(screen->itemText(minireport::kTitleEdit), u"がんばりカード"_qs);
    EXPECT_EQ(again.options().title, u"がんばりカード"_qs);
    EXPECT_TRUE(PageTexts(page(again, again.shownNumber() - 1)).contains(u"がんばりカード"_qs));

    typeAndLeave(minireport::kTitleEdit, QString());
    EXPECT_EQ(frame->ClassContext().applicationState().miniReportTitle, QString());
    EXPECT_TRUE(PageTexts(page(again, again.shownNumber() - 1)).contains(u"ミニ通知表"_qs));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(MiniReportScreenTest, TheTermOpinionIsComposedFromTheComputedMarks) {
    IndRepMiniReport& view = open();
    // 知識 80 → A is the best, 思考 40 → C the second.
    const QString composed = kKnowledgeA + u'\n' + kThinkingC;
    EXPECT_TRUE(PageTexts(page(view, 0)).contains(composed)) << PageTexts(page(view, 0)).join(u'|').toStdString();
    choose(minireport::kMaterialCombo, 2);
    EXPECT_TRUE(PageTexts(page(view, 0)).contains(composed)) << "the radar card";

    // 上田's marks are the other way round.
    view.selector().numberEdit().setText(u"3"_qs);
    QTest::keyClick(&view.selector().numberEdit(), Qt::Key_Return);
    EXPECT_TRUE(PageTexts(page(view, 2)).contains(u"思考A\n知識C"_qs));
}

// The sentence editor chooses the class's term in its period list: the cards show that term once it closes.
TEST_F(MiniReportScreenTest, TheCardsFollowTheTermTheSentenceEditorChose) {
    IndRepMiniReport& view = open();
    auto* terms = screen->itemAs<QComboBox>(minireport::kTermCombo);
    ASSERT_NE(terms, nullptr);
    ASSERT_EQ(terms->currentIndex(), 0);
    ScriptedDialogs dialogs;
    dialogs.answer(minireport::kSentenceEditor, [](platform::ui::Dialog& editor) {
        auto* periods = editor.itemAs<QComboBox>(sentences::screens::kMiniReportPeriodCombo);
        EXPECT_NE(periods, nullptr);
        if (!periods) {
            return 0;
        }
        EXPECT_EQ(periods->currentIndex(), 0);
        periods->setCurrentIndex(1);
        editor.notifyCommand(sentences::screens::kMiniReportPeriodCombo, platform::ui::CBN_SELCHANGE);
        return 1;
    });
    ASSERT_TRUE(PressButton(*screen, minireport::kSentenceButton));
    EXPECT_EQ(dialogs.shown(), std::vector<int>{minireport::kSentenceEditor});
    EXPECT_EQ(terms->currentText(), u"2学期"_qs);
    EXPECT_EQ(frame->ClassContext().screen().currentTermPosition(), 1);
    EXPECT_EQ(view.options().termIndex, 1) << "the cards are made for the second term";
}

TEST_F(MiniReportScreenTest, TheSelectorAndTheRangeChooseThePupils) {
    IndRepMiniReport& view = open();
    ASSERT_EQ(view.shownNumber(), 1);
    view.selector().numberEdit().setText(u"3"_qs);
    QTest::keyClick(&view.selector().numberEdit(), Qt::Key_Return);
    EXPECT_EQ(view.shownNumber(), 3);
    EXPECT_TRUE(PageTexts(page(view, 2)).contains(u"3年1組3番 上田"_qs));
    view.selector().numberEdit().setText(u"9"_qs);
    QTest::keyClick(&view.selector().numberEdit(), Qt::Key_Return);
    EXPECT_EQ(view.shownNumber(), 3) << "no pupil has 9";
    ASSERT_TRUE(PressButton(view, records::views::kNextButton));
    EXPECT_EQ(view.shownNumber(), 5) << "江藤 has transferred out";
    ASSERT_TRUE(PressButton(view, records::views::kPrevButton));
    ASSERT_TRUE(PressButton(view, records::views::kPrevButton));
    EXPECT_EQ(view.shownNumber(), 2);
    ASSERT_TRUE(PressButton(view, records::views::kPrevButton));
    EXPECT_EQ(view.shownNumber(), 1);

    rangeOf(3, 5);
    ASSERT_TRUE(view.CollectOutputPages());
    EXPECT_EQ(view.card()->book()->outputPages, (std::vector<int>{2, 4}));
    ASSERT_TRUE(PressButton(view, records::views::kShownPupilRadio));
    ASSERT_TRUE(view.CollectOutputPages());
    EXPECT_EQ(view.card()->book()->outputPages, (std::vector<int>{0}));

    // A range page is 上田's own card, named after him; the shown card stays 青木's, also when drawn again after.
    ASSERT_EQ(view.BuildReportPage(2), 0);
    EXPECT_EQ(view.card()->book()->pageAt(2)->sheetName, u"上田(3番)"_qs);
    EXPECT_TRUE(PageTexts(page(view, 2)).contains(u"70"_qs));
    choose(minireport::kMarkerCombo, 2);
    const QStringList shown = PageTexts(page(view, 0));
    EXPECT_TRUE(shown.contains(u"3年1組1番 青木"_qs));
    EXPECT_TRUE(shown.contains(u"60"_qs));
    EXPECT_FALSE(shown.contains(u"70"_qs)) << "上田's rate on 青木's card";

    // The radar card of a pupil without scores: no average.
    choose(minireport::kMaterialCombo, 3);
    ASSERT_EQ(view.BuildReportPage(1), 0);
    const QStringList ito = PageTexts(page(view, 1));
    EXPECT_TRUE(ito.contains(u"3年1組2番 伊藤"_qs));
    EXPECT_TRUE(ito.contains(u"平均"_qs));
    EXPECT_FALSE(ito.contains(u"0"_qs));
    // Six viewpoints and the average all keep their rows.
    for (const QString& name : {u"知識"_qs, u"思考"_qs, u"技能"_qs, u"表現"_qs, u"資料"_qs, u"活用"_qs}) {
        EXPECT_TRUE(ito.contains(name)) << name.toStdString();
    }
}

TEST_F(MiniReportScreenTest, ThePreviewPrintsTheRangesCards) {
    IndRepMiniReport& view = open();
    choose(minireport::kMaterialCombo, 2);
    rangeOf(3, 5);
    ASSERT_TRUE(PressButton(view, records::views::kPreviewButton));
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
    for (int id : {12, 13, 14}) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(id); }, 5000)) << "timer " << id;
    }
    view.hide();
    saveTestPicture(frame->grab().toImage(), kMiniReportScreenSuite, u"mini-report-preview"_qs);
    PaperTexts paper;
    preview->OnPrint();
    preview->OnClose();
    SettleEvents();
    ASSERT_EQ(printers.jobFiles().size(), 1u);
    const QStringList faults = PaperFaults(paper);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    const QString pdf = testOutputFolder(kMiniReportScreenSuite) + u"/mini-report.pdf"_qs;
    QFile::remove(pdf);
    QFile::copy(printers.jobFiles().back(), pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"3年1組3番 上田"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"3年1組5番 大野"_qs));
    EXPECT_FALSE(text.contains(u"江藤"_qs)) << "transferred out";
    EXPECT_FALSE(text.contains(u"青木"_qs)) << "the shown pupil is not in the range";
}

// The cards that list the units print a twelve-character unit name whole, and the red "100%" over the graph clear
// of the graph heading's border.
TEST_F(MiniReportScreenTest, TheUnitCardsPrintEveryTextWhole) {
    IndRepMiniReport& view = open();
    for (const int material : {0, 1}) {
        SCOPED_TRACE(material);
        choose(minireport::kMaterialCombo, material);
        ASSERT_TRUE(PressButton(view, records::views::kPreviewButton));
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
        PaperTexts paper;
        preview->OnPrint();
        preview->OnClose();
        SettleEvents();
        ASSERT_FALSE(paper.sheets().empty());
        const QStringList faults = PaperFaults(paper);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        const QString pdf = testOutputFolder(kMiniReportScreenSuite) + u"/mini-report-units-%1.pdf"_qs.arg(material);
        QFile::remove(pdf);
        QFile::copy(printers.jobFiles().back(), pdf);
        EXPECT_TRUE(Squeezed(pdfText(pdf)).contains(u"単元一二三四五六七八九十"_qs)) << "the name, whole";
    }
}

TEST_F(MiniReportScreenTest, WorkbookAndCsvHoldACardPerPupil) {
    IndRepMiniReport& view = open();
    rangeOf(1, 5);
    const QString csv = testOutputFolder(kMiniReportScreenSuite) + u"/mini-report-range.csv"_qs;
    QFile::remove(csv);
    prompts.answerFile(csv);
    ASSERT_TRUE(PressButton(view, records::views::kCsvButton));
    QStringList cells;
    for (const QStringList& row : readWithPythonCsv(csv)) {
        cells += row;
    }
    for (const QString& heading :
         {u"3年1組1番 青木"_qs, u"3年1組2番 伊藤"_qs, u"3年1組3番 上田"_qs, u"3年1組5番 大野"_qs}) {
        EXPECT_TRUE(cells.contains(heading)) << heading.toStdString();
    }
    EXPECT_FALSE(cells.contains(u"3年1組4番 江藤"_qs));

    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    const QString workbook = testOutputFolder(kMiniReportScreenSuite) + u"/mini-report.xls"_qs;
    QFile::remove(workbook);
    prompts.answerFile(workbook);
    ASSERT_TRUE(PressButton(view, records::views::kWorkbookButton));
    SettleEvents();
    QTemporaryDir out;
    const QStringList sheets = convertWithOffice(workbook, kCsvPerSheetFilter, out.path());
    ASSERT_EQ(sheets.size(), 4);
    bool found = false;
    for (const QString& sheet : sheets) {
        QStringList values;
        for (const QStringList& row : readWithPythonCsv(sheet)) {
            values += row;
        }
        if (values.contains(u"3年1組3番 上田"_qs)) {
            found = true;
            EXPECT_TRUE(values.contains(u"70"_qs)) << values.join(u'|').toStdString();
            EXPECT_FALSE(values.contains(u"3年1組1番 青木"_qs));
        }
    }
    EXPECT_TRUE(found);
}

// A sheet name holds 31 UTF-16 units: a long name gives way to the number before the character that would not fit,
// never inside it (half of 𠮷, or 葛 without its selector, would be another name or none a workbook can hold).
TEST(PupilSheetNameTest, ALongNameIsCutBetweenCharacters) {
    const QString ten = u"一二三四五六七八九十"_qs;
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        // 26 units are left beside "(12番)": the second 𠮷 would end at the 27th.
        {ten + ten + u"あいう𠮷𠮷"_qs, ten + ten + u"あいう𠮷(12番)"_qs},
        // The cut would fall between 葛 and its selector.
        {ten + ten + u"あいうえ葛󠄀"_qs, ten + ten + u"あいうえ(12番)"_qs},
        {ten + ten + u"あいうえお葛󠄀"_qs, ten + ten + u"あいうえお(12番)"_qs},
        {u"𠮷田 葛󠄀子"_qs, u"𠮷田 葛󠄀子(12番)"_qs},
    };
    for (const auto& c : cases) {
        const QString sheet = records::views::CViewIndBase::PupilSheetName(c.name, 12);
        EXPECT_EQ(sheet, c.expected) << c.name.toStdString();
        EXPECT_LE(sheet.size(), 31) << c.name.toStdString();
    }
}

// Names as a teacher may type them, with characters no sheet name holds.
class MiniReportOddNamesTest : public MiniReportScreenTest {
protected:
    RosterNames rosterNames() const override {
        return {u"青木[一]"_qs, u"伊藤/いとう"_qs, u"上田:*?"_qs, u"江藤"_qs, u"'大野\\'"_qs};
    }
};

// The workbook of the whole class is written, each pupil's sheet named after the pupil with what no sheet name
// holds replaced by "_" (apostrophes at either end dropped), and each card on its own sheet.
TEST_F(MiniReportOddNamesTest, TheWorkbookOfTheWholeClassNamesEachSheetAfterItsPupil) {
    IndRepMiniReport& view = open();
    rangeOf(1, 5);
    const QString workbook = testOutputFolder(kMiniReportScreenSuite) + u"/mini-report-odd-names.xls"_qs;
    QFile::remove(workbook);
    prompts.answerFile(workbook);
    ASSERT_TRUE(PressButton(view, records::views::kWorkbookButton));
    SettleEvents();
    EXPECT_EQ(prompts.messageTexts(), QStringList()) << "the workbook is written without a word";
    ASSERT_TRUE(QFile::exists(workbook));
    const QJsonObject read = readWithXlrd(workbook);
    QStringList names;
    QStringList headings;
    for (const QJsonValue& sheet : read.value(u"sheets"_qs).toArray()) {
        names << sheet.toObject().value(u"name"_qs).toString();
        for (const QJsonValue& cell : sheet.toObject().value(u"cells"_qs).toArray()) {
            const QString value = cell.toObject().value(u"value"_qs).toString();
            if (value.startsWith(u"3年1組"_qs)) {
                headings << value;
            }
        }
    }
    EXPECT_EQ(names, (QStringList{u"青木_一_(1番)"_qs, u"伊藤_いとう(2番)"_qs, u"上田___(3番)"_qs, u"大野_'(5番)"_qs}));
    EXPECT_EQ(headings, (QStringList{u"3年1組1番 青木[一]"_qs, u"3年1組2番 伊藤/いとう"_qs, u"3年1組3番 上田:*?"_qs,
                                     u"3年1組5番 '大野\\'"_qs}));
}

}  // namespace
}  // namespace tests
