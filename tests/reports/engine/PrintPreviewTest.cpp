#include "controls/CExComboBox.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/SpinButton.h"
#include "reports/book/ReportTexts.h"
#include "reports/engine/CPrintPreviewPopupDlg.h"
#include "reports/engine/PrintLayout.h"
#include "reports/engine/PrintPreviewIds.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/PreviewFixture.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPageLayout>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace reports;
using namespace reports::preview;
using platform::print::PrinterChoice;
using platform::print::PrinterSetup;
using tests::PreviewTest;
using tests::StandInScreen;

namespace {

QLineEdit* editOf(CPrintPreviewDlg& p, int id) {
    return p.itemAs<QLineEdit>(id);
}

// Types into an edit key by key, as the user does.
void type(CPrintPreviewDlg& p, int id, const QString& text) {
    // The field is emptied first and then gets one key event per character, so the preview's
    // handlers run for each state in between: typing 15 passes through an empty field and 1.
    // Setting the text in one go would skip those states, and QLineEdit would not report it as
    // edited by the user.
    QLineEdit* e = editOf(p, id);
    e->selectAll();
    e->del();
    QTest::keyClicks(e, text);
}

controls::CExComboBox* listOf(CPrintPreviewDlg& p, int id) {
    return p.itemAs<controls::CExComboBox>(id);
}

// QAbstractButton::click() does nothing on a disabled button, so a missing or disabled one is
// reported as false. The caller can then stop there instead of failing later on a change that did
// not happen.
bool click(CPrintPreviewDlg& p, int id) {
    auto* button = p.itemAs<QAbstractButton>(id);
    if (!button || !button->isEnabled()) {
        return false;
    }
    button->click();
    return true;
}

// What the page set-up dialog is answered with: the paper turned to the orientation.
std::optional<PrinterSetup> turned(const PrinterSetup& shown, QPageLayout::Orientation orientation) {
    // Paper size, margins and printer settings are carried over from what the dialog was shown, so
    // the orientation is the one thing the preview sees change. The result holds a value in each
    // case, which is why a caller may dereference it directly.
    PrinterSetup chosen = shown;
    chosen.layout.setOrientation(orientation);
    return chosen;
}

// What a printed sheet reads, its texts run together: a text drawn character by character reads whole.
QString printedText(const tests::PrintedSheet& sheet) {
    // The texts are joined in drawing order with nothing between them, so a word drawn in pieces
    // is found by a plain search. Text compared with the result as a whole has to go through
    // Squeezed() as well.
    QString text;
    for (const platform::paint::DrawnText& drawn : sheet.texts) {
        text += drawn.text;
    }
    return tests::Squeezed(text);
}

// A page of two row blocks 137.5 mm high that asks for the print date: on A4 portrait with 10 mm margins both fit on
// one sheet, unless the 4 mm band of the date takes its room.
void twoBlocksPage(CExReport& r, int page) {
    // The two blocks take 275 mm. A4 less 10 mm at the top and bottom leaves 277 mm, so they fit
    // with 2 mm to spare; a 4 mm date band cuts that to 273 mm and pushes the second block to
    // another sheet. Changing a row height or a margin here can close that narrow gap and make the
    // tests that use this page meaningless.
    r.book()->ResetPage(page);
    r.book()->SetFontSlot(0, 105, 0);
    r.book()->SetPrintDateAndPageNumber(true, false);
    r.book()->SetMargins(17, 10, 10, 10);
    CReportPage* p = r.book()->GetPage(page);
    for (int c = 0; c < 4; ++c) {
        r.book()->SetColumnWidth(page, c, 20);
    }
    for (int row = 0; row < 8; ++row) {
        // Four rows of 34.375 mm make one block of 137.5 mm.
        r.book()->SetRowHeight(page, row, 137.5 / 4);
        for (int c = 0; c < 4; ++c) {
            r.book()->SetCellText(page, c, row, QStringLiteral("R%1C%2").arg(row).arg(c));
        }
    }
    p->columnBreaks = {0, 4};
    // Each entry is the first row of a block and the last entry is one past the final row, so 0,
    // 4, 8 gives rows 0-3 and 4-7. A sheet can end at 4 but not inside a block.
    p->rowBreaks = {0, 4, 8};
    r.book()->RecalcPage(page);
}

// A long opinion (the 512 characters a moral remark takes) in fixed pitch, broken into lines of 25: every character
// of it is printed.
TEST_F(PreviewTest, AFullFixedPitchCellPrintsEveryCharacter) {
    constexpr int kLongOpinion = 512;
    QString full;
    // Each round adds four characters, two kanji, one digit and a full stop, so 128 rounds reach
    // 512 exactly. The modulo keeps the number to one digit; the cut below matters once the length
    // is not a multiple of four.
    for (int i = 0; full.size() < kLongOpinion; ++i) {
        full += QStringLiteral("所見%1。").arg(i % 10);
    }
    full.truncate(kLongOpinion);
    ASSERT_EQ(show(1,
                   [&full](CExReport& r, int page) {
                       r.book()->ResetPage(page);
                       r.book()->SetFontSlot(0, 105, 0);
                       r.book()->SetColumnWidth(page, 0, 180);
                       r.book()->SetRowHeight(page, 0, 250);
                       r.book()->SetCellText(page, 0, 0, full, true);
                       r.book()->SetCellFormat(page, 0, 0, kFormatWrap);
                       // The line length is set on the cell itself, after its text and format. At
                       // 25 characters a line the text runs to about twenty lines, so a character
                       // lost at any of those line ends shows up in the comparison.
                       r.book()->GetCell(page, 0, 0, false)->charsPerLine = 25;
                       r.book()->RecalcPage(page);
                   }),
              1);
    settle();
    // Set up before OnPrint, so that it holds the sheets of this print.
    tests::PaperTexts paper;
    preview->OnPrint();
    ASSERT_EQ(paper.sheets().size(), 1u);
    EXPECT_EQ(printedText(paper.sheets().front()), tests::Squeezed(full));
    EXPECT_EQ(tests::PaperFaults(paper), QStringList{});
}

}  // namespace

// The return value is the button the message was answered with, so it does not by itself say that
// no preview opened. The menu still being visible and the preview hidden are what prove the
// refusal.
TEST_F(PreviewTest, WithoutAPrinterThePreviewIsRefused) {
    printer.system.SetInstalled(false);
    tests::ScriptedPrompter prompts;
    prompts.answerMessage(platform::ui::IDOK);
    EXPECT_EQ(show(2), platform::ui::IDOK);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].text,
              u"プリンターがインストールされていないため，\n印刷プレビューを表示できません。"_qs);
    EXPECT_EQ(prompts.messages()[0].caption, u"プリンターが見つかりません"_qs);
    EXPECT_EQ(prompts.messages()[0].icon, platform::ui::MessageIcon::Stop);
    EXPECT_TRUE(view->mainMenu()->isVisible());
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(PreviewTest, AReportIsRefusedWithoutItsPartsAndShownWithThem) {
    tests::ScriptedPrompter prompts;
    prompts.answerMessage();
    CReportBook empty;
    // With no output pages the screen still builds page 0 in its constructor, so the book has
    // content but nothing listed for output. That is the case the message is about. The book is
    // declared before its screen because the screen's destructor still takes its control off the
    // book.
    StandInScreen owner(empty, 0, tests::sheetsPage());
    EXPECT_EQ(preview->SetReport(&empty, &owner), 0);
    EXPECT_EQ(prompts.messageTexts(), QStringList{QString::fromUtf16(kNoOutputMessage)});
    EXPECT_EQ(prompts.messages()[0].caption, u"印刷"_qs);
    EXPECT_EQ(preview->SetReport(&book, static_cast<ReportOwner*>(nullptr)), 0) << "without an owner, silently";

    // Each block is 120 by 160 mm, and two would need 240 mm across or 320 mm down, more than A4
    // portrait has. One block a sheet gives 2 x 2 = 4 sheets per output page, and 12 for the three
    // pages.
    EXPECT_EQ(show(3), 1);
    EXPECT_FALSE(view->mainMenu()->isVisible());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->geometry().size(), QSize(950, 685));
    EXPECT_TRUE(screen->requested.empty()) << "the screen built the first page before it asked for the preview";
    EXPECT_EQ(preview->itemText(kSheetCountLabel), u"12"_qs) << "three pages of four sheets";
    // The pagination result covers a single output page, while the label above covers the whole
    // report.
    EXPECT_EQ(preview->lastPagination(), 4);
    EXPECT_EQ(status(), QString::fromUtf16(kReadyStatus));
    EXPECT_TRUE(preview->item(kPrintButton)->isEnabled());
    const QImage shown = preview->grab().toImage();
    tests::saveOutput(shown, QStringLiteral("preview-first-sheet"));

    // Closing must both tell the screen and drop the book, since the screen may change or destroy
    // its book once it has been told.
    preview->OnClose();
    EXPECT_EQ(screen->closed, 1) << "the screen hears that its book is free";
    EXPECT_TRUE(view->mainMenu()->isVisible());
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(preview->report()->book(), nullptr);
    EXPECT_EQ(frame->windowTitle(), u"Talliard2019"_qs);
}

TEST_F(PreviewTest, TheBookIsLetGoWhenItsScreenGoes) {
    ASSERT_EQ(show(3), 1);
    settle();
    ASSERT_EQ(preview->boundBook(), &book);
    // A logout while the preview shows: the screen goes, and its book with it.
    screen.reset();
    // The fixture's book outlives the screen, so a pointer kept by mistake would still read valid
    // memory and go unnoticed. That is why the pointers themselves are checked, and right after
    // the screen has gone, before any event has run.
    EXPECT_EQ(preview->boundBook(), nullptr);
    EXPECT_EQ(preview->report()->book(), nullptr);
    EXPECT_EQ(preview->RequestPage(1), 1) << "nothing left to ask for a page";
    // The menu comes back through the event loop rather than inside the screen's destructor, so
    // this has to wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->mainMenu()->isVisible(); }, 2000));
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(PreviewTest, TypedZoomsApplyOnceAfterTheLastKeystroke) {
    ASSERT_EQ(show(1), 1);
    settle();
    // The edit passes through 1 on its way to 15. Each key leaves the timer pending, and the zoom
    // changes when it runs out, so the half-typed 1 is not applied.
    type(*preview, kPreviewZoomEdit, u"15"_qs);
    EXPECT_TRUE(preview->isTimerActive(kPreviewZoomTimer));
    EXPECT_EQ(preview->timerInterval(kPreviewZoomTimer), kTypingDelayMs);
    EXPECT_NE(qRound(preview->report()->zoom() * 100), 15) << "not while typing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return qRound(preview->report()->zoom() * 100) == 15; }, 5000))
        << "zoom " << qRound(preview->report()->zoom() * 100) << "%, typed 15%";
    EXPECT_EQ(listOf(*preview, kPreviewModeCombo)->currentIndex(), kFreeZoom);
    type(*preview, kPreviewZoomEdit, u"5"_qs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return qRound(preview->report()->zoom() * 100) == 10; }, 5000))
        << "zoom " << qRound(preview->report()->zoom() * 100) << "%, typed 5% (the least is 10%)";

    // The width fit keeps its entry; a track bar move to another value chooses the free zoom.
    listOf(*preview, kPreviewModeCombo)->SetCurSel(kFitWidth);
    // Selecting the entry in code is followed by the notification a user's choice would send,
    // which is what makes the preview act on it.
    preview->notifyCommand(kPreviewModeCombo, platform::ui::CBN_EX_SELCHANGE);
    settle();
    EXPECT_EQ(preview->previewZoom(), preview->report()->CalcFitZoom(kFitScreen, 3));
    EXPECT_EQ(listOf(*preview, kPreviewModeCombo)->currentIndex(), kFitWidth);
    auto* track = preview->itemAs<QSlider>(kPreviewZoomTrack);
    // Triggering the action moves the slider and signals it as a click beside the handle would,
    // whereas setting the value would not count as a user's action.
    track->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(preview->timerInterval(kPreviewZoomTimer), kControlDelayMs) << "the quick step of a track bar";
    settle();
    EXPECT_EQ(listOf(*preview, kPreviewModeCombo)->currentIndex(), kFreeZoom);
}

TEST_F(PreviewTest, SheetsWrapAroundAndTypedSheetsAreKeptInRange) {
    ASSERT_EQ(show(2), 1);
    settle();
    preview->OnPrevious();
    settle();
    // Two output pages of four sheets are numbered 0 to 7, so stepping back from 0 lands on 7, and
    // 7 / 4 makes that the second output page.
    EXPECT_EQ(preview->CurrentSheet(), 7) << "before the first: the last of eight";
    EXPECT_EQ(preview->report()->currentPage(), 1);
    preview->OnNext();
    settle();
    EXPECT_EQ(preview->CurrentSheet(), 0) << "after the last: the first";
    struct Case {
        QString typed;
        int sheet;
    };
    // The field counts from 1: 3 is index 2, 0 falls below the range and is held at index 0, and
    // 999 is held at the last index, 7.
    for (const Case& c : {Case{u"0"_qs, 0}, Case{u"999"_qs, 7}, Case{u"3"_qs, 2}}) {
        type(*preview, kSheetEdit, c.typed);
        settle();
        EXPECT_EQ(preview->CurrentSheet(), c.sheet) << c.typed.toStdString();
    }
    // The screen clears its list after building page 0 in its constructor, so this holds the
    // preview's own requests. Stepping back asks for page 1 and stepping on asks for page 0; the
    // typed 999 returns to page 1 without asking again.
    EXPECT_EQ(screen->requested, (std::vector<int>{1, 0})) << "each page is asked for once";
}

TEST_F(PreviewTest, TwelveSheetsAPageNumberAcrossOutputPages) {
    ASSERT_EQ(show(3, tests::sheetsPage(3, 4)), 1);
    settle();
    // Three blocks across and four down give 12 sheets per output page, and 36 for three pages.
    ASSERT_EQ(preview->report()->GetSheetCount(), 36);
    type(*preview, kSheetEdit, u"14"_qs);
    settle();
    // Sheet 14 is index 13: 13 / 12 gives output page 1 and 13 % 12 gives its sheet 1. The book's
    // slices describe one output page, so the remainder is the index into them.
    EXPECT_EQ(preview->CurrentSheet(), 13);
    EXPECT_EQ(preview->report()->currentPage(), 1) << "the second output page";
    const QImage image = preview->report()->RenderView();
    tests::saveOutput(image, QStringLiteral("preview-sheet-14"));
    // Its second sheet starts with column 4 of the first rows.
    EXPECT_EQ(book.printedSheets[static_cast<size_t>(13 % 12)].firstColumn, 4);
}

// Copies are held between 1 and 99, while the two ends of a range stay as typed even when they are
// the wrong way round; printing puts them in order. The values are read straight after typing,
// with no timer to wait for.
TEST_F(PreviewTest, CopiesAndRangesKeepTheirLimits) {
    ASSERT_EQ(show(2), 1);
    settle();
    type(*preview, kCopiesEdit, u"0"_qs);
    EXPECT_EQ(preview->PrintCopies(), 1);
    type(*preview, kCopiesEdit, u"99"_qs);
    dynamic_cast<platform::ui::SpinButton*>(preview->item(kCopiesSpin))->Step(1);
    EXPECT_EQ(preview->PrintCopies(), 99);
    // The range fields can be typed into once this radio is chosen, so the click has to come
    // before the typing.
    preview->notifyCommand(kRangeGivenRadio, platform::ui::BN_CLICKED);
    EXPECT_TRUE(editOf(*preview, kRangeFromEdit)->isEnabled());
    type(*preview, kRangeFromEdit, u"5"_qs);
    type(*preview, kRangeToEdit, u"3"_qs);
    EXPECT_TRUE(preview->itemAs<QAbstractButton>(kRangeGivenRadio)->isChecked());
    EXPECT_EQ(preview->rangeFirst(), 4);
    EXPECT_EQ(preview->rangeLast(), 2);
    // Each copy is a job file of its own, so the 99 left from above would not give the single file
    // expected below.
    type(*preview, kCopiesEdit, u"1"_qs);
    preview->OnPrint();
    ASSERT_EQ(printer.system.jobFiles().size(), 1u);
    // Sheets 5 to 3 print as indices 2, 3 and 4. The first two belong to output page 0 and index 4
    // to page 1, as each page has four sheets.
    EXPECT_EQ(book.printItems.size(), 3u) << "a range from after to prints the same sheets in order";
    EXPECT_EQ(book.printItems.front().sheet, 2);
    EXPECT_EQ(book.printItems.back().page, 1);
    EXPECT_EQ(tests::pdfPageCount(printer.system.jobFiles().front()), 3);
}

TEST_F(PreviewTest, APageTheScreenCannotBuildIsLeftOutOfTheJob) {
    ASSERT_EQ(show(3), 1);
    settle();
    // The preview has shown a sheet of page 0 alone so far, so page 1 is first asked for during
    // the print and the refusal takes effect there.
    screen->refused = {1};
    type(*preview, kCopiesEdit, u"2"_qs);
    preview->OnPrint();
    ASSERT_EQ(printer.system.jobFiles().size(), 2u) << "two copies";
    // Twelve sheets less the four of the refused page leave eight. The list describes one copy, so
    // two copies do not double it.
    EXPECT_EQ(book.printItems.size(), 8u);
    EXPECT_EQ(book.printItems.back().sheetCount, 8) << "counting only the sheets printed";
    EXPECT_EQ(book.printItems.back().page, 2);
    const QString text = tests::pdfText(printer.system.jobFiles().back());
    EXPECT_TRUE(text.contains(u"P2-0-0"_qs));
    EXPECT_FALSE(text.contains(u"P1-0-0"_qs));
}

TEST_F(PreviewTest, PageAndPrinterSetUpAreAnsweredThroughTheSeam) {
    ASSERT_EQ(show(1), 1);
    settle();
    printer.system.OnSetUpPage([](const PrinterSetup& shown) {
        PrinterSetup chosen = shown;
        // Margins of 25 mm left and right leave 160 mm of width, still enough for one 120 mm block
        // but not two, so the count stays at 4 below. The report keeps its margins in hundredths
        // of a millimetre, hence 2500.
        chosen.layout.setMargins(QMarginsF(25, 10, 25, 10));
        return std::optional<PrinterSetup>(chosen);
    });
    preview->OnPageSetup();
    settle();
    EXPECT_EQ(preview->report()->margins().left, 2500);
    EXPECT_EQ(preview->lastPagination(), 4) << "paginated again";
    EXPECT_TRUE(preview->item(kPrintButton)->isEnabled());

    type(*preview, kCopiesEdit, u"4"_qs);
    printer.system.OnChoosePrinter([](const PrinterSetup& shown, int copies) {
        EXPECT_EQ(copies, 4) << "the dialog starts with the preview's copies";
        // The answer changes the orientation and the number of copies together, and both must
        // reach the preview: the 6 chosen here replaces the typed 4 in the value and in the field.
        PrinterSetup chosen = shown;
        chosen.layout.setOrientation(QPageLayout::Landscape);
        return std::optional<PrinterChoice>(PrinterChoice{chosen, 6});
    });
    preview->OnPrinterSetup();
    settle();
    EXPECT_EQ(preview->PrintCopies(), 6);
    EXPECT_EQ(editOf(*preview, kCopiesEdit)->text(), u"6"_qs);
    EXPECT_TRUE(preview->ReportIsLandscape());
    EXPECT_EQ(printer.system.printerDialogs(), 1);
}

TEST_F(PreviewTest, ASingleSheetReportCapsThePrintZoomAndSaysSoInTheTitle) {
    // The page names no column or row breaks, so it is not split and has to go on one sheet. Its
    // 360 mm on 210 mm of paper cannot print at more than 58 percent even without margins, so the
    // fit lies well below 100 and becomes both the ceiling and the starting print zoom.
    const auto onePage = [](CExReport& r, int page) {
        r.book()->ResetPage(page);
        r.book()->SetFontSlot(0, 105, 0);
        for (int c = 0; c < 12; ++c) {
            r.book()->SetColumnWidth(page, c, 30);  // 360 mm: wider than the paper
            r.book()->SetCellText(page, c, 0, QString::number(c));
        }
        r.book()->RecalcPage(page);
    };
    ASSERT_EQ(show(1, onePage, 1), 1);
    settle();
    const int fit = preview->report()->CalcFitZoom(kFitPrinter, 1);
    EXPECT_LT(fit, 100);
    EXPECT_EQ(preview->printZoomMaximum(), fit);
    EXPECT_EQ(preview->printZoom(), fit);
    EXPECT_EQ(preview->lastPagination(), 1);
    EXPECT_TRUE(frame->windowTitle().endsWith(u"[ この帳票は複数ページにまたがった印刷をすることができません ]"_qs));
    preview->OnClose();

    // The mode is set before the report is shown because the title is written as the preview
    // opens.
    preview->SetSealMode(true);
    ASSERT_EQ(show(1, onePage, 1), 1);
    EXPECT_EQ(frame->windowTitle(), u"Talliard2019"_qs) << "never in seal mode";
}

TEST_F(PreviewTest, APaginationThatFailsDisablesPrintingAndSaysWhy) {
    ASSERT_EQ(show(1), 1);
    settle();
    // At 200 percent a block is 240 by 320 mm, too wide for 210 mm and too high for 297 mm. The
    // width is what gets reported, so the message speaks of the left and right margins.
    type(*preview, kPrintZoomEdit, u"200"_qs);
    settle();
    EXPECT_EQ(preview->lastPagination(), kPaginateTooWide);
    EXPECT_EQ(status(), u"横幅が不足しているため印刷できません。印刷倍率を下げるか，左右の余白を調節してください。"_qs);
    EXPECT_FALSE(preview->item(kPrintButton)->isEnabled());
    EXPECT_TRUE(preview->report()->isDimmed());
    EXPECT_EQ(preview->itemText(kSheetCountLabel), u"-"_qs);
}

TEST_F(PreviewTest, ThePopupGivesTheWindowsBackWhenPrintingEnds) {
    // The popup has no part in the main view, so the screen is made here directly and the report
    // is handed to the popup itself. settle() watches the timers of the fixture's preview, which
    // is why this test waits on the popup's own timer.
    screen = std::make_unique<StandInScreen>(book, 1, tests::sheetsPage());
    CPrintPreviewPopupDlg popup(frame.get());
    ASSERT_TRUE(popup.create());
    popup.SetOption(kFreeZoom);
    ASSERT_EQ(popup.SetReport(&book, screen.get()), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup.isTimerActive(kPrintZoomTimer); }, 5000));
    popup.OnPrintAndWait();
    EXPECT_EQ(printer.system.jobFiles().size(), 1u);
    EXPECT_TRUE(popup.isEnabled());
    EXPECT_TRUE(frame->isEnabled()) << "the main window is usable again";
    // The screen is disabled by hand to stand for one locked while its popup is open; closing has
    // to enable it again.
    screen->setEnabled(false);
    popup.OnClose();
    EXPECT_TRUE(screen->isEnabled());
    popup.ClearReport();
}

// A page of 12 columns by 16 rows in blocks of 120 by 160 mm: 12 sheets on A4 portrait, 8 on landscape.
TEST_F(PreviewTest, ThePrintedRangeFollowsEveryNewSheetCount) {
    // Each case shows a report in one orientation, picks a range, turns the paper and prints. With
    // two output pages, portrait gives 2 x 12 = 24 sheets and landscape 2 x 8 = 16, because 297 mm
    // takes two 120 mm blocks side by side while 210 mm of height takes one of 160 mm.
    struct Case {
        const char* name;
        bool startLandscape;
        int radio;
        std::function<void(CPrintPreviewDlg&)> before;  // what the teacher does before changing the set-up
        std::function<void(CPrintPreviewDlg&)> change;
        int first, last;   // the range printed, 0-based
        int page;          // the output page on show after the change
        QString lastCell;  // the first cell of the last sheet printed: its page, column and row
    };
    const auto portraitPage = [this](CPrintPreviewDlg& p) {
        printer.system.OnSetUpPage([](const PrinterSetup& shown) { return turned(shown, QPageLayout::Portrait); });
        p.OnPageSetup();
    };
    const auto landscapePrinter = [this](CPrintPreviewDlg& p) {
        // The copies are handed back unchanged, so turning the paper is all this dialog does and
        // each case prints a single file.
        printer.system.OnChoosePrinter([](const PrinterSetup& shown, int copies) {
            return std::optional<PrinterChoice>(PrinterChoice{*turned(shown, QPageLayout::Landscape), copies});
        });
        p.OnPrinterSetup();
    };
    const Case cases[] = {
        // 16 sheets become 24: every one of them prints.
        {"全て, landscape to portrait", true, kRangeAllRadio, [](CPrintPreviewDlg&) {}, portraitPage, 0, 23, 1,
         u"P1-8-12"_qs},
        // The sheet on show, the third of the second page, becomes the first of that page.
        {"現在のページ, landscape to portrait", true, kRangeCurrentRadio,
         [](CPrintPreviewDlg& p) { type(p, kSheetEdit, u"11"_qs); }, portraitPage, 12, 12, 1, u"P1-0-0"_qs},
        // 24 sheets become 16: a range of sheets 20-24 keeps to the last one there is.
        {"ページ指定, portrait to landscape", false, kRangeGivenRadio,
         [](CPrintPreviewDlg& p) {
             // These are indices 19 to 23. After the turn the last sheet is index 15, so both ends
             // move down to it and one sheet prints.
             type(p, kRangeFromEdit, u"20"_qs);
             type(p, kRangeToEdit, u"24"_qs);
         },
         landscapePrinter, 15, 15, 1, u"P1-8-12"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReportBook own;
        screen = std::make_unique<StandInScreen>(own, 2, tests::sheetsPage(3, 4));
        // The screen's constructor binds the book as portrait, so the orientation is set after it
        // and before the preview splits the sheets.
        own.orientation = c.startLandscape ? kLandscape : kPortrait;
        ASSERT_EQ(view->ShowPrintPreview(true, &own, screen.get(), kActualSize), 1);
        settle();
        ASSERT_EQ(preview->report()->GetSheetCount(), c.startLandscape ? 16 : 24);
        ASSERT_TRUE(click(*preview, c.radio));
        c.before(*preview);
        // The split and the sheet on show must be in place before the paper turns; otherwise the
        // change would start from the old sheet rather than the chosen one.
        settle();
        c.change(*preview);
        settle();
        const int count = c.startLandscape ? 24 : 16;
        ASSERT_EQ(preview->itemText(kSheetCountLabel), QString::number(count));
        EXPECT_TRUE(preview->itemAs<QAbstractButton>(c.radio)->isChecked());
        EXPECT_EQ(preview->rangeFirst(), c.first);
        EXPECT_EQ(preview->rangeLast(), c.last);
        if (c.radio == kRangeGivenRadio) {
            // The fields must follow the corrected range, in numbers counted from 1: both read 16
            // in the case of the given range.
            EXPECT_EQ(editOf(*preview, kRangeFromEdit)->text(), QString::number(c.first + 1));
            EXPECT_EQ(editOf(*preview, kRangeToEdit)->text(), QString::number(c.last + 1));
        }
        if (c.radio == kRangeCurrentRadio) {
            EXPECT_EQ(preview->CurrentSheet(), c.first) << "the sheet on show is the one printed";
            EXPECT_EQ(preview->report()->currentPage(), c.page);
        }

        // The printer keeps the files of the earlier cases, so the new job is counted against the
        // number before it.
        const size_t jobs = printer.system.jobFiles().size();
        preview->OnPrint();
        ASSERT_EQ(printer.system.jobFiles().size(), jobs + 1);
        const QString pdf = printer.system.jobFiles().back();
        const int sheets = c.last - c.first + 1;
        EXPECT_EQ(tests::pdfPageCount(pdf), sheets);
        const QString text = tests::pdfText(pdf);
        EXPECT_TRUE(text.contains(c.lastCell)) << text.toStdString();
        preview->OnClose();
        // The book ends with this round, while the screen is a fixture member and would outlive
        // it. It goes first, since its destructor still works on the control that held the book.
        screen.reset();
    }
}

// The page set-up turns the paper while the second output page is on show: that page stays on show, now from its
// first sheet.
TEST_F(PreviewTest, APageSetUpKeepsTheOutputPageOnShow) {
    screen = std::make_unique<StandInScreen>(book, 3, tests::sheetsPage(3, 4));
    book.orientation = kLandscape;
    ASSERT_EQ(view->ShowPrintPreview(true, &book, screen.get(), kActualSize), 1);
    settle();
    ASSERT_EQ(preview->report()->GetSheetCount(), 24);
    // Landscape has eight sheets per output page, so index 10 is the third sheet of page 1. In
    // portrait the same index would fall on page 0, as 10 / 12 is 0; keeping the number would lose
    // the page, so the preview moves to index 12, where page 1 begins.
    type(*preview, kSheetEdit, u"11"_qs);
    settle();
    ASSERT_EQ(preview->report()->currentPage(), 1);
    printer.system.OnSetUpPage([](const PrinterSetup& shown) { return turned(shown, QPageLayout::Portrait); });
    preview->OnPageSetup();
    settle();
    ASSERT_EQ(preview->report()->GetSheetCount(), 36);
    EXPECT_EQ(preview->report()->currentPage(), 1);
    EXPECT_EQ(preview->CurrentSheet(), 12);
    EXPECT_EQ(editOf(*preview, kSheetEdit)->text(), u"13"_qs);
}

// Turning the date off and on splits the sheets anew each time: the label counts what prints, and no table runs past
// the bottom margin.
TEST_F(PreviewTest, ThePrintDateTakesItsRoomOnEverySheet) {
    ASSERT_EQ(show(1, twoBlocksPage), 1);
    settle();
    ASSERT_TRUE(preview->itemAs<QAbstractButton>(kPrintDateCheck)->isChecked());
    ASSERT_EQ(preview->itemText(kSheetCountLabel), u"2"_qs);
    struct Step {
        const char* name;
        bool date;
        int sheets;
    };
    // The click turns the check box over rather than setting it, so the order of the steps
    // matters: the report opens with the date on, the first step turns it off and the second on
    // again.
    for (const Step& step : {Step{"date off", false, 1}, Step{"date on", true, 2}}) {
        SCOPED_TRACE(step.name);
        // The teacher looks through the sheets, then turns the date over and prints.
        preview->OnNext();
        settle();
        preview->OnPrevious();
        settle();
        ASSERT_TRUE(click(*preview, kPrintDateCheck));
        settle();
        EXPECT_EQ(book.datePrinted(), step.date);
        EXPECT_EQ(preview->itemText(kSheetCountLabel), QString::number(step.sheets));
        tests::PaperTexts paper;
        preview->OnPrint();
        EXPECT_EQ(paper.sheets().size(), static_cast<size_t>(step.sheets));
        int lastRows = 0;
        int dated = 0;
        for (const tests::PrintedSheet& sheet : paper.sheets()) {
            // The count is summed over the sheets, so a last row that is missing gives 0 and one
            // repeated on a second sheet gives 2.
            lastRows += printedText(sheet).count(u"R7C3"_qs);
            dated += printedText(sheet).contains(u"印刷日"_qs) ? 1 : 0;
        }
        EXPECT_EQ(lastRows, 1) << "the last row prints once";
        EXPECT_EQ(dated, step.date ? step.sheets : 0);
        EXPECT_EQ(tests::PaperFaults(paper), QStringList{});
        if (step.date && paper.sheets().size() == 2) {
            // With the band the second block goes on a sheet of its own instead of running past the bottom margin.
            EXPECT_FALSE(printedText(paper.sheets()[0]).contains(u"R4C0"_qs));
            EXPECT_TRUE(printedText(paper.sheets()[1]).contains(u"R4C0"_qs));
        }
    }
}

// A logout takes the name-seal screen away while its preview shows: the preview's seal mode ends with it. The next
// report prints as it was built: no message, no frame picture put into its cells, its own picture kept.
TEST_F(PreviewTest, TheSealModeEndsWithTheSealScreen) {
    // The seal mode belongs to the preview, not to the report, so it would carry over to the next
    // report if the end of the screen did not clear it.
    preview->SetSealMode(true);
    preview->SetSealCount(3);
    ASSERT_EQ(show(1), 1);
    settle();
    screen.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->mainMenu()->isVisible(); }, 2000));
    EXPECT_FALSE(preview->sealMode());

    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = m_program.file(u"picture.png"_qs);
    ASSERT_TRUE(picture.save(path));
    // Where the top frame of the first seal of a label sheet stands: column 2, row 1.
    const auto withPicture = [path](CExReport& r, int page) {
        // The page is filled afresh whenever the preview asks for it, and the picture is added
        // where the cell holds none, so a second build does not add another one.
        tests::sheetsPage()(r, page);
        const CReportCell* cell = r.book()->pageAt(page)->cellAt(2, 1);
        if (!cell || !cell->object) {
            r.book()->AddCellImage(page, 2, 1, path, false);
        }
        r.book()->RecalcPage(page);
    };
    CReportBook report;
    StandInScreen owner(report, 1, withPicture);
    ASSERT_EQ(view->ShowPrintPreview(true, &report, &owner, kActualSize), 1);
    settle();
    // Printed twice: each time the one picture, and the texts where the side frames would stand.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        preview->OnPrint();
        // The files of both runs stay with the printer, so their number equals the run. The second
        // run would show anything the first had left behind in the book.
        ASSERT_EQ(printer.system.jobFiles().size(), static_cast<size_t>(run));
        const QString pdf = printer.system.jobFiles().back();
        // The list's two heading lines, then a line per picture.
        const QStringList listed = tests::runTool(u"pdfimages"_qs, {u"-list"_qs, pdf}).split(u'\n', Qt::SkipEmptyParts);
        // A tool that fails gives no lines at all and so -2 here, which cannot pass for a file
        // without pictures.
        EXPECT_EQ(listed.size() - 2, 1) << listed.join(u'\n').toStdString();
        const QString text = tests::pdfText(pdf);
        for (const QString& cellText : {u"P0-1-1"_qs, u"P0-3-1"_qs, u"P0-5-1"_qs, u"P0-7-1"_qs}) {
            EXPECT_TRUE(text.contains(cellText)) << cellText.toStdString();
        }
    }
    // The book is checked as well as the paper: printing must leave no object in any cell of this
    // row except the picture in column 2.
    for (int c = 0; c < 8; ++c) {
        const CReportCell* cell = report.pageAt(0)->cellAt(c, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->object != nullptr, c == 2) << "column " << c;
    }
    preview->OnClose();
}

// The date was turned off in the last preview of the report; the next one shows it on again, and splits the sheets
// for it from the start: what 全て prints is what the label counts.
TEST_F(PreviewTest, AReopenedPreviewSplitsTheSheetsForTheDateItShows) {
    ASSERT_EQ(show(1, twoBlocksPage), 1);
    settle();
    ASSERT_TRUE(click(*preview, kPrintDateCheck));
    settle();
    ASSERT_EQ(preview->itemText(kSheetCountLabel), u"1"_qs);
    preview->OnClose();

    // The same screen and book are shown again directly. show() would make a new screen, whose
    // constructor adds output pages to the book a second time.
    ASSERT_EQ(view->ShowPrintPreview(true, &book, screen.get(), kActualSize), 1);
    settle();
    EXPECT_TRUE(preview->itemAs<QAbstractButton>(kPrintDateCheck)->isChecked());
    EXPECT_EQ(preview->itemText(kSheetCountLabel), u"2"_qs);
    tests::PaperTexts paper;
    preview->OnPrint();
    ASSERT_EQ(paper.sheets().size(), 2u);
    for (const tests::PrintedSheet& sheet : paper.sheets()) {
        EXPECT_TRUE(printedText(sheet).contains(u"印刷日"_qs));
    }
    EXPECT_TRUE(printedText(paper.sheets()[0]).contains(u"R0C0"_qs));
    EXPECT_TRUE(printedText(paper.sheets()[1]).contains(u"R7C3"_qs));
}

// The numbers of the preview typed with the input method on are taken as the same numbers typed half-width.
TEST_F(PreviewTest, NumbersTypedFullWidthAreTaken) {
    // Each case holds the field, the text as an input method delivers it, and the getter that
    // shows what was taken. Besides the wide digits they cover a trailing percent sign and a
    // leading wide space; the sheet field counts from 1, so 2 is read back as 1.
    struct Case {
        int edit;
        QString typed;
        std::function<int(CPrintPreviewDlg&)> taken;
        int expected;
    } cases[] = {
        {kCopiesEdit, u"３"_qs, [](CPrintPreviewDlg& p) { return p.PrintCopies(); }, 3},
        {kPrintZoomEdit, u"８０"_qs, [](CPrintPreviewDlg& p) { return p.printZoom(); }, 80},
        {kPreviewZoomEdit, u"５０%"_qs, [](CPrintPreviewDlg& p) { return p.previewZoom(); }, 50},
        {kSheetEdit, u"　２"_qs, [](CPrintPreviewDlg& p) { return p.CurrentSheet(); }, 1},
    };
    ASSERT_EQ(show(2), 1);
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QApplication::setActiveWindow(preview->window());
        QLineEdit* edit = editOf(*preview, c.edit);
        edit->setFocus();
        edit->selectAll();
        // An input method hands over its text whole in one commit, replacing the selection, so no
        // key event arrives for the digits. Simulated key presses would not go down this path.
        QInputMethodEvent committed;
        committed.setCommitString(c.typed);
        QCoreApplication::sendEvent(edit, &committed);
        QTest::keyClick(edit, Qt::Key_Return);
        // A typed zoom is taken when its timer runs out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.taken(*preview) == c.expected; }, 3000))
            << "taken " << c.taken(*preview) << ", typed " << c.typed.toStdString();
    }
}

// A number typed into a field of the preview and ended with Enter, or left with Esc: the preview stays in place of
// the menu, and the number is taken as the field takes it. The preview beside a screen (the popup) stays open too.
TEST_F(PreviewTest, EnterOrEscInAFieldKeepsThePreviewAndTakesTheNumber) {
    struct Case {
        int edit;
        QString typed;
        std::function<int(CPrintPreviewDlg&)> taken;
        int expected;
    } cases[] = {
        {kCopiesEdit, u"3"_qs, [](CPrintPreviewDlg& p) { return p.PrintCopies(); }, 3},
        {kPrintZoomEdit, u"80"_qs, [](CPrintPreviewDlg& p) { return p.printZoom(); }, 80},
        {kPreviewZoomEdit, u"50"_qs, [](CPrintPreviewDlg& p) { return p.previewZoom(); }, 50},
        {kSheetEdit, u"2"_qs, [](CPrintPreviewDlg& p) { return p.CurrentSheet(); }, 1},
        {kRangeFromEdit, u"2"_qs, [](CPrintPreviewDlg& p) { return p.rangeFirst(); }, 1},
    };
    // Takes the dialog as a parameter so that the same cases run on the built-in preview and on
    // the popup. A failed ASSERT in here leaves this lambda, not the test around it.
    const auto keysIn = [&](CPrintPreviewDlg& shown, const char* name) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << name << ", edit " << c.edit << ", key " << key);
                // The field is disabled until this radio is chosen, and a disabled field cannot
                // take the focus.
                if (c.edit == kRangeFromEdit) {
                    ASSERT_TRUE(click(shown, kRangeGivenRadio));
                }
                QApplication::setActiveWindow(shown.window());
                QLineEdit* edit = editOf(shown, c.edit);
                edit->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), edit);
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, c.typed);
                // The key goes to whatever holds the focus, as a real one would, and not to the
                // edit by name. The events are then run so that a close set off by the key has
                // happened before the visibility is checked.
                QTest::keyClick(QApplication::focusWidget(), key);
                QCoreApplication::processEvents();
                ASSERT_TRUE(shown.isVisible()) << "the key hid the preview";
                EXPECT_EQ(edit->text(), c.typed) << "what was typed stays";
                EXPECT_TRUE(QTest::qWaitFor([&] { return c.taken(shown) == c.expected; }, 5000))
                    << "taken " << c.taken(shown) << ", expected " << c.expected;
                // Back to where the next case starts.
                edit->setFocus();
                // Every field is put back to 1, whose result differs from each expected value.
                // Without this the Esc round would find the numbers already taken in the Enter
                // round and pass without testing anything.
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, u"1"_qs);
                QCoreApplication::processEvents();
            }
        }
    };
    ASSERT_EQ(show(2), 1);
    settle();
    keysIn(*preview, "the preview in place of the menu");
    EXPECT_FALSE(view->mainMenu()->isVisible()) << "the preview still stands in place of the menu";
    // The popup below takes over the same book and screen, so the first preview lets go of them
    // before that.
    preview->OnClose();

    CPrintPreviewPopupDlg popup(screen.get());
    ASSERT_TRUE(popup.create());
    ASSERT_EQ(popup.SetReport(&book, screen.get()), 1);
    // Shown this time, unlike in the test of the popup's printing, because its fields need a
    // visible window to take the focus.
    popup.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup.isTimerActive(kPrintZoomTimer); }, 5000));
    keysIn(popup, "the popup");
    popup.OnClose();
    popup.ClearReport();
}
