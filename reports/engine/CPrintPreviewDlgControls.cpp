// The preview's controls: the zoom lists, edits, spins and track bars, the deferred timers that apply what was
// typed, the sheet navigation, the range, the copies and the status text of the last pagination.
#include "app/CMainFrame.h"
#include "controls/CExStatusBar.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/SpinButton.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintLayout.h"
#include "reports/engine/PrintPreviewIds.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>

namespace reports {

using namespace preview;
using platform::ui::BN_CLICKED;

void CPrintPreviewDlg::onCommand(int id, int code) {
    if (m_writing) {
        return;
    }
    const bool changed = code == platform::ui::EN_CHANGE;
    const bool left = code == platform::ui::EN_KILLFOCUS;
    const bool selected = code == platform::ui::CBN_EX_SELCHANGE || code == platform::ui::CBN_SELCHANGE;
    switch (id) {
        case kPreviousButton:
            if (code == BN_CLICKED) {
                OnPrevious();
            }
            return;
        case kNextButton:
            if (code == BN_CLICKED) {
                OnNext();
            }
            return;
        case kPrintButton:
            if (code == BN_CLICKED) {
                OnPrint();
            }
            return;
        case kCloseButton:
            if (code == BN_CLICKED) {
                OnClose();
            }
            return;
        case kPageSetupButton:
            if (code == BN_CLICKED) {
                OnPageSetup();
            }
            return;
        case kPrinterButton:
            if (code == BN_CLICKED) {
                OnPrinterSetup();
            }
            return;
        case kPrintDateCheck:
            if (code == BN_CLICKED) {
                onPrintDate();
            }
            return;
        case kRangeAllRadio:
        case kRangeCurrentRadio:
        case kRangeGivenRadio:
            if (code == BN_CLICKED) {
                checkRadio(id);
                onRangeRadio(id);
            }
            return;
        case kPreviewModeCombo:
            if (selected) {
                onPreviewModeChanged();
            }
            return;
        case kPrintModeCombo:
            if (selected) {
                onPrintModeChanged();
            }
            return;
        case kPreviewZoomEdit:
            if (changed) {
                onPreviewZoomTyped();
            }
            return;
        case kPrintZoomEdit:
            if (changed) {
                onPrintZoomTyped();
            }
            return;
        case kSheetEdit:
            if (changed) {
                onSheetTyped();
            } else if (left) {
                onSheetLeft();
            }
            return;
        case kRangeFromEdit:
        case kRangeToEdit:
            if (changed) {
                onRangeTyped(id);
            } else if (left) {
                onRangeLeft();
            }
            return;
        case kCopiesEdit:
            if (changed) {
                onCopiesTyped();
            } else if (left) {
                onCopiesLeft();
            }
            return;
        default:
            return;
    }
}

long CPrintPreviewDlg::onMessage(int message, const std::any& payload) {
    if (message == platform::ui::WM_NOTIFY) {
        if (const auto* notice = platform::ui::payloadAs<platform::ui::SpinDeltaNotice>(payload)) {
            return onSpin(notice->controlId, notice->delta) ? 1 : 0;
        }
    }
    return 0;
}

// ---- deferred application

void CPrintPreviewDlg::onPreviewZoomTyped() {
    m_previewZoom = std::clamp(readNumber(kPreviewZoomEdit), preview::kMinimumZoom, m_previewZoomMax);
    restartTimer(kPreviewZoomTimer, previewZoomDelay());
    m_previewDelay = -1;
}

void CPrintPreviewDlg::onPrintZoomTyped() {
    m_printZoom = std::clamp(readNumber(kPrintZoomEdit), preview::kMinimumZoom, m_printZoomMax);
    restartTimer(kPrintZoomTimer, printZoomDelay());
    m_printDelay = -1;
}

void CPrintPreviewDlg::onSheetTyped() {
    const int count = std::max(sheetCount(), 1);
    m_currentSheet = std::clamp(readNumber(kSheetEdit), 1, count) - 1;
    restartTimer(kSheetTimer, printZoomDelay());
    m_printDelay = -1;
    if (radioChecked(kRangeCurrentRadio)) {
        onRangeRadio(kRangeCurrentRadio);
    }
}

void CPrintPreviewDlg::onSheetLeft() {
    const int count = std::max(sheetCount(), 1);
    const int shown = std::clamp(readNumber(kSheetEdit), 1, count);
    if (shown != readNumber(kSheetEdit)) {
        writeNumber(kSheetEdit, shown, false);
    }
}

void CPrintPreviewDlg::onTimer(int id) {
    stopTimer(id);
    switch (id) {
        case kPreviewZoomTimer:
            previewZoomStep();
            break;
        case kPrintZoomTimer:
            printZoomStep();
            break;
        case kSheetTimer:
            ShowSheet(m_currentSheet);
            break;
        default:
            return;
    }
    statusStep();
}

int CPrintPreviewDlg::fitPreviewZoom(int mode) const {
    if (!m_report) {
        return 100;
    }
    switch (mode) {
        case kWholePage:
            return m_report->CalcFitZoom(kFitScreen, 1);
        case kFitWidth:
            return m_report->CalcFitZoom(kFitScreen, 3);
        case kFitHeight:
            return m_report->CalcFitZoom(kFitScreen, 2);
        default:
            return 100;
    }
}

void CPrintPreviewDlg::previewZoomStep() {
    if (m_previewTrack) {
        m_previewTrack->setValue(m_previewZoom);
    }
    if (!m_report || m_previewZoom == m_appliedPreviewZoom) {
        return;
    }
    bool fits = false;
    for (const int mode : {kWholePage, kFitWidth, kFitHeight, kActualSize}) {
        fits = fits || fitPreviewZoom(mode) == m_previewZoom;
    }
    if (!fits) {
        m_previewMode.SetCurSel(kFreeZoom);
    }
    m_report->SetZoom(m_previewZoom);
    m_report->UpdateScrollBars();
    m_report->Refresh();
    m_appliedPreviewZoom = m_previewZoom;
}

int CPrintPreviewDlg::outputPositionShown() const {
    const int position = m_currentSheet / std::max(sheetsPerPage(), 1);
    if (!m_book || !m_report) {
        return position;
    }
    // A page or printer set-up has split the pages anew before this runs: the sheet number no longer tells the
    // page on show, the control does.
    const std::vector<int>& pages = m_book->outputPages;
    const int shown = m_report->currentPage();
    if (position < static_cast<int>(pages.size()) && pages[static_cast<size_t>(position)] == shown) {
        return position;
    }
    const auto at = std::find(pages.begin(), pages.end(), shown);
    return at != pages.end() ? static_cast<int>(at - pages.begin()) : position;
}

void CPrintPreviewDlg::printZoomStep() {
    const int outputPosition = outputPositionShown();
    if (m_printTrack) {
        m_printTrack->setValue(m_printZoom);
    }
    if (!m_report || m_printZoom == m_appliedPrintZoom) {
        return;
    }
    bool fits = false;
    for (const int mode : {1, 3, 2, 4}) {
        fits = fits || m_report->CalcFitZoom(kFitPrinter, mode) == m_printZoom;
    }
    if (!fits) {
        m_printMode.SetCurSel(kFreeZoom);
    }
    m_report->SetPrintZoom(m_printZoom);
    m_report->UpdateScrollBars();
    if (m_report->book()) {
        m_report->book()->RecalcPage(m_report->currentPage());
    }
    m_currentSheet = m_report->FirstSheetOfPage(outputPosition);
    m_writing = true;
    setItemText(kSheetEdit, QString::number(m_currentSheet + 1));
    m_writing = false;
    m_appliedPrintZoom = m_printZoom;
    // The sheets are split anew: the checked range is taken again over them once they are counted.
    m_rangeUpdate = true;
}

void CPrintPreviewDlg::statusStep() {
    if (!m_report) {
        return;
    }
    const int result = m_report->Paginate();
    m_lastPagination = result;
    EnableControls(result >= 1 && result <= kMostSheets);
    m_report->Refresh();
    showStatus(result);
    writeSheetCount();
    if (m_rangeUpdate) {
        for (const int id : {kRangeAllRadio, kRangeCurrentRadio, kRangeGivenRadio}) {
            if (radioChecked(id)) {
                onRangeRadio(id);
            }
        }
        m_rangeUpdate = false;
    }
}

void CPrintPreviewDlg::showStatus(int pagination) {
    app::CMainFrame* frame = app::GetMainFrame();
    if (pagination == kPaginateNoBook || !frame || !frame->GetStatusBar()) {
        return;
    }
    const char16_t* text = kReadyStatus;
    if (pagination == kPaginateTooWide) {
        text = kTooWideStatus;
    } else if (pagination == kPaginateTooHigh) {
        text = kTooHighStatus;
    } else if (pagination > kMostSheets) {
        text = kTooManyStatus;
    }
    frame->GetStatusBar()->SetPaneText(0, QString::fromUtf16(text));
}

void CPrintPreviewDlg::mouseMoveEvent(QMouseEvent* event) {
    showStatus(m_lastPagination);
    Dialog::mouseMoveEvent(event);
}

void CPrintPreviewDlg::writeSheetCount() {
    const int count = sheetCount();
    setItemText(kSheetCountLabel, count < 1 ? QString::fromUtf16(kNoSheets) : QString::number(count));
}

// ---- the zoom lists

void CPrintPreviewDlg::onPreviewModeChanged() {
    const int mode = m_previewMode.GetCurSel();
    if (mode == kFreeZoom || mode < 0) {
        return;
    }
    const int zoom = std::clamp(fitPreviewZoom(mode), preview::kMinimumZoom, m_previewZoomMax);
    writeNumber(kPreviewZoomEdit, zoom, true);
}

void CPrintPreviewDlg::onPrintModeChanged() {
    if (!m_report) {
        return;
    }
    if (m_report->LacksPageBreaks()) {
        m_printZoomMax =
            std::clamp(m_report->CalcFitZoom(kFitPrinter, m_option), preview::kMinimumZoom, m_printZoomLimit);
        if (m_printTrack) {
            m_printTrack->setRange(preview::kMinimumZoom, m_printZoomMax);
        }
    }
    int zoom = m_printZoom;
    switch (m_printMode.GetCurSel()) {
        case kWholePage:
            zoom = m_report->CalcFitZoom(kFitPrinter, 1);
            break;
        case kFitWidth:
            zoom = m_report->CalcFitZoom(kFitPrinter, 3);
            break;
        case kFitHeight:
            zoom = m_report->CalcFitZoom(kFitPrinter, 2);
            break;
        case kActualSize:
            zoom = m_report->CalcFitZoom(kFitPrinter, 4);
            break;
        default:
            break;
    }
    writeNumber(kPrintZoomEdit, std::clamp(zoom, preview::kMinimumZoom, m_printZoomMax), true);
}

void CPrintPreviewDlg::onTrack(int trackId) {
    if (trackId == kPrintZoomTrack && m_printTrack) {
        writeNumber(kPrintZoomEdit, m_printTrack->sliderPosition(), true);
    } else if (trackId == kPreviewZoomTrack && m_previewTrack) {
        writeNumber(kPreviewZoomEdit, m_previewTrack->sliderPosition(), true);
    }
}

bool CPrintPreviewDlg::onSpin(int id, int delta) {
    const int step = delta > 0 ? 1 : -1;
    const int count = std::max(sheetCount(), 1);
    switch (id) {
        case kSheetSpin:
            if (step > 0) {
                OnNext();
            } else {
                OnPrevious();
            }
            return true;
        case kPreviewZoomSpin:
        case kPrintZoomSpin: {
            const bool preview = id == kPreviewZoomSpin;
            const int current = preview ? m_previewZoom : m_printZoom;
            const int next = current + step;
            if (next >= preview::kMinimumZoom && next <= (preview ? m_previewZoomMax : m_printZoomMax)) {
                writeNumber(preview ? kPreviewZoomEdit : kPrintZoomEdit, next, true);
            }
            return true;
        }
        case kRangeFromSpin:
        case kRangeToSpin: {
            const int editId = id == kRangeFromSpin ? kRangeFromEdit : kRangeToEdit;
            const int shown = std::max(readNumber(editId), 1);
            writeNumber(editId, std::clamp(shown + step, 1, count), true);
            return true;
        }
        case kCopiesSpin:
            writeNumber(kCopiesEdit, std::clamp(m_copies + step, 1, kMostCopies), true);
            return true;
        default:
            return false;
    }
}

// ---- navigation

void CPrintPreviewDlg::OnPrevious() {
    if (!m_notify || !m_book || !m_report) {
        return;
    }
    const int count = std::max(sheetCount(), 1);
    // The edit counts from 1: the current sheet's number there is the previous one's place.
    writeNumber(kSheetEdit, m_currentSheet == 0 ? count : m_currentSheet, true);
}

void CPrintPreviewDlg::OnNext() {
    if (!m_notify || !m_book || !m_report) {
        return;
    }
    const int count = std::max(sheetCount(), 1);
    writeNumber(kSheetEdit, m_currentSheet + 2 > count ? 1 : m_currentSheet + 2, true);
}

// ---- the range and the copies

bool CPrintPreviewDlg::radioChecked(int id) const {
    const auto* radio = itemAs<QAbstractButton>(id);
    return radio && radio->isChecked();
}

void CPrintPreviewDlg::checkRadio(int id) {
    for (const int radio : {kRangeAllRadio, kRangeCurrentRadio, kRangeGivenRadio}) {
        if (auto* button = itemAs<QAbstractButton>(radio)) {
            button->setChecked(radio == id);
        }
    }
}

void CPrintPreviewDlg::onRangeRadio(int id) {
    const int last = std::max(sheetCount() - 1, 0);
    if (id == kRangeAllRadio || id == kRangeCurrentRadio) {
        m_rangeFirst = id == kRangeAllRadio ? 0 : m_currentSheet;
        m_rangeLast = id == kRangeAllRadio ? last : m_currentSheet;
        if (!m_rangeUpdate) {
            setRangeEditsEnabled(false);
        }
        return;
    }
    if (!m_rangeUpdate) {
        setRangeEditsEnabled(true);
    }
    const auto clampedOf = [&](int editId, int& stored) {
        const int typed = readNumber(editId) - 1;
        stored = std::clamp(typed, 0, last);
        if (stored != typed) {
            writeNumber(editId, stored + 1, false);
        }
    };
    clampedOf(kRangeFromEdit, m_rangeFirst);
    clampedOf(kRangeToEdit, m_rangeLast);
}

void CPrintPreviewDlg::onRangeTyped(int id) {
    const int last = std::max(sheetCount() - 1, 0);
    const int value = std::clamp(readNumber(id) - 1, 0, last);
    (id == kRangeFromEdit ? m_rangeFirst : m_rangeLast) = value;
    checkRadio(kRangeGivenRadio);
}

void CPrintPreviewDlg::onRangeLeft() {
    m_writing = true;
    setItemText(kRangeFromEdit, QString::number(m_rangeFirst + 1));
    setItemText(kRangeToEdit, QString::number(m_rangeLast + 1));
    m_writing = false;
}

void CPrintPreviewDlg::onCopiesTyped() {
    m_copies = std::clamp(readNumber(kCopiesEdit), 1, kMostCopies);
}

void CPrintPreviewDlg::onCopiesLeft() {
    if (readNumber(kCopiesEdit) != m_copies) {
        writeNumber(kCopiesEdit, m_copies, false);
    }
}

void CPrintPreviewDlg::onPrintDate() {
    if (!m_book || !m_report) {
        return;
    }
    m_book->printDateNow = radioChecked(kPrintDateCheck);
    m_report->Refresh();
    // The date's band takes room from every sheet: the fit and the split into sheets are made again.
    m_appliedPrintZoom = -1;
    onPrintModeChanged();
}

}  // namespace reports
