#pragma once

#include <QString>

#include <chrono>

namespace renovo {

// Where the updater works: the installation folder, which its caller makes the current folder and where it finds
// "version.ini", "config.ini" and the files it replaces; and the updater's own folder, where its log files lie, the
// maker's public key ships and the program it starts again is found. In an installation the two are one folder.
struct Installation {
    QString folder;
    QString ownFolder;
    // The authorities that certify the update server, from config.ini [UPDATE] CA_FILE (empty: the system's).
    QString caFile;

    // The current folder and the running program's folder, with config.ini's authority file.
    static Installation current();
    // The same for given folders (tests).
    static Installation at(const QString& folder, const QString& ownFolder);

    QString file(const QString& name) const;
    QString versionIni() const;
    QString configIni() const;
    QString publicKeyFile() const;
};

// The files beside the program.
inline constexpr char16_t kVersionIni[] = u"version.ini";
inline constexpr char16_t kConfigIni[] = u"config.ini";
// The maker's Ed25519 public key, one line of base64, shipped beside the updater.
inline constexpr char16_t kPublicKeyFile[] = u"update.pub";
// The fetched version file, under a name of this run's own: "new_version.XXXXXX.ini".
inline constexpr char16_t kFetchedVersionTemplate[] = u"new_version.XXXXXX.ini";

// The pauses of a run; tests shorten them.
struct Timing {
    // Before the question, so that clicks given while checking do not answer it.
    std::chrono::milliseconds beforeQuestion{1000};
    // Between looks at whether the program has ended, and how many waits it is given.
    std::chrono::milliseconds exitPoll{1000};
    int exitWaits = 30;
    // After the last file is replaced.
    std::chrono::milliseconds afterReplacement{1000};
};

}  // namespace renovo
