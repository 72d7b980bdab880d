// The report control as a window: zoom, the scroll positions and the parent's scroll bars it drives, the wheel,
// dragging the paper, resizing and the status bar notice.
#include "controls/CExStatusBar.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WheelTurn.h"
#include "reports/book/ReportTexts.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/PrintLayout.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace reports {

namespace {

// Turns wheel, scroll bar and mouse input into a zoom factor and two scroll positions from 0 to
// 10000, which the drawing code reads. Bar messages and plain or Ctrl wheel turns pass through
// scrollStep to SetScrollPositions; dragging calls SetScrollPositions directly. That method
// clamps, stores and updates the bars. It ignores an axis without an extent, so UpdateScrollBars
// has to run for a page before scrolling has an effect.
constexpr double kMinimumZoom = 0.1;
// Wheel turns up to this delta step by a line (or 5 zoom points), larger ones by a page (or 50 points).
constexpr int kWheelLineLimit = 960;
constexpr int kZoomLineStep = 5;
constexpr int kZoomPageStep = 50;
// The sheet view's extent reaches this far past the table.
constexpr int kSheetViewExtentSlack = 20;

// Rounds instead of cutting, because 1.15 * 100 falls just below 115 in floating point and
// repeated zoom steps would drift.
int percentOf(double zoom) {
    return static_cast<int>(std::lround(zoom * 100));
}

}  // namespace

// The result is not clamped: a line up from 200 gives -300, and SetScrollPositions brings it back
// to 0.
std::optional<int> scrolledPosition(int code, int current) {
    switch (code) {
        case kScrollLineUp:
            return current - kScrollLine;
        case kScrollLineDown:
            return current + kScrollLine;
        case kScrollPageUp:
            return current - kScrollPage;
        case kScrollPageDown:
            return current + kScrollPage;
        case kScrollTop:
            return 0;
        case kScrollBottom:
            return kScrollRange;
        default:
            return std::nullopt;
    }
}

// Looks the bar up by its id at each call, so no pointer is kept. Gives null when the id is 0, the
// parent is not a Dialog, or the dialog has no such bar; callers must check.
QScrollBar* CExReport::scrollBar(Qt::Orientation orientation) const {
    const int id = orientation == Qt::Vertical ? m_verticalBarId : m_horizontalBarId;
    const auto* dialog = dynamic_cast<const platform::ui::Dialog*>(parentWidget());
    if (id == 0 || !dialog) {
        return nullptr;
    }
    return dialog->itemAs<QScrollBar>(id);
}

// Percentages below 10 are raised to a factor of 0.1, which also keeps the divisions by m_zoom
// from meeting zero. Returns 1 with a book and 0 without. The scroll bars are not adjusted here,
// which is why OnMouseWheel updates them afterwards.
int CExReport::SetZoom(int percent) {
    m_zoom = std::max(percent / 100.0, kMinimumZoom);
    InvalidateLayout();
    return m_book ? 1 : 0;
}

// Sizes are in screen pixels at zoom 1; users of the extent bring in the zoom themselves. Sheet
// view adds up the used columns and rows, the last one included: columns of 100 and 80 pixels give
// a width of 200 with the slack.
QSize CExReport::extentOf(const CReportPage& page) const {
    if (m_viewMode == kPageView) {
        return QSize(static_cast<int>(m_paperMm.width() * m_screenScale.dotsPerMmX),
                     static_cast<int>(m_paperMm.height() * m_screenScale.dotsPerMmY));
    }
    double width = 0;
    for (int c = 0; c <= page.lastUsedColumn; ++c) {
        width += page.columnPixels[static_cast<size_t>(c)];
    }
    double height = 0;
    for (int r = 0; r <= page.lastUsedRow; ++r) {
        height += page.rowPixels[static_cast<size_t>(r)];
    }
    return QSize(static_cast<int>(width) + kSheetViewExtentSlack, static_cast<int>(height) + kSheetViewExtentSlack);
}

void CExReport::UpdateScrollBars(int page) {
    CReportPage* p = m_book ? m_book->pageAt(page == -1 ? m_currentPage : page) : nullptr;
    if (p) {
        // The sizes are converted before extentOf adds them up.
        convertSizes(*p, m_screenScale);
        m_extent = extentOf(*p);
    }
    const auto apply = [&](Qt::Orientation orientation, int extent, int window, int& position) {
        QScrollBar* bar = scrollBar(orientation);
        // Only the bar is disabled; the stored position stays, so the view returns to the same
        // place when drawing resumes.
        if (m_suspended || !p) {
            if (bar) {
                bar->setEnabled(false);
            }
            return;
        }
        // Compares in unzoomed pixels: an extent of 1000 in a window of 600 scrolls at zoom 1.5,
        // where 400 fit, but not at 0.5, where 1200 fit.
        if (extent > window / m_zoom) {
            position = std::clamp(position, 0, kScrollRange);
            if (bar) {
                bar->setEnabled(true);
                // A Qt slider's maximum is the highest value it reaches, without the page, so
                // 12000 - 2000 gives exactly kScrollRange.
                bar->setRange(0, kScrollBarMaximum - kScrollBarPage);
                bar->setPageStep(kScrollBarPage);
                bar->setSingleStep(kScrollLine);
                bar->setValue(position);
            }
        } else {
            // Everything fits, so an old position must not keep the page shifted.
            position = 0;
            if (bar) {
                bar->setValue(0);
                bar->setEnabled(false);
            }
        }
    };
    apply(Qt::Horizontal, m_extent.width(), width(), m_horizontalPosition);
    apply(Qt::Vertical, m_extent.height(), height(), m_verticalPosition);
}

void CExReport::applyScrollBar(Qt::Orientation orientation, int position) {
    if (QScrollBar* bar = scrollBar(orientation)) {
        // Moves the slider without telling those who listen for its value.
        const QSignalBlocker quiet(bar);
        bar->setValue(position);
    }
}

// Returns true when the view should be drawn again. An axis without a bar or with an empty extent
// is left alone.
bool CExReport::SetScrollPositions(int vertical, int horizontal) {
    bool changed = false;
    const auto set = [&](Qt::Orientation orientation, int extent, int wanted, int& stored) {
        if (!scrollBar(orientation) || extent <= 0) {
            return;
        }
        const int clamped = std::clamp(wanted, 0, kScrollRange);
        // A wanted value out of range counts as a change even if the stored one stays: a line up
        // at 0 asks for -500, and the bar is then set back to 0.
        if (clamped != stored || clamped != wanted) {
            stored = clamped;
            applyScrollBar(orientation, clamped);
            changed = true;
        }
    };
    set(Qt::Vertical, m_extent.height(), vertical, m_verticalPosition);
    set(Qt::Horizontal, m_extent.width(), horizontal, m_horizontalPosition);
    return changed;
}

void CExReport::scrollStep(Qt::Orientation orientation, int code, int position) {
    QScrollBar* bar = scrollBar(orientation);
    // The bar's own state says whether there is anything to scroll, whether or not the page waits meanwhile.
    if (!m_book || !bar || !bar->isEnabledTo(parentWidget())) {
        return;
    }
    const int current = orientation == Qt::Vertical ? m_verticalPosition : m_horizontalPosition;
    const std::optional<int> stepped = scrolledPosition(code, current);
    // The thumb codes have no step of their own and take the position passed in; any other unknown
    // code is dropped.
    if (!stepped && code != kScrollThumbPosition && code != kScrollThumbTrack) {
        return;
    }
    const int next = stepped.value_or(position);
    // Stays set until the next paintEvent clears it.
    m_scrolling = true;
    // The other axis is passed its present position, so only one direction moves.
    const bool changed = orientation == Qt::Vertical ? SetScrollPositions(next, m_horizontalPosition)
                                                     : SetScrollPositions(m_verticalPosition, next);
    if (changed) {
        update();
    }
}

void CExReport::OnVScroll(int code, int position) {
    scrollStep(Qt::Vertical, code, position);
}

void CExReport::OnHScroll(int code, int position) {
    scrollStep(Qt::Horizontal, code, position);
}

// A positive delta scrolls up or zooms in. Ctrl is tested first and so wins over Shift. A delta of
// 120 at position 5000 moves to 4500, while one above 960 moves to 2500.
void CExReport::OnMouseWheel(int delta, Qt::KeyboardModifiers modifiers) {
    const bool small = std::abs(delta) <= kWheelLineLimit;
    const bool away = delta > 0;
    if (modifiers & Qt::ControlModifier) {
        OnHScroll(away ? (small ? kScrollLineUp : kScrollPageUp) : (small ? kScrollLineDown : kScrollPageDown), 0);
        return;
    }
    if (modifiers & Qt::ShiftModifier) {
        const int step = small ? kZoomLineStep : kZoomPageStep;
        // Steps in whole percent: 100 becomes 105 for a small turn and 150 for a large one. The
        // zoom has to be set first, because the bars' state depends on it.
        SetZoom(percentOf(m_zoom) + (away ? step : -step));
        UpdateScrollBars(m_currentPage);
        Refresh();
        return;
    }
    OnVScroll(away ? (small ? kScrollLineUp : kScrollPageUp) : (small ? kScrollLineDown : kScrollPageDown), 0);
}

void CExReport::wheelEvent(QWheelEvent* event) {
    // A turn of nothing (a touchpad's begin or end of a gesture) would count as one towards the user.
    if (const int turn = platform::ui::WheelTurn(*event); turn != 0) {
        OnMouseWheel(turn, event->modifiers());
    }
    // Accepted even when nothing moved, so the turn is not passed on to the parent.
    event->accept();
}

void CExReport::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The drag state is 0 for none, 1 for pressed and 2 for moving. The positions at the press are
    // kept, and each move is reckoned from them, so rounding errors do not add up.
    m_dragState = 1;
    m_dragVertical = m_verticalPosition;
    m_dragHorizontal = m_horizontalPosition;
    m_dragStart = event->position().toPoint();
    setCursor(Qt::SizeAllCursor);
}

void CExReport::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragState == 1) {
        m_dragState = 2;
    }
    // Moves without a pressed left button end here, as the state is then 0.
    if (m_dragState != 2 || !m_book) {
        return;
    }
    const QPoint at = event->position().toPoint();
    const auto along = [&](int start, int from, int to, int extent, int window) {
        // The scrollable distance in window pixels. An extent of 1000, a window of 600 and zoom
        // 1.5 give 900, so dragging 90 pixels up or left adds 1000 to the position and the paper
        // follows the pointer. With nothing to scroll the start is kept, which also avoids
        // dividing by zero.
        const double range = m_zoom * (extent - window / m_zoom);
        if (range <= 0) {
            return start;
        }
        return start + static_cast<int>((from - to) * kScrollRange / range);
    };
    const int vertical = along(m_dragVertical, m_dragStart.y(), at.y(), m_extent.height(), height());
    const int horizontal = along(m_dragHorizontal, m_dragStart.x(), at.x(), m_extent.width(), width());
    if (SetScrollPositions(vertical, horizontal)) {
        update();
    }
}

void CExReport::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragState = 0;
        unsetCursor();
    }
}

void CExReport::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The buffer must match the new window size, and the layout depends on it as well.
    resizeBuffer();
    InvalidateLayout();
}

void CExReport::ShowCopiedNotice() {
    if (!m_statusBar) {
        return;
    }
    m_statusBar->SetPaneText(0, QString::fromUtf16(kCopiedMessage));
    // Starting a running timer restarts it, so a second copy shows the notice for the full 5
    // seconds again. The constructor's connection clears the pane when it runs out.
    m_noticeTimer.start(kCopiedNoticeMs);
}

void CExReport::SetScrollBars(int verticalId, int horizontalId) {
    // The ids are stored first because scrollBar() reads them. The control must already sit in its
    // dialog, or no bar is found and none is connected.
    m_verticalBarId = verticalId;
    m_horizontalBarId = horizontalId;
    // The bars' own steps come back here as scroll messages.
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        QScrollBar* bar = scrollBar(orientation);
        if (!bar) {
            continue;
        }
        // Drops the connection of an earlier call; otherwise one step would arrive twice.
        bar->disconnect(this);
        // Qt emits actionTriggered after moving the slider position but before taking it over as
        // the value, so the handler can still replace it.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, orientation](int action) {
            int code = -1;
            switch (action) {
                case QAbstractSlider::SliderSingleStepSub:
                    code = kScrollLineUp;
                    break;
                case QAbstractSlider::SliderSingleStepAdd:
                    code = kScrollLineDown;
                    break;
                case QAbstractSlider::SliderPageStepSub:
                    code = kScrollPageUp;
                    break;
                case QAbstractSlider::SliderPageStepAdd:
                    code = kScrollPageDown;
                    break;
                case QAbstractSlider::SliderToMinimum:
                    code = kScrollTop;
                    break;
                case QAbstractSlider::SliderToMaximum:
                    code = kScrollBottom;
                    break;
                case QAbstractSlider::SliderMove:
                    code = kScrollThumbTrack;
                    break;
                // Actions without a scroll code change nothing.
                default:
                    return;
            }
            if (orientation == Qt::Vertical) {
                OnVScroll(code, bar->sliderPosition());
            } else {
                OnHScroll(code, bar->sliderPosition());
            }
            // The control's position overrides the bar's own step. A page down from 0 puts the
            // slider at 2000, but the control moves by kScrollPage to 2500, and the slider must
            // show that.
            bar->setSliderPosition(orientation == Qt::Vertical ? m_verticalPosition : m_horizontalPosition);
        });
    }
}

}  // namespace reports
