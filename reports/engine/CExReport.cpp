// The report control as the view of a book: made in a dialog's place, the book shown afresh after it was filled,
// the blank area while nothing is to be shown, and the clipboard.
#include "reports/engine/CExReport.h"

#include "controls/CExStatusBar.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/ui/Dialog.h"

namespace reports {

CExReport::CExReport(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    UseFrameTextRules(*this);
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

void CExReport::SetDrawingSuspended(bool suspended) {
    m_suspended = suspended;
    UpdateScrollBars();
    update();
}

bool CExReport::showsBlank() const {
    return !m_bookAttached || m_suspended || !m_book;
}

void CExReport::ShowPage(int page) {
    SetCurrentPage(page, true);
    UpdateScrollBars(page);
    Refresh();
}

int CExReport::Refresh() {
    UpdateScrollBars();
    InvalidateLayout();
    if (m_book) {
        m_screenFonts.Invalidate();
    }
    update();
    if (m_book) {
        m_book->RecalcPage(m_currentPage);
    }
    return 0;
}

bool CExReport::CopyToClipboard(int firstColumn, int firstRow) {
    const std::optional<QString> text = BuildClipboardText(firstColumn, firstRow);
    if (!text || !platform::clipboard::setText(*text)) {
        return false;
    }
    ShowCopiedNotice();
    return true;
}

}  // namespace reports
