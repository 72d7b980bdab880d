#pragma once

#include <QRectF>
#include <QString>

class QPainter;
class QPaintDevice;
class QPointF;

namespace platform::paint {

// A text as it landed on its device: the box of its ink and the clip it was drawn under, both in the device's
// pixels (a null clip: none).
struct DrawnText {
    QString text;
    QRectF ink;
    QRectF clip;
    const QPaintDevice* device = nullptr;
};

// Sees every text the program paints through the paint contexts, and every paint context that begins (a printer
// begins one per sheet). The program installs none; a test installs one to read what a screen or a sheet of paper
// shows.
class DrawnTextObserver {
public:
    virtual void PaintBegan(const QPaintDevice* device) {}
    virtual void TextDrawn(const DrawnText& text) = 0;

protected:
    ~DrawnTextObserver() = default;
};

// Installs the observer (null: none) and gives the one before.
DrawnTextObserver* installDrawnTextObserver(DrawnTextObserver* observer);

// Draws the text on the painter with its baseline starting at the point, and tells the observer.
void drawObservedText(QPainter& painter, const QPointF& baseline, const QString& text);
// Tells the observer that a paint context began on the device.
void notePaintBegan(const QPaintDevice* device);

}  // namespace platform::paint
