/*
 * Shows one pupil's moral report sheet and follows the pupil selector of the base class. A change
 * of pupil arrives through LoadPupil, which calls ShowSheet to load that pupil's record, build
 * page 0 and make it the only output page. Printing reuses the same sheet object for several
 * pupils, one page each, and then restores the current pupil's page. The sheet holds one loaded
 * record at a time, so each page has to be built straight after its pupil is loaded.
 */
#include "moral/screens/CMoralReportPersonal.h"

#include "app/ControlFonts.h"
#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "app/WarnNoRoster.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "moral/reports/CReportMoralPersonal.h"
#include "moral/screens/CMoralReportPersonalPrintSetupDlg.h"
#include "moral/screens/MoralScreenIds.h"
#include "moral/screens/MoralSheetPrinting.h"
#include "moral/screens/MoralSheetSeam.h"
#include "platform/paint/BrushSlots.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportConstants.h"
#include "reports/engine/CExReport.h"

namespace moral::screens {

using namespace personal;

namespace {

constexpr int kPersonalSheetPage = 0;
constexpr int kDefaultZoom = 100;

}  // namespace

// The base class needs the stored current pupil before m_context is initialised, so the open class
// is fetched separately for it. A class must be open at this point.
CMoralReportPersonal::CMoralReportPersonal(QWidget* parent)
    : CChildSelectBaseDlg(personal::kTemplate, platform::ui::WindowKind::Screen, parent,
                          classdata::OpenClassContext()->screen().values.Number(classcontext::kRowCurrentPupil)),
      m_context(*classdata::OpenClassContext()) {}

// The report is this screen's child and outlives this body, so its links back to the screen are
// cut first.
CMoralReportPersonal::~CMoralReportPersonal() {
    if (m_report) {
        m_report->SetOwner(nullptr);
        m_report->SetHost(nullptr);
    }
}

bool CMoralReportPersonal::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    // The base class is set up first; if it fails, no report is created and m_report stays null.
    if (!CChildSelectBaseDlg::onInitDialog()) {
        return false;
    }
    m_report = new reports::CExReport(this);
    if (!m_report->Create(personal::kReportPlace, this)) {
        delete m_report;
        m_report = nullptr;
        return false;
    }
    m_report->SetOwner(this);
    m_report->SetHost(this);
    m_report->SetOrientation(reports::kLandscape);
    m_sheet = MakePersonalSheet(*m_report, m_context);
    m_report->SetScrollBars(personal::kVerticalBar, personal::kHorizontalBar);
    app::ApplyControlFonts(*this, {{kSelectorNumberLabel, 1}, {kSelectorNameLabel, 1}});
    // Started last, when the report and sheet exist. m_activated is still false, so a LoadPupil
    // call made during this step draws nothing.
    return StartSelector({kMoralPupilSelector, 0, 0, 0});
}

long CMoralReportPersonal::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_INIT:
            if (!m_context.roster().HasActivePupils()) {
                if (const platform::ui::DialogTemplate* t = dialogTemplate()) {
                    for (const platform::ui::ControlTemplate& c : t->controls) {
                        enableItem(c.id, false);
                    }
                }
            }
            // Set before the first ShowSheet; from here on LoadPupil redraws the sheet for each
            // newly loaded pupil.
            m_activated = true;
            ShowSheet();
            return 1;
        case app::WM_SCREEN_MAYCLOSE:
            return app::kScreenMayClose;
        case app::WM_SCREEN_SHOWN:
            app::WarnNoRoster(*this, m_context);
            return 1;
        default:
            return CChildSelectBaseDlg::onMessage(message, payload);
    }
}

void CMoralReportPersonal::LoadPupil() {
    if (m_activated) {
        ShowSheet();
    }
}

// Builds the page from the record loaded last, so LoadPupilRecord must have run for the wanted
// pupil. It leaves the output list alone, which lets ShowSheet and OnPrint fill it differently.
void CMoralReportPersonal::buildShown(int page) {
    m_sheet->BuildPage(page);
    m_report->SetCurrentPage(page, true);
    m_report->SetZoom(kDefaultZoom);
    m_report->UpdateScrollBars();
    m_sheet->book()->RecalcPage(page);
}

void CMoralReportPersonal::ShowSheet() {
    if (!m_report || !m_context.roster().HasActivePupils()) {
        return;
    }
    m_sheet->LoadPupilRecord(currentPupilId());
    buildShown(kPersonalSheetPage);
    m_sheet->book()->ClearOutputPages();
    m_sheet->book()->AddOutputPage(kPersonalSheetPage);
    m_report->Refresh();
}

void CMoralReportPersonal::OnPrint() {
    CMoralReportPersonalPrintSetupDlg dialog(*m_report, currentPupilId(), this);
    // Leaving the dialog without IDOK or with no pupil chosen returns before the output pages are
    // touched, so the sheet on screen stays valid.
    if (dialog.doModal() != platform::ui::IDOK || dialog.chosenPupils().empty()) {
        return;
    }
    m_sheet->book()->ClearOutputPages();
    const std::vector<int>& pupils = dialog.chosenPupils();
    // The position in the chosen list becomes the page number: three pupils fill pages 0, 1 and 2
    // in the order chosen. Loading and building must stay paired, or a page would show another
    // pupil's record.
    for (size_t i = 0; i < pupils.size(); ++i) {
        m_sheet->LoadPupilRecord(pupils[i]);
        buildShown(static_cast<int>(i));
        m_sheet->book()->AddOutputPage(static_cast<int>(i));
    }
    // PrintCopies takes the number from the screen, so it is set only around the print call.
    m_copies = dialog.copies();
    (void)PrintOutputPagesLandscape(*m_report);
    m_copies = 1;
    // Page 0 now holds the first printed pupil and the output list holds the whole run; this puts
    // the selected pupil back on page 0 as the single output page.
    ShowSheet();
}

void CMoralReportPersonal::OnExcel() {
    // Page 0 is rebuilt for the selected pupil before it is named and saved.
    ShowSheet();
    const classcontext::_stPupilInfo& pupil = m_context.roster().FindByPupilId(currentPupilId());
    // The same name, made from grade, class, attendance number and pupil name, labels the sheet
    // and forms the basis of the workbook's file name.
    const QString name = MoralPersonalSheetName(m_context.screen().header.grade, m_context.screen().header.className,
                                                pupil.attendanceNo, pupil.name);
    m_sheet->book()->SetSheetName(kPersonalSheetPage, name);
    (void)SaveSheetAsWorkbook(this, MoralPersonalWorkbookName(name), *m_report);
}

// Returns 0 when the page already exists in the book and 1 otherwise, without building anything.
int CMoralReportPersonal::BuildReportPage(int page) {
    // Each page holds the pupil it was built for; building it again here would put the last pupil loaded on it.
    return m_sheet && m_sheet->book() && m_sheet->book()->pageAt(page) ? 0 : 1;
}

void CMoralReportPersonal::onCommand(int id, int code) {
    if (code == platform::ui::BN_CLICKED && id == personal::kPrint) {
        OnPrint();
        return;
    }
    if (code == platform::ui::BN_CLICKED && id == personal::kWorkbook) {
        OnExcel();
        return;
    }
    // Everything but the print and workbook clicks goes to the base class, which handles the pupil
    // selector.
    CChildSelectBaseDlg::onCommand(id, code);
}

}  // namespace moral::screens
