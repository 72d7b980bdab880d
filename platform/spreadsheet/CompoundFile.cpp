#include "platform/spreadsheet/CompoundFile.h"

#include <QString>
#include <QStringList>
#include <QtEndian>

#include <vector>

namespace platform::spreadsheet {

namespace {

const QByteArray kMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
constexpr int kHeaderSize = 512;
constexpr int kHeaderFatEntries = 109;
constexpr int kDirectoryEntrySize = 128;
constexpr int kEntryTypeStream = 2;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kLastRegularSector = 0xFFFFFFFA;

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool open() {
        if (m_bytes.size() < kHeaderSize || !m_bytes.startsWith(kMagic)) {
            return false;
        }
        const int shift = u16(0x1E);
        if (shift != 9 && shift != 12) {
            return false;
        }
        m_sectorSize = 1 << shift;
        m_sectors = (m_bytes.size() - kHeaderSize) / m_sectorSize;
        const quint32 fatSectors = u32(0x2C);
        std::vector<quint32> fatLocations;
        for (int i = 0; i < kHeaderFatEntries && fatLocations.size() < fatSectors; ++i) {
            fatLocations.push_back(u32(0x4C + 4 * i));
        }
        // The rest of the list of table sectors lies in a chain of its own.
        quint32 next = u32(0x44);
        const int perSector = m_sectorSize / 4 - 1;
        for (qint64 guard = 0; fatLocations.size() < fatSectors && next <= kLastRegularSector; ++guard) {
            if (guard > m_sectors || !valid(next)) {
                return false;
            }
            for (int i = 0; i < perSector && fatLocations.size() < fatSectors; ++i) {
                fatLocations.push_back(u32(offset(next) + 4 * i));
            }
            next = u32(offset(next) + 4 * perSector);
        }
        for (const quint32 sector : fatLocations) {
            if (!valid(sector)) {
                return false;
            }
            for (int i = 0; i < m_sectorSize / 4; ++i) {
                m_fat.push_back(u32(offset(sector) + 4 * i));
            }
        }
        return true;
    }

    bool hasStream(const QStringList& names) const {
        quint32 sector = u32(0x30);
        for (qint64 guard = 0; sector != kEndOfChain; ++guard) {
            if (guard > m_sectors || !valid(sector) || sector >= m_fat.size()) {
                return false;
            }
            for (int entry = 0; entry < m_sectorSize / kDirectoryEntrySize; ++entry) {
                const qint64 at = offset(sector) + qint64(entry) * kDirectoryEntrySize;
                const int nameBytes = std::min<int>(u16(at + 0x40), 64);
                const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(m_bytes.constData() + at),
                                                        std::max(0, nameBytes / 2 - 1));
                if (uchar(m_bytes[at + 0x42]) == kEntryTypeStream && names.contains(name, Qt::CaseInsensitive)) {
                    return true;
                }
            }
            sector = m_fat[sector];
        }
        return false;
    }

private:
    bool valid(quint32 sector) const { return sector < static_cast<quint64>(m_sectors); }
    qint64 offset(quint32 sector) const { return kHeaderSize + qint64(sector) * m_sectorSize; }
    quint16 u16(qint64 at) const { return qFromLittleEndian<quint16>(m_bytes.constData() + at); }
    quint32 u32(qint64 at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }

    const QByteArray& m_bytes;
    int m_sectorSize = 512;
    qint64 m_sectors = 0;
    std::vector<quint32> m_fat;
};

}  // namespace

bool holdsLegacyWorkbook(const QByteArray& bytes) {
    Reader reader(bytes);
    return reader.open() && reader.hasStream({QStringLiteral("Workbook"), QStringLiteral("Book")});
}

}  // namespace platform::spreadsheet
