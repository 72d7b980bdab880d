#include "reports/engine/CReportBase.h"

#include "classcontext/CClassContext.h"
#include "app/CMainFrame.h"
#include "reports/engine/CExReport.h"

#include <cmath>

namespace reports {

namespace {

// Rows shaded by ShadeAlternateRows start at this row and take every second one.
constexpr int kFirstShadedRow = 6;

}  // namespace

CReportBase::CReportBase(CExReport* control) : m_control(control), m_book(std::make_unique<CReportBook>()) {
    if (m_control) {
        m_control->SetBook(m_book.get(), kSheetView, kPortrait);
    }
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        m_absentCountsAsZero = frame->ClassContext().applicationState().absentCountsAsZero;
    }
}

CReportBase::~CReportBase() {
    if (m_control && m_control->book() == m_book.get()) {
        m_control->SetBook(nullptr, kSheetView, kPortrait);
    }
    ClearTemplateSheets();
}

int CReportBase::BuildPage(int page) {
    m_currentPage = page;
    if (m_control) {
        m_control->ResetPage(page);
    }
    SetupFonts();
    SetupRowHeights();
    SetupColumnWidths();
    SetupBorders();
    SetupMerges();
    SetupHeadings();
    SetupNotes();
    SetupExtras();
    return SetupBody();
}

void CReportBase::SetLandscape() {
    m_landscape = true;
    if (m_control) {
        m_control->SetBook(m_book.get(), kSheetView, kLandscape);
    }
}

void CReportBase::SetPortrait() {
    m_landscape = false;
    if (m_control) {
        m_control->SetBook(m_book.get(), kSheetView, kPortrait);
    }
}

CReportCell* CReportBase::touchedCell(int column, int row) {
    if (!m_control || !m_control->book()) {
        return nullptr;
    }
    CReportCell* cell = m_control->GetCell(m_currentPage, column, row, true);
    if (cell) {
        cell->used = true;
        m_control->SetChanged(true);
    }
    return cell;
}

int CReportBase::PutCell(const CellDescriptor& d, const std::optional<QString>& text, int column, int row,
                         ColorRef textColour, bool fixedPitch) {
    const int c = column == -1 ? d.column : column;
    const int r = row == -1 ? d.row : row;
    const QString written = text ? *text : (d.text ? QString::fromUtf16(d.text) : QString());
    if (!m_control) {
        return 0;
    }
    if (CReportCell* cell = touchedCell(c, r)) {
        cell->background = d.background;
    }
    m_control->SetCellFont(d.fontSlot, m_currentPage, c, r, textColour == 0 ? d.textColour : textColour);
    if (CReportCell* cell = touchedCell(c, r)) {
        cell->format = d.format;
    }
    return m_control->SetCellText(m_currentPage, c, r, written, fixedPitch);
}

int CReportBase::PutCellWithOffsets(const CellDescriptor& d, const std::optional<QString>& text, int column, int row,
                                    double offsetLeft, double offsetTop, bool fixedPitch, ColorRef textColour) {
    const int result = PutCell(d, text, column, row, textColour, fixedPitch);
    if (CReportCell* cell = touchedCell(column == -1 ? d.column : column, row == -1 ? d.row : row)) {
        cell->textOffsetLeft = offsetLeft;
        cell->textOffsetTop = offsetTop;
    }
    return result;
}

int CReportBase::PutNumber(const CellDescriptor& d, int value, int column, int row) {
    return PutCell(d, QString::number(value), column, row, 0, false);
}

int CReportBase::PutNumberWithOffsets(const CellDescriptor& d, int value, int column, int row, double offsetLeft,
                                      double offsetTop) {
    return PutCellWithOffsets(d, QString::number(value), column, row, offsetLeft, offsetTop);
}

int CReportBase::PutPercent(const CellDescriptor& d, int column, int row, double numerator, double denominator) {
    const int percent = denominator == 0 ? 0 : static_cast<int>(std::trunc(numerator * 100 / denominator));
    return PutNumber(d, percent, column, row);
}

void CReportBase::PutCells(std::span<const CellDescriptor> descriptors) {
    for (const CellDescriptor& d : descriptors) {
        if (d.column != -1 && d.row != -1 && d.text) {
            PutCell(d);
        }
    }
}

int CReportBase::PutPlainNumber(int page, int column, int row, int value) {
    return m_control ? m_control->SetCellText(page, column, row, QString::number(value)) : 0;
}

int CReportBase::ShadeAlternateRows(int rows, int columns) {
    if (!m_control || !m_control->book()) {
        return 0;
    }
    for (int r = kFirstShadedRow; r < rows; r += 2) {
        for (int c = 0; c < columns; ++c) {
            if (CReportCell* cell = touchedCell(c, r)) {
                cell->background = kAlternateRowColour;
            }
        }
    }
    return 1;
}

}  // namespace reports
