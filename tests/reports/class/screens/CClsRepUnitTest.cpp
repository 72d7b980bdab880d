// The per-unit totals screen opened from the class-report page of the program's frame on a full class: its report,
// options, preview, workbook and CSV, and its refresh after the page's dialogs.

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
#include "platform/paint/BrushSlots.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "program/ProgramScreens.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepUnitBean.h"
#include "reports/class/definitions/CReportClsUnit.h"
#include "reports/class/screens/CClsRepUnit.h"
#include "reports/class/screens/UnitTotalsIds.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/FullClass.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"
#include "tests/support/WindowBrushes.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;
using namespace reports::classscreens;
using namespace reports::classscreens::unittotals;

const QString kClsRepUnitSuite = u"class_reports"_qs;

// A modal dialog of the page (the tally range) that closes as soon as it runs.
class ClosingDialog : public platform::ui::Dialog {
public:
    ClosingDialog() : Dialog(app::kMarkChangeDialog, platform::ui::WindowKind::Dialog) {}

protected:
    bool onInitDialog() override {
        QTimer::singleShot(0, this, [this] { endDialog(1); });
        return true;
    }
};

// The page's first screen (the per-viewpoint totals) as a stand-in that may always be left.
class FirstScreen : public platform::ui::Dialog {
public:
    // Shown with a child template of the program's that the tests do not otherwise open.
    FirstScreen() : Dialog(kStandInTemplate, platform::ui::WindowKind::Screen) { setProperty(kStandInProperty, true); }
    static constexpr int kFirstScreenTemplate = 200;
    static constexpr int kStandInTemplate = 204;

protected:
    long onMessage(int message, const std::any& payload) override {
        return message == app::WM_SCREEN_MAYCLOSE ? app::kScreenMayClose : Dialog::onMessage(message, payload);
    }
};

class CClsRepUnitTest : public testing::Test {
protected:
    void SetUp() override {
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        FullClassOptions options;
        options.pupils = 12;
        const std::optional<FullClassContents> made = folder.MakeClass(options);
        ASSERT_TRUE(made) << folder.lastError().toStdString();
        // The screens and the print preview the program installs, before the frame that shows them.
        program::RegisterProgramScreens();
        app::RegisterScreen(FirstScreen::kFirstScreenTemplate,
                            {[](platform::ui::Dialog&) { return std::make_unique<FirstScreen>(); }});
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, made->archive));
        SetupMenuAfterLogin(*frame);
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        SettleEvents();
    }
    void TearDown() override {
        frame.reset();
        ForgetProgramFrameServices();
    }

    app::CMainBase& menu() const { return *frame->ShellState().mainMenu(); }
    app::CMenuPage* page() const { return menu().page(classcontext::MainMenuPage::ClassReport); }
    CClsRepUnit* screen() const { return dynamic_cast<CClsRepUnit*>(frame->ShellState().subScreen()); }

    // The class-report page, then its button 単元別得点集計表, as the user clicks them.
    CClsRepUnit* openFromPage() {
        menu().SwitchScreen(app::kClassReportPage);
        SettleEvents();
        EXPECT_EQ(menu().currentPage(), app::kClassReportPage);
        if (!page() || !page()->isVisible()) {
            return nullptr;
        }
        EXPECT_TRUE(PressButton(*page(), app::kClassUnitReportButton));
        SettleEvents();
        return screen();
    }
    QString cellText(int column, int row) const {
        const CReportCell* cell = screen()->definition()->book()->pages.front()->cellAt(column, row);
        return cell ? cell->text : QString();
    }

    ScriptedPrompter prompts;
    InstalledPdfPrinter printer;
    FullClassFolder folder;
    std::unique_ptr<app::CMainFrame> frame;
};

TEST_F(CClsRepUnitTest, OpensFromThePageWithItsReportAndFollowsItsOptions) {
    CClsRepUnit* unit = openFromPage();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(menu().currentSubScreen(), app::kClassUnitReport);
    EXPECT_TRUE(unit->autoFillBackground());
    EXPECT_EQ(unit->palette().brush(QPalette::Window), *frame->GetBrush(platform::paint::kMainBackgroundBrush));
    const _stUnitReportData& data = *unit->definition()->data();
    ASSERT_NE(data.pupils, nullptr);
    EXPECT_EQ(data.pupils->size(), 12u);
    // The full-marks row, twelve pupils and the class-average row.
    EXPECT_EQ(unit->definition()->rows()->size(), 14u);
    EXPECT_EQ(cellText(0, 0), u"単元別得点集計表"_qs);
    EXPECT_EQ(cellText(0, 18), u"学級平均"_qs);
    EXPECT_TRUE(cellText(0, 20).startsWith(u"総合評価　"_qs)) << cellText(0, 20).toStdString();
    EXPECT_FALSE(data.unitGroups.empty());
    saveTestPicture(unit->grab().toImage(), kClsRepUnitSuite, u"unit-totals-screen"_qs);
    saveTestPicture(menu().grab().toImage(), kClsRepUnitSuite, u"unit-totals-page"_qs);

    // The order: the slot is written and the caption says it at once.
    ASSERT_TRUE(PressButton(*unit, kRateOrderRadio));
    EXPECT_EQ(frame->ClassContext().screen().values.Number(classcontext::kRowUnitOrder), 1);
    EXPECT_TRUE(data.caption.startsWith(u"表示順：総合到達度順"_qs)) << data.caption.toStdString();
    EXPECT_TRUE(unit->itemAs<QAbstractButton>(kRateOrderRadio)->isChecked());
    EXPECT_FALSE(unit->itemAs<QAbstractButton>(kNumberOrderRadio)->isChecked());
    // Marks in place of the viewpoint points.
    ASSERT_TRUE(PressButton(*unit, kMarkRadio));
    EXPECT_EQ(frame->ClassContext().screen().values.Number(classcontext::kRowUnitScoreDisplay), 1);
    // Without the attitude column every unit block is one column narrower.
    const int withAttitude = unit->definition()->columnCount();
    ASSERT_TRUE(PressButton(*unit, kAttitudeCheck));
    EXPECT_FALSE(frame->ClassContext().screen().values.Flag(classcontext::kRowUnitAttitude));
    EXPECT_EQ(unit->definition()->columnCount(), withAttitude - 1 - static_cast<int>(data.unitGroups.size()));

    // Another subject from the list, by the keyboard; the language box only for 国語.
    auto* subjects = unit->itemAs<QComboBox>(kSubjectList);
    ASSERT_NE(subjects, nullptr);
    ASSERT_GT(subjects->count(), 1);
    const QString before = data.title;
    subjects->setFocus();
    QTest::keyClick(subjects, Qt::Key_Down);
    SettleEvents();
    EXPECT_NE(data.title, before);
    EXPECT_EQ(unit->bean()->currentSubjectIndex(), subjects->currentIndex());
    const bool japanese = subjects->currentText() == u"国語"_qs;
    EXPECT_EQ(unit->itemAs<QWidget>(kLanguageCheck)->isEnabled(), japanese);
}

TEST_F(CClsRepUnitTest, CsvAndWorkbookHoldPageZeroUnderTheDefaultNames) {
    CClsRepUnit* unit = openFromPage();
    ASSERT_NE(unit, nullptr);
    const QString subject = unit->bean()->subjects()[static_cast<size_t>(unit->bean()->currentSubjectIndex())].name;
    const QString term = unit->bean()->terms()[static_cast<size_t>(unit->bean()->currentTermIndex())].name;
    const QString stem = u"単元別得点集計表(3年1組・%1・%2)"_qs.arg(subject, term);

    const QString csv = testOutputFolder(kClsRepUnitSuite) + u"/unit-totals.csv"_qs;
    QFile::remove(csv);
    prompts.answerFile(csv);
    ASSERT_TRUE(PressButton(*unit, kCsvButton));
    ASSERT_EQ(prompts.fileQuestions().size(), 1u);
    EXPECT_EQ(prompts.fileQuestions().back().fileName, stem + u".csv"_qs);
    const std::vector<QStringList> rows = readWithPythonCsv(csv);
    ASSERT_GE(rows.size(), 19u);
    EXPECT_EQ(rows[0].value(0), u"単元別得点集計表"_qs);
    EXPECT_EQ(rows[5].value(0), u"氏名＼配点"_qs);
    const _stPupilRankRow& first = unit->definition()->data()->pupils->front();
    EXPECT_EQ(rows[6].value(0), QString::number(first.identity.attendanceNumber));
    EXPECT_EQ(rows[6].value(1), first.identity.name);
    QStringList firstFigures;
    for (const RowCell& c : unit->definition()->rows()->at(1).mid(0, 3)) {
        firstFigures << c.text;
    }
    EXPECT_EQ(rows[6].mid(2, 3), firstFigures);

    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    const QString workbook = testOutputFolder(kClsRepUnitSuite) + u"/unit-totals.xls"_qs;
    QFile::remove(workbook);
    prompts.answerFile(workbook);
    auto* button = unit->itemAs<QAbstractButton>(kWorkbookButton);
    ASSERT_NE(button, nullptr);
    button->click();
    SettleEvents();
    ASSERT_EQ(prompts.fileQuestions().size(), 2u);
    EXPECT_EQ(prompts.fileQuestions().back().fileName, stem + u".xls"_qs);
    EXPECT_EQ(unit->definition()->book()->pages.front()->sheetName, u"%1(%2)"_qs.arg(subject, term));
    QTemporaryDir out;
    const QStringList sheets = convertWithOffice(workbook, kCsvPerSheetFilter, out.path());
    ASSERT_EQ(sheets.size(), 1);
    const std::vector<QStringList> read = readWithPythonCsv(sheets.front());
    ASSERT_GE(read.size(), 19u);
    EXPECT_EQ(read[0].value(0), u"単元別得点集計表"_qs);
    EXPECT_EQ(read[6].value(1), first.identity.name);
    EXPECT_EQ(read[18].value(0), u"学級平均"_qs);
}

TEST_F(CClsRepUnitTest, ThePreviewIsLandscapeAndPrintsThePage) {
    CClsRepUnit* unit = openFromPage();
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(PressButton(*unit, kPreviewButton));
    SettleEvents();
    EXPECT_EQ(unit->report()->orientation(), kLandscape);
    auto* preview = dynamic_cast<CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 2000));
    for (int id : {12, 13, 14}) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(id); }, 2000)) << "timer " << id;
    }
    saveTestPicture(frame->grab().toImage(), kClsRepUnitSuite, u"unit-totals-preview"_qs);
    preview->OnPrint();
    ASSERT_EQ(printer.system.jobFiles().size(), 1u);
    const QString pdf = printer.system.jobFiles().front();
    const QString kept = testOutputFolder(kClsRepUnitSuite) + u"/unit-totals.pdf"_qs;
    QFile::remove(kept);
    QFile::copy(pdf, kept);
    const QString text = pdfText(pdf);
    const _stPupilRankRow& first = unit->definition()->data()->pupils->front();
    // The name's family part: the text tool may write its full-width space as another.
    const QString family = first.identity.name.section(u'　', 0, 0);
    for (const QString& expected : {u"単元別得点集計表"_qs, u"学級平均"_qs, u"氏名＼配点"_qs, family}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    // The next build of the page shows it in portrait again.
    unit->ShowReport();
    EXPECT_EQ(unit->report()->orientation(), kPortrait);
}

TEST_F(CClsRepUnitTest, ThePageRebuildsItAfterItsDialogsAndAnUnreadableClassLogsOut) {
    CClsRepUnit* unit = openFromPage();
    ASSERT_NE(unit, nullptr);
    app::RegisterScreen(app::kMarkChangeDialog,
                        {[](platform::ui::Dialog&) { return std::make_unique<ClosingDialog>(); }});
    unit->definition()->rows()->clear();
    ASSERT_TRUE(PressButton(*page(), app::kMarkChangeButton));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !unit->definition()->rows()->empty(); }, 2000));
    EXPECT_EQ(unit->definition()->rows()->size(), 14u);

    // The class's archive out of reach: the refresh after the tally range reads it again and ends the session.
    classcontext::CClassContext& context = frame->ClassContext();
    const QString archive = context.archivePath();
    context.SetArchivePath(archive + u".gone"_qs);
    const app::ScreenEntry* entry = app::FindScreen(reports::classscreens::unittotals::kTemplate);
    ASSERT_TRUE(entry && entry->refresh);
    frame->GetAchievementCache(context.applicationState().absentCountsAsZero).ClearLoadStamp();
    // The cache's loader gives up with the message; the screen's guard says it once and ends the session.
    prompts.answerMessage().answerMessage();
    entry->refresh(*unit, app::kTallyRangeDialog);
    EXPECT_EQ(prompts.messageTexts().count(u"データベースファイルが開けないためログアウトします。"_qs), 1)
        << prompts.messageTexts().join(u'\n').toStdString();
    context.SetArchivePath(archive);
    // The logout runs once the refresh has returned: the class is closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->IsClassOpen(); }, 2000));
}

}  // namespace
}  // namespace tests
