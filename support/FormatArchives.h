#pragma once

#include "store/ArchiveBuilds.h"

#include <QString>

#include <optional>
#include <vector>

// The output-format archives of the data folder's Format folder: "format_%04d.zip", each a copy of the shipped
// "format_Temp.zip" marked with DB code 15 and holding a board's template workbook as cell tables. Only that mark
// makes a file a format; its name proves nothing. The program names every file it writes there itself.
namespace support {

inline constexpr int kFormatDbCode = 15;
inline const QString kFormatTemplateName = u"format_Temp.zip"_qs;

// One listed format: the name shown and the archive it stands for, kept together so that a choice in the list
// always reaches its own archive.
struct FormatEntry {
    QString name;  // 帳票名 of the first 帳票情報 row; the file name when the archive has none
    QString file;  // the archive's file name, without folder
    bool operator==(const FormatEntry&) const = default;
};

// The format archives of the folder (with its separator), by file name. An archive that does not carry the format
// mark, or whose format document cannot be read (within the bounds of every extraction), is left out.
std::vector<FormatEntry> ListFormats(const QString& folder);

// The lowest free "format_%04d.zip" of the folder, counting from 1.
QString FreeFormatPath(const QString& folder);

// A copy of "format_Temp.zip" of the folder under the lowest free number; nullopt when the template is missing
// or the copy failed.
std::optional<QString> CreateFormatArchive(const QString& folder);

// A format is written under a name of its own that the list never shows, and takes its number only once it is
// whole: an import cut short (a kill, a power cut) leaves no format without its sheets in the list, and its archive
// goes at the next start (store/ArchiveBuilds.h).
// A copy of "format_Temp.zip" of the folder under such a name, held as long as the result lives; nullopt when the
// template is missing, the folder is not the data folder's format folder, or the copy failed.
std::optional<store::ArchiveBuildName> CreateStagedFormatArchive(const QString& folder);
// Gives a staged archive, written whole and let go by the store, the lowest free format number, never over another
// file; the archive's path, or nullopt (the staged archive left where it is) when it could not be moved.
std::optional<QString> PublishFormatArchive(const QString& folder, const QString& staged);

enum class LoadFormatResult {
    Loaded,
    Missing,
    NotAFormat,  // no zip file, a damaged one, or no format mark
    TooLarge,    // it inflates past the bounds of every extraction (store::ArchiveTooLargeMessage names it)
    CopyFailed,
};
// Copies an archive the user chose into the folder under the lowest free number, never over another file, when it
// reads whole within the bounds of every extraction, carries the format mark and its format document can be read,
// so that the list shows it. Nothing of a refused archive enters the folder. The chosen archive is read only
// through the store.
LoadFormatResult LoadFormat(const QString& folder, const QString& chosen);

// Drops the archive's document from the store and removes the file; false when it could not be removed. The
// caller has waited until no other program holds it.
[[nodiscard]] bool RemoveFormat(const QString& folder, const QString& file);

}  // namespace support
