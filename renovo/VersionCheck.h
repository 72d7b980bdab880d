#pragma once

#include <QString>

#include <optional>

namespace renovo {

struct Installation;
class CCommonLogic;

// Fetches the published version file and its signature (its address + ".sig") and keeps the file, under a name
// of this run's own in the installation folder, only when the maker's key verifies the signature over its exact
// bytes. Its path, or nullopt when anything failed (reported).
std::optional<QString> FetchVersionIni(const QString& url, const Installation& installation, CCommonLogic& logic);

// Removes the fetched version files ("new_version.XXXXXX.ini") and the temporary files of "version.ini" that runs
// killed midway left in the installation folder. Only under the updater's lock: no other run is at work.
void RemoveLeftoverVersionFiles(const Installation& installation);

// [Version] VersionNo of a version file; 0 when the file or the key is missing.
int ReadVersionNo(const QString& path);

// What the comparison of the installed and the published version numbers leads to.
enum class Offer {
    VersionError,  // the published number is below 0
    UpToDate,      // the same number, or nothing published
    Ask,           // ask whether to update
};

struct OfferDecision {
    Offer offer = Offer::UpToDate;
    // The installed number is set to 0 before the question, so that every published version from 1 on is taken:
    // when the installed one is below 0 or above the published one.
    bool resetInstalled = false;
};

OfferDecision DecideOffer(int installed, int published);

}  // namespace renovo
