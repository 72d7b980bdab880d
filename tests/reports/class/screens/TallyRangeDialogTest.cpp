// The tally range: which used units of a subject count in the class tallies.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "program/ProgramScreens.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/screens/CRepRngSetng.h"
#include "reports/class/screens/TallyRangeIds.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StoreState.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {

namespace {

using namespace reports::classscreens;
using namespace reports::classscreens::range;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDYES;

// Drives the tally range dialog with real mouse clicks, keys and list choices over a fixture
// class, then compares the grid, the archive's class.xml, the tally cache and the messages asked.
// SetUp writes the archive, opens it in a program frame and makes subject 10 current; open() then
// shows the dialog without a modal loop, so a test can act on it step by step. Answers to messages
// are queued in prompts before the action that asks. Grid rows are addressed by their place in the
// sorted list, so row 3 is U10-4 and row 1 is U10-3 while 国語 is shown.
const QString kQuestion = u"データが編集されています。保存しますか？"_qs;

// 国語 gets a sub-test named 漢字 on its test, a third-term unit not tallied, a first-term unit of the sub-test and a
// unit of a term the class does not have.
QString rangeClassXml() {
    // The unit rows are edited as text before FixtureClassXml puts them into the document, so the
    // flags differ for these rows alone. In the UnitRow calls the fourth argument is the term: 1
    // for U10-3, 3 for U10-4 and 9 for U10-9.
    FixtureClassOptions o;
    QString subTestUnit = UnitRow(u"U10-3"_qs, 10, 3, 1, 4);
    subTestUnit.replace(u"<サブテスト>0</サブテスト>"_qs, u"<サブテスト>1</サブテスト>"_qs);
    // This row carries its flag as an attribute too.
    subTestUnit.replace(u"使用フラグ=\"1\">"_qs, u"使用フラグ=\"1\" 集計使用フラグ=\"1\">"_qs);
    QString untallied = UnitRow(u"U10-4"_qs, 10, 4, 3, 5);
    untallied.replace(u"<集計使用フラグ>1</集計使用フラグ>"_qs, u"<集計使用フラグ>0</集計使用フラグ>"_qs);
    o.extraUnitRows = subTestUnit + untallied + UnitRow(u"U10-9"_qs, 10, 5, 9, 9);
    QString xml = FixtureClassXml(o);
    // The first test of the class is 国語's.
    const QString plainTest = u"<サブテスト>0</サブテスト><サブテスト名称></サブテスト名称>"_qs;
    // Replacing at the first position found changes one test only; a replace by text alone would
    // turn every plain test of the class into a sub-test.
    xml.replace(xml.indexOf(plainTest), plainTest.size(),
                u"<サブテスト>1</サブテスト><サブテスト名称>漢字</サブテスト名称>"_qs);
    return xml;
}

class TallyRangeDialogTest : public ClassFixtureTest {
protected:
    // The archive has to be complete before the frame opens it, and the store state is reset first
    // so that nothing held from an earlier test stands in for it. The ASSERT lines stop at the
    // first step that fails, as each later one uses the frame or the open class.
    void SetUp() override {
        ClassFixtureTest::SetUp();
        store::resetStoreState();
        writeArchive(classArchive, {{u"class.xml"_qs, rangeClassXml()},
                                    {u"mini_class.xml"_qs, FixtureMiniClassXml()},
                                    {u"CommonXML.xml"_qs,
                                     u"<共通><T_DBコード><R_DBコード><コード>11</コード></R_DBコード>"
                                     u"</T_DBコード></共通>"_qs}});
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        // The dialog opens on the current subject, so this makes 国語 the one every test starts
        // with.
        ASSERT_TRUE(context().SelectSubject(10));
    }
    // The dialog goes before the frame, because it works on the class context that the frame owns.
    // The services are forgotten only once the frame is gone.
    void TearDown() override {
        dialog.reset();
        frame.reset();
        ForgetProgramFrameServices();
        ClassFixtureTest::TearDown();
    }

    classcontext::CClassContext& context() const { return frame->ClassContext(); }
    // The frame is asked with the class's own setting for absent pupils, so a test looks at the
    // cache that belongs to that setting.
    reports::CDbClassAchievement& cache() const {
        return frame->GetAchievementCache(context().applicationState().absentCountsAsZero);
    }

    // The dialog as a window of its own, so that the test can look at it while it is open.
    CRepRngSetng& open() {
        // EXPECT is used because the method returns a reference, and ASSERT needs a function that
        // returns nothing.
        dialog = std::make_unique<CRepRngSetng>();
        EXPECT_TRUE(dialog->create());
        dialog->show();
        return *dialog;
    }
    QStringList rows() const {
        QStringList all;
        for (int r = 0; r < dialog->grid().GetRowCount(); ++r) {
            QStringList cells;
            for (const int column : {kUseColumn, kTermColumn, kUnitColumn}) {
                cells << dialog->grid().GetCellTextAt(column, r).value_or(u"<none>"_qs);
            }
            all << cells.join(u'|');
        }
        return all;
    }
    // A click in the middle of a 使用 box, as the user makes it.
    void tick(int row) const {
        // A click toggles the box, so ticking a row twice brings it back. A failed ASSERT here
        // leaves only this helper, and the test goes on.
        controls::CExGrid& grid = dialog->grid();
        controls::GridCell* target = grid.GetCell(kUseColumn, row);
        ASSERT_NE(target, nullptr) << row;
        // Scrolling comes before the position is taken, since it can move the cell and the click
        // would then land elsewhere.
        grid.EnsureCellVisible(row, kUseColumn, 0);
        const QRect area = grid.cellRect(target);
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier,
                          grid.GetCellOrigin(target) + QPoint(area.width() / 2, area.height() / 2));
    }
    void press(int id) const {
        auto* button = dialog->itemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the signal is sent by hand. The dialog may put the list back while handling it; a
    // test therefore reads chosen() afterwards and does not assume the index set here.
    void choose(const QString& subject) const {
        auto* list = dialog->itemAs<QComboBox>(kSubjectChoice);
        const int index = list->findText(subject);
        ASSERT_GE(index, 0) << subject.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    QString chosen() const { return dialog->itemAs<QComboBox>(kSubjectChoice)->currentText(); }
    // 集計使用フラグ of the units of 国語 as the archive holds them: the element's text and the attribute's ("-" for
    // none).
    QStringList storedFlags() {
        const QString xml = readEntry(classArchive, store::classxml::kDocument);
        QStringList flags;
        for (const QString& unit : {u"U10-1"_qs, u"U10-2"_qs, u"U10-3"_qs, u"U10-4"_qs}) {
            // The closing quote belongs to the search text, so that U10-1 could not match a longer
            // code that begins the same way.
            const qsizetype key = xml.indexOf(u"単元コード=\""_qs + unit + u'"');
            const qsizetype tagEnd = xml.indexOf(u'>', key);
            const qsizetype rowEnd = xml.indexOf(u"</R_単元情報>"_qs, key);
            // A unit that is not found is reported and skipped, as a negative position would cut
            // the wrong text below.
            if (key < 0 || tagEnd < 0 || rowEnd < 0) {
                ADD_FAILURE() << unit.toStdString();
                continue;
            }
            // The start tag and the rest of the row are searched apart, because the same flag name
            // occurs in both. The tag part begins at the unit code, so only attributes after the
            // code are seen.
            const QString tag = xml.mid(key, tagEnd - key);
            const QString row = xml.mid(tagEnd, rowEnd - tagEnd);
            const qsizetype attribute = tag.indexOf(u"集計使用フラグ=\""_qs);
            const qsizetype element = row.indexOf(u"<集計使用フラグ>"_qs);
            // Both search texts are nine characters long, the seven of the name and two more, so
            // the digit stands nine places after the match. A missing element gives "?".
            flags << unit + u'=' + (element < 0 ? u"?"_qs : row.mid(element + 9, 1)) +
                         (attribute < 0 ? u"-"_qs : tag.mid(attribute + 9, 1));
        }
        return flags;
    }

    // Declared first and so destroyed last: the frame and the dialog can still put a question
    // while they are going away.
    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<CRepRngSetng> dialog;
};

// A report screen of the class-report page standing in for the tally screens: it may always be left.
class StandInReport : public platform::ui::Dialog {
public:
    static constexpr int kTemplate = 9903;
    StandInReport() : Dialog(kTemplate, platform::ui::WindowKind::Screen) {}

protected:
    // The answer 1 lets the page leave the screen without a question; all other messages keep the
    // base class's handling.
    long onMessage(int message, const std::any& payload) override {
        return message == app::WM_SCREEN_MAYCLOSE ? 1 : Dialog::onMessage(message, payload);
    }
};

// What storedFlags() gives before any save. Tests compare with it to show that nothing was
// written.
const QStringList kStoredAtStart = {u"U10-1=1-"_qs, u"U10-2=1-"_qs, u"U10-3=11"_qs, u"U10-4=0-"_qs};

}  // namespace

TEST_F(TallyRangeDialogTest, ListsTheSubjectsUsedUnitsByTermWithTheirTicks) {
    open();
    EXPECT_EQ(dialog->windowTitle(), u"集計範囲の設定"_qs);
    auto* list = dialog->itemAs<QComboBox>(kSubjectChoice);
    QStringList offered;
    for (int i = 0; i < list->count(); ++i) {
        offered << list->itemText(i);
    }
    EXPECT_EQ(offered, (QStringList{u"国語"_qs, u"社会"_qs, u"算数"_qs}))
        << "subjects with a used test, assigned to the teacher, in their order; 音楽 belongs to another teacher";
    EXPECT_EQ(chosen(), u"国語"_qs) << "the current subject";
    // U10-3 comes before U10-2 although its code is higher, because it belongs to the first term.
    // U10-4 is listed but unticked, as its tally flag is 0.
    EXPECT_EQ(rows(),
              (QStringList{u"11|1|単元U10-1"_qs, u"11|1|単元U10-3"_qs, u"11|2|単元U10-2"_qs, u"01|3|単元U10-4"_qs}))
        << "by term, then 実施順; a unit of no term of the class is not listed";
    EXPECT_TRUE(dialog->item(kSubTestGroup)->isVisible());
    EXPECT_EQ(dialog->itemText(kSubTestGroup), u"漢字"_qs);
    EXPECT_TRUE(dialog->item(kExternalWorkLabel)->isHidden());
    EXPECT_TRUE(dialog->item(reports::classscreens::range::kSaveAndCloseButton)->isHidden());
    EXPECT_TRUE(dialog->item(kRefreshButton)->isHidden());
    saveTestPicture(dialog->grab().toImage(), u"class_reports"_qs, u"tally_range"_qs);

    // No tick was changed, so the subject changes without a question; the check for no messages at
    // the end relies on this.
    choose(u"社会"_qs);
    EXPECT_TRUE(rows().isEmpty()) << "a subject without used units";
    EXPECT_TRUE(dialog->item(kSubTestGroup)->isHidden());
    EXPECT_TRUE(dialog->item(kSelectSubTestButton)->isHidden());
    EXPECT_EQ(context().screen().currentSubjectCode, 20) << "the chosen subject becomes current, by its code";
    // The position is checked beside the code, since the two are read separately and must name the
    // same subject.
    EXPECT_EQ(
        context().screen().classSubjects[static_cast<size_t>(context().screen().currentSubjectPosition())].subjectCode,
        20);
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(TallyRangeDialogTest, ApplyWritesOnlyTheChangedTicksAndSendsTheTalliesBackToTheClass) {
    // The cache is loaded first so that its stamp is not 0; otherwise the check for 0 after the
    // save would prove nothing.
    cache().LoadClassDataModel();
    ASSERT_NE(cache().loadStamp(), 0U);
    open();
    tick(0);
    tick(0);
    EXPECT_EQ(dialog->grid().GetCellTextAt(kUseColumn, 0), u"11"_qs) << "ticked and unticked: as before";
    // Rows 3 and 1 go opposite ways: U10-4 from 0 to 1 and U10-3 from 1 to 0. Row 0 is back at its
    // first state and must not count as a change.
    tick(3);
    tick(1);
    // Cleared after the dialog has opened, so that only the loads caused by the button are
    // recorded.
    loaders->calls.clear();
    press(kApplyButton);

    EXPECT_TRUE(dialog->isVisible()) << "適用 keeps the dialog open";
    EXPECT_FALSE(dialog->shownSubject()->IsChanged());
    EXPECT_EQ(storedFlags(), (QStringList{u"U10-1=1-"_qs, u"U10-2=1-"_qs, u"U10-3=00"_qs, u"U10-4=1-"_qs}))
        << "the changed rows get element and the attribute they have; the others are not touched";
    EXPECT_EQ(cache().loadStamp(), 0U) << "the tallies load the class again";
    EXPECT_TRUE(loaders->calls.contains(u"units"_qs));

    loaders->calls.clear();
    // Applying has made the saved ticks the new starting point, so closing finds no difference,
    // writes nothing and loads nothing.
    press(kCloseButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_TRUE(prompts.messages().empty()) << "nothing pending: no question";
    EXPECT_TRUE(loaders->calls.isEmpty());
}

TEST_F(TallyRangeDialogTest, AFailedSaveKeepsTheEditsPendingAndTheTalliesAsTheyAre) {
    cache().LoadClassDataModel();
    // The stamp is kept to show that a failed save leaves the loaded tallies valid; a stamp of 0
    // would send them back to the class.
    const auto stamp = cache().loadStamp();
    open();
    tick(3);
    loaders->calls.clear();
    {
        // The fault lasts for this block only, so the save further down, made outside it, can
        // succeed.
        store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, classArchive, store::classxml::kDocument}));
        prompts.answerMessage();
        press(kApplyButton);
    }
    EXPECT_EQ(prompts.messages().size(), 1U) << "the save tells its failure";
    EXPECT_TRUE(dialog->shownSubject()->IsChanged()) << "the edit is still pending";
    EXPECT_EQ(cache().loadStamp(), stamp);
    EXPECT_FALSE(loaders->calls.contains(u"units"_qs));
    // Another screen's save (or the logout's) writes nothing of it.
    ASSERT_EQ(store::MyXmlRWApp::SaveXML(classArchive, store::classxml::kDocument), 0);
    EXPECT_EQ(storedFlags(), kStoredAtStart);

    // Closing asks; a save that fails again keeps the dialog open, and No then leaves without writing.
    {
        store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, classArchive, store::classxml::kDocument}));
        // Two answers in the order they are needed: Yes to the question, then the message about
        // the failed save.
        prompts.answerMessage(IDYES).answerMessage();
        press(kCloseButton);
    }
    EXPECT_TRUE(dialog->isVisible());
    // Index 1 because the first message was the failure of the apply button; the question of this
    // close is the second.
    EXPECT_EQ(prompts.messageTexts().at(1), kQuestion);
    prompts.answerMessage(IDNO);
    press(kCloseButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedFlags(), kStoredAtStart);
}

TEST_F(TallyRangeDialogTest, ChangingTheSubjectAsksAboutPendingEdits) {
    open();
    tick(3);

    // Each of the three answers is tried in turn on the same edit of row 3. The answer is queued
    // before the choice, because the question is asked while the list's signal is being handled.
    prompts.answerMessage(IDCANCEL);
    choose(u"算数"_qs);
    EXPECT_EQ(chosen(), u"国語"_qs) << "cancel returns the list";
    EXPECT_EQ(dialog->grid().GetCellTextAt(kUseColumn, 3), u"11"_qs) << "with the edit kept";
    EXPECT_EQ(context().screen().currentSubjectCode, 10);

    prompts.answerMessage(IDNO);
    choose(u"算数"_qs);
    EXPECT_EQ(chosen(), u"算数"_qs);
    // Going back to 国語 asks nothing, as 算数 has no pending edit. Its rows show the stored tick
    // again.
    choose(u"国語"_qs);
    EXPECT_EQ(dialog->grid().GetCellTextAt(kUseColumn, 3), u"01"_qs) << "no dropped the edit";

    tick(3);
    prompts.answerMessage(IDYES);
    choose(u"社会"_qs);
    EXPECT_EQ(chosen(), u"社会"_qs);
    EXPECT_EQ(storedFlags().at(3), u"U10-4=1-"_qs) << "yes saved first";
    // Four choices were made but only three questions asked: the one without a pending edit is
    // missing from the list.
    EXPECT_EQ(prompts.messageTexts(), (QStringList{kQuestion, kQuestion, kQuestion}));
}

TEST_F(TallyRangeDialogTest, SelectionButtonsKeepTicksSetByHand) {
    // The cases run one after another on the same dialog, so each starts from the ticks the one
    // before it left, and their order matters. After "sub-test clear" only row 1 is unticked, and
    // "sub-test select" brings just that row back.
    open();
    struct Case {
        const char* name;
        int button;
        QStringList ticks;
    };
    // Row 3 is ticked by hand before each button: only the sub-test unit (row 1) belongs to the sub-test.
    const Case cases[] = {
        {"sub-test clear", kClearSubTestButton, {u"11"_qs, u"01"_qs, u"11"_qs, u"11"_qs}},
        {"sub-test select", kSelectSubTestButton, {u"11"_qs, u"11"_qs, u"11"_qs, u"11"_qs}},
        {"clear all", kClearAllButton, {u"01"_qs, u"01"_qs, u"01"_qs, u"01"_qs}},
        {"select all", kSelectAllButton, {u"11"_qs, u"11"_qs, u"11"_qs, u"11"_qs}},
    };
    for (const Case& c : cases) {
        // tick() toggles, so it is called only when the box is empty. That is so before the first
        // case and after "clear all".
        if (dialog->grid().GetCellTextAt(kUseColumn, 3) == u"01"_qs) {
            tick(3);
        }
        press(c.button);
        QStringList ticks;
        for (int r = 0; r < 4; ++r) {
            ticks << dialog->grid().GetCellTextAt(kUseColumn, r).value_or(QString());
        }
        EXPECT_EQ(ticks, c.ticks) << c.name;
    }
    // The ticks end as four times "11" while U10-4 is stored as 0, so one edit is pending and
    // closing asks once. No drops it.
    prompts.answerMessage(IDNO);
    press(kCloseButton);
    EXPECT_EQ(prompts.messages().size(), 1U);
}

TEST_F(TallyRangeDialogTest, ASubjectOutForExternalWorkCannotBeChanged) {
    open();
    choose(u"算数"_qs);
    EXPECT_TRUE(dialog->takenOut());
    EXPECT_TRUE(dialog->item(kExternalWorkLabel)->isVisible());
    EXPECT_EQ(rows(), (QStringList{u"10|1|単元U30-1"_qs, u"10|1|単元U30-2"_qs})) << "ticks shown, not changeable";
    // The click reaches the box but must not change it, because the second digit of its cell is 0.
    tick(0);
    EXPECT_EQ(dialog->grid().GetCellTextAt(kUseColumn, 0), u"10"_qs);
    for (const int id : {kSelectAllButton, kClearAllButton, kApplyButton}) {
        EXPECT_FALSE(dialog->item(id)->isEnabled()) << id;
    }
    // Called directly, past the disabled button, to show that the command itself refuses and does
    // not depend on the button's state.
    dialog->SelectAll(false, false);
    EXPECT_EQ(dialog->grid().GetCellTextAt(kUseColumn, 0), u"10"_qs) << "no command changes it either";
    saveTestPicture(dialog->grab().toImage(), u"class_reports"_qs, u"tally_range_taken_out"_qs);

    press(kCloseButton);
    EXPECT_FALSE(dialog->isVisible()) << "閉じる still closes, asking nothing";
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(TallyRangeDialogTest, EnterAndEscapeLeaveItOpenAndTheWindowsCloseAsks) {
    open();
    // A pending edit is needed here, as without one the window's close would ask nothing.
    tick(3);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(dialog.get(), key);
        EXPECT_TRUE(dialog->isVisible()) << key;
    }
    prompts.answerMessage(IDCANCEL);
    // This is the close of the window itself, not the dialog's button. It has to ask the same
    // question and obey Cancel, or edits would be lost without a word.
    dialog->close();
    EXPECT_TRUE(dialog->isVisible()) << "cancel keeps it open";
    prompts.answerMessage(IDYES);
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(storedFlags().at(3), u"U10-4=1-"_qs);
}

TEST_F(TallyRangeDialogTest, TheClassReportPageRunsItAndRefreshesItsReport) {
    program::RegisterClassReportDialogs();
    constexpr int kPointReport = 200;
    std::vector<int> refreshedBy;
    app::ScreenEntry report;
    report.make = [](platform::ui::Dialog&) { return std::make_unique<StandInReport>(); };
    // Notes the id of the dialog that caused the refresh, so the test can check both the cause and
    // that it happened exactly once.
    report.refresh = [&](platform::ui::Dialog&, int changedBy) {
        // The report reads the class again: the range is saved by now.
        refreshedBy.push_back(changedBy);
        EXPECT_EQ(storedFlags().at(3), u"U10-4=1-"_qs);
    };
    app::RegisterScreen(kPointReport, std::move(report));
    SetupMenuAfterLogin(*frame);
    app::CMainBase& menu = *frame->ShellState().mainMenu();
    ASSERT_TRUE(PressButton(menu, app::kClassReportButton));
    SettleEvents();
    app::CMenuPage* page = menu.page(classcontext::MainMenuPage::ClassReport);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->item(app::kClassReportRangeButton)->isEnabled()) << "enabled once the dialog is there";

    ScriptedDialogs dialogs;
    // The script takes the place of the user while the page runs the dialog, and its return value
    // becomes the dialog's result. It returns 0 for another type of dialog, because ASSERT cannot
    // be used in a function that returns a value.
    dialogs.answer(reports::classscreens::range::kTemplate, [&](platform::ui::Dialog& shownDialog) {
        auto* range = dynamic_cast<CRepRngSetng*>(&shownDialog);
        EXPECT_NE(range, nullptr);
        if (!range) {
            return 0;
        }
        range->show();
        EXPECT_EQ(range->shownSubject()->name, u"国語"_qs);
        // The test's helpers work on the dialog it holds; this one belongs to the page.
        controls::CExGrid& grid = range->grid();
        controls::GridCell* box = grid.GetCell(kUseColumn, 3);
        const QRect area = grid.cellRect(box);
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier,
                          grid.GetCellOrigin(box) + QPoint(area.width() / 2, area.height() / 2));
        // Queued before the click, since the close button asks while the click is still being
        // handled. Yes saves, which the refresh above relies on.
        prompts.answerMessage(IDYES);
        QTest::mouseClick(range->itemAs<QAbstractButton>(kCloseButton), Qt::LeftButton);
        EXPECT_FALSE(range->isVisible());
        return range->result();
    });
    ASSERT_TRUE(PressButton(*page, app::kClassReportRangeButton));
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_EQ(refreshedBy, std::vector<int>{reports::classscreens::range::kTemplate})
        << "the shown report follows the new range";
    EXPECT_EQ(prompts.messageTexts(), QStringList{kQuestion});
    saveTestPicture(page->grab().toImage(), u"class_reports"_qs, u"class_report_page"_qs);
}

TEST_F(TallyRangeDialogTest, AClassThatCannotBeReadLogsOut) {
    // The path names a file that does not exist and the store state is reset, so the dialog cannot
    // fall back on the document loaded in SetUp.
    context().SetArchivePath(classArchive + u".gone"_qs);
    store::resetStoreState();
    prompts.answerMessage();
    dialog = std::make_unique<CRepRngSetng>();
    // No scripted user is needed: doModal returns by itself after the one message. The real path
    // is put back right after it, before TearDown takes the frame down.
    const int result = dialog->doModal();
    context().SetArchivePath(classArchive);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(prompts.messageTexts(), QStringList{u"データベースファイルが開けないためログアウトします。"_qs});
}

}  // namespace tests
