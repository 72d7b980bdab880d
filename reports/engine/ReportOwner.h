#pragma once

#include "reports/engine/ReportDeviceFonts.h"

#include <QRect>

#include <vector>

namespace platform::paint {
class PaintContext;
}

namespace reports {

class ReportGraphData;
class ReportOwner;

// Whoever shows a report owner's book beyond the owner itself (the print preview): told when the owner goes, since
// the book goes with it.
class ReportOwnerWatch {
public:
    virtual void ReportOwnerGone(ReportOwner& owner) = 0;

protected:
    ~ReportOwnerWatch() = default;
};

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
    // Drawn into a picture of a workbook export (fonts of the picture's own scale).
    bool picture = false;
    platform::paint::PaintContext* context = nullptr;
    // The fonts of the device that draws: a graph takes its labels from these and from no other device's.
    const ReportDeviceFonts* fonts = nullptr;

    // The slot's font on the drawing device; null when the book did not create the slot.
    const platform::paint::Font* font(int slot) const { return fonts ? fonts->slotFont(slot) : nullptr; }
};

// The screen (or report definition) behind a report: it builds pages on demand and draws graph cells, and is told
// when the preview showing its report has closed. Every operation has a default, so an owner implements only
// what it has.
class ReportOwner {
public:
    ReportOwner() = default;
    // A copy is an owner of its own, watched by nobody.
    ReportOwner(const ReportOwner&) {}
    ReportOwner& operator=(const ReportOwner&) { return *this; }
    virtual ~ReportOwner() {
        for (ReportOwnerWatch* watch : std::vector(m_watches)) {
            watch->ReportOwnerGone(*this);
        }
    }

    // Those who show this owner's book now.
    void AddWatch(ReportOwnerWatch* watch) { m_watches.push_back(watch); }
    void RemoveWatch(ReportOwnerWatch* watch) { std::erase(m_watches, watch); }

    // A page of the book is needed (preview, printing, export): builds it. 0 when it was built.
    virtual int BuildReportPage(int page) { return 1; }
    // Draws one graph cell.
    virtual void DrawReportGraph(const ReportGraphDrawRequest& request) {}
    // The print preview that showed this owner's book has closed; the book is free again.
    virtual void PrintPreviewClosed() {}

private:
    std::vector<ReportOwnerWatch*> m_watches;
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
