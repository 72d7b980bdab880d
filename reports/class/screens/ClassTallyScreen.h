#pragma once

#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportOwner.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace reports {
class CExReport;
class CReportBase;
}  // namespace reports

namespace reports::classscreens {

// Where a tally screen's template puts its report: the placeholder the report control takes over and the two
// scroll bars it drives.
struct TallyReportPlace {
    int placeholder = 0;
    int verticalBar = 0;
    int horizontalBar = 0;
};

// The frame's font slot of a tally screen's option controls.
inline constexpr int kTallyControlFontSlot = 1;
// The print preview's zoom option of the class tallies.
inline constexpr int kTallyPreviewOption = 3;

// The base of the class tally screens shown on the class-report and school-support pages: the report control in
// place of the template's placeholder with page 0, the screen protocol (the screen may always be left; the roster
// notice after the first show), the preview's return, and the outputs of page 0. Enter and Escape do nothing; the
// screen ends with its page.
//
// A "class.xml" that cannot be read while the screen builds ends the session through the shell's guard
// (app/ScreenGuard.h), around the screen's handlers and the steps that read the class.
class ClassTallyScreen : public platform::ui::Dialog, public ReportOwner {
public:
    ClassTallyScreen(int templateId, TallyReportPlace place, QWidget* parent = nullptr);
    ~ClassTallyScreen() override;

    CExReport* report() const { return m_report; }

    // Every output of the screen: preview, workbook and CSV of page 0 first, as the screen named them (0 where it
    // has none), then its others (copies, further exports).
    const std::vector<int>& outputIds() const { return m_outputs; }
    // An output that writes something else than the page and decides on its own whether that holds a body: the
    // choice's body does not gate it, and it refuses by itself.
    bool DecidesItsOwnBody(int id) const;
    // The current choice draws a body (a figure, a mark or a pupil counted) and not headings only: nothing else is
    // worth handing out.
    virtual bool DrawsABody() const = 0;

    // ReportOwner: page 0 is built by the screen before every output.
    int BuildReportPage(int page) override;
    void PrintPreviewClosed() override;

protected:
    // The screen's first build (after its window exists and before it shows), run guarded.
    virtual void InitScreen() = 0;
    // After the preview closed: the report is shown again. Screens that redraw more override it.
    virtual void OnPreviewClosed();

    bool onInitDialog() override;
    long onMessage(int message, const std::any& payload) override;
    // An output besides the page's three, refused now, is dropped here whether its button, a key or a menu raised
    // it; the rest go to the screen's OnTallyCommand.
    void onCommand(int id, int code) final;
    virtual void OnTallyCommand(int id, int code) { Dialog::onCommand(id, code); }
    // An output the screen holds back for a reason of its own, body or not.
    virtual bool OutputUsable(int id) const { return true; }
    void onOK() override {}
    void onCancel() override {}

    static classcontext::CClassContext* context();
    // The open class has pupils on its roster.
    static bool HasPupils();
    // The frame's control font on each control; a missing control is reported and the others still get theirs.
    void ApplyControlFont(std::initializer_list<int> ids);
    // The workbook button shows only when workbook output is usable on this machine.
    void ShowWorkbookButton(int id);

    // The screen's outputs, offered from now on while the choice draws a body, and those that decide their own
    // body whatever the choice draws; one the class's configuration disabled stays off.
    void SetOutputs(std::array<int, 3> pageOutputs, std::initializer_list<int> others = {},
                    std::initializer_list<int> ownBody = {});
    // Re-asked after every choice and rebuild.
    void OfferOutputs();

    // A fresh book for a new report definition to fill, in place of the last one: drop the definition that filled
    // the last one first.
    CReportBook& FreshBook();

    // The outputs of page 0. Each refuses without a body, whatever reached it: no file asked for, nothing written
    // or told.

    // Makes page 0 the book's only output page and shows the preview in the main view; this screen hears when it
    // closes.
    void ShowPreview(CReportBase& definition, int option = kTallyPreviewOption);
    // Page 0 alone, under the sheet name (none keeps the page's), through the save dialog; true when written.
    bool ExportWorkbook(CReportBase& definition, const QString& defaultName, const QString& sheetName = {});
    bool ExportCsv(CReportBase& definition, const QString& defaultName);
    // Page 0 from the cell on, as the report copies it; true when the clipboard took it.
    bool CopyPage(int column, int row);

private:
    TallyReportPlace m_place;
    // The output is offered now.
    bool Offers(size_t index) const;

    std::vector<int> m_outputs;
    std::vector<bool> m_allowed;
    size_t m_firstOwnBody = 0;
    CExReport* m_report = nullptr;
    std::unique_ptr<CReportBook> m_book;
};

}  // namespace reports::classscreens
