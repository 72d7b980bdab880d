// The master-data page of the program's main menu over a grade-3 class: the cascade on the first visit and after
// changes, the list's filters and copy, the help page, and the selection kept for the next visit.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/FrameResources.h"
#include "app/MainMenuIds.h"
#include "classcontext/CClassContext.h"
#include "masterbrowser/MasterDataSelection.h"
#include "masterbrowser/screens/CReportCardPointDlg.h"
#include "masterbrowser/screens/CUseDatabase.h"
#include "masterbrowser/screens/CUseDatabaseList.h"
#include "masterbrowser/screens/MasterBrowserIds.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/paint/Font.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ProgramIcon.h"
#include "tests/support/TestOutput.h"

#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace masterbrowser;
using namespace masterbrowser::screens;

const QString kSuite = u"master_browser"_qs;

// The class is made once for the suite, and every test opens it in a frame of its own that is
// already on the master-data page. What a test changes in the open class goes with its frame,
// while the folder and archive stay for the next one.
class MasterBrowserPage : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new FullClassFolder();
        FullClassOptions options;
        options.pupils = 3;
        // The tests rest on the two terms: the filter's 前期末 and 後期末 and the test kind 2 for 国語
        // follow from this value.
        options.termDivision = 2;
        // A failure is not reported here. It leaves the archive path empty, and SetUp then stops
        // each test with the folder's own error text.
        const std::optional<FullClassContents> made = s_folder->ok() ? s_folder->MakeClass(options) : std::nullopt;
        s_archive = made ? made->archive : QString();
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(s_archive.isEmpty()) << s_folder->lastError().toStdString();
        // The screens are registered before the frame is made and the class opened, and the menu
        // is set up only with the class in place. The page is entered last, once the frame has its
        // real size, on which the column width checks depend.
        program::RegisterProgramScreens();
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, s_archive));
        SetupMenuAfterLogin(*frame);
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        SettleEvents();
        enterPage();
    }
    void TearDown() override {
        // The frame goes first, while the services it uses still stand.
        frame.reset();
        ForgetProgramFrameServices();
    }
    app::CMainBase& menu() const { return *frame->ShellState().mainMenu(); }
    void enterPage() {
        // The switch is repeated for up to ten seconds until the page is current and its list
        // stands as the sub-screen. The page alone is not enough, since the tests use list()
        // without checking it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                menu().SwitchScreen(app::kUseDatabasePage);
                SettleEvents();
                return menu().currentPage() == app::kUseDatabasePage && list() != nullptr;
            },
            10000));
        page = dynamic_cast<CUseDatabase*>(menu().page(classcontext::MainMenuPage::UseDatabase));
        ASSERT_NE(page, nullptr);
    }
    // Looked up anew at each call, because a choice in a combo can change the sub-screen. The
    // result is null while another kind of screen stands there, which is what enterPage waits on.
    CUseDatabaseList* list() const { return dynamic_cast<CUseDatabaseList*>(frame->ShellState().subScreen()); }
    // The user picks the item of the combo: both notices, the delayed one after the list closed up.
    void choose(int id, const QString& text) {
        controls::CExComboBox& combo = page->combo(id);
        const int index = combo.findText(text);
        // An unknown text gives -1, which would clear the combo instead of choosing an item.
        ASSERT_GE(index, 0) << text.toStdString();
        // Sent while the combo still holds the old item. The index changes after it, so only the
        // delayed notice finds the new choice.
        page->notifyCommand(id, platform::ui::CBN_EX_SELCHANGE);
        combo.setCurrentIndex(index);
        page->notifyCommand(id, platform::ui::CBN_EX_SELCHANGE_DELAYED);
        SettleEvents();
    }
    static QStringList items(const QComboBox& combo) {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i) {
            texts << combo.itemText(i);
        }
        return texts;
    }
    // The columns fill the grid's width: no strip of the grid's outside colour beside the last one, none cut.
    void expectColumnsFillTheGrid() const {
        // Up to two pixels may stay free. In a client area 500 wide, columns of 498 to 500 pass,
        // 501 counts as cut and 497 as a strip.
        constexpr int kLeftOver = 2;
        const controls::CExGrid& grid = list()->grid();
        const int columns = grid.contentSize().width();
        const int client = grid.clientRect().width();
        EXPECT_LE(columns, client) << "the last column is cut";
        EXPECT_LE(client - columns, kLeftOver) << "a strip of " << client - columns << " px beside the last column";
    }
    // A cell that cannot be read gives an empty text, the same as a blank one, so a test for
    // emptiness does not tell the two apart.
    QString cell(const QString& column, int row) const {
        return list()->grid().GetCellText(column, row).value_or(QString());
    }

    static inline FullClassFolder* s_folder = nullptr;
    static inline QString s_archive;
    std::unique_ptr<app::CMainFrame> frame;
    CUseDatabase* page = nullptr;
};

TEST_F(MasterBrowserPage, TheFirstVisitShowsTheTestSentencesOfTheClass) {
    EXPECT_EQ(page->combo(screens::kReferenceCombo).currentText(), u"テスト"_qs);
    EXPECT_FALSE(page->combo(screens::kSentenceTypeCombo).isEnabled());
    EXPECT_EQ(page->combo(screens::kSubjectCombo).currentText(), u"国語"_qs);
    EXPECT_EQ(page->combo(screens::kGradeCombo).currentText(), u"３年"_qs);
    EXPECT_EQ(page->combo(screens::kPublisherCombo).currentIndex(), 0);
    EXPECT_EQ(page->selection().testKind, 2) << "国語 of a two-term class";
    // The menu knows the sub-screen by the id of a combo. Here it is the reference combo; once a
    // subject is picked, as in the next test, it is the subject combo.
    EXPECT_EQ(menu().currentSubScreen(), screens::kReferenceCombo);
    EXPECT_EQ(items(list()->filter1()).mid(0, 3), (QStringList{u"【期末を全て表示】"_qs, u"前期末"_qs, u"後期末"_qs}));
    EXPECT_TRUE(list()->filter2().isVisibleTo(list()));
    ASSERT_GT(list()->grid().GetRowCount(), 0);
    EXPECT_EQ(cell(u"期末／単元"_qs, 0), u"前期末"_qs);
    expectColumnsFillTheGrid();
    saveTestPicture(frame->grab().toImage(), kSuite, u"master_page_124"_qs);
}

TEST_F(MasterBrowserPage, TheCascadeFollowsTheReferenceAndTheSentenceType) {
    choose(screens::kReferenceCombo, u"通知表・指導要録"_qs);
    EXPECT_TRUE(page->combo(screens::kSentenceTypeCombo).isEnabled());
    EXPECT_EQ(page->combo(screens::kSentenceTypeCombo).currentText(), u"各教科等の学習"_qs);
    EXPECT_FALSE(page->combo(screens::kPublisherCombo).isEnabled());
    const QStringList subjects = items(page->combo(screens::kSubjectCombo));
    // Guards the cut below, which takes the last two subjects. Only these two are compared, so the
    // subjects before them may change without failing the test.
    ASSERT_GE(subjects.size(), 2);
    EXPECT_EQ(subjects.mid(subjects.size() - 2), (QStringList{u"外国語活動"_qs, u"総合的な学習の時間"_qs}));
    EXPECT_EQ(menu().currentSubScreen(), screens::kReferenceCombo);

    // This subject is offered from the third grade on, so the grade combo is filled again with
    // four grades, and the first filter changes its label to テーマ.
    choose(screens::kSubjectCombo, u"総合的な学習の時間"_qs);
    EXPECT_EQ(items(page->combo(screens::kGradeCombo)), (QStringList{u"３年"_qs, u"４年"_qs, u"５年"_qs, u"６年"_qs}));
    EXPECT_EQ(list()->itemText(screens::kFilter1Label), u"テーマ"_qs);
    EXPECT_EQ(menu().currentSubScreen(), screens::kSubjectCombo);
    ASSERT_GT(list()->grid().GetRowCount(), 0);
    EXPECT_FALSE(cell(u"観点"_qs, 0).isEmpty());
    expectColumnsFillTheGrid();

    // The last step down the cascade: these sentences belong to no subject or grade, so both
    // combos are closed, and the second filter disappears from the list.
    choose(screens::kSentenceTypeCombo, u"その他の活動"_qs);
    EXPECT_FALSE(page->combo(screens::kSubjectCombo).isEnabled());
    EXPECT_FALSE(page->combo(screens::kGradeCombo).isEnabled()) << "every grade's sentences";
    EXPECT_EQ(list()->itemText(screens::kFilter1Label), u"内容"_qs);
    EXPECT_FALSE(list()->filter2().isVisibleTo(list()));
    EXPECT_GT(list()->grid().GetRowCount(), 0);
    expectColumnsFillTheGrid();
    saveTestPicture(frame->grab().toImage(), kSuite, u"master_page_other_activities"_qs);
}

TEST_F(MasterBrowserPage, FiltersNarrowTheListAndAreKeptForTheNextVisit) {
    // Counted with the filter on its first item, which shows all ends of term, so a narrower
    // choice must give fewer rows.
    const int all = list()->grid().GetRowCount();
    // Item 2 is 後期末. Setting the index is followed by the notice a user's choice would send, so
    // that the list fills itself again.
    list()->filter1().setCurrentIndex(2);
    list()->notifyCommand(screens::kFilter1Combo, platform::ui::CBN_EX_SELCHANGE_DELAYED);
    const int second = list()->grid().GetRowCount();
    EXPECT_GT(second, 0);
    EXPECT_LT(second, all);
    EXPECT_EQ(cell(u"期末／単元"_qs, second - 1), u"後期末"_qs);

    // Going to another page takes the user away as on a real visit; the kept selection is read
    // only after that.
    menu().SwitchScreen(app::kSettingPage);
    SettleEvents();
    const std::optional<MasterDataSelection> stored = StoredSelection(frame->ClassContext().screen().values);
    ASSERT_TRUE(stored);
    // The filter is kept by its value and not by its place in the combo: item 2 is stored as the
    // number 5. On return the value has to be turned back into item 2.
    EXPECT_EQ(stored->filter1, FilterValue::Number(5));
    enterPage();
    EXPECT_EQ(list()->filter1().currentIndex(), 2);
    EXPECT_EQ(list()->grid().GetRowCount(), second);
}

// The selection was kept while the class had three terms and five levels; the class has two terms and three levels
// now: the page offers the sentences of the class as it is, not those of the kept selection.
TEST_F(MasterBrowserPage, AKeptSelectionFollowsTheClasssTermsAndLevelsAsTheyAreNow) {
    // The row count of the untouched page, against which the list is held after the altered
    // selection was read.
    const int halves = list()->grid().GetRowCount();
    ASSERT_GT(halves, 0);
    // The page is left before the kept values are altered, so that entering it again has to start
    // from them.
    menu().SwitchScreen(app::kSettingPage);
    SettleEvents();
    classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
    std::optional<MasterDataSelection> kept = StoredSelection(values);
    ASSERT_TRUE(kept);
    kept->termDivision = 3;
    kept->evaluationLevels = 5;
    kept->testKind = 1;
    kept->filter1 = FilterValue::Number(3);
    // The selection was changed in a copy; nothing reaches the class's settings until it is stored
    // back.
    StoreSelection(values, *kept);

    enterPage();
    // All three values come from the class and not from what was kept: terms 3 become 2, levels 5
    // become 3 and the test kind 1 becomes 2. The kept filter 3 has no item any more, so the
    // filter falls back to showing all.
    EXPECT_EQ(page->selection().termDivision, 2);
    EXPECT_EQ(page->selection().evaluationLevels, 3);
    EXPECT_EQ(page->selection().testKind, 2) << "国語 of a two-term class";
    EXPECT_EQ(items(list()->filter1()).mid(0, 3), (QStringList{u"【期末を全て表示】"_qs, u"前期末"_qs, u"後期末"_qs}));
    EXPECT_EQ(list()->filter1().currentIndex(), 0) << "the third term's end is no term of the class";
    // The same number of rows as before shows that nothing of the kept filter still narrows the
    // list. The loop below also relies on it for its range.
    ASSERT_EQ(list()->grid().GetRowCount(), halves);
    EXPECT_EQ(cell(u"期末／単元"_qs, 0), u"前期末"_qs);
    for (int row = 0; row < halves; ++row) {
        EXPECT_FALSE(cell(u"期末／単元"_qs, row).contains(u"学期"_qs)) << row;
    }
}

TEST_F(MasterBrowserPage, TheCopyPutsTheSelectedCellsOnTheClipboard) {
    controls::CExGrid& grid = list()->grid();
    // The cell is found by its column's name and row, so the test does not depend on the order of
    // the columns.
    grid.SelectCell(grid.GetCell(u"所見文"_qs, 0));
    ASSERT_TRUE(PressButton(*list(), screens::kCopyButton));
    // White space around the copied text is ignored, such as a line end after the row.
    EXPECT_EQ(platform::clipboard::text().value_or(QString()).trimmed(), cell(u"所見文"_qs, 0));
}

TEST_F(MasterBrowserPage, TheHelpPageIsMadeOnceAndToggled) {
    ASSERT_TRUE(PressButton(*list(), screens::kHelpButton));
    CReportCardPointDlg* help = list()->help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), u"通知表の所見欄記入のポイント"_qs);
    EXPECT_EQ(help->browser()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(help->browser()->openLinks());
    EXPECT_TRUE(help->browser()->toPlainText().contains(u"指導要録と通知表の違い"_qs));
    const QImage picture = WritingPointsPicture();
    EXPECT_EQ(picture.size(), QSize(673, 506));
    saveTestPicture(picture, kSuite, u"writing_points_picture"_qs);
    saveTestPicture(help->grab().toImage(), kSuite, u"help_268"_qs);
    // The second press only hides the window. The pointer taken after the first press stays good,
    // and the third press must show that same object.
    ASSERT_TRUE(PressButton(*list(), screens::kHelpButton));
    EXPECT_FALSE(help->isVisible());
    ASSERT_TRUE(PressButton(*list(), screens::kHelpButton));
    EXPECT_EQ(list()->help(), help) << "shown again, not made again";
    EXPECT_TRUE(help->isVisible());
}

// The copy button takes the frame's second font, as its neighbours' captions do; the help page is a window of the
// program with its icon.
TEST_F(MasterBrowserPage, TheCopyButtonsFontAndTheHelpPagesIcon) {
    const QWidget* copy = list()->item(screens::kCopyButton);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->font(), frame->GetFont(1)->qfont());
    // The button has to be pressed first, since the icon is checked on the help window itself.
    ASSERT_TRUE(PressButton(*list(), screens::kHelpButton));
    ASSERT_NE(list()->help(), nullptr);
    EXPECT_TRUE(CarriesProgramIcon(*frame, *list()->help()));
}

}  // namespace
}  // namespace tests
