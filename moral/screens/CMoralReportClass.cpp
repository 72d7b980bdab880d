/*
 * Builds a class's moral questionnaire analysis into a report control and shows it as either a
 * graph page or a list page. WM_SCREEN_INIT starts the work: the pupils are loaded into the sheet,
 * the layout is fitted to the remembered page, and ShowPage builds and displays it. Toggling,
 * printing and exporting all end in or begin with ShowPage, which leaves the shown page as the one
 * output page. m_page is the shared state: LayOutFor compares against it, ShowPage overwrites it,
 * and closing the screen stores it.
 */
#include "moral/screens/CMoralReportClass.h"

#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "app/WarnNoRoster.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "moral/MoralAnalysis.h"
#include "moral/reports/CReportMoralClass.h"
#include "moral/screens/CMoralReportClassPrintSettingDlg.h"
#include "moral/screens/MoralLegendPaint.h"
#include "moral/screens/MoralScreenIds.h"
#include "moral/screens/MoralSheetPrinting.h"
#include "moral/screens/MoralSheetSeam.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "reports/book/CReportBook.h"
#include "reports/engine/CExReport.h"

namespace moral::screens {

using namespace analysis;

namespace {

// The graph page is this much taller on the screen than the list page.
constexpr int kGraphPageExtra = 127;
constexpr int kAutomaticZoom = 100;

}  // namespace

// The context is dereferenced at once and kept as a reference, so a class must be open before the
// screen is created and must stay open while it lives.
CMoralReportClass::CMoralReportClass(QWidget* parent)
    : Dialog(analysis::kTemplate, platform::ui::WindowKind::Screen, parent),
      m_context(*classdata::OpenClassContext()) {}

// The report is a child of this screen, so it is destroyed after this body and after m_sheet are
// gone; detaching it first keeps it from calling back into a half-destroyed owner.
CMoralReportClass::~CMoralReportClass() {
    if (m_report) {
        m_report->SetOwner(nullptr);
        m_report->SetHost(nullptr);
    }
}

bool CMoralReportClass::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    m_report = new reports::CExReport(this);
    // On failure the pointer is reset as well as deleted, because the destructor, LayOutFor and
    // ShowPage take a non-null m_report to mean a usable control.
    if (!m_report->Create(kReportPlace, this)) {
        delete m_report;
        m_report = nullptr;
        return false;
    }
    m_report->SetOwner(this);
    m_report->SetHost(this);
    // The sheet works on the created report, and both pages must exist in its book before ShowPage
    // can select one of them.
    m_sheet = MakeAnalysisSheet(*m_report, m_context);
    m_sheet->book()->InsertPage(kMoralGraphPage);
    m_sheet->book()->InsertPage(kMoralListPage);
    m_report->SetScrollBars(kVerticalBar, kHorizontalBar);
    return true;
}

long CMoralReportClass::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_INIT:
            Activate();
            return 1;
        case app::WM_SCREEN_MAYCLOSE:
            // Kept with the class's screen settings, so that the class opens on it again after a login.
            m_context.screen().values.SetNumber(classcontext::kRowMoralAnalysisPage, m_page);
            return app::kScreenMayClose;
        case app::WM_SCREEN_SHOWN:
            app::WarnNoRoster(*this, m_context);
            return 1;
        default:
            return Dialog::onMessage(message, payload);
    }
}

void CMoralReportClass::Activate() {
    if (!m_context.roster().HasActivePupils()) {
        // Without active pupils every control of the template is disabled, but the rest still
        // runs: LayOutFor sizes the form, and ShowPage records the page and then returns before
        // building.
        if (const platform::ui::DialogTemplate* t = dialogTemplate()) {
            for (const platform::ui::ControlTemplate& c : t->controls) {
                enableItem(c.id, false);
            }
        }
    }
    m_sheet->SetPupils(LoadMoralAnalysisPupils(m_context));
    // Any stored value other than the list page, including one that was never set, falls back to
    // the graph page.
    const int remembered = m_context.screen().values.Number(classcontext::kRowMoralAnalysisPage) == kMoralListPage
                               ? kMoralListPage
                               : kMoralGraphPage;
    // This must come before ShowPage, which changes the m_page that LayOutFor compares with.
    LayOutFor(remembered);
    ShowPage(kMoralGraphPage);
    // When the list was remembered, the graph page has already been built and shown by this point;
    // the second call leaves the list as the current page and the only output page.
    if (remembered == kMoralListPage) {
        ShowPage(kMoralListPage);
    }
}

// Applies the height difference between the two pages as a relative change, so it must run once
// per switch and while m_page is still the old page. For a report of height H in the template,
// opening on the graph gives H + 127, switching to the list takes 127 off again, and switching
// back adds it. Opening on the list changes nothing.
void CMoralReportClass::LayOutFor(int page) {
    int grow = 0;
    if (m_firstLayout) {
        grow = page == kMoralGraphPage ? kGraphPageExtra : 0;
        m_firstLayout = false;
    } else if (page != m_page) {
        grow = page == kMoralGraphPage ? kGraphPageExtra : -kGraphPageExtra;
    }
    if (grow == 0) {
        return;
    }
    if (m_report) {
        m_report->resize(m_report->width(), m_report->height() + grow);
    }
    if (QWidget* bar = item(kVerticalBar)) {
        bar->resize(bar->width(), bar->height() + grow);
    }
    // The horizontal bar sits below the report, so it moves by the same amount instead of growing.
    if (QWidget* bar = item(kHorizontalBar)) {
        bar->move(bar->x(), bar->y() + grow);
    }
}

void CMoralReportClass::ShowPage(int page) {
    // The page is recorded before the early return, so m_page stays in step with the layout even
    // when there is nothing to build.
    m_page = page;
    // The legend is painted on the list page alone, so its area must be repainted on every switch
    // for it to appear or vanish.
    update(kMarkLegendPlace);
    if (!m_report || !m_context.roster().HasActivePupils()) {
        return;
    }
    m_sheet->BuildPage(page);
    // Clearing here and adding the page at the end drops whatever an earlier page or print run
    // left in the output list.
    m_sheet->book()->ClearOutputPages();
    m_report->SetCurrentPage(page, true);
    m_report->SetZoom(kAutomaticZoom);
    m_report->UpdateScrollBars();
    m_sheet->book()->RecalcPage(page);
    m_report->Refresh();
    m_sheet->book()->AddOutputPage(page);
}

void CMoralReportClass::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    if (m_page != kMoralListPage) {
        return;
    }
    platform::paint::PaintContext pc(*this, event);
    PaintMarkLegend(pc, kMarkLegendPlace, font());
}

// Returns 0 when the page was built, and 1 when there is no sheet, the page is neither of the two,
// or the build failed.
int CMoralReportClass::BuildReportPage(int page) {
    // The export asks for the page it writes; each build works the analysis out again for that page.
    return m_sheet && (page == kMoralGraphPage || page == kMoralListPage) && m_sheet->BuildPage(page) ? 0 : 1;
}

void CMoralReportClass::DrawReportGraph(const reports::ReportGraphDrawRequest& request) {
    if (m_sheet) {
        m_sheet->DrawGraph(request);
    }
}

void CMoralReportClass::OnPrint() {
    CMoralReportClassPrintSettingDlg dialog(*m_report, this);
    if (dialog.doModal() != platform::ui::IDOK) {
        return;
    }
    const int shown = m_page;
    m_sheet->book()->ClearOutputPages();
    const int target = dialog.target();
    // The fixed order puts the graph first when both are chosen. With the list as target, the
    // graph passes neither test and only the list is built and added.
    for (const int page : {kMoralGraphPage, kMoralListPage}) {
        if (target == kPrintBothPages || target == page) {
            m_sheet->BuildPage(page);
            m_sheet->book()->AddOutputPage(page);
        }
    }
    // PrintCopies returns this member, so it holds the chosen number just for the duration of the
    // print call and then goes back to 1.
    m_copies = dialog.copies();
    (void)PrintOutputPagesLandscape(*m_report);
    m_copies = 1;
    // Printing replaced the output pages, so the page that was on screen is rebuilt and made the
    // single output page again.
    ShowPage(shown);
}

void CMoralReportClass::OnExport() {
    // Rebuilds the shown page and makes it the only output page, so the workbook is written from
    // what the user sees.
    ShowPage(m_page);
    m_sheet->book()->SetSheetName(m_page, m_page == kMoralGraphPage ? u"グラフ"_qs : u"一覧表"_qs);
    (void)SaveSheetAsWorkbook(
        this, MoralAnalysisWorkbookName(m_page, m_context.screen().header.grade, m_context.screen().header.className),
        *m_report);
}

void CMoralReportClass::onCommand(int id, int code) {
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kToggle: {
            const int other = m_page == kMoralGraphPage ? kMoralListPage : kMoralGraphPage;
            LayOutFor(other);
            ShowPage(other);
            return;
        }
        case kPrint:
            OnPrint();
            return;
        case kWorkbook:
            OnExport();
            return;
        default:
            return;
    }
}

}  // namespace moral::screens
