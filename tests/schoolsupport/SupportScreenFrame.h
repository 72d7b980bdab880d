#pragma once

#include "tests/support/FullClass.h"

#include <QString>

#include <memory>

class QWidget;

namespace app {
class CMainFrame;
}  // namespace app

namespace support::screens {
class CSchoolSupport;
class CSclSupOpinion;
}  // namespace support::screens

namespace platform::ui {
class Dialog;
}  // namespace platform::ui

namespace tests {

struct SupportClassOptions {
    int pupils = 6;
    int termDivision = 3;
    bool administrator = false;
    // The program's own masters in place of the small ones: a category of a hundred sentences and more.
    bool shippedMasters = false;
};

// A grade-4 class made by class creation, opened in the program's frame as after a login, with the boilerplate
// masters of BoilerplateFixture.h in the loaded master document.
class SupportScreenFrame {
public:
    explicit SupportScreenFrame(const SupportClassOptions& options = {});
    ~SupportScreenFrame();

    QString error() const { return m_error; }
    app::CMainFrame& frame() { return *m_frame; }
    const QString& archive() const { return m_archive; }
    // The school-support page, shown; null when the menu did not switch to it.
    support::screens::CSchoolSupport* enterPage();
    // The opinion list, opened from the page's button; null when it did not open.
    support::screens::CSclSupOpinion* openOpinionList();
    platform::ui::Dialog* screen();
    int pupilId(int attendanceNo) const;

private:
    FullClassFolder m_folder;
    std::unique_ptr<app::CMainFrame> m_frame;
    QString m_archive;
    QString m_error;
    bool m_administrator = false;
};

// Saves a picture of the widget under build/test-output/school_support.
void keepSupportPicture(QWidget& widget, const QString& name);

}  // namespace tests
