#pragma once

#include <QByteArray>

#include <memory>

namespace platform::spreadsheet {

class Workbook;

// Reads an .xlsx package within the engine's limits; nullptr for anything that is not a readable workbook.
std::unique_ptr<Workbook> readXlsx(const QByteArray& bytes);

}  // namespace platform::spreadsheet
