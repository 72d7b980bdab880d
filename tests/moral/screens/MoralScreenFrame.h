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

// A class made by class creation, opened in the program's frame as after a login, with the moral page shown.
class MoralScreenFrame {
public:
    // `publisher` is the class's textbook publisher (-1 none), set as the class chose it and saved.
    MoralScreenFrame(int grade, int publisher);
    ~MoralScreenFrame();

    QString error() const { return m_error; }
    app::CMainFrame& frame() { return *m_frame; }
    const QString& archive() const { return m_archive; }
    // The moral page with the screen of the page's button (0: the one the page opens itself); null when it did
    // not open.
    platform::ui::Dialog* open(int button = 0);
    platform::ui::Dialog* screen();

private:
    FullClassFolder m_folder;
    std::unique_ptr<app::CMainFrame> m_frame;
    QString m_archive;
    QString m_error;
};

// Saves a picture of the widget under build/test-output/moral_screens.
void keepPicture(class QWidget& widget, const QString& name);

}  // namespace tests
