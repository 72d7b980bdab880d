#pragma once

#include <QRect>

namespace platform::paint {
class PaintContext;
}

namespace reports {

class ReportGraphData;

// What the report control asks its owner to draw for a graph cell. The rectangle is the cell's, inset by the
// border; the owner draws into it with the paint context and returns.
struct ReportGraphDrawRequest {
    int graphId = 0;
    QRect rect;
    double pixelsPerMm = 0;  // device dots per millimetre times the table scale
    int page = 0;
    ReportGraphData* data = nullptr;
    bool dimmed = false;
    bool printing = false;
    platform::paint::PaintContext* context = nullptr;
};

// The screen (or report definition) behind a report: it builds pages on demand and draws graph cells, and is told
// when the preview showing its report has closed. Every operation has a default, so an owner implements only
// what it has.
class ReportOwner {
public:
    virtual ~ReportOwner() = default;

    // A page of the book is needed (preview, printing, export): builds it. 0 when it was built.
    virtual int BuildReportPage(int page) { return 1; }
    // Draws one graph cell.
    virtual void DrawReportGraph(const ReportGraphDrawRequest& request) {}
    // The print preview that showed this owner's book has closed; the book is free again.
    virtual void PrintPreviewClosed() {}
};

// The window a report control prints for (the print preview, or a dialog that prints directly): it gives the
// copies and the sheet on show, and hears when a print run has ended.
class ReportHost {
public:
    virtual ~ReportHost() = default;

    virtual int PrintCopies() const = 0;
    // The printed sheet on show (over all output pages); the control draws it in page view.
    virtual int CurrentSheet() const = 0;
    virtual void PrintingEnded() {}
};

}  // namespace reports
