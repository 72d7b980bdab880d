#include "version/SupportLink.h"

#include "controls/CExStatic.h"
#include "platform/shell/OpenUrl.h"
#include "version/VersionDialogIds.h"

#include <QEvent>
#include <QMouseEvent>

namespace app::version {

void SupportLink::Attach(controls::CExStatic& label) {
    label.SetTextColor(kLinkColour);
    label.SetNoFrame(true);
    label.setCursor(Qt::PointingHandCursor);
    label.installEventFilter(this);
}

bool SupportLink::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        platform::shell::openUrl(m_address);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace app::version
