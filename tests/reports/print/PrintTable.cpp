// The print table: every report definition the program prints, as the teacher opens, chooses and prints it, on the
// class the table prints from.

#include "tests/reports/print/PrintTable.h"
#include "accounts/CContactSheetPrinter.h"
#include "accounts/CLoginBase.h"
#include "accounts/CReportContactSheet.h"
#include "accounts/LoginScreenIds.h"
#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "common/RunMode.h"
#include "controls/CExComboBox.h"
#include "moral/screens/MoralScreenIds.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "records/sheets/CRepGuideReport.h"
#include "records/sheets/MiniReportGraphData.h"
#include "records/sheets/MiniReportOptions.h"
#include "records/views/CGuideReport.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndRepMiniReport.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "records/views/TranscriptIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "records/views/YearlyResultsIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "reports/class/screens/DistributionScreenIds.h"
#include "reports/class/screens/GradeListIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/class/screens/UnitTotalsIds.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/CPrintPreviewPopupDlg.h"
#include "reports/engine/PrintLayout.h"
#include "reports/engine/PrintPreviewIds.h"
#include "reports/sheets/SealMeiboIds.h"
#include "settings/NameListIds.h"
#include "support/screens/SupportScreenIds.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TermResultsByHand.h"
#include "tests/support/TestOutput.h"
#include "totals/screens/CYearComparisonPerformanceTransition.h"
#include "totals/screens/GradeTotalScreenIds.h"
#include "totals/screens/YearComparisonIds.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>
#include <tuple>

#include <gtest/gtest.h>

namespace tests {
namespace {

// The longest wait, in milliseconds, for one condition of a preview. QTest::qWaitFor returns as
// soon as its condition holds, so the five seconds are spent only when a preview does not show or
// a timer keeps running.
constexpr int kPreviewMs = 5000;

// The texts of the cells a page shows: each line of every drawn cell (the anchor of a merged block, a floating cell
// only in the rows the engine floats).
QStringList CellTextsOf(const reports::CReportPage& page) {
    QStringList texts;
    // lastUsedRow and lastUsedColumn are indices, not counts, hence the inclusive bounds: a last
    // row of 9 means ten rows are read.
    for (int r = 0; r <= page.lastUsedRow; ++r) {
        for (int c = 0; c <= page.lastUsedColumn; ++c) {
            const reports::CReportCell* cell = page.cellAt(c, r);
            // A covered cell lies under a merged block whose anchor holds the text, so it is
            // passed over to list the block once. A cell with an object is passed over too: its
            // graph's labels are not cell text, and MiniCardGraphTexts works them out for the mini
            // cards.
            if (!cell || !cell->used || cell->isCovered() || cell->text.isEmpty() || cell->object) {
                continue;
            }
            // Lines are kept apart because a reader of the paper may meet them separately. A cell
            // "A\n\nB" gives three entries, the middle one empty; TextsOffTheirSheets drops such
            // empty entries when it compares.
            for (const QString& line : cell->text.split(u'\n')) {
                texts << line;
            }
        }
    }
    return texts;
}

// Joins the cell texts of the book's output pages in output order. An index without a page is
// passed over, so the result can be empty; the test reports that for a row of kind
// Shown::PageCells.
QStringList PageCellTexts(const reports::CReportBook& book) {
    QStringList texts;
    for (const int index : book.outputPages) {
        if (const reports::CReportPage* page = book.pageAt(index)) {
            texts << CellTextsOf(*page);
        }
    }
    return texts;
}

// Every output page of the preview's book (and the other pupil's page, -1 none) split on its own, as pagination
// splits a page at the preview's paper, margins, print zoom and stamps: what each page needs, whatever split the
// preview printed it with.
std::vector<PageSplit> OwnSplits(reports::CPrintPreviewDlg& preview, int otherPupilPage) {
    std::vector<PageSplit> splits;
    reports::CReportBook* book = preview.boundBook();
    const reports::CExReport* report = preview.report();
    // Without a book or a report there is nothing to split. The empty list that comes back counts
    // as "alike" in SplitAlike, so a caller that needs splits has to check for them itself.
    if (!book || !report) {
        return splits;
    }
    // The zoom is read from the report at the time of the call. PrintAtOtherModes calls this
    // function after each mode has settled, so the same pages are split again at that mode's zoom.
    const reports::PaperSpace space{report->paperMm(), report->margins(), book->printPageNumber, book->datePrinted(),
                                    report->printZoom()};
    std::vector<int> pages = book->outputPages;
    // The other pupil's page goes behind the output pages, because its position in the list is
    // what marks it further down as a page that was not printed.
    if (otherPupilPage >= 0) {
        pages.push_back(otherPupilPage);
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        const int index = pages[i];
        reports::CReportPage* page = book->pageAt(index);
        if (!page) {
            continue;
        }
        // A page starts as one sheet without slices, and stays so when it lacks row or column
        // breaks. The last member says whether the page was printed: with output pages {0} and the
        // other pupil's page 4 the list is {0, 4}, so page 0 gets true and page 4 false.
        PageSplit split{index, 1, {}, CellTextsOf(*page), i < book->outputPages.size()};
        if (!page->rowBreaks.empty() && !page->columnBreaks.empty()) {
            // Pagination sorts the break lists and takes the last body row and column from them: the page is left
            // as the print left it.
            const auto kept = std::tuple(page->rowBreaks, page->columnBreaks, page->lastBodyRow, page->lastBodyColumn);
            // Works on the live page of the book, not on a copy, which is why the four members
            // saved above must be put back before anything else reads the page.
            reports::Pagination own = reports::paginate(*page, space);
            std::tie(page->rowBreaks, page->columnBreaks, page->lastBodyRow, page->lastBodyColumn) = kept;
            split.sheets = own.result;
            split.slices = std::move(own.sheets);
        }
        splits.push_back(std::move(split));
    }
    return splits;
}

// A per-pupil screen prints the pupil shown: the page of the class's last pupil is built beside it (page i is the
// pupil numbered i + 1), so that the splits show whether one pupil's page would print by another's split. -1 where
// the screen is not one, prints more than the pupil shown, or has no other pupil with a page.
int BuildOtherPupilPage(PrintTableClass& table, platform::ui::Dialog& screen, reports::CReportBook& book) {
    auto* view = dynamic_cast<records::views::CViewIndBase*>(&screen);
    const std::vector<int> numbers = table.PupilNumbers();
    // A screen that is not a per-pupil view, a book with more or fewer than one output page, or a
    // class with a single pupil offers no second page to compare with.
    if (!view || book.outputPages.size() != 1 || numbers.size() < 2) {
        return -1;
    }
    // Pages count from 0 and pupils from 1: in a class numbered 1 to 5 the last pupil's page is 4.
    const int page = numbers.back() - 1;
    const int shown = book.currentPage;
    // The order of the two tests matters: when the last pupil is the one shown, the page exists
    // already and must not be built again. A result other than 0 is taken as no page built. The
    // book's current page is put back on this way out as well as on the normal one, so the preview
    // goes on with the pupil it showed.
    if (page == book.outputPages.front() || view->BuildReportPage(page) != 0) {
        book.SetCurrentPage(shown);
        return -1;
    }
    // The new page is recalculated here, before OwnSplits paginates it and reads its cell texts.
    book.RecalcPage(page);
    book.SetCurrentPage(shown);
    return page;
}

// The screen's pixels per millimetre at 96 dots per inch.
constexpr double kScreenPixelsPerMm = 96 / 25.4;
// A capture draws the page into a window this large, so that no cell falls outside it.
constexpr QSize kCaptureSize(4000, 6000);

// ---- printing as the teacher does

void SettlePreview(reports::CPrintPreviewDlg& preview) {
    // Waits for the preview's three timers in turn and then lets the pending events run, so that
    // labels, buttons and sheets read afterwards belong to the last change. A timer still active
    // at the end of its wait is reported as a failure with its number, but the function goes on to
    // the next one.
    for (const int timer :
         {reports::preview::kPreviewZoomTimer, reports::preview::kPrintZoomTimer, reports::preview::kSheetTimer}) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.isTimerActive(timer); }, kPreviewMs)) << "timer " << timer;
    }
    SettleEvents();
}

// The preview chooses each print mode of its list but the one it opened with (the free zoom typed in), prints, and
// comes back to the mode it opened with.
std::vector<ModePrint> PrintAtOtherModes(reports::CPrintPreviewDlg& preview, const std::function<QString()>& print,
                                         const std::vector<OutputSheet>& printedSheets, int otherPupilPage) {
    namespace ids = reports::preview;
    std::vector<ModePrint> prints;
    auto* modes = preview.itemAs<controls::CExComboBox>(ids::kPrintModeCombo);
    // A preview without a mode list, or with the list disabled, prints in its opening mode alone.
    // The empty result makes PrintTheShownPreview expect no further jobs.
    if (!modes || !modes->isEnabled()) {
        return prints;
    }
    const int opened = modes->GetCurSel();
    // Sets the mode, sends the change command to the preview explicitly, and waits until the
    // preview is quiet. Reading the sheet count or the print button without that wait could give
    // the state of the mode before.
    const auto choose = [&](int mode) {
        modes->SetCurSel(mode);
        preview.notifyCommand(ids::kPrintModeCombo, platform::ui::CBN_EX_SELCHANGE);
        SettlePreview(preview);
    };
    for (int mode = 0; mode < modes->count(); ++mode) {
        // PrintTheShownPreview has already printed the opening mode, so printing it again here
        // would add a job for nothing new.
        if (mode == opened) {
            continue;
        }
        choose(mode);
        if (mode == ids::kFreeZoom) {
            if (auto* zoom = preview.itemAs<QLineEdit>(ids::kPrintZoomEdit); zoom && zoom->isEnabled()) {
                // The old figure is selected and deleted first, since typed digits would otherwise
                // be added to it. The zoom goes in as key strokes, the way a teacher enters it,
                // and the preview must settle again before its sheet count is read.
                zoom->selectAll();
                zoom->del();
                QTest::keyClicks(zoom, QString::number(kFreePrintZoom));
                SettlePreview(preview);
            }
        }
        // The sheet count is taken from the label the teacher sees, after the mode has settled. A
        // label that is not a plain number gives 0.
        ModePrint done{modes->itemText(mode), {}, {}, preview.itemText(ids::kSheetCountLabel).toInt()};
        if (mode == ids::kFreeZoom) {
            // The zoom is added to the name as the edit shows it, not as it was typed, so a report
            // of this mode names the figure the preview accepted.
            done.mode += u' ' + preview.itemText(ids::kPrintZoomEdit) + u'%';
        }
        // A sheet that does not fit the paper at the mode is not printed: the preview disables its print button
        // and says why.
        const QWidget* printButton = preview.item(ids::kPrintButton);
        // A missing print button counts as refused, like a disabled one. A refused mode keeps an
        // empty PDF, no sheets and no splits, and is left out of the job count in
        // PrintTheShownPreview.
        done.refused = !printButton || !printButton->isEnabled();
        if (!done.refused) {
            // The print must come before the sheets are copied: printedSheets refers to the
            // caller's lastSheets, which the caller's print function fills anew on a run. Copied
            // earlier, the sheets would be those of the mode printed before.
            done.pdf = print();
            done.sheets = printedSheets;
            done.pageSplits = OwnSplits(preview, otherPupilPage);
        }
        prints.push_back(std::move(done));
    }
    // Goes back to the opening mode through the same steps, so the caller finds the preview
    // settled and as it was.
    choose(opened);
    return prints;
}

// The preview in the main view (or the popup of the screen that opened it), laid out and printed, then closed.
Printed PrintTheShownPreview(PrintTableClass& table, platform::ui::Dialog& screen, const PrintRequest& request) {
    // The job count before anything is printed. The check at the end compares it with the number
    // of prints made.
    const size_t before = table.printer().system.jobFiles().size();
    reports::CPrintPreviewPopupDlg* popup = nullptr;
    for (QWidget* child : screen.findChildren<QWidget*>()) {
        // A popup that exists but is hidden does not count. Of several visible ones the last found
        // is used, and when there is none the preview is looked for in the main view's panel.
        if (auto* found = dynamic_cast<reports::CPrintPreviewPopupDlg*>(child); found && found->isVisible()) {
            popup = found;
        }
    }
    reports::CPrintPreviewDlg* preview =
        popup ? popup : dynamic_cast<reports::CPrintPreviewDlg*>(table.frame().mainView()->previewPanel());
    // Covers both a panel that is no print preview (the cast gives null) and a preview that does
    // not become visible in time. The empty result carries no PDF, so the calling test stops
    // there.
    if (!preview || !QTest::qWaitFor([&] { return preview->isVisible(); }, kPreviewMs)) {
        ADD_FAILURE() << "no preview";
        return {};
    }
    Printed printed;
    if (preview->boundBook()) {
        // Texts and pages are taken from the book before the print, so they are what the preview
        // was laid out with, independent of what the print does to the book.
        printed.pageTexts = PageCellTexts(*preview->boundBook());
        printed.pages = BookSheets(*preview->boundBook());
    }
    for (const int timer : {12, 13, 14}) {
        (void)QTest::qWaitFor([&] { return !preview->isTimerActive(timer); }, kPreviewMs);
    }
    // The popup is pictured alone, while a preview in the main view is pictured with the whole
    // program frame around it.
    saveTestPicture((popup ? static_cast<QWidget&>(*popup) : static_cast<QWidget&>(table.frame())).grab().toImage(),
                    request.suite, request.picture + u"-preview"_qs);
    // The preview's sheet as the teacher sees it before printing: no text cut, none on another.
    if (reports::CExReport* report = preview->report()) {
        // The sheet is drawn a second time into a QPicture, which only serves as a target for the
        // painter. The texts are gathered by the PaperTexts object, and DrawSheet has to run
        // between BeginScreen and EndScreen for them to count as the screen's.
        PaperTexts shown;
        QPicture drawing;
        QPainter painter(&drawing);
        platform::paint::PaintContext pc(painter);
        shown.BeginScreen();
        report->DrawSheet(pc, reports::kDrawScreen);
        shown.EndScreen();
        const QStringList faults = ScreenFaults(shown.screenDrawn(), kScreenPixelsPerMm);
        EXPECT_TRUE(faults.isEmpty()) << "the preview:\n" << faults.join(u'\n').toStdString();
    }
    // Declared outside printNow because two parties use it: printNow overwrites it after a print,
    // and PrintAtOtherModes reads it through a reference.
    std::vector<OutputSheet> lastSheets;
    // Prints once and gives the path of the new job file. The path is empty unless exactly one job
    // was added: with 3 jobs before, 4 afterwards give the newest file, while 3 or 5 give an empty
    // string, which callers treat as a failed print.
    const auto printNow = [&]() -> QString {
        const size_t jobsBefore = table.printer().system.jobFiles().size();
        if (popup) {
            // The popup is asked to print and wait, the panel to print; the job files are counted
            // only after the events have settled in either case.
            popup->OnPrintAndWait();
        } else {
            preview->OnPrint();
        }
        SettleEvents();
        // Read straight after the job, while the book's list of printed items still describes this
        // print and not a later one.
        if (preview->boundBook()) {
            lastSheets = PrintedSheets(*preview->boundBook());
        }
        const auto& jobs = table.printer().system.jobFiles();
        return jobs.size() == jobsBefore + 1 ? jobs.back() : QString();
    };
    printed.pdf = printNow();
    // Copied at once, since lastSheets will hold the sheets of another mode as soon as
    // PrintAtOtherModes prints.
    printed.sheets = lastSheets;
    int otherPupilPage = -1;
    if (reports::CReportBook* book = preview->boundBook(); book && !printed.pdf.isEmpty()) {
        // Notes the page behind each printed sheet, in print order. TextsOffTheirSheets uses the
        // position in this list as the position among the paper's sheets, so the list has to be
        // taken from the first print, before other modes replace the items.
        for (const reports::ReportPrintItem& item : book->printItems) {
            printed.sheetPages.push_back(item.page);
        }
        // The other pupil's page is built only after the first print is done, so that the job
        // compared with the screen comes from the book as the teacher had it.
        otherPupilPage = BuildOtherPupilPage(table, screen, *book);
        printed.pageSplits = OwnSplits(*preview, otherPupilPage);
    }
    // The other modes run on request only, and not after a failed first print, where their results
    // would add failures that say nothing more.
    if (request.everyPrintMode && !printed.pdf.isEmpty()) {
        printed.otherModes = PrintAtOtherModes(*preview, printNow, lastSheets, otherPupilPage);
    }
    preview->OnClose();
    SettleEvents();
    // One job is expected for the opening mode and one for each mode not refused. With no jobs
    // before, three other modes and one of them refused, 0 + 1 + 2 = 3 files must exist. The
    // comparison also catches a print that left two files, which printNow reports merely as an
    // empty path.
    const auto modesPrinted = std::count_if(printed.otherModes.begin(), printed.otherModes.end(),
                                            [](const ModePrint& m) { return !m.refused; });
    if (table.printer().system.jobFiles().size() != before + 1 + static_cast<size_t>(modesPrinted)) {
        ADD_FAILURE() << "a print left no job or more than one";
    }
    return printed;
}

// The screen's print button, then its preview printed.
Printer ThroughPreview(int button) {
    // The button number is captured by value, because the returned function is kept in the table
    // and runs long after this call has ended.
    return [button](PrintTableClass& table, platform::ui::Dialog& screen, const PrintRequest& request) -> Printed {
        // PressButton says whether the button could be pressed. The failure is recorded here with
        // the button's number, and the empty result then stops the test at its check for a PDF.
        if (!PressButton(screen, button)) {
            ADD_FAILURE() << "the print button " << button << " is missing or disabled";
            return {};
        }
        SettleEvents();
        return PrintTheShownPreview(table, screen, request);
    };
}

// ---- opening

Opener Page(int pageId, int button, std::function<void(platform::ui::Dialog&)> choose = {}) {
    // The choice runs only on a screen that opened; a null screen goes back to the test, which
    // asserts on it. Events are settled after the choice, so the screen is captured with the
    // choice in effect.
    return [pageId, button, choose](PrintTableClass& table) -> platform::ui::Dialog* {
        platform::ui::Dialog* screen = table.Open(pageId, button);
        if (screen && choose) {
            choose(*screen);
            SettleEvents();
        }
        return screen;
    };
}

// A screen of the person-report page.
Opener Personal(int button, std::function<void(platform::ui::Dialog&)> choose = {}) {
    return Page(app::kPersonReportPage, button, std::move(choose));
}

// Sets the combo box and then sends the change command to the screen itself, also when the index
// was selected already. The assertion leaves only this function when the combo box is missing: the
// opener that called it goes on, with the failure recorded.
void Select(platform::ui::Dialog& screen, int combo, int index) {
    auto* box = screen.itemAs<QComboBox>(combo);
    ASSERT_NE(box, nullptr) << combo;
    box->setCurrentIndex(index);
    screen.notifyCommand(combo, platform::ui::CBN_SELCHANGE);
}

// Presses a button and records a failure with its id when that is not possible, without stopping
// the caller.
void Click(platform::ui::Dialog& screen, int id) {
    EXPECT_TRUE(PressButton(screen, id)) << id;
}

// ---- chosen texts

Chooser Texts(std::function<QStringList(PrintTableClass&)> texts) {
    // Fits a function that needs only the class into the Chooser form, which also receives the
    // screen. Rows whose texts depend on the open screen, such as the mini cards, give their own
    // function instead.
    return [texts](PrintTableClass& table, platform::ui::Dialog&) { return texts(table); };
}

// The mini card's graph labels as its chart records hold them: the viewpoint list's "rate%(name)", the radar's
// "first character(rate)", and the legend's names.
QStringList MiniCardGraphTexts(PrintTableClass& table, platform::ui::Dialog& screen, bool list) {
    QStringList texts{u"個人評価"_qs, u"学級平均"_qs};
    // A cast to a reference throws when the screen is of another class, so this function may only
    // be used by rows that open the mini card.
    auto& view = dynamic_cast<records::views::IndRepMiniReport&>(screen);
    const reports::CReportPage* page = view.card()->book()->pageAt(0);
    for (const auto& row : page->rows) {
        for (const auto& cell : row) {
            // The ids form ranges: from kMiniChartIds up to kMiniListIds are the radars, from
            // there up to kMiniLegendId the lists. The legend itself is left out, as its two names
            // already start the result.
            if (!cell || !cell->object || cell->object->graphId < records::kMiniChartIds ||
                cell->object->graphId >= records::kMiniLegendId) {
                continue;
            }
            const auto* graph = dynamic_cast<const records::MiniReportGraphData*>(cell->object->graphData.get());
            for (qsizetype i = 0; graph && i < graph->labels.size(); ++i) {
                // Values and labels are read with the same index, so the data must hold a pupil
                // value for each label. A value below zero stands for no result.
                const int value = graph->pupilValues[static_cast<size_t>(i)];
                const QString shown = value < 0 ? u"-"_qs : QString::number(value);
                if (cell->object->graphId < records::kMiniListIds) {
                    // A label 知識 with the value 80 gives "知(80)", and with a negative value
                    // "知(-)". Radar labels are required on every card, whatever the list argument
                    // says.
                    texts << graph->labels[i].left(1) + u'(' + shown + u')';
                } else if (list) {
                    // The same label gives "80%(知識)" here, and "%(知識)" with a negative value: the
                    // list leaves the figure out where the radar puts a dash. The radar cards pass
                    // false, so their list records are not required on the paper.
                    texts << (value < 0 ? u""_qs : shown) + u"%("_qs + graph->labels[i] + u')';
                }
            }
        }
    }
    texts << table.PupilLine(1);
    return texts;
}

// The class-report page's grade list, shown in the variant of the program that has it.
Opener GradeList() {
    return [](PrintTableClass& table) -> platform::ui::Dialog* {
        // The variant has to be set before the page is opened, since the button pressed there
        // belongs to the variant that has the grade list.
        common::runMode().variant = common::Variant::GradeList;
        return table.Open(app::kClassReportPage, app::kGradeListReport);
    };
}

// The print button opens a modal print dialog, which the answer drives; the job it prints.
Printer ThroughDialog(int button, int dialog, ScriptedDialogs::Run answer) {
    return [=](PrintTableClass& table, platform::ui::Dialog& screen, const PrintRequest&) -> Printed {
        // Answers the choice of a printer with the setup and the number of copies it was offered,
        // so the job goes out as the program proposed it.
        table.printer().system.OnChoosePrinter([](const platform::print::PrinterSetup& shown, int copies) {
            return platform::print::PrinterChoice{shown, copies};
        });
        const size_t before = table.printer().system.jobFiles().size();
        // The answer must be registered before the button is pressed: the modal dialog runs inside
        // the press, and nothing after it is reached until the dialog has closed.
        table.dialogs().answer(dialog, answer);
        if (!PressButton(screen, button)) {
            ADD_FAILURE() << "the print button " << button << " is missing or disabled";
            return {};
        }
        SettleEvents();
        const auto& jobs = table.printer().system.jobFiles();
        // Only the PDF's path is filled, and only when exactly one job was added. A row printed
        // this way cannot be of kind Shown::PageCells, because the test would then find no page
        // texts.
        return {jobs.size() == before + 1 ? jobs.back() : QString(), {}, {}, {}, {}};
    };
}

// The login screen's class list: the class chosen, its menu's 印刷 of the contact sheet, on the printer chosen.
Printed PrintContactSheet(PrintTableClass& table, platform::ui::Dialog& screen, const PrintRequest&) {
    auto& login = dynamic_cast<accounts::CLoginBase&>(screen);
    // The class has to be selected before the menu item is called, as the contact sheet is printed
    // for the chosen class.
    login.classGrid().SetCellSelection(QString::fromUtf16(accounts::login::kClassColumn), 0, 1, true);
    table.printer().system.OnChoosePrinter([](const platform::print::PrinterSetup& shown, int) {
        // Keeps the setup that was offered but always asks for one copy, whatever number the
        // dialog held.
        return platform::print::PrinterChoice{shown, 1};
    });
    const size_t before = table.printer().system.jobFiles().size();
    login.classGrid().OnMenuCallerItem();
    SettleEvents();
    Printed printed;
    // The sheet's book is read after the print. If the sheet or its definition is absent, the page
    // texts stay empty and the test fails on them, because this row compares the page's cells and
    // not a drawn screen.
    if (login.contactSheet() && login.contactSheet()->definition()) {
        printed.pageTexts = PageCellTexts(*login.contactSheet()->definition()->book());
        printed.pages = BookSheets(*login.contactSheet()->definition()->book());
    }
    const auto& jobs = table.printer().system.jobFiles();
    printed.pdf = jobs.size() == before + 1 ? jobs.back() : QString();
    return printed;
}

// Ticks or clears a check box of a dialog as the teacher would.
void Tick(platform::ui::Dialog& dialog, int id, bool on) {
    auto* box = dialog.itemAs<QAbstractButton>(id);
    // A click turns the box over, so it is pressed only when its state differs from the one
    // wanted: ticking a ticked box does nothing. A box the dialog does not have is passed over
    // without a failure.
    if (box && box->isChecked() != on) {
        Click(dialog, id);
    }
}

// ---- the paper read against the class's results worked out by hand

// The lines of the PDF as its pages lay them out, each without blanks; empty lines left out.
QStringList PaperLines(const QString& pdf) {
    QStringList lines;
    // Taking the blanks out of a line makes the comparison independent of how far apart the page
    // layout sets the columns; a row's name and marks then stand directly behind one another.
    for (const QString& line : pdfText(pdf).split(u'\n')) {
        if (const QString squeezed = Squeezed(line); !squeezed.isEmpty()) {
            lines << squeezed;
        }
    }
    return lines;
}

// The first line from `from` that reads the row's texts alone, perhaps behind one character of a subject name
// written downwards and before the grade of the subject's block (left in `after`); -1 when there is none.
qsizetype FindRow(const QStringList& lines, qsizetype from, const QString& row, QString& after) {
    // The row's text is escaped because names may hold characters with a meaning in a pattern. For
    // the row "思考AB" the line "国思考AB3" matches and leaves "3", "思考AB" matches and leaves nothing,
    // and "国語思考AB" does not match, having two characters in front.
    const QRegularExpression pattern(u"^.?"_qs + QRegularExpression::escape(Squeezed(row)) + u"([0-9]|-)?$"_qs);
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (const QRegularExpressionMatch match = pattern.match(lines[i]); match.hasMatch()) {
            // The captured text is empty when the line ends with the row itself. On a miss `after`
            // is not touched, so callers pass in an empty string.
            after = match.captured(1);
            return i;
        }
    }
    return -1;
}

// Takes the column first and the row second, as cellAt does. A cell that does not exist reads as
// an empty string, so the loops over the page need no check of their own.
QString CellText(const reports::CReportPage& page, int column, int row) {
    const reports::CReportCell* cell = page.cellAt(column, row);
    return cell ? Squeezed(cell->text) : QString();
}

// 教科名 → 教科コード of the class.
std::map<QString, int> SubjectCodes(const QString& archive) {
    std::map<QString, int> codes;
    for (const ClassTableRow& row : ReadClassTable(archive, u"教科種類"_qs)) {
        // The names are squeezed like the texts from CellText, so a name can be looked up as the
        // page shows it. Should a name occur twice, the later row's code stays.
        codes[Squeezed(row.value(u"教科名"_qs))] = row.value(u"教科コード"_qs).toInt();
    }
    return codes;
}

// Looks up a viewpoint of the subject by name. The name must come in squeezed, since only the
// listed names are squeezed here. The result 0 means not found, and both callers assert against
// it.
int ViewpointCode(const TermResultsByHand& hand, int subject, const QString& name) {
    for (const auto& [code, listed] : hand.Viewpoints(subject)) {
        if (Squeezed(listed) == name) {
            return code;
        }
    }
    return 0;
}

// The guidance record of pupil 1: every viewpoint row of every subject reads the pupil's marks of each term and of
// the year, and the subject's block its 評定, as worked out from the class's tables.
void GuidanceMarksAndGrades(PrintTableClass& table, platform::ui::Dialog& screen, const QString& pdf) {
    auto& view = dynamic_cast<records::views::CGuideReport&>(screen);
    ASSERT_NE(view.sheet(), nullptr);
    const reports::CReportPage* page = view.sheet()->book()->pageAt(view.sheet()->currentPage());
    ASSERT_NE(page, nullptr);
    const TermResultsByHand hand(table.archive());
    const int pupil = hand.PupilId(1);
    const std::map<QString, int> subjects = SubjectCodes(table.archive());
    std::vector<int> periods = hand.termCodes();
    // The period 0 stands for the whole year and comes last, in the order of the paper's columns:
    // term codes {1, 2, 3} become {1, 2, 3, 0}.
    periods.push_back(0);
    const QStringList lines = PaperLines(pdf);
    constexpr int kFirstRow = 7;
    // The next line of the paper to search from. It only moves forward, so two subjects with a
    // viewpoint of the same name and the same marks are matched to two different lines, and rows
    // printed out of order are not found.
    qsizetype line = 0;
    int marks = 0;
    int blocks = 0;
    // The loop has no step of its own: a row without a subject name is skipped below, and a
    // subject's rows are consumed by the inner loop, which leaves r on the row after the block.
    for (int r = kFirstRow; r <= page->lastUsedRow;) {
        const QString name = CellText(*page, 1, r);
        if (name.isEmpty()) {
            ++r;
            continue;
        }
        ASSERT_TRUE(subjects.contains(name)) << name.toStdString();
        const int subject = subjects.at(name);
        std::vector<int> viewpoints;
        qsizetype first = -1;
        QString leftover;
        // The block's first row carries the subject's name, and `start` lets it through. After
        // that a row with a name belongs to the next subject and ends the block, as does a row
        // without a viewpoint.
        for (bool start = true;
             r <= page->lastUsedRow && !CellText(*page, 2, r).isEmpty() && (start || CellText(*page, 1, r).isEmpty());
             ++r, start = false) {
            const QString viewpoint = CellText(*page, 2, r);
            const int code = ViewpointCode(hand, subject, viewpoint);
            ASSERT_NE(code, 0) << viewpoint.toStdString();
            viewpoints.push_back(code);
            QString row = viewpoint;
            // Puts together the row as the paper should read: the viewpoint 知識 with the marks A,
            // B, "-" and A gives "知識AB-A". A missing mark is printed as a dash here, so it stays
            // in the text and is only left out of the count.
            for (const int period : periods) {
                row += hand.Mark(pupil, subject, code, period);
                marks += hand.Mark(pupil, subject, code, period) != u"-" ? 1 : 0;
            }
            QString after;
            const qsizetype found = FindRow(lines, line, row, after);
            ASSERT_GE(found, 0) << "the paper lacks the row " << row.toStdString();
            // Lines between the rows hold only the subject's name and its grade.
            for (qsizetype between = line; first >= 0 && between < found; ++between) {
                leftover += lines[between];
            }
            first = first < 0 ? found : first;
            leftover += after;
            line = found + 1;
        }
        // What is left without the characters of the subject's name must be the grade. For 国語, a
        // line "語" between two rows and a "3" behind one of them give "語3", and removing 国 and 語
        // leaves "3".
        for (const QChar c : name) {
            leftover.remove(c);
        }
        // The viewpoints gathered from the page's block are handed over, so the expected grade
        // rests on the same rows the paper shows for the subject.
        EXPECT_EQ(leftover, hand.GuideGrade(pupil, subject, viewpoints)) << name.toStdString();
        ++blocks;
    }
    // Without these two checks a page with no subjects, or a pupil with dashes alone, would pass
    // although nothing had been compared.
    EXPECT_GT(blocks, 0);
    EXPECT_GT(marks, 0) << "the pupil has marks to print";
}

// The 総評 of the mini card (and the 所見 of the radar card) of pupil 1 in the card's term: the standard sentences
// of the pupil's best viewpoints, the teacher having written none.
void TermOpinions(PrintTableClass& table, platform::ui::Dialog& screen, const QString& pdf) {
    auto& view = dynamic_cast<records::views::IndRepMiniReport&>(screen);
    // The expected sentences are the standard ones, which holds only while the class's table of
    // written opinions is empty. A class with written ones would need other expectations, so the
    // check stops here.
    ASSERT_TRUE(ReadClassTable(table.archive(), u"個別期末所見文2例"_qs).empty()) << "the teacher wrote no 総評";
    const TermResultsByHand hand(table.archive());
    const std::vector<int> terms = hand.termCodes();
    // The card's term is a position in the list of term codes, not a code. Its upper bound is
    // checked before it is used as an index.
    ASSERT_LT(static_cast<size_t>(view.options().termIndex), terms.size());
    const int term = terms[static_cast<size_t>(view.options().termIndex)];
    QStringList opinions;
    for (size_t i = 0; i < records::kMiniReportSubjects.size(); ++i) {
        // Bit i of the mask selects entry i of kMiniReportSubjects: a mask of 5 (binary 101) takes
        // the entries 0 and 2. A subject without a standard sentence for the term adds nothing, so
        // it is not looked for on the paper.
        if ((view.options().subjectMask & (1 << i)) != 0) {
            if (const QString opinion = hand.StandardOpinion(hand.PupilId(1), records::kMiniReportSubjects[i], term);
                !opinion.isEmpty()) {
                opinions << opinion;
            }
        }
    }
    // An empty list would have no missing texts and pass, so at least one sentence is required
    // first.
    EXPECT_FALSE(opinions.isEmpty()) << "the card has 総評 to print";
    const QStringList missing = MissingTexts(opinions, runTool(u"pdftotext"_qs, {u"-raw"_qs, pdf, u"-"_qs}));
    EXPECT_TRUE(missing.isEmpty()) << "not printed: " << missing.join(u" | "_qs).toStdString();
}

// The performance transition of pupil 1, of the fourth grade without earlier years: every viewpoint row reads the
// year's mark in the column of the fourth year, the attitude's among them.
void TransitionMarks(PrintTableClass& table, platform::ui::Dialog& screen, const QString& pdf) {
    auto& transition = dynamic_cast<totals::screens::CYearComparisonPerformanceTransition&>(screen);
    ASSERT_NE(transition.view(), nullptr);
    const reports::CReportPage* page = transition.view()->book()->pageAt(0);
    ASSERT_NE(page, nullptr);
    const TermResultsByHand hand(table.archive());
    const int pupil = hand.PupilId(1);
    const std::map<QString, int> subjects = SubjectCodes(table.archive());
    // The years 1 to 3 stay empty: the fourth year's mark is the only one of a row.
    const QStringList lines = PaperLines(pdf);
    constexpr int kFirstRow = 4;
    qsizetype line = 0;
    int attitudeMarks = 0;
    // The subject whose block the loop stands in. Its name is in the first row of the block only,
    // so the code is carried down to the rows below until the next name; 0 means that no subject
    // has come yet.
    int subject = 0;
    for (int r = kFirstRow; r <= page->lastUsedRow; ++r) {
        if (const QString name = CellText(*page, 0, r); !name.isEmpty()) {
            ASSERT_TRUE(subjects.contains(name)) << name.toStdString();
            subject = subjects.at(name);
        }
        const QString viewpoint = CellText(*page, 1, r);
        if (viewpoint.isEmpty() || subject == 0) {
            continue;
        }
        const int code = ViewpointCode(hand, subject, viewpoint);
        ASSERT_NE(code, 0) << viewpoint.toStdString();
        QString mark = hand.Mark(pupil, subject, code, 0);
        // Unlike the guidance record, this report leaves a missing mark blank. A viewpoint 態度 with
        // the mark B is searched as "態度B", and with "-" as "態度" alone.
        mark = mark == u"-" ? QString() : mark;
        // Counts the attitude viewpoint's rows that carry a mark, so that the check after the loop
        // can tell whether this part of the paper was compared at all.
        attitudeMarks += code == hand.AttitudeViewpoint(subject) && !mark.isEmpty() ? 1 : 0;
        QString after;
        const qsizetype found = FindRow(lines, line, viewpoint + mark, after);
        ASSERT_GE(found, 0) << "the paper lacks the row " << (viewpoint + mark).toStdString() << " of subject "
                            << subject;
        // The search goes on behind the row just found. A viewpoint name that returns under the
        // next subject is thereby looked for in that subject's lines and not matched to this one
        // again.
        line = found + 1;
    }
    EXPECT_GT(attitudeMarks, 0) << "the pupil has attitude marks to print";
}

// ---- the table
// ---- the table

const std::vector<PrintRow> kRows = {
    {"UnitDiagnosis", Personal(1167), ThroughPreview(records::views::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"単元別個人診断表"_qs, u"単元テストからの評価"_qs, t.PupilLine(1)};
     }),
     2},
    // The last term with two opinion examples a unit: the tallest rows. The table's class has few units that term:
    // one pupil's subjects fill a single sheet (the school sizes' classes carry it over more).
    {"UnitDiagnosisLastTermTwoExamples",
     Personal(1167,
              [](platform::ui::Dialog& s) {
                  if (auto* terms = s.itemAs<QComboBox>(records::views::unitdiagnosis::kTermCombo)) {
                      // The last entry is the count less one: a list of three terms selects index
                      // 2. The combo box is fetched first because its count is needed; where it is
                      // missing the term stays as it is.
                      Select(s, records::views::unitdiagnosis::kTermCombo, terms->count() - 1);
                  }
                  Click(s, records::views::unitdiagnosis::kTwoExamplesRadio);
              }),
     ThroughPreview(records::views::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"単元別個人診断表"_qs, u"単元テストからの評価"_qs, t.PupilLine(1)};
     }),
     1},
    {"ViewpointDiagnosis", Personal(app::kPersonPointReport), ThroughPreview(records::views::kPreviewButton),
     Texts([](PrintTableClass& t) {
         return QStringList{u"観点別個人診断表"_qs, t.PupilLine(1)};
     }),
     2},
    {"MiniCardTwoExamples",
     Personal(1013, [](platform::ui::Dialog& s) { Select(s, records::views::minireport::kMaterialCombo, 0); }),
     ThroughPreview(records::views::kPreviewButton),
     [](PrintTableClass& t, platform::ui::Dialog& s) { return MiniCardGraphTexts(t, s, true); }, 2, Shown::Drawn,
     TermOpinions},
    {"MiniCardOneExample",
     Personal(1013, [](platform::ui::Dialog& s) { Select(s, records::views::minireport::kMaterialCombo, 1); }),
     ThroughPreview(records::views::kPreviewButton),
     [](PrintTableClass& t, platform::ui::Dialog& s) { return MiniCardGraphTexts(t, s, true); }, 1},
    {"MiniCardRadarWithOpinion",
     Personal(1013, [](platform::ui::Dialog& s) { Select(s, records::views::minireport::kMaterialCombo, 2); }),
     ThroughPreview(records::views::kPreviewButton),
     [](PrintTableClass& t, platform::ui::Dialog& s) { return MiniCardGraphTexts(t, s, false); }, 1, Shown::Drawn,
     TermOpinions},
    {"MiniCardRadarWithoutOpinion",
     Personal(1013, [](platform::ui::Dialog& s) { Select(s, records::views::minireport::kMaterialCombo, 3); }),
     ThroughPreview(records::views::kPreviewButton),
     [](PrintTableClass& t, platform::ui::Dialog& s) { return MiniCardGraphTexts(t, s, false); }, 1},
    {"ScoreStatistics", Personal(1514), ThroughPreview(records::views::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"観点別単元別一覧表"_qs, t.PupilName(1)};
     }),
     2},
    {"StudyRecord", Personal(1011), ThroughPreview(records::views::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"評価の観点"_qs, u"年間評価"_qs, t.PupilLine(1)};
     }),
     1},
    {"GuidanceRecord", Personal(1610), ThroughPreview(records::views::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"指導要録記入資料"_qs, u"テスト評価"_qs, t.PupilName(1)};
     }),
     1, Shown::Drawn, GuidanceMarksAndGrades},
    {"TranscriptLandscape",
     Personal(1010, [](platform::ui::Dialog& s) { Tick(s, records::views::transcript::kLandscapeCheck, true); }),
     ThroughPreview(records::views::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"算数"_qs, t.PupilName(1)};
     }),
     1},
    {"TranscriptPortrait",
     Personal(1010, [](platform::ui::Dialog& s) { Tick(s, records::views::transcript::kLandscapeCheck, false); }),
     ThroughPreview(records::views::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"算数"_qs, t.PupilName(1)};
     }),
     1},
    {"YearlyResultsAll",
     Personal(1012, [](platform::ui::Dialog& s) { Click(s, records::views::yearly::kAllMaterialsRadio); }),
     ThroughPreview(records::views::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"年間成績推移表"_qs, u"学習の様子"_qs, t.PupilLine(1)};
     }),
     // Two subjects a sheet, the attitude rows shown.
     4},
    {"YearlyResultsTwo",
     Personal(1012, [](platform::ui::Dialog& s) { Click(s, records::views::yearly::kTwoMaterialsRadio); }),
     ThroughPreview(records::views::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"年間成績推移表"_qs, t.PupilLine(1)};
     }),
     2},
    {"ViewpointTotals", Page(app::kClassReportPage, app::kClassPointReport),
     ThroughPreview(reports::classscreens::clspoint::kPreviewButton), Texts([](PrintTableClass& t) {
         // The first and the last pupil of the class of five are required, so a list that stops
         // short of the class's end does not pass.
         return QStringList{u"観点別得点集計表"_qs, t.PupilName(1), t.PupilName(5)};
     }),
     2},
    // The other layout: the viewpoints turned from the top to the side.
    {"ViewpointTotalsTurned",
     Page(app::kClassReportPage, app::kClassPointReport,
          [](platform::ui::Dialog& s) { Click(s, reports::classscreens::clspoint::kViewpointsOnTopCheck); }),
     ThroughPreview(reports::classscreens::clspoint::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"観点別得点集計表"_qs, t.PupilName(1), t.PupilName(5)};
     }),
     2},
    {"UnitTotals", Page(app::kClassReportPage, app::kClassUnitReportButton),
     ThroughPreview(reports::classscreens::unittotals::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"単元別得点集計表"_qs, u"学級平均"_qs, t.PupilName(5)};
     }),
     2},
    {"ScoreDistribution", Page(app::kClassReportPage, app::kDistributionReport),
     ThroughPreview(reports::classscreens::distribution::kPrintButton), Texts([](PrintTableClass& t) {
         // Requires only the first four characters of the pupil's name, where the other class
         // lists require the whole name.
         return QStringList{u"得点分布表"_qs, u"(人)"_qs, t.PupilName(1).left(4)};
     }),
     1},
    {"GradeList", GradeList(), ThroughPreview(reports::classscreens::gradelist::kPreviewButton),
     Texts([](PrintTableClass& t) {
         return QStringList{u"成績一覧表"_qs, t.PupilName(1), t.PupilName(5)};
     }),
     2},
    {"ScoreList",
     Page(app::kSchoolSupportPage, support::screens::page::kScoreListButton,
          [](platform::ui::Dialog& s) { Tick(s, reports::classscreens::scorelist::kViewpointsOnTop, true); }),
     ThroughPreview(reports::classscreens::scorelist::kPreview), Texts([](PrintTableClass& t) {
         return QStringList{u"児童成績一覧表"_qs, t.PupilName(1), t.PupilName(5)};
     }),
     1},
    // 観点を上に unticked: the pupils across, a column each.
    {"ScoreListPupilsAcross",
     Page(app::kSchoolSupportPage, support::screens::page::kScoreListButton,
          [](platform::ui::Dialog& s) { Tick(s, reports::classscreens::scorelist::kViewpointsOnTop, false); }),
     ThroughPreview(reports::classscreens::scorelist::kPreview), Texts([](PrintTableClass& t) {
         return QStringList{u"児童成績一覧表"_qs, t.PupilName(1), t.PupilName(5)};
     }),
     1},
    {"OpinionList", Page(app::kSchoolSupportPage, support::screens::page::kOpinionListButton),
     ThroughPreview(support::screens::opinion::kPrintButton), Texts([](PrintTableClass& t) {
         return QStringList{u"児童所見一覧表"_qs, t.PupilName(1), t.PupilName(5)};
     }),
     1, Shown::PageCells},
    {"MoralPortfolio", Page(app::kMoralPage, app::kMoralPortfolio), ThroughPreview(moral::screens::portfolio::kPrint),
     Texts([](PrintTableClass& t) {
         return QStringList{t.PupilName(1), t.PupilName(5)};
     }),
     1, Shown::PageCells},
    // The portfolio with its long sentences (評価文例2) in place of the short ones.
    {"MoralPortfolioLongSentences",
     Page(app::kMoralPage, app::kMoralPortfolio,
          [](platform::ui::Dialog& s) { Click(s, moral::screens::portfolio::kLongSentence); }),
     ThroughPreview(moral::screens::portfolio::kPrint), Texts([](PrintTableClass& t) {
         return QStringList{t.PupilName(1), t.PupilName(5)};
     }),
     1, Shown::PageCells},
    {"MoralPersonalSheet", Page(app::kMoralPage, app::kMoralPersonalReport),
     ThroughDialog(moral::screens::personal::kPrint, moral::screens::personalprint::kTemplate,
                   [](platform::ui::Dialog& d) {
                       // The three clicks follow the teacher's order: the pupil shown is chosen
                       // and the printer confirmed before the print button is pressed, since the
                       // job is made from what the dialog holds at that moment.
                       Click(d, moral::screens::personalprint::kShownPupil);
                       // The printer confirmed as it stands, for the portrait page it offers.
                       Click(d, moral::screens::personalprint::kPrinterSetup);
                       Click(d, moral::screens::personalprint::kPrint);
                       return platform::ui::IDOK;
                   }),
     Texts([](PrintTableClass& t) {
         return QStringList{u"個人票"_qs, u"あなたの傾向"_qs, u"道徳の教科書との関連"_qs};
     }),
     1},
    {"MoralAnalysisGraph", Page(app::kMoralPage, app::kMoralClassReport),
     ThroughDialog(moral::screens::analysis::kPrint, moral::screens::analysisprint::kTemplate,
                   [](platform::ui::Dialog& d) {
                       // Both boxes are set explicitly, so the job holds the graph alone whatever
                       // state the dialog opens in. The next row does the reverse for the list.
                       Tick(d, moral::screens::analysisprint::kGraph, true);
                       Tick(d, moral::screens::analysisprint::kList, false);
                       Click(d, moral::screens::analysisprint::kPrint);
                       return platform::ui::IDOK;
                   }),
     Texts([](PrintTableClass&) { return QStringList{u"分析表"_qs}; }), 1},
    {"MoralAnalysisList",
     Page(app::kMoralPage, app::kMoralClassReport,
          [](platform::ui::Dialog& s) { Click(s, moral::screens::analysis::kToggle); }),
     ThroughDialog(moral::screens::analysis::kPrint, moral::screens::analysisprint::kTemplate,
                   [](platform::ui::Dialog& d) {
                       Tick(d, moral::screens::analysisprint::kGraph, false);
                       Tick(d, moral::screens::analysisprint::kList, true);
                       Click(d, moral::screens::analysisprint::kPrint);
                       return platform::ui::IDOK;
                   }),
     Texts([](PrintTableClass& t) {
         return QStringList{u"分析表"_qs, t.PupilName(1), t.PupilName(5)};
     }),
     1},
    {"GradePupilList", Page(app::kGradeTotalPage, app::kGradePupilList),
     ThroughPreview(totals::screens::pupillist::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"児童成績一覧表"_qs, t.PupilName(1)};
     }),
     1},
    {"GradeClassList", Page(app::kGradeTotalPage, app::kGradeClassList),
     ThroughPreview(totals::screens::classlist::kPreviewButton),
     Texts([](PrintTableClass&) { return QStringList{u"クラス成績一覧表"_qs}; }), 1},
    {"NameList", Page(app::kSettingPage, app::kNameListSettings), ThroughPreview(settings::namelist::kPrintButton),
     Texts([](PrintTableClass& t) {
         return QStringList{t.PupilName(1), t.PupilName(5)};
     }),
     1, Shown::PageCells},
    {"SealsOfThreeRows",
     Page(app::kSealPage, app::kSealButtonOfPage,
          [](platform::ui::Dialog& s) { Select(s, reports::sealscreen::kKindList, 0); }),
     ThroughPreview(reports::sealscreen::kPrintButton), Texts([](PrintTableClass& t) {
         return QStringList{t.PupilName(1), t.PupilName(5)};
     }),
     1},
    {"SealsOfTenRows",
     Page(app::kSealPage, app::kSealButtonOfPage,
          [](platform::ui::Dialog& s) { Select(s, reports::sealscreen::kKindList, 1); }),
     ThroughPreview(reports::sealscreen::kPrintButton), Texts([](PrintTableClass& t) {
         return QStringList{t.PupilName(1), t.PupilName(5)};
     }),
     1},
    {"DeskSeals",
     Page(app::kSealPage, app::kSealButtonOfPage,
          [](platform::ui::Dialog& s) { Select(s, reports::sealscreen::kKindList, 2); }),
     ThroughPreview(reports::sealscreen::kPrintButton),
     Texts([](PrintTableClass& t) { return QStringList{t.PupilName(1)}; }), 1},
    {"PerformanceTransition", [](PrintTableClass& t) { return t.OpenTransition(); },
     ThroughPreview(totals::screens::yearids::kPreviewButton), Texts([](PrintTableClass& t) {
         return QStringList{u"成績推移表"_qs, u"6年"_qs, t.PupilLine(1)};
     }),
     1, Shown::Drawn, TransitionMarks},
    {"ContactSheet", [](PrintTableClass& t) { return t.OpenLoginScreen(); }, PrintContactSheet,
     Texts([](PrintTableClass&) {
         return QStringList{u"お問い合わせシート"_qs, u"4年1組"_qs};
     }),
     1, Shown::PageCells},
};

}  // namespace

// The texts every visible report control of the screen draws for its whole page (not only the part the window
// shows), each line or vertical character on its own.
QStringList CaptureScreen(PaperTexts& paper, QWidget& screen) {
    QStringList texts;
    for (QWidget* child : screen.findChildren<QWidget*>()) {
        auto* report = dynamic_cast<reports::CExReport*>(child);
        // A report control that is hidden, has no book or shows a blank sheet has nothing to
        // compare, so it adds no texts.
        if (!report || !report->isVisible() || !report->book() || report->showsBlank()) {
            continue;
        }
        // The control's size is kept because the capture enlarges it to 4000 by 6000. It is put
        // back after drawing, so the print that follows starts from the screen as the teacher had
        // it.
        const QSize shown = report->size();
        report->resize(kCaptureSize);
        QPicture picture;
        {
            QPainter painter(&picture);
            platform::paint::PaintContext pc(painter);
            paper.BeginScreen();
            report->DrawSheet(pc, reports::kDrawScreen);
            // EndScreen gives the texts gathered since BeginScreen. They are appended, so a screen
            // with several report controls yields the texts of all of them in the order the
            // controls were found.
            texts += paper.EndScreen();
        }
        report->resize(shown);
    }
    return texts;
}

namespace {

// Copies a page into a grid of texts. A row gets lastUsedColumn + 1 entries, so a text's position
// in the list is its column on the page, which PrintedSheets relies on when it cuts the grid.
OutputSheet PageSheet(const reports::CReportPage& page, const QString& name) {
    OutputSheet sheet;
    sheet.name = name;
    for (int r = 0; r <= page.lastUsedRow; ++r) {
        QStringList row;
        for (int c = 0; c <= page.lastUsedColumn; ++c) {
            const reports::CReportCell* cell = page.cellAt(c, r);
            if (!cell || !cell->used || cell->isCovered() || cell->object) {
                // An empty text stands in for an unused, covered or graph cell. Leaving the entry
                // out would move the cells behind it one column to the left.
                row << QString();
                continue;
            }
            row << cell->text;
            // A merge is recorded once, at its anchor, as column, row, width and height. The lower
            // limit of 1 covers a block that spans in one direction only: 0 columns by 3 rows is
            // kept as 1 by 3.
            if (cell->isAnchor && (cell->mergeColumns > 1 || cell->mergeRows > 1)) {
                sheet.merges.emplace_back(c, r, std::max(1, cell->mergeColumns), std::max(1, cell->mergeRows));
            }
        }
        sheet.rows.push_back(row);
    }
    return sheet;
}

}  // namespace

// Names the cell lines of each printed page that are on none of that page's own sheets. Entry s of
// sheetPages belongs to sheet s of the paper, so a text that strayed onto another page's sheet
// still counts as lost. An empty result means that nothing was lost.
QStringList TextsOffTheirSheets(const Printed& printed, const PaperTexts& paper) {
    QStringList lost;
    const std::vector<PrintedSheet>& sheets = paper.sheets();
    // With fewer sheets than printed items the positions no longer correspond and the index below
    // would run past the end, so the shortage itself is the one message returned.
    if (sheets.size() < printed.sheetPages.size()) {
        return {u"the paper holds %1 sheets of the %2 printed"_qs.arg(sheets.size()).arg(printed.sheetPages.size())};
    }
    for (const PageSplit& split : printed.pageSplits) {
        // The other pupil's page was built for comparison only and was not printed, so its texts
        // cannot be on the paper.
        if (!split.output) {
            continue;
        }
        QString onPaper;
        for (size_t s = 0; s < printed.sheetPages.size(); ++s) {
            if (printed.sheetPages[s] != split.page) {
                continue;
            }
            // The drawn pieces of all the page's sheets are joined before the comparison, so a
            // line drawn in several pieces one after another is still found whole.
            for (const platform::paint::DrawnText& drawn : sheets[s].texts) {
                onPaper += drawn.text;
            }
        }
        onPaper = Squeezed(onPaper);
        for (const QString& text : split.texts) {
            // Blanks are taken out on both sides. A text that is empty without them is ignored, as
            // it would be contained in anything.
            if (const QString squeezed = Squeezed(text); !squeezed.isEmpty() && !onPaper.contains(squeezed)) {
                lost << u"page %1: %2"_qs.arg(split.page + 1).arg(text);
            }
        }
    }
    return lost;
}

namespace {

// Compares every split with the first in both sheet count and slices. An empty list counts as
// alike, and the first element is then not touched.
bool SplitAlike(const std::vector<PageSplit>& splits) {
    return std::all_of(splits.begin(), splits.end(), [&](const PageSplit& split) {
        return split.sheets == splits.front().sheets && split.slices == splits.front().slices;
    });
}

}  // namespace

// Describes each print whose pages were split differently, with the opening mode first. Refused
// modes hold no splits and therefore do not appear; an empty list means that the pages agreed in
// all modes printed.
QStringList UnlikeSplits(const Printed& printed) {
    QStringList unlike;
    if (!SplitAlike(printed.pageSplits)) {
        unlike << u"opened: "_qs + PageSplitsText(printed.pageSplits);
    }
    for (const ModePrint& mode : printed.otherModes) {
        if (!SplitAlike(mode.pageSplits)) {
            unlike << mode.mode + u": "_qs + PageSplitsText(mode.pageSplits);
        }
    }
    return unlike;
}

// Sums up the splits as the number of pages for each sheet count, in the order the counts first
// occur: sheet counts 2, 2 and 1 give "2 of 2, 1 of 1". An empty list gives an empty text.
QString PageSplitsText(const std::vector<PageSplit>& splits) {
    std::vector<std::pair<int, int>> counts;
    bool unlike = false;
    for (const PageSplit& split : splits) {
        // Pages with as many sheets as the first but cut at other places would look the same in
        // the counts, so they are marked by the word "unlike" at the end. Different sheet counts
        // show in the text by themselves.
        unlike = unlike || (split.sheets == splits.front().sheets && split.slices != splits.front().slices);
        const auto found =
            std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == split.sheets; });
        if (found == counts.end()) {
            counts.emplace_back(split.sheets, 1);
        } else {
            ++found->second;
        }
    }
    QStringList parts;
    for (const auto& [sheets, pages] : counts) {
        parts << u"%1 of %2"_qs.arg(pages).arg(sheets);
    }
    return parts.join(u", "_qs) + (unlike ? u" unlike"_qs : QString());
}

// Gives the output pages whole, not cut into sheets, in output order. A page without a sheet name
// is called by its number counted from 1, so index 0 becomes "page 1".
std::vector<OutputSheet> BookSheets(const reports::CReportBook& book) {
    std::vector<OutputSheet> sheets;
    for (const int index : book.outputPages) {
        if (const reports::CReportPage* page = book.pageAt(index)) {
            sheets.push_back(
                PageSheet(*page, page->sheetName.isEmpty() ? u"page %1"_qs.arg(index + 1) : page->sheetName));
        }
    }
    return sheets;
}

std::vector<OutputSheet> PrintedSheets(const reports::CReportBook& book) {
    // The sheets the job printed, each a page and its slice; without a job's list, every slice of every output page.
    std::vector<std::pair<int, int>> printed;
    for (const reports::ReportPrintItem& item : book.printItems) {
        printed.emplace_back(item.page, item.sheet);
    }
    if (printed.empty()) {
        for (const int index : book.outputPages) {
            // A book without slices still prints one sheet a page, hence the lower limit of 1.
            for (size_t s = 0; s < std::max<size_t>(book.printedSheets.size(), 1); ++s) {
                printed.emplace_back(index, static_cast<int>(s));
            }
        }
    }
    std::vector<OutputSheet> sheets;
    for (const auto& [index, s] : printed) {
        const reports::CReportPage* page = book.pageAt(index);
        if (!page) {
            continue;
        }
        const OutputSheet whole = PageSheet(*page, QString());
        // A page without breaks was not cut, and a sheet number outside the book's slices has none
        // to use. Both take the whole page instead: from behind the title rows and columns to the
        // last used cell, with no repeated rows.
        const bool sliced = !page->rowBreaks.empty() && !page->columnBreaks.empty() && s >= 0 &&
                            s < static_cast<int>(book.printedSheets.size());
        const reports::ReportSheetSlice slice =
            sliced ? book.printedSheets[static_cast<size_t>(s)]
                   : reports::ReportSheetSlice{
                         page->titleColumns, page->titleRows, page->lastUsedColumn + 1, page->lastUsedRow + 1, 0, 0};
        OutputSheet sheet;
        sheet.name = u"page %1 sheet %2"_qs.arg(index + 1).arg(s + 1);
        sheet.bandRows = page->titleRows;
        // The rows of the sheet from top to bottom: the title rows, the rows repeated from an
        // earlier part, then the slice's own. With two title rows, a repeat from 4 to 5 and a
        // slice from 10 to 13 these are 0, 1, 4, 10, 11 and 12, the end values being exclusive.
        std::vector<int> rows;
        for (int r = 0; r < page->titleRows; ++r) {
            rows.push_back(r);
        }
        for (int r = slice.repeatFirst; r < slice.repeatEnd; ++r) {
            rows.push_back(r);
        }
        for (int r = slice.firstRow; r < slice.endRow; ++r) {
            rows.push_back(r);
        }
        for (const int r : rows) {
            QStringList cells;
            // The title columns stand at the left of a sheet before the slice's own columns. The
            // texts come through the whole page's shownAt, so its merges are known even where the
            // slice begins inside a block.
            for (int c = 0; c < page->titleColumns; ++c) {
                cells << whole.shownAt(r, c);
            }
            for (int c = slice.firstColumn; c < slice.endColumn; ++c) {
                cells << whole.shownAt(r, c);
            }
            // A head row's floating cells (the class, the pupil's name) stand on every sheet, wherever their column.
            for (int c = 0; r < reports::kFloatingHeadRows && c <= page->lastUsedColumn; ++c) {
                const reports::CReportCell* cell = page->cellAt(c, r);
                // Takes only floating cells the two loops above did not copy. With two title
                // columns and a slice from 10 to 20, cells in columns 5 and 25 are added, while
                // those in columns 1 and 12 are on the sheet already. They go to the end of the
                // row, so their place there is not their column.
                if (cell && cell->used && cell->floatFlags != 0 && !cell->isCovered() &&
                    (c >= slice.endColumn || (c >= page->titleColumns && c < slice.firstColumn))) {
                    cells << cell->text;
                }
            }
            sheet.rows.push_back(cells);
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Reads the current page of each visible report control from its cells, where CaptureScreen takes
// what the control draws. The same controls are passed over: hidden ones, those without a book and
// those showing a blank sheet.
std::vector<OutputSheet> ScreenSheets(QWidget& screen) {
    std::vector<OutputSheet> sheets;
    for (QWidget* child : screen.findChildren<QWidget*>()) {
        auto* report = dynamic_cast<reports::CExReport*>(child);
        if (!report || !report->isVisible() || !report->book() || report->showsBlank()) {
            continue;
        }
        if (const reports::CReportPage* page = report->book()->pageAt(report->book()->currentPage)) {
            sheets.push_back(PageSheet(*page, u"screen page %1"_qs.arg(report->book()->currentPage + 1)));
        }
    }
    return sheets;
}

namespace {

// A workbook value as a text: numbers as the shortest decimal, texts as they are.
QString WorkbookText(const QJsonValue& value) {
    // Fifteen significant digits keep a decimal as it was entered: 12.0 becomes "12" and 0.1 stays
    // "0.1". A value that is neither number nor text, such as null, becomes an empty string.
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 15) : value.toString();
}

}  // namespace

std::vector<OutputSheet> WorkbookSheets(const QString& path) {
    std::vector<OutputSheet> sheets;
    for (const QJsonValue s : readWithXlrd(path).value(u"sheets"_qs).toArray()) {
        const QJsonObject read = s.toObject();
        OutputSheet sheet;
        sheet.name = read.value(u"name"_qs).toString();
        for (const QJsonValue cell : read.value(u"cells"_qs).toArray()) {
            const QJsonObject c = cell.toObject();
            const auto r = static_cast<size_t>(c.value(u"r"_qs).toInt());
            const int column = c.value(u"c"_qs).toInt();
            // The cells come as a loose list with their positions, so the grid grows as they
            // arrive. A first cell at row 3, column 2 creates rows 0 to 2 empty and gives row 3
            // three entries. Rows can therefore differ in length.
            if (sheet.rows.size() <= r) {
                sheet.rows.resize(r + 1);
            }
            QStringList& row = sheet.rows[r];
            while (row.size() <= column) {
                row << QString();
            }
            row[column] = WorkbookText(c.value(u"value"_qs));
        }
        for (const QJsonValue merge : read.value(u"merges"_qs).toArray()) {
            // The ends are exclusive, so the size is a plain difference, and the order is turned
            // into column, row, width, height as in PageSheet: [0, 1, 2, 5] becomes column 2, row
            // 0, three wide and one high.
            const QJsonArray m = merge.toArray();
            // Rows from, to (past the end), columns from, to.
            sheet.merges.emplace_back(m.at(2).toInt(), m.at(0).toInt(), m.at(3).toInt() - m.at(2).toInt(),
                                      m.at(1).toInt() - m.at(0).toInt());
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Hands out the table itself, not a copy. The table is filled while this file's static objects are
// initialised, so it must not be asked for from the static initialisers of another file.
const std::vector<PrintRow>& PrintTableRows() {
    return kRows;
}

const std::vector<PrintRow>& OtherChoicesRows() {
    // Built on the first call and kept from then on, so the reference returned stays valid until
    // the program ends.
    static const std::vector<PrintRow> rows{
        // The seals of the pupils' readings (ふりがな chosen for the name): the only paper that prints them.
        {"SealsOfReadings",
         Page(app::kSealPage, app::kSealButtonOfPage,
              [](platform::ui::Dialog& s) {
                  Select(s, reports::sealscreen::kKindList, 0);
                  // The reading is chosen after the kind of seal, so the choice is made on the
                  // kind that will be printed.
                  Click(s, reports::sealscreen::kReadingRadio);
              }),
         ThroughPreview(reports::sealscreen::kPrintButton), Texts([](PrintTableClass& t) {
             return QStringList{t.PupilReading(1), t.PupilReading(5)};
         }),
         1},
    };
    return rows;
}

// GoogleTest finds this function through the argument's namespace and uses it to show a row in its
// messages. Without it a row would appear as a dump of its bytes, so it has to stay in the
// namespace of PrintRow.
void PrintTo(const PrintRow& row, std::ostream* out) {
    *out << row.name;
}

// Does the same for tests that take a school size as their parameter.
void PrintTo(const SchoolSize& size, std::ostream* out) {
    *out << size.name;
}

}  // namespace tests
