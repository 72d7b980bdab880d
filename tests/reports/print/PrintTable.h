#pragma once

#include "reports/book/CReportBook.h"
#include "tests/reports/print/PrintTableClass.h"
#include "tests/support/OutputInvariants.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>
#include <vector>

class QWidget;

namespace platform::ui {
class Dialog;
}

namespace reports {
class CReportBook;
}

namespace tests {

class PaperTexts;

// A page split into sheets on its own, at the paper, margins, zoom and stamps of a print: the page (in the book's page
// array), its count of sheets (or a pagination failure), the sheets, and the texts of its cells, a line each.
struct PageSplit {
    int page = 0;
    int sheets = 0;
    std::vector<reports::ReportSheetSlice> slices;
    QStringList texts;
    // An output page; not one for the page of another pupil built beside the one printed.
    bool output = true;
};

// A print of the preview at another of its print modes: the mode as the list names it, the job's PDF (none where the
// preview refused to print), and the sheets the preview counted for it.
struct ModePrint {
    QString mode;
    QString pdf;
    // The cells of each sheet printed, as the pages' slices lay them out.
    std::vector<OutputSheet> sheets;
    int sheetsCounted = 0;
    // Each output page (and the other pupil's, as at the opened mode) split on its own at the mode.
    std::vector<PageSplit> pageSplits = {};
    // The preview refused to print at the mode (its print button disabled: the sheet does not fit the paper).
    bool refused = false;
};

// What a print left: the job's PDF, the texts of the cells of the pages it printed, and those pages' cells as the
// book held them when it printed (none where the print had no book to read).
struct Printed {
    QString pdf;
    QStringList pageTexts;
    std::vector<OutputSheet> pages;
    // The cells of each sheet printed at the mode the preview opened with, as the pages' slices lay them out.
    std::vector<OutputSheet> sheets;
    // The prints at the preview's other print modes, when asked for.
    std::vector<ModePrint> otherModes;
    // Each output page split on its own at the opened mode (a per-pupil screen's with the page of the class's last
    // pupil built beside it), and the page each sheet printed at it is of.
    std::vector<PageSplit> pageSplits = {};
    std::vector<int> sheetPages = {};
};

// Where a print keeps the picture of its preview: the suite's folder, under the name. Asked, the preview prints once
// more at each other print mode its list offers (the free zoom at kFreePrintZoom percent).
struct PrintRequest {
    QString suite;
    QString picture;
    bool everyPrintMode = false;
};

// The zoom typed for the free print mode: larger than the page, so that a wide table goes on to more sheets.
inline constexpr int kFreePrintZoom = 150;

using Opener = std::function<platform::ui::Dialog*(PrintTableClass&)>;
using Printer = std::function<Printed(PrintTableClass&, platform::ui::Dialog&, const PrintRequest&)>;
using Chooser = std::function<QStringList(PrintTableClass&, platform::ui::Dialog&)>;
// Checks of what the printed PDF reads against figures worked out apart from the program.
using PaperCheck = std::function<void(PrintTableClass&, platform::ui::Dialog&, const QString& pdf)>;

// Where the screen's texts come from: what its report control draws, or, for a screen that lists the data in a
// grid of its own (the portfolio, the opinion list, the name list), the cells of the pages printed.
enum class Shown { Drawn, PageCells };

// A report definition of the program as the teacher prints it: the screen opened from the menu, its print, the
// texts chosen to be on the paper, the sheets a class of five pupils prints.
struct PrintRow {
    const char* name;
    Opener open;
    Printer print;
    Chooser chosen;
    int sheets;
    Shown shown = Shown::Drawn;
    PaperCheck check = {};
};

// Every report definition the program prints.
const std::vector<PrintRow>& PrintTableRows();
// Prints of the same definitions at a choice that shows another field of the teacher's, where no row of the table
// shows that field at all: what a sweep of the teacher's texts prints beside the table.
const std::vector<PrintRow>& OtherChoicesRows();
// A row and a school size are named in the tests' messages, never dumped.
void PrintTo(const PrintRow& row, std::ostream* out);
void PrintTo(const SchoolSize& size, std::ostream* out);

// The texts every visible report control of the screen draws for its whole page, each line or vertical character
// on its own.
QStringList CaptureScreen(PaperTexts& paper, QWidget& screen);
// The cells of the book's output pages, a sheet per page (named after it), as the engine holds them.
std::vector<OutputSheet> BookSheets(const reports::CReportBook& book);
// The cells of every sheet the job printed (each output page's, where no job is listed), as the last pagination
// sliced them: the title rows (the band every sheet repeats), a heading shown again, then the sheet's own rows, each
// with the title columns and the sheet's own columns.
std::vector<OutputSheet> PrintedSheets(const reports::CReportBook& book);
// The texts of output pages that reached none of the sheets printed of their own page, a line each after its page:
// the sheets the paper recorded first are those of the print at the opened mode.
QStringList TextsOffTheirSheets(const Printed& printed, const PaperTexts& paper);
// How the pages split, "7 of 1, 1 of 2" (7 pages of one sheet, one of two) in the order the counts first come;
// "unlike" after it where pages of one count split at other rows or columns.
QString PageSplitsText(const std::vector<PageSplit>& splits);
// The prints (the opened mode, then the other modes) whose pages did not all split alike, each with how they split:
// the preview splits the page on show and prints every output page by that split.
QStringList UnlikeSplits(const Printed& printed);
// The cells of the page every visible report control of the screen shows.
std::vector<OutputSheet> ScreenSheets(QWidget& screen);
// The sheets of a workbook as a reader apart from the program reads them: the cells' texts (numbers as the shortest
// decimal) and the merged blocks.
std::vector<OutputSheet> WorkbookSheets(const QString& path);

}  // namespace tests
