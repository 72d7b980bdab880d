// The boilerplate picker over the opinion list on the program's frame: items and sentences of a category, the
// slots kept while the teacher moves between categories and cleared by the next showing, removing a pick, the
// paste into the list, and the category's workbook read back by LibreOffice.

#include "support/BoilerplateMasters.h"
#include "support/screens/CSclSupOpinion.h"
#include "support/screens/CSclSupOpinionBoilerplate.h"
#include "support/screens/SupportScreenIds.h"
#include "support/screens/SupportScreenTexts.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/schoolsupport/SupportScreenFrame.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app/CMainFrame.h"
#include "platform/paint/BrushSlots.h"
#include "tests/support/ProgramIcon.h"

#include <gtest/gtest.h>

namespace support::screens {
namespace {

using namespace boilerplate;

// Each test starts with the opinion list open and the picker showing above it. The helpers drive
// the picker through button presses and mouse clicks, then let pending events run, so that the
// checks see the settled state.
class BoilerplatePicker : public testing::Test {
protected:
    // The steps depend on each other: the frame opens the list, and the list has a picker to hand
    // out once its button was pressed. A failed assertion here makes the test body be skipped, but
    // TearDown still runs.
    void SetUp() override {
        m_class = std::make_unique<tests::SupportScreenFrame>();
        ASSERT_TRUE(m_class->error().isEmpty()) << m_class->error().toStdString();
        m_list = m_class->openOpinionList();
        ASSERT_NE(m_list, nullptr);
        ASSERT_TRUE(tests::PressButton(*m_list, opinion::kBoilerplateButton));
        tests::SettleEvents();
        m_picker = m_list->picker();
        ASSERT_NE(m_picker, nullptr);
        ASSERT_TRUE(m_picker->isVisible());
    }
    // The plain pointers are dropped before the frame that they came from is destroyed. The
    // prompts are checked last, so a queued answer that no dialog asked for fails the test.
    void TearDown() override {
        m_picker = nullptr;
        m_list = nullptr;
        m_class.reset();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }
    // A failed assertion leaves only this helper and not the calling test, so the button's id is
    // put in the message to tell which press failed.
    void press(int id) const {
        ASSERT_TRUE(tests::PressButton(*m_picker, id)) << id;
        tests::SettleEvents();
    }
    // Works through the list's current row, as a selection by the user would. Qt signals no change
    // when the row is already current.
    void chooseItem(int row) const {
        m_picker->itemAs<QListWidget>(boilerplate::kItemList)->setCurrentRow(row);
        tests::SettleEvents();
    }
    // The cell is scrolled into view first, because the click is sent to the centre of its
    // rectangle and would miss a cell outside the visible area.
    static void click(controls::CExGrid& grid, const QString& column, int row) {
        grid.EnsureCellVisibleByName(column, row);
        controls::GridCell* cell = grid.GetCell(column, row);
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, grid.cellRect(cell).center());
        tests::SettleEvents();
    }
    // The row counts within the sentences of the item chosen last, so chooseItem has to come
    // first.
    void pick(int row) const { click(m_picker->sentenceGrid(), QString::fromUtf16(kSentenceColumn), row); }
    // Reads the codes from the grid on screen, not from the picker's model. An empty or absent
    // cell turns into 0, so {1002, 0, 0} means one pick and two free slots.
    std::vector<int> shownSlots() const {
        std::vector<int> codes;
        for (int row = 0; row < 3; ++row) {
            codes.push_back(m_picker->selectedGrid()
                                .GetCellText(QString::fromUtf16(kSelectedCodeColumn), row)
                                .value_or(QString())
                                .toInt());
        }
        return codes;
    }

    // Declared before the frame, so it exists before any screen can ask a question and outlives
    // them all.
    tests::ScriptedPrompter m_prompts;
    std::unique_ptr<tests::SupportScreenFrame> m_class;
    CSclSupOpinion* m_list = nullptr;
    CSclSupOpinionBoilerplate* m_picker = nullptr;
};

TEST_F(BoilerplatePicker, PicksAreKeptPerCategoryRemovedInOrderAndClearedByTheNextShowing) {
    EXPECT_EQ(m_picker->category(), kSubjectLearning);
    EXPECT_EQ(m_picker->itemAs<QListWidget>(boilerplate::kItemList)->count(), 4);
    EXPECT_FALSE(m_picker->item(boilerplate::kPasteButton)->isEnabled());
    chooseItem(0);
    // Item 0 is viewpoint 102 with 1001 and 1002; its third sentence, 1003, is flagged for grade 3
    // only.
    EXPECT_EQ(m_picker->sentenceGrid().GetRowCount(), 2);
    pick(0);
    // A second pick from the same item replaces 1001 in its slot and takes no further one.
    pick(1);
    EXPECT_EQ(shownSlots(), (std::vector<int>{1002, 0, 0})) << "one sentence per item";
    chooseItem(2);
    // Row 1 is 3001, since 3002 stands before it in the document.
    pick(1);
    chooseItem(3);
    pick(0);
    EXPECT_EQ(shownSlots(), (std::vector<int>{1002, 3001, 9901}));
    chooseItem(1);
    // The answer must be queued before the click, because the message appears while the click is
    // being handled. A fourth item finds all three slots taken, so its sentence is refused and the
    // picks stay as they were.
    m_prompts.answerMessage();
    pick(0);
    EXPECT_EQ(m_prompts.messages().back().text, QString::fromUtf16(kTooManyItems));
    EXPECT_EQ(shownSlots(), (std::vector<int>{1002, 3001, 9901}));
    // The three picks stand whole in their grid, which has no scroll bar to reach a cut one.
    const controls::CExGrid& picks = m_picker->selectedGrid();
    EXPECT_LT(picks.contentSize().height(), picks.clientRect().height())
        << "content " << picks.contentSize().height() << " px, grid " << picks.clientRect().height() << " px";
    tests::keepSupportPicture(*m_picker, u"picker"_qs);

    // A sentence already picked is the current row when its item is shown again.
    chooseItem(0);
    // Row 1 is 1002, the pick that replaced 1001.
    EXPECT_EQ(m_picker->sentenceGrid().GetCurrentCell().row, 1);

    press(boilerplate::kCategoryButtons[kSpecialActivities]);
    EXPECT_EQ(shownSlots(), (std::vector<int>{0, 0, 0}));
    chooseItem(1);
    // This pick is never pasted or removed; it is there so that the end of the test can see
    // another category being cleared too.
    pick(0);
    press(boilerplate::kCategoryButtons[kSubjectLearning]);
    EXPECT_EQ(shownSlots(), (std::vector<int>{1002, 3001, 9901})) << "switching keeps each category's picks";

    // Removal acts on the slot clicked here. The later picks move up, so {1002, 3001, 9901}
    // becomes {3001, 9901, 0} with no gap.
    click(m_picker->selectedGrid(), QString::fromUtf16(kSelectedSentenceColumn), 0);
    press(boilerplate::kRemoveButton);
    EXPECT_EQ(shownSlots(), (std::vector<int>{3001, 9901, 0}));

    // The same button hides the open picker and shows it again. It is the same object throughout,
    // so m_picker stays valid.
    ASSERT_TRUE(tests::PressButton(*m_list, opinion::kBoilerplateButton));
    EXPECT_FALSE(m_picker->isVisible());
    ASSERT_TRUE(tests::PressButton(*m_list, opinion::kBoilerplateButton));
    tests::SettleEvents();
    EXPECT_EQ(shownSlots(), (std::vector<int>{0, 0, 0}));
    // The slots on screen show just one category, so the other one is checked through the
    // selection itself.
    EXPECT_TRUE(m_picker->selection().Occupied(kSpecialActivities).empty());
}

TEST_F(BoilerplatePicker, PasteAppendsThePicksToTheListsCurrentOpinion) {
    chooseItem(0);
    pick(0);
    chooseItem(2);
    // Row 0 of this item is 3002, the sentence with a line break inside.
    pick(0);
    const QString opinion = QString::fromUtf16(kOpinionColumn);
    // Makes row 1 of the list the paste target; the picker has no say in which row that is.
    m_list->grid().SetCellSelection(opinion, 1, 1, true);
    press(boilerplate::kPasteButton);
    // The sentences are joined by "\r\n", and the lone "\n" inside 3002 comes out as "\r\n" as
    // well, so the cell holds one kind of line break.
    EXPECT_EQ(m_list->grid().GetCellText(opinion, 1), u"進んで発言しました。\r\n計算が確かです。\r\n図もかけます。"_qs);
    // The codes follow the order of the picks, and the unused places of the five are 0.
    EXPECT_EQ(m_list->codes().CurrentCodes(1), (reports::OpinionCodeList{1001, 3002, 0, 0, 0}));
    EXPECT_TRUE(m_list->IsEdited());
    EXPECT_TRUE(m_picker->isVisible()) << "the picker stays open with its picks";
    EXPECT_EQ(shownSlots(), (std::vector<int>{1001, 3002, 0}));
    press(boilerplate::kCloseButton);
    EXPECT_FALSE(m_picker->isVisible());
}

TEST_F(BoilerplatePicker, TheCategorysWorkbookListsItsSentencesInOrder) {
    press(boilerplate::kCategoryButtons[kOtherActivities]);
    QTemporaryDir files;
    const QString path = files.filePath(u"other.xls"_qs);
    // The file question is answered in advance, as it comes up while the button press is being
    // handled.
    m_prompts.answerFile(path);
    press(boilerplate::kWorkbookButton);
    EXPECT_EQ(m_prompts.fileQuestions().back().fileName, u"その他の活動文例集_4年"_qs);
    ASSERT_TRUE(QFile::exists(path));
    const QStringList sheets = tests::convertWithOffice(path, tests::kCsvPerSheetFilter, files.filePath(u"csv"_qs));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets.front().contains(u"その他の活動"_qs)) << sheets.front().toStdString();
    const std::vector<QStringList> rows = tests::readWithPythonCsv(sheets.front());
    // Five rows are a title, a second row left unchecked here, the headings and the two sentences.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].value(0), u"所見文一覧"_qs);
    // The first heading contains a comma, so the file needs a real CSV reader; splitting at commas
    // would break this row in two places.
    EXPECT_EQ(rows[2], (QStringList{u"所見No,"_qs, u"項目名"_qs, u"所見文"_qs}));
    // Both rows carry code 7401, so their order cannot come from the code and has to be that of
    // the document.
    EXPECT_EQ(rows[3], (QStringList{u"7401"_qs, u"地域の活動"_qs, u"地域の清掃に参加しました。"_qs}));
    EXPECT_EQ(rows[4], (QStringList{u"7401"_qs, u"地域の活動"_qs, u"地域の祭りに参加しました。"_qs}));
}

// The printed workbook of a long category: a hundred sentences and more run over several pages, and every page,
// in either format, starts with the column headings and shows its number of the whole.
TEST(BoilerplateWorkbookPrint, EveryPrintedPageRepeatsTheHeadingsAndShowsItsNumber) {
    tests::SupportClassOptions options;
    // The small set of the fixture has only six grade 4 sentences in this category, too few for
    // the page count required below.
    options.shippedMasters = true;
    tests::SupportScreenFrame frame(options);
    ASSERT_TRUE(frame.error().isEmpty()) << frame.error().toStdString();
    CSclSupOpinion* list = frame.openOpinionList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(tests::PressButton(*list, opinion::kBoilerplateButton));
    tests::SettleEvents();
    CSclSupOpinionBoilerplate* picker = list->picker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(tests::PressButton(*picker, boilerplate::kCategoryButtons[kSubjectLearning]));
    tests::SettleEvents();
    // Only the path's extension differs between the two rounds. Each has its own prompter and
    // folder, so no answer or file carries over to the next format.
    for (const QString& suffix : {u"xlsx"_qs, u"xls"_qs}) {
        SCOPED_TRACE(suffix.toStdString());
        tests::ScriptedPrompter prompts;
        QTemporaryDir files;
        const QString path = files.filePath(u"subjects."_qs + suffix);
        prompts.answerFile(path);
        ASSERT_TRUE(tests::PressButton(*picker, boilerplate::kWorkbookButton));
        tests::SettleEvents();
        ASSERT_TRUE(QFile::exists(path));
        const QStringList pdfs = tests::convertWithOffice(path, u"pdf"_qs, files.filePath(u"pdf"_qs));
        ASSERT_EQ(pdfs.size(), 1);
        QProcess text;
        // The option -layout keeps the text of one printed row on one line, and the final "-"
        // sends the result to standard output instead of a file.
        text.start(tests::requiredTool(u"pdftotext"_qs), {u"-layout"_qs, pdfs.front(), u"-"_qs});
        ASSERT_TRUE(text.waitForFinished());
        QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f');
        // The tool ends each page with a form feed, so splitting leaves an empty piece after the
        // last one. Three pages would give four pieces, and every "of the whole" number would then
        // be expected one too high.
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
            pages.removeLast();
        }
        ASSERT_GT(pages.size(), 2) << "the category fills several pages";
        const QString count = QString::number(pages.size());
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList lines = pages[p].split(u'\n', Qt::SkipEmptyParts);
            QStringList shown;
            for (const QString& line : lines) {
                // Lines of nothing but spaces survive the split above; dropping them lets the
                // first and last entries of shown stand for the page's top and bottom text.
                if (!line.trimmed().isEmpty()) {
                    shown << line.trimmed();
                }
            }
            ASSERT_FALSE(shown.isEmpty()) << p;
            // The heading row stands above the first record: 所見No and 項目名 on the left pages, 所見文 on the right.
            const int heading = static_cast<int>(
                std::find_if(shown.begin(), shown.end(),
                             [](const QString& line) { return line.contains(u"所見No,"_qs) || line == u"所見文"_qs; }) -
                shown.begin());
            EXPECT_LT(heading, 4) << "page " << p + 1 << ":\n" << pages[p].toStdString();
            const QString number = QString::number(p + 1) + u"/"_qs + count + u"ページ"_qs;
            // Spaces are removed first, because the layout output may put some between the parts
            // of the number. On page 2 of 5 the last line must then contain "2/5ページ".
            EXPECT_TRUE(shown.back().remove(u' ').contains(number))
                << "page " << p + 1 << " ends with " << shown.back().toStdString();
        }
    }
}

// The picker is a window of the program: its background and its item list take the frame's dialog brush, and it
// carries the program's icon.
TEST_F(BoilerplatePicker, PaintsTheFramesBrushAndCarriesTheProgramIcon) {
    const QColor brush = m_class->frame().GetBrush(platform::paint::kDialogBackgroundBrush)->color();
    const QImage shown = m_picker->grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), brush);
    auto* items = m_picker->itemAs<QListWidget>(kItemList);
    ASSERT_NE(items, nullptr);
    // The viewport is grabbed rather than the list, which keeps the list's border out of the
    // picture. The pixel near the lower right corner lies on bare background only while the items
    // do not fill the list.
    const QImage list = items->viewport()->grab().toImage();
    EXPECT_EQ(list.pixelColor(list.width() - 2, list.height() - 2), brush) << "below the last item";
    EXPECT_TRUE(tests::CarriesProgramIcon(m_class->frame(), *m_picker));
}

}  // namespace
}  // namespace support::screens
