#pragma once

#include <QByteArray>

namespace platform::spreadsheet {

// True when the bytes are a compound document (the legacy .xls container) holding a workbook stream
// ("Workbook" or "Book"). LibreOffice imports anything else it is given as text, so only such files go to it.
bool holdsLegacyWorkbook(const QByteArray& bytes);

}  // namespace platform::spreadsheet
