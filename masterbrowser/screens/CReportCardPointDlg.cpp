/*
 * Shows a fixed HTML page with one picture in a text browser that fills the window and is resized
 * with it.
 */
#include "masterbrowser/screens/CReportCardPointDlg.h"

#include "app/ProgramIcon.h"
#include "masterbrowser/screens/MasterBrowserIds.h"

#include <QTextBrowser>

namespace masterbrowser::screens {

namespace {

const QUrl kPictureUrl(u"point.png"_qs);

}  // namespace

CReportCardPointDlg::CReportCardPointDlg(QWidget* parent)
    : Dialog(kHelpTemplate, platform::ui::WindowKind::Dialog, parent) {
    // A window of its own beside the list, which owns it.
    setWindowFlag(Qt::Window, true);
}

bool CReportCardPointDlg::onInitDialog() {
    app::UseProgramIcon(*this);
    m_browser = new QTextBrowser(this);
    m_browser->setContextMenuPolicy(Qt::NoContextMenu);
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    // The picture is registered under the URL the page names before the HTML is set, so that the
    // document already holds it when the page refers to it.
    m_browser->document()->addResource(QTextDocument::ImageResource, kPictureUrl, WritingPointsPicture());
    m_browser->setHtml(WritingPointsPage());
    m_browser->setGeometry(rect());
    return true;
}

void CReportCardPointDlg::resizeEvent(QResizeEvent* event) {
    Dialog::resizeEvent(event);
    // A resize can arrive before onInitDialog has made the browser.
    if (m_browser) {
        m_browser->setGeometry(rect());
    }
}

}  // namespace masterbrowser::screens
