#pragma once

namespace reports {

struct CReportBook;

// The view a report definition's book is shown on or printed from, when there is one: a screen hands its report
// control (CExReport) or a printer of its own (BookPrinter) to the definition, which then tells it how to show the
// pages it builds. A definition filled in a test, a tool or for a file has no view, and fills its book the same.
class ReportView {
public:
    virtual ~ReportView() = default;

    // The book bound now; none.
    virtual CReportBook* book() const = 0;
    // Binds the book in a view mode and orientation; the view's printer settings and margins are laid out afresh.
    virtual void SetBook(CReportBook* book, int viewMode, int orientation) = 0;
    // Nothing to show (a class without pupils): the view shows its blank area.
    virtual void SetDrawingSuspended(bool suspended) = 0;
    // Millimetres; all four -1 take the book's margins, or lay them out for the page.
    virtual int SetMargins(double left, double top, double right, double bottom) = 0;
    // The zoom (percent) the definition's pages are best seen at on a screen; a view without a window takes no
    // notice.
    virtual void SetZoomHint(int percent) = 0;
    // The page was built: the view shows it afresh.
    virtual void ShowPage(int page) = 0;
};

}  // namespace reports
