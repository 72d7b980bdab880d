/*
 * Sets a window's icon from the resource path of picture 102.
 */
#include "app/ProgramIcon.h"

#include "platform/paint/ImageCache.h"

#include <QIcon>
#include <QWidget>

namespace app {

void UseProgramIcon(QWidget& window) {
    window.setWindowIcon(QIcon(platform::paint::pictureResourcePath(kProgramIcon)));
}

}  // namespace app
