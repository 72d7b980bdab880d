#pragma once

#include <QRectF>
#include <QString>
#include <QTransform>

class QFont;
class QPainter;
class QPaintDevice;
class QPointF;

namespace platform::paint {

// A text as it landed on its device: the box of its ink and the clip it was drawn under, both in the device's
// pixels (a null clip: none), and the height of its font (ascent and descent) in the same pixels.
struct DrawnText {
    QString text;
    QRectF ink;
    QRectF clip;
    double fontHeight = 0;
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
// Whether an observer is installed: a drawing that does not go through drawObservedText tells it with noteDrawnText.
bool drawnTextObserved();
// Tells the observer of a text drawn in the font with its baseline starting at the point, where `local` (a turn the
// text is drawn under) and then the painter's own transformation place it.
void noteDrawnText(const QPainter& painter, const QFont& font, const QPointF& baseline, const QString& text,
                   const QTransform& local = {});
// Tells the observer that a paint context began on the device.
void notePaintBegan(const QPaintDevice* device);

}  // namespace platform::paint
