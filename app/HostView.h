#pragma once

#include <QScrollArea>

namespace app {

class COrvaneDoc;

// A view of the main frame: it hosts screens at least 950 x 685 pixels large, as large as the view when it is
// larger, and scrolls them when the frame is smaller. It draws no background of its own.
class HostView : public QScrollArea {
public:
    HostView(COrvaneDoc& document, QWidget* parent);

    COrvaneDoc& GetDocument() const { return m_document; }

    // Makes the screen a child of the view, placed at the view's origin.
    void Host(QWidget* screen);
    // When the child is visible: gives it the view's size, never less than the minimum; true when it was placed.
    bool FitChild(QWidget* child);
    // Scrolls back to the view's origin.
    void ScrollToOrigin();

    QWidget* canvas() const { return widget(); }

private:
    COrvaneDoc& m_document;
};

}  // namespace app
