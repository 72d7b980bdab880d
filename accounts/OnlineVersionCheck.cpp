/*
 * Looks for a newer published program version without holding up the login screen. Start answers
 * true when the versions recorded in the program folder already show one; otherwise it hands the
 * work to a worker thread and answers false. The worker fetches the published file, saves it, has
 * its version recorded, removes the saved copy and posts to the screen, which can then ask
 * NewerVersionPublished. The worker and the destructor share the cancel flag.
 */
#include "accounts/OnlineVersionCheck.h"

#include "accounts/LoginScreenIds.h"
#include "accounts/VersionFiles.h"
#include "accounts/VersionLog.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"

#include <QFile>

namespace accounts {

namespace {

constexpr int kOkStatus = 200;
// A version file is a few lines; anything larger is not one.
constexpr qint64 kLargestVersionFile = 64 * 1024;

}  // namespace

std::optional<QByteArray> HttpVersionFileFetcher::Fetch(const QString& address, const std::atomic<bool>& cancel) {
    platform::http::HttpRequest request;
    request.url = address;
    request.method = platform::http::Method::Post;
    request.maxBodyBytes = kLargestVersionFile;
    request.cancel = &cancel;
    request.caFile = m_caFile;
    platform::http::HttpError error;
    const std::optional<platform::http::HttpResponse> response = platform::http::fetch(request, &error);
    if (!response) {
        qCDebug(versionLog) << "インターネット接続エラー" << error.text;
        return std::nullopt;
    }
    if (response->status != kOkStatus) {
        qCDebug(versionLog).noquote() << u"インターネット接続エラー\nHTTPステータスコード:%1"_qs.arg(response->status);
        return std::nullopt;
    }
    return response->body;
}

bool SaveFetchedVersionFile(const QString& folder, const QByteArray& body) {
    return platform::fs::writeFileAtomically(folder + QString::fromUtf16(kNewVersionIni), body);
}

OnlineVersionCheck::OnlineVersionCheck(std::unique_ptr<VersionFileFetcher> fetcher, QString address)
    : m_fetcher(std::move(fetcher)), m_address(std::move(address)) {}

OnlineVersionCheck::~OnlineVersionCheck() {
    // Set before the join, so that a running fetch can give up; the join keeps the thread from
    // using members already destroyed.
    m_cancel = true;
    WaitForWorker();
}

void OnlineVersionCheck::WaitForWorker() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool OnlineVersionCheck::Start(platform::ui::Dialog& loginScreen) {
    const QString folder = platform::fs::programFolder();
    if (ReadRecordedVersions(folder).newerPublished()) {
        return true;
    }
    // The thread stays joinable after Run has ended, so a second Start begins no new fetch until
    // WaitForWorker has joined the first.
    if (!m_fetcher || m_address.isEmpty() || m_worker.joinable()) {
        return false;
    }
    m_worker = std::thread([this, screen = &loginScreen, folder] { Run(screen, folder); });
    return false;
}

bool OnlineVersionCheck::NewerVersionPublished() {
    return ReadRecordedVersions(platform::fs::programFolder()).newerPublished();
}

void OnlineVersionCheck::Run(platform::ui::Dialog* screen, QString folder) {
    const std::optional<QByteArray> body = m_fetcher->Fetch(m_address, m_cancel);
    // A cancel during the fetch ends the run before anything is written or posted.
    if (!body || m_cancel) {
        return;
    }
    if (!SaveFetchedVersionFile(folder, *body)) {
        qCDebug(versionLog) << "the published version file could not be saved in" << folder;
        return;
    }
    RecordPublishedVersion(folder);
    QFile fetched(folder + QString::fromUtf16(kNewVersionIni));
    // Removing also fails when the file is already gone, so only one that still exists is logged;
    // the screen is told either way.
    if (!fetched.remove() && fetched.exists()) {
        qCDebug(versionLog) << "ファイルの削除に失敗しました。";
    }
    platform::ui::postMessage(screen, login::WM_VERSIONCHECKED);
}

}  // namespace accounts
