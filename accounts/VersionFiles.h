#pragma once

#include <QString>

// "version.ini" beside the program (section Version): VersionNo, the installed version number, and newVersionNo,
// the highest published number a check has seen; and the transient copy of the published file.
namespace accounts {

inline constexpr char16_t kVersionIni[] = u"version.ini";
inline constexpr char16_t kNewVersionIni[] = u"new_version.ini";
inline constexpr char16_t kVersionSection[] = u"Version";
inline constexpr char16_t kInstalledVersionKey[] = u"VersionNo";
inline constexpr char16_t kPublishedVersionKey[] = u"newVersionNo";
// A missing key.
inline constexpr int kNoVersion = -1;

struct RecordedVersions {
    int installed = kNoVersion;
    int published = kNoVersion;
    // Both are known and the published one is newer.
    bool newerPublished() const { return installed != kNoVersion && published != kNoVersion && installed < published; }
};

// Reads "version.ini" of the folder (the program folder, with its separator).
RecordedVersions ReadRecordedVersions(const QString& folder);

// Compares the installed number with the one of "new_version.ini" in the folder and records the outcome in
// "version.ini": an unknown installed version counts as 0 and is written so; a newer published one becomes
// newVersionNo; a published file without a number records the installed one; a published number below the
// installed one sets VersionNo to 0, which offers the published version again.
void RecordPublishedVersion(const QString& folder);

// Deletes the files "*.zip.tmp*" in the folder, left behind by archive writes that did not end.
void DeleteLeftoverTempArchives(const QString& folder);

}  // namespace accounts
