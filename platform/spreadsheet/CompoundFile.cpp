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

// The file is not trusted: every count it gives is bounded by the sectors it really has, and a sector that the
// table lists or the chains reach twice makes it damaged, so nothing it holds is read more than once.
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
        // The header takes the room of the first sector.
        m_sectors = m_bytes.size() / m_sectorSize - 1;
        if (m_sectors <= 0) {
            return false;
        }
        const quint32 fatSectors = u32(0x2C);
        if (fatSectors > static_cast<quint64>(m_sectors)) {
            return false;
        }
        std::vector<bool> taken(static_cast<size_t>(m_sectors), false);
        const auto take = [&](quint32 sector) {
            if (!valid(sector) || taken[sector]) {
                return false;
            }
            taken[sector] = true;
            return true;
        };
        std::vector<quint32> fatLocations;
        fatLocations.reserve(fatSectors);
        for (int i = 0; i < kHeaderFatEntries && fatLocations.size() < fatSectors; ++i) {
            fatLocations.push_back(u32(0x4C + 4 * i));
        }
        // The rest of the list of table sectors lies in a chain of its own.
        quint32 next = u32(0x44);
        const int perSector = m_sectorSize / 4 - 1;
        while (fatLocations.size() < fatSectors && next <= kLastRegularSector) {
            if (!take(next)) {
                return false;
            }
            for (int i = 0; i < perSector && fatLocations.size() < fatSectors; ++i) {
                fatLocations.push_back(u32(offset(next) + 4 * i));
            }
            next = u32(offset(next) + 4 * perSector);
        }
        if (fatLocations.size() < fatSectors) {
            return false;
        }
        m_fat.reserve(fatLocations.size() * static_cast<size_t>(m_sectorSize / 4));
        for (const quint32 sector : fatLocations) {
            if (!take(sector)) {
                return false;
            }
            for (int i = 0; i < m_sectorSize / 4; ++i) {
                m_fat.push_back(u32(offset(sector) + 4 * i));
            }
        }
        return true;
    }

    bool hasStream(const QStringList& names) const {
        std::vector<bool> seen(static_cast<size_t>(m_sectors), false);
        for (quint32 sector = u32(0x30); sector != kEndOfChain; sector = m_fat[sector]) {
            if (!valid(sector) || sector >= m_fat.size() || seen[sector]) {
                return false;
            }
            seen[sector] = true;
            for (int entry = 0; entry < m_sectorSize / kDirectoryEntrySize; ++entry) {
                const qint64 at = offset(sector) + qint64(entry) * kDirectoryEntrySize;
                const int nameBytes = std::min<int>(u16(at + 0x40), 64);
                const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(m_bytes.constData() + at),
                                                        std::max(0, nameBytes / 2 - 1));
                if (uchar(m_bytes[at + 0x42]) == kEntryTypeStream && names.contains(name, Qt::CaseInsensitive)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    bool valid(quint32 sector) const { return sector < static_cast<quint64>(m_sectors); }
    qint64 offset(quint32 sector) const { return (qint64(sector) + 1) * m_sectorSize; }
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
