/*
 * Turns a label into a clickable link by filtering its events, and passes the address to the
 * browser.
 */
#include "version/SupportLink.h"

#include "common/Product.h"
#include "controls/CExStatic.h"
#include "platform/shell/OpenUrl.h"
#include "platform/ui/Prompts.h"
#include "version/VersionDialogIds.h"

#include <QEvent>
#include <QMouseEvent>

namespace version {

void OpenSupportPage(QWidget* owner, const QString& address) {
    // Just the missing browser is reported; other results pass silently.
    if (platform::shell::openWebAddress(address) == platform::shell::UrlOpened::NoBrowser) {
        platform::ui::messageBox(owner, QString::fromUtf16(kNoBrowserMessage).arg(address.trimmed()),
                                 common::productTitle(), platform::ui::MessageIcon::Exclamation);
    }
}

void SupportLink::Attach(controls::CExStatic& label) {
    label.SetTextColor(kLinkColour);
    label.SetNoFrame(true);
    label.setCursor(Qt::PointingHandCursor);
    label.installEventFilter(this);
}

// Acts on release of the left button and swallows that event; the rest go on to the label. The
// address is read at the click, so SetAddress may follow Attach.
bool SupportLink::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OpenSupportPage(qobject_cast<QWidget*>(watched), m_address);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace version
