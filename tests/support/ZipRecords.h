#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace tests {

// One entry of a zip file as it lies on disk, for checking that an entry was kept byte for byte.
struct ZipRecord {
    QString name;
    quint16 flags = 0;
    quint16 method = 0;
    quint32 crc = 0;
    QByteArray data;         // the stored (compressed, encrypted) bytes
    QByteArray localRecord;  // local header, stored bytes and data descriptor
};

// The entries of a zip file, from its central directory; empty when the bytes are no zip file.
std::vector<ZipRecord> readZipRecords(const QByteArray& zip);

// The record of the named entry, or null when there is none.
const ZipRecord* findZipRecord(const std::vector<ZipRecord>& records, const QString& name);

}  // namespace tests
