#include "controls/grid/CExGrid.h"

#include "controls/grid/GridMessages.h"
#include "platform/paint/FontFaces.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Prompts.h"

#include <QFocusEvent>
#include <QTimer>

namespace controls {

namespace {

constexpr char16_t kGridFace[] = u"ＭＳ Ｐゴシック";
constexpr int kGridFontHeight = 14;

std::function<void(int)>& numberSpeaker() {
    static std::function<void(int)> speaker;
    return speaker;
}

}  // namespace

CExGrid::CExGrid(QWidget* parent) : QWidget(parent) {
    m_gridFont.setFamily(platform::paint::substituteFamily(QString::fromUtf16(kGridFace)));
    m_gridFont.setPixelSize(kGridFontHeight);
    m_countSettings = app::GetConfig().gridCount();
    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    m_statusTimer->setInterval(kStatusTimerMs);
    connect(m_statusTimer, &QTimer::timeout, this, [this] { m_statusText.clear(); });
    setFocusPolicy(Qt::StrongFocus);
}

CExGrid::~CExGrid() = default;

bool CExGrid::Create(int controlId, platform::ui::Dialog* parent) {
    QWidget* placeholder = parent ? parent->item(controlId) : nullptr;
    if (!placeholder) {
        return false;
    }
    setParent(placeholder->parentWidget());
    setGeometry(placeholder->geometry());
    stackUnder(placeholder);
    placeholder->hide();
    placeholder->deleteLater();
    parent->setItem(controlId, this);
    m_controlId = controlId;
    show();
    return true;
}

void CExGrid::Setup(int rowHeight, int styleFlags, const std::optional<QFont>& defaultColumnFont) {
    m_scrollX = 0;
    m_scrollY = 0;
    m_style = styleFlags;
    m_rowHeight = std::max(rowHeight, 1);
    m_relayout = true;
    m_pasteRunning = false;
    m_deleteRunning = false;
    m_suppressNextMove = false;
    m_bandColor1 = kBandColor1;
    m_bandColor2 = kBandColor2;
    m_ownHint.clear();
    if (!m_readOnly) {
        m_defaultColumnFont = defaultColumnFont;
    }
    setFocus();
}

void CExGrid::setNumberSpeaker(std::function<void(int)> speaker) {
    numberSpeaker() = std::move(speaker);
}

void CExGrid::addFocusPartner(CExGrid* grid) {
    if (grid && grid != this) {
        m_focusPartners.emplace_back(grid);
    }
}

void CExGrid::notify(int message, std::any payload) const {
    platform::ui::sendMessage(parent(), message, std::move(payload));
}

void CExGrid::notifyCell(int message, const GridCell* cell, bool post) const {
    if (!cell || !cell->column) {
        return;
    }
    GridCellNotice notice{cell->column, cell->column->name, cell->column->positionOf(cell)};
    if (post) {
        platform::ui::postMessage(parent(), message, notice);
    } else {
        platform::ui::sendMessage(parent(), message, notice);
    }
}

void CExGrid::showMessage(const QString& text, platform::ui::MessageIcon icon) const {
    platform::ui::messageBox(platform::ui::mainWindow(), text, platform::ui::applicationTitle(), icon);
}

void CExGrid::speakNumber(int value) {
    if (numberSpeaker()) {
        numberSpeaker()(value);
    }
}

void CExGrid::ShowStatusText(const QString& text) {
    m_statusText = text;
    m_statusTimer->start();
}

void CExGrid::setImeFor(const GridCell* cell) {
    const bool on = cell && cell->hasFlag(kCellImeOn);
    if (testAttribute(Qt::WA_InputMethodEnabled) != on) {
        setAttribute(Qt::WA_InputMethodEnabled, on);
    }
}

void CExGrid::focusInEvent(QFocusEvent* event) {
    for (const auto& partner : m_focusPartners) {
        if (partner) {
            partner->ClearSelection();
            partner->SetCurrentCell(nullptr, false);
            partner->update();
        }
    }
    m_hasFocus = true;
    setImeFor(m_current);
    repaintCell(m_current);
    QWidget::focusInEvent(event);
}

void CExGrid::focusOutEvent(QFocusEvent* event) {
    m_hasFocus = false;
    repaintCell(m_current);
    QWidget::focusOutEvent(event);
}

}  // namespace controls
