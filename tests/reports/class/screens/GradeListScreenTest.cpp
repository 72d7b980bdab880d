// The grade list screen in the program's main frame, opened from the class-report page as a user opens it, on a
// full class of twelve pupils of which the third has moved away: its options, its preview printed to PDF, its
// workbook read back by LibreOffice and its CSV.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/RunMode.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepPointTableBean.h"
#include "reports/class/definitions/CReportClsPointTable.h"
#include "reports/class/screens/CClsRepPointTable.h"
#include "reports/class/screens/CRepScoreDspChg.h"
#include "reports/class/screens/GradeListIds.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/app/menu/ScreenFit.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/FullClass.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports::classscreens;
using namespace reports::classscreens::gradelist;

// Pictures and the copied PDF and workbook go under this one name, since saveTestPicture and
// testOutputFolder both receive it.
const QString kGradeListScreenSuite = u"class_reports"_qs;

// The records of a CSV text as RFC 4180 reads them: fields apart at commas, quoted fields with their quotes
// doubled, records apart at line ends outside quotes.
std::vector<QStringList> parseCsv(const QString& text) {
    // Starts with one empty record so that records.back() is valid from the first character; for
    // an empty text it is dropped again at the end, which gives no records.
    std::vector<QStringList> records(1);
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one character and the index steps over its
            // twin, so "a""b" reads as a"b. This test must come before the one for a single quote,
            // which would otherwise end the field at the first of the pair.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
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
            records.back() << field;
            field.clear();
        } else if (c == u'\r') {
            // Carriage returns outside quotes are dropped, so CRLF and LF both end a record once.
            // Inside quotes both characters stay in the field.
            continue;
        } else if (c == u'\n') {
            records.back() << field;
            field.clear();
            records.emplace_back();
        } else {
            field += c;
        }
    }
    // A text that ends without a line end still has its last field pending, and "a," still owes an
    // empty second field. After a final line end the record just begun is empty and is removed:
    // "a,b\n" gives one record, not two.
    if (!field.isEmpty() || !records.back().isEmpty()) {
        records.back() << field;
    } else {
        records.pop_back();
    }
    return records;
}

// Each test gets its own class on disk, program frame and scripted answers. SetUp goes as far as
// the opened class and its menu; a test then calls open() and works through click(), definition()
// and cellText(), which rely on the grade list being the screen shown.
class GradeListScreenTest : public ::testing::Test {
protected:
    // The order matters: the class is written and the third pupil moved away before the frame
    // opens the archive, and the variant is set before the menu is built. A failed ASSERT here
    // makes gtest skip the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
        FullClassOptions options;
        options.pupils = pupils;
        const std::optional<FullClassContents> made = folder.MakeClass(options);
        ASSERT_TRUE(made) << folder.lastError().toStdString();
        archive = made->archive;
        // A roster of fewer than three has no third pupil to move away; transferred then keeps its
        // -1.
        if (pupils >= 3) {
            transferred = moveAway(3);
        }
        common::runMode().variant = common::Variant::GradeList;
        // The report control's placeholder, as the program registers it at start-up.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        // The screens and the print preview, before the frame makes its main view.
        program::RegisterProgramScreens();
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        platform::print::installPrinterSystem(&printers);
        ASSERT_TRUE(OpenClassInFrame(*frame, archive));
        SetupMenuAfterLogin(*frame);
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        SettleEvents();
    }
    void TearDown() override {
        // The frame goes first, while the printer system and the other services it may use are
        // still installed. The printer system is a member of this fixture, so its pointer has to
        // be withdrawn before the fixture is destroyed.
        frame.reset();
        platform::print::installPrinterSystem(nullptr);
        app::InstallPrintPreviewFactory({});
        ForgetProgramFrameServices();
        // The run mode is shared by the whole process; putting back a default one keeps the
        // grade-list variant out of later tests.
        common::runMode() = common::RunMode{};
    }

    // Sets 転出フラグ of the pupil with the attendance number; the pupil's 児童管理番号.
    int moveAway(int attendanceNumber) const {
        store::XmlTableCursor c;
        // On failure the test is marked as failed and -1 returned, the same value transferred has
        // when nobody was moved away.
        if (!classdata::OpenDocument(c, archive, u"class.xml"_qs) || !c.Select(u"名簿"_qs)) {
            ADD_FAILURE() << "no roster";
            return -1;
        }
        int id = -1;
        // The walk does not stop at a match, so the cursor runs to the end of the roster, and with
        // a repeated attendance number the last row would count.
        for (; c.HasRow(); c.MoveNext()) {
            if (c.GetInt(u"出席番号"_qs) == attendanceNumber) {
                id = c.GetInt(u"児童管理番号"_qs);
            }
        }
        // The row to update is picked by 児童管理番号, not by attendance number; for id 3 the condition
        // reads [@児童管理番号="3"]. The grades are looked up by this same id later, which is why it is
        // returned.
        const QString condition = u"[@児童管理番号=\"%1\"]"_qs.arg(id);
        EXPECT_TRUE(c.Update(u"転出フラグ"_qs, u"1"_qs, u"名簿"_qs, condition, true));
        return id;
    }

    app::CMenuPage& page() const {
        return *frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::ClassReport);
    }
    // Asked afresh on each call, because the shell may have changed screens; null when the current
    // sub-screen is not the grade list.
    CClsRepPointTable* shown() const { return dynamic_cast<CClsRepPointTable*>(frame->ShellState().subScreen()); }
    // Dereferences shown() unchecked, so call it only after open() has returned a screen.
    reports::CReportClsPointTable& definition() const { return *shown()->definition(); }
    // Opens the grade list as the user does: the class-report button of the band, then the page's button.
    CClsRepPointTable* open() {
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns one. Callers therefore check the returned pointer themselves.
        EXPECT_TRUE(PressButton(*frame->ShellState().mainMenu(), app::kClassReportButton));
        SettleEvents();
        EXPECT_TRUE(PressButton(page(), app::kGradeListReport)) << "shown in the grade-list variant";
        SettleEvents();
        return shown();
    }
    void click(int id) {
        // A failure here leaves only click(); the calling test carries on with its next line.
        ASSERT_TRUE(PressButton(*shown(), id)) << id;
        SettleEvents();
    }
    // Takes the column first, then the row, both on the first page. A missing cell gives an empty
    // string, so a comparison fails instead of dereferencing null.
    QString cellText(int column, int row) const {
        const reports::CReportCell* cell = definition().book()->pageAt(0)->cellAt(column, row);
        return cell ? cell->text : QString();
    }
    QString saved(const QString& name) const { return output.filePath(name); }

    // The class's roster: twelve pupils unless a test's fixture says otherwise.
    int pupils = 12;
    ScriptedPrompter prompts;
    FullClassFolder folder;
    // Must be declared before printers, whose initializer takes this folder's path; members are
    // built in the order of declaration.
    QTemporaryDir printFolder;
    platform::print::PdfPrinterSystem printers{printFolder.path()};
    QTemporaryDir output;
    QString archive;
    int transferred = -1;
    std::unique_ptr<app::CMainFrame> frame;
};

TEST_F(GradeListScreenTest, OpensFromThePageWithEveryPupilAndTheOptionsItKeeps) {
    CClsRepPointTable* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(frame->ShellState().subScreenId(), reports::classscreens::gradelist::kTemplate);
    const reports::_stPointTableData& data = definition().data();
    ASSERT_EQ(data.pupils.size(), 12u);
    EXPECT_TRUE(data.pupils[2].transferred);
    EXPECT_EQ(definition().grades().count(transferred), 0u) << "a transferred pupil is listed without grades";
    // Pupils start at row 5 of the form, so the third one, index 2, stands at row 5 + 2 = 7, with
    // the name in column 1.
    EXPECT_EQ(cellText(1, 7), data.pupils[2].name);
    // The viewpoint columns run from kFirstViewpointColumn on, so adding their number gives the
    // first column after them, where the counts begin.
    EXPECT_EQ(cellText(reports::CReportClsPointTable::kFirstViewpointColumn + definition().viewpointCount(), 7),
              u"0"_qs);
    EXPECT_FALSE(data.subjects.empty());
    EXPECT_TRUE(data.heading.startsWith(u"3年1組　"_qs)) << data.heading.toStdString();
    EXPECT_TRUE(screen->itemAs<QAbstractButton>(kCircleDotRadio)->isChecked());
    EXPECT_TRUE(screen->itemAs<QAbstractButton>(kShortNamesRadio)->isChecked());
    EXPECT_EQ(LayoutFaults(*screen), QStringList{});
    saveTestPicture(page().grab().toImage(), kGradeListScreenSuite, u"grade_list_page"_qs);
    saveTestPicture(screen->grab().toImage(), kGradeListScreenSuite, u"grade_list_screen"_qs);

    // Marks, names and the year: each kept in the class's settings and shown at once.
    click(kDoubleRadio);
    click(kFullNamesRadio);
    click(kYearRadio);
    // Held as a reference, so the check after the term change further down sees the new value
    // without fetching the settings again.
    const classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
    EXPECT_EQ(values.Number(kRowMarkStyle), 1);
    EXPECT_EQ(values.Number(kRowNameDisplay), 1);
    // Period 0 stands for the whole year; picking entry 1 of the term list below stores 1.
    EXPECT_EQ(values.Number(classcontext::kRowClassReportPeriod), 0);
    EXPECT_TRUE(definition().data().heading.contains(u"年間"_qs));
    // The first summary row stands at row 50 however many pupils there are: twelve fill only rows
    // 5 to 16. Its label follows the chosen mark style, ◎ here and ○ with the style the screen
    // opens with.
    EXPECT_EQ(cellText(1, 50), u"３ or ◎"_qs);
    EXPECT_EQ(cellText(2, 4), definition().data().subjects.front().viewpoints.front().name);
    EXPECT_EQ(screen->OutputName(u"csv"_qs), u"成績一覧表(3年1組・年間).csv"_qs);

    // The term list makes the period one term again.
    auto* terms = screen->itemAs<QComboBox>(reports::classscreens::gradelist::kTermList);
    ASSERT_GE(terms->count(), 2);
    terms->setCurrentIndex(1);
    // Setting the index in code does not emit the signal Qt keeps for a user's pick, so the test
    // sends the selection change to the screen itself.
    screen->notifyCommand(reports::classscreens::gradelist::kTermList, platform::ui::CBN_SELCHANGE);
    EXPECT_EQ(values.Number(classcontext::kRowClassReportPeriod), 1);
    // Picking a term has to move the choice from the year button back to the term button as well.
    EXPECT_TRUE(screen->itemAs<QAbstractButton>(kTermRadio)->isChecked());
    EXPECT_TRUE(definition().data().heading.contains(terms->itemText(1)));
    saveTestPicture(screen->grab().toImage(), kGradeListScreenSuite, u"grade_list_screen_options"_qs);
}

TEST_F(GradeListScreenTest, PrintsTheListAndExportsItAsWorkbookAndCsv) {
    ASSERT_NE(open(), nullptr);
    // The preview, printed to PDF.
    click(reports::classscreens::gradelist::kPreviewButton);
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(frame->mainView()->preview()->isVisible());
    EXPECT_EQ(shown()->report()->orientation(), reports::kLandscape);
    preview->OnPrint();
    ASSERT_EQ(printers.jobFiles().size(), 1u);
    const QString pdf = pdfText(printers.jobFiles().front());
    EXPECT_TRUE(pdf.contains(u"成績一覧表"_qs)) << pdf.toStdString();
    // Looks only for the part of the name before the full-width space, so the check does not hang
    // on how that space comes out in the extracted text.
    EXPECT_TRUE(pdf.contains(definition().data().pupils[0].name.section(u'　', 0, 0))) << pdf.toStdString();
    // QFile::copy does not overwrite, so the file of an earlier run has to go first.
    QFile::remove(testOutputFolder(kGradeListScreenSuite) + u"/grade_list.pdf"_qs);
    QFile::copy(printers.jobFiles().front(), testOutputFolder(kGradeListScreenSuite) + u"/grade_list.pdf"_qs);
    preview->OnClose();
    SettleEvents();

    // The CSV: the form's rows, the count columns and the three summary rows.
    const QString csvPath = saved(u"list.csv"_qs);
    // The answer is queued before the click, because the file question is asked while the click is
    // being handled.
    prompts.answerFile(csvPath);
    click(reports::classscreens::gradelist::kCsvButton);
    ASSERT_EQ(prompts.fileQuestions().size(), 1u);
    EXPECT_TRUE(prompts.fileQuestions().back().fileName.startsWith(u"成績一覧表(3年1組・"_qs))
        << prompts.fileQuestions().back().fileName.toStdString();
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // A byte order mark left in the text would become part of the first cell and spoil the
    // comparison with the title.
    const std::vector<QStringList> rows = parseCsv(QString::fromUtf8(csv.readAll()).remove(QChar(0xFEFF)));
    // The last summary row read below has index 50 + 2 = 52, hence at least 53 rows.
    ASSERT_GE(rows.size(), 53u);
    // The first step's count column; the share belonging to it is in the next one, t1 + 1.
    const int t1 = reports::CReportClsPointTable::kFirstViewpointColumn + definition().viewpointCount();
    ASSERT_GT(rows[5].size(), t1 + 1);
    EXPECT_EQ(rows[0][0], u"成績一覧表"_qs);
    EXPECT_EQ(rows[5][0], u"1"_qs);
    EXPECT_EQ(rows[5][1], definition().data().pupils[0].name);
    EXPECT_EQ(rows[7][1], definition().data().pupils[2].name);
    EXPECT_EQ(rows[7][t1], u"0"_qs) << "the transferred pupil counts nothing";
    EXPECT_EQ(rows[50][1], u"３ or ○"_qs);
    // The shares of the three steps, from the totals beside them.
    std::array<int, 3> totals{};
    for (int g = 0; g < 3; ++g) {
        totals[static_cast<size_t>(g)] = rows[static_cast<size_t>(50 + g)][t1].toInt();
    }
    // By hand: the first two steps' pupils over the class's, rounded half up, the third what they leave of 100
    // (the second giving a point back where both went up).
    const int pupilsGraded = totals[0] + totals[1] + totals[2];
    std::array<int, 3> shares{};
    // Without grades the shares stay 0 and the division by zero is avoided.
    if (pupilsGraded > 0) {
        // Adding half the divisor before the whole-number division rounds half up. Totals of 5, 4
        // and 2 give 1011 / 22 = 45 and 811 / 22 = 36, and the third share is the remaining 19,
        // though 2 of 11 alone would round to 18.
        shares[0] = (200 * totals[0] + pupilsGraded) / (2 * pupilsGraded);
        // Totals of 1, 7 and 0 are 12.5 and 87.5 percent, which round to 13 and 88, or 101
        // together. The minimum cuts the second to 87, so the third is 0 and not -1.
        shares[1] = std::min(100 - shares[0], (200 * totals[1] + pupilsGraded) / (2 * pupilsGraded));
        shares[2] = 100 - shares[0] - shares[1];
    }
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(rows[static_cast<size_t>(50 + g)][t1 + 1], QString::number(shares[static_cast<size_t>(g)])) << g;
    }
    // Keeps the comparison of shares from passing on zeros alone.
    EXPECT_GT(totals[0] + totals[1] + totals[2], 0) << "a full class has grades";

    // The workbook, read back by LibreOffice.
    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    const QString xlsPath = saved(u"list.xls"_qs);
    prompts.answerFile(xlsPath);
    click(reports::classscreens::gradelist::kWorkbookButton);
    ASSERT_TRUE(QFile::exists(xlsPath));
    const QStringList converted = convertWithOffice(xlsPath, kCsvPerSheetFilter, output.path());
    ASSERT_FALSE(converted.isEmpty());
    QFile back(converted.front());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(back.readAll());
    EXPECT_TRUE(text.contains(u"成績一覧表"_qs));
    EXPECT_TRUE(text.contains(definition().data().pupils[0].name)) << text.left(400).toStdString();
    QFile::remove(testOutputFolder(kGradeListScreenSuite) + u"/grade_list.xls"_qs);
    QFile::copy(xlsPath, testOutputFolder(kGradeListScreenSuite) + u"/grade_list.xls"_qs);
}

TEST_F(GradeListScreenTest, TheMarkDialogAndTheTallyRangeRefreshTheList) {
    CClsRepPointTable* screen = open();
    ASSERT_NE(screen, nullptr);
    reports::PointTableGrades& grades = definition().grades();

    // The page's mark dialog, cancelled: the list is built again afterwards.
    grades.clear();
    // The runner takes the place of the modal loop: it is called with the dialog while the button
    // press is still being handled, cancels it and hands its result back to the code that opened
    // it.
    platform::ui::Dialog::setModalRunner([](platform::ui::Dialog& dialog) {
        auto* marks = dynamic_cast<CRepScoreDspChg*>(&dialog);
        if (!marks) {
            ADD_FAILURE() << "another modal dialog: " << dialog.templateId();
            return 2;
        }
        marks->Cancel();
        return marks->result();
    });
    // The result is kept and checked only after the runner is removed. A failed ASSERT leaves the
    // test at once and would otherwise leave the lambda installed for later tests.
    const bool pressed = PressButton(page(), app::kMarkChangeButton);
    platform::ui::Dialog::setModalRunner({});
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(grades.empty()) << "built again";

    // After a saved tally range (which leaves the cache stale) the cache reads the class again first.
    grades.clear();
    const app::ScreenEntry* entry = app::FindScreen(reports::classscreens::gradelist::kTemplate);
    ASSERT_TRUE(entry && entry->refresh);
    // The cache is chosen by the class's own setting for absences, so that the one made stale is
    // the one the list reads.
    reports::CDbClassAchievement& cache =
        frame->GetAchievementCache(frame->ClassContext().applicationState().absentCountsAsZero);
    cache.ClearLoadStamp();
    const int loads = cache.classDataLoads();
    // Calls the refresh registered for the screen directly, naming the tally range dialog as the
    // cause, so the dialog itself need not be opened.
    entry->refresh(*screen, app::kTallyRangeDialog);
    // Asks for more loads than before, not for an exact number, so the test does not fix how often
    // the class is read.
    EXPECT_GT(cache.classDataLoads(), loads);
    EXPECT_FALSE(grades.empty()) << "computed again and built";
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(GradeListScreenTest, AClassThatCannotBeReadLogsOutWithTheMessage) {
    ASSERT_TRUE(PressButton(*frame->ShellState().mainMenu(), app::kClassReportButton));
    SettleEvents();
    classcontext::CClassContext& context = frame->ClassContext();
    // The page is already open at this point, so the failure falls on opening the grade list. Only
    // the path in the context changes; the archive itself stays on disk.
    context.SetArchivePath(archive + u".gone"_qs);
    store::resetStoreState();
    // The message, then what the logout says of the class it cannot save.
    prompts.answerMessage().answerMessage().answerMessage();
    PressButton(page(), app::kGradeListReport);
    SettleEvents();
    const QStringList told = prompts.messageTexts();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.front(), u"データベースファイルが開けないためログアウトします。"_qs)
        << told.join(u'|').toStdString();
    // Other messages may follow from the logout, but this one must not be repeated.
    EXPECT_EQ(told.count(told.front()), 1) << told.join(u'|').toStdString();
    EXPECT_FALSE(told.join(u'|').contains(u"児童名簿"_qs)) << "no roster notice for a screen that could not load";
    EXPECT_FALSE(frame->IsClassOpen()) << "logged out";
}

// The same fixture on an empty roster; SetUp then moves nobody away.
class EmptyGradeListScreenTest : public GradeListScreenTest {
protected:
    EmptyGradeListScreenTest() { pupils = 0; }
};

TEST_F(EmptyGradeListScreenTest, AClassWithoutPupilsShowsNothingAndSaysSo) {
    // The page opens the viewpoint totals first; each screen shown says it once.
    prompts.answerMessage().answerMessage();
    // The screen still opens without pupils; what changes is that its drawing is suspended and its
    // controls are disabled.
    CClsRepPointTable* screen = open();
    ASSERT_NE(screen, nullptr);
    const QString notice =
        u"児童名簿が作成されていません！\r\n[設定変更]→[名簿設定]から， 児童名簿を設定してください。"_qs;
    EXPECT_EQ(prompts.messageTexts(), (QStringList{notice, notice}));
    EXPECT_EQ(prompts.messages().back().caption, u"児童名簿未設定"_qs);
    EXPECT_TRUE(screen->report()->isDrawingSuspended());
    // Samples the period, term, mark and name choices and two of the output buttons.
    for (const int id :
         {kYearRadio, reports::classscreens::gradelist::kTermList, kLettersRadio, kFullNamesRadio,
          reports::classscreens::gradelist::kPreviewButton, reports::classscreens::gradelist::kCsvButton}) {
        EXPECT_FALSE(screen->item(id)->isEnabled()) << id;
    }
}

}  // namespace
}  // namespace tests
