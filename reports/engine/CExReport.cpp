#include "reports/engine/CExReport.h"

#include "app/CMainFrame.h"
#include "controls/CExStatusBar.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Dialog.h"
#include "reports/engine/ReportTexts.h"

namespace reports {

CExReport::CExReport(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    m_margins = {kDefaultMarginHundredths, kDefaultMarginHundredths, kDefaultMarginHundredths,
                 kDefaultMarginHundredths};
    if (const app::CMainFrame* frame = app::GetMainFrame()) {
        m_lineBreakHead = frame->lineBreakHead();
        m_lineBreakEnd = frame->lineBreakEnd();
    }
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] {
        if (m_statusBar) {
            m_statusBar->SetPaneText(0, QString());
        }
    });
}

CExReport::~CExReport() = default;

bool CExReport::Create(int controlId, platform::ui::Dialog* dialog) {
    if (!dialog || !dialog->replaceItem(controlId, this)) {
        return false;
    }
    resizeBuffer();
    return true;
}

void CExReport::reportMessage(const char16_t* text, bool stopIcon) const {
    const QString message = QString::fromUtf16(text);
    if (stopIcon) {
        platform::ui::appMessageBox(message, platform::ui::MessageButtons::Ok, platform::ui::MessageIcon::Stop);
    } else {
        platform::ui::messageBox(platform::ui::mainWindow(), message, platform::ui::applicationTitle());
    }
}

void CExReport::SetLineBreakLists(const QString& head, const QString& end) {
    m_lineBreakHead = head;
    m_lineBreakEnd = end;
}

int CExReport::GetLineBreakClass(const QString& character) const {
    if (character.isEmpty()) {
        return 0;
    }
    if (m_lineBreakHead.contains(character)) {
        return 1;
    }
    if (m_lineBreakEnd.contains(character)) {
        return 2;
    }
    return 0;
}

void CExReport::SetDrawingSuspended(bool suspended) {
    m_suspended = suspended;
    UpdateScrollBars();
    update();
}

void CExReport::SetDimmed(bool dimmed) {
    if (m_dimmed != dimmed) {
        m_dimmed = dimmed;
        update();
    }
}

// ---- binding

void CExReport::SetBook(CReportBook* book, int viewMode, int orientation) {
    resetPrinterSettings();
    m_dimmed = false;
    resizeBuffer();
    InvalidateLayout();
    {
        const std::lock_guard lock(m_bookLock);
        m_book = book;
    }
    m_orientation = orientation == kLandscape ? kLandscape : kPortrait;
    if (m_book) {
        m_book->orientation = m_orientation;
    }
    m_paperMm = m_orientation == kLandscape ? QSize(kA4LongMm, kA4ShortMm) : QSize(kA4ShortMm, kA4LongMm);
    m_viewMode = viewMode;
    recomputeMargins();
    if (CReportPage* page = m_book ? m_book->pageAt(m_currentPage) : nullptr) {
        convertSizes(*page, m_screenScale);
    }
    m_bookAttached = true;
}

void CExReport::AttachBook(CReportBook* book) {
    const std::lock_guard lock(m_bookLock);
    m_book = book;
    InvalidateLayout();
}

int CExReport::SetOrientation(int orientation) {
    if (!m_book) {
        return 0;
    }
    m_orientation = orientation == kLandscape ? kLandscape : kPortrait;
    m_book->orientation = m_orientation;
    m_paperMm = m_orientation == kLandscape ? QSize(kA4LongMm, kA4ShortMm) : QSize(kA4ShortMm, kA4LongMm);
    recomputeMargins();
    m_changed = true;
    return 1;
}

int CExReport::SetPrintDateAndPageNumber(bool printDate, bool pageNumber) {
    if (!m_book) {
        return 0;
    }
    m_book->printDate = printDate;
    m_book->printPageNumber = pageNumber;
    recomputeMargins();
    return 1;
}

// ---- pages

int CExReport::InsertPage(int index, const std::optional<QString>& name) {
    if (!m_book || index < 0) {
        return -1;
    }
    const int at = std::min(index, m_book->pageCount());
    auto page = std::make_unique<CReportPage>();
    page->sheetName = name ? name->left(kSheetNameLimit) : QString::fromUtf16(kUnnamedSheetFormat).arg(at);
    m_book->pages.insert(m_book->pages.begin() + at, std::move(page));
    InvalidateLayout();
    return at;
}

int CExReport::SetSheetName(int page, const std::optional<QString>& name) {
    if (!m_book) {
        return 0;
    }
    if (CReportPage* p = m_book->pageAt(page)) {
        p->sheetName = name ? name->left(kSheetNameLimit) : QString::fromUtf16(kDefaultSheetFormat).arg(page);
    }
    return page;
}

int CExReport::DeletePage(int page) {
    if (!m_book || page < 0 || page >= m_book->pageCount()) {
        return -1;
    }
    {
        const std::lock_guard lock(m_bookLock);
        m_book->pages.erase(m_book->pages.begin() + page);
    }
    // The output pages and the current page keep naming the pages they named.
    std::vector<int> kept;
    for (int output : m_book->outputPages) {
        if (output != page) {
            kept.push_back(output > page ? output - 1 : output);
        }
    }
    m_book->outputPages = std::move(kept);
    const int last = m_book->pageCount() - 1;
    const auto follow = [&](int current) {
        if (current > page) {
            return current - 1;
        }
        return std::min(current, last);
    };
    m_currentPage = follow(m_currentPage);
    m_book->currentPage = std::max(0, follow(m_book->currentPage));
    InvalidateLayout();
    return page;
}

int CExReport::ResetPage(int page) {
    if (!m_book || page < 0) {
        return -1;
    }
    if (page >= m_book->pageCount()) {
        return InsertPage(page);
    }
    auto fresh = std::make_unique<CReportPage>();
    fresh->sheetName = QString::fromUtf16(kUnnamedSheetFormat).arg(page);
    {
        const std::lock_guard lock(m_bookLock);
        m_book->pages[static_cast<size_t>(page)] = std::move(fresh);
    }
    InvalidateLayout();
    return page;
}

CReportPage* CExReport::GetPage(int page) {
    if (!m_book || page < 0) {
        return nullptr;
    }
    CReportPage* p = m_book->pageAt(page);
    if (!p) {
        reportMessage(kPageMissingMessage, true);
    }
    return p;
}

int CExReport::SetCurrentPage(int page, bool relayout) {
    InvalidateLayout();
    m_currentPage = page;
    if (m_book) {
        m_book->currentPage = page;
    }
    if (relayout) {
        UpdateScrollBars(page);
    }
    RecalcPage(page);
    return 1;
}

// ---- cells

CReportCell* CExReport::GetCell(int page, int column, int row, bool create) {
    if (!m_book || column < 0 || row < 0) {
        return nullptr;
    }
    CReportPage* p = GetPage(page);
    if (!p) {
        return nullptr;
    }
    if (column >= kReportColumns || row >= kReportRows) {
        reportMessage(kCellLimitMessage, true);
        return nullptr;
    }
    return FindCell(p, column, row, create);
}

CReportCell* CExReport::FindCell(CReportPage* page, int column, int row, bool create) {
    if (!page || column < 0 || row < 0 || column >= kReportColumns || row >= kReportRows) {
        return nullptr;
    }
    if (CReportCell* cell = page->cellAt(column, row)) {
        return cell;
    }
    return create ? CreateCell(*page, column, row) : nullptr;
}

CReportCell* CExReport::CreateCell(CReportPage& page, int column, int row) {
    if (column < 0 || row < 0 || column >= kReportColumns || row >= kReportRows) {
        return nullptr;
    }
    if (CReportCell* existing = page.cellAt(column, row)) {
        return existing;
    }
    if (static_cast<int>(page.rows.size()) <= row) {
        page.rows.resize(static_cast<size_t>(row) + 1);
    }
    auto& line = page.rows[static_cast<size_t>(row)];
    if (static_cast<int>(line.size()) <= column) {
        line.resize(static_cast<size_t>(column) + 1);
    }
    page.lastUsedColumn = std::max(page.lastUsedColumn, column);
    page.lastUsedRow = std::max(page.lastUsedRow, row);
    line[static_cast<size_t>(column)] = std::make_unique<CReportCell>();
    m_changed = true;
    return line[static_cast<size_t>(column)].get();
}

CReportCell* CExReport::usedCell(int page, int column, int row) {
    CReportCell* cell = m_book ? GetCell(page, column, row, true) : nullptr;
    if (cell) {
        cell->used = true;
    }
    return cell;
}

int CExReport::SetCellText(int page, int column, int row, const QString& text, bool fixedPitch) {
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    cell->text = text.left(kCellTextLimit);
    cell->fixedPitch = fixedPitch;
    m_changed = true;
    return 1;
}

int CExReport::SetCellFormat(int page, int column, int row, int format) {
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    cell->format = format;
    m_changed = true;
    return 1;
}

int CExReport::SetCellFont(int slot, int page, int column, int row, ColorRef textColour) {
    if (!m_book || slot < 0 || slot >= kFontSlots) {
        return 0;
    }
    if (!m_book->fontSlots[static_cast<size_t>(slot)].created) {
        reportMessage(kFontMissingMessage, false);
        return 0;
    }
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    cell->fontSlot = slot;
    cell->textColour = textColour;
    m_changed = true;
    return 1;
}

int CExReport::SetFontSlot(int slot, int size, int style, const QString& face) {
    if (!m_book || slot < 0 || slot >= kFontSlots) {
        return 0;
    }
    ReportFontSlot& s = m_book->fontSlots[static_cast<size_t>(slot)];
    s.size = size;
    s.style = style;
    s.face = face.left(kSheetNameLimit);
    s.created = true;
    InvalidateLayout();
    return 1;
}

// Half a point per tenth of a point at scale 1 is the formula of a 360-dpi device.
void CExReport::BuildExportFonts(double scale) {
    constexpr int kExportFontDpi = 360;
    if (m_book) {
        m_printerFonts.Build(m_book->fontSlots, kExportFontDpi, scale, 1, true);
    }
}

const platform::paint::Font* CExReport::GetSlotFont(int slot, int device) const {
    if (!m_book || slot < 0 || slot >= kFontSlots || !m_book->fontSlots[static_cast<size_t>(slot)].created) {
        return nullptr;
    }
    if (device == 0) {
        return m_screenFonts.font(slot);
    }
    if (device == 1) {
        return m_printerFonts.font(slot);
    }
    return nullptr;
}

// ---- borders

int CExReport::SetCellBorder(int page, int column, int row, int sides, int style, ColorRef colour) {
    if (!m_book) {
        return 0;
    }
    CReportPage* p = m_book->pageAt(page);
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    const BorderLine line{style, colour};
    if (sides & kSideTop) {
        cell->borders[kEdgeTop] = line;
        if (CReportCell* above = p->cellAt(column, row - 1)) {
            above->borders[kEdgeBottom] = {};
        }
    }
    if (sides & kSideBottom) {
        if (CReportCell* below = p->cellAt(column, row + 1)) {
            below->borders[kEdgeTop] = line;
            cell->borders[kEdgeBottom] = {};
        } else {
            cell->borders[kEdgeBottom] = line;
        }
    }
    if (sides & kSideLeft) {
        cell->borders[kEdgeLeft] = line;
        if (CReportCell* left = p->cellAt(column - 1, row)) {
            left->borders[kEdgeRight] = {};
        }
    }
    if (sides & kSideRight) {
        if (CReportCell* right = p->cellAt(column + 1, row)) {
            right->borders[kEdgeLeft] = line;
            cell->borders[kEdgeRight] = {};
        } else {
            cell->borders[kEdgeRight] = line;
        }
    }
    if (sides & kSideRising) {
        cell->borders[kEdgeRising] = line;
    }
    if (sides & kSideFalling) {
        cell->borders[kEdgeFalling] = line;
    }
    m_changed = true;
    return 1;
}

int CExReport::SetBlockBorder(int page, int column, int row, int columns, int rows, int sides, int style) {
    for (int r = row; r < row + rows; ++r) {
        for (int c = column; c < column + columns; ++c) {
            const int result = SetCellBorder(page, c, r, sides, style, 0);
            if (result != 1) {
                return result;
            }
        }
    }
    return 1;
}

int CExReport::SetFrameBorder(int page, int firstColumn, int firstRow, int lastColumn, int lastRow, int sides,
                              int style) {
    const int columns = lastColumn - firstColumn + 1;
    const int rows = lastRow - firstRow + 1;
    struct Edge {
        int side;
        int column;
        int row;
        int columns;
        int rows;
    };
    const Edge edges[] = {{kSideTop, firstColumn, firstRow, columns, 1},
                          {kSideLeft, firstColumn, firstRow, 1, rows},
                          {kSideRight, lastColumn, firstRow, 1, rows},
                          {kSideBottom, firstColumn, lastRow, columns, 1}};
    for (const Edge& e : edges) {
        if (sides & e.side) {
            const int result = SetBlockBorder(page, e.column, e.row, e.columns, e.rows, e.side, style);
            if (result != 1) {
                return result;
            }
        }
    }
    return 1;
}

// ---- merges

int CExReport::MergeCells(int page, int column, int row, int columnSpan, int rowSpan) {
    if (!m_book || columnSpan < 1 || rowSpan < 1) {
        return 0;
    }
    CReportPage* p = GetPage(page);
    if (!p) {
        return 0;
    }
    const int lastColumn = column + columnSpan - 1;
    const int lastRow = row + rowSpan - 1;
    if (column < 0 || row < 0 || lastColumn >= kReportColumns || lastRow >= kReportRows) {
        reportMessage(kCellLimitMessage, true);
        return 0;
    }
    // The whole block is checked first, so that a refused merge leaves no half-merged block behind.
    for (int c = column; c <= lastColumn; ++c) {
        for (int r = row; r <= lastRow; ++r) {
            if (const CReportCell* cell = p->cellAt(c, r); cell && cell->mergeEdges != 0) {
                reportMessage(kAlreadyMergedMessage, true);
                return 0;
            }
        }
    }
    CReportCell* anchor = CreateCell(*p, column, row);
    anchor->mergeColumns = columnSpan;
    anchor->mergeRows = rowSpan;
    anchor->isAnchor = true;
    anchor->used = true;
    for (int c = column; c <= lastColumn; ++c) {
        for (int r = row; r <= lastRow; ++r) {
            CReportCell* cell = CreateCell(*p, c, r);
            cell->used = true;
            cell->anchorColumn = column;
            cell->anchorRow = row;
            cell->background = anchor->background;
            cell->mergeEdges = (r > row ? kMergeNotFirstRow : 0) | (r < lastRow ? kMergeNotLastRow : 0) |
                               (c > column ? kMergeNotFirstColumn : 0) | (c < lastColumn ? kMergeNotLastColumn : 0);
        }
    }
    m_changed = true;
    return 1;
}

// ---- objects

int CExReport::AddCellGraph(int page, int column, int row, int graphId, std::unique_ptr<ReportGraphData> data) {
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    if (cell->object) {
        reportMessage(kGraphExistsMessage, true);
    } else {
        cell->object = std::make_unique<CReportCellObject>();
        cell->object->kind = kObjectGraph;
        cell->object->graphId = graphId;
        cell->object->graphData = std::move(data);
    }
    m_changed = true;
    return 1;
}

int CExReport::AddCellImage(int page, int column, int row, const QString& path, bool keepAspect) {
    CReportCell* cell = usedCell(page, column, row);
    if (!cell) {
        return 0;
    }
    if (cell->object) {
        reportMessage(kImageExistsMessage, true);
    } else {
        auto object = std::make_unique<CReportCellObject>();
        object->kind = kObjectImage;
        object->graphId = 0;
        object->keepAspect = keepAspect;
        if (!object->picture.load(path)) {
            constexpr int kMissingPictureSize = 10;
            object->picture = QImage(kMissingPictureSize, kMissingPictureSize, QImage::Format_RGB888);
            object->picture.fill(Qt::white);
        }
        cell->object = std::move(object);
    }
    m_changed = true;
    return 1;
}

int CExReport::RemoveCellObject(int page, int column, int row) {
    if (!m_book) {
        return 0;
    }
    CReportCell* cell = GetCell(page, column, row, true);
    if (!cell) {
        return 0;
    }
    cell->used = false;
    cell->object.reset();
    return 1;
}

// ---- sizes, titles and breaks

int CExReport::setSize(int page, int index, double millimetres, Qt::Orientation along) {
    CReportPage* p = m_book ? GetPage(page) : nullptr;
    const bool rows = along == Qt::Vertical;
    if (!p || index < 0 || index >= (rows ? kReportRows : kReportColumns)) {
        return 0;
    }
    const auto i = static_cast<size_t>(index);
    (rows ? p->rowHeightsMm : p->columnWidthsMm)[i] = millimetres;
    (rows ? p->rowPixels : p->columnPixels)[i] =
        millimetres * (rows ? m_screenScale.dotsPerMmY : m_screenScale.dotsPerMmX);
    InvalidateLayout();
    return 1;
}

int CExReport::SetRowHeight(int page, int row, double millimetres) {
    return setSize(page, row, millimetres, Qt::Vertical);
}

int CExReport::SetColumnWidth(int page, int column, double millimetres) {
    return setSize(page, column, millimetres, Qt::Horizontal);
}

int CExReport::SetPrintTitles(int page, int titleColumns, int titleRows) {
    CReportPage* p = m_book ? GetPage(page) : nullptr;
    if (!p) {
        return 0;
    }
    p->titleColumns = std::clamp(titleColumns, 0, kReportColumns);
    p->titleRows = std::clamp(titleRows, 0, kReportRows);
    return 1;
}

int CExReport::SetPageLimits(int lastBodyColumn, int lastBodyRow) {
    CReportPage* p = m_book ? m_book->pageAt(m_currentPage) : nullptr;
    if (!p) {
        return 0;
    }
    p->lastBodyColumn = lastBodyColumn;
    p->lastBodyRow = lastBodyRow;
    return 1;
}

void CExReport::convertSizes(CReportPage& page, const ResolutionScale& scale) {
    for (size_t r = 0; r < page.rowHeightsMm.size(); ++r) {
        page.rowPixels[r] = page.rowHeightsMm[r] * scale.dotsPerMmY;
    }
    for (size_t c = 0; c < page.columnWidthsMm.size(); ++c) {
        page.columnPixels[c] = page.columnWidthsMm[c] * scale.dotsPerMmX;
    }
}

// ---- output pages and refresh

int CExReport::AddOutputPage(int page) {
    if (!m_book) {
        return 0;
    }
    m_book->outputPages.push_back(page);
    return 1;
}

int CExReport::ClearOutputPages() {
    if (!m_book) {
        return 0;
    }
    m_book->outputPages.clear();
    return 1;
}

int CExReport::Refresh() {
    UpdateScrollBars();
    InvalidateLayout();
    if (m_book) {
        m_screenFonts.Invalidate();
    }
    update();
    RecalcPage(m_currentPage);
    return 0;
}

}  // namespace reports
