#pragma once

#include <QString>

namespace gridloom {

// Says once in the process that .xls needs LibreOffice.
void tellConverterMissing(const QString& text);

}  // namespace gridloom
