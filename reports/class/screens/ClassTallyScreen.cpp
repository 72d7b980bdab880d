/*
 * Carries the work that tally screens share: hosting the report control, answering the screen
 * messages and gating the outputs. A derived screen fills the book from FreshBook, names its
 * output buttons through SetOutputs and calls OfferOutputs again when its choice changes. A button
 * command passes onCommand first and then reaches the screen's OnTallyCommand, from where the
 * preview, export and copy helpers test for a body themselves. The helpers for preview and files
 * first narrow the book to page 0.
 */
#include "reports/class/screens/ClassTallyScreen.h"

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/CScoreEvalSetBase.h"
#include "app/ControlFonts.h"
#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "app/WarnNoRoster.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/Prompts.h"
#include "reports/book/CReportBase.h"
#include "reports/book/ReportConstants.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/ReportFileDialogs.h"

#include <algorithm>
#include <vector>

namespace reports::classscreens {

namespace {

// The page of the tally: the screens show, print and export the first page only.
constexpr int kTallyPage = 0;
constexpr int kWorkbookMode = 0;
// Preview, workbook and CSV lead the outputs.
constexpr size_t kPageOutputs = 3;

}  // namespace

ClassTallyScreen::ClassTallyScreen(int templateId, TallyReportPlace place, QWidget* parent)
    : Dialog(templateId, platform::ui::WindowKind::Screen, parent), m_place(place) {}

// The control is not deleted here and may still exist once this part of the screen is gone;
// clearing the owner keeps it from calling back into a destroyed object.
ClassTallyScreen::~ClassTallyScreen() {
    if (m_report) {
        m_report->SetOwner(nullptr);
    }
}

// Nothing is built here: 0 reports that page 0 already stands in the report's book, 1 that it does
// not or that another page was asked for.
int ClassTallyScreen::BuildReportPage(int page) {
    return page == kTallyPage && m_report && m_report->book() && m_report->book()->pageAt(page) ? 0 : 1;
}

void ClassTallyScreen::PrintPreviewClosed() {
    OnPreviewClosed();
}

void ClassTallyScreen::OnPreviewClosed() {
    if (m_report) {
        m_report->Refresh();
    }
}

bool ClassTallyScreen::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    m_report = new CExReport(this);
    // When the control cannot take over the placeholder, m_report goes back to null, the state the
    // other methods test for before they use the report.
    if (!m_report->Create(m_place.placeholder, this)) {
        delete m_report;
        m_report = nullptr;
        return false;
    }
    m_report->SetOwner(this);
    m_report->SetScrollBars(m_place.verticalBar, m_place.horizontalBar);
    return true;
}

long ClassTallyScreen::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_MAYCLOSE:
            return app::kScreenMayClose;
        case app::WM_SCREEN_INIT:
            InitScreen();
            return 0;
        case app::WM_SCREEN_SHOWN:
            if (const classcontext::CClassContext* ctx = context()) {
                app::WarnNoRoster(*this, *ctx);
            }
            return 1;
        default:
            return Dialog::onMessage(message, payload);
    }
}

classcontext::CClassContext* ClassTallyScreen::context() {
    return classdata::OpenClassContext();
}

// Without an open class the answer is false, the same as for a roster with no active pupils.
bool ClassTallyScreen::HasPupils() {
    const classcontext::CClassContext* ctx = context();
    return ctx && ctx->roster().HasActivePupils();
}

void ClassTallyScreen::ApplyControlFont(std::initializer_list<int> ids) {
    std::vector<app::ControlFont> table;
    table.reserve(ids.size());
    for (const int id : ids) {
        table.push_back({id, kTallyControlFontSlot});
    }
    app::ApplyControlFonts(*this, table);
}

void ClassTallyScreen::ShowWorkbookButton(int id) {
    const app::CMainFrame* frame = app::GetMainFrame();
    showItem(id, frame && frame->IsSpreadsheetAvailable() && frame->IsSpreadsheetXlsx());
}

// Keeps the outputs in one list whose order carries meaning: the page's three, the others, then
// those that judge their own body, starting at m_firstOwnBody. With page outputs 10, 11, 0, one
// other 20 and one own-body 30, the list is 10, 11, 0, 20, 30 and m_firstOwnBody is 4.
void ClassTallyScreen::SetOutputs(std::array<int, 3> pageOutputs, std::initializer_list<int> others,
                                  std::initializer_list<int> ownBody) {
    m_outputs.assign(pageOutputs.begin(), pageOutputs.end());
    m_outputs.insert(m_outputs.end(), others.begin(), others.end());
    m_firstOwnBody = m_outputs.size();
    m_outputs.insert(m_outputs.end(), ownBody.begin(), ownBody.end());
    m_allowed.clear();
    for (const int id : m_outputs) {
        // The button's present state is taken as the configuration's verdict, so this must run
        // before OfferOutputs switches anything. isEnabledTo leaves a disabled screen out of
        // account, which would otherwise mark every button as not allowed.
        const QWidget* button = item(id);
        m_allowed.push_back(button && button->isEnabledTo(this));
    }
    OfferOutputs();
}

bool ClassTallyScreen::DecidesItsOwnBody(int id) const {
    const auto at = std::find(m_outputs.begin(), m_outputs.end(), id);
    return at != m_outputs.end() && static_cast<size_t>(at - m_outputs.begin()) >= m_firstOwnBody;
}

// The index runs over m_outputs and m_allowed alike, which SetOutputs keeps the same length. An
// own-body output skips only the body test; the configuration and OutputUsable still bind it.
bool ClassTallyScreen::Offers(size_t index) const {
    return m_allowed[index] && OutputUsable(m_outputs[index]) && (index >= m_firstOwnBody || DrawsABody());
}

void ClassTallyScreen::OfferOutputs() {
    for (size_t i = 0; i < m_outputs.size(); ++i) {
        // A 0 holds the place of an output the screen lacks, so that the positions after it stay
        // right.
        if (m_outputs[i] != 0) {
            enableItem(m_outputs[i], Offers(i));
        }
    }
}

void ClassTallyScreen::onCommand(int id, int code) {
    // The page's preview, workbook and CSV refuse in ShowPreview, ExportWorkbook and ExportCsv, where a screen may
    // first say it has no report at all; the others have no such step of their own.
    for (size_t i = kPageOutputs; i < m_outputs.size(); ++i) {
        // In the example at SetOutputs, 20 is dropped while no body is drawn, whereas 30 still
        // passes if allowed and usable. Commands that are not outputs match nothing and go
        // through.
        if (m_outputs[i] == id && !Offers(i)) {
            return;
        }
    }
    OnTallyCommand(id, code);
}

// The previous book is destroyed by the assignment, so references to it or its pages end here.
CReportBook& ClassTallyScreen::FreshBook() {
    m_book = std::make_unique<CReportBook>();
    return *m_book;
}

void ClassTallyScreen::ShowPreview(CReportBase& definition, int option) {
    app::CMainFrame* frame = app::GetMainFrame();
    if (!m_report || !frame || !frame->mainView() || !DrawsABody()) {
        return;
    }
    CReportBook& book = *definition.book();
    // The book keeps its output pages between uses, so each output clears the list before adding
    // page 0.
    book.ClearOutputPages();
    book.AddOutputPage(kTallyPage);
    frame->mainView()->ShowPrintPreview(true, &book, this, option);
}

bool ClassTallyScreen::ExportWorkbook(CReportBase& definition, const QString& defaultName, const QString& sheetName) {
    if (!m_report || !DrawsABody()) {
        return false;
    }
    CReportBook& book = *definition.book();
    // The name is set on the book itself and is not put back after the export.
    if (!sheetName.isEmpty()) {
        book.SetSheetName(kTallyPage, sheetName);
    }
    book.ClearOutputPages();
    book.AddOutputPage(kTallyPage);
    // The page choice was made on the definition's book while the save works from the report
    // control, so the control must be showing that same book for the choice to take effect.
    return reports::SaveAsExcel(this, FileNamePart(defaultName), *m_report, kWorkbookMode, false);
}

bool ClassTallyScreen::ExportCsv(CReportBase& definition, const QString& defaultName) {
    if (!m_report || !DrawsABody()) {
        return false;
    }
    CReportBook& book = *definition.book();
    book.ClearOutputPages();
    book.AddOutputPage(kTallyPage);
    return reports::SaveAsCsv(this, FileNamePart(defaultName), *m_report);
}

bool ClassTallyScreen::CopyPage(int column, int row) {
    return m_report && DrawsABody() && m_report->CopyToClipboard(column, row);
}

}  // namespace reports::classscreens
