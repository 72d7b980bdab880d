// The class score list screen on a class of twelve pupils, opened through the screen registry in the program's
// main frame: its options, the mark edits, the order dialog, the outputs read back by their own readers, and what
// it leaves in "class.xml" when it is left.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "controls/grid/CExGrid.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "reports/book/CReportPage.h"
#include "reports/class/beans/CClsRepScoreBean.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/class/screens/CClsRepScore.h"
#include "reports/class/screens/CClsRepScoreSubjectPoint.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StoreState.h"
#include "tests/app/menu/GridDriving.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/FullClass.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TermResultsByHand.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports::classscreens;
using namespace reports::classscreens::scorelist;
using reports::CClsRepScoreBean;

constexpr int kPupils = 12;
// The folder name under which the pictures and exported files of these tests are kept.
const QString kSuite = u"class_reports"_qs;

// The cells of a line of clipboard text, as a spreadsheet reads them: split at tabs, quoted texts unquoted.
QStringList clipboardCells(const QString& line) {
    QStringList cells = line.split(u'\t');
    for (QString& cell : cells) {
        // The length check keeps a lone quotation mark from counting as both opening and closing.
        // Inside the outer quotes a doubled one becomes single. Because the line is split first,
        // this works only for cells without a tab in their text.
        if (cell.size() >= 2 && cell.startsWith(u'"') && cell.endsWith(u'"')) {
            cell = cell.mid(1, cell.size() - 2).replace(u"\"\""_qs, u"\""_qs);
        }
    }
    return cells;
}

// The class archive is made once for the suite, while each test gets its own frame and screen on
// it. What a test saves is still in the archive for the next one, so tests either put their
// changes back or take their expectations from the state they find.
class ScoreListScreenTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new FullClassFolder();
        FullClassOptions options;
        options.pupils = kPupils;
        // A failure at either step leaves the archive's path empty. SetUp() then stops each test
        // with the folder's error text.
        const std::optional<FullClassContents> made = s_folder->ok() ? s_folder->MakeClass(options) : std::nullopt;
        s_archive = made ? made->archive : QString();
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(s_archive.isEmpty()) << s_folder->lastError().toStdString();
        // The program's start-up makes the report control's placeholders.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        // The screens and the print preview first: the main view makes its preview when the frame is made.
        program::RegisterProgramScreens();
        // The order matters: the registered screens come first, then the frame, then the class
        // opened in it, and last the list screen, which needs all of them.
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, s_archive));
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        open();
    }
    void TearDown() override {
        // The screen was opened in the frame and goes before it. The frame's services and the
        // preview factory are cleared last, so the next test starts without anything from this
        // one.
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
    }
    void open() {
        // Fills the screen member with the dialog and returns the list on it. Tests call this
        // again after screen.reset() to see what a newly opened screen reads back from the class.
        list = OpenScreenInFrame<CClsRepScore>(*frame, kTemplate, owner, screen);
        ASSERT_NE(list, nullptr);
    }
    classcontext::CClassContext& context() const { return frame->ClassContext(); }
    evaluation::CGuideRepEvaluationMgr& manager() const { return frame->GuideRepEvaluationMgr(); }
    const reports::CReportPage& page() const { return *list->definition()->book()->pageAt(0); }
    QString text(int column, int row) const {
        const reports::CReportCell* c = page().cellAt(column, row);
        // A place without a cell reads as an empty text, so a shifted layout fails the comparison.
        return c ? c->text : QString();
    }
    void click(int id) { ASSERT_TRUE(PressButton(*screen, id)) << id; }
    QComboBox* combo(int id) const { return screen->itemAs<QComboBox>(id); }
    void choose(int id, int index) {
        // Setting the index alone does not stand for a user's choice; the screen acts on the
        // notification sent after it.
        combo(id)->setCurrentIndex(index);
        screen->notifyCommand(id, platform::ui::CBN_SELCHANGE);
    }
    void type(int id, const QString& text) {
        auto* edit = screen->itemAs<QLineEdit>(id);
        edit->setFocus();
        // With the old text selected, the first character replaces it and the others follow.
        edit->selectAll();
        for (const QChar c : text) {
            // The characters arrive as single key presses, so the field's own input rules apply:
            // typing 優良 leaves 優. The key code is unknown because the text alone carries the
            // character.
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Enter ends the edit, as leaving it does.
    void commit(int id) { QTest::keyClick(screen->itemAs<QLineEdit>(id), Qt::Key_Return); }
    // Needs at least one pupil row, so it is not for the test whose class cannot be read.
    QString firstPupilName() const { return list->definition()->rows().rows.front().pupil.name; }

    static inline FullClassFolder* s_folder = nullptr;
    static inline QString s_archive;
    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
    platform::ui::Dialog owner{0, platform::ui::WindowKind::Screen};
    std::unique_ptr<platform::ui::Dialog> screen;
    // A plain pointer taken anew by each open(). It must not be used between screen.reset() and
    // the next open().
    CClsRepScore* list = nullptr;
};

TEST_F(ScoreListScreenTest, OpensOnTheClassWithItsOptions) {
    const int terms = static_cast<int>(list->bean()->terms().size());
    // One entry per term and the year after them: with three terms there are four entries, and
    // index 3 is 年間.
    ASSERT_EQ(combo(kPeriodCombo)->count(), terms + 1);
    EXPECT_EQ(combo(kPeriodCombo)->itemText(terms), u"年間"_qs);
    EXPECT_EQ(combo(kPupilOrder)->itemText(1), u"総合到達度順"_qs);
    const evaluation::DisplayMarks marks = evaluation::GetClassEvaluationMarks(manager());
    EXPECT_EQ(screen->itemText(kMarkAEdit), marks[0]);
    EXPECT_EQ(screen->itemText(kMarkCEdit), marks[2]);
    // The output formats come with the school support's dialog, the grade editor with its own screen.
    EXPECT_EQ(screen->itemAs<QWidget>(kSupportFormats)->isEnabled(), app::IsScreenAvailable(kSupportFormatsDialog));
    EXPECT_EQ(screen->itemAs<QWidget>(kGradeEditor)->isEnabled(), app::IsScreenAvailable(kGradeEditorTemplate));
    EXPECT_TRUE(screen->itemAs<QWidget>(kSubjectOrder)->isEnabled());
    EXPECT_TRUE(screen->autoFillBackground());
    EXPECT_EQ(screen->palette().brush(QPalette::Window), *frame->GetBrush(platform::paint::kMainBackgroundBrush));

    ASSERT_EQ(list->definition()->rows().rows.size(), static_cast<size_t>(kPupils));
    EXPECT_EQ(text(0, 0), u"児童成績一覧表"_qs);
    EXPECT_EQ(text(1, 4), firstPupilName());
    EXPECT_FALSE(list->report()->isDrawingSuspended());
    saveTestPicture(screen->grab().toImage(), kSuite, u"score_list_screen"_qs);
}

TEST_F(ScoreListScreenTest, OptionsAreKeptAndRebuildTheList) {
    classcontext::ScreenSettingValues& values = context().screen().values;
    // The option is read before it is clicked, because an earlier test may have left it either
    // way; the checks then expect the opposite of what was found.
    const bool across = list->bean()->viewpointsOnTop;
    click(kViewpointsOnTop);
    EXPECT_EQ(values.Flag(classcontext::kRowScoreViewpointsOnTop), !across);
    EXPECT_EQ(list->definition()->layout().viewpointsOnTop, !across);
    // Only when the click turned the option off do the pupils now run across the page, the first
    // one's attendance number standing in column 2, row 2.
    if (across) {
        EXPECT_EQ(text(2, 2), QString::number(list->definition()->rows().rows.front().pupil.attendanceNumber));
    }
    const bool tally = list->bean()->showGradeTally;
    click(kShowTally);
    EXPECT_EQ(values.Flag(classcontext::kRowScoreGradeTally), !tally);
    EXPECT_EQ(list->definition()->flags().showGradeTally, !tally);
    choose(kPupilOrder, 1);
    EXPECT_EQ(values.Number(classcontext::kRowScorePupilOrder), 1);
    // The choice has to reach both the stored setting and the caption of the rebuilt rows; either
    // could be right without the other.
    EXPECT_EQ(list->definition()->rows().orderCaption, u"表示順：総合到達度順"_qs);
}

TEST_F(ScoreListScreenTest, TheYearIsLeftForTheTermChosenAtOpeningAndTheOrderIsSaved) {
    // Remembered before the period changes, since leaving the screen is expected to bring this
    // position back.
    const int opening = context().screen().currentTermPosition();
    // The row numbers used below count pupils downwards, which holds only with the viewpoints on
    // top.
    if (!list->bean()->viewpointsOnTop) {
        click(kViewpointsOnTop);
    }
    const int terms = static_cast<int>(list->bean()->terms().size());
    choose(kPeriodCombo, terms);
    EXPECT_EQ(context().screen().currentTermPosition(), terms);
    // Every period has its row: the pupil after the first starts below them.
    EXPECT_EQ(text(1, 4 + terms + 1), list->definition()->rows().rows[1].pupil.name);
    saveTestPicture(screen->grab().toImage(), kSuite, u"score_list_year"_qs);

    // Set to something other than 0 so that the check after leaving shows the screen resetting it.
    context().screen().values.SetNumber(classcontext::kRowDistributionPeriod, 1);
    // Asking whether the screen may close is what saves the order and puts the period back. The
    // screen itself stays open.
    EXPECT_EQ(screen->send(app::WM_SCREEN_MAYCLOSE), 1);
    EXPECT_EQ(context().screen().currentTermPosition(), opening);
    EXPECT_EQ(context().screen().values.Number(classcontext::kRowDistributionPeriod), 0);
    const QStringList saved = ClassTableRows(s_archive, store::classxml::kSupportSubjectTable);
    ASSERT_EQ(saved.size(), static_cast<int>(list->definition()->layout().subjects.size()));
    // The first stored row must end with 1, a bar and the code of the first subject in the list,
    // such as ",1|10" for code 10.
    EXPECT_TRUE(saved.front().endsWith(u",1|"_qs + QString::number(list->definition()->layout().subjects[0].code)))
        << saved.front().toStdString();
}

TEST_F(ScoreListScreenTest, AMarkEditIsSavedWhenCommittedAndShown) {
    const evaluation::DisplayMarks before = evaluation::GetClassEvaluationMarks(manager());
    // Reads the stored table from the archive at each call, so it shows what was really written
    // and not what the manager holds in memory.
    const auto storedFirst = [] {
        const QStringList stored = ClassTableRows(s_archive, store::classxml::kClassTotalDisplayTable);
        return stored.isEmpty() ? QString() : stored.front();
    };
    type(kMarkAEdit, u"優良"_qs);
    EXPECT_EQ(screen->itemText(kMarkAEdit), u"優"_qs) << "the second character is refused";
    EXPECT_EQ(manager().markTexts()[0], before[0]) << "typing alone saves nothing";
    commit(kMarkAEdit);
    EXPECT_EQ(manager().markTexts()[0], u"優"_qs);
    EXPECT_EQ(manager().markTexts()[3], before[3]) << "D and E stay";
    EXPECT_TRUE(storedFirst().startsWith(u"優,"_qs)) << storedFirst().toStdString();

    // A save that fails keeps the marks the class has in the manager, and the edit on screen for another try;
    // another screen's save (or the logout's) writes nothing of it.
    type(kMarkBEdit, u"☆"_qs);
    {
        // The fault covers only updates of this archive's "class.xml" and ends with the block, so
        // the later saves work again. The error message needs its answer queued before the commit.
        const store::ScopedStoreFault failing(Failing({store::StoreWrite::Update, s_archive, u"class.xml"_qs}));
        prompts.answerMessage();
        commit(kMarkBEdit);
    }
    EXPECT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(manager().markTexts()[1], before[1]);
    EXPECT_EQ(screen->itemText(kMarkBEdit), u"☆"_qs);
    // This save works, and it would carry ☆ into the archive if the failed commit had left its
    // change in the XML held in memory.
    ASSERT_EQ(store::MyXmlRWApp::SaveXML(s_archive, u"class.xml"_qs), 0);
    EXPECT_FALSE(storedFirst().contains(u"☆"_qs)) << storedFirst().toStdString();

    // Committed again, it lands.
    commit(kMarkBEdit);
    // The field still held ☆ after the failure, so Enter alone is enough and nothing has to be
    // typed again.
    EXPECT_EQ(manager().markTexts()[1], u"☆"_qs);
    // Typing into the second field takes the focus from the first, and one Enter then has to leave
    // both old marks in place. The archive is shared, so later tests rely on this.
    type(kMarkAEdit, before[0]);
    type(kMarkBEdit, before[1]);
    commit(kMarkBEdit);
    EXPECT_EQ(manager().markTexts()[0], before[0]);
}

// Leaving the screen saves the marks on it as leaving their field does; when that save fails the teacher is asked:
// キャンセル and a save that fails again keep the screen with the mark, いいえ leaves it unsaved, and a save that
// works asks nothing.
TEST_F(ScoreListScreenTest, LeavingAsksAboutAMarkWhoseSaveFailed) {
    const evaluation::DisplayMarks before = evaluation::GetClassEvaluationMarks(manager());
    const auto storedFirst = [] {
        const QStringList stored = ClassTableRows(s_archive, store::classxml::kClassTotalDisplayTable);
        return stored.isEmpty() ? QString() : stored.front();
    };
    // Every write into "class.xml" fails while the fault stands.
    const auto failingSave = [](const store::StoreWriteCall& call) {
        // The test makes five attempts under the fault: the commit, one before キャンセル, two around
        // はい and one before いいえ. The condition matches by call and not by count, so each of them
        // fails.
        return call.write == store::StoreWrite::Update && call.archive == s_archive && call.xml == u"class.xml"_qs;
    };
    const QString question = u"データが編集されています。保存しますか？"_qs;
    type(kMarkAEdit, u"ゑ"_qs);
    {
        const store::ScopedStoreFault failing(failingSave);
        prompts.answerMessage();
        commit(kMarkAEdit);
        ASSERT_EQ(prompts.messages().size(), 1u) << "the failed save says why";

        // The answers are used in order: one for the failed save's message, then キャンセル for the
        // question. With the commit's own message that makes three.
        prompts.answerMessage().answerMessage(platform::ui::IDCANCEL);
        EXPECT_NE(screen->send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
        ASSERT_EQ(prompts.messages().size(), 3u) << "leaving tries the save, then asks";
        EXPECT_EQ(prompts.messages().back().text, question);
        EXPECT_EQ(screen->itemText(kMarkAEdit), u"ゑ"_qs);

        // はい tries the save a second time, so there are three messages: failure, question,
        // failure. They have the indexes 3, 4 and 5, which is why the question is looked for at 4.
        prompts.answerMessage().answerMessage(platform::ui::IDYES).answerMessage();
        EXPECT_NE(screen->send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose) << "a failed save keeps the screen";
        ASSERT_EQ(prompts.messages().size(), 6u);
        EXPECT_EQ(prompts.messages()[4].text, question);
        EXPECT_EQ(screen->itemText(kMarkAEdit), u"ゑ"_qs);
        EXPECT_EQ(manager().markTexts()[0], before[0]);

        // One failure and one question bring the count to 8. いいえ allows leaving, but nothing here
        // closes the screen, so the field still holds ゑ for the step after the block.
        prompts.answerMessage().answerMessage(platform::ui::IDNO);
        EXPECT_EQ(screen->send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
        EXPECT_EQ(prompts.messages().size(), 8u);
    }
    EXPECT_FALSE(storedFirst().contains(u"ゑ"_qs)) << storedFirst().toStdString();

    // A save that works asks nothing.
    EXPECT_EQ(screen->send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    // The count is still 8: with the fault gone the same mark was saved without a message.
    EXPECT_EQ(prompts.messages().size(), 8u);
    EXPECT_EQ(manager().markTexts()[0], u"ゑ"_qs);
    EXPECT_TRUE(storedFirst().startsWith(u"ゑ,"_qs)) << storedFirst().toStdString();

    type(kMarkAEdit, before[0]);
    commit(kMarkAEdit);
    EXPECT_EQ(manager().markTexts()[0], before[0]);
}

TEST_F(ScoreListScreenTest, TheOrderDialogEditsTheListsLayout) {
    ScriptedDialogs dialogs;
    // The function runs in place of a user while the dialog is open, and the value it returns is
    // taken as the dialog's result. The cast to a reference throws if another dialog comes up
    // under this template.
    dialogs.answer(kOrderDialogTemplate, [](platform::ui::Dialog& d) {
        auto& order = dynamic_cast<CClsRepScoreSubjectPoint&>(d);
        EXPECT_EQ(order.windowTitle(), u"教科名・並び順"_qs);
        EXPECT_TRUE(PressButton(order, 10578));
        saveTestPicture(order.grab().toImage(), kSuite, u"score_list_order_dialog"_qs);
        return 1;
    });
    const size_t subjects = list->definition()->layout().subjects.size();
    click(kSubjectOrder);
    EXPECT_TRUE(dialogs.allAnswersUsed());
    ASSERT_EQ(list->definition()->layout().subjects.size(), subjects + 1);
    // The new subject is at index 1, directly below the first row, where the dialog starts.
    EXPECT_EQ(list->definition()->layout().subjects[1].code, reports::kFirstAddedSubjectCode);
}

// A column added, named and moved in one subject, a standard one hidden, then the other subject shown in the
// dialog: the class holds the edits when the dialog closes, and the list opened again shows them. Taking them back
// reaches the class as well.
TEST_F(ScoreListScreenTest, ColumnEditsOfTheOrderDialogReachTheClassAndComeBack) {
    // Gives the stored columns of one subject in their order, as "code,name,shown", read from the
    // archive.
    const auto columns = [](int subject) {
        std::map<int, QStringList> bySubject;
        for (const ClassTableRow& row : ReadClassTable(s_archive, store::classxml::kSupportViewpointTable)) {
            // Subject and rank make one sorted key: subject 30 with rank 2 gives 30002, and
            // dividing by 1000 gives 30 again. This needs ranks below 1000, and a second row with
            // the same subject and rank would replace the first.
            bySubject[row.value(u"ランク"_qs).toInt() + 1000 * row.value(u"教科コード"_qs).toInt()] =
                QStringList{row.value(u"観点コード"_qs), row.value(u"観点名"_qs), row.value(u"表示"_qs)};
        }
        QStringList out;
        for (const auto& [key, fields] : bySubject) {
            if (key / 1000 == subject) {
                out << fields.join(u',');
            }
        }
        return out;
    };
    // A reference into the open screen's layout. The position, codes and names needed after the
    // screen is destroyed are therefore copied into variables of their own first.
    const std::vector<reports::SupportLinkSubject>& subjects = list->definition()->layout().subjects;
    // 算数, whatever the tests before added to the list.
    const auto arithmetic = std::find_if(subjects.begin(), subjects.end(),
                                         [](const reports::SupportLinkSubject& s) { return s.code == 30; });
    ASSERT_NE(arithmetic, subjects.end());
    const int at = static_cast<int>(arithmetic - subjects.begin());
    const int edited = arithmetic->code;
    const int other = subjects[0].code;
    // The test switches from this subject to the one at index 0 before closing, so the two must
    // differ.
    ASSERT_NE(at, 0);
    ASSERT_GE(arithmetic->viewpoints.size(), 2u);
    const QString firstName = arithmetic->viewpoints[0].name;
    // The columns as the list shows them: a class that never had its order edited stores none yet.
    const auto shownColumns = [](const reports::SupportLinkSubject& subject) {
        QStringList out;
        for (const reports::SupportLinkViewpoint& v : subject.viewpoints) {
            // The same form as the stored rows, so both lists can be compared directly.
            out << u"%1,%2,%3"_qs.arg(v.code).arg(v.name).arg(v.shown ? 1 : 0);
        }
        return out;
    };
    const QStringList otherBefore = shownColumns(subjects[0]);
    const QStringList before = shownColumns(*arithmetic);

    // The lowest column code from 1001 that no subject of the list uses yet.
    std::set<int> used;
    for (const reports::SupportLinkSubject& s : list->definition()->layout().subjects) {
        for (const reports::SupportLinkViewpoint& v : s.viewpoints) {
            used.insert(v.code);
        }
    }
    int unusedCode = reports::kFirstAddedViewpointCode;
    // This works out the code the dialog is expected to give the new column. With 1001 and 1002 in
    // use anywhere in the list, it ends at 1003.
    while (used.contains(unusedCode)) {
        ++unusedCode;
    }
    const auto chooseSubject = [](platform::ui::Dialog& order, int index) {
        auto* list = order.itemAs<QComboBox>(10587);
        list->setCurrentIndex(index);
        order.notifyCommand(10587, platform::ui::CBN_SELCHANGE);
    };
    ScriptedDialogs dialogs;
    dialogs.answer(kOrderDialogTemplate, [&](platform::ui::Dialog& d) {
        auto& order = dynamic_cast<CClsRepScoreSubjectPoint&>(d);
        chooseSubject(order, at);
        // From row 0 the new column goes into row 1 and is named there. Moving it up pushes the
        // first standard column down to row 1, where the button in column 0 then hides it.
        order.grid().SetCellSelection(u"名前"_qs, 0, 1, false);
        EXPECT_TRUE(PressButton(order, 10578));
        TypeIntoCell(order.grid(), 1, 1, u"計算練習"_qs);
        EXPECT_TRUE(PressButton(order, 10580)) << "moved to the top";
        ClickCellButton(order.grid(), 0, 1);
        // Showing the other subject before closing checks that edits of a subject no longer on
        // display are saved as well.
        chooseSubject(order, 0);
        EXPECT_TRUE(PressButton(order, 10573));
        return 1;
    });
    click(kViewpointOrder);
    ASSERT_TRUE(dialogs.allAnswersUsed());
    const QString added = QString::number(unusedCode);
    QStringList expected = before;
    // Only the last field is replaced: "301,関意態,1" becomes "301,関意態,0". The added column then goes
    // in front of it as shown.
    expected[0] = expected[0].left(expected[0].lastIndexOf(u',')) + u",0"_qs;
    expected.prepend(added + u",計算練習,1"_qs);
    EXPECT_EQ(columns(edited), expected) << "saved when the dialog closed";
    // The other subject was only looked at, so its stored columns must equal those the list showed
    // before.
    EXPECT_EQ(columns(other), otherBefore);

    ASSERT_EQ(screen->send(app::WM_SCREEN_MAYCLOSE), 1);
    // Destroying the screen and opening it again makes the following checks depend on what the
    // class kept, not on the old screen's memory.
    screen.reset();
    open();
    const reports::SupportLinkSubject& again = list->definition()->layout().subjects[static_cast<size_t>(at)];
    ASSERT_GE(again.viewpoints.size(), 2u);
    EXPECT_EQ(again.viewpoints[0].name, u"計算練習"_qs);
    EXPECT_EQ(again.viewpoints[1].name, firstName);
    EXPECT_FALSE(again.viewpoints[1].shown);

    // Back as it was: the added column deleted, the hidden one shown.
    dialogs.answer(kOrderDialogTemplate, [&](platform::ui::Dialog& d) {
        auto& order = dynamic_cast<CClsRepScoreSubjectPoint&>(d);
        chooseSubject(order, at);
        order.grid().SetCellSelection(u"名前"_qs, 0, 1, false);
        // Deleting the added column in row 0 moves the hidden one up, so its button is now in row
        // 0 instead of row 1.
        EXPECT_TRUE(PressButton(order, 10579));
        ClickCellButton(order.grid(), 0, 0);
        EXPECT_TRUE(PressButton(order, 10573));
        return 1;
    });
    click(kViewpointOrder);
    EXPECT_EQ(columns(edited), before);
    // Neither saving nor deleting an added column may bring up a message; none was queued with an
    // answer.
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ScoreListScreenTest, ClipboardCopiesSplitAtTabs) {
    // firstRow is the page row at which each copy begins: everything from the headings in row 2,
    // the other two from the first pupil in row 4.
    const struct {
        int button;
        int firstRow;
    } copies[] = {{kCopyAll, 2}, {kCopyData, 4}, {kCopyNamesAndData, 4}};
    if (!list->bean()->viewpointsOnTop) {
        click(kViewpointsOnTop);
    }
    for (const auto& c : copies) {
        prompts.answerMessage();
        click(c.button);
        const std::optional<QString> copied = platform::clipboard::text();
        ASSERT_TRUE(copied.has_value());
        const QStringList lines = copied->split(u"\r\n"_qs);
        const int pupilLine = 4 - c.firstRow;
        ASSERT_GT(lines.size(), pupilLine);
        const QStringList cells = clipboardCells(lines[pupilLine]);
        if (c.button == kCopyAll) {
            EXPECT_EQ(clipboardCells(lines[0]).front(), u"氏名"_qs);
            EXPECT_EQ(cells.value(1), firstPupilName());
        } else if (c.button == kCopyNamesAndData) {
            EXPECT_EQ(cells.value(0), firstPupilName());
        } else {
            // The data alone begins after the names, so the first cell must be something else.
            // value() gives an empty text for a missing cell, so a short line does not crash the
            // test.
            EXPECT_NE(cells.value(0), firstPupilName());
        }
    }
    EXPECT_EQ(prompts.messageTexts(), (QStringList(3, u"クリップボードにデータをコピーしました。"_qs)));
    EXPECT_EQ(prompts.messages().front().caption, u"コピー完了"_qs);
}

TEST_F(ScoreListScreenTest, CsvReadBackByAStandardParser) {
    const QString path = testOutputFolder(kSuite) + u"/score_list.csv"_qs;
    // Removes the file of an earlier run, so that the check cannot pass on old output.
    QFile::remove(path);
    // The path has to be waiting before the click, because the file question comes up during it.
    // The name the screen proposes is checked separately from the path chosen here.
    prompts.answerFile(path);
    click(kCsv);
    ASSERT_EQ(prompts.fileQuestions().size(), 1u);
    const classcontext::ClassHeader& h = context().screen().header;
    EXPECT_EQ(prompts.fileQuestions().front().fileName,
              u"児童成績一覧表(%1年%2組・%3).csv"_qs.arg(h.grade).arg(
                  h.className, list->definition()->PeriodLabel(context().screen().currentTermPosition())));
    const std::vector<QStringList> rows = readWithPythonCsv(path);
    ASSERT_GT(rows.size(), 5u);
    EXPECT_EQ(rows[0].value(0), u"児童成績一覧表"_qs);
    EXPECT_TRUE(
        std::any_of(rows.begin(), rows.end(), [&](const QStringList& r) { return r.contains(firstPupilName()); }));
}

TEST_F(ScoreListScreenTest, WorkbookReadBackByTheOfficeProgram) {
    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    const QString path = testOutputFolder(kSuite) + u"/score_list.xls"_qs;
    QFile::remove(path);
    prompts.answerFile(path);
    click(kWorkbook);
    QTemporaryDir out;
    const QStringList csv = convertWithOffice(path, kCsvPerSheetFilter, out.path());
    // The filter writes one CSV file per sheet, so a single file also shows that the workbook has
    // one sheet.
    ASSERT_EQ(csv.size(), 1);
    // The converted file lies in the temporary folder, which is deleted at the end of the test, so
    // it is read while that folder still exists.
    const std::vector<QStringList> rows = readWithPythonCsv(csv.front());
    ASSERT_GT(rows.size(), 5u);
    EXPECT_EQ(rows[0].value(0), u"児童成績一覧表"_qs);
    EXPECT_TRUE(
        std::any_of(rows.begin(), rows.end(), [&](const QStringList& r) { return r.contains(firstPupilName()); }));
}

TEST_F(ScoreListScreenTest, PreviewPrintedToPdf) {
    // Has to stay alive until the job file has been read, as the printed job is found through it.
    InstalledPdfPrinter printer;
    const bool across = list->bean()->viewpointsOnTop;
    click(kPreview);
    SettleEvents();
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isVisible());
    // The definition is in printing mode for as long as the preview is open; the last check shows
    // that closing it ends the mode.
    EXPECT_TRUE(list->definition()->printing);
    // The paper follows the layout in use: landscape with the viewpoints on top, portrait
    // otherwise.
    EXPECT_EQ(list->report()->orientation(), across ? reports::kLandscape : reports::kPortrait);
    preview->OnPrint();
    ASSERT_EQ(printer.system.jobFiles().size(), 1u);
    const QString pdf = printer.system.jobFiles().front();
    // QFile::copy() does not overwrite an existing file, so the copy of an earlier run is removed
    // first.
    QFile::remove(testOutputFolder(kSuite) + u"/score_list.pdf"_qs);
    QFile::copy(pdf, testOutputFolder(kSuite) + u"/score_list.pdf"_qs);
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(u"児童成績一覧表"_qs)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(firstPupilName().left(2))) << printed.toStdString();
    preview->OnClose();
    SettleEvents();
    EXPECT_FALSE(list->definition()->printing);
}

TEST_F(ScoreListScreenTest, ThePagesDialogsRefreshTheList) {
    const app::ScreenEntry* entry = app::FindScreen(kTemplate);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->refresh);
    // The marks changed by the page's dialog reach the edits and the list.
    evaluation::DisplayMarks marks = evaluation::GetClassEvaluationMarks(manager());
    const evaluation::DisplayMarks before = marks;
    marks[0] = u"◇"_qs;
    // This changes only the manager. The field on the screen takes the new mark through the
    // refresh, which the page calls after its dialogs.
    evaluation::SetClassEvaluationMarks(manager(), marks);
    entry->refresh(*screen, 373);
    EXPECT_EQ(screen->itemText(kMarkAEdit), u"◇"_qs);
    // The old marks go back into the manager before the second refresh, which must leave the list
    // with all its pupils.
    evaluation::SetClassEvaluationMarks(manager(), before);
    entry->refresh(*screen, 202);
    EXPECT_EQ(list->definition()->rows().rows.size(), static_cast<size_t>(kPupils));
}

TEST_F(ScoreListScreenTest, AClassThatCannotBeReadEndsTheSessionWithTheMessage) {
    screen.reset();
    QTemporaryDir folder;
    const QString copy = folder.filePath(u"class.zip"_qs);
    // The test spoils a copy, because the suite's archive is still needed by the other tests.
    ASSERT_TRUE(QFile::copy(s_archive, copy));
    ASSERT_TRUE(OpenClassInFrame(*frame, copy));
    {
        QFile broken(copy);
        // The file is overwritten only after the class was opened in the frame, so the failure
        // comes when the list screen reads it. The block closes the file and so brings the text to
        // disk before that.
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not an archive");
    }
    // Comes after the file was spoiled and before the screen opens, so that the screen does not go
    // on with what the store held from the successful opening.
    store::resetStoreState();
    // Set up before open(), because the notice is given while the screen is opening.
    NoticeRecorder notices;
    open();
    // The logout that follows may tell more of its own.
    EXPECT_EQ(notices.texts().value(0), u"データベースファイルが開けないためログアウトします。"_qs);
    EXPECT_TRUE(list->definition()->rows().rows.empty());
}

}  // namespace
}  // namespace tests
