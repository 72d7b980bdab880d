#pragma once

#include "app/PrintPreviewPanel.h"
#include "controls/CExButton.h"
#include "controls/CExComboBox.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportOwner.h"

#include <QString>

#include <set>
#include <vector>

class QLineEdit;
class QSlider;

namespace platform::ui {
class SpinButton;
}

namespace reports {

class CExReport;

// The print preview: the output pages of a book shown sheet by printed sheet exactly as they will print, with the
// preview zoom, the print zoom, the range, the copies, the page and printer set-up and the print date, printed
// from here. It asks the screen behind the report (its notify owner) for each page as the user comes to it, so a
// report of many pages is built only as far as it is looked at or printed. The main form sits in the main view in
// place of the main menu; CPrintPreviewPopupDlg is the same as a window of its own.
class CPrintPreviewDlg : public platform::ui::Dialog,
                         public app::PrintPreviewPanel,
                         public ReportOwner,
                         public ReportHost,
                         public ReportOwnerWatch {
public:
    explicit CPrintPreviewDlg(QWidget* owner);
    ~CPrintPreviewDlg() override;

    // Binds the book and shows its first sheet; margins in millimetres, or a first value of -1 for the book's.
    // 1 when the book is shown; without a notify owner 0 silently, without a book, control or output page 0 after
    // saying why.
    int SetReport(CReportBook* book, ReportOwner* notify, int left, int top, int right, int bottom);
    // Unbinds the book and tells the notify owner that the preview closed.
    void ClearReport() override;

    // The print zoom option of the next SetReport: 0-3 a mode of the list, 4 the free zoom kept, 1000 + n a fixed
    // n percent.
    void SetOption(int option) override { m_option = option; }
    int option() const { return m_option; }
    // The name-seal screen's mode: frame pictures are taken off the sheets while they print.
    void SetSealMode(bool on) { m_sealMode = on; }
    bool sealMode() const { return m_sealMode; }
    void SetSealCount(int count) { m_sealCount = count; }

    CExReport* report() const { return m_report; }
    CReportBook* boundBook() const { return m_book; }
    int previewZoom() const { return m_previewZoom; }
    int printZoom() const { return m_printZoom; }
    int printZoomMaximum() const { return m_printZoomMax; }
    int rangeFirst() const { return m_rangeFirst; }
    int rangeLast() const { return m_rangeLast; }
    int lastPagination() const { return m_lastPagination; }
    const std::vector<int>& builtPages() const { return m_builtPages; }
    // The one-shot timers' delays: 25 ms after typing, 10 ms after a button, spin or track bar.
    int previewZoomDelay() const;
    int printZoomDelay() const;

    // ReportHost: the copies and the printed sheet on show, over all output pages (0-based).
    int PrintCopies() const override { return m_copies; }
    int CurrentSheet() const override { return m_currentSheet; }

    // app::PrintPreviewPanel
    QWidget* PanelWidget() override { return this; }
    bool HasReportControl() const override { return m_report != nullptr; }
    bool ReportIsLandscape() const override;
    // The book with its own margins.
    int SetReport(CReportBook* book, ReportOwner* notify) override { return SetReport(book, notify, -1, -1, -1, -1); }

    // ReportOwner of the report control: graph cells are drawn by the notify owner.
    void DrawReportGraph(const ReportGraphDrawRequest& request) override;
    // The screen behind the book has gone, and the book with it (a logout while the preview shows it): the book is
    // unbound at once and the preview closes when the events run again.
    void ReportOwnerGone(ReportOwner& owner) override;

    // The buttons, as a click does.
    void OnPrevious();
    void OnNext();
    void OnPrint();
    void OnPageSetup();
    void OnPrinterSetup();
    virtual void OnClose();

    // Shows the printed sheet (over all output pages), building its page first when needed.
    void ShowSheet(int sheet);
    // Asks the notify owner for a page once per binding; 0 when it was built.
    int RequestPage(int page);
    void EnableControls(bool enable);

protected:
    CPrintPreviewDlg(QWidget* owner, int templateId);

    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onTimer(int id) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    ReportOwner* notify() const { return m_notify; }

private:
    void InitMembers(QWidget* owner);
    QLineEdit* edit(int id) const;
    int readNumber(int id) const;
    void writeNumber(int id, int value, bool fromControl);
    void restartTimer(int id, int overrideDelay);
    int sheetsPerPage() const;
    int sheetCount() const;

    // Handlers.
    void onPreviewModeChanged();
    void onPrintModeChanged();
    void onPreviewZoomTyped();
    void onPrintZoomTyped();
    void onSheetTyped();
    void onSheetLeft();
    void onRangeRadio(int id);
    void onRangeTyped(int id);
    void onRangeLeft();
    void onCopiesTyped();
    void onCopiesLeft();
    void onPrintDate();
    void onTrack(int trackId);
    bool onSpin(int id, int delta);
    void previewZoomStep();
    void printZoomStep();
    // The place in the output page list of the page on show.
    int outputPositionShown() const;
    void statusStep();
    void showStatus(int pagination);
    void writeSheetCount();
    void setRangeEditsEnabled(bool enable);
    bool radioChecked(int id) const;
    void checkRadio(int id);
    int fitPreviewZoom(int mode) const;
    void takeOffSealFrames(bool putBack);
    void watchOwner(ReportOwner* notify);

    CExReport* m_report = nullptr;
    CReportBook* m_book = nullptr;
    QWidget* m_owner = nullptr;
    ReportOwner* m_notify = nullptr;
    controls::CExComboBox m_previewMode;
    controls::CExComboBox m_printMode;
    controls::CExButton m_printButton;
    controls::CExButton m_previousButton;
    controls::CExButton m_nextButton;
    controls::CExButton m_pageSetupButton;
    controls::CExButton m_printerButton;
    controls::CExButton m_closeButton;
    QSlider* m_previewTrack = nullptr;
    QSlider* m_printTrack = nullptr;
    std::vector<platform::ui::SpinButton*> m_spins;
    int m_printZoomLimit = 0;
    int m_printZoomMax = 0;
    int m_previewZoomMax = 0;
    int m_previewZoom = 100;
    int m_appliedPreviewZoom = -1;
    int m_printZoom = 100;
    int m_appliedPrintZoom = -1;
    int m_previewDelay = -1;
    int m_printDelay = -1;
    int m_rangeFirst = 0;
    int m_rangeLast = 0;
    int m_copies = 1;
    bool m_sealMode = false;
    int m_sealCount = 0;
    int m_currentSheet = 1;
    int m_option = 0;
    QString m_savedTitle;
    bool m_rangeUpdate = false;
    bool m_writing = false;
    std::vector<int> m_builtPages;
    std::set<int> m_refusedPages;
    int m_lastPagination = 0;
};

}  // namespace reports
