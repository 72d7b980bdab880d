/*
 * Hands over the class by reference, so the context must outlive the result.
 */
#include "reports/book/ReportSource.h"

#include "classcontext/CClassContext.h"

namespace reports {

ReportSource ReportSourceOf(const classcontext::CClassContext& context) {
    return {context, context.applicationState().absentCountsAsZero};
}

}  // namespace reports
