#pragma once

#include "accounts/VersionCheck.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace accounts {

// Fetches the published version file; nullopt when it could not be had (network, status other than 200).
class VersionFileFetcher {
public:
    virtual ~VersionFileFetcher() = default;
    // Runs on the check's worker thread; gives up soon after `cancel` turns true.
    virtual std::optional<QByteArray> Fetch(const QString& address, const std::atomic<bool>& cancel) = 0;
};

// Over HTTPS with the program's HTTP layer, the server certified by the authorities of the PEM file when one is
// named (a maker's own authority, as the updater takes it from config.ini), else by the system's.
class HttpVersionFileFetcher : public VersionFileFetcher {
public:
    explicit HttpVersionFileFetcher(QString caFile = {}) : m_caFile(std::move(caFile)) {}
    std::optional<QByteArray> Fetch(const QString& address, const std::atomic<bool>& cancel) override;

private:
    QString m_caFile;
};

// The check of the login screen: when "version.ini" beside the program already records a newer published version
// it says so at once; otherwise a worker thread fetches the published file, records the outcome in "version.ini"
// and posts WM_VERSIONCHECKED to the screen. A failure only ends the check: the user never sees one. The check
// must not outlive the screen it reports to (the screen owns it); destroying it stops and joins the worker.
class OnlineVersionCheck : public VersionCheck {
public:
    // An empty address checks nothing.
    OnlineVersionCheck(std::unique_ptr<VersionFileFetcher> fetcher, QString address);
    ~OnlineVersionCheck() override;

    bool Start(platform::ui::Dialog& loginScreen) override;
    bool NewerVersionPublished() override;

    // Tests wait for the worker.
    void WaitForWorker();

private:
    void Run(platform::ui::Dialog* screen, QString folder);

    std::unique_ptr<VersionFileFetcher> m_fetcher;
    QString m_address;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
};

// The file the fetched version file is saved as while the check reads it, in the folder.
bool SaveFetchedVersionFile(const QString& folder, const QByteArray& body);

}  // namespace accounts
