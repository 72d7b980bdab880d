/*
 * Reads the palette's button colour, or gives a fixed light grey while no application object
 * exists.
 */
#include "platform/paint/ColorRef.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform::paint {

ColorRef buttonFaceColor() {
    if (!QGuiApplication::instance()) {
        return rgb(0xF0, 0xF0, 0xF0);
    }
    return fromQColor(QGuiApplication::palette().color(QPalette::Button));
}

}  // namespace platform::paint
