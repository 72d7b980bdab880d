#include "platform/spreadsheet/CompoundFileWriter.h"

#include "platform/text/WholeCharacters.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::spreadsheet {

// Its own namespace: the reader beside it names the same constants of the format.
namespace compoundwriter {

QByteArray build(const QString& name, const QByteArray& stream);

namespace {

constexpr int kSectorSize = 512;
constexpr int kMiniSectorSize = 64;
constexpr int kMiniStreamCutoff = 4096;
constexpr int kEntriesPerTableSector = kSectorSize / 4;
constexpr int kHeaderTableEntries = 109;
constexpr int kDirectoryEntrySize = 128;
constexpr int kMaxNameCharacters = 31;

constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kTableSector = 0xFFFFFFFD;
constexpr std::uint32_t kListSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

constexpr std::uint8_t kStorageRoot = 5;
constexpr std::uint8_t kStreamObject = 2;
constexpr std::uint8_t kBlack = 1;

const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

int sectorsFor(qsizetype bytes, int size) {
    return static_cast<int>((bytes + size - 1) / size);
}

void put16(QByteArray& bytes, qsizetype at, std::uint16_t value) {
    std::memcpy(bytes.data() + at, &value, 2);
}
void put32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// A chain of `count` sectors from `first` in an allocation table.
void chain(std::vector<std::uint32_t>& table, std::uint32_t first, int count) {
    for (int i = 0; i < count; ++i) {
        table[first + i] = i + 1 < count ? first + i + 1 : kEndOfChain;
    }
}

void directoryEntry(QByteArray& bytes, qsizetype at, const QString& name, std::uint8_t type, std::uint32_t child,
                    std::uint32_t start, std::uint32_t size) {
    const QString cut = platform::text::cutCharacters(name, kMaxNameCharacters, platform::text::Measure::Units);
    std::memcpy(bytes.data() + at, cut.utf16(), static_cast<std::size_t>(cut.size()) * 2);
    put16(bytes, at + 0x40, static_cast<std::uint16_t>((cut.size() + 1) * 2));
    bytes[at + 0x42] = static_cast<char>(type);
    bytes[at + 0x43] = static_cast<char>(kBlack);
    put32(bytes, at + 0x44, kNoStream);
    put32(bytes, at + 0x48, kNoStream);
    put32(bytes, at + 0x4C, child);
    put32(bytes, at + 0x74, start);
    put32(bytes, at + 0x78, size);
}

}  // namespace

QByteArray build(const QString& name, const QByteArray& stream) {
    const bool mini = stream.size() < kMiniStreamCutoff;
    // Regular sectors in file order: the stream (or the mini stream holding it), the mini table, the directory,
    // the allocation table and the list of table sectors beyond the header's 109.
    const int streamSectors =
        mini ? sectorsFor(sectorsFor(stream.size(), kMiniSectorSize) * kMiniSectorSize, kSectorSize)
             : sectorsFor(stream.size(), kSectorSize);
    const int miniSectors = mini ? sectorsFor(stream.size(), kMiniSectorSize) : 0;
    const int miniTableSectors = mini ? sectorsFor(qsizetype(miniSectors) * 4, kSectorSize) : 0;
    const int directorySectors = 1;
    const int dataSectors = streamSectors + miniTableSectors + directorySectors;
    int tableSectors = 0;
    int listSectors = 0;
    for (;;) {
        const int total = dataSectors + tableSectors + listSectors;
        const int neededTable = sectorsFor(qsizetype(total) * 4, kSectorSize);
        const int neededList = neededTable > kHeaderTableEntries
                                   ? sectorsFor(neededTable - kHeaderTableEntries, kEntriesPerTableSector - 1)
                                   : 0;
        if (neededTable == tableSectors && neededList == listSectors) {
            break;
        }
        tableSectors = std::max(tableSectors, neededTable);
        listSectors = std::max(listSectors, neededList);
    }
    const std::uint32_t streamStart = 0;
    const std::uint32_t miniTableStart = streamSectors;
    const std::uint32_t directoryStart = miniTableStart + miniTableSectors;
    const std::uint32_t tableStart = directoryStart + directorySectors;
    const std::uint32_t listStart = tableStart + tableSectors;
    const int totalSectors = dataSectors + tableSectors + listSectors;

    std::vector<std::uint32_t> table(static_cast<std::size_t>(tableSectors) * kEntriesPerTableSector, kFreeSector);
    chain(table, streamStart, streamSectors);
    chain(table, miniTableStart, miniTableSectors);
    chain(table, directoryStart, directorySectors);
    for (int i = 0; i < tableSectors; ++i) {
        table[tableStart + i] = kTableSector;
    }
    for (int i = 0; i < listSectors; ++i) {
        table[listStart + i] = kListSector;
    }

    QByteArray bytes(qsizetype(totalSectors + 1) * kSectorSize, '\0');
    const auto sectorAt = [](std::uint32_t sector) { return (qsizetype(sector) + 1) * kSectorSize; };

    // Header.
    std::memcpy(bytes.data(), kSignature, 8);
    put16(bytes, 0x18, 0x003E);
    put16(bytes, 0x1A, 0x0003);
    put16(bytes, 0x1C, 0xFFFE);
    put16(bytes, 0x1E, 9);
    put16(bytes, 0x20, 6);
    put32(bytes, 0x2C, static_cast<std::uint32_t>(tableSectors));
    put32(bytes, 0x30, directoryStart);
    put32(bytes, 0x38, kMiniStreamCutoff);
    put32(bytes, 0x3C, mini ? miniTableStart : kEndOfChain);
    put32(bytes, 0x40, static_cast<std::uint32_t>(miniTableSectors));
    put32(bytes, 0x44, listSectors > 0 ? listStart : kEndOfChain);
    put32(bytes, 0x48, static_cast<std::uint32_t>(listSectors));
    for (int i = 0; i < kHeaderTableEntries; ++i) {
        put32(bytes, 0x4C + 4 * i, i < tableSectors ? tableStart + i : kFreeSector);
    }

    // The stream, or the mini stream that holds it, and the mini table.
    std::memcpy(bytes.data() + sectorAt(streamStart), stream.constData(), static_cast<std::size_t>(stream.size()));
    if (mini) {
        for (int i = 0; i < kSectorSize / 4 * miniTableSectors; ++i) {
            const std::uint32_t next = i + 1 < miniSectors ? std::uint32_t(i + 1) : kEndOfChain;
            put32(bytes, sectorAt(miniTableStart) + 4 * i, i < miniSectors ? next : kFreeSector);
        }
    }

    // The directory: the root (which holds the mini stream), the stream, and two unused entries.
    const qsizetype directory = sectorAt(directoryStart);
    directoryEntry(bytes, directory, QStringLiteral("Root Entry"), kStorageRoot, 1, mini ? streamStart : kEndOfChain,
                   mini ? std::uint32_t(miniSectors * kMiniSectorSize) : 0);
    directoryEntry(bytes, directory + kDirectoryEntrySize, name, kStreamObject, kNoStream, mini ? 0 : streamStart,
                   static_cast<std::uint32_t>(stream.size()));
    for (int unused = 2; unused < kSectorSize / kDirectoryEntrySize; ++unused) {
        const qsizetype at = directory + qsizetype(unused) * kDirectoryEntrySize;
        put32(bytes, at + 0x44, kNoStream);
        put32(bytes, at + 0x48, kNoStream);
        put32(bytes, at + 0x4C, kNoStream);
    }

    // The allocation table, and the list of its sectors past the header's.
    std::memcpy(bytes.data() + sectorAt(tableStart), table.data(), table.size() * 4);
    for (int i = 0; i < listSectors; ++i) {
        const qsizetype at = sectorAt(listStart + i);
        for (int slot = 0; slot < kEntriesPerTableSector - 1; ++slot) {
            const int listed = kHeaderTableEntries + i * (kEntriesPerTableSector - 1) + slot;
            put32(bytes, at + 4 * slot, listed < tableSectors ? tableStart + listed : kFreeSector);
        }
        put32(bytes, at + kSectorSize - 4, i + 1 < listSectors ? listStart + i + 1 : kEndOfChain);
    }
    return bytes;
}

}  // namespace compoundwriter

QByteArray compoundFileWithStream(const QString& name, const QByteArray& stream) {
    return compoundwriter::build(name, stream);
}

}  // namespace platform::spreadsheet
