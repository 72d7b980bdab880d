/*
 * Puts a pupil name list on a hidden report control and hands it to the main view's print preview
 * or saves it as a workbook. Both ways run Prepare first, which copies the caller's contents,
 * fills the definition and leaves page 0 as the sole output page. The object is also the control's
 * report owner, and BuildReportPage makes the page again from what the last Prepare left in the
 * definition.
 */
#include "reports/sheets/NameListOutput.h"

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "platform/ui/Dialog.h"

namespace reports {

namespace {

// The preview shows the list at the print zoom that fits the paper.
constexpr int kPreviewFitZoom = 0;
// Names are written in the points mode, one workbook.
constexpr int kWorkbookMode = 0;
// The list's hidden report placeholder on the page.
constexpr int kReportPlaceholder = 3208;

}  // namespace

NameListOutput::NameListOutput(platform::ui::Dialog& page) : m_page(page), m_control(new CExReport(&page)) {
    m_control->Create(kReportPlaceholder, &page);
    m_control->hide();
    // Built on m_book and m_noClass, which are declared before it and so are destroyed after it.
    m_definition = std::make_unique<CReportNameList>(m_book, ReportSource{m_noClass}, m_control);
    m_control->SetBook(&m_book, kSheetView, kPortrait);
    m_control->SetOwner(this);
}

NameListOutput::~NameListOutput() {
    // The page owns the control, which can therefore outlive this object; its pointers to the
    // owner and to m_book are cleared while both still exist.
    m_control->SetOwner(nullptr);
    m_control->SetBook(nullptr, kSheetView, kPortrait);
}

void NameListOutput::Prepare(const settings::NameListContents& contents) {
    m_contents = contents;
    // Drops the output page of an earlier run, so that repeated previews and saves list page 0
    // once.
    m_book.ClearOutputPages();
    m_definition->pupils() = m_contents.pupils;
    m_definition->SetShowStudentCode(m_contents.showStudentCode);
    m_definition->SetClassTexts(m_contents.gradeText, m_contents.className);
    m_definition->BuildPage(0);
    m_control->Refresh();
    m_book.SetSheetName(0, QString::fromUtf16(kNameListSheetName));
    m_book.AddOutputPage(0);
}

void NameListOutput::Preview(const settings::NameListContents& contents) {
    Prepare(contents);
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->mainView()->ShowPrintPreview(true, m_definition->book(), this, kPreviewFitZoom);
    }
}

bool NameListOutput::SaveWorkbook(const settings::NameListContents& contents, const QString& defaultName) {
    Prepare(contents);
    return CReportBase::SaveAsExcel(&m_page, defaultName, *m_control, kWorkbookMode, false);
}

int NameListOutput::BuildReportPage(int page) {
    // The list has a single page: any other index builds nothing and returns 1, while 0 stands for
    // a page built.
    if (page != 0) {
        return 1;
    }
    m_definition->BuildPage(0);
    m_book.SetSheetName(0, QString::fromUtf16(kNameListSheetName));
    return 0;
}

void NameListOutput::PrintPreviewClosed() {
    m_control->Refresh();
}

std::unique_ptr<settings::NameListReport> MakeNameListOutput(platform::ui::Dialog& page) {
    return std::make_unique<NameListOutput>(page);
}

}  // namespace reports
