#pragma once

#include "app/ProgramIcon.h"
#include "platform/paint/ImageCache.h"

#include <QIcon>
#include <QImage>
#include <QWidget>

namespace tests {

// The resource of the program's icon, which the main frame and the program's own windows carry.
inline constexpr int kProgramIconResource = app::kProgramIcon;

// The window shows the program's icon of its own: the frame's icon is taken away first, so that an icon the window
// would only borrow from its owner does not count.
inline bool CarriesProgramIcon(QWidget& frame, const QWidget& window) {
    frame.setWindowIcon(QIcon());
    constexpr int kSide = 32;
    const QImage shown = window.windowIcon().pixmap(kSide).toImage();
    const QImage program = QIcon(platform::paint::pictureResourcePath(kProgramIconResource)).pixmap(kSide).toImage();
    return !shown.isNull() && shown == program;
}

}  // namespace tests
