#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>
#include <optional>
#include <vector>

namespace tests {

// A compound file (the .xls container) made byte by byte, well formed or crafted: 512-byte sectors, sector 0 the
// allocation table, sector 1 the directory with the root and a "Workbook" stream, the others empty.
struct CompoundLayout {
    int sectors = 3;
    // The header's count of table sectors and its own list of them (the rest of its 109 places are free).
    quint32 tableCount = 1;
    std::vector<quint32> tableList = {0};
    // A sector that continues the list: each of its places names sector 0, and its link names itself.
    std::optional<quint32> selfLinkedListSector;
};

inline QByteArray compoundFile(const CompoundLayout& layout) {
    constexpr int kSector = 512;
    constexpr quint32 kFree = 0xFFFFFFFF;
    constexpr quint32 kEnd = 0xFFFFFFFE;
    constexpr quint32 kTableSector = 0xFFFFFFFD;
    QByteArray bytes((layout.sectors + 1) * kSector, '\0');
    char* data = bytes.data();
    const auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, data + at); };
    const auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, data + at); };
    const auto sector = [](int index) { return (index + 1) * kSector; };

    memcpy(data, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(0x18, 0x3E);
    put16(0x1A, 3);
    put16(0x1C, 0xFFFE);
    put16(0x1E, 9);
    put16(0x20, 6);
    put32(0x2C, layout.tableCount);
    put32(0x30, 1);
    put32(0x38, 4096);
    put32(0x3C, kEnd);
    put32(0x44, layout.selfLinkedListSector.value_or(kEnd));
    put32(0x48, layout.selfLinkedListSector ? 1 : 0);
    for (int i = 0; i < 109; ++i) {
        put32(0x4C + 4 * i, i < static_cast<int>(layout.tableList.size()) ? layout.tableList[i] : kFree);
    }
    for (int i = 0; i < kSector / 4; ++i) {
        put32(sector(0) + 4 * i, i == 0 ? kTableSector : i == 1 ? kEnd : kFree);
    }
    const auto entry = [&](int index, const char16_t* name, int nameChars, char type) {
        const int at = sector(1) + index * 128;
        for (int c = 0; c < nameChars; ++c) {
            put16(at + 2 * c, name[c]);
        }
        put16(at + 0x40, static_cast<quint16>(2 * (nameChars + 1)));
        data[at + 0x42] = type;
    };
    entry(0, u"Root Entry", 10, 5);
    entry(1, u"Workbook", 8, 2);
    if (layout.selfLinkedListSector) {
        const int at = sector(static_cast<int>(*layout.selfLinkedListSector));
        for (int i = 0; i < kSector / 4 - 1; ++i) {
            put32(at + 4 * i, 0);
        }
        put32(at + kSector - 4, *layout.selfLinkedListSector);
    }
    return bytes;
}

// A file of `sectors` sectors whose header counts far more table sectors than it has, and a list that names sector
// 0 again and again through a sector linked to itself: read naively, about 127 times the file's size.
inline CompoundLayout overcountedTables(int sectors) {
    CompoundLayout layout;
    layout.sectors = sectors;
    layout.tableList.assign(109, 0);
    layout.selfLinkedListSector = 2;
    layout.tableCount = 109 + 127 * static_cast<quint32>(sectors - 1);
    return layout;
}

}  // namespace tests
