#pragma once

#include "reports/book/ReportView.h"

class QString;

namespace reports {

class ReportOwner;

// The view a book is put into a file from without a window (the engine's BookPrinter): a service that writes a
// book binds its definitions to it and, as its owner, builds the output pages it asks for; so the service stands on
// the book and never on the engine.
class BookOutput : public ReportView {
public:
    // The owner (not owned) that builds each output page; none.
    virtual void SetOwner(ReportOwner* owner) = 0;
    // The output pages as an .xlsx workbook: three ruled heading rows from the first page, data rows below. 1 when
    // it was written; what kept it from being written has been told through the notices, and the file at the path
    // is untouched.
    virtual int ExportXlsx(const QString& path) = 0;
};

}  // namespace reports
