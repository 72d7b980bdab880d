// The pupil opinion list as the teacher works it on the program's frame: both display modes, typing and pasting
// with the edited state, the term change, the administrator's view, the save read back from "class.xml", a save
// that fails, and the import of a workbook.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "controls/grid/GridConstants.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/DrawnTexts.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "support/BoilerplateSelection.h"
#include "support/OpinionWorkbookImport.h"
#include "support/PupilOpinions.h"
#include "support/screens/CSclSupOpinion.h"
#include "support/screens/SupportScreenIds.h"
#include "support/screens/SupportScreenTexts.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/schoolsupport/SupportScreenFrame.h"
#include "tests/support/ClassTables.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace support::screens {
namespace {

using namespace opinion;

// Works the opinion list with keys, clicks and scripted dialog answers, then checks the grid, the
// edited state, the sentence codes and the rows stored in the class archive. The fixture holds the
// frame, and open() must have run before a test touches the screen. An answer has to be queued
// before the action that raises its dialog, and one left over fails the test at the end. Typed,
// pasted and imported opinions stay in the screen until a save takes them to the archive, from
// where storedRow() reads them afresh.
const QString kOpinion = QString::fromUtf16(kOpinionColumn);

class OpinionListScreen : public testing::Test {
protected:
    // The options read as pupils, terms and administrator. The defaults give six pupils and three
    // terms, from which the 6 and 18 rows expected below follow.
    void open(const tests::SupportClassOptions& options = {}) {
        m_class = std::make_unique<tests::SupportScreenFrame>(options);
        ASSERT_TRUE(m_class->error().isEmpty()) << m_class->error().toStdString();
        m_screen = m_class->openOpinionList();
        ASSERT_NE(m_screen, nullptr);
    }
    // The pointer is cleared before the frame goes, so it never dangles. The answers are checked
    // last, when a dialog raised while the frame closes has had its chance to use one.
    void TearDown() override {
        m_screen = nullptr;
        m_class.reset();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }
    void press(int id) const {
        ASSERT_TRUE(tests::PressButton(*m_screen, id)) << id;
        // Lets the events the press has queued run, so the caller checks the finished state.
        tests::SettleEvents();
    }
    // Takes the way of a real keyboard: select the cell, activate the window so that the grid can
    // have the focus, type, and leave with Tab. Leaving the cell ends the edit, so the text is in
    // the grid when the caller looks.
    void typeInto(int row, const QString& text) const {
        controls::CExGrid& grid = m_screen->grid();
        grid.SetCellSelection(kOpinion, row, 1, true);
        QApplication::setActiveWindow(&m_class->frame());
        grid.setFocus();
        gridtests::typeText(text);
        gridtests::pressKey(Qt::Key_Tab);
        tests::SettleEvents();
    }
    void select(int row) const { m_screen->grid().SetCellSelection(kOpinion, row, 1, true); }
    // A row without a cell text gives "?", so a wrong row cannot pass for an empty opinion.
    QString cell(int row) const { return m_screen->grid().GetCellText(kOpinion, row).value_or(u"?"_qs); }
    // The first two fields of a slot both get the code, so that a test names each sentence by a
    // single number.
    static std::vector<BoilerplateSlot> sentences(std::initializer_list<std::pair<int, QString>> picked) {
        std::vector<BoilerplateSlot> out;
        for (const auto& [code, text] : picked) {
            out.push_back({code, code, text});
        }
        return out;
    }
    // The pupil's row of 児童所見 of the term as the archive holds it: the text and the five codes.
    QStringList storedRow(int term, int pupilId) const {
        platform::xml::NodeList nodes;
        const QString path =
            u"/クラス/T_児童所見/R_児童所見[@期コード=\"%1\"][@児童管理番号=\"%2\"]"_qs.arg(term).arg(pupilId);
        // Drops the copy held in memory first, so that the load shows what the save wrote to the
        // archive.
        store::MyXmlRWApp::ReleaseXML(m_class->archive(), store::classxml::kDocument);
        EXPECT_TRUE(store::MyXmlRWApp::LoadXML(m_class->archive(), store::classxml::kDocument, path, true, nodes));
        QStringList texts;
        // Anything but exactly one match leaves the list empty. Tests use isEmpty() to tell "no
        // row" from a row whose opinion is empty.
        if (nodes.length() == 1) {
            for (const platform::xml::Node& child : nodes.item(0).children()) {
                // Other nodes, such as white space between the elements, would shift the positions
                // the tests rely on.
                if (child.isElement()) {
                    texts << child.text();
                }
            }
        }
        // The XML layer reads a stored CR LF as LF; the list shows it with CR LF again.
        if (!texts.isEmpty()) {
            texts[2] = StoredOpinionText(texts.value(2));
        }
        // Cuts off the two leading elements, so the opinion is at index 0 and the codes at 1 to 5.
        // The line break above is mended at index 2 because it happens before this cut. An empty
        // list stays empty.
        return texts.mid(2);
    }

    void pasteTwoLinesOnTheFirstPupil(int mode);

    // Declared before m_class and so destroyed after it.
    tests::ScriptedPrompter m_prompts;
    std::unique_ptr<tests::SupportScreenFrame> m_class;
    // Comes from the frame and is not deleted here. Opening the list again calls for a new
    // pointer.
    CSclSupOpinion* m_screen = nullptr;
};

TEST_F(OpinionListScreen, AllTermsModeGreysTheOtherTermsAndKeepsTheCurrentPupil) {
    open();
    tests::keepSupportPicture(*m_screen, u"opinion_list"_qs);
    controls::CExGrid& grid = m_screen->grid();
    EXPECT_EQ(grid.GetRowCount(), 6);
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_FALSE(m_screen->item(opinion::kTermHeading)->isVisible());
    select(2);
    QTest::mouseClick(m_screen->item(opinion::kAllTerms), Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
    tests::SettleEvents();
    tests::keepSupportPicture(*m_screen, u"opinion_list_all_terms"_qs);
    EXPECT_EQ(m_screen->displayMode(), CSclSupBase::kAllTermsMode);
    EXPECT_EQ(grid.GetRowCount(), 18);
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_TRUE(m_screen->item(opinion::kTermHeading)->isVisible());
    // Each pupil takes three rows, so index 2 starts at 2 * 3 = 6, and rows 7 and 8 are his other
    // terms. Only the row of the current term, the first, stays open for typing.
    EXPECT_EQ(grid.GetCurrentCell().row, 6) << "pupil 2's first-term row";
    EXPECT_EQ(grid.GetCellText(QString::fromUtf16(kTermColumn), 7), u"２"_qs);
    EXPECT_FALSE(grid.GetCell(kOpinion, 6)->hasFlag(controls::kCellLocked));
    EXPECT_TRUE(grid.GetCell(kOpinion, 7)->hasFlag(controls::kCellLocked));
    EXPECT_TRUE(grid.GetCell(kOpinion, 8)->hasFlag(controls::kCellLocked));
    EXPECT_EQ(m_class->frame().ClassContext().screen().values.Number(196), 1) << "the mode is remembered";

    // Pasting into another term's row is refused.
    select(7);
    m_prompts.answerMessage();
    EXPECT_EQ(m_screen->PasteSentences(sentences({{1001, u"文"_qs}})), 0);
    EXPECT_EQ(m_prompts.messages().back().text, QString::fromUtf16(kPasteWrongTerm));

    // Leaves from a row of another term on purpose: 7 / 3 = 2 must still lead back to pupil 2 in
    // the short list.
    select(7);
    QTest::mouseClick(m_screen->item(opinion::kThisTerm), Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
    tests::SettleEvents();
    EXPECT_EQ(grid.GetRowCount(), 6);
    EXPECT_EQ(grid.GetCurrentCell().row, 2);
}

// In the all-terms view a pupil's number and name stand merged over his term rows: ↓ and Enter from a name go on
// to the next pupil's, ↑ comes back.
TEST_F(OpinionListScreen, DownAndEnterFromAPupilsNameInTheAllTermsViewGoToTheNextPupil) {
    open();
    QTest::mouseClick(m_screen->item(opinion::kAllTerms), Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
    tests::SettleEvents();
    controls::CExGrid& grid = m_screen->grid();
    ASSERT_EQ(grid.GetRowCount(), 18);
    QApplication::setActiveWindow(&m_class->frame());
    // The column comes first in GetCell: column 1, row 0. The click lands a few pixels inside the
    // cell's corner.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, grid.GetCellOrigin(grid.GetCell(1, 0)) + QPoint(5, 5));
    ASSERT_EQ(grid.GetCurrentCell().row, 0);
    // A merged name covers three rows, so each key moves by three: 0, 3, 6, 9 and back to 6. A
    // step of one row would stay on the same pupil.
    const std::pair<Qt::Key, int> moves[] = {
        {Qt::Key_Down, 3}, {Qt::Key_Return, 6}, {Qt::Key_Return, 9}, {Qt::Key_Up, 6}};
    for (const auto& [key, row] : moves) {
        QTest::keyClick(&grid, key);
        EXPECT_EQ(grid.GetCurrentCell().row, row) << key;
        EXPECT_EQ(grid.GetCurrentCell().column->index, 1);
    }
}

TEST_F(OpinionListScreen, TypingBackTheLoadedTextClearsTheEditedStateUnlessCodesChanged) {
    open();
    typeInto(0, u"よくがんばりました"_qs);
    EXPECT_EQ(cell(0), u"よくがんばりました"_qs);
    EXPECT_TRUE(m_screen->IsEdited());
    // The pupil had no opinion when the list was loaded, so an empty text is the loaded state.
    m_screen->grid().SetCellText(kOpinion, 0, QString(), false, true);
    EXPECT_FALSE(m_screen->IsEdited()) << "the loaded text again";

    select(1);
    EXPECT_EQ(m_screen->PasteSentences(sentences({{1001, u"一つ目。"_qs}})), 1);
    EXPECT_TRUE(m_screen->IsEdited());
    // The text is back to what was loaded, but code 1001 is still held for the pupil. The edited
    // state therefore has to compare the codes as well as the text.
    m_screen->grid().SetCellText(kOpinion, 1, QString(), false, true);
    EXPECT_TRUE(m_screen->IsEdited()) << "the pasted code stays";
}

TEST_F(OpinionListScreen, PastedSentencesAreJoinedWithCrLfUpToTheLimitAndTheirCodesFollow) {
    open();
    select(0);
    // The result is the number of sentences taken. Codes fill the five places from the front, and
    // 0 marks a free one.
    EXPECT_EQ(m_screen->PasteSentences(sentences({{11, u"一"_qs}, {12, u"二"_qs}, {13, u"三"_qs}})), 3);
    EXPECT_EQ(cell(0), u"一\r\n二\r\n三"_qs);
    EXPECT_EQ(m_screen->codes().CurrentCodes(0), (reports::OpinionCodeList{11, 12, 13, 0, 0}));
    // A code pasted again moves to the end.
    m_screen->PasteSentences(sentences({{11, u"四"_qs}}));
    // 11 gives up its first place, 12 and 13 move up, and 11 follows them, so a code is never held
    // twice.
    EXPECT_EQ(m_screen->codes().CurrentCodes(0), (reports::OpinionCodeList{12, 13, 11, 0, 0}));

    // 398 + 2 fits exactly; the second sentence would pass 400.
    select(1);
    // The first text is three short of the limit: CR LF takes two and い the last one. うう would
    // need another break and two more characters, so it is left out with its code, while the
    // sentences before it stay.
    const QString first(kOpinionLength - 3, u'あ');
    m_prompts.answerMessage();
    m_screen->PasteSentences(sentences({{21, first}, {22, u"い"_qs}, {23, u"うう"_qs}}));
    EXPECT_EQ(m_prompts.messages().back().text, QString::fromUtf16(kPasteTooLong));
    EXPECT_EQ(cell(1), first + u"\r\nい"_qs);
    EXPECT_EQ(cell(1).size(), kOpinionLength);
    EXPECT_EQ(m_screen->codes().CurrentCodes(1), (reports::OpinionCodeList{21, 22, 0, 0, 0}));

    // The limit counts characters as the teacher sees them: 397 𠮷, a line break and 葛󠄀 fit exactly.
    select(2);
    // 𠮷 takes two UTF-16 units, so size() gives 794 for these 397 characters and a limit measured
    // by size() would refuse them. For the same reason the string is built in a loop: the fill
    // constructor of QString repeats one unit only.
    QString wide;
    for (int i = 0; i < kOpinionLength - 3; ++i) {
        wide += u"𠮷"_qs;
    }
    // A base character with a variation selector, three UTF-16 units that count as one character.
    // The sum is 397 + 2 + 1 = 400.
    const QString kuzu = QStringLiteral("葛\U000E0100");
    EXPECT_EQ(m_screen->PasteSentences(sentences({{31, wide}, {32, kuzu}})), 2);
    EXPECT_EQ(cell(2), wide + u"\r\n"_qs + kuzu);
}

TEST_F(OpinionListScreen, CancelOnATermChangeKeepsTheComboAndTheEdits) {
    open();
    typeInto(0, u"一学期の所見"_qs);
    auto* combo = m_screen->itemAs<QComboBox>(opinion::kTermCombo);
    // Queued before the key press, because the question comes up while the combo handles the
    // change.
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    QTest::keyClick(combo, Qt::Key_Down);
    tests::SettleEvents();
    // The combo had already moved when the question came, so Cancel has to set it back, and the
    // class context must not have followed it.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(m_class->frame().ClassContext().screen().currentTermPosition(), 0);
    EXPECT_TRUE(m_screen->IsEdited());
    EXPECT_EQ(cell(0), u"一学期の所見"_qs);
    // No: the term changes without the edits.
    m_prompts.answerMessage(platform::ui::IDNO);
    QTest::keyClick(combo, Qt::Key_Down);
    tests::SettleEvents();
    EXPECT_EQ(m_class->frame().ClassContext().screen().currentTermPosition(), 1);
    // Positions count from 0 and codes do not: position 1 is term code 2 here. In a class of two
    // halves the first half has code 4.
    EXPECT_EQ(m_screen->opinions().termCode, 2);
    EXPECT_FALSE(m_screen->IsEdited());
    EXPECT_TRUE(cell(0).isEmpty());
}

// The class had three terms when the list was left on its third; it has two halves now. The list opens on the first
// half with its opinions, and what is typed there is saved as the first half's.
TEST_F(OpinionListScreen, ATermTheClassNoLongerHasOpensTheFirstHalf) {
    open(tests::SupportClassOptions{6, 2, false});
    typeInto(0, u"前期の所見"_qs);
    press(opinion::kSaveButton);
    app::CMainBase* menu = m_class->frame().ShellState().mainMenu();
    // Leaves the list for another page, so that opening it again has to take the term from the
    // class context.
    menu->SwitchScreen(app::kSettingPage);
    tests::SettleEvents();
    // Position 2 would be a third term, and this class has two. It is set while the list is
    // closed, so that only the next opening meets it.
    m_class->frame().ClassContext().screen().setCurrentTermPosition(2);

    m_screen = m_class->openOpinionList();
    ASSERT_NE(m_screen, nullptr);
    EXPECT_EQ(m_screen->itemAs<QComboBox>(opinion::kTermCombo)->currentText(), u"前期"_qs);
    // Both the combo and the term code must fall back to the first half. If only the combo did,
    // the opinion typed next would be saved under another term.
    EXPECT_EQ(m_screen->opinions().termCode, 4);
    EXPECT_EQ(cell(0), u"前期の所見"_qs);
    typeInto(1, u"二人目の所見"_qs);
    EXPECT_TRUE(m_screen->IsEdited());
    press(opinion::kSaveButton);
    EXPECT_EQ(storedRow(4, m_screen->opinions().entries[1].pupilId).value(0), u"二人目の所見"_qs);
    // The second save must add to the first one's rows and not replace them.
    EXPECT_EQ(storedRow(4, m_screen->opinions().entries[0].pupilId).value(0), u"前期の所見"_qs);
}

// 取消 asks first: Cancel keeps every edit, OK goes back to what was saved, and a save after it writes nothing.
TEST_F(OpinionListScreen, DiscardAsksAndASaveAfterItWritesNothing) {
    open();
    typeInto(0, u"残す所見"_qs);
    press(opinion::kSaveButton);
    // The ids are noted now and used after the discard to look up the stored rows.
    const int first = m_screen->opinions().entries[0].pupilId;
    const int second = m_screen->opinions().entries[1].pupilId;
    typeInto(0, u"書き換えた所見"_qs);
    typeInto(1, u"新しい所見"_qs);
    ASSERT_TRUE(m_screen->IsEdited());

    m_prompts.answerMessage(platform::ui::IDCANCEL);
    press(opinion::kCancelButton);
    EXPECT_EQ(m_prompts.messageTexts().value(0), u"今までの入力を破棄し，前回保存した状態に戻します。"_qs);
    EXPECT_TRUE(m_screen->IsEdited());
    EXPECT_EQ(cell(0), u"書き換えた所見"_qs);
    EXPECT_EQ(cell(1), u"新しい所見"_qs);

    m_prompts.answerMessage(platform::ui::IDOK);
    press(opinion::kCancelButton);
    EXPECT_FALSE(m_screen->IsEdited());
    EXPECT_EQ(cell(0), u"残す所見"_qs);
    EXPECT_TRUE(cell(1).isEmpty());
    press(opinion::kSaveButton);
    // The rewritten text was dropped, so the archive still holds the opinion of the first save.
    EXPECT_EQ(storedRow(1, first).value(0), u"残す所見"_qs);
    EXPECT_TRUE(storedRow(1, second).isEmpty()) << "no row written for the discarded opinion";
    // The two messages are those of the two presses of 取消; the save that followed had nothing to
    // ask.
    EXPECT_EQ(m_prompts.messages().size(), 2u) << "nothing asked without edits";
}

// A class without pupils: the list says the roster is missing and offers nothing to press, type or print.
TEST_F(OpinionListScreen, AClassWithoutPupilsSaysSoAndOffersNothing) {
    // The score list the page opens on says it first, then the opinion list.
    m_prompts.answerMessage(platform::ui::IDOK).answerMessage(platform::ui::IDOK);
    // Both messages appear while the page opens, so their answers had to be queued before this
    // call.
    open(tests::SupportClassOptions{0, 3, false});
    EXPECT_EQ(m_screen->grid().GetRowCount(), 0);
    EXPECT_FALSE(m_screen->grid().isEnabled());
    // Printing and both workbook exports are off here as well, whereas the administrator's view
    // keeps them.
    for (const int id :
         {opinion::kPrintButton, opinion::kBoilerplateButton, opinion::kWorkbookButton, opinion::kImportButton,
          opinion::kIdWorkbookButton, opinion::kSaveButton, opinion::kCancelButton, opinion::kTermCombo}) {
        EXPECT_FALSE(m_screen->item(id)->isEnabled()) << id;
    }
    // Fatal on purpose: an empty list would let the loop below pass without checking a single
    // message.
    ASSERT_EQ(m_prompts.messageTexts().size(), 2);
    for (const QString& message : m_prompts.messageTexts()) {
        EXPECT_TRUE(message.startsWith(u"児童名簿が作成されていません！"_qs)) << message.toStdString();
    }
}

TEST_F(OpinionListScreen, TheSaveIsReadBackWithCodesAndCrLfAndAnEmptiedOpinionKeepsItsRow) {
    open();
    select(0);
    m_screen->PasteSentences(sentences({{11, u"一"_qs}, {12, u"二"_qs}}));
    typeInto(1, u"消す所見"_qs);
    press(opinion::kSaveButton);
    EXPECT_FALSE(m_screen->IsEdited());
    const int first = m_screen->opinions().entries[0].pupilId;
    const int second = m_screen->opinions().entries[1].pupilId;
    // The codes are stored as text, and places without a code hold "0" rather than nothing.
    EXPECT_EQ(storedRow(1, first), (QStringList{u"一\r\n二"_qs, u"11"_qs, u"12"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
    EXPECT_EQ(storedRow(1, second).value(0), u"消す所見"_qs);

    m_screen->grid().SetCellText(kOpinion, 1, QString(), false, true);
    press(opinion::kSaveButton);
    // Six values with an empty opinion, where a missing row would give an empty list: emptying a
    // saved opinion overwrites the row and does not delete it.
    EXPECT_EQ(storedRow(1, second), (QStringList{QString(), u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
}

// An opinion of two lines copied from a word processor and pasted with Ctrl+V on the first pupil's cell, chosen with a
// click, in either display mode: it is his opinion whole, the second pupil's saved opinion stays his, nothing is
// said, and 保存 writes exactly that.
void OpinionListScreen::pasteTwoLinesOnTheFirstPupil(int mode) {
    const QString pasted = u"よく頑張りました。\r\n次の学期も期待しています。\r\n"_qs;
    // The break at the end, which comes along when whole paragraphs are copied, is dropped; the
    // one between the lines stays.
    const QString whole = u"よく頑張りました。\r\n次の学期も期待しています。"_qs;
    open();
    // The second pupil gets a saved opinion first. If the pasted line break were taken as a step
    // to the next row, his opinion would be overwritten and the check below would show it.
    typeInto(1, u"二人目の所見"_qs);
    press(opinion::kSaveButton);
    if (mode == CSclSupBase::kAllTermsMode) {
        QTest::mouseClick(m_screen->item(opinion::kAllTerms), Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
        tests::SettleEvents();
        ASSERT_EQ(m_screen->displayMode(), CSclSupBase::kAllTermsMode);
    }
    // Turns a pupil's index into his row of the current term in either mode. With three terms,
    // pupil 1 is at row 1 in the short list and at row 3 in the long one.
    const int firstRow = m_screen->CurrentTermRow(0);
    const int secondRow = m_screen->CurrentTermRow(1);
    controls::CExGrid& grid = m_screen->grid();
    QApplication::setActiveWindow(&m_class->frame());
    controls::GridCell* first = grid.GetCell(kOpinion, firstRow);
    ASSERT_NE(first, nullptr);
    // The mouse click needs the cell on view, as its origin is a point in the visible grid.
    grid.EnsureCellVisibleByName(kOpinion, firstRow);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.GetCellOrigin(first) + QPoint(3, 3));
    // Exactly this one cell has to be selected, or the paste would have another target than the
    // one tested.
    ASSERT_EQ(grid.selection(), std::vector<controls::GridCell*>{first});
    ASSERT_TRUE(platform::clipboard::setText(pasted));
    gridtests::pressKey(Qt::Key_V, Qt::ControlModifier);
    tests::SettleEvents();
    EXPECT_EQ(cell(firstRow), whole);
    EXPECT_EQ(cell(secondRow), u"二人目の所見"_qs);
    EXPECT_TRUE(m_prompts.messages().empty()) << m_prompts.messageTexts().join(u' ').toStdString();
    EXPECT_TRUE(m_screen->IsEdited());

    press(opinion::kSaveButton);
    EXPECT_EQ(storedRow(1, m_screen->opinions().entries[0].pupilId).value(0), whole);
    EXPECT_EQ(storedRow(1, m_screen->opinions().entries[1].pupilId).value(0), u"二人目の所見"_qs);
    // The remaining pupils may have no row or an empty one: value(0) gives an empty string for
    // both.
    for (size_t pupil = 2; pupil < m_screen->opinions().entries.size(); ++pupil) {
        EXPECT_EQ(storedRow(1, m_screen->opinions().entries[pupil].pupilId).value(0), QString()) << pupil;
    }
}

TEST_F(OpinionListScreen, ATwoLineOpinionPastedOnOnePupilIsHisWholeAndNoOneElses) {
    // In this mode the next grid row is the next pupil, so a line that spilled over would land on
    // him.
    pasteTwoLinesOnTheFirstPupil(CSclSupBase::kThisTermMode);
}

TEST_F(OpinionListScreen, ATwoLineOpinionPastedOnOnePupilIsHisWholeAndNoOneElsesInAllTerms) {
    // Here the row below is the same pupil's second term, which is locked, so a spilled line would
    // meet a different obstacle than in the short list.
    pasteTwoLinesOnTheFirstPupil(CSclSupBase::kAllTermsMode);
}

TEST_F(OpinionListScreen, AFailedSaveKeepsTheEditsAndCanSaveAgain) {
    open();
    typeInto(0, u"保存に失敗"_qs);
    {
        // Makes the write of the class document fail for this block only. The save after the block
        // meets no fault and must succeed with the same edits.
        const store::ScopedStoreFault fault(
            tests::Failing({store::StoreWrite::Save, m_class->archive(), store::classxml::kDocument}));
        m_prompts.answerMessage();
        press(opinion::kSaveButton);
    }
    EXPECT_TRUE(m_screen->IsEdited());
    EXPECT_EQ(cell(0), u"保存に失敗"_qs);
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    // The failed save left the edits unsaved, so closing asks first; Cancel gives -1 and the
    // screen stays.
    EXPECT_EQ(m_screen->send(app::WM_SCREEN_MAYCLOSE), -1);
    press(opinion::kSaveButton);
    EXPECT_FALSE(m_screen->IsEdited());
    EXPECT_EQ(storedRow(1, m_screen->opinions().entries[0].pupilId).value(0), u"保存に失敗"_qs);
    // No answer is queued for this call: once the edits are saved, the screen closes without a
    // question.
    EXPECT_EQ(m_screen->send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
}

TEST_F(OpinionListScreen, TheAdministratorOnlyLooks) {
    open({6, 3, true});
    tests::keepSupportPicture(*m_screen, u"opinion_list_administrator"_qs);
    // Even the current term's cell is locked, which for a teacher is the open one.
    EXPECT_TRUE(m_screen->grid().GetCell(kOpinion, 0)->hasFlag(controls::kCellLocked));
    for (const int id :
         {opinion::kBoilerplateButton, opinion::kImportButton, opinion::kSaveButton, opinion::kCancelButton}) {
        EXPECT_FALSE(m_screen->item(id)->isEnabled()) << id;
    }
    // What only reads the opinions, printing and writing workbooks, stays available.
    for (const int id : {opinion::kPrintButton, opinion::kWorkbookButton, opinion::kIdWorkbookButton}) {
        EXPECT_TRUE(m_screen->item(id)->isEnabled()) << id;
    }
}

TEST_F(OpinionListScreen, AnImportChangesNothingOnAFailureAndEditsEveryPupilOnSuccess) {
    open({3, 3, false});
    QTemporaryDir folder;
    // Builds the smallest workbook the import takes: title and class heading in row 1, pupils from
    // row 4 with number, name and opinion in columns 1 to 3. The names come from the open list, so
    // they match the roster.
    const auto workbook = [&](const QString& name, const QString& heading, int rows) {
        gridloom::CGridloomBuilder book;
        book.SelectSheet(1u);
        const auto put = [&](int r, int c, const QString& t) {
            book.SelectCells(static_cast<unsigned>(r), static_cast<unsigned>(c), 1, 1);
            book.SetText(t);
        };
        put(1, 1, QString::fromUtf16(kOpinionListTitle));
        put(1, 3, heading);
        for (int i = 0; i < rows; ++i) {
            put(4 + i, 1, QString::number(i + 1));
            put(4 + i, 2, m_screen->opinions().entries[static_cast<size_t>(i)].name);
            put(4 + i, 3, u"取込%1\n二行目"_qs.arg(i + 1));
        }
        const QString path = folder.filePath(name);
        EXPECT_TRUE(book.Save(path, true));
        return path;
    };
    // An opinion still being worked on, so that a failed import has something it could destroy.
    typeInto(0, u"入力中"_qs);
    // The answers stand in the order of the dialogs: the question, the file, then the failure
    // message. The workbook is written while this line runs, so it exists before the button is
    // pressed. Two rows for three pupils are one too few.
    m_prompts.answerMessage(platform::ui::IDOK).answerFile(workbook(u"few.xlsx"_qs, u"4年　1組　１学期"_qs, 2));
    m_prompts.answerMessage();
    press(opinion::kImportButton);
    EXPECT_EQ(m_prompts.messages().back().text, u"取り込みに失敗しました。\r\n児童データの数が不足しています。"_qs);
    EXPECT_EQ(cell(0), u"入力中"_qs);
    EXPECT_TRUE(cell(1).isEmpty());

    m_prompts.answerMessage(platform::ui::IDOK).answerFile(workbook(u"all.xlsx"_qs, u"4年　1組　１学期"_qs, 3));
    press(opinion::kImportButton);
    for (int row = 0; row < 3; ++row) {
        // The workbook holds a bare LF inside the cell, and the list must show it as CR LF.
        EXPECT_EQ(cell(row), u"取込%1\r\n二行目"_qs.arg(row + 1)) << row;
        EXPECT_TRUE(m_screen->opinions().entries[static_cast<size_t>(row)].edited[1]) << row;
    }
    // Imported text did not come from the picker, so the pupil holds no codes afterwards.
    EXPECT_EQ(m_screen->codes().CurrentCodes(0), reports::OpinionCodeList{}) << "codes are not imported";
}

// The opinion list of a generated class written out and read back unchanged: no opinion is edited, and a save
// after it leaves every table of the class as it was. Opinions with codes, line breaks, the longest the list takes
// and none at all.
TEST_F(OpinionListScreen, TheWorkbookReadBackUnchangedLeavesEveryTableAsItWas) {
    open({8, 2, false});
    select(0);
    m_screen->PasteSentences(sentences({{11, u"一"_qs}, {12, u"二"_qs}}));
    // Fills an opinion to the limit, to show that the longest text survives the way out and back.
    typeInto(2, QString(kOpinionLength, u'文'));
    typeInto(3, u"よく発言しました"_qs);
    press(opinion::kSaveButton);
    ASSERT_FALSE(m_screen->IsEdited());
    // Taken after the save, so a difference found later can only come from the import and the save
    // after it.
    const tests::ClassTables before = tests::ReadClassTables(m_class->archive());

    QTemporaryDir folder;
    const QString path = folder.filePath(u"児童所見一覧表.xls"_qs);
    // Writing the workbook asks for the file alone; reading it back first asks whether to go on.
    m_prompts.answerFile(path);
    press(opinion::kWorkbookButton);
    ASSERT_TRUE(QFileInfo::exists(path));
    m_prompts.answerMessage(platform::ui::IDOK).answerFile(path);
    press(opinion::kImportButton);
    EXPECT_TRUE(m_prompts.messages().back().text.startsWith(u"Excelデータを取り込んで"_qs))
        << "read without a word after the question: " << m_prompts.messages().back().text.toStdString();
    // An import marks as edited only what differs. Here nothing does, not even the opinion that
    // holds codes, which a workbook does not bring back.
    EXPECT_FALSE(m_screen->IsEdited()) << "every opinion came back as it was";
    press(opinion::kSaveButton);
    const tests::TableComparison comparison = tests::CompareTables(before, tests::ReadClassTables(m_class->archive()));
    tests::RecordRoundTrip(u"児童所見一覧表 (opinion list)"_qs, u"8 pupils, two terms"_qs, comparison);
    EXPECT_TRUE(comparison.differences.isEmpty()) << comparison.differences.mid(0, 12).join(u'\n').toStdString();
    // Guards against a comparison that finds no difference because it compared nothing.
    EXPECT_GT(comparison.fields, 0);
}

// The list's workbook edited as a teacher edits it: a row is the pupil of its number and name together. Rows in
// another order are read, each opinion to its own pupil; a row whose name is not its number's pupil (the class
// renumbered since, a name typed over) is refused with its row, the list left as it was.
TEST_F(OpinionListScreen, AnEditedWorkbookIsReadByNumberAndNameOrRefused) {
    open({3, 3, false});
    QTemporaryDir folder;
    // Names are copied before any import, so each case can pair them with numbers freely.
    std::vector<QString> names;
    for (const OpinionPupilEntry& entry : m_screen->opinions().entries) {
        names.push_back(entry.name);
    }
    ASSERT_EQ(names.size(), 3u);
    struct WorkbookRow {
        int number;
        QString name;
        QString opinion;
    };
    const auto workbook = [&](const QString& file, const std::vector<WorkbookRow>& rows) {
        gridloom::CGridloomBuilder book;
        book.SelectSheet(1u);
        const auto put = [&](int r, int c, const QString& t) {
            book.SelectCells(static_cast<unsigned>(r), static_cast<unsigned>(c), 1, 1);
            book.SetText(t);
        };
        put(1, 1, QString::fromUtf16(kOpinionListTitle));
        put(1, 3, u"4年　1組　１学期"_qs);
        for (size_t i = 0; i < rows.size(); ++i) {
            put(4 + static_cast<int>(i), 1, QString::number(rows[i].number));
            put(4 + static_cast<int>(i), 2, rows[i].name);
            put(4 + static_cast<int>(i), 3, rows[i].opinion);
        }
        const QString path = folder.filePath(file);
        EXPECT_TRUE(book.Save(path, true));
        return path;
    };
    const QString refused =
        u"取り込みに失敗しました。\r\n出席番号と氏名が児童名簿と一致しない児童データが存在します。\r\n"_qs;
    // Pupils start at sheet row 4, and a message names the first row that does not fit. Swapped
    // names fail at once in row 4, the name typed over is the third pupil, 4 + 2 = 6, and the
    // added fourth one is in row 7.
    const struct {
        const char* edit;
        std::vector<WorkbookRow> rows;
        QString message;  // empty: read
    } cases[] = {
        {"rows reordered", {{3, names[2], u"三"_qs}, {1, names[0], u"一"_qs}, {2, names[1], u"二"_qs}}, {}},
        {"two pupils renumbered",
         {{1, names[1], u"二"_qs}, {2, names[0], u"一"_qs}, {3, names[2], u"三"_qs}},
         refused + u"4行目"_qs},
        {"a name typed over",
         {{1, names[0], u"一"_qs}, {2, names[1], u"二"_qs}, {3, u"別の子"_qs, u"三"_qs}},
         refused + u"6行目"_qs},
        {"a row added at the end",
         {{1, names[0], u"一"_qs}, {2, names[1], u"二"_qs}, {3, names[2], u"三"_qs}, {4, u"新しい子"_qs, u"四"_qs}},
         u"取り込みに失敗しました。\r\n児童名簿に登録されていない出席番号が存在します。\r\n7行目"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        // Read anew for each case, since the first one is accepted and changes the list.
        const std::vector<QString> before = {cell(0), cell(1), cell(2)};
        m_prompts.answerMessage(platform::ui::IDOK)
            .answerFile(workbook(QString::fromUtf8(c.edit) + u".xlsx"_qs, c.rows));
        // The extra answer is queued only for a refusal; after a successful read it would be left
        // over and fail the test in TearDown.
        if (!c.message.isEmpty()) {
            m_prompts.answerMessage();
        }
        press(opinion::kImportButton);
        tests::RecordEditedFile(u"児童所見一覧表"_qs, QString::fromUtf8(c.edit),
                                c.message.isEmpty() ? u"read: each opinion to its own pupil"_qs
                                                    : u"refused: "_qs + m_prompts.messages().back().text);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(m_prompts.messages().back().text, c.message);
            EXPECT_EQ((std::vector<QString>{cell(0), cell(1), cell(2)}), before) << "the list as it was";
            continue;
        }
        // The rows came as 3, 1, 2, so these values are right only if each opinion went to the
        // pupil of its number and not to the row it stood in.
        EXPECT_EQ(cell(0), u"一"_qs);
        EXPECT_EQ(cell(1), u"二"_qs);
        EXPECT_EQ(cell(2), u"三"_qs);
    }
}

// The list is a screen of the main view: its background is the frame's brush for them, around the headings' band.
TEST_F(OpinionListScreen, PaintsTheMainViewsBrush) {
    open();
    const QColor brush = m_class->frame().GetBrush(platform::paint::kMainBackgroundBrush)->color();
    // Samples two opposite corners, one pixel in from the edge, where the background shows beside
    // the controls.
    const QImage shown = m_screen->grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), brush);
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2), brush);
}

}  // namespace
}  // namespace support::screens

namespace support::screens {
namespace {

// The texts the opinion list's grid paints.
QStringList paintedCounters(controls::CExGrid& grid) {
    // Listens to drawn texts for the length of this function. It remembers the observer that was
    // installed before and puts it back in the destructor, so an early end cannot leave a pointer
    // to a dead object behind.
    struct Painted : platform::paint::DrawnTextObserver {
        QStringList texts;
        platform::paint::DrawnTextObserver* before = platform::paint::installDrawnTextObserver(this);
        ~Painted() { platform::paint::installDrawnTextObserver(before); }
        void TextDrawn(const platform::paint::DrawnText& t) override { texts << t.text; }
    } painted;
    // repaint() paints before it returns, while update() would only schedule it and leave the list
    // empty.
    grid.repaint();
    // Of all the texts drawn, only those with the counter's unit are kept, so opinions and
    // headings do not get in the way.
    return painted.texts.filter(QString::fromUtf16(controls::kCounterUnit));
}

}  // namespace

// The box beside an opinion being written counts its characters as the teacher types them.
TEST_F(OpinionListScreen, TheCounterBesideAnOpenOpinionCountsAsItIsTyped) {
    open();
    controls::CExGrid& grid = m_screen->grid();
    select(0);
    QApplication::setActiveWindow(&m_class->frame());
    grid.setFocus();
    gridtests::typeText(u"よく"_qs);
    // The counter belongs to an open edit, so the typing must have opened the cell before the
    // painting can be judged.
    ASSERT_NE(grid.editedCell(), nullptr);
    EXPECT_EQ(paintedCounters(grid), QStringList{u"2文字"_qs});
    gridtests::typeText(u"できた"_qs);
    // よく makes 2 and できた adds 3. Comparing with a list of one text also shows that a single
    // counter is painted.
    EXPECT_EQ(paintedCounters(grid), QStringList{u"5文字"_qs});
    // Closes the open cell before TearDown takes the frame away.
    gridtests::pressKey(Qt::Key_Escape);
}

}  // namespace support::screens
