// The yearly results screen on the program's frame: the two layouts and the material lists, the opinion editor
// waiting for its screen, and a range workbook as the office program reads it.

#include "records/sheets/CReportIndTransYRRslt.h"
#include "records/views/CViewINDTransYRRSLT.h"
#include "records/views/YearlyResultsIds.h"
#include "tests/records/views/PerPupilScreenFixture.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/OfficeConversion.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tests {
namespace {

using namespace records::views;

// Drives the yearly results view through its own widgets on the program's frame and checks that
// its lists, its book and the class's screen settings agree. A test that depends on the starting
// layout or materials writes them to the settings before openYearly(), because the view takes its
// opening state from there. After that, the tests press buttons or change lists and read the
// results back from the view and from the same settings object. The last test follows the pages
// out to a workbook, which an office program converts to text for reading.
class YearlyResultsScreenTest : public PerPupilScreenTest {
protected:
    void SetUp() override {
        PerPupilScreenTest::SetUp();
        chooseMaths(classcontext::kYearlyResultsSelection);
    }
    CViewINDTransYRRSLT& openYearly() { return open<CViewINDTransYRRSLT>(yearly::kTemplate); }
    // Returns the entries in list order, or an empty list when the screen has no combo with this
    // id.
    QStringList items(int id) const {
        QStringList out;
        if (const auto* combo = screen->itemAs<QComboBox>(id)) {
            for (int i = 0; i < combo->count(); ++i) {
                out << combo->itemText(i);
            }
        }
        return out;
    }
    // Gives an empty string both for a missing combo and for one with nothing selected, so a test
    // expecting no choice also checks the entry count with items().
    QString shown(int id) const {
        const auto* combo = screen->itemAs<QComboBox>(id);
        return combo ? combo->currentText() : QString();
    }
    // Selects by text because an entry's index shifts as the other list's choice is taken out. The
    // selection message is then sent explicitly, and the new choice must be in place before it
    // goes. A text not in the list gives index -1, which clears the selection.
    void choose(int id, const QString& text) {
        auto* combo = screen->itemAs<QComboBox>(id);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(text));
        screen->notifyCommand(id, platform::ui::CBN_SELCHANGE);
    }
};

TEST_F(YearlyResultsScreenTest, MaterialListsExcludeEachOthersChoice) {
    classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
    values.SetNumber(classcontext::kRowYearlyLayout, 1);
    values.SetNumber(classcontext::kRowYearlyFirstMaterial, 1);   // 学習の様子
    values.SetNumber(classcontext::kRowYearlySecondMaterial, 2);  // 推移グラフ
    CViewINDTransYRRSLT& view = openYearly();
    ASSERT_NE(view.sheet(), nullptr);
    EXPECT_TRUE(checked(view, yearly::kTwoMaterialsRadio));
    EXPECT_EQ(view.materials(), records::kMaterialLearning | records::kMaterialTransition);
    EXPECT_EQ(view.sheet()->book()->orientation, reports::kPortrait);
    EXPECT_TRUE(view.itemAs<QWidget>(yearly::kOpinionEditButton)->isEnabled()) << "its editor is registered";

    choose(yearly::kSecondMaterialCombo, u"レーダーチャート"_qs);
    // Each list holds the four materials less the one chosen in the other: the first loses
    // レーダーチャート, the second 学習の様子.
    EXPECT_EQ(items(yearly::kFirstMaterialCombo),
              (QStringList{u"到達度グラフ"_qs, u"学習の様子"_qs, u"推移グラフ"_qs}));
    EXPECT_EQ(items(yearly::kSecondMaterialCombo),
              (QStringList{u"到達度グラフ"_qs, u"推移グラフ"_qs, u"レーダーチャート"_qs}));
    EXPECT_EQ(view.materials(), 0x9);
    // The setting keeps the material's place among all four, not its index in the shortened list:
    // レーダーチャート is now at index 2 of the second combo but is saved as 3.
    EXPECT_EQ(values.Number(classcontext::kRowYearlySecondMaterial), 3);
    const QStringList page = texts(*view.sheet()->book()->pageAt(0));
    EXPECT_TRUE(page.contains(u"学習の様子（観点別）"_qs));
    EXPECT_TRUE(page.contains(u"観点別到達度\nレーダーチャート"_qs));
    EXPECT_TRUE(page.contains(u"80"_qs)) << page.join(u'|').toStdString();
    saveTestPicture(view.grab().toImage(), kRecordScreenSuite, u"yearly-screen-portrait"_qs);

    ASSERT_TRUE(PressButton(view, yearly::kAllMaterialsRadio));
    EXPECT_EQ(view.materials(), records::kAllMaterials);
    EXPECT_EQ(view.sheet()->book()->orientation, reports::kLandscape);
    EXPECT_EQ(values.Number(classcontext::kRowYearlyLayout), 0);
    EXPECT_EQ(values.Number(classcontext::kRowYearlySecondMaterial), 3) << "kept for the next switch to two";
    saveTestPicture(view.grab().toImage(), kRecordScreenSuite, u"yearly-screen-landscape"_qs);
}

TEST_F(YearlyResultsScreenTest, TheLayoutPairKeepsOneChoiceItsPageAndItsSetting) {
    classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
    values.SetNumber(classcontext::kRowYearlyLayout, 0);
    CViewINDTransYRRSLT& view = openYearly();
    // Sends a real mouse click near the left edge, at mid-height, where a radio button has its
    // indicator; the middle of a wide button can fall outside the area that reacts. Events are
    // settled before the caller reads any state.
    const auto click = [&](int id) {
        auto* radio = view.itemAs<QAbstractButton>(id);
        ASSERT_NE(radio, nullptr);
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
        SettleEvents();
    };
    // Each button is clicked twice in a row: the first click changes the layout, starting from the
    // saved 0, and the second must leave the choice, page and setting as they are.
    const struct {
        int clicked;
        bool two;
        int orientation;
    } clicks[] = {
        {yearly::kTwoMaterialsRadio, true, reports::kPortrait},
        {yearly::kTwoMaterialsRadio, true, reports::kPortrait},
        {yearly::kAllMaterialsRadio, false, reports::kLandscape},
        {yearly::kAllMaterialsRadio, false, reports::kLandscape},
    };
    for (const auto& c : clicks) {
        click(c.clicked);
        EXPECT_EQ(checked(view, yearly::kTwoMaterialsRadio), c.two) << c.clicked;
        EXPECT_EQ(checked(view, yearly::kAllMaterialsRadio), !c.two) << c.clicked << ": one choice of the pair";
        EXPECT_EQ(view.sheet()->book()->orientation, c.orientation) << c.clicked;
        EXPECT_EQ(values.Number(classcontext::kRowYearlyLayout), c.two ? 1 : 0) << c.clicked;
    }
}

// Both settings name material 0. The first list keeps it, the second offers the other three with
// none selected, and the view reports a single material.
TEST_F(YearlyResultsScreenTest, EqualSavedMaterialsShowOneUntilASecondIsChosen) {
    classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
    values.SetNumber(classcontext::kRowYearlyLayout, 1);
    values.SetNumber(classcontext::kRowYearlyFirstMaterial, 0);
    values.SetNumber(classcontext::kRowYearlySecondMaterial, 0);
    CViewINDTransYRRSLT& view = openYearly();
    EXPECT_EQ(shown(yearly::kFirstMaterialCombo), u"到達度グラフ"_qs);
    EXPECT_EQ(shown(yearly::kSecondMaterialCombo), QString());
    EXPECT_EQ(items(yearly::kSecondMaterialCombo).size(), 3);
    EXPECT_EQ(view.materials(), records::kMaterialBars);
}

TEST_F(YearlyResultsScreenTest, ARangeWorkbookHoldsASheetPerPupilLeft) {
    ASSERT_FALSE(requiredTool(u"soffice"_qs).isEmpty());
    CViewINDTransYRRSLT& view = openYearly();
    ASSERT_TRUE(PressButton(view, kRangeRadio));
    typeAndLeave(kFromEdit, u"1"_qs);
    typeAndLeave(kToEdit, u"4"_qs);
    const QString workbook = testOutputFolder(kRecordScreenSuite) + u"/yearly-results.xls"_qs;
    // Removes an earlier run's workbook, so the conversion below can only read one written by this
    // press.
    QFile::remove(workbook);
    // The answer has to be ready before the button is pressed, since the press is what raises the
    // file question.
    prompts.answerFile(workbook);
    ASSERT_TRUE(PressButton(view, kWorkbookButton));
    SettleEvents();
    ASSERT_EQ(prompts.fileQuestions().size(), 1u);
    // This is the name the screen proposed, taken from the question; the workbook itself goes to
    // the path given as the answer.
    EXPECT_EQ(prompts.fileQuestions().back().fileName, u"年間成績推移表(3年1組).xls"_qs);
    QTemporaryDir out;
    const QStringList sheets = convertWithOffice(workbook, kCsvPerSheetFilter, out.path());
    // The range 1 to 4 spans four numbers but gives three sheets, as number 3 has no pupil to
    // print.
    ASSERT_EQ(sheets.size(), 3) << "pupils 1, 2 and 4";
    QStringList headings;
    for (const QString& sheet : sheets) {
        QStringList cells;
        for (const QStringList& row : readWithPythonCsv(sheet)) {
            cells += row;
        }
        for (const QString& cell : cells) {
            if (cell.startsWith(u"3年1組"_qs)) {
                headings << cell;
            }
        }
        // Only pupil 2's sheet is checked for a figure. Should that sheet be absent, this check is
        // skipped and the comparison of headings below fails instead.
        if (cells.contains(u"3年1組2番 伊藤"_qs)) {
            EXPECT_TRUE(cells.contains(u"50"_qs)) << cells.join(u'|').toStdString();
        }
    }
    // Sorted so that the comparison depends on which pupils have a sheet, not on the order in
    // which the converted files are listed.
    headings.sort();
    EXPECT_EQ(headings, (QStringList{u"3年1組1番 青木"_qs, u"3年1組2番 伊藤"_qs, u"3年1組4番 江藤"_qs}));
}

}  // namespace
}  // namespace tests
