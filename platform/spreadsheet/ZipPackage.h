#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace platform::spreadsheet {

// The entries of a zip package, read whole within the engine's limits; nullopt for a file that is no zip,
// is damaged, or passes a limit (entries, size of one entry, size of all). A name holds the first entry of exactly
// that name; a later entry of the name is not read.
std::optional<std::map<QString, QByteArray>> readZipPackage(const QByteArray& bytes);

struct ZipEntry {
    QString name;
    QByteArray bytes;
};

// A zip package of the entries in order, deflated; empty on failure.
QByteArray writeZipPackage(const std::vector<ZipEntry>& entries);

}  // namespace platform::spreadsheet
