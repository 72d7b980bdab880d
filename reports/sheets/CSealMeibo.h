#pragma once

#include "controls/CExButton.h"
#include "platform/paint/ColorRef.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportOwner.h"

#include <memory>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace reports {

class CExReport;
class CReportMeiboSeal;

// The screen on which the teacher prepares name seals and desk name cards: every choice of the class's seal
// settings, a view of the seals rebuilt after each change, and printing through the main view's preview. The
// settings live in the class context; the screen saves nothing itself. While it exists, reports lay their text out
// in fixed pitch.
class CSealMeibo : public platform::ui::Dialog, public ReportOwner {
public:
    explicit CSealMeibo(QWidget* parent = nullptr);
    ~CSealMeibo() override;

    void OnInitScreen();
    void OnSheetKindChange();
    // Asks for the colour of the grade-and-class line (or of the names) and rebuilds the view.
    void ChooseTextColour(bool names);
    void OnPrintPreview();

    // ReportOwner
    int BuildReportPage(int page) override;
    void PrintPreviewClosed() override;

    CExReport* report() const { return m_report; }
    CReportMeiboSeal* definition() const { return m_definition.get(); }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;

private:
    classcontext::CClassContext* context() const;
    void rebuild();
    void PrepareForPrint();
    void restoreScroll();
    void fillStartLists();
    void applyBreakCheck();
    void settleStoredChoices();
    void fillFontList();
    void paintSwatches();
    void setNumber(int row, int value);
    int number(int row) const;
    void selectionChanged(int list);

    controls::CExButton m_printButton;
    controls::CExButton m_gradeClassColourButton;
    controls::CExButton m_nameColourButton;
    CExReport* m_report = nullptr;
    CReportBook m_book;
    std::unique_ptr<CReportMeiboSeal> m_definition;
    int m_savedScroll = 0;
    int m_sealCount = 0;
};

}  // namespace reports
