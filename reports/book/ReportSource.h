#pragma once

namespace classcontext {
class CClassContext;
}

namespace reports {

// What the caller of a report definition hands it besides the book: the open class and the absence rule (an absent
// pupil's score counts as zero, or the pupil is left out of the counts).
struct ReportSource {
    const classcontext::CClassContext& context;
    bool absentCountsAsZero = false;
};

// The class's own rule, as its application state holds it.
ReportSource ReportSourceOf(const classcontext::CClassContext& context);

}  // namespace reports
