/*
 * Passes drawn texts and begun paints to one observer held in a global pointer that is not owned
 * here. Without an observer the text is still drawn and the notes return at once.
 */
#include "platform/paint/DrawnTexts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace platform::paint {

namespace {

DrawnTextObserver* g_observer = nullptr;

}  // namespace

DrawnTextObserver* installDrawnTextObserver(DrawnTextObserver* observer) {
    DrawnTextObserver* before = g_observer;
    g_observer = observer;
    return before;
}

void drawObservedText(QPainter& painter, const QPointF& baseline, const QString& text) {
    painter.drawText(baseline, text);
    if (g_observer) {
        noteDrawnText(painter, painter.font(), baseline, text);
    }
}

bool drawnTextObserved() {
    return g_observer != nullptr;
}

void noteDrawnText(const QPainter& painter, const QFont& font, const QPointF& baseline, const QString& text,
                   const QTransform& local) {
    // Blank text leaves no ink to judge, so it is not reported.
    if (!g_observer || text.trimmed().isEmpty()) {
        return;
    }
    const QTransform painterToDevice = painter.combinedTransform();
    DrawnText drawn;
    drawn.text = text;
    drawn.device = painter.device();
    const QFontMetricsF metrics(font, painter.device());
    // Qt applies the left factor first: the text's own turn, then the painter's transformation.
    const QTransform toDevice = local * painterToDevice;
    drawn.ink = toDevice.mapRect(metrics.tightBoundingRect(text).translated(baseline));
    // The root of the determinant is the mean scale: doubling both axes gives 4, hence 2, and a
    // turn alone leaves the height as it is.
    drawn.fontHeight = metrics.height() * std::sqrt(std::abs(toDevice.determinant()));
    if (painter.hasClipping()) {
        // The clip is where the painter stands, without the turn of the text.
        drawn.clip = painterToDevice.mapRect(painter.clipBoundingRect());
    }
    g_observer->TextDrawn(drawn);
}

void notePaintBegan(const QPaintDevice* device) {
    if (g_observer) {
        g_observer->PaintBegan(device);
    }
}

}  // namespace platform::paint
