// The score distribution screen on the class-report page of the program's main frame, over a full class of 45
// pupils: opened from the page, its choices remembered, refreshed after the page's dialogs, and its outputs read
// back by real clients.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/FrameResources.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "classdata/DocumentAccess.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "platform/paint/BrushSlots.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/screens/CClsRepDistribution.h"
#include "reports/class/screens/CClsRepPoint.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "reports/class/screens/DistributionScreenIds.h"
#include "reports/class/screens/ScoreMarkDialogIds.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "store/XmlTableCursor.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/FullClass.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tests {
namespace {

using namespace reports::classscreens;
using namespace reports::classscreens::distribution;

const QString kSuite = u"class_reports"_qs;

// The fields of one CSV line: quoted fields may hold commas and doubled quotes.
QStringList csvFields(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    return fields << field;
}
constexpr int kMaths = 30;
// A modal dialog that stands in for the tally range on the page.
constexpr int kStandInTemplate = 373;

// The full class, made once for the test program.
struct DistributionClass {
    DistributionClass() {
        const std::optional<FullClassContents> contents = folder.ok() ? folder.MakeClass() : std::nullopt;
        if (contents) {
            archive = contents->archive;
        } else {
            error = u"the class cannot be made: "_qs + folder.lastError();
        }
    }
    FullClassFolder folder;
    QString archive;
    QString error;
};
DistributionClass& distributionClass() {
    static DistributionClass made;
    return made;
}

// The term-end results of 算数: for every pupil and score viewpoint of the subject, a rate from the pupil's
// number, in the first term and the year.
std::vector<classdata::TermViewpointRecord> mathsResults(const classcontext::CClassContext&,
                                                         store::XmlTableCursor& document) {
    std::vector<int> pupils;
    if (document.Select(u"名簿"_qs)) {
        for (; document.HasRow(); document.MoveNext()) {
            pupils.push_back(document.GetInt(u"児童管理番号"_qs));
        }
    }
    std::vector<classdata::TermViewpointRecord> out;
    for (const int pupil : pupils) {
        for (const int viewpoint : {301, 302, 304}) {
            for (const int term : {1, 0}) {
                const int rate = (pupil * 7 + viewpoint) % 101;
                out.push_back({pupil, viewpoint, term, kMaths, 0, rate, 100, static_cast<double>(rate), u"B"_qs});
            }
        }
    }
    return out;
}

class ScoreDistributionScreenTest : public testing::Test {
protected:
    void SetUp() override {
        if (!distributionClass().error.isEmpty()) {
            GTEST_FAIL() << distributionClass().error.toStdString();
        }
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        classdata::InstallTermViewpointComputation(mathsResults);
        platform::print::installPrinterSystem(&m_printer);
        // The main view takes its preview from the factory the program's screens install.
        program::RegisterProgramScreens();
        m_frame = MakeProgramFrame();
        ASSERT_NE(m_frame, nullptr);
        // The tally range of the page: a stand-in that ends as the test says.
        app::RegisterScreen(app::kTallyRangeDialog,
                            {[](platform::ui::Dialog& owner) -> std::unique_ptr<platform::ui::Dialog> {
                                return std::make_unique<platform::ui::Dialog>(kStandInTemplate,
                                                                              platform::ui::WindowKind::Screen, &owner);
                            }});
        ASSERT_TRUE(OpenClassInFrame(*m_frame, distributionClass().archive));
        SetupMenuAfterLogin(*m_frame);
        m_frame->resize(app::kClientWidth, app::kClientHeight + 24);
        m_frame->show();
        SettleEvents();
        // The page opens the screen it remembers: the distribution (the other tallies are not all built). The
        // login's own page finishes its opening first.
        app::CMainBase* menu = m_frame->ShellState().mainMenu();
        menu->SetRememberedSubScreen(classcontext::MainMenuPage::ClassReport, kPageButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                menu->SwitchScreen(app::kClassReportPage);
                SettleEvents();
                return menu->currentPage() == app::kClassReportPage && page()->isVisible();
            },
            10000));
    }
    void TearDown() override {
        m_frame.reset();
        ForgetProgramFrameServices();
        platform::print::installPrinterSystem(nullptr);
        classdata::InstallTermViewpointComputation({});
    }

    app::CMenuPage* page() const {
        return m_frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::ClassReport);
    }
    CClsRepDistribution* screen() const {
        return dynamic_cast<CClsRepDistribution*>(m_frame->ShellState().subScreen());
    }
    classcontext::CClassContext& context() const { return m_frame->ClassContext(); }
    // Opens the distribution from the page's button, on 算数.
    CClsRepDistribution& open() {
        CClsRepDistribution* s = screen();
        EXPECT_NE(s, nullptr);
        const auto& subjects = s->bean()->subjects();
        const auto maths = std::find_if(subjects.begin(), subjects.end(),
                                        [](const reports::_stRepSubject& x) { return x.code == kMaths; });
        choose(*s, kSubjectCombo, static_cast<int>(maths - subjects.begin()));
        return *s;
    }
    // The user picks an entry of a list.
    static void choose(CClsRepDistribution& s, int id, int index) {
        auto* combo = s.itemAs<QComboBox>(id);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(index);
        s.notifyCommand(id, platform::ui::CBN_SELCHANGE);
    }
    static void click(CClsRepDistribution& s, int id) {
        QTest::mouseClick(s.itemAs<QAbstractButton>(id), Qt::LeftButton);
    }
    static QString cellText(CClsRepDistribution& s, int column, int row) {
        const reports::CReportCell* c = s.report()->book()->GetCell(0, column, row, false);
        return c ? c->text : QString();
    }
    int remembered(int row) const { return context().screen().values.Number(row); }

    ScriptedPrompter m_prompts;
    ScriptedDialogs m_dialogs;
    QTemporaryDir m_jobs;
    platform::print::PdfPrinterSystem m_printer{m_jobs.path()};
    std::unique_ptr<app::CMainFrame> m_frame;
};

TEST_F(ScoreDistributionScreenTest, OpensFromThePageAndRemembersEveryChoice) {
    ASSERT_TRUE(page()->itemAs<QAbstractButton>(kPageButton)->isEnabled());
    CClsRepDistribution& s = open();
    EXPECT_EQ(m_frame->ShellState().mainMenu()->currentSubScreen(), kPageButton);
    ASSERT_NE(s.definition(), nullptr);
    ASSERT_FALSE(s.bean()->units().empty());
    EXPECT_TRUE(s.autoFillBackground());
    EXPECT_EQ(s.palette().brush(QPalette::Window), *m_frame->GetBrush(platform::paint::kMainBackgroundBrush));

    // By unit, one term: the pupils of the first unit stand on the chart.
    EXPECT_EQ(s.params().mode, reports::kDistByUnit);
    EXPECT_EQ(cellText(s, 10, 0), u"単元別："_qs);
    EXPECT_EQ(cellText(s, 12, 0), s.bean()->units().front().name) << "the unit named whole";
    EXPECT_FALSE(s.definition()->pupils().empty());
    saveTestPicture(s.grab().toImage(), kSuite, u"distribution_screen"_qs);
    saveTestPicture(m_frame->grab().toImage(), kSuite, u"distribution_page"_qs);

    // By viewpoint: the second viewpoint of 算数, remembered.
    choose(s, kViewpointCombo, 1);
    EXPECT_TRUE(s.itemAs<QAbstractButton>(kViewpointRadio)->isChecked());
    EXPECT_EQ(remembered(classcontext::kRowDistributionMode), reports::kDistByViewpoint);
    EXPECT_EQ(remembered(classcontext::kRowDistributionViewpoint), 1);
    EXPECT_EQ(cellText(s, 10, 0), u"観点別："_qs);
    EXPECT_EQ(s.definition()->pupils().size(), 45u);

    // The year by its radio: the term list keeps its term.
    const int term = s.bean()->currentTermIndex();
    click(s, kYearRadio);
    EXPECT_EQ(remembered(classcontext::kRowDistributionPeriod), 0);
    EXPECT_TRUE(s.itemAs<QAbstractButton>(kYearRadio)->isChecked());
    EXPECT_FALSE(s.itemAs<QAbstractButton>(kTermRadio)->isChecked());
    EXPECT_EQ(s.bean()->currentTermIndex(), term);
    EXPECT_TRUE(cellText(s, 3, 0).endsWith(u"年間"_qs));
    // Choosing a term switches to one term.
    choose(s, kTermCombo, 0);
    EXPECT_EQ(remembered(classcontext::kRowDistributionPeriod), 1);
    EXPECT_TRUE(s.itemAs<QAbstractButton>(kTermRadio)->isChecked());

    // Overall.
    click(s, kOverallRadio);
    EXPECT_EQ(remembered(classcontext::kRowDistributionMode), reports::kDistOverall);
    EXPECT_EQ(cellText(s, 10, 0), u"総合評価"_qs);
    saveTestPicture(s.grab().toImage(), kSuite, u"distribution_overall"_qs);

    // Leaving: the chosen unit becomes the class's current unit; bean and report go, once, and what comes after
    // (a late notice, the page's refresh, the screen's end) finds nothing to touch.
    choose(s, kUnitCombo, 1);
    const QString unit = s.bean()->units().at(1).code;
    EXPECT_EQ(s.send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    EXPECT_EQ(s.bean(), nullptr);
    EXPECT_EQ(s.definition(), nullptr);
    EXPECT_EQ(context().screen().values.Text(classcontext::kRowCurrentUnitCode), unit);
    EXPECT_EQ(s.send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    s.notifyCommand(kUnitCombo, platform::ui::CBN_SELCHANGE);
    s.ShowReport();
    s.RefreshAfterTallyRange();
    m_prompts.answerMessage();
    ASSERT_TRUE(PressButton(s, kCsvButton));
    ASSERT_FALSE(m_prompts.messages().empty());
    EXPECT_EQ(m_prompts.messages().back().text, u"帳票クラスが設定されていません。"_qs);
    EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs);
}

TEST_F(ScoreDistributionScreenTest, AfterTheMarksOnlyTheChartAfterTheTallyRangeTheUnitsAndRatesToo) {
    CClsRepDistribution& s = open();
    ASSERT_GE(s.bean()->units().size(), 2u);
    const QString first = s.bean()->units().front().code;

    // The marks: the legend shows the new ones.
    m_dialogs.answer(reports::classscreens::marks::kTemplate, [this](platform::ui::Dialog&) {
        evaluation::SetClassEvaluationMarks(m_frame->GuideRepEvaluationMgr(), {u"◎"_qs, u"○"_qs, u"△"_qs, {}, {}});
        return 1;
    });
    ASSERT_TRUE(PressButton(*page(), app::kMarkChangeButton));
    SettleEvents();
    EXPECT_TRUE(cellText(s, 18, 1).startsWith(u"◎:"_qs)) << cellText(s, 18, 1).toStdString();

    // The tally range takes the first unit out: its scores no longer count.
    m_dialogs.answer(kStandInTemplate, [&](platform::ui::Dialog&) {
        store::XmlTableCursor c;
        EXPECT_TRUE(classdata::OpenDocument(c, context().archivePath(), u"class.xml"_qs));
        EXPECT_TRUE(
            c.UpdateBool(u"集計使用フラグ"_qs, false, u"単元情報"_qs, u"[@単元コード=\""_qs + first + u"\"]"_qs));
        EXPECT_TRUE(c.Save());
        return 1;
    });
    ASSERT_TRUE(PressButton(*page(), app::kClassReportRangeButton));
    SettleEvents();
    ASSERT_FALSE(s.bean()->units().empty());
    EXPECT_NE(s.bean()->units().front().code, first);
    EXPECT_EQ(s.itemAs<QComboBox>(kUnitCombo)->count(), static_cast<int>(s.bean()->units().size()));
    EXPECT_EQ(s.params().unitCode, s.bean()->units().front().code);
    EXPECT_TRUE(m_dialogs.allAnswersUsed());
}

// The distribution never prepares the tallies' cache: the tally range closed over it recalculates a cache that
// holds no class yet, and the viewpoint totals opened next must still find their class in it.
TEST_F(ScoreDistributionScreenTest, TheViewpointTotalsOpenAfterTheTallyRangeClosedOverIt) {
    open();
    m_dialogs.answer(kStandInTemplate, [](platform::ui::Dialog&) { return 1; });
    ASSERT_TRUE(PressButton(*page(), app::kClassReportRangeButton));
    SettleEvents();
    ASSERT_TRUE(PressButton(*page(), clspoint::kPageButton));
    SettleEvents();
    auto* points = dynamic_cast<CClsRepPoint*>(m_frame->ShellState().subScreen());
    ASSERT_NE(points, nullptr);
    const reports::CDbClassAchievement& cache =
        m_frame->GetAchievementCache(context().applicationState().absentCountsAsZero);
    ASSERT_EQ(cache.beans().size(), 1u);
    EXPECT_FALSE(cache.beans().front().pupils().empty());
    const reports::CReportCell* title = points->report()->book()->GetCell(0, 0, 0, false);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, u"観点別得点集計表"_qs);
    EXPECT_TRUE(m_dialogs.allAnswersUsed());
}

// A unit's chart over the year names the unit's own term, also when the screen opens again after another screen
// left a later term current.
TEST_F(ScoreDistributionScreenTest, AUnitsChartNamesTheUnitsTermWhateverTermIsCurrent) {
    CClsRepDistribution& s = open();
    // A unit of the first term, then the year.
    choose(s, kTermCombo, 0);
    choose(s, kUnitCombo, 0);
    const QString unit = s.params().unitCode;
    const QString heading = cellText(s, 3, 0);
    ASSERT_TRUE(heading.endsWith(s.bean()->terms().front().name.right(2))) << heading.toStdString();
    click(s, kYearRadio);
    ASSERT_EQ(s.params().mode, reports::kDistByUnit);
    EXPECT_EQ(cellText(s, 3, 0), heading);

    // Another screen leaves the last term current; the chart opens again on the same unit over the year.
    const auto terms = static_cast<int>(s.bean()->terms().size());
    ASSERT_GT(terms, 1);
    context().screen().setCurrentTermPosition(terms - 1);
    s.send(app::WM_SCREEN_INIT);
    SettleEvents();
    ASSERT_TRUE(s.itemAs<QAbstractButton>(kYearRadio)->isChecked());
    ASSERT_EQ(s.params().mode, reports::kDistByUnit);
    ASSERT_EQ(s.params().unitCode, unit);
    EXPECT_EQ(cellText(s, 3, 0), heading);
    // The term list shows the unit's term as when the unit was chosen, so one term keeps the unit and its heading.
    EXPECT_EQ(s.itemAs<QComboBox>(kTermCombo)->currentIndex(), 0);
    click(s, kTermRadio);
    EXPECT_EQ(s.params().unitCode, unit);
    EXPECT_EQ(s.itemAs<QComboBox>(kUnitCombo)->currentText(), s.params().unitName);
    EXPECT_EQ(cellText(s, 3, 0), heading);
}

TEST_F(ScoreDistributionScreenTest, FileAndSheetNamesOfAUnit) {
    CClsRepDistribution& s = open();
    ASSERT_GE(s.bean()->units().size(), 3u);
    // Three units renamed in the class, read again as after the tally range.
    const std::pair<QString, QString> renamed[] = {{s.bean()->units().at(0).code, u"かけ算の筆算"_qs},
                                                   {s.bean()->units().at(1).code, u"わり算/あまり?"_qs},
                                                   {s.bean()->units().at(2).code, u"𠮷野ヶ里と葛󠄀城"_qs}};
    store::XmlTableCursor c;
    ASSERT_TRUE(classdata::OpenDocument(c, context().archivePath(), u"class.xml"_qs));
    for (const auto& [code, name] : renamed) {
        ASSERT_TRUE(c.Update(u"単元名"_qs, name, u"単元情報"_qs, u"[@単元コード=\""_qs + code + u"\"]"_qs));
    }
    ASSERT_TRUE(c.Save());
    s.RefreshAfterTallyRange();

    struct Case {
        int unit;
        QString file;
        QString sheet;
    };
    const Case cases[] = {
        {0, u"得点分布表(3年1組・かけ算の筆).xls"_qs, u"かけ算の筆算"_qs},
        {1, u"得点分布表(3年1組・わり算／あ).xls"_qs, u"わり算 あまり "_qs},
        // Five characters as the teacher sees them, 𠮷 one of them.
        {2, u"得点分布表(3年1組・𠮷野ヶ里と).xls"_qs, u"𠮷野ヶ里と葛󠄀城"_qs},
    };
    for (const Case& k : cases) {
        choose(s, kUnitCombo, k.unit);
        QString sheet;
        EXPECT_EQ(s.BuildOutputNames(u".xls"_qs, &sheet), k.file);
        EXPECT_EQ(sheet, k.sheet);
    }
    // Overall, in the year: the subject and "年間".
    click(s, kYearRadio);
    click(s, kOverallRadio);
    EXPECT_EQ(s.BuildOutputNames(u".csv"_qs, nullptr), u"得点分布表(3年1組・算数・年間).csv"_qs);
}

TEST_F(ScoreDistributionScreenTest, OutputsReadBackByRealClients) {
    CClsRepDistribution& s = open();
    choose(s, kViewpointCombo, 0);
    const QString output = testOutputFolder(kSuite);
    const QString viewpoint = s.bean()->viewpoints().front().name;
    const QString period = s.bean()->terms().at(static_cast<size_t>(s.bean()->currentTermIndex())).name;
    QString sheet;
    EXPECT_EQ(s.BuildOutputNames(u".xls"_qs, &sheet), u"得点分布表(3年1組・%1・%2).xls"_qs.arg(viewpoint, period));
    EXPECT_EQ(sheet, u"%1(%2)"_qs.arg(viewpoint, period));

    // CSV, parsed: the heading and every name the chart shows.
    const QString csv = output + u"/distribution.csv"_qs;
    QFile::remove(csv);
    m_prompts.answerFile(csv);
    ASSERT_TRUE(PressButton(s, kCsvButton));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split(u"\r\n"_qs);
    ASSERT_GT(lines.size(), 33);
    EXPECT_EQ(csvFields(lines.at(0)).at(0), u"得点分布表"_qs);
    EXPECT_EQ(csvFields(lines.at(33)).at(0), u"0"_qs);
    int names = 0;
    for (int row = 3; row <= 32; ++row) {
        for (const QString& field : csvFields(lines.at(row)).mid(1)) {
            names += field.isEmpty() ? 0 : 1;
        }
    }
    EXPECT_EQ(names, 45);

    // The workbook, read back by LibreOffice.
    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    const QString xls = output + u"/distribution.xls"_qs;
    QFile::remove(xls);
    m_prompts.answerFile(xls);
    ASSERT_TRUE(PressButton(s, kExcelButton));
    ASSERT_TRUE(QFile::exists(xls));
    QTemporaryDir converted;
    const QStringList sheets = convertWithOffice(xls, kCsvPerSheetFilter, converted.path());
    ASSERT_FALSE(sheets.isEmpty());
    QFile back(sheets.front());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(back.readAll());
    EXPECT_TRUE(text.startsWith(u"得点分布表"_qs)) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(u"観点別："_qs));

    // The preview, printed to PDF.
    ASSERT_TRUE(PressButton(s, kPrintButton));
    SettleEvents();
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    for (const int timer :
         {reports::preview::kPreviewZoomTimer, reports::preview::kPrintZoomTimer, reports::preview::kSheetTimer}) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(timer); }, 5000)) << timer;
    }
    saveTestPicture(m_frame->grab().toImage(), kSuite, u"distribution_preview"_qs);
    preview->OnPrint();
    ASSERT_EQ(m_printer.jobFiles().size(), 1u);
    const QString pdf = output + u"/distribution.pdf"_qs;
    QFile::remove(pdf);
    QFile::copy(m_printer.jobFiles().front(), pdf);
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(u"得点分布表"_qs)) << printed.left(200).toStdString();
    EXPECT_TRUE(printed.contains(viewpoint));
    preview->OnClose();
    SettleEvents();
    EXPECT_EQ(screen(), &s);
}

}  // namespace
}  // namespace tests
