#pragma once

#include "app/HostView.h"

namespace app {

// The view of an open class, made at the first class opening and kept: it hosts the main menu (made with the view)
// and, in its place while a report is previewed, the print preview.
class CMainView : public HostView {
public:
    CMainView(COrvaneDoc& document, QWidget* parent);
    ~CMainView() override;

    // Both owned by the view from now on; the menu is shown, the preview hidden.
    void SetMainMenu(QWidget* menu);
    void SetPreview(QWidget* preview);
    QWidget* mainMenu() const { return m_mainMenu; }
    QWidget* preview() const { return m_preview; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_mainMenu = nullptr;
    QWidget* m_preview = nullptr;
};

}  // namespace app
