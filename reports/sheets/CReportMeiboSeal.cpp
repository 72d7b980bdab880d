/*
 * Lays out a class's name seals on label or desk card sheets, each seal a text block surrounded by
 * four frame pictures. The settings are read once at the start of a build, and row heights, column
 * widths and placements all derive from the same grid. For the screen every seal goes on one long
 * page; for printing a new page is begun whenever a sheet is full. Rows and columns must be sized
 * before seals are placed, because closing a sheet changes the height of its last rows.
 */
#include "reports/sheets/CReportMeiboSeal.h"

#include "classdata/DisplayTables.h"
#include "reports/book/ReportView.h"
#include "reports/sheets/SealTexts.h"

#include <algorithm>
#include <array>
#include <vector>

namespace reports {

namespace {

// Rows the screen build sizes per seal copy, by kind.
constexpr std::array<int, kSealSheetKinds> kRowsPerCopy{160, 150, 56};
// These tables are indexed by sheet kind. Two half name rows add up to one whole row (4.29 * 2 =
// 8.58), so a label keeps its height with or without the grade and class line. Desk cards do not
// use the half row.
constexpr std::array<double, kSealSheetKinds> kFirstRow{4.42, 5.61, 6.5};
constexpr std::array<double, kSealSheetKinds> kHalfNameRow{4.29, 8.2, 0};
constexpr std::array<double, kSealSheetKinds> kWholeNameRow{8.58, 16.4, 123};
constexpr std::array<double, kSealSheetKinds> kGapRow{4.42, 5.61, 10.5};
constexpr double kFrameMm = 2;
// Labels: the sheet's edge columns, and the body and the gap between labels.
constexpr double kLabelEdgeColumn = 1.5;
constexpr std::array<double, 2> kLabelBody{58.95, 58.35};
constexpr std::array<double, 2> kLabelGap{3.1, 3.3};
constexpr int kLabelLastColumn = 12;
constexpr int kLabelColumnsPerSeal = 4;
// Desk cards: the edge columns and the widths of a card's columns by their number modulo 7.
constexpr double kDeskEdgeColumn = 7;
// Columns 1 and 6 of a card carry the side frames and 2 to 5 its body. Column 7, a remainder of 0,
// is the gap to the next card.
constexpr std::array<double, 7> kDeskColumns{6, 4, 5.5, 11.1, 11.1, 5.5, 4};
constexpr int kDeskLastColumn = 28;
constexpr int kDeskColumnsPerCard = 7;
constexpr int kDeskCardColumns = 4;
constexpr int kDeskFrameRows = 3;
// The gap row and the bottom frame row where a sheet ends.
constexpr std::array<double, kSealSheetKinds> kSheetEndGap{1, 1, 6.5};
constexpr double kSheetEndFrame = 2;

constexpr int kFontStyle = 3;  // bold, the first configured face when none is given
constexpr int kScreenZoomPercent = 96;

struct FramePictures {
    const char16_t* top;
    const char16_t* bottom;
    const char16_t* left;
    const char16_t* right;
};
constexpr std::array<FramePictures, kSealSheetKinds> kFrames{{
    {u"wakuT.jpg", u"wakuB.jpg", u"wakuL.jpg", u"wakuR.jpg"},
    {u"wakuT.jpg", u"wakuB.jpg", u"wakuL_B.jpg", u"wakuR_B.jpg"},
    {u"wakuT_desk.jpg", u"wakuB_desk.jpg", u"wakuL_desk.jpg", u"wakuR_desk.jpg"},
}};

constexpr std::array<SealMargins, kSealSheetKinds> kMargins{
    {{6.1, 13.6, 3, 3.5}, {6.65, 13.1, 3, 3.5}, {6.65, 13.6, 3, 3.5}}};

std::size_t at(int kind) {
    return static_cast<std::size_t>(kind);
}

QString stuffPicture(const char16_t* name) {
    return classdata::StuffImagePath(QString::fromUtf16(name));
}

}  // namespace

// The grid of the sheet kind: C seal columns by S seal rows, P report rows a seal row takes.
struct CReportMeiboSeal::Geometry {
    // Derived from the settings on demand. Report row 0 and column 0 are the sheet's edge, so
    // seals start at row 1 and bodies at column 2.
    int kind = 0;
    int columns = 0;
    int rows = 0;
    int rowsPerSeal = 0;
    bool line = false;

    int rowsPerSheet() const { return rowsPerSeal * rows; }
    bool desk() const { return kind == kSealSheetDesk; }
    int bodyColumn(int j) const { return desk() ? kDeskColumnsPerCard * j + 2 : kLabelColumnsPerSeal * j + 2; }
    // The row after a seal's bottom frame row, from its top row.
    int gapRow(int top) const { return top + rowsPerSeal - 1; }
};

CReportMeiboSeal::CReportMeiboSeal(CReportBook& book, const ReportSource& source, ReportView* view,
                                   SettingsSource settings)
    : CReportBase(book, source, view) {
    // Without a given source the class context is asked at each readSettings(), so later changes
    // to it are picked up by the next build.
    m_source = settings ? std::move(settings) : [this] { return sealSettingsOf(classContext()); };
    book.InsertPage(0);
}

// Keeps its own copy and draws nothing; the seals change with the next Rebuild or BuildForPrint.
// The map's keys must be the pupils' numbers, since PlaceSeals computes places from them.
void CReportMeiboSeal::SetPupils(const std::map<int, classcontext::_stPupilInfo>& pupils) {
    m_pupils = pupils;
}

// Has to run before geometry() or a setup step is used for a build, as those read only this stored
// copy.
void CReportMeiboSeal::readSettings() {
    m_settings = m_source();
}

CReportMeiboSeal::Geometry CReportMeiboSeal::geometry() const {
    Geometry g;
    g.kind = m_settings.sheetKind;
    g.columns = sealColumnsOf(g.kind);
    g.rows = sealRowsOf(g.kind);
    g.line = m_settings.showsGradeClassLine();
    // Only labels need a fifth row for the line; a desk card writes it in a column of its own.
    g.rowsPerSeal = g.line && !g.desk() ? 5 : 4;
    return g;
}

// Deletes from the end, so the numbers of the remaining pages do not shift. The first page stays.
void CReportMeiboSeal::dropPagesAfterFirst() {
    while (book()->pageCount() > 1) {
        book()->DeletePage(book()->pageCount() - 1);
    }
}

int CReportMeiboSeal::SetupFonts() {
    for (int slot = 0; slot < kSealFontSlots; ++slot) {
        book()->SetFontSlot(slot, sealSlotSize(slot), kFontStyle, m_settings.fontFace);
    }
    return 0;
}

int CReportMeiboSeal::SetupRowHeights() {
    const Geometry g = geometry();
    const std::size_t k = at(g.kind);
    std::vector<double> pattern;
    if (g.desk()) {
        pattern = {kFrameMm, kWholeNameRow[k], kFrameMm, kGapRow[k]};
    } else if (g.line) {
        pattern = {kFrameMm, kHalfNameRow[k], kHalfNameRow[k], kFrameMm, kGapRow[k]};
    } else {
        pattern = {kFrameMm, kWholeNameRow[k], kFrameMm, kGapRow[k]};
    }
    // The screen build holds every seal on one page: a late start position can take it past the rows a copy asks.
    const int sealRows = (sealPositions() + g.columns - 1) / g.columns;
    const int rows = std::max((m_settings.copies + 1) * kRowsPerCopy[k], g.rowsPerSeal * sealRows + 1);
    book()->SetRowHeight(currentPage(), 0, kFirstRow[k]);
    for (int r = 1; r < rows; ++r) {
        // The pattern holds exactly one seal's rows, and r - 1 skips the edge row, so row 1 is a
        // top frame.
        book()->SetRowHeight(currentPage(), r, pattern[static_cast<std::size_t>(r - 1) % pattern.size()]);
    }
    return 0;
}

int CReportMeiboSeal::SetupColumnWidths() {
    const Geometry g = geometry();
    CReportBook& r = *book();
    const int p = currentPage();
    if (g.desk()) {
        r.SetColumnWidth(p, 0, kDeskEdgeColumn);
        for (int c = 1; c < kDeskLastColumn; ++c) {
            r.SetColumnWidth(p, c, kDeskColumns[static_cast<std::size_t>(c % kDeskColumnsPerCard)]);
        }
        // Column 28 would be the gap after the fourth card; it takes the edge width instead.
        // Column 12 of a label sheet is treated the same way.
        r.SetColumnWidth(p, kDeskLastColumn, kDeskEdgeColumn);
        return 0;
    }
    const std::size_t k = at(g.kind);
    const std::array<double, 4> pattern{kFrameMm, kLabelBody[k], kFrameMm, kLabelGap[k]};
    r.SetColumnWidth(p, 0, kLabelEdgeColumn);
    for (int c = 1; c < kLabelLastColumn; ++c) {
        r.SetColumnWidth(p, c, pattern[static_cast<std::size_t>(c - 1) % pattern.size()]);
    }
    r.SetColumnWidth(p, kLabelLastColumn, kLabelEdgeColumn);
    return 0;
}

int CReportMeiboSeal::SetupHeadings() {
    SetPrintDateAndPageNumber(false, false);
    LayOutMargins();
    return 0;
}

// The one-page form for the screen; BuildForPrint calls PlaceSeals itself with the paged form.
int CReportMeiboSeal::SetupBody() {
    PlaceSeals(false);
    return 0;
}

void CReportMeiboSeal::Rebuild() {
    readSettings();
    // A build for print may have left further pages, and the screen form uses only the first.
    dropPagesAfterFirst();
    BuildPage(0);
    ShowBuiltPage(0);
    if (ReportView* v = view()) {
        v->SetZoomHint(kScreenZoomPercent);
    }
    book()->centre = true;
    LayOutMargins();
    // Shown a second time because the centring and margins were set after the first.
    ShowBuiltPage(0);
}

void CReportMeiboSeal::BuildForPrint() {
    readSettings();
    // Moves to the first page before the others are deleted, so the current page is never one that
    // is gone.
    setCurrentPage(0);
    dropPagesAfterFirst();
    // Replacing the first page clears the cells, merges and pictures of the previous build. The
    // setup steps then fill the new page, with the seals last.
    book()->DeletePage(0);
    book()->InsertPage(0);
    SetupFonts();
    SetupRowHeights();
    SetupColumnWidths();
    SetupBorders();
    SetupMerges();
    SetupHeadings();
    SetupNotes();
    SetupExtras();
    PlaceSeals(true);
}

// Counts the skipped start places as well as the seals: start row 2, column 1 of three columns
// gives 3, and 28 remaining pupils with two seals each bring it to 59. Transferred pupils take no
// place.
int CReportMeiboSeal::sealPositions() const {
    const Geometry g = geometry();
    int positions = (m_settings.startRow - 1) * g.columns + m_settings.startColumn - 1;
    for (const auto& [number, pupil] : m_pupils) {
        positions += pupil.transferred ? 0 : m_settings.copies + 1;
    }
    return positions;
}

// The arguments are the seal's first body column and its top row; the left frame lies one column
// before the body.
void CReportMeiboSeal::placeFrames(const Geometry& g, int m, int y) {
    CReportBook& r = *book();
    const int p = currentPage();
    const FramePictures& f = kFrames[at(g.kind)];
    if (g.desk()) {
        r.AddCellImage(p, m, y, stuffPicture(f.top), false);
        r.MergeCells(p, m, y, kDeskCardColumns, 1);
        r.AddCellImage(p, m, y + 2, stuffPicture(f.bottom), false);
        r.MergeCells(p, m, y + 2, kDeskCardColumns, 1);
        r.AddCellImage(p, m - 1, y, stuffPicture(f.left), false);
        r.MergeCells(p, m - 1, y, 1, kDeskFrameRows);
        r.AddCellImage(p, m + kDeskCardColumns, y, stuffPicture(f.right), false);
        r.MergeCells(p, m + kDeskCardColumns, y, 1, kDeskFrameRows);
        return;
    }
    // The seal's height without its gap row. With five rows per seal the bottom picture is three
    // rows below the top one, and the side pictures span four rows.
    const int h = g.rowsPerSeal - 1;
    r.AddCellImage(p, m, y, stuffPicture(f.top), false);
    r.AddCellImage(p, m, y + h - 1, stuffPicture(f.bottom), false);
    r.AddCellImage(p, m - 1, y, stuffPicture(f.left), false);
    r.MergeCells(p, m - 1, y, 1, h);
    r.AddCellImage(p, m + 1, y, stuffPicture(f.right), false);
    r.MergeCells(p, m + 1, y, 1, h);
}

void CReportMeiboSeal::placeTexts(const Geometry& g, const SealTexts& texts, int m, int y) {
    const int nameSlot = sealNameSlot(g.kind, texts);
    const CellDescriptor line{-1,
                              -1,
                              nullptr,
                              g.desk() ? kFormatVertical : kFormatMiddle,
                              kNoFill,
                              m_settings.gradeClassColour,
                              sealLineSlot(g.kind)};
    const CellDescriptor name{-1,      -1,
                              nullptr, g.desk() ? kFormatVertical | kFormatCentre : kFormatCentre | kFormatMiddle,
                              kNoFill, m_settings.nameColour,
                              nameSlot};
    if (!g.desk()) {
        if (g.line) {
            PutCell(line, texts.gradeClassLine, m, y + 1, m_settings.gradeClassColour);
        }
        // The line moves the name down one row; without it the name takes the single tall row
        // below the top frame.
        PutCell(name, texts.name.first, m, y + (g.line ? 2 : 1), m_settings.nameColour);
        return;
    }
    const int size = sealSlotSize(nameSlot);
    // Applied after the text is put, since the start offset depends on the font size and the
    // number of characters in that column.
    const auto offset = [&](int column, DeskColumn mode, const QString& text) {
        if (CReportCell* cell = book()->GetCell(currentPage(), column, y + 1, true)) {
            cell->verticalStartOffset = deskNameOffset(mode, size, static_cast<int>(text.size()));
        }
    };
    // Vertical writing runs from right to left: the line is in the body's last column, the first
    // part of the name to its left and the second part left of that.
    if (g.line) {
        PutCell(line, texts.gradeClassLine, m + 3, y + 1, m_settings.gradeClassColour);
    }
    if (!texts.name.second.isEmpty()) {
        PutCell(name, texts.name.first, m + 2, y + 1, m_settings.nameColour);
        offset(m + 2, DeskColumn::First, texts.name.first);
        PutCell(name, texts.name.second, m + 1, y + 1, m_settings.nameColour);
        offset(m + 1, DeskColumn::Second, texts.name.second);
    } else {
        // A name in one part is merged over the two name columns.
        PutCell(name, texts.name.first, m + 1, y + 1, m_settings.nameColour);
        book()->MergeCells(currentPage(), m + 1, y + 1, 2, 1);
        offset(m + 1, DeskColumn::Whole, texts.name.first);
    }
}

void CReportMeiboSeal::closeSheet(const Geometry& g, int top) {
    CReportBook& r = *book();
    const int gap = g.gapRow(top);
    // Overrides the regular heights of the last seal row, so the page ends close to the bottom
    // frame. Must run while that sheet is still the current page.
    r.SetRowHeight(currentPage(), gap, kSheetEndGap[at(g.kind)]);
    r.SetRowHeight(currentPage(), gap - 1, kSheetEndFrame);
    const CellDescriptor empty{-1,      -1,
                               nullptr, g.desk() ? kFormatVertical | kFormatCentre : kFormatCentre | kFormatMiddle,
                               kNoFill, m_settings.nameColour,
                               0};
    PutCell(empty, QString(), 1, gap, m_settings.nameColour);
}

void CReportMeiboSeal::PlaceSeals(bool print) {
    const Geometry g = geometry();
    const int start = (m_settings.startRow - 1) * g.columns + m_settings.startColumn - 1;
    // Places before the start position get frames but no text.
    for (int position = 0; position < start; ++position) {
        placeFrames(g, g.bodyColumn(position % g.columns), g.rowsPerSeal * (position / g.columns) + 1);
    }
    const int copies = m_settings.copies + 1;
    const int seals = sealPositions() - start;
    int transferred = 0;
    int placed = 0;
    int sheet = 0;
    int lastTop = -1;
    for (const auto& [number, pupil] : m_pupils) {
        if (pupil.transferred) {
            ++transferred;
            continue;
        }
        const SealTexts texts = sealTextsOf(pupil, m_settings);
        for (int c = 0; c < copies; ++c) {
            // The map runs in ascending number, so the transferred count covers exactly the lower
            // numbers. Number 5 after one transferred pupil, with two copies and c = 1, gives (5 -
            // 1 - 1) * 2 + 1 = 7. This needs numbers that run from 1 without gaps.
            const int q = (number - transferred - 1) * copies + c;
            const int e = m_settings.startColumn - 1 + q;
            const int sealRow = m_settings.startRow + e / g.columns;
            const int j = e % g.columns;
            // Seal rows are counted across all sheets, so the rows of finished sheets are taken
            // off: seal row 17 of a 16-row sheet with four rows per seal gives 64 + 1 - 64 = 1.
            const int y = g.rowsPerSeal * (sealRow - 1) + 1 - sheet * g.rowsPerSheet();
            const int m = g.bodyColumn(j);
            placeTexts(g, texts, m, y);
            placeFrames(g, m, y);
            ++placed;
            lastTop = y;
            // A sheet is finished at its last row and column, and only while seals remain, so an
            // exactly full last sheet is not followed by an empty page.
            if (print && sealRow - sheet * g.rows == g.rows && j == g.columns - 1 && placed < seals) {
                closeSheet(g, y);
                ++sheet;
                book()->InsertPage(sheet);
                setCurrentPage(sheet);
                // The inserted page needs its own sizes; the regular heights also must not be
                // applied to the sheet just closed.
                SetupRowHeights();
                SetupColumnWidths();
            }
        }
    }
    // Closes the sheet the loop left open. The value stays -1 when no seal was placed, for example
    // when all pupils have transferred.
    if (lastTop >= 0) {
        closeSheet(g, lastTop);
    }
}

// A kind outside the table takes the nearest kind's margins.
SealMargins sealMarginsOf(int sheetKind) {
    return kMargins[at(std::clamp(sheetKind, 0, kSealSheetKinds - 1))];
}

}  // namespace reports
