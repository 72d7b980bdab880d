#pragma once

#include "platform/ui/Dialog.h"

#include <QImage>

class QTextBrowser;

namespace masterbrowser::screens {

// 通知表の所見欄記入のポイント: a fixed page of advice on writing the opinion fields of report cards and guidance
// records, with one picture. It shows no context menu and follows no link.
class CReportCardPointDlg : public platform::ui::Dialog {
public:
    explicit CReportCardPointDlg(QWidget* parent = nullptr);

    QTextBrowser* browser() const { return m_browser; }

protected:
    bool onInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextBrowser* m_browser = nullptr;
};

// The page's text, UTF-8 HTML naming its picture "point.png".
QString WritingPointsPage();
// The page's picture: the three principles of writing an opinion (673 × 506).
QImage WritingPointsPicture();

}  // namespace masterbrowser::screens
