#include "reports/engine/CPrintPreviewDlg.h"

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "common/CConfig.h"
#include "controls/CExStatusBar.h"
#include "platform/text/LeadingNumber.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/WaitCursor.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/PrintPreviewIds.h"

#include <QLineEdit>
#include <QSlider>

#include <cmath>

namespace reports {

using namespace preview;

namespace {

int digitsOf(int value) {
    return static_cast<int>(std::trunc(std::log10(std::max(value, 1)))) + 1;
}

}  // namespace

CPrintPreviewDlg::CPrintPreviewDlg(QWidget* owner) : Dialog(kPreviewDialog, platform::ui::WindowKind::Preview, owner) {
    InitMembers(owner);
}

CPrintPreviewDlg::CPrintPreviewDlg(QWidget* owner, int templateId)
    : Dialog(templateId, platform::ui::WindowKind::Preview, owner) {
    InitMembers(owner);
}

CPrintPreviewDlg::~CPrintPreviewDlg() {
    watchOwner(nullptr);
    if (m_report) {
        m_report->SetHost(nullptr);
        m_report->SetOwner(nullptr);
        m_report->AttachBook(nullptr);
    }
}

void CPrintPreviewDlg::InitMembers(QWidget* owner) {
    m_owner = owner;
    m_printZoomLimit = kPrintZoomLimit;
    m_printZoomMax = m_printZoomLimit;
    m_previewZoomMax = kPreviewZoomLimit;
    m_savedTitle = QString::fromUtf16(kDefaultTitle);
}

bool CPrintPreviewDlg::onInitDialog() {
    // Moving the mouse over the dialog shows the last pagination's status again.
    setMouseTracking(true);
    m_report = new CExReport(this);
    if (!m_report->Create(kReportControl, this)) {
        delete m_report;
        m_report = nullptr;
    } else {
        m_report->SetOwner(this);
        m_report->SetHost(this);
    }
    if (const app::CMainFrame* frame = app::GetMainFrame()) {
        frame->ApplySettingsFonts(this);
    }
    m_previewMode.SubclassDlgItem(kPreviewModeCombo, this);
    m_printMode.SubclassDlgItem(kPrintModeCombo, this);
    m_printButton.SubclassDlgItem(kPrintButton, this);
    m_previousButton.SubclassDlgItem(kPreviousButton, this);
    m_nextButton.SubclassDlgItem(kNextButton, this);
    m_pageSetupButton.SubclassDlgItem(kPageSetupButton, this);
    m_printerButton.SubclassDlgItem(kPrinterButton, this);
    m_closeButton.SubclassDlgItem(kCloseButton, this);
    for (const auto& [trackId, track] :
         {std::pair{kPreviewZoomTrack, &m_previewTrack}, std::pair{kPrintZoomTrack, &m_printTrack}}) {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(preview::kMinimumZoom, preview::kMinimumZoom);
        if (replaceItem(trackId, slider)) {
            *track = slider;
            connect(slider, &QAbstractSlider::actionTriggered, this, [this, id = trackId](int) { onTrack(id); });
            connect(slider, &QAbstractSlider::sliderMoved, this, [this, id = trackId](int) { onTrack(id); });
        } else {
            delete slider;
        }
    }
    const std::pair<int, int> spins[] = {{kSheetSpin, kSheetEdit},         {kPreviewZoomSpin, kPreviewZoomEdit},
                                         {kPrintZoomSpin, kPrintZoomEdit}, {kCopiesSpin, kCopiesEdit},
                                         {kRangeFromSpin, kRangeFromEdit}, {kRangeToSpin, kRangeToEdit}};
    for (const auto& [spinId, editId] : spins) {
        auto* spin = new platform::ui::SpinButton(this);
        if (spin->SubclassDlgItem(spinId, this)) {
            spin->SetBuddy(edit(editId));
            spin->SetAccel({});
            m_spins.push_back(spin);
        } else {
            delete spin;
        }
    }
    return true;
}

QLineEdit* CPrintPreviewDlg::edit(int id) const {
    return itemAs<QLineEdit>(id);
}

int CPrintPreviewDlg::readNumber(int id) const {
    const QLineEdit* e = edit(id);
    return e ? platform::text::leadingNumberAnyWidth(platform::text::cutCharacters(e->text(), kReadDigits)) : 0;
}

void CPrintPreviewDlg::writeNumber(int id, int value, bool fromControl) {
    if (fromControl) {
        if (id == kPreviewZoomEdit) {
            m_previewDelay = kControlDelayMs;
        } else if (id == kPrintZoomEdit || id == kSheetEdit) {
            m_printDelay = kControlDelayMs;
        }
    }
    // Writing an edit is a change even when the text stays the same, so that what it starts always runs.
    const QString text = QString::number(value);
    if (itemText(id) == text) {
        onCommand(id, platform::ui::EN_CHANGE);
    } else {
        setItemText(id, text);
    }
}

int CPrintPreviewDlg::previewZoomDelay() const {
    return m_previewDelay == -1 ? kTypingDelayMs : m_previewDelay;
}

int CPrintPreviewDlg::printZoomDelay() const {
    return m_printDelay == -1 ? kTypingDelayMs : m_printDelay;
}

void CPrintPreviewDlg::restartTimer(int id, int delay) {
    stopTimer(id);
    setTimer(id, delay);
}

int CPrintPreviewDlg::sheetsPerPage() const {
    if (!m_book || m_book->sheetsAcross < 1 || m_book->sheetsDown < 1) {
        return 0;
    }
    return m_book->sheetsAcross * m_book->sheetsDown;
}

int CPrintPreviewDlg::sheetCount() const {
    return m_report ? m_report->GetSheetCount() : -1;
}

bool CPrintPreviewDlg::ReportIsLandscape() const {
    return m_report && m_report->orientation() == kLandscape;
}

void CPrintPreviewDlg::DrawReportGraph(const ReportGraphDrawRequest& request) {
    if (m_notify) {
        m_notify->DrawReportGraph(request);
    }
}

int CPrintPreviewDlg::SetReport(CReportBook* book, ReportOwner* notify, int left, int top, int right, int bottom) {
    const platform::ui::WaitCursor wait;
    m_builtPages.clear();
    m_refusedPages.clear();
    m_rangeUpdate = false;
    if (!notify) {
        return 0;
    }
    watchOwner(notify);
    const QString caption = QString::fromUtf16(kPrintCaption);
    if (!book) {
        platform::ui::messageBox(this, QString::fromUtf16(kNoBookMessage), caption);
        return 0;
    }
    m_book = book;
    if (!m_report) {
        platform::ui::messageBox(this, QString::fromUtf16(kNoControlMessage), caption);
        return 0;
    }
    setFocus();
    EnableControls(false);
    m_previewDelay = -1;
    m_printDelay = -1;
    m_appliedPrintZoom = -1;
    common::CConfig& config = common::GetConfig();
    config.Load();
    m_printZoomLimit = config.printScale();
    m_printZoomMax = m_printZoomLimit;
    m_previewZoomMax = config.viewScale();
    m_copies = 1;
    m_currentSheet = 0;
    if (book->outputPages.empty()) {
        platform::ui::messageBox(this, QString::fromUtf16(kNoOutputMessage), caption);
        return 0;
    }

    m_previewZoom = 100;
    m_printZoom = 100;
    // The date the report asks for is shown checked; its band counts in the margins, the fit and the split into
    // sheets from the start, whatever the last preview of this book left.
    book->printDateNow = book->printDate;
    m_report->AttachBook(book);
    m_report->SetDimmed(false);
    m_report->SetCurrentPage(book->currentPage, true);
    m_report->SetBook(book, kPageView, book->orientation);
    if (left != -1) {
        m_report->SetMargins(left, top, right, bottom);
    }

    m_report->SetScrollBars(kVerticalBar, kHorizontalBar);
    if (m_printTrack) {
        m_printTrack->setRange(preview::kMinimumZoom, m_printZoomMax);
        m_printTrack->setValue(m_printZoom);
    }
    if (m_previewTrack) {
        m_previewTrack->setRange(preview::kMinimumZoom, m_previewZoomMax);
        m_previewTrack->setValue(m_previewZoom);
    }
    const std::pair<int, int> lengths[] = {{kPrintZoomEdit, digitsOf(m_printZoomLimit)},
                                           {kPreviewZoomEdit, digitsOf(m_previewZoomMax)},
                                           {kCopiesEdit, kCopiesDigits},
                                           {kSheetEdit, kSheetDigits},
                                           {kRangeFromEdit, kSheetDigits},
                                           {kRangeToEdit, kSheetDigits}};
    m_writing = true;
    for (const auto& [id, digits] : lengths) {
        if (QLineEdit* e = edit(id)) {
            platform::ui::limitCharacters(*e, digits);
        }
    }
    setItemText(kCopiesEdit, QString::number(m_copies));
    setItemText(kSheetEdit, QString::number(m_currentSheet + 1));
    m_writing = false;

    for (controls::CExComboBox* list : {&m_previewMode, &m_printMode}) {
        list->ResetContent();
        for (const char16_t* mode : kZoomModes) {
            list->AddItem(QString::fromUtf16(mode));
        }
    }
    m_previewMode.SetCurSel(kWholePage);
    onPreviewModeChanged();
    if (m_option >= kFixedZoomOption) {
        m_printMode.SetCurSel(kFreeZoom);
        m_printZoom = m_option - kFixedZoomOption;
    } else {
        m_printMode.SetCurSel(m_option >= kWholePage && m_option <= kFreeZoom ? m_option : kWholePage);
    }
    onPrintModeChanged();

    checkRadio(kRangeAllRadio);
    QWidget* main = platform::ui::mainWindow();
    m_savedTitle = main ? main->windowTitle() : QString::fromUtf16(kDefaultTitle);
    if (m_report->LacksPageBreaks() && !m_sealMode && main) {
        main->setWindowTitle(
            QString::fromUtf16(kSingleSheetTitle).arg(m_savedTitle, QString::fromUtf16(kSingleSheetWarning)));
    }

    ShowSheet(m_currentSheet);
    printZoomStep();
    statusStep();
    m_report->SetZoom(m_previewZoom);
    m_report->SetPrintZoom(m_printZoom);

    const int count = sheetCount();
    setItemText(kSheetCountLabel, QString::number(count));
    m_rangeFirst = 0;
    m_rangeLast = std::max(count - 1, 0);
    m_writing = true;
    setItemText(kRangeFromEdit, QString::number(m_rangeFirst + 1));
    setItemText(kRangeToEdit, QString::number(m_rangeLast + 1));
    m_writing = false;
    checkRadio(kRangeAllRadio);

    if (auto* check = itemAs<QAbstractButton>(kPrintDateCheck)) {
        check->setEnabled(book->printDate);
        check->setChecked(book->printDate);
    }
    m_report->Refresh();
    return 1;
}

void CPrintPreviewDlg::ClearReport() {
    m_previewZoom = 100;
    m_printZoom = 100;
    if (m_report) {
        m_report->AttachBook(nullptr);
    }
    m_book = nullptr;
    if (app::CMainFrame* frame = app::GetMainFrame(); frame && frame->GetStatusBar()) {
        frame->GetStatusBar()->SetPaneText(0, QString());
    }
    if (ReportOwner* notify = m_notify) {
        watchOwner(nullptr);
        notify->PrintPreviewClosed();
    }
    if (QWidget* main = platform::ui::mainWindow()) {
        main->setWindowTitle(m_savedTitle);
    }
}

void CPrintPreviewDlg::watchOwner(ReportOwner* notify) {
    if (m_notify) {
        m_notify->RemoveWatch(this);
    }
    m_notify = notify;
    if (notify) {
        notify->AddWatch(this);
    }
}

void CPrintPreviewDlg::ReportOwnerGone(ReportOwner& owner) {
    if (&owner != m_notify) {
        return;
    }
    m_notify = nullptr;
    m_book = nullptr;
    // The seal screen ends its seal mode when it hears that the preview closed; gone, it never hears it, and the
    // next report would print with seal frames taken off and put into its cells.
    m_sealMode = false;
    m_sealCount = 0;
    if (m_report) {
        m_report->AttachBook(nullptr);
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isHidden()) {
                OnClose();
            }
        },
        Qt::QueuedConnection);
}

void CPrintPreviewDlg::EnableControls(bool enable) {
    for (const int id : {kPrintButton, kPreviousButton, kNextButton, kSheetEdit, kSheetSpin, kCopiesEdit, kCopiesSpin,
                         kRangeGivenRadio, kRangeCurrentRadio, kRangeAllRadio}) {
        enableItem(id, enable);
    }
    setRangeEditsEnabled(enable && radioChecked(kRangeGivenRadio));
    if (m_report) {
        m_report->SetDimmed(!enable);
    }
}

void CPrintPreviewDlg::setRangeEditsEnabled(bool enable) {
    for (const int id : {kRangeFromEdit, kRangeToEdit, kRangeFromSpin, kRangeToSpin}) {
        enableItem(id, enable);
    }
}

void CPrintPreviewDlg::ShowSheet(int sheet) {
    const int count = sheetCount();
    if (sheet >= count) {
        sheet = 0;
    }
    if (sheet < 0 || count <= 0 || !m_report || !m_book) {
        if (m_report) {
            m_report->Refresh();
        }
        return;
    }
    m_currentSheet = sheet;
    const int perPage = std::max(sheetsPerPage(), 1);
    const size_t position = static_cast<size_t>(sheet / perPage);
    if (position >= m_book->outputPages.size() || !m_notify) {
        return;
    }
    const int page = m_book->outputPages[position];
    if (RequestPage(page) != 0) {
        return;
    }
    m_report->SetCurrentPage(page, true);
    m_report->Refresh();
}

int CPrintPreviewDlg::RequestPage(int page) {
    if (!m_book || !m_report) {
        return 1;
    }
    if (std::find(m_builtPages.begin(), m_builtPages.end(), page) != m_builtPages.end()) {
        // A page its owner could not build stays unbuilt: it is neither shown nor printed, nor asked for again.
        return m_refusedPages.count(page) ? 1 : 0;
    }
    if (!m_notify) {
        return 1;
    }
    const platform::ui::WaitCursor wait;
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->RunSaveAnimation(QString::fromUtf16(kRequestingPage).arg(page + 1), QString::fromUtf16(kPageReceived));
    }
    const int result = m_notify->BuildReportPage(page);
    if (m_report->book()) {
        m_report->book()->RecalcPage(page);
    }
    m_builtPages.push_back(page);
    if (result != 0) {
        m_refusedPages.insert(page);
    }
    return result;
}

void CPrintPreviewDlg::OnClose() {
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame && frame->mainView() && frame->mainView()->previewPanel() == this) {
        frame->mainView()->ShowPrintPreview(false, nullptr, nullptr, 0);
        return;
    }
    hide();
    if (m_report) {
        ClearReport();
    }
}

}  // namespace reports
