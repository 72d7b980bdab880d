#pragma once

#include <QByteArray>

namespace platform::spreadsheet {

class Workbook;

// The workbook as an .xlsx package; empty when it cannot be made.
QByteArray writeXlsx(const Workbook& workbook);

}  // namespace platform::spreadsheet
