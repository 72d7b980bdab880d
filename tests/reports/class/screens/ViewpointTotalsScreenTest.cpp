// The per-viewpoint totals screen, opened from the class-report page of the program's main frame over a small class
// whose results are worked out by hand (the loader class: 算数's 知識 in two units, pupils 1 and 3 scored, pupil 2
// transferred out).

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "platform/ui/ControlClasses.h"
#include "program/ProgramScreens.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepPointBean.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/screens/CClsRepPoint.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/reports/class/achievement/LoaderClass.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace reports::classscreens;
using namespace reports::classscreens::clspoint;
using reports::CReportPage;

const QString kViewpointTotalsScreenSuite = u"class_reports"_qs;
const QString kMarks = u"<R_学級集計得点表示><A>◎</A><B>○</B><C>△</C><D>▲</D><E>×</E></R_学級集計得点表示>\n"_qs;
constexpr int kArithmetic = 30;
constexpr int kJapanese = 10;

class ViewpointTotalsScreenTest : public tests::ClassFixtureTest {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        // The frame brings the shell state and the main menu of its own.
        menu.reset();
        shell.reset();
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        tests::FixtureClassOptions o = tests::LoaderClass();
        o.className = u"2"_qs;
        o.extraTables += tests::FixtureTable(u"学級集計得点表示"_qs, kMarks);
        classArchive = writeFixtureClass(o);
        // The screens first: the frame's main view makes its print preview as they install it.
        program::RegisterProgramScreens();
        frame = tests::MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(tests::OpenClassInFrame(*frame, classArchive));
        tests::SetupMenuAfterLogin(*frame);
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        tests::SettleEvents();
        chooseOptions(kArithmetic);
    }
    void TearDown() override {
        frame.reset();
        tests::ForgetProgramFrameServices();
        ClassFixtureTest::TearDown();
    }

    // What the screen shows first: the subject in the first term, every column group but the attitude, scores as
    // numbers in attendance order, viewpoints on top.
    void chooseOptions(int subjectCode) {
        classcontext::ClassScreenSettings& s = frame->ClassContext().screen();
        s.values.SetNumber(classcontext::kRowClassReportPeriod, 1);
        s.values.SetFlag(classcontext::kRowPointAttitude, false);
        s.values.SetNumber(classcontext::kRowPointScoreDisplay, 0);
        s.values.SetNumber(classcontext::kRowPointOrder, 0);
        s.values.SetNumber(classcontext::kRowPointViewpoint, 0);
        for (const int row :
             {classcontext::kRowPointUnitScores, classcontext::kRowPointTotals, classcontext::kRowPointRates,
              classcontext::kRowPointMarks, classcontext::kRowPointViewpointsOnTop}) {
            s.values.SetFlag(row, true);
        }
        s.setCurrentTermPosition(0);
        for (size_t i = 0; i < s.classSubjects.size(); ++i) {
            if (s.classSubjects[i].subjectCode == subjectCode) {
                s.setCurrentSubjectPosition(static_cast<int>(i));
            }
        }
        frame->ClassContext().GetHeaderTexts();
    }

    // The class-report page, which opens the viewpoint totals.
    CClsRepPoint* openScreen() {
        EXPECT_TRUE(tests::PressButton(*frame->ShellState().mainMenu(), app::kClassReportButton));
        tests::SettleEvents();
        return dynamic_cast<CClsRepPoint*>(frame->ShellState().subScreen());
    }
    const CReportPage& page(const CClsRepPoint& screen) const { return *screen.report()->book()->GetPage(0); }
    static QString text(const CReportPage& p, int column, int row) {
        const reports::CReportCell* cell = p.cellAt(column, row);
        return cell ? cell->text : QString();
    }
    // The texts of a page row from column 2 on, as far as the table goes.
    static QStringList cells(const CReportPage& p, int row, int columns) {
        QStringList out;
        for (int c = 2; c < columns; ++c) {
            out << text(p, c, row);
        }
        return out;
    }
    static void click(CClsRepPoint& screen, int id) {
        ASSERT_TRUE(tests::PressButton(screen, id)) << id << " is missing or disabled";
    }
    static void choose(CClsRepPoint& screen, int id, int index) {
        auto* combo = screen.itemAs<QComboBox>(id);
        ASSERT_NE(combo, nullptr) << id;
        ASSERT_LT(index, combo->count()) << id;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static bool checked(const CClsRepPoint& screen, int id) {
        const auto* button = screen.itemAs<QAbstractButton>(id);
        return button && button->isChecked();
    }
    int slot(int row) const { return frame->ClassContext().screen().values.Number(row); }

    tests::ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
};

// 算数 in the first term: 知識 in U30-1 (full marks 20 + 30) and U30-2 (50); the class counts a missed test as 0
// points. Pupil 1: 16 + 24 and 40, so 80 of 100, ◎; pupil 3: 10 in U30-1, absent from U30-2, 10 of 100, △. The
// class: 45 points of 100; U30-1 (40 + 10) / 2 = 25, U30-2 (40 + 0) / 2 = 20.
TEST_F(ViewpointTotalsScreenTest, TheClassReportPageOpensTheReportOfTheClass) {
    CClsRepPoint* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(frame->ShellState().mainMenu()->currentSubScreen(), reports::classscreens::clspoint::kPageButton);
    const CReportPage& p = page(*screen);
    EXPECT_EQ(text(p, 0, 0), u"観点別得点集計表"_qs);
    EXPECT_EQ(text(p, 5, 0), u"【算数】　1学期　　3年2組"_qs);
    EXPECT_EQ(text(p, 0, 1), u"表示順：出席番号順　　【評価設定：◎=80%以上，○=60%以上】"_qs);
    EXPECT_EQ(text(p, 5, 2), u"知識"_qs);

    // Full marks, the two pupils in attendance order (the transferred pupil has no line), the class.
    constexpr int kColumns = 10;
    EXPECT_EQ(cells(p, 5, kColumns), (QStringList{u"100"_qs, {}, {}, u"50"_qs, u"50"_qs, u"100"_qs, {}, {}}));
    EXPECT_EQ((QStringList{text(p, 0, 6), text(p, 1, 6)}), (QStringList{u"1"_qs, u"青木 一郎"_qs}));
    EXPECT_EQ(cells(p, 6, kColumns),
              (QStringList{u"80"_qs, u"80"_qs, u"◎"_qs, u"40"_qs, u"40"_qs, u"80"_qs, u"80"_qs, u"◎"_qs}));
    EXPECT_EQ((QStringList{text(p, 0, 7), text(p, 1, 7)}), (QStringList{u"3"_qs, u"上野 次郎"_qs}));
    EXPECT_EQ(cells(p, 7, kColumns),
              (QStringList{u"10"_qs, u"10"_qs, u"△"_qs, u"10"_qs, u"欠"_qs, u"10"_qs, u"10"_qs, u"△"_qs}));
    EXPECT_EQ(text(p, 0, 8), u"学級平均"_qs);
    EXPECT_EQ(cells(p, 8, kColumns), (QStringList{u"45"_qs, u"45"_qs, {}, u"25"_qs, u"20"_qs, u"45"_qs, u"45"_qs, {}}));
    EXPECT_EQ(text(p, 0, 10), u"総合評価　◎：01人　○：00人　△：01人　"_qs);
    for (int row = 0; row < 12; ++row) {
        EXPECT_NE(text(p, 1, row), u"石田 花子"_qs) << row;
    }

    // The options as the class keeps them.
    EXPECT_TRUE(checked(*screen, reports::classscreens::clspoint::kTermRadio));
    EXPECT_FALSE(checked(*screen, reports::classscreens::clspoint::kYearRadio));
    EXPECT_EQ(screen->itemText(kUnitScoresCheck), u"単元ごと得点"_qs);
    EXPECT_EQ(screen->itemAs<QComboBox>(kSubjectList)->currentText(), u"算数"_qs);
    EXPECT_EQ(screen->itemAs<QComboBox>(kViewpointList)->currentText(), u"知識"_qs);
    EXPECT_TRUE(checked(*screen, kViewpointsOnTopCheck));
    EXPECT_FALSE(screen->item(kLanguageCheck)->isEnabled()) << "only 国語 merges 漢字 and 言葉";

    tests::saveTestPicture(screen->grab().toImage(), kViewpointTotalsScreenSuite, u"viewpoint_totals_screen"_qs);
    tests::saveTestPicture(frame->grab().toImage(), kViewpointTotalsScreenSuite, u"viewpoint_totals_page"_qs);
}

TEST_F(ViewpointTotalsScreenTest, EveryOptionChangeIsKeptAndRebuildsTheReport) {
    CClsRepPoint* screen = openScreen();
    ASSERT_NE(screen, nullptr);

    // The year names the per-unit columns by the terms.
    click(*screen, reports::classscreens::clspoint::kYearRadio);
    EXPECT_EQ(slot(classcontext::kRowClassReportPeriod), 0);
    EXPECT_TRUE(checked(*screen, reports::classscreens::clspoint::kYearRadio));
    EXPECT_EQ(screen->itemText(kUnitScoresCheck), u"期ごと得点"_qs);
    EXPECT_EQ(text(page(*screen), 5, 0), u"【算数】　年間　　3年2組"_qs);
    EXPECT_EQ(text(page(*screen), 0, 3), u"学期"_qs);
    EXPECT_EQ(screen->DefaultFileName(), u"観点別得点集計表(3年2組・算数・年間)"_qs);
    EXPECT_EQ(screen->SheetName(), u"算数(年間)"_qs);
    prompts.answerFile(std::nullopt).answerFile(std::nullopt);
    // The workbook button shows where the office program is installed; its default name is asked either way.
    screen->showItem(kWorkbookButton, true);
    click(*screen, kWorkbookButton);
    click(*screen, reports::classscreens::clspoint::kCsvButton);
    ASSERT_EQ(prompts.fileQuestions().size(), 2u);
    EXPECT_EQ(prompts.fileQuestions()[0].fileName, u"観点別得点集計表(3年2組・算数・年間).xls"_qs);
    EXPECT_EQ(prompts.fileQuestions()[1].fileName, u"観点別得点集計表(3年2組・算数・年間).csv"_qs);

    // Choosing a term goes back to one term.
    choose(*screen, kTermList, 1);
    EXPECT_EQ(slot(classcontext::kRowClassReportPeriod), 1);
    EXPECT_TRUE(checked(*screen, reports::classscreens::clspoint::kTermRadio));
    EXPECT_FALSE(checked(*screen, reports::classscreens::clspoint::kYearRadio));
    EXPECT_EQ(frame->ClassContext().screen().currentTermPosition(), 1);
    EXPECT_EQ(text(page(*screen), 5, 0), u"【算数】　2学期　　3年2組"_qs);

    // A viewpoint orders by it.
    choose(*screen, kTermList, 0);
    choose(*screen, kViewpointList, 0);
    EXPECT_EQ(slot(classcontext::kRowPointOrder), 2);
    EXPECT_TRUE(checked(*screen, kViewpointOrderRadio));
    EXPECT_FALSE(checked(*screen, kAttendanceOrderRadio));
    EXPECT_TRUE(text(page(*screen), 0, 1).startsWith(u"表示順：観点別到達度順【知識】"_qs));

    // Marks in place of scores; the columns follow the boxes.
    click(*screen, kMarksRadio);
    EXPECT_EQ(slot(classcontext::kRowPointScoreDisplay), 1);
    click(*screen, kRatesCheck);
    EXPECT_EQ(slot(classcontext::kRowPointRates), 0);
    EXPECT_EQ(screen->definition()->lineEnd(), 9);

    // Another subject starts again at its first viewpoint; 国語 offers the language merge.
    screen->bean()->viewpointChoice = 3;
    frame->ClassContext().screen().values.SetNumber(classcontext::kRowPointViewpoint, 3);
    const int japanese = screen->itemAs<QComboBox>(kSubjectList)->findText(u"国語"_qs);
    ASSERT_GE(japanese, 0);
    choose(*screen, kSubjectList, japanese);
    EXPECT_EQ(slot(classcontext::kRowPointViewpoint), 0);
    EXPECT_EQ(screen->bean()->viewpointChoice, 0);
    EXPECT_EQ(frame->ClassContext().screen().currentSubjectCode, kJapanese);
    EXPECT_TRUE(screen->item(kLanguageCheck)->isEnabled());
    click(*screen, kLanguageCheck);
    EXPECT_TRUE(frame->ClassContext().applicationState().languageAndKanji);

    // The transposed layout, of 算数: 国語 has no score to print.
    choose(*screen, kSubjectList, screen->itemAs<QComboBox>(kSubjectList)->findText(u"算数"_qs));
    EXPECT_EQ(frame->ClassContext().screen().currentSubjectCode, kArithmetic);
    click(*screen, kViewpointsOnTopCheck);
    EXPECT_FALSE(frame->ClassContext().screen().values.Flag(classcontext::kRowPointViewpointsOnTop));
    EXPECT_FALSE(screen->definition()->viewpointsOnTop());
    EXPECT_EQ(text(page(*screen), 3, 2), u"氏名＼配点"_qs);
    // Pupils across print upright.
    tests::InstalledPdfPrinter printer;
    click(*screen, kPreviewButton);
    tests::SettleEvents();
    EXPECT_EQ(screen->report()->orientation(), reports::kPortrait);
}

TEST_F(ViewpointTotalsScreenTest, TheTallyRangeAndTheMarksRebuildTheReport) {
    CClsRepPoint* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const app::ScreenEntry* entry = app::FindScreen(reports::classscreens::clspoint::kTemplate);
    ASSERT_TRUE(entry && entry->refresh);

    evaluation::SetClassEvaluationMarks(frame->GuideRepEvaluationMgr(), {u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs});
    entry->refresh(*screen, app::kMarkChangeDialog);
    EXPECT_EQ(text(page(*screen), 4, 6), u"A"_qs);
    EXPECT_EQ(text(page(*screen), 0, 10), u"総合評価　A：01人　B：00人　C：01人　"_qs);

    // The range counts again: the cache is stamped anew.
    reports::CDbClassAchievement& cache =
        frame->GetAchievementCache(frame->ClassContext().applicationState().absentCountsAsZero);
    cache.ClearLoadStamp();
    entry->refresh(*screen, app::kTallyRangeDialog);
    EXPECT_NE(cache.loadStamp(), 0u);
    EXPECT_EQ(text(page(*screen), 2, 6), u"80"_qs);
}

TEST_F(ViewpointTotalsScreenTest, WithoutASubjectTheOptionsAreDisabled) {
    // No subject has a used test.
    store::XmlTableCursor c;
    ASSERT_TRUE(classdata::OpenDocument(c, classArchive, u"class.xml"_qs));
    ASSERT_TRUE(c.Select(u"テスト設定"_qs, {}, false));
    ASSERT_TRUE(c.Update(u"使用フラグ"_qs, u"0"_qs, u"テスト設定"_qs));
    ASSERT_TRUE(c.Save());
    EXPECT_EQ(tests::ClassTableRows(classArchive, u"テスト設定"_qs, u"[@使用フラグ=\"1\"]"_qs), QStringList());
    CClsRepPoint* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->bean()->subjects().empty());
    for (const int id :
         {reports::classscreens::clspoint::kPeriodGroup, reports::classscreens::clspoint::kYearRadio, kTermList,
          kSubjectList, kAttitudeCheck, kPreviewButton, reports::classscreens::clspoint::kCsvButton, kUnitScoresCheck,
          kViewpointOrderRadio, kViewpointList, kViewpointsOnTopCheck}) {
        EXPECT_FALSE(screen->item(id)->isEnabled()) << id;
    }
}

TEST_F(ViewpointTotalsScreenTest, AnUnreadableClassLogsOutWithTheMessage) {
    // The archive is damaged after the login; the screen reads the class when it opens.
    QFile archive(classArchive);
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archive.write("not an archive");
    archive.close();
    store::resetStoreState();
    // The screen's message, then the logout's own: it cannot write the class's state either.
    prompts.answerMessage().answerMessage();
    openScreen();
    tests::SettleEvents();
    ASSERT_FALSE(prompts.messageTexts().isEmpty());
    EXPECT_EQ(prompts.messageTexts().front(), u"データベースファイルが開けないためログアウトします。"_qs)
        << prompts.messageTexts().join(u'\n').toStdString();
    EXPECT_FALSE(frame->IsClassOpen());
}

// The outputs as other programs read them: the CSV by a standard parser, the workbook by the office program, the
// preview printed to PDF and read back as text.
TEST_F(ViewpointTotalsScreenTest, OutputsReadBackByOtherPrograms) {
    CClsRepPoint* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const QString folder = tests::testOutputFolder(kViewpointTotalsScreenSuite);

    const QString csvPath = folder + u"/観点別得点集計表(3年2組・算数・1学期).csv"_qs;
    QFile::remove(csvPath);
    prompts.answerFile(csvPath);
    click(*screen, reports::classscreens::clspoint::kCsvButton);
    EXPECT_EQ(prompts.fileQuestions().back().fileName, u"観点別得点集計表(3年2組・算数・1学期).csv"_qs);
    const std::vector<QStringList> rows = tests::readWithPythonCsv(csvPath);
    ASSERT_GE(rows.size(), 9u);
    EXPECT_EQ(rows[0].value(0), u"観点別得点集計表"_qs);
    EXPECT_EQ(rows[6].mid(0, 10), (QStringList{u"1"_qs, u"青木 一郎"_qs, u"80"_qs, u"80"_qs, u"◎"_qs, u"40"_qs,
                                               u"40"_qs, u"80"_qs, u"80"_qs, u"◎"_qs}));
    EXPECT_EQ(rows[7].value(6), u"欠"_qs);

    {
        ASSERT_FALSE(tests::requiredTool(u"soffice"_qs).isEmpty());
        const QString xlsPath = folder + u"/観点別得点集計表(3年2組・算数・1学期).xls"_qs;
        QFile::remove(xlsPath);
        prompts.answerFile(xlsPath);
        screen->showItem(kWorkbookButton, true);
        click(*screen, kWorkbookButton);
        EXPECT_EQ(prompts.fileQuestions().back().fileName, u"観点別得点集計表(3年2組・算数・1学期).xls"_qs);
        tests::TempFolder converted;
        const QStringList sheets = tests::convertWithOffice(xlsPath, tests::kCsvPerSheetFilter, converted.path());
        ASSERT_EQ(sheets.size(), 1);
        const std::vector<QStringList> book = tests::readWithPythonCsv(sheets.front());
        ASSERT_GE(book.size(), 9u);
        EXPECT_EQ(book[6].value(1), u"青木 一郎"_qs);
        EXPECT_EQ(book[7].value(6), u"欠"_qs);
        EXPECT_EQ(book[8].value(0), u"学級平均"_qs);
    }

    tests::InstalledPdfPrinter printer;
    click(*screen, kPreviewButton);
    tests::SettleEvents();
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(screen->report()->orientation(), reports::kLandscape) << "viewpoints on top print across";
    tests::saveTestPicture(frame->grab().toImage(), kViewpointTotalsScreenSuite, u"viewpoint_totals_preview"_qs);
    preview->OnPrint();
    ASSERT_EQ(printer.system.jobFiles().size(), 1u);
    const QString pdf = printer.system.jobFiles().front();
    QFile::remove(folder + u"/viewpoint_totals.pdf"_qs);
    QFile::copy(pdf, folder + u"/viewpoint_totals.pdf"_qs);
    const QString printed = tests::pdfText(pdf);
    for (const QString& expected : {u"観点別得点集計表"_qs, u"青木"_qs, u"上野"_qs, u"学級平均"_qs, u"欠"_qs}) {
        EXPECT_TRUE(printed.contains(expected)) << expected.toStdString() << "\n" << printed.toStdString();
    }
    EXPECT_FALSE(printed.contains(u"石田"_qs));
}

}  // namespace
