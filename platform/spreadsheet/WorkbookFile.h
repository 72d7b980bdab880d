#pragma once

#include "platform/spreadsheet/Workbook.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform::spreadsheet {

enum class FileProblem {
    None,
    Missing,           // no such file
    NotWorkbook,       // neither a zip package nor a legacy compound file
    Damaged,           // a workbook that cannot be read, or passes the engine's limits
    NeedsConverter,    // .xls without LibreOffice
    ConversionFailed,  // LibreOffice made nothing usable
    ConversionTimedOut,
    HeldOpen,  // another program has the file open
    WriteFailed,
    BeyondXlsLimits,  // the workbook holds more than an .xls can
    NoSheets,         // a workbook without a sheet, which no file holds
};

enum class SaveFormat { Xlsx, Xls };

struct LoadOutcome {
    std::unique_ptr<Workbook> workbook;
    FileProblem problem = FileProblem::None;
};

// Reads a workbook file, choosing by content: a zip package is read directly, a legacy compound file (.xls)
// is converted first, anything else is refused.
LoadOutcome loadWorkbookFile(const QString& path);

// Writes a workbook through a temporary file beside the target and a rename, so that a failure leaves the old
// file as it was. A workbook that an .xls cannot hold is refused before anything is written.
FileProblem saveWorkbookFile(const Workbook& workbook, const QString& path, SaveFormat format);

// The two halves of a save, for callers that retry the write: the file's bytes, then those bytes written as above.
struct EncodedWorkbook {
    QByteArray bytes;
    FileProblem problem = FileProblem::None;
    QString detail;       // what the problem is about: what of the workbook an .xls cannot hold
    QStringList leftOut;  // what of the workbook the file holds without, one line each (.xls only)
};
EncodedWorkbook encodeWorkbook(const Workbook& workbook, SaveFormat format);
FileProblem writeEncodedWorkbook(const QByteArray& bytes, const QString& path);

// True when LibreOffice's lock file ".~lock.<name>#" lies beside the file: it is open in an office program.
bool isHeldOpen(const QString& path);

// A sentence for the user about a problem with the file, followed by its detail when it has one.
QString describeProblem(FileProblem problem, const QString& path, const QString& detail = QString());

// What the user is told after a save that left parts of the workbook out: the file saved, and the parts, the list
// cut after its first few lines.
QString describeLeftOut(const QString& path, const QStringList& leftOut);

}  // namespace platform::spreadsheet
