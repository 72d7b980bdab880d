#pragma once

#include <QByteArray>
#include <QString>

namespace platform::spreadsheet {

// A compound file (version 3, sectors of 512 bytes) holding one stream under the root storage: the container of a
// legacy workbook. A stream under 4096 bytes lies in the mini stream, as the format requires.
QByteArray compoundFileWithStream(const QString& name, const QByteArray& stream);

}  // namespace platform::spreadsheet
