#pragma once

#include "tests/support/FullClass.h"

#include <QString>

#include <memory>

namespace app {
class CMainFrame;
}  // namespace app

namespace platform::ui {
class Dialog;
}  // namespace platform::ui

namespace tests {

// A full class opened in the program's frame as after a login, the frame shown at its real size: the screens
// stand as the teacher sees them.
class LookFrame {
public:
    explicit LookFrame(const FullClassOptions& options = {});
    ~LookFrame();
    LookFrame(const LookFrame&) = delete;
    LookFrame& operator=(const LookFrame&) = delete;

    QString error() const { return m_error; }
    app::CMainFrame& frame() { return *m_frame; }

    // Shows the page and, unless the button is 0, presses the page's button as the teacher does; the screen shown
    // then (null when none).
    platform::ui::Dialog* open(int page, int button);
    platform::ui::Dialog* screen();

private:
    FullClassFolder m_folder;
    std::unique_ptr<app::CMainFrame> m_frame;
    QString m_error;
};

}  // namespace tests
