// The portfolio as the teacher works it on the program's frame: marks typed and clicked, the sentence length, the
// publisher, a user without moral education, and a save read back from the archive.

#include "app/CMainFrame.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "controls/grid/CExGrid.h"
#include "moral/MoralEvaluations.h"
#include "moral/MoralMasters.h"
#include "moral/MoralSharedState.h"
#include "moral/screens/MoralPortfolio.h"
#include "moral/screens/MoralScreenIds.h"
#include "moral/screens/PortfolioColumns.h"
#include "platform/spreadsheet/Sheet.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "store/ClassXml.h"
#include "tests/moral/screens/MoralScreenFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"
#include "tests/support/TypeAhead.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace moral::screens {
namespace {

using namespace portfolio;

// ColorRef keeps red in the low byte, so 0x0000FF is pure red and 0x008000 a half-strength green.
// The first test expects green for a typed 3 and red for a clicked 4.
constexpr controls::ColorRef kGreen = 0x008000;
constexpr controls::ColorRef kRed = 0x0000FF;

// Holds one class in the program's frame and the portfolio opened in it. A test calls open()
// first, or builds m_class itself where the roster has to change beforehand; m_screen only points
// into the frame.
class PortfolioScreen : public testing::Test {
protected:
    void open(int publisher = 0) {
        m_class = std::make_unique<tests::MoralScreenFrame>(4, publisher);
        ASSERT_TRUE(m_class->error().isEmpty()) << m_class->error().toStdString();
        if (m_withoutMoral) {
            // Taken away before the page is opened, so the screen is built for a user who does not
            // have the subject, rather than losing it while open.
            m_class->frame().ClassContext().assignedSubjects().erase(store::classxml::kMoralSubjectCode);
        }
        m_screen = dynamic_cast<MoralPortfolio*>(m_class->open(app::kMoralPortfolio));
        ASSERT_NE(m_screen, nullptr);
    }
    void TearDown() override {
        // The pointer is dropped before the frame it points into. The answers are counted last:
        // one queued for a question that never came fails the test.
        m_screen = nullptr;
        m_class.reset();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }
    controls::CExGrid& grid() const { return m_screen->grid(); }
    // An absent text reads as "?", so it cannot pass for an unmarked cell: a check against
    // QString() holds only where the grid really gives an empty text.
    QString text(int column, int row) const { return grid().GetCellTextAt(column, row).value_or(u"?"_qs); }
    int currentColumn() const { return grid().GetCurrentCell().column ? grid().GetCurrentCell().column->index : -1; }
    void click(int column, int row) const {
        controls::GridCell* cell = grid().GetCell(column, row);
        ASSERT_NE(cell, nullptr);
        // Scrolled into view first, because the click goes to a point of the widget and the origin
        // read below moves with the scrolling. The arguments are row then column here, but column
        // then row in GetCell. The point is the cell's middle: a cell at (100, 60), 40 by 20, is
        // clicked at (120, 70).
        grid().EnsureCellVisible(row, column, 0);
        const QRect area = grid().cellRect(cell);
        QTest::mouseClick(&grid(), Qt::LeftButton, Qt::NoModifier,
                          grid().GetCellOrigin(cell) + QPoint(area.width() / 2, area.height() / 2));
    }
    // Clicks one after another, as far apart as a user's (closer ones are a double click).
    void clickAgain(int column, int row) const {
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        click(column, row);
    }
    // Makes the cell current and types the key as the keyboard sends it.
    void type(int column, int row, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        grid().SetCurrentCell(grid().GetCell(column, row), false);
        grid().setFocus();
        QTest::keyClick(&grid(), key, modifiers);
        // The screen may hold input while it works through a key; waiting for the release, at most
        // five seconds, lets the caller read the finished result.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !platform::ui::isInputHeld(m_screen); }, 5000)) << "the key is held";
    }
    void press(int id) const {
        ASSERT_TRUE(tests::PressButton(*m_screen, id)) << id;
        tests::SettleEvents();
    }

    // Declared before m_class and so destroyed after it: the prompter is there for as long as the
    // frame can ask.
    tests::ScriptedPrompter m_prompts;
    std::unique_ptr<tests::MoralScreenFrame> m_class;
    MoralPortfolio* m_screen = nullptr;
    bool m_withoutMoral = false;
};

TEST_F(PortfolioScreen, KeysAndClicksEnterMarksThatASaveWrites) {
    open();
    tests::keepPicture(*m_screen, u"portfolio"_qs);
    ASSERT_EQ(grid().GetRowCount(), 11);

    type(kMarkBIndex, 0, Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(text(kMarkBIndex, 0), u"3"_qs);
    EXPECT_EQ(grid().GetCell(kMarkBIndex, 0)->textColor, kGreen);
    EXPECT_EQ(currentColumn(), kMarkCIndex) << "the cursor moves on to C";
    EXPECT_TRUE(m_screen->changed());

    // An empty cell starts at 4 and each click takes one off; the click after 1 empties it again.
    // The five clicks give 4, 3, 2, 1 and nothing, and the sixth below starts over at 4, the value
    // the save must hold for this pupil.
    const QString cycle[] = {u"4"_qs, u"3"_qs, u"2"_qs, u"1"_qs, QString()};
    for (const QString& mark : cycle) {
        clickAgain(kMarkAIndex, 1);
        EXPECT_EQ(text(kMarkAIndex, 1), mark);
    }
    clickAgain(kMarkAIndex, 1);
    EXPECT_EQ(grid().GetCell(kMarkAIndex, 1)->textColor, kRed);

    // Pupil 3 gets a whole row: the sentence follows from the marks.
    for (const auto& [column, key] : {std::pair{kMarkAIndex, Qt::Key_4}, std::pair{kMarkBIndex, Qt::Key_3},
                                      std::pair{kMarkCIndex, Qt::Key_4}, std::pair{kMarkDIndex, Qt::Key_4}}) {
        type(column, 2, key);
    }
    grid().SetCellTextAt(kMaterialIndex, 2, u"2"_qs, std::nullopt, false, true);
    const QString shown = text(kSentenceIndex, 2);
    EXPECT_FALSE(shown.isEmpty());
    // 80 UTF-16 units is the bound on the sentence shown first. It is the short one, as the save
    // stores this very text in sentence1.
    EXPECT_LE(shown.size(), 80);

    press(kSaveButton);
    EXPECT_FALSE(m_screen->changed());
    MoralEvaluationSet stored;
    LoadMoralEvaluations(m_class->frame().ClassContext(), stored);
    const MoralTermRecords& term = stored.terms.front();
    ASSERT_EQ(term.size(), 11u);
    EXPECT_EQ(term[0].markB, 3);
    EXPECT_EQ(term[1].markA, 4);
    EXPECT_EQ(term[2].markA, 4);
    EXPECT_EQ(term[2].material, 2);
    EXPECT_EQ(term[2].sentence1, shown);
    // Records and grid rows are matched by position, so record n has to carry the number shown on
    // row n; the checks by index above rest on that.
    for (int row = 0; row < 11; ++row) {
        EXPECT_EQ(term[static_cast<size_t>(row)].attendanceNo, text(kNumberIndex, row).toInt()) << "roster order";
    }
}

// Marks typed faster than the screen takes them (each waits until the key has been seen through): every digit goes
// into the cell current at its turn, and a move typed after a digit comes after it; the save keeps them all.
TEST_F(PortfolioScreen, MarksTypedAheadEachLandInTheirOwnCell) {
    open();
    const auto typeAhead = [this](int column, int row, const std::vector<tests::Stroke>& strokes) {
        grid().SetCurrentCell(grid().GetCell(column, row), false);
        grid().setFocus();
        // The marker for the first wait: just after posting, no key has been taken yet and the
        // screen could look idle already. Only once the cursor has left this cell does the second
        // wait, for timer 15 and the hold, tell that the keys are through.
        const controls::GridCell* start = grid().currentCell();
        tests::postKeysTogether(&grid(), strokes);
        EXPECT_TRUE(QTest::qWaitFor([&] { return grid().currentCell() != start; }, 1000));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !m_screen->isTimerActive(15) && !platform::ui::isInputHeld(m_screen); }, 5000))
            << "the keys are still held";
    };
    // Each digit moves the cursor one column on before the next is taken: 3 goes to A, 4 to B and
    // 2 to C. Taken out of turn, they would overwrite one another or swap places.
    typeAhead(kMarkAIndex, 0, tests::strokesOf(u"342"_qs));
    EXPECT_EQ(QStringList({text(kMarkAIndex, 0), text(kMarkBIndex, 0), text(kMarkCIndex, 0)}),
              (QStringList{u"3"_qs, u"4"_qs, u"2"_qs}));
    // The 1 must be entered on row 3 and the arrow then lead to row 4. Were the arrow handled
    // first, the digit would land a row too low.
    typeAhead(kMarkAIndex, 3, {{Qt::Key_1, u"1"_qs}, {Qt::Key_Down, {}}});
    EXPECT_EQ(text(kMarkAIndex, 3), u"1"_qs) << "the digit before the arrow";
    EXPECT_EQ(grid().GetCurrentCell().row, 4) << "the arrow after it";
    press(kSaveButton);
    MoralEvaluationSet stored;
    LoadMoralEvaluations(m_class->frame().ClassContext(), stored);
    const MoralTermRecords& term = stored.terms.front();
    EXPECT_EQ(std::vector<int>({term[0].markA, term[0].markB, term[0].markC, term[3].markA}),
              (std::vector<int>{3, 4, 2, 1}));
}

TEST_F(PortfolioScreen, TheLengthSwitchShowsTheOtherSentenceWithoutAsking) {
    open();
    type(kMarkAIndex, 0, Qt::Key_4);
    type(kMarkBIndex, 0, Qt::Key_4);
    type(kMarkCIndex, 0, Qt::Key_4);
    const QString shortText = text(kSentenceIndex, 0);
    press(kLongSentence);
    const QString longText = text(kSentenceIndex, 0);
    EXPECT_NE(longText, shortText);
    EXPECT_FALSE(longText.isEmpty());
    // The choice goes into the class options with the switch itself, no save pressed in between,
    // and back again with the second switch.
    EXPECT_FALSE(ReadMoralClassOptions(m_class->frame().ClassContext()).shortSentence);
    press(kShortSentence);
    EXPECT_EQ(text(kSentenceIndex, 0), shortText);
    EXPECT_TRUE(ReadMoralClassOptions(m_class->frame().ClassContext()).shortSentence);
}

// A class file giving the second pupil the first one's number: marks typed on the second one's row make his own
// sentences, of both lengths, and the first one's stay as they were, on screen and as saved.
TEST_F(PortfolioScreen, MarksOfAPupilSharingANumberMakeHisOwnSentences) {
    m_class = std::make_unique<tests::MoralScreenFrame>(4, 0);
    ASSERT_TRUE(m_class->error().isEmpty()) << m_class->error().toStdString();
    classcontext::CClassRoster& roster = m_class->frame().ClassContext().roster();
    // Copies, because the roster is emptied and filled again below; the ids and the number wanted
    // from `active`, which points at the roster's pupils, are all read before Clear().
    std::vector<classcontext::_stPupilInfo> pupils(roster.AllPupils().begin(), roster.AllPupils().end());
    const std::vector<const classcontext::_stPupilInfo*>& active = roster.ActivePupils();
    ASSERT_GE(active.size(), 2u);
    const int firstId = active[0]->pupilId;
    const int secondId = active[1]->pupilId;
    for (classcontext::_stPupilInfo& p : pupils) {
        if (p.pupilId == secondId) {
            p.attendanceNo = active[0]->attendanceNo;
        }
    }
    roster.Clear();
    for (const classcontext::_stPupilInfo& p : pupils) {
        roster.AddPupil(p);
    }
    m_screen = dynamic_cast<MoralPortfolio*>(m_class->open(app::kMoralPortfolio));
    ASSERT_NE(m_screen, nullptr);
    // Looks up by pupilId, as the number now names two pupils. The index found also serves as the
    // grid row, the records standing in row order; -1 means the pupil has no record.
    const auto rowOf = [&](int pupilId) {
        const MoralTermRecords& term = m_screen->evaluations().terms.front();
        const auto found = std::find_if(term.begin(), term.end(),
                                        [pupilId](const MoralEvaluationRecord& r) { return r.pupilId == pupilId; });
        return found == term.end() ? -1 : static_cast<int>(found - term.begin());
    };
    const int first = rowOf(firstId);
    const int second = rowOf(secondId);
    ASSERT_NE(first, -1);
    ASSERT_NE(second, -1);
    ASSERT_NE(first, second);
    const MoralEvaluationRecord firstBefore = m_screen->evaluations().terms.front()[static_cast<size_t>(first)];

    type(kMarkAIndex, second, Qt::Key_4);
    type(kMarkBIndex, second, Qt::Key_4);
    type(kMarkCIndex, second, Qt::Key_4);
    EXPECT_FALSE(text(kSentenceIndex, second).isEmpty()) << "his sentence shown on his row";
    // Run once on the screen's own records and once on those loaded after the save, so a mix-up in
    // either shows under its label. The grid shows one sentence at a time, but both lengths must
    // have been made.
    const auto check = [&](const MoralTermRecords& term, const char* where) {
        SCOPED_TRACE(where);
        const MoralEvaluationRecord& his = term[static_cast<size_t>(second)];
        EXPECT_EQ(his.pupilId, secondId);
        EXPECT_FALSE(his.sentence1.isEmpty()) << "his short sentence";
        EXPECT_FALSE(his.sentence2.isEmpty()) << "his long sentence";
        const MoralEvaluationRecord& other = term[static_cast<size_t>(first)];
        EXPECT_EQ(other.pupilId, firstId);
        EXPECT_EQ(other.sentence1, firstBefore.sentence1);
        EXPECT_EQ(other.sentence2, firstBefore.sentence2);
        EXPECT_EQ(std::vector<int>({other.markA, other.markB, other.markC}),
                  std::vector<int>({firstBefore.markA, firstBefore.markB, firstBefore.markC}));
    };
    check(m_screen->evaluations().terms.front(), "on screen");
    press(kSaveButton);
    MoralEvaluationSet stored;
    LoadMoralEvaluations(m_class->frame().ClassContext(), stored);
    check(stored.terms.front(), "saved");
}

TEST_F(PortfolioScreen, APublisherChangeAsksAndCancelKeepsEverything) {
    open();
    auto* combo = m_screen->itemAs<QComboBox>(portfolio::kPublisherCombo);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->currentIndex(), 0);
    classcontext::CClassContext& context = m_class->frame().ClassContext();

    // The answer is queued before the key, as the question comes up while the key is being
    // handled. Cancel must put the combo back to 0 and leave the stored publisher at 0.
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    QTest::keyClick(combo, Qt::Key_Down);
    tests::SettleEvents();
    EXPECT_EQ(m_prompts.messages().back().caption, u"変更確認"_qs);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(context.screen().values.Number(classcontext::kRowMoralTextbook), 0);

    // The same key answered OK: now the combo and the stored publisher both go to 1 without a
    // save, and the screen has nothing left to save.
    m_prompts.answerMessage(platform::ui::IDOK);
    QTest::keyClick(combo, Qt::Key_Down);
    tests::SettleEvents();
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(context.screen().values.Number(classcontext::kRowMoralTextbook), 1);
    EXPECT_TRUE(m_class->frame().MoralState().lessonRecheckFlags().IsSet(2));
    EXPECT_FALSE(m_screen->changed());
}

// A mark left by "No" on a term change, a mark saved by "Yes", a 取消 cancelled and one confirmed: the archive holds
// what the teacher saved and nothing else, in the term it was entered in.
TEST_F(PortfolioScreen, DiscardSwitchAndResetWriteOnlyWhatWasSaved) {
    open();
    classcontext::CClassContext& context = m_class->frame().ClassContext();
    // Loads afresh at each call and so gives what is stored at that moment; `before` keeps the
    // starting point, against which untouched marks are compared.
    const auto stored = [&] {
        MoralEvaluationSet set;
        LoadMoralEvaluations(context, set);
        return set;
    };
    const MoralEvaluationSet before = stored();
    ASSERT_GE(before.terms.size(), 2u);
    auto* terms = m_screen->itemAs<QComboBox>(portfolio::kTermCombo);
    ASSERT_NE(terms, nullptr);
    // Setting the index in code is followed by the selection notice sent by hand, which tells the
    // screen of the new term. With a typed mark pending the screen asks first, so the answer has
    // to be queued before this call.
    const auto chooseTerm = [&](int index) {
        terms->setCurrentIndex(index);
        m_screen->notifyCommand(portfolio::kTermCombo, platform::ui::CBN_SELCHANGE);
        tests::SettleEvents();
    };
    const auto markA = [](const MoralEvaluationSet& set, size_t term, size_t row) {
        return set.terms[term][row].markA;
    };

    // Switch, answering No: nothing is written, then or by the next save.
    type(kMarkAIndex, 0, Qt::Key_3);
    m_prompts.answerMessage(platform::ui::IDNO);
    chooseTerm(1);
    EXPECT_EQ(m_prompts.messages().back().caption, u"保存確認"_qs);
    EXPECT_EQ(context.screen().currentTermPosition(), 1);
    EXPECT_EQ(text(kMarkAIndex, 0), QString()) << "the second term's own marks";
    // Saving with the second term shown would bring out a discarded 3 that was still held, whether
    // it went to term 0, where it was typed, or to the term now open.
    press(kSaveButton);
    EXPECT_EQ(markA(stored(), 0, 0), markA(before, 0, 0));
    EXPECT_EQ(markA(stored(), 1, 0), markA(before, 1, 0));

    // Switch back and answer Yes: the mark goes into the term it was typed in.
    chooseTerm(0);
    EXPECT_EQ(text(kMarkAIndex, 0), QString()) << "the discarded mark is gone";
    type(kMarkAIndex, 1, Qt::Key_2);
    m_prompts.answerMessage(platform::ui::IDYES);
    chooseTerm(1);
    EXPECT_EQ(markA(stored(), 0, 1), 2);
    EXPECT_EQ(markA(stored(), 1, 1), markA(before, 1, 1));

    // 取消 answered Cancel keeps the typed mark, which the save then writes.
    type(kMarkAIndex, 0, Qt::Key_4);
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    press(kCancelButton);
    EXPECT_EQ(text(kMarkAIndex, 0), u"4"_qs);
    EXPECT_TRUE(m_screen->changed());
    press(kSaveButton);
    EXPECT_EQ(markA(stored(), 1, 0), 4);

    // 取消 answered OK shows the saved mark again; a save after it writes nothing new.
    type(kMarkAIndex, 0, Qt::Key_1);
    m_prompts.answerMessage(platform::ui::IDOK);
    press(kCancelButton);
    // Back to the 4 saved a moment ago, not to the empty cell the term began with.
    EXPECT_EQ(text(kMarkAIndex, 0), u"4"_qs);
    EXPECT_FALSE(m_screen->changed());
    press(kSaveButton);
    const MoralEvaluationSet after = stored();
    EXPECT_EQ(markA(after, 1, 0), 4);
    EXPECT_EQ(markA(after, 0, 0), markA(before, 0, 0));
    EXPECT_EQ(markA(after, 0, 1), 2);
}

TEST_F(PortfolioScreen, AUserWithoutMoralEducationOnlyLooks) {
    m_withoutMoral = true;
    open();
    // Whatever writes is off, down to the sentence length, which is kept with the class; printing,
    // the workbook and the materials list stay on.
    for (const int id : {kSaveButton, kCancelButton, kEditSentences, kShortSentence, portfolio::kPublisherCombo}) {
        EXPECT_FALSE(m_screen->item(id)->isEnabled()) << id;
    }
    for (const int id : {kPrint, kWorkbook, kShowMaterials}) {
        EXPECT_TRUE(m_screen->item(id)->isEnabled()) << id;
    }
    // Disabled buttons do not cover the grid, so a key and a click are sent to it as well; both
    // marks must stay empty and the screen unchanged.
    type(kMarkAIndex, 0, Qt::Key_4);
    click(kMarkBIndex, 0);
    EXPECT_EQ(text(kMarkAIndex, 0), QString());
    EXPECT_EQ(text(kMarkBIndex, 0), QString());
    EXPECT_FALSE(m_screen->changed());
}

// A term nobody has marked yet still gives the sheet: it tells how to mark and lists the class, a form the teacher
// fills in by hand in the lesson and types in afterwards.
TEST_F(PortfolioScreen, ATermWithoutMarksGivesTheFormToFillIn) {
    open();
    ASSERT_GT(grid().GetRowCount(), 0);
    EXPECT_EQ(text(kMarkAIndex, 0), QString()) << "a class nobody has marked";
    EXPECT_TRUE(m_screen->item(kPrint)->isEnabled());
    const QString xlsx = tests::testOutputFolder(u"moral_screens"_qs) + u"/portfolio-unmarked.xlsx"_qs;
    QFile::remove(xlsx);
    m_prompts.answerFile(xlsx);
    press(kWorkbook);
    QFile file(xlsx);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no workbook written";
    const auto book = platform::spreadsheet::readXlsx(file.readAll());
    ASSERT_TRUE(book && book->sheetCount() == 1);
    const platform::spreadsheet::Sheet& sheet = book->sheet(0);
    // Brings a sheet cell to the text the grid would show: a missing cell is empty and a number is
    // written out, so a 7 stored as a number equals "7" on the grid.
    const auto cellText = [&](int row, int column) {
        const platform::spreadsheet::Cell* cell = sheet.find(row, column);
        return !cell                                                     ? QString()
               : cell->kind == platform::spreadsheet::Cell::Kind::Number ? QString::number(cell->number)
                                                                         : cell->text;
    };
    EXPECT_TRUE(cellText(4, 1).startsWith(u"A～Dには１～４の評価を入力"_qs)) << cellText(4, 1).toStdString();
    for (int row = 0; row < grid().GetRowCount(); ++row) {
        SCOPED_TRACE(row);
        // The pupils start at sheet row 6, in grid order: grid row 2 is sheet row 8. Columns 3 to
        // 7 are the ones left blank for the teacher.
        EXPECT_EQ(cellText(6 + row, 1), text(kNumberIndex, row));
        EXPECT_EQ(cellText(6 + row, 2), text(kNameIndex, row));
        EXPECT_FALSE(text(kNameIndex, row).isEmpty());
        for (const int column : {3, 4, 5, 6, 7}) {
            EXPECT_EQ(cellText(6 + row, column), QString()) << column;
        }
    }
}

}  // namespace
}  // namespace moral::screens
