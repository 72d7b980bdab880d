// The year comparison from the login screen in administrator mode: the entrance, a data folder that cannot be
// used, the dialog (385) with the matching screen (386) and the change of a partner (387), and the workbook output
// with its message. Pictures of the three dialogs go to build/test-output/year_comparison/.
#include "accounts/CLoginBase.h"
#include "accounts/LoginScreenIds.h"
#include "app/CLoginView.h"
#include "app/CMainFrame.h"
#include "app/FrameProgress.h"
#include "app/StoppableWait.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "controls/CExStatusBar.h"
#include "controls/grid/GridMessages.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/notices/Progress.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportPage.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewPopupDlg.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StoreMessages.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/FullClass.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"
#include "totals/CDbYearComparison.h"
#include "totals/YearComparisonFiles.h"
#include "totals/YearComparisonNames.h"
#include "totals/screens/CYearComparisonOutputDlg.h"
#include "totals/screens/CYearComparisonOutputVerificationDlg.h"
#include "totals/screens/CYearComparisonPerformanceTransition.h"
#include "totals/screens/YearComparisonIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

namespace totals::screens {
namespace {

using namespace yearids;
const QString kScreensSuite = u"year_comparison"_qs;

class YearComparisonScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.ok()) << m_folder.lastError().toStdString();
        for (const int grade : {2, 3}) {
            tests::FullClassOptions options;
            options.grade = grade;
            options.pupils = m_pupils;
            options.codeGrade = 2;
            const auto made = m_folder.MakeClass(options);
            ASSERT_TRUE(made) << m_folder.lastError().toStdString();
            m_classes.push_back({grade, u"1"_qs, made->archive});
        }
        m_frame = tests::MakeProgramFrame();
        ASSERT_TRUE(m_frame);
        program::RegisterYearComparisonScreens();
    }
    void TearDown() override {
        common::GetConfig().setAdminMode(false);
        m_frame.reset();
        tests::ForgetProgramFrameServices();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }

    accounts::CLoginBase& loginScreen() {
        app::CLoginView* view = m_frame->loginView();
        auto* screen = new accounts::CLoginBase(view->canvas());
        EXPECT_TRUE(screen->create());
        view->SetLoginScreen(screen);
        QCoreApplication::processEvents();
        // The administrator's mode, over the classes of the data folder.
        common::GetConfig().setAdminMode(true);
        screen->ShowModeButtons();
        EXPECT_EQ(screen->listedClasses().size(), m_classes.size());
        return *screen;
    }

    // Last year's second grade: this year's third-grade pupils under the same names and codes, the first two
    // matched (the first locked), and a pupil who left.
    void lastYear() {
        classcontext::CClassContext context;
        CDbYearComparison data(context, m_classes);
        const ThisYearPupils pupils = data.BuildThisYearRecords();
        std::vector<LastYearPupil> before;
        for (const MatchRecord& p : pupils[2]) {
            before.push_back({static_cast<int>(before.size()) + 1, 2, p.name, u"1"_qs, p.number, p.code, {}});
        }
        before.push_back({9, 2, u"転出 太郎"_qs, u"1"_qs, u"9"_qs, u"S2099"_qs, {}});
        const QString archive = common::GetInterannualArchivePath();
        ASSERT_TRUE(ResetYearComparisonFiles(archive));
        ASSERT_TRUE(WriteInterannualGrade(archive, 2, before));
        ASSERT_TRUE(WriteMatches(
            archive, {{1, 3, u"1"_qs, pupils[2][0].pupilId, true}, {2, 3, u"1"_qs, pupils[2][1].pupilId, false}}));
    }

    static void picture(QWidget& dialog, const QString& name) {
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(tests::saveTestPicture(dialog.grab().toImage(), kScreensSuite, name).isEmpty());
    }

    // The pupils of each grade's class.
    int m_pupils = 4;
    tests::FullClassFolder m_folder;
    std::vector<YearComparisonClass> m_classes;
    std::unique_ptr<app::CMainFrame> m_frame;
    tests::ScriptedPrompter m_prompts;
};

TEST_F(YearComparisonScreens, TheLoginRoadMatchesAndWritesTheWorkbook) {
    lastYear();
    accounts::CLoginBase& screen = loginScreen();
    ASSERT_TRUE(screen.itemAs<QWidget>(accounts::login::kYearComparisonButton)->isVisible());
    ASSERT_TRUE(screen.itemAs<QWidget>(accounts::login::kYearComparisonButton)->isEnabled());

    // A data folder without its configuration archive is refused; the user declines another one.
    const QString config = common::GetConfigArchivePath();
    ASSERT_TRUE(QFile::rename(config, config + u".away"_qs));
    m_prompts.answerMessage(platform::ui::IDNO);
    {
        tests::ScriptedDialogs dialogs;
        ASSERT_TRUE(tests::PressButton(screen, accounts::login::kYearComparisonButton));
        EXPECT_TRUE(dialogs.shown().empty()) << "no year comparison without a data folder";
    }
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_TRUE(m_prompts.messages()[0].text.startsWith(u"データフォルダ"_qs))
        << m_prompts.messages()[0].text.toStdString();
    ASSERT_TRUE(QFile::rename(config + u".away"_qs, config));

    QTemporaryDir out;
    const QString workbook = out.filePath(u"経年比較_得点集計(2019年).xlsx"_qs);
    const QString csv = out.filePath(u"transition.csv"_qs);
    m_prompts.answerFile(csv);
    m_prompts.answerFile(workbook);
    m_prompts.answerMessage(platform::ui::IDOK);
    tests::ScriptedDialogs dialogs;
    int rowsShown = 0;
    dialogs.answer(kTemplate, [&](platform::ui::Dialog& d) {
        auto& comparison = dynamic_cast<CYearComparisonOutputDlg&>(d);
        EXPECT_TRUE(comparison.imported());
        EXPECT_TRUE(comparison.matched());
        EXPECT_TRUE(comparison.itemText(kExplanation).contains(u"1) 経年比較(2018年)ファイルを取り込みます。"_qs));
        picture(comparison, u"year_comparison_385"_qs);
        EXPECT_TRUE(tests::PressButton(comparison, kMatchButton));
        EXPECT_TRUE(tests::PressButton(comparison, kShowButton));
        EXPECT_TRUE(tests::PressButton(comparison, kOutputButton));
        return 2;
    });
    dialogs.answer(kMatchingTemplate, [&](platform::ui::Dialog& d) {
        auto& matching = dynamic_cast<CYearComparisonOutputVerificationDlg&>(d);
        // The second grade is shown first: nobody of last year's first grade.
        EXPECT_EQ(matching.model().grade(), 2);
        auto* combo = matching.itemAs<QComboBox>(kGradeCombo);
        combo->setCurrentIndex(1);
        EXPECT_EQ(matching.model().grade(), 3);
        rowsShown = matching.grid().GetRowCount();
        EXPECT_EQ(matching.grid().GetCellTextAt(12, 0), std::optional<QString>(u"11"_qs)) << "locked";
        EXPECT_EQ(matching.grid().GetCellTextAt(12, 1), std::optional<QString>(u"01"_qs));
        EXPECT_EQ(matching.grid().GetCellTextAt(12, 2), std::optional<QString>(u"00"_qs)) << "one side only";
        EXPECT_TRUE(tests::PressButton(matching, kAutoMatchButton));
        picture(matching, u"year_comparison_386"_qs);
        // The pupil who left goes to the fourth pupil of this year through 変更.
        const int single = static_cast<int>(matching.model().rows().size()) - 1;
        matching.send(controls::WM_EXGRID_CELLCLICK, controls::GridCellNotice{nullptr, u"変更"_qs, single});
        EXPECT_EQ(matching.model().rows()[3].lastYear.name, u"転出 太郎"_qs);
        EXPECT_TRUE(matching.edited());
        EXPECT_TRUE(tests::PressButton(matching, kSaveButton));
        EXPECT_FALSE(matching.edited());
        EXPECT_TRUE(tests::PressButton(matching, kCloseMatchingButton));
        return 2;
    });
    dialogs.answer(kTargetTemplate, [&](platform::ui::Dialog& d) {
        EXPECT_TRUE(d.itemText(kTargetDescription).endsWith(u"転出 太郎"_qs));
        EXPECT_FALSE(d.itemAs<QWidget>(kReleaseButton)->isEnabled()) << "a row of last year's pupil alone";
        picture(d, u"year_comparison_387"_qs);
        d.setItemText(kTargetEdit, u"4"_qs);
        EXPECT_TRUE(tests::PressButton(d, kChangeButton));
        return 1;
    });
    dialogs.answer(kTransitionTemplate, [&](platform::ui::Dialog& d) {
        auto& transition = dynamic_cast<CYearComparisonPerformanceTransition&>(d);
        // The second grade first; then the third, whose first pupil is matched.
        EXPECT_EQ(transition.currentPupil()->grade, 2);
        transition.itemAs<QComboBox>(kTransitionGrade)->setCurrentIndex(1);
        const TransitionPupil* pupil = transition.currentPupil();
        EXPECT_EQ(pupil->grade, 3);
        EXPECT_EQ(pupil->history.lastYearId, 1) << "the saved match names last year's pupil";
        EXPECT_EQ(pupil->history.subjects[0].size(), 3u) << "two years before this one";
        EXPECT_FALSE(transition.itemAs<QWidget>(kPreviousButton)->isEnabled());
        EXPECT_TRUE(tests::PressButton(transition, kNextButton));
        EXPECT_EQ(transition.currentPupil()->number, 2);
        // Typing a number no pupil has shows the one below it.
        transition.setItemText(kTransitionNumber, u"9"_qs);
        transition.itemAs<QLineEdit>(kTransitionNumber)->editingFinished();
        EXPECT_EQ(transition.currentPupil()->number, 4);
        picture(transition, u"performance_transition_389"_qs);
        // Six years are wider than the view: it scrolls sideways to the last one.
        const auto* sideways = transition.itemAs<QScrollBar>(kTransitionSideScrollBar);
        EXPECT_TRUE(sideways && sideways->isVisible() && sideways->maximum() > 0);
        // Every subject cleared leaves the page its headings and the pupil's line: nothing is handed out, by the
        // buttons or past them, until a subject is ticked again.
        std::vector<int> ticked;
        for (int id = kFirstSubjectBox; id < kFirstSubjectBox + yearcomparison::kSubjectCount; ++id) {
            const auto* box = transition.itemAs<QAbstractButton>(id);
            if (box && box->isChecked()) {
                ticked.push_back(id);
                EXPECT_TRUE(tests::PressButton(transition, id));
            }
        }
        EXPECT_FALSE(ticked.empty());
        const size_t asked = m_prompts.fileQuestions().size();
        for (const int id : {kPreviewButton, kWorkbookButton, kCsvButton}) {
            EXPECT_FALSE(transition.item(id)->isEnabled()) << id;
            transition.notifyCommand(id, platform::ui::BN_CLICKED);
        }
        tests::SettleEvents();
        EXPECT_EQ(m_prompts.fileQuestions().size(), asked) << "a file offered over headings only";
        for (const int id : ticked) {
            EXPECT_TRUE(tests::PressButton(transition, id));
        }
        for (const int id : {kPreviewButton, kWorkbookButton, kCsvButton}) {
            EXPECT_TRUE(transition.item(id)->isEnabled()) << id;
        }
        EXPECT_EQ(transition.BuildOutputPages(), 1);
        transition.itemAs<QAbstractButton>(kRangeRadio)->setChecked(true);
        EXPECT_EQ(transition.BuildOutputPages(), 4) << "every number of the class";
        EXPECT_TRUE(tests::PressButton(transition, kCsvButton));
        return 2;
    });
    ASSERT_TRUE(tests::PressButton(screen, accounts::login::kYearComparisonButton));
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_GE(rowsShown, 5);

    ASSERT_EQ(m_prompts.messages().size(), 2u);
    EXPECT_EQ(m_prompts.messages()[1].text, u"ファイルを出力しました"_qs);
    EXPECT_EQ(m_prompts.messages()[1].icon, platform::ui::MessageIcon::Information);
    // The transition's CSV: a page per pupil of the range, named without a pupil.
    EXPECT_EQ(m_prompts.fileQuestions()[0].fileName, u"成績推移表(3年1組).csv"_qs);
    QFile transitions(csv);
    ASSERT_TRUE(transitions.open(QIODevice::ReadOnly));
    const QByteArray text = transitions.readAll();
    EXPECT_EQ(text.count(QByteArrayView("成績推移表")), 4) << "four pupils";
    gridloom::CGridloomBuilder reader(workbook);
    EXPECT_EQ(reader.GetSheetCount(), 5u);
    const std::optional<std::vector<SavedMatch>> saved = ReadSavedMatches(common::GetInterannualArchivePath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 4u) << "the automatic match and the changed partner, saved";
}

// The progress of the import shown on the frame's status bar as the program installs it, which presses 中止 on the
// wait window once the import has come to the second sheet: the press is posted, so it only arrives when the import
// lets the window's events through.
class StopAtTheSecondSheet final : public platform::notices::Progress {
public:
    StopAtTheSecondSheet(QWidget& dialog, app::CMainFrame& frame)
        : m_dialog(dialog), m_frame(frame), m_previous(&platform::notices::progress()) {
        platform::notices::installProgress(this);
    }
    ~StopAtTheSecondSheet() override { platform::notices::installProgress(m_previous); }

    void show(const platform::notices::ProgressStep& step) override {
        m_statusBar.show(step);
        if (m_posted || step.percent < 20) {
            return;
        }
        m_posted = true;
        statusText = m_frame.GetStatusBar()->GetPaneText(0);
        auto* wait = m_dialog.findChild<app::StoppableWait*>();
        ASSERT_NE(wait, nullptr);
        waitText = wait->itemText(app::kStoppableWaitFirstLine);
        picture = tests::saveTestPicture(wait->grab().toImage(), kScreensSuite, u"year_import_wait_388"_qs);
        QMetaObject::invokeMethod(
            wait, [this, wait] { pressed = tests::PressButton(*wait, app::kStoppableWaitStop); }, Qt::QueuedConnection);
    }

    QString statusText;
    QString waitText;
    QString picture;
    bool pressed = false;

private:
    QWidget& m_dialog;
    app::CMainFrame& m_frame;
    app::FrameProgress m_statusBar;
    platform::notices::Progress* m_previous;
    bool m_posted = false;
};

// A wrong or large workbook can be stopped: the status bar counts the rows, the wait window's 中止 stops the import,
// and last year's data stays as it was, with no failure message.
TEST_F(YearComparisonScreens, TheImportStopsAtTheWaitWindowsButton) {
    lastYear();
    accounts::CLoginBase& screen = loginScreen();
    QTemporaryDir out;
    const QString workbook = out.filePath(u"last_year.xlsx"_qs);
    {
        platform::spreadsheet::Workbook book;
        for (int grade = 1; grade <= 5; ++grade) {
            platform::spreadsheet::Sheet& sheet = grade == 1 ? book.sheet(0) : book.appendSheet(u"%1年"_qs.arg(grade));
            for (int row = 4; row < 4 + 45; ++row) {
                const QString texts[] = {QString::number(grade), u"1"_qs, QString::number(row - 3),
                                         u"N%1-%2"_qs.arg(grade).arg(row), u"新入 %1-%2"_qs.arg(grade).arg(row)};
                for (int c = 0; c < 5; ++c) {
                    platform::spreadsheet::putText(sheet.touch(row, c + 1), texts[c], false);
                }
            }
        }
        QFile file(workbook);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(platform::spreadsheet::writeXlsx(book));
    }
    m_prompts.answerMessage(platform::ui::IDOK);
    m_prompts.answerFile(workbook);
    std::unique_ptr<StopAtTheSecondSheet> stopper;
    tests::ScriptedDialogs dialogs;
    dialogs.answer(kTemplate, [&](platform::ui::Dialog& d) {
        auto& comparison = dynamic_cast<CYearComparisonOutputDlg&>(d);
        stopper = std::make_unique<StopAtTheSecondSheet>(comparison, *m_frame);
        EXPECT_TRUE(tests::PressButton(comparison, kImportButton));
        EXPECT_TRUE(comparison.isEnabled());
        EXPECT_TRUE(comparison.imported()) << "last year's pupils are still there";
        EXPECT_TRUE(comparison.itemAs<QWidget>(kMatchButton)->isEnabled());
        EXPECT_EQ(comparison.findChild<app::StoppableWait*>(), nullptr) << "the wait window is gone";
        return 2;
    });
    ASSERT_TRUE(tests::PressButton(screen, accounts::login::kYearComparisonButton));
    ASSERT_TRUE(stopper);
    EXPECT_TRUE(stopper->pressed) << "中止 could be pressed while the import ran";
    EXPECT_EQ(stopper->statusText, u"取込中...(20%)"_qs);
    EXPECT_EQ(stopper->waitText, u"経年比較を取り込んでいます..."_qs);
    EXPECT_FALSE(stopper->picture.isEmpty());
    stopper.reset();
    ASSERT_EQ(m_prompts.messages().size(), 1u) << "the question before the import, no failure after the stop";

    store::resetStoreState();
    const std::optional<LastYearGrades> pupils =
        ReadLastYearPupils(common::GetInterannualArchivePath(), nullptr, false);
    ASSERT_TRUE(pupils);
    EXPECT_TRUE((*pupils)[1].empty()) << "nothing of the stopped workbook";
    ASSERT_EQ((*pupils)[2].size(), 5u);
    EXPECT_EQ(std::prev((*pupils)[2].end())->second.name, u"転出 太郎"_qs);
    const std::optional<std::vector<SavedMatch>> matches = ReadSavedMatches(common::GetInterannualArchivePath());
    ASSERT_TRUE(matches);
    EXPECT_EQ(matches->size(), 2u);
}

// How many of last year's pupils and matches the documents hold, as loaded or (after the store is reset) as stored.
std::pair<size_t, size_t> pupilsAndMatches(const QString& archive) {
    const std::optional<LastYearGrades> grades = ReadLastYearPupils(archive, nullptr, false);
    const std::optional<std::vector<SavedMatch>> matches = ReadSavedMatches(archive);
    EXPECT_TRUE(grades && matches);
    size_t pupils = 0;
    for (const LastYearGrade& grade : grades.value_or(LastYearGrades{})) {
        pupils += grade.size();
    }
    return {pupils, matches ? matches->size() : 0};
}

// A failed import empties both documents; when a save of that fails, the loaded documents stay as the archive holds
// them, so the dialog's buttons tell what a restart would tell. The matches are emptied first: when their save fails
// nothing changes; when the pupils' save fails, last year's pupils stay to be matched again.
TEST_F(YearComparisonScreens, AFailedSaveAfterAFailedImportLeavesTheDocumentsAsTheArchiveHoldsThem) {
    accounts::CLoginBase& screen = loginScreen();
    QTemporaryDir out;
    const QString notAWorkbook = out.filePath(u"経年比較.xlsx"_qs);
    {
        QFile file(notAWorkbook);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a workbook");
    }
    const QString archive = common::GetInterannualArchivePath();
    struct Case {
        QString failingSave;
        std::pair<size_t, size_t> stored;
    };
    const Case cases[] = {{yearcomparison::kMatchingXml, {5, 2}}, {yearcomparison::kInterannualXml, {5, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failingSave.toStdString());
        lastYear();
        const store::ScopedStoreFault fault(tests::Failing({store::StoreWrite::Save, archive, c.failingSave}));
        m_prompts.answerMessage(platform::ui::IDOK).answerFile(notAWorkbook);
        m_prompts.answerMessage(platform::ui::IDOK).answerMessage(platform::ui::IDOK);
        const size_t before = m_prompts.messages().size();
        bool imported = false;
        bool matched = false;
        bool matchButton = false;
        tests::ScriptedDialogs dialogs;
        dialogs.answer(kTemplate, [&](platform::ui::Dialog& d) {
            auto& comparison = dynamic_cast<CYearComparisonOutputDlg&>(d);
            EXPECT_TRUE(tests::PressButton(comparison, kImportButton));
            imported = comparison.imported();
            matched = comparison.matched();
            matchButton = comparison.itemAs<QWidget>(kMatchButton)->isEnabled();
            return 2;
        });
        ASSERT_TRUE(tests::PressButton(screen, accounts::login::kYearComparisonButton));
        EXPECT_TRUE(dialogs.allAnswersUsed());
        QStringList told;
        for (size_t at = before; at < m_prompts.messages().size(); ++at) {
            told << m_prompts.messages()[at].text;
        }
        ASSERT_EQ(told.size(), 3) << told.join(u" | "_qs).toStdString();
        EXPECT_TRUE(told[0].startsWith(u"経年データがすでに取り込まれています。"_qs));
        EXPECT_EQ(told[1], QString::fromUtf16(store::kSaveFailedMessage));
        EXPECT_EQ(told[2], u"経年データの取り込みに失敗しました。"_qs);

        const std::pair<size_t, size_t> loaded = pupilsAndMatches(archive);
        store::resetStoreState();
        const std::pair<size_t, size_t> stored = pupilsAndMatches(archive);
        EXPECT_EQ(loaded, stored) << "the loaded documents and the archive tell the same story";
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(imported, stored.first > 0);
        EXPECT_EQ(matchButton, stored.first > 0) << "照合する";
        EXPECT_EQ(matched, stored.second > 0);
    }
}

// The name the teacher types for the workbook at 出力する: one with a character no file name may hold is refused, the
// dialog asks again (here cancelled) and nothing is written or announced; one with a dot of its own still ends in
// ".xlsx", where next year's import (which lists only such files) finds it.
TEST_F(YearComparisonScreens, ATypedWorkbookNameIsCheckedAndEndsInXlsx) {
    lastYear();
    accounts::CLoginBase& screen = loginScreen();
    QTemporaryDir out;
    struct Case {
        QString typed;
        QString written;  // empty: refused
        QString told;
    };
    const Case cases[] = {
        {u"経年:比較?.xlsx"_qs, {}, u"ファイル名として使用できない文字を使用しています。"_qs},
        {u"経年比較(2019.04)"_qs, u"経年比較(2019.04).xlsx"_qs, u"ファイルを出力しました"_qs},
        {u"経年比較"_qs, u"経年比較.xlsx"_qs, u"ファイルを出力しました"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        m_prompts.answerFile(out.filePath(c.typed));
        if (c.written.isEmpty()) {
            m_prompts.answerFile(std::nullopt);
        }
        m_prompts.answerMessage(platform::ui::IDOK);
        const size_t before = m_prompts.messages().size();
        tests::ScriptedDialogs dialogs;
        dialogs.answer(kTemplate, [&](platform::ui::Dialog& d) {
            EXPECT_TRUE(tests::PressButton(d, kOutputButton));
            return 2;
        });
        ASSERT_TRUE(tests::PressButton(screen, accounts::login::kYearComparisonButton));
        ASSERT_EQ(m_prompts.messages().size(), before + 1);
        EXPECT_TRUE(m_prompts.messages().back().text.startsWith(c.told))
            << m_prompts.messages().back().text.toStdString();
        const QStringList files = QDir(out.path()).entryList(QDir::Files);
        EXPECT_EQ(files, c.written.isEmpty() ? QStringList{} : QStringList{c.written});
        if (!c.written.isEmpty()) {
            EXPECT_EQ(gridloom::CGridloomBuilder(out.filePath(c.written)).GetSheetCount(), 5u);
            QFile::remove(out.filePath(c.written));
        }
    }
}

// A typed name that becomes last week's workbook once ".xlsx" is added: the teacher is asked first; No leaves the
// old file and announces nothing, Yes writes the workbook over it.
TEST_F(YearComparisonScreens, ATypedNameThatBecomesAnExistingWorkbookIsAskedAbout) {
    lastYear();
    accounts::CLoginBase& screen = loginScreen();
    QTemporaryDir out;
    const QByteArray old = "last week's workbook";
    for (const QString& typed : {u"経年比較"_qs, u"経年比較(2019.04)"_qs}) {
        const QString file = out.filePath(typed + u".xlsx"_qs);
        const QString question = typed + u".xlsx は既に存在します。\n上書きしますか？"_qs;
        for (const int answer : {platform::ui::IDNO, platform::ui::IDYES}) {
            SCOPED_TRACE(typed.toStdString() + (answer == platform::ui::IDYES ? ": yes" : ": no"));
            {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(old);
            }
            m_prompts.answerFile(out.filePath(typed)).answerMessage(answer);
            if (answer == platform::ui::IDYES) {
                m_prompts.answerMessage(platform::ui::IDOK);
            }
            const size_t before = m_prompts.messages().size();
            tests::ScriptedDialogs dialogs;
            dialogs.answer(kTemplate, [&](platform::ui::Dialog& d) {
                EXPECT_TRUE(tests::PressButton(d, kOutputButton));
                return 2;
            });
            ASSERT_TRUE(tests::PressButton(screen, accounts::login::kYearComparisonButton));
            QStringList told;
            for (size_t i = before; i < m_prompts.messages().size(); ++i) {
                told << m_prompts.messages()[i].text;
            }
            EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{typed + u".xlsx"_qs});
            if (answer == platform::ui::IDNO) {
                EXPECT_EQ(told, QStringList{question});
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(f.readAll(), old);
            } else {
                EXPECT_EQ(told, (QStringList{question, u"ファイルを出力しました"_qs}));
                EXPECT_EQ(gridloom::CGridloomBuilder(file).GetSheetCount(), 5u);
            }
        }
        QFile::remove(file);
    }
    EXPECT_TRUE(m_prompts.allAnswersUsed());
}

// The transition of a range of numbers leaves the screen as the preview prints it and as a workbook of a sheet per
// pupil, each sheet its own pupil's; the screen is usable again once the preview closes.
TEST_F(YearComparisonScreens, TheTransitionRangePrintsAndBecomesAWorkbook) {
    lastYear();
    QTemporaryDir printFolder;
    platform::print::PdfPrinterSystem printers(printFolder.path());
    platform::print::installPrinterSystem(&printers);
    CYearComparisonPerformanceTransition transition(m_frame->ClassContext(), m_classes,
                                                    common::GetInterannualArchivePath());
    ASSERT_TRUE(transition.create());
    transition.itemAs<QComboBox>(kTransitionGrade)->setCurrentIndex(1);
    QStringList names;
    QStringList pupilLines;
    do {
        names << transition.currentPupil()->name;
        pupilLines << u"3年1組%1番 %2"_qs.arg(transition.currentPupil()->number).arg(names.back());
    } while (tests::PressButton(transition, kNextButton) && transition.currentPupil()->name != names.back());
    ASSERT_EQ(names.size(), 4);
    transition.itemAs<QAbstractButton>(kRangeRadio)->setChecked(true);

    ASSERT_TRUE(tests::PressButton(transition, kPreviewButton));
    auto* preview = transition.findChild<reports::CPrintPreviewPopupDlg*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000)) << "the preview never shows";
    EXPECT_FALSE(transition.isEnabled()) << "the screen waits for its preview";
    preview->OnPrintAndWait();
    ASSERT_EQ(printers.jobFiles().size(), 1u);
    const QString pdf = printers.jobFiles().back();
    // Six school years are a little wider than A4 portrait at full size: the preview fits each pupil onto one
    // sheet, every year on it and the pupil line whole.
    EXPECT_EQ(tests::pdfPageCount(pdf), 4);
    const auto squeezed = [](QString text) {
        return text.remove(QRegularExpression(u"\\s"_qs, QRegularExpression::UseUnicodePropertiesOption));
    };
    for (int page = 1; page <= 4; ++page) {
        const QString sheet = squeezed(tests::runTool(
            u"pdftotext"_qs, {u"-f"_qs, QString::number(page), u"-l"_qs, QString::number(page), pdf, u"-"_qs}));
        EXPECT_TRUE(sheet.contains(u"1年"_qs) && sheet.contains(u"6年"_qs)) << sheet.toStdString();
        const QString line = squeezed(pupilLines[page - 1]);
        EXPECT_TRUE(sheet.contains(line)) << line.toStdString() << " in " << sheet.toStdString();
    }
    const QString kept = tests::testOutputFolder(kScreensSuite) + u"/performance_transition.pdf"_qs;
    QFile::remove(kept);
    QFile::copy(pdf, kept);
    preview->OnClose();
    EXPECT_TRUE(transition.isEnabled());
    platform::print::installPrinterSystem(nullptr);

    QTemporaryDir out;
    const QString workbook = out.filePath(u"transition.xls"_qs);
    m_prompts.answerFile(workbook);
    ASSERT_TRUE(tests::PressButton(transition, kWorkbookButton));
    EXPECT_EQ(m_prompts.fileQuestions().back().fileName, u"成績推移表(3年1組).xls"_qs);
    const QStringList sheets = tests::convertWithOffice(workbook, tests::kCsvPerSheetFilter, out.filePath(u"csv"_qs));
    ASSERT_EQ(sheets.size(), 4);
    QStringList held;
    for (const QString& path : sheets) {
        QFile sheet(path);
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(sheet.readAll());
        QStringList own;
        std::copy_if(names.begin(), names.end(), std::back_inserter(own),
                     [&](const QString& name) { return text.contains(name); });
        EXPECT_EQ(own.size(), 1) << "a sheet holds one pupil: " << path.toStdString();
        held << own;
    }
    held.sort();
    names.sort();
    EXPECT_EQ(held, names) << "every pupil of the range has a sheet";
}

// The rows of a subject in the transition are the class's viewpoints of it, each named, and every stored mark stands
// in the row of its own viewpoint code. Last year's marks of the third grade's first pupil differ per viewpoint; the
// stored order of the codes is that of interannual.xml, the names those of the class's 観点種類.
TEST_F(YearComparisonScreens, TheTransitionNamesEveryRowAndPutsEachMarkOnItsViewpoint) {
    const std::map<int, std::vector<int>> storedCodes = {{20, {201, 202, 203, 204}}, {60, {601, 602, 603, 604}}};
    const std::map<int, QString> subjectNames = {{20, u"社会"_qs}, {60, u"音楽"_qs}};
    const std::map<int, size_t> storedPlace = {{20, 1}, {60, 6}};  // place among the ten stored subjects
    const QString letters = u"ABCDE"_qs;
    const auto storedMark = [&](size_t subject, size_t position) { return QString(letters[(subject + position) % 5]); };
    {
        classcontext::CClassContext context;
        CDbYearComparison data(context, m_classes);
        const ThisYearPupils pupils = data.BuildThisYearRecords();
        ASSERT_FALSE(pupils[2].empty());
        const MatchRecord& p = pupils[2].front();
        LastYearPupil before{1, 2, p.name, u"1"_qs, p.number, p.code, {}};
        for (int y = 0; y < 2; ++y) {
            YearRecord year;
            for (size_t s = 0; s < year.size(); ++s) {
                year[s].clear();
                for (size_t v = 0; v < yearcomparison::kSubjects[s].viewpoints.size(); ++v) {
                    year[s].push_back(storedMark(s, v));
                }
                year[s].push_back(u"3"_qs);
            }
            before.years.push_back(year);
        }
        const QString archive = common::GetInterannualArchivePath();
        ASSERT_TRUE(ResetYearComparisonFiles(archive));
        ASSERT_TRUE(WriteInterannualGrade(archive, 2, {before}));
        ASSERT_TRUE(WriteMatches(archive, {{1, 3, u"1"_qs, p.pupilId, false}}));
    }
    // The class's viewpoint names by code.
    std::map<int, QString> kindNames;
    {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_classes[1].archive, u"class.xml"_qs));
        ASSERT_TRUE(c.Select(u"観点種類"_qs));
        for (; c.HasRow(); c.MoveNext()) {
            kindNames[c.GetInt(u"観点コード"_qs)] = c.GetString(u"観点名"_qs);
        }
        store::MyXmlRWApp::ReleaseXML(m_classes[1].archive, u"class.xml"_qs);
    }

    CYearComparisonPerformanceTransition transition(m_frame->ClassContext(), m_classes,
                                                    common::GetInterannualArchivePath());
    ASSERT_TRUE(transition.create());
    transition.itemAs<QComboBox>(kTransitionGrade)->setCurrentIndex(1);
    ASSERT_NE(transition.currentPupil(), nullptr);
    const reports::CReportPage* page = transition.view()->book()->GetPage(0);
    ASSERT_NE(page, nullptr);
    const auto text = [&](int column, int row) {
        const reports::CReportCell* cell = page->cellAt(column, row);
        return cell ? cell->text : QString();
    };
    for (const auto& [subject, codes] : storedCodes) {
        int first = -1;
        for (int r = 4; r <= page->lastUsedRow && first < 0; ++r) {
            first = text(0, r) == subjectNames.at(subject) ? r : -1;
        }
        ASSERT_GE(first, 0) << subject;
        // The block runs to the next subject's name (社会 and 音楽 are followed by 算数 and 図工).
        int end = first + 1;
        while (end <= page->lastUsedRow && text(0, end).isEmpty()) {
            ++end;
        }
        QStringList labels;
        QStringList marks;
        for (int r = first; r < end; ++r) {
            labels << text(1, r);
            marks << text(2, r) + text(4, r);
        }
        QStringList expectedLabels;
        QStringList expectedMarks;
        for (size_t position = 0; position < codes.size(); ++position) {
            if (kindNames.count(codes[position])) {
                expectedLabels << kindNames.at(codes[position]);
                const QString mark = storedMark(storedPlace.at(subject), position);
                expectedMarks << mark + mark;
            }
        }
        EXPECT_EQ(labels, expectedLabels) << subject;
        EXPECT_EQ(marks, expectedMarks) << subject << ": years 1 and 2";
        EXPECT_TRUE(std::none_of(labels.begin(), labels.end(), [](const QString& l) { return l.isEmpty(); }));
    }
}

// The transition hands out a pupil's sheet only while the ticked subjects hold a mark of the pupils it is for, in
// some year: a third grader with only 英語 or 家庭 ticked, a second grader with 社会, or a pupil without a match
// with 生活 (studied in the first two years only) would get the subject and viewpoint names and no mark. Last year's
// data give the third grade's first pupil 生活 marks of A in year 1 and B in year 2, and marks of spaces alone, as an
// import leaves them, in 家庭 and 英語: they show nothing and count as no mark; so does "-", the mark of none, which
// 家庭 holds in year 2.
TEST_F(YearComparisonScreens, TheTransitionOffersItsOutputsOnlyOverAMark) {
    constexpr size_t kLife = 5;
    constexpr size_t kSocial = 1;
    constexpr size_t kEnglish = 4;
    constexpr size_t kHome = 8;
    constexpr size_t kJapanese = 0;
    {
        classcontext::CClassContext context;
        CDbYearComparison data(context, m_classes);
        const ThisYearPupils pupils = data.BuildThisYearRecords();
        ASSERT_FALSE(pupils[2].empty());
        const MatchRecord& p = pupils[2].front();
        LastYearPupil before{1, 2, p.name, u"1"_qs, p.number, p.code, {}};
        for (const QString& mark : {u"A"_qs, u"B"_qs}) {
            YearRecord year;
            for (size_t v = 0; v < yearcomparison::kSubjects[kLife].viewpoints.size(); ++v) {
                year[kLife].push_back(mark);
            }
            year[kLife].push_back(QString());
            const QString none = mark == u"A"_qs ? u" "_qs : u"-"_qs;
            for (const auto& [subject, spaces] : {std::pair{kHome, none}, std::pair{kEnglish, u"　 "_qs}}) {
                for (size_t v = 0; v <= yearcomparison::kSubjects[subject].viewpoints.size(); ++v) {
                    year[subject].push_back(spaces);
                }
            }
            before.years.push_back(year);
        }
        const QString archive = common::GetInterannualArchivePath();
        ASSERT_TRUE(ResetYearComparisonFiles(archive));
        ASSERT_TRUE(WriteInterannualGrade(archive, 2, {before}));
        ASSERT_TRUE(WriteMatches(archive, {{1, 3, u"1"_qs, p.pupilId, false}}));
    }
    CYearComparisonPerformanceTransition transition(m_frame->ClassContext(), m_classes,
                                                    common::GetInterannualArchivePath());
    ASSERT_TRUE(transition.create());
    const int outputs[] = {kPreviewButton, kWorkbookButton, kCsvButton};
    const auto offered = [&] {
        return std::all_of(std::begin(outputs), std::end(outputs),
                           [&](int id) { return transition.itemAs<QWidget>(id)->isEnabled(); });
    };
    const auto refused = [&] {
        return std::none_of(std::begin(outputs), std::end(outputs),
                            [&](int id) { return transition.itemAs<QWidget>(id)->isEnabled(); });
    };

    struct Case {
        int grade;
        // The pupil shown (his place in the class); -1: the whole class as the range.
        int pupil;
        std::vector<size_t> ticked;
        bool offered;
    };
    const Case cases[] = {
        {3, 0, {kLife}, true},
        {3, 0, {kEnglish, kLife}, true},
        {3, 0, {kEnglish}, false},
        {3, 0, {kHome}, false},
        {3, 1, {kLife}, false},
        {3, 1, {kJapanese}, true},
        {2, 0, {kSocial}, false},
        {3, -1, {kLife}, true},
        {3, -1, {kEnglish, kHome}, false},
        {3, 0, {kEnglish, kHome}, false},
    };
    QTemporaryDir out;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grade << "年, pupil " << c.pupil << ", " << c.ticked.size()
                                        << " subjects, first " << c.ticked.front());
        transition.itemAs<QComboBox>(kTransitionGrade)->setCurrentIndex(c.grade - 2);
        ASSERT_TRUE(tests::PressButton(transition, c.pupil < 0 ? kRangeRadio : kShownPupilRadio));
        for (int i = 0; i < c.pupil; ++i) {
            ASSERT_TRUE(tests::PressButton(transition, kNextButton));
        }
        for (size_t s = 0; s < static_cast<size_t>(yearcomparison::kSubjectCount); ++s) {
            auto* box = transition.itemAs<QAbstractButton>(kFirstSubjectBox + static_cast<int>(s));
            ASSERT_NE(box, nullptr);
            const bool wanted = std::find(c.ticked.begin(), c.ticked.end(), s) != c.ticked.end();
            if (box->isChecked() != wanted) {
                ASSERT_TRUE(tests::PressButton(transition, kFirstSubjectBox + static_cast<int>(s)));
            }
        }
        if (!c.offered) {
            EXPECT_TRUE(refused());
            // Past the buttons, as a key would: no file asked for.
            const size_t asked = m_prompts.fileQuestions().size();
            transition.notifyCommand(kCsvButton, platform::ui::BN_CLICKED);
            EXPECT_EQ(m_prompts.fileQuestions().size(), asked);
        } else {
            EXPECT_TRUE(offered());
        }
        // The first pupil's 生活 of last year on his sheet: A in year 1, B in year 2.
        if (c.offered && c.pupil == 0 && c.ticked.back() == kLife) {
            const QString path = out.filePath(u"transition%1.csv"_qs.arg(c.ticked.size()));
            m_prompts.answerFile(path);
            ASSERT_TRUE(tests::PressButton(transition, kCsvButton));
            const std::vector<QStringList> csv = tests::readWithPythonCsv(path);
            const auto life =
                std::find_if(csv.begin(), csv.end(), [](const QStringList& row) { return row.contains(u"生活"_qs); });
            ASSERT_NE(life, csv.end()) << "no 生活 row";
            const qsizetype first = life->indexOf(u"A"_qs);
            EXPECT_GE(first, 0) << life->join(u'|').toStdString();
            EXPECT_GT(life->indexOf(u"B"_qs), first) << life->join(u'|').toStdString();
        }
        // Back to the class's first pupil for the next case.
        transition.itemAs<QComboBox>(kTransitionGrade)->setCurrentIndex(c.grade == 2 ? 1 : 0);
    }
}

// The range's up-downs step one pupil from the range shown, after the grade changed and after a number was typed:
// each grade's class of four pupils, numbered 1 to 4.
TEST_F(YearComparisonScreens, TheRangeUpDownsStepByOneFromTheRangeShown) {
    lastYear();
    CYearComparisonPerformanceTransition transition(m_frame->ClassContext(), m_classes,
                                                    common::GetInterannualArchivePath());
    ASSERT_TRUE(transition.create());
    ASSERT_NE(transition.currentPupil(), nullptr);
    ASSERT_TRUE(tests::PressButton(transition, kRangeRadio));
    auto* from = transition.itemAs<QSpinBox>(kRangeFromSpin);
    auto* to = transition.itemAs<QSpinBox>(kRangeToSpin);
    ASSERT_TRUE(from && to);
    ASSERT_TRUE(from->isEnabled() && to->isEnabled());
    const auto step = [&](QSpinBox* spin, Qt::Key key) {
        QTest::keyClick(spin, key);
        QCoreApplication::processEvents();
        return std::pair{transition.itemText(kRangeFrom), transition.itemText(kRangeTo)};
    };
    using Range = std::pair<QString, QString>;
    EXPECT_EQ(step(from, Qt::Key_Up), Range(u"2"_qs, u"4"_qs));
    EXPECT_EQ(step(from, Qt::Key_Up), Range(u"3"_qs, u"4"_qs));
    EXPECT_EQ(step(to, Qt::Key_Down), Range(u"3"_qs, u"3"_qs));
    EXPECT_EQ(step(to, Qt::Key_Down), Range(u"3"_qs, u"3"_qs)) << "the end stops at the start";
    EXPECT_EQ(step(from, Qt::Key_Up), Range(u"3"_qs, u"3"_qs)) << "the start stops at the end";

    // Another grade: its whole class, and a step goes on from there.
    transition.itemAs<QComboBox>(kTransitionGrade)->setCurrentIndex(1);
    ASSERT_TRUE(tests::PressButton(transition, kRangeRadio));
    EXPECT_EQ(Range(transition.itemText(kRangeFrom), transition.itemText(kRangeTo)), Range(u"1"_qs, u"4"_qs));
    EXPECT_EQ(step(from, Qt::Key_Up), Range(u"2"_qs, u"4"_qs));
    EXPECT_EQ(step(to, Qt::Key_Down), Range(u"2"_qs, u"3"_qs));

    // A number typed, then a step from it.
    auto* fromEdit = transition.itemAs<QLineEdit>(kRangeFrom);
    ASSERT_NE(fromEdit, nullptr);
    fromEdit->setText(u"1"_qs);
    emit fromEdit->editingFinished();
    EXPECT_EQ(Range(transition.itemText(kRangeFrom), transition.itemText(kRangeTo)), Range(u"1"_qs, u"3"_qs));
    EXPECT_EQ(step(from, Qt::Key_Up), Range(u"2"_qs, u"3"_qs));
}

// The shown pupil's number: Enter takes only a number the class has; leaving the field takes the next lower one.
TEST_F(YearComparisonScreens, TheNumberFieldTakesEnterOnlyForANumberTheClassHas) {
    lastYear();
    CYearComparisonPerformanceTransition transition(m_frame->ClassContext(), m_classes,
                                                    common::GetInterannualArchivePath());
    ASSERT_TRUE(transition.create());
    transition.show();
    auto* number = transition.itemAs<QLineEdit>(kTransitionNumber);
    ASSERT_NE(number, nullptr);
    const struct {
        const char* way;
        QString typed;
        bool enter;
        int shown;
    } cases[] = {
        {"Enter on a number the class has", u"3"_qs, true, 3},
        {"Enter on a number it has not", u"9"_qs, true, 1},
        {"leaving on a number it has not", u"9"_qs, false, 4},
    };
    for (const auto& c : cases) {
        while (transition.currentPupil()->number != 1) {
            ASSERT_TRUE(tests::PressButton(transition, kPreviousButton));
        }
        number->setFocus();
        number->selectAll();
        QTest::keyClicks(number, c.typed);
        if (c.enter) {
            QTest::keyClick(number, Qt::Key_Return);
        } else {
            emit number->editingFinished();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(transition.currentPupil()->number, c.shown) << c.way;
        EXPECT_EQ(transition.itemText(kTransitionNumber), QString::number(c.shown)) << c.way;
    }
}

// The transition opens the classes it shows one after another; once it is closed, no class is left open.
TEST_F(YearComparisonScreens, TheTransitionLeavesNoClassOpenWhenItCloses) {
    lastYear();
    classcontext::CClassContext& context = m_frame->ClassContext();
    CYearComparisonPerformanceTransition transition(context, m_classes, common::GetInterannualArchivePath());
    ASSERT_TRUE(transition.create());
    transition.itemAs<QComboBox>(kTransitionGrade)->setCurrentIndex(1);
    ASSERT_NE(transition.currentPupil(), nullptr);
    ASSERT_TRUE(tests::PressButton(transition, kNextButton));
    ASSERT_TRUE(tests::PressButton(transition, kTransitionClose));
    EXPECT_TRUE(context.archivePath().isEmpty());
    EXPECT_TRUE(classdata::OpenClassArchive().isEmpty()) << "no service may go on reading a class";
}

// A grade of forty: the matching screen scrolled down to its last rows, as a teacher who locks pair after pair goes.
class FortyPupilsYearComparison : public YearComparisonScreens {
protected:
    FortyPupilsYearComparison() { m_pupils = 40; }

    // The matching screen, made and on this year's third grade, shown with its grid scrolled to the last rows.
    void openScrolled(CYearComparisonOutputVerificationDlg& matching) {
        matching.show();
        ASSERT_EQ(matching.model().grade(), 3);
        controls::CExGrid& grid = matching.grid();
        ASSERT_GE(grid.GetRowCount(), 40);
        grid.ScrollCellIntoView(grid.GetCell(0, grid.GetRowCount() - 1), 0);
        QCoreApplication::processEvents();
        ASSERT_GT(grid.scrollPosition().y(), 0) << "forty rows are more than the grid shows";
    }
    // A row the grid shows now, near its last.
    static int shownRow(const controls::CExGrid& grid) { return grid.GetRowCount() - 3; }
};

// Every lock and match of the matching screen redraws its rows: the grid stays scrolled where the teacher was, and
// the row clicked is the row changed.
TEST_F(FortyPupilsYearComparison, LockAndMatchClicksKeepTheGridWhereTheTeacherWas) {
    lastYear();
    const auto cellClick = [](CYearComparisonOutputVerificationDlg& m, const QString& column, int row) {
        controls::CExGrid& grid = m.grid();
        const controls::GridCell* cell = grid.GetCell(column, row);
        ASSERT_NE(cell, nullptr);
        // The middle of the cell, where a check box cell has its box.
        const QPoint at = grid.GetCellOrigin(cell) + QPoint(grid.column(cell->columnIndex)->width / 2, 8);
        ASSERT_TRUE(grid.rect().contains(at)) << "the row is on show";
        QTest::mouseClick(&grid, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };
    const auto lastYearName = [](const PupilMatchingRows& rows, int row) {
        return rows.rows()[static_cast<size_t>(row)].lastYear.name;
    };
    struct Case {
        const char* name;
        std::function<void(CYearComparisonOutputVerificationDlg&, int row)> before;
        std::function<void(CYearComparisonOutputVerificationDlg&, int row)> click;
        std::function<bool(const PupilMatchingRows&, int row, const QString& nameAbove)> done;
    };
    const auto nothing = [](CYearComparisonOutputVerificationDlg&, int) {};
    const Case cases[] = {
        {"ロック", nothing, [&](auto& m, int row) { cellClick(m, u"ロック"_qs, row); },
         [](const PupilMatchingRows& rows, int row, const QString&) {
             return rows.rows()[static_cast<size_t>(row)].isLocked();
         }},
        {"全ロック", nothing, [](auto& m, int) { EXPECT_TRUE(tests::PressButton(m, kLockAllButton)); },
         [](const PupilMatchingRows& rows, int row, const QString&) {
             return rows.rows()[static_cast<size_t>(row)].isLocked();
         }},
        {"自動照合", [](auto& m, int row) { m.ReleaseMatch(row); },
         [](auto& m, int) { EXPECT_TRUE(tests::PressButton(m, kAutoMatchButton)); },
         [](const PupilMatchingRows& rows, int row, const QString&) {
             return rows.rows()[static_cast<size_t>(row)].isPair();
         }},
        {"変更", nothing,
         [&](auto& m, int row) {
             tests::ScriptedDialogs dialogs;
             dialogs.answer(kTargetTemplate, [&](platform::ui::Dialog& d) {
                 // The row above, by its number.
                 d.setItemText(kTargetEdit, QString::number(row));
                 EXPECT_TRUE(tests::PressButton(d, kChangeButton));
                 return d.result();
             });
             cellClick(m, u"変更"_qs, row);
         },
         [&](const PupilMatchingRows& rows, int row, const QString& nameAbove) {
             return lastYearName(rows, row) == nameAbove;
         }},
        {"解除", nothing,
         [&](auto& m, int row) {
             tests::ScriptedDialogs dialogs;
             dialogs.answer(kTargetTemplate, [&](platform::ui::Dialog& d) {
                 EXPECT_TRUE(tests::PressButton(d, kReleaseButton));
                 return d.result();
             });
             cellClick(m, u"変更"_qs, row);
         },
         [](const PupilMatchingRows& rows, int row, const QString&) {
             return !rows.rows()[static_cast<size_t>(row)].isPair();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CYearComparisonOutputVerificationDlg matching(m_frame->ClassContext(), m_classes,
                                                      common::GetInterannualArchivePath());
        // Every pupil matched by name and code, none locked.
        ASSERT_TRUE(matching.create());
        matching.itemAs<QComboBox>(kGradeCombo)->setCurrentIndex(1);
        ASSERT_TRUE(tests::PressButton(matching, kUnlockAllButton));
        ASSERT_TRUE(tests::PressButton(matching, kAutoMatchButton));
        openScrolled(matching);
        const int row = shownRow(matching.grid());
        ASSERT_TRUE(matching.model().rows()[static_cast<size_t>(row)].isPair());
        c.before(matching, row);
        const QString nameAbove = lastYearName(matching.model(), row - 1);
        const QPoint scrolled = matching.grid().scrollPosition();
        c.click(matching, row);
        EXPECT_TRUE(c.done(matching.model(), row, nameAbove)) << "the row clicked is the row changed";
        EXPECT_EQ(matching.grid().scrollPosition(), scrolled) << "the grid jumped";
        matching.hide();
    }
}

// A number the teacher types with the input method on reaches the fields as the input method commits it; the
// transition finds the pupil it names, whatever its width, as it does a number typed half-width.
TEST_F(FortyPupilsYearComparison, ANumberTypedInEitherWidthFindsItsPupil) {
    lastYear();
    CYearComparisonPerformanceTransition transition(m_frame->ClassContext(), m_classes,
                                                    common::GetInterannualArchivePath());
    ASSERT_TRUE(transition.create());
    transition.show();
    QApplication::setActiveWindow(&transition);
    ASSERT_TRUE(tests::PressButton(transition, kRangeRadio));
    enum class Then { Enter, Leave };
    const struct {
        int field;
        QString typed;
        Then then;
        QString shown;
    } cases[] = {
        {kTransitionNumber, u"12"_qs, Then::Enter, u"12"_qs},   {kTransitionNumber, u"１２"_qs, Then::Enter, u"12"_qs},
        {kTransitionNumber, u"１２"_qs, Then::Leave, u"12"_qs}, {kTransitionNumber, u"12番"_qs, Then::Enter, u"12"_qs},
        {kTransitionNumber, u"　４"_qs, Then::Enter, u"4"_qs},  {kTransitionNumber, u"あ"_qs, Then::Enter, u"1"_qs},
        {kRangeFrom, u"１２"_qs, Then::Leave, u"12"_qs},        {kRangeTo, u"２０"_qs, Then::Leave, u"20"_qs},
    };
    for (const auto& c : cases) {
        while (transition.currentPupil()->number != 1) {
            ASSERT_TRUE(tests::PressButton(transition, kPreviousButton));
        }
        auto* edit = transition.itemAs<QLineEdit>(c.field);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QInputMethodEvent committed;
        committed.setCommitString(c.typed);
        QCoreApplication::sendEvent(edit, &committed);
        if (c.then == Then::Enter) {
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            emit edit->editingFinished();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(transition.itemText(c.field), c.shown) << c.typed.toStdString();
        if (c.field == kTransitionNumber) {
            EXPECT_EQ(QString::number(transition.currentPupil()->number), c.shown) << c.typed.toStdString();
        }
    }
}

// 照合対象変更's up-down steps from the number typed into its field, as the program's up-downs do.
TEST_F(YearComparisonScreens, TheTargetUpDownStepsFromTheNumberTyped) {
    lastYear();
    CYearComparisonOutputVerificationDlg matching(m_frame->ClassContext(), m_classes,
                                                  common::GetInterannualArchivePath());
    ASSERT_TRUE(matching.create());
    matching.itemAs<QComboBox>(kGradeCombo)->setCurrentIndex(1);
    const int single = static_cast<int>(matching.model().rows().size()) - 1;
    tests::ScriptedDialogs dialogs;
    QStringList shown;
    dialogs.answer(kTargetTemplate, [&](platform::ui::Dialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        auto* edit = d.itemAs<QLineEdit>(kTargetEdit);
        QWidget* spin = d.item(kTargetSpin);
        EXPECT_TRUE(edit && spin);
        if (!edit || !spin) {
            return 2;
        }
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, u"2"_qs);
        for (const bool up : {true, true, false}) {
            // A click lands on the arrow under the pointer.
            const QPoint at(spin->width() / 2, up ? spin->height() / 4 : spin->height() * 3 / 4);
            QWidget* arrow = spin->childAt(at);
            QTest::mouseClick(arrow ? arrow : spin, Qt::LeftButton, {}, arrow ? arrow->mapFrom(spin, at) : at);
            shown << edit->text();
        }
        return 2;
    });
    matching.send(controls::WM_EXGRID_CELLCLICK, controls::GridCellNotice{nullptr, u"変更"_qs, single});
    EXPECT_EQ(shown, (QStringList{u"3"_qs, u"4"_qs, u"3"_qs}));
}

// 照合対象変更's number typed with the input method on: its up-down steps from it, and 変更 matches the row it names.
TEST_F(YearComparisonScreens, ATargetTypedFullWidthIsTheRowItNames) {
    lastYear();
    CYearComparisonOutputVerificationDlg matching(m_frame->ClassContext(), m_classes,
                                                  common::GetInterannualArchivePath());
    ASSERT_TRUE(matching.create());
    matching.itemAs<QComboBox>(kGradeCombo)->setCurrentIndex(1);
    const int single = static_cast<int>(matching.model().rows().size()) - 1;
    ASSERT_EQ(matching.model().rows()[static_cast<size_t>(single)].lastYear.name, u"転出 太郎"_qs);
    const auto typeTarget = [](platform::ui::Dialog& d, const QString& typed) {
        d.show();
        QApplication::setActiveWindow(&d);
        auto* edit = d.itemAs<QLineEdit>(kTargetEdit);
        EXPECT_NE(edit, nullptr);
        if (edit) {
            edit->setFocus();
            edit->selectAll();
            QInputMethodEvent committed;
            committed.setCommitString(typed);
            QCoreApplication::sendEvent(edit, &committed);
        }
        return edit;
    };
    tests::ScriptedDialogs dialogs;
    QString stepped;
    dialogs.answer(kTargetTemplate, [&](platform::ui::Dialog& d) {
        QLineEdit* edit = typeTarget(d, u"２"_qs);
        QWidget* spin = d.item(kTargetSpin);
        if (!edit || !spin) {
            return 2;
        }
        const QPoint up(spin->width() / 2, spin->height() / 4);
        QWidget* arrow = spin->childAt(up);
        QTest::mouseClick(arrow ? arrow : spin, Qt::LeftButton, {}, arrow ? arrow->mapFrom(spin, up) : up);
        stepped = edit->text();
        return 2;
    });
    matching.send(controls::WM_EXGRID_CELLCLICK, controls::GridCellNotice{nullptr, u"変更"_qs, single});
    EXPECT_EQ(stepped, u"3"_qs) << "the up-down steps from the number typed";

    dialogs.answer(kTargetTemplate, [&](platform::ui::Dialog& d) {
        typeTarget(d, u"４"_qs);
        EXPECT_TRUE(tests::PressButton(d, kChangeButton));
        return d.result();
    });
    matching.send(controls::WM_EXGRID_CELLCLICK, controls::GridCellNotice{nullptr, u"変更"_qs, single});
    EXPECT_EQ(matching.model().rows()[3].lastYear.name, u"転出 太郎"_qs) << "row 4 took last year's pupil";
}

}  // namespace
}  // namespace totals::screens
