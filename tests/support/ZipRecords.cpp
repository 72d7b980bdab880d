/*
 * Reads a zip's entries from its bytes: it searches backwards for the end record, follows that to
 * the central directory, and pairs each central entry with the local record it points to. Flags,
 * checksum and compressed size come from the central entry, the raw bytes from the local one. A
 * wrong signature at any entry gives up the whole list. findZipRecord returns a pointer into the
 * caller's vector, so it lasts only as long as that vector is unchanged.
 */
#include "tests/support/ZipRecords.h"

namespace tests {

namespace {

quint32 le(const QByteArray& b, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        // Little-endian: the bytes 50 4b 05 06 give 0x06054b50. at + bytes must lie within the
        // array.
        v = (v << 8) | static_cast<quint8>(b[at + i]);
    }
    return v;
}

constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint32 kDescriptorSignature = 0x08074b50;

}  // namespace

std::vector<ZipRecord> readZipRecords(const QByteArray& zip) {
    std::vector<ZipRecord> out;
    // The end record takes 22 bytes, and more when a comment follows it, hence the search towards
    // the front.
    qsizetype end = zip.size() - 22;
    while (end >= 0 && le(zip, end, 4) != kEndSignature) {
        --end;
    }
    if (end < 0) {
        return out;
    }
    const quint32 count = le(zip, end + 10, 2);
    qsizetype at = le(zip, end + 16, 4);
    for (quint32 i = 0; i < count; ++i) {
        if (at + 46 > zip.size() || le(zip, at, 4) != kCentralSignature) {
            return {};
        }
        ZipRecord r;
        r.flags = static_cast<quint16>(le(zip, at + 8, 2));
        r.method = static_cast<quint16>(le(zip, at + 10, 2));
        r.crc = le(zip, at + 16, 4);
        const quint32 compressed = le(zip, at + 20, 4);
        const quint32 nameLength = le(zip, at + 28, 2);
        const quint32 extraLength = le(zip, at + 30, 2);
        const quint32 commentLength = le(zip, at + 32, 2);
        const quint32 local = le(zip, at + 42, 4);
        r.name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;

        if (local + 30 > static_cast<quint32>(zip.size()) || le(zip, local, 4) != kLocalSignature) {
            return {};
        }
        // The local header has name and extra lengths of its own, which may differ from the
        // central ones.
        const qsizetype dataStart = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        r.data = zip.mid(dataStart, compressed);
        qsizetype recordEnd = dataStart + compressed;
        if (r.flags & 0x8) {
            recordEnd += le(zip, recordEnd, 4) == kDescriptorSignature ? 16 : 12;
        }
        r.localRecord = zip.mid(local, recordEnd - local);
        out.push_back(r);
    }
    return out;
}

const ZipRecord* findZipRecord(const std::vector<ZipRecord>& records, const QString& name) {
    for (const ZipRecord& r : records) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace tests
