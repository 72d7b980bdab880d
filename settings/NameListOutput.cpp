#include "settings/NameListOutput.h"

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "platform/ui/Dialog.h"
#include "reports/engine/ReportFileDialogs.h"

namespace settings {

namespace {

// The list prints on one sheet, so no print zoom may pass the one that fits the whole page on the paper: a larger
// one would leave the last pupils (or the right of the table) off the paper. The preview opens at the zoom that
// fits the width, which is no larger.
constexpr int kPreviewFitZoom = 1;
// Names are written in the points mode, one workbook.
constexpr int kWorkbookMode = 0;

}  // namespace

NameListOutput::NameListOutput(platform::ui::Dialog& page) : m_page(page) {
    reports::UseFrameTextRules(m_printer);
    m_definition = std::make_unique<CReportNameList>(m_book, reports::ReportSource{m_noClass}, &m_printer);
    m_printer.SetBook(&m_book, reports::kSheetView, reports::kPortrait);
    m_printer.SetOwner(this);
}

NameListOutput::~NameListOutput() = default;

void NameListOutput::Prepare(const NameListContents& contents) {
    m_contents = contents;
    m_book.ClearOutputPages();
    m_definition->pupils() = m_contents.pupils;
    m_definition->SetShowStudentCode(m_contents.showStudentCode);
    m_definition->SetClassTexts(m_contents.gradeText, m_contents.className);
    m_definition->BuildPage(0);
    m_book.SetSheetName(0, QString::fromUtf16(kNameListSheetName));
    m_book.AddOutputPage(0);
}

void NameListOutput::Preview(const NameListContents& contents) {
    Prepare(contents);
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->mainView()->ShowPrintPreview(true, m_definition->book(), this, kPreviewFitZoom);
    }
}

bool NameListOutput::SaveWorkbook(const NameListContents& contents, const QString& defaultName) {
    Prepare(contents);
    return reports::SaveAsExcel(&m_page, defaultName, m_printer, kWorkbookMode, false);
}

int NameListOutput::BuildReportPage(int page) {
    if (page != 0) {
        return 1;
    }
    m_definition->BuildPage(0);
    m_book.SetSheetName(0, QString::fromUtf16(kNameListSheetName));
    return 0;
}

}  // namespace settings
