/*
 * Keeps the hosted screens on one canvas inside a scroll area. The scroll area resizes the canvas,
 * the canvas hands its new size to its direct children, and its minimum size brings up the scroll
 * bars in a smaller view.
 */
#include "app/HostView.h"

#include "app/ClientArea.h"

#include <QScrollBar>

namespace app {

namespace {

// Hosted screens take the whole canvas, which is never smaller than the frame's client area.
class Canvas : public QWidget {
public:
    Canvas() { setMinimumSize(kClientWidth, kClientHeight); }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Direct children only, so the controls inside a screen keep their own places.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->setGeometry(rect());
        }
    }
};

}  // namespace

HostView::HostView(COrvaneDoc& document, QWidget* parent) : QScrollArea(parent), m_document(document) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(new Canvas);
}

void HostView::Host(QWidget* screen) {
    if (!screen) {
        return;
    }
    // Qt hides a widget when its parent is set, so the screen has to be shown after this call.
    screen->setParent(canvas());
    screen->setGeometry(QRect(QPoint(0, 0), canvas()->size().expandedTo(QSize(kClientWidth, kClientHeight))));
}

bool HostView::FitChild(QWidget* child) {
    if (!child || child->isHidden()) {
        return false;
    }
    child->setGeometry(QRect(QPoint(0, 0), canvas()->size().expandedTo(QSize(kClientWidth, kClientHeight))));
    return true;
}

void HostView::ScrollToOrigin() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

}  // namespace app
