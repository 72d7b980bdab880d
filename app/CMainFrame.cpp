#include "app/CMainFrame.h"

#include "app/COrvaneApp.h"
#include "app/CSplashWindow.h"
#include "app/common/Product.h"
#include "app/common/RunMode.h"

#include "platform/ui/AppMessageBox.h"

#include <QWidget>

namespace app {

CMainFrame::CMainFrame() = default;

bool CMainFrame::Create() {
    COrvaneApp* theApp = COrvaneApp::instance();
    CSplashWindow* splash = theApp ? theApp->splash() : nullptr;
    QString title = productTitle();
    if (runMode().takeOut) {
        title += u" - [ 持ち出しモード ]";
    }
    setWindowTitle(title);
    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    if (splash) {
        splash->SetProgress(60);
        splash->hide();
    }
    if (theApp) {
        theApp->SetMainFrame(this);
    }
    platform::ui::setMainWindow(this);
    show();
    return true;
}

}  // namespace app
