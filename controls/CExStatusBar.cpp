/*
 * Builds a status bar from fixed and stretching label panes and moves one progress bar into pane
 * 1. SetIndicators must run first, since the other pane methods work by index and quietly do
 * nothing, or return an empty value, when the index is outside the panes. ShowProgressPane only
 * records which pane is wanted; placeProgress does the placing and runs again after each width
 * change or resize.
 */
#include "controls/CExStatusBar.h"

#include "platform/ui/AppMessageBox.h"
#include "platform/ui/DialogTemplate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace controls {

namespace {

// A pane this narrow or narrower hides the progress bar.
constexpr int kProgressMinimumWidth = 20;
constexpr int kBarHeight = 22;
constexpr int kDefaultPaneWidth = 100;

}  // namespace

CExStatusBar::CExStatusBar(QWidget* parent) : QStatusBar(parent) {
    setFont(platform::ui::templateFont(QStringLiteral("MS UI Gothic"), 9));
    setFixedHeight(kBarHeight);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->hide();
}

void CExStatusBar::SetIndicators(std::span<const int> ids) {
    for (Pane& pane : m_panes) {
        removeWidget(pane.label);
        delete pane.label;
    }
    m_panes.clear();
    // A pane's index is its place in ids, whatever side of the bar it lands on: permanent widgets
    // sit at the right, the stretching pane at the left.
    for (int id : ids) {
        auto* label = new QLabel(this);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        if (id == ID_SEPARATOR) {
            addWidget(label, 1);
        } else {
            label->setFixedWidth(kDefaultPaneWidth);
            addPermanentWidget(label, 0);
        }
        m_panes.push_back({id, label});
    }
}

void CExStatusBar::SetPaneInfo(int index, int id, int width) {
    if (index < 0 || index >= paneCount()) {
        return;
    }
    m_panes[index].id = id;
    m_panes[index].label->setFixedWidth(width);
    placeProgress();
}

void CExStatusBar::SetPaneText(int index, const QString& text) {
    if (index >= 0 && index < paneCount()) {
        m_panes[index].label->setText(text);
    }
}

QString CExStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < paneCount() ? m_panes[index].label->text() : QString();
}

int CExStatusBar::GetPaneWidth(int index) const {
    return index >= 0 && index < paneCount() ? m_panes[index].label->width() : 0;
}

// The first call returns -1, later ones 1. With fewer than two panes the choice is still kept, and
// a later SetPaneInfo or resize places the bar.
int CExStatusBar::ShowProgressPane() {
    const int previous = m_progressPane;
    m_progressPane = 1;
    placeProgress();
    return previous;
}

void CExStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    placeProgress();
}

void CExStatusBar::placeProgress() {
    if (m_progressPane < 0 || m_progressPane >= paneCount()) {
        return;
    }
    QLabel* pane = m_panes[m_progressPane].label;
    // A fixed pane's maximum width is already right before the layout has run, while width() may
    // still be the old one. The stretching pane has no such maximum, so its actual width counts. A
    // width of 20 hides the bar, 21 shows it.
    const int width = pane->maximumWidth() < QWIDGETSIZE_MAX ? pane->maximumWidth() : pane->width();
    if (width <= kProgressMinimumWidth) {
        m_progress->hide();
        return;
    }
    // Adding the bar to the layout makes the pane its parent, so later calls skip this and the
    // pane never gets a second layout.
    if (m_progress->parentWidget() != pane) {
        auto* layout = new QHBoxLayout(pane);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(m_progress);
    }
    m_progress->show();
}

CExStatusBar* mainStatusBar() {
    QWidget* window = platform::ui::mainWindow();
    return window ? window->findChild<CExStatusBar*>() : nullptr;
}

}  // namespace controls
