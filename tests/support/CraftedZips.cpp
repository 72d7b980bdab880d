/*
 * Builds zip archives in memory, field by field, so that tests can choose sizes and names an
 * ordinary archiver would not write. An entry is prepared first, with its deflated data, CRC and
 * declared size, and craftZip then lays the entries out without checking these against each other.
 * To alter an existing archive, craftedCopy has craftedEntries extract and deflate its entries
 * again, swaps one and passes the list to craftZip. The zlib stream in each entry maker lives only
 * for that call.
 */
#include "tests/support/CraftedZips.h"

#include "platform/archive/ArchiveCommands.h"
#include "tests/support/ZipRecords.h"

#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

namespace tests {

namespace {

constexpr quint32 kLocalSignature = 0x04034b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint16 kVersionNeeded = 20;
// Marks the names as UTF-8, which matches the toUtf8() in craftZip.
constexpr quint16 kUtf8NameFlag = 0x0800;
constexpr quint16 kDeflateMethod = 8;
constexpr quint16 kStoreMethod = 0;
// The year since 1980 sits above bit 9, the month above bit 5 and the day below: 44 * 512 + 1 * 32
// + 1 = 0x5821.
constexpr quint16 kDosDate = 0x5821;  // 2024-01-01
// A negative window size makes zlib leave out its own header and checksum, as zip entries hold
// bare deflate data.
constexpr int kRawDeflate = -15;
constexpr int kMemoryLevel = 8;
constexpr quint32 kChunk = 1 << 20;

// Low byte first, as zip wants it; anything above 16 bits is dropped. put32 builds on this:
// 0x04034b50 comes out as 50 4B 03 04.
void put16(QByteArray& out, quint32 value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Raw deflate of `input`, ended with a full flush (more may follow) or finished.
QByteArray deflatePiece(z_stream& stream, const QByteArray& input, int flush) {
    // One deflate call has to take all the input, as there is no loop for more output. The bound
    // covers the data, and the 64 extra bytes leave room for what a flush adds.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(input.size())) + 64), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, flush);
    out.truncate(out.size() - stream.avail_out);
    return out;
}

}  // namespace

CraftedEntry deflatedEntry(const QString& name, const QByteArray& content) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawDeflate, kMemoryLevel, Z_DEFAULT_STRATEGY);
    CraftedEntry entry;
    entry.name = name;
    entry.data = deflatePiece(stream, content, Z_FINISH);
    deflateEnd(&stream);
    // The CRC is taken over the content before compression, since a reader checks what it has
    // inflated.
    entry.crc = static_cast<quint32>(
        crc32(0, reinterpret_cast<const Bytef*>(content.constData()), static_cast<uInt>(content.size())));
    entry.declaredSize = static_cast<quint32>(content.size());
    return entry;
}

// For 2,500,000 bytes with no head and a one-space fill, the body is two chunks of 1,048,576 and a
// rest of 402,848. The fill must not be empty, and its length must divide both the chunk and the
// rest, or fewer bytes are produced than counted. The head must not be longer than `inflated`,
// because the subtraction is unsigned.
CraftedEntry inflatingEntry(const QString& name, quint32 inflated, std::optional<quint32> declared,
                            const QByteArray& head, const QByteArray& fill) {
    // After a full flush the compressor starts afresh on a byte boundary, so one flushed megabyte repeated is the
    // deflate data of the megabytes repeated.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawDeflate, kMemoryLevel, Z_DEFAULT_STRATEGY);
    const QByteArray chunk = fill.repeated(kChunk / fill.size());
    const quint32 body = inflated - static_cast<quint32>(head.size());
    const QByteArray rest = fill.repeated((body % kChunk) / fill.size());
    CraftedEntry entry;
    entry.name = name;
    entry.data = deflatePiece(stream, head, Z_FULL_FLUSH);
    const QByteArray piece = deflatePiece(stream, chunk, Z_FULL_FLUSH);
    // Finishing is needed even when the rest is empty: it writes the final block that ends the
    // deflate data.
    const QByteArray tail = deflatePiece(stream, rest, Z_FINISH);
    deflateEnd(&stream);

    const auto crcOf = [](const QByteArray& bytes) {
        return crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), static_cast<uInt>(bytes.size()));
    };
    const uLong chunkCrc = crcOf(chunk);
    uLong crc = crcOf(head);
    entry.data.reserve(entry.data.size() + piece.size() * static_cast<qsizetype>(body / kChunk) + tail.size());
    for (quint32 n = 0; n < body / kChunk; ++n) {
        entry.data += piece;
        // Works out the CRC of the joined bytes from the two CRCs and the second length, so a GB
        // takes 1024 cheap steps and is never held in memory.
        crc = crc32_combine(crc, chunkCrc, chunk.size());
    }
    entry.data += tail;
    crc = crc32_combine(crc, crcOf(rest), rest.size());
    entry.crc = static_cast<quint32>(crc);
    // A declared size changes only what the headers say; the data and the CRC stay those of the
    // full content.
    entry.declaredSize = declared.value_or(static_cast<quint32>(head.size()) + body / kChunk * kChunk +
                                           static_cast<quint32>(rest.size()));
    return entry;
}

QByteArray craftZip(const std::vector<CraftedEntry>& entries) {
    QByteArray zip;
    QByteArray central;
    for (const CraftedEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        // Taken before the local record is written, because the central directory must point at
        // its start. A first entry with a 5-byte name and 10 bytes of data takes 30 + 5 + 10, so
        // the second starts at 45.
        const quint32 offset = static_cast<quint32>(zip.size());
        const quint16 method = entry.deflated ? kDeflateMethod : kStoreMethod;
        // The fields both headers share, from the version needed to the length of the name.
        QByteArray shared;
        put16(shared, kVersionNeeded);
        put16(shared, kUtf8NameFlag);
        put16(shared, method);
        put16(shared, entry.dosTime);
        put16(shared, kDosDate);
        put32(shared, entry.crc);
        put32(shared, static_cast<quint32>(entry.data.size()));
        put32(shared, entry.declaredSize);
        put16(shared, static_cast<quint32>(name.size()));

        put32(zip, kLocalSignature);
        zip += shared;
        put16(zip, 0);  // no extra field
        zip += name;
        zip += entry.data;

        put32(central, kCentralSignature);
        put16(central, kVersionNeeded);  // made by
        central += shared;
        put16(central, 0);  // extra field
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        put32(central, 0);  // external attributes
        put32(central, offset);
        central += name;
    }
    // Must be read before the directory is appended, as the end record gives the place where the
    // directory begins.
    const quint32 centralOffset = static_cast<quint32>(zip.size());
    zip += central;
    put32(zip, kEndSignature);
    put16(zip, 0);
    put16(zip, 0);
    // The count goes in twice, for this disk and for the whole archive, which are the same here.
    put16(zip, static_cast<quint32>(entries.size()));
    put16(zip, static_cast<quint32>(entries.size()));
    put32(zip, static_cast<quint32>(central.size()));
    put32(zip, centralOffset);
    put16(zip, 0);
    return zip;
}

// Each entry is extracted to a temporary folder that disappears on return. Only name and content
// survive: the entries come back deflated and with the default time, whatever the archive had. One
// entry that fails gives up the whole list.
std::optional<std::vector<CraftedEntry>> craftedEntries(const QString& archive, const QString& password) {
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QTemporaryDir folder;
    std::vector<CraftedEntry> entries;
    for (const ZipRecord& record : readZipRecords(file.readAll())) {
        QFile extracted(folder.filePath(record.name));
        // The archiver has to run first, since it creates the file that open() then reads.
        if (!platform::archive::RunArchiver(record.name, false, archive, folder.path(), std::nullopt, password) ||
            !extracted.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        entries.push_back(deflatedEntry(record.name, extracted.readAll()));
    }
    return entries;
}

QByteArray craftedCopy(const QString& archive, const QString& password, const QString& replaced,
                       const CraftedEntry& replacement) {
    std::optional<std::vector<CraftedEntry>> entries = craftedEntries(archive, password);
    if (!entries) {
        // Distinct from any crafted archive, as even one without entries has its end record.
        return {};
    }
    bool placed = false;
    for (CraftedEntry& entry : *entries) {
        // The loop does not stop at a match, so every entry of that name is replaced. The
        // assignment overwrites the name too, which is why it is set again afterwards.
        if (entry.name == replaced) {
            entry = replacement;
            entry.name = replacement.name.isEmpty() ? replaced : replacement.name;
            placed = true;
        }
    }
    if (!placed) {
        entries->push_back(replacement);
    }
    return craftZip(*entries);
}

}  // namespace tests
