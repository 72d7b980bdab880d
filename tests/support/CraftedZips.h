#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tests {

// Zip files made byte by byte, for the archives no archiver of ours writes: an entry that inflates to GBs, an entry
// that declares less than it inflates to, names in folders, behind a climb or twice. Entries are not encrypted; the
// program's reader takes them with its password all the same.
struct CraftedEntry {
    QString name;
    QByteArray data;  // as stored: raw deflate data, or the content itself when stored
    bool deflated = true;
    quint32 crc = 0;
    quint32 declaredSize = 0;  // the inflated size the headers give
    quint16 dosTime = 0x6000;  // 12:00:00 of the entry's date, 2024-01-01
};

// The content, deflated, with its true size and CRC.
CraftedEntry deflatedEntry(const QString& name, const QByteArray& content);

// `inflated` bytes: `head`, then `fill` repeated (a whole number of times, as the sizes are chosen), deflated to
// about a thousandth (a megabyte for a GB), with their true CRC. The headers declare `declared`, or the true size.
// Sizes stay below 4 GiB: no zip64 records.
CraftedEntry inflatingEntry(const QString& name, quint32 inflated, std::optional<quint32> declared = std::nullopt,
                            const QByteArray& head = {}, const QByteArray& fill = " ");

// A zip file of the entries in order: local records, the central directory, its end record.
QByteArray craftZip(const std::vector<CraftedEntry>& entries);

// The entries of an archive of ours, read with its password and deflated again, in their order; nullopt when the
// archive cannot be read.
std::optional<std::vector<CraftedEntry>> craftedEntries(const QString& archive, const QString& password);

// The entries of an archive of ours, read with its password and deflated again in their order, the entry named
// `replaced` replaced by the replacement, under the replaced name when the replacement has none (the replacement
// is added when there is no such entry). Empty when the archive cannot be read.
QByteArray craftedCopy(const QString& archive, const QString& password, const QString& replaced,
                       const CraftedEntry& replacement);

}  // namespace tests
