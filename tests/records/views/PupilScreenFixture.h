#pragma once

#include "app/CMainFrame.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportPage.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/ScriptedPrompter.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace records::views {
class CViewIndBase;
}  // namespace records::views

namespace tests {

// The pupils of the per-pupil screens' class: 青木 1, 伊藤 2, 上田 3, 江藤 4 (transferred out), 大野 5 and a pupil
// numbered 12 with a name of 28 characters.
QString PupilScreenRoster();
inline const QString kLongPupilName = u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふ"_qs;

// The registered screens that are per-pupil views (each has a print range); a failure unless the personal-report
// page's are among them.
std::vector<int> PerPupilScreenIds();

// Shows the pupil of that 出席番号 as the teacher does: typed into the selector, then Enter.
void ShowPupil(records::views::CViewIndBase& view, int number);

// A per-pupil screen on the program's frame, opened as the personal-report page opens it, with a PDF printer
// installed and only the given subject chosen in the screen's selection.
class PupilScreenTest : public ClassFixtureTest {
protected:
    void SetUpScreen(const FixtureClassOptions& options, int selection, int subjectCode);
    void TearDown() override;

    // The screen of the template, created, initialised and shown.
    template <typename View>
    View& open(int templateId) {
        return dynamic_cast<View&>(openScreen(templateId));
    }
    platform::ui::Dialog& openScreen(int templateId);
    void typeAndLeave(int id, const QString& text);
    // The used cells' texts of a page.
    static QStringList texts(const reports::CReportPage& page);

    ScriptedPrompter prompts;
    QTemporaryDir printFolder;
    platform::print::PdfPrinterSystem printers{printFolder.path()};
    std::unique_ptr<app::CMainFrame> frame;
    std::unique_ptr<platform::ui::Dialog> owner;
    std::unique_ptr<platform::ui::Dialog> screen;
};

}  // namespace tests
