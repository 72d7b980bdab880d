/*
 * Turns scroll bar actions and scroll requests into positions for the grid, and keeps bars,
 * content, edit controls and linked grids in step. An action reaches OnVScroll or
 * ScrollHorizontally through connectBar; these ask the step methods for a target, settle it with
 * the partners, clamp it and hand it to setVerticalPosition or setHorizontalPosition, which do the
 * moving. A bar found by id in the parent takes the place of the grid's own, and a grid with such
 * a bar passes its movement on to its partners. UpdateScrollBars settles visibility and ranges
 * anew.
 */
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridScrollStep.h"
#include "platform/ui/Dialog.h"

#include <QScrollBar>
#include <QStyle>

namespace controls {

namespace {

// What a scroll bar's action asks of the grid, as a scroll code.
int codeOfAction(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return kScrollLineBack;
        case QAbstractSlider::SliderSingleStepAdd:
            return kScrollLineForward;
        case QAbstractSlider::SliderPageStepSub:
            return kScrollPageBack;
        case QAbstractSlider::SliderPageStepAdd:
            return kScrollPageForward;
        case QAbstractSlider::SliderToMinimum:
            return kScrollToStart;
        case QAbstractSlider::SliderToMaximum:
            return kScrollToEnd;
        default:
            return kScrollThumbTrack;
    }
}

// Decides whether the smallest or the largest of the partners' steps is taken. A position equal to
// the current one counts as forward.
bool movesBack(int code, int position, int current) {
    switch (code) {
        case kScrollLineBack:
        case kScrollPageBack:
        case kScrollToStart:
            return true;
        case kScrollThumbPosition:
        case kScrollThumbTrack:
        case kScrollToPosition:
            return position < current;
        default:
            return false;
    }
}

}  // namespace

QRect CExGrid::clientRect() const {
    QRect client = rect();
    // isVisibleTo() asks whether the bar would show if the grid were shown, so the size is right
    // even while the grid is hidden.
    if (m_ownVertical->isVisibleTo(this)) {
        client.setWidth(std::max(client.width() - m_ownVertical->width(), 0));
    }
    if (m_ownHorizontal->isVisibleTo(this)) {
        client.setHeight(std::max(client.height() - m_ownHorizontal->height(), 0));
    }
    return client;
}

void CExGrid::layoutOwnBars() {
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool both = m_ownVertical->isVisibleTo(this) && m_ownHorizontal->isVisibleTo(this);
    m_ownVertical->setGeometry(width() - extent, 0, extent, height() - (both ? extent : 0));
    m_ownHorizontal->setGeometry(0, height() - extent, width() - (both ? extent : 0), extent);
}

void CExGrid::connectBar(QScrollBar* bar, bool vertical) {
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, vertical](int action) {
        const int code = codeOfAction(action);
        // Qt emits actionTriggered after moving sliderPosition but before taking it over as the
        // value. So the request can be read here, and writing m_scrollY or m_scrollX back makes
        // the bar settle where the grid really went, also when scrolling was refused.
        const int requested = bar->sliderPosition();
        if (vertical) {
            OnVScroll(code, requested);
            bar->setSliderPosition(m_scrollY);
        } else {
            ScrollHorizontally(code, requested);
            bar->setSliderPosition(m_scrollX);
        }
    });
}

QScrollBar* CExGrid::externalBar(int id) const {
    // An id of 0 means no external bar. The bar is looked up anew at each call, and callers must
    // expect null.
    if (id == 0 || !parentWidget()) {
        return nullptr;
    }
    if (auto* dialog = dynamic_cast<platform::ui::Dialog*>(parentWidget())) {
        return qobject_cast<QScrollBar*>(dialog->item(id));
    }
    for (QScrollBar* bar : parentWidget()->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
        if (platform::ui::controlIdOf(bar) == id) {
            return bar;
        }
    }
    return nullptr;
}

QScrollBar* CExGrid::horizontalBar() const {
    QScrollBar* external = externalBar(m_horizontalBarId);
    return external ? external : m_ownHorizontal;
}

QScrollBar* CExGrid::verticalBar() const {
    QScrollBar* external = externalBar(m_verticalBarId);
    return external ? external : m_ownVertical;
}

void CExGrid::setExternalScrollBars(int verticalId, int horizontalId) {
    m_verticalBarId = verticalId;
    m_horizontalBarId = horizontalId;
    if (QScrollBar* bar = externalBar(verticalId)) {
        connectBar(bar, true);
    }
    if (QScrollBar* bar = externalBar(horizontalId)) {
        connectBar(bar, false);
    }
}

void CExGrid::setScrollingDisabled(bool vertical, bool horizontal) {
    m_noVerticalScroll = vertical;
    m_noHorizontalScroll = horizontal;
}

void CExGrid::addHorizontalPartner(CExGrid* grid) {
    // The link runs one way: for two grids to move each other, both must add the other.
    if (grid && grid != this) {
        m_horizontalPartners.emplace_back(grid);
    }
}

void CExGrid::addVerticalPartner(CExGrid* grid) {
    if (grid && grid != this) {
        m_verticalPartners.emplace_back(grid);
    }
}

void CExGrid::addHorizontalFollower(HorizontalScrollFollower* follower) {
    if (follower) {
        // The pointer is kept as it is and called without a check, so a follower must be removed
        // before it is destroyed.
        m_followers.push_back(follower);
    }
}

void CExGrid::removeHorizontalFollower(HorizontalScrollFollower* follower) {
    std::erase(m_followers, follower);
}

int CExGrid::horizontalStep(int code, int position) const {
    // Changes nothing, so partners can be asked for their step too. Columns 80, 50 and 70 wide
    // give items at 0, 80 and 130; an empty slot adds none.
    std::vector<ScrollItem> items;
    int left = 0;
    for (const GridColumn* each : m_columns) {
        if (each) {
            items.push_back({left, each->width});
            left += each->width;
        }
    }
    return ScrollStep(items, m_scrollX, clientSize().width(), m_contentWidth, code, position);
}

int CExGrid::verticalStep(int code, int position) const {
    std::vector<ScrollItem> items;
    // Row edges come from column 0 alone; without that column the list stays empty.
    if (const GridColumn* first = column(0)) {
        int top = 0;
        for (const auto& cell : first->cells) {
            items.push_back({top, cell->height});
            top += cell->height;
        }
    }
    return ScrollStep(items, m_scrollY, clientSize().height(), m_contentHeight, code, position);
}

void CExGrid::ScrollHorizontally(int code, int position, bool force) {
    if (m_noHorizontalScroll) {
        return;
    }
    // isEnabledTo() leaves out the parent's own state, so scrolling is refused when the bar itself
    // was disabled, not when the whole window is.
    if (QScrollBar* external = externalBar(m_horizontalBarId); external && !external->isEnabledTo(parentWidget())) {
        return;
    }
    if (m_relayout) {
        RecalcExtent();
    }
    int next = horizontalStep(code, position);
    // Grids scrolled together stay on the same column edges.
    const bool back = movesBack(code, position, m_scrollX);
    for (const auto& partner : m_horizontalPartners) {
        if (partner) {
            const int theirs = partner->horizontalStep(code, position);
            // Going forward, steps to 80 and 95 give 95; going back, 40 and 25 give 25.
            next = back ? std::min(next, theirs) : std::max(next, theirs);
        }
    }
    // Content 500 wide in a client width of 300 allows 0 to 200; content that fits allows just 0.
    setHorizontalPosition(std::clamp(next, 0, std::max(m_contentWidth - clientSize().width(), 0)), force);
}

void CExGrid::OnVScroll(int code, int position) {
    if (m_noVerticalScroll) {
        return;
    }
    if (QScrollBar* external = externalBar(m_verticalBarId); external && !external->isEnabledTo(parentWidget())) {
        return;
    }
    if (m_relayout) {
        RecalcExtent();
    }
    int next = verticalStep(code, position);
    const bool back = movesBack(code, position, m_scrollY);
    for (const auto& partner : m_verticalPartners) {
        if (partner) {
            const int theirs = partner->verticalStep(code, position);
            next = back ? std::min(next, theirs) : std::max(next, theirs);
        }
    }
    setVerticalPosition(std::clamp(next, 0, std::max(m_contentHeight - clientSize().height(), 0)));
}

void CExGrid::setHorizontalPosition(int position, bool force) {
    // Positive when the content moves right: from 120 to 80 the shift is 40, the sign
    // QWidget::scroll() expects.
    const int shift = m_scrollX - position;
    if (shift == 0 && !force) {
        return;
    }
    m_scrollX = position;
    m_redrawAll = true;
    // setValue() triggers no slider action, so connectBar's handler is not run again.
    horizontalBar()->setValue(position);
    // What is on screen moves along; only the strip that comes into view is drawn.
    if (shift != 0 && std::abs(shift) < clientRect().width()) {
        scroll(shift, 0, clientRect());
    } else {
        update(clientRect());
    }
    // Scrolling a rectangle does not move child widgets, so the edit controls are placed
    // separately.
    placeEditControls();
    if (externalBar(m_horizontalBarId) && !m_scrollingLinked) {
        // Keeps a partner that has this grid among its own partners from starting a second round
        // while this one runs.
        m_scrollingLinked = true;
        for (const auto& partner : m_horizontalPartners) {
            if (partner) {
                partner->ScrollHorizontally(kScrollToPosition, position);
            }
        }
        for (HorizontalScrollFollower* follower : m_followers) {
            follower->FollowHorizontalScroll(kScrollThumbPosition, position);
        }
        m_scrollingLinked = false;
    }
}

void CExGrid::setVerticalPosition(int position) {
    const int shift = m_scrollY - position;
    if (shift == 0) {
        return;
    }
    m_scrollY = position;
    m_redrawAll = true;
    verticalBar()->setValue(position);
    if (std::abs(shift) < clientRect().height()) {
        scroll(0, shift, clientRect());
    } else {
        update(clientRect());
    }
    placeEditControls();
    if (externalBar(m_verticalBarId) && !m_scrollingLinked) {
        m_scrollingLinked = true;
        for (const auto& partner : m_verticalPartners) {
            if (partner) {
                partner->OnVScroll(kScrollToPosition, position);
            }
        }
        m_scrollingLinked = false;
    }
}

void CExGrid::UpdateScrollBars(bool reset) {
    if (m_relayout) {
        RecalcExtent();
    }
    if (reset) {
        m_scrollX = 0;
        m_scrollY = 0;
    }
    QScrollBar* externalV = externalBar(m_verticalBarId);
    QScrollBar* externalH = externalBar(m_horizontalBarId);
    // The own bars take room from the client area, so their need is settled before the ranges.
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The own vertical bar shows whenever vertical scrolling is allowed, merely disabled when all
    // rows fit, and its width counts against the columns. Content 600 wide in a width of 610 with
    // a bar of 17 leaves 593, so the horizontal bar is needed as well.
    const bool ownV = !externalV && !m_noVerticalScroll;
    const bool ownH = !externalH && !m_noHorizontalScroll && m_contentWidth > width() - (ownV ? extent : 0);
    m_ownVertical->setVisible(ownV);
    m_ownHorizontal->setVisible(ownH);
    layoutOwnBars();

    const QSize client = clientSize();
    const int maxX = std::max(m_contentWidth - client.width(), 0);
    const int maxY = std::max(m_contentHeight - client.height(), 0);
    const auto setBar = [](QScrollBar* bar, int maximum, int page, int position, bool enabled) {
        // Blocked so that half-finished settings are not reported to whoever listens to the bar.
        const QSignalBlocker blocker(bar);
        bar->setRange(0, maximum);
        bar->setPageStep(std::max(page, 1));
        bar->setSingleStep(1);
        bar->setValue(position);
        bar->setEnabled(enabled);
    };
    // Smaller content or a larger window can leave the old position past the new end.
    m_scrollX = std::clamp(m_scrollX, 0, maxX);
    m_scrollY = std::clamp(m_scrollY, 0, maxY);
    setBar(horizontalBar(), m_noHorizontalScroll ? 0 : maxX, client.width(), m_scrollX,
           maxX > 0 && !m_noHorizontalScroll);
    setBar(verticalBar(), m_noVerticalScroll ? 0 : maxY, client.height(), m_scrollY, maxY > 0 && !m_noVerticalScroll);
    if (!reset) {
        ScrollHorizontally(kScrollThumbPosition, m_scrollX);
        OnVScroll(kScrollThumbPosition, m_scrollY);
    }
    update();
    m_relayout = false;
}

}  // namespace controls
