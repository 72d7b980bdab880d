/*
 * Fetches addresses through libcurl, one blocking transfer per call, into memory or into a file.
 * Both entry points fill a Transfer and give it with a write callback to a shared step, which
 * checks the address, sets up a handle and runs it; the callbacks leave data and the reason for a
 * halt in the Transfer. A callback that refuses a block gives curl just a general write error, so
 * the entry points look at the Transfer first and at curl's code second. A status other than 200
 * is a result, not a failure.
 */
#include "platform/http/HttpClient.h"

#include "platform/fs/AtomicFile.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform::http {

namespace {

std::atomic<bool> g_plainLoopbackAllowed{false};

constexpr long kOkStatus = 200;

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What one transfer collects: the body in memory, or written to a file.
struct Transfer {
    // The pointers in here are borrowed: what they point to must live until the transfer has
    // ended.
    CURL* curl = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    // In memory.
    QByteArray body;
    qint64 limit = 0;
    bool tooLarge = false;
    // To a file, opened at the first block of a 200 answer.
    const QString* path = nullptr;
    const BlockHandler* onBlock = nullptr;
    int fd = -1;
    qint64 written = 0;
    QString fileError;
    int fileErrno = 0;
    // Set when the block handler ended the transfer, which curl's result cannot tell from a failed
    // write.
    bool stopped = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the body never outgrows the limit: with a limit of 100 and 90
    // bytes held, a block of 10 fits and one of 11 ends the transfer.
    if (transfer->body.size() + static_cast<qint64>(bytes) > transfer->limit) {
        transfer->tooLarge = true;
        return 0;  // makes curl fail the transfer
    }
    transfer->body.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

long statusOf(CURL* curl) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// Does nothing once the file is open, so it may be called for each block and again after the
// transfer. Since opening truncates, a file already at the path keeps its content until a 200
// answer comes.
bool openFile(Transfer& transfer) {
    if (transfer.fd >= 0) {
        return true;
    }
    transfer.fd = ::open(QFile::encodeName(*transfer.path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (transfer.fd < 0) {
        transfer.fileErrno = errno;
        transfer.fileError = QString::fromLocal8Bit(::strerror(errno));
        return false;
    }
    return true;
}

size_t writeToFile(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (statusOf(transfer->curl) != kOkStatus) {
        // Claiming the bytes as taken lets the transfer finish, so the caller gets the status
        // instead of a write error.
        return bytes;  // the body of an error answer is dropped
    }
    if (!openFile(*transfer)) {
        return 0;
    }
    if (!platform::fs::writeAll(transfer->fd, data, static_cast<qsizetype>(bytes))) {
        transfer->fileErrno = errno;
        transfer->fileError = QString::fromLocal8Bit(::strerror(errno));
        return 0;
    }
    transfer->written += static_cast<qint64>(bytes);
    // The handler may be empty. It sees a block after it was written, with the total so far
    // including that block.
    if (*transfer->onBlock &&
        !(*transfer->onBlock)(QByteArrayView(data, static_cast<qsizetype>(bytes)), transfer->written)) {
        transfer->stopped = true;
        return 0;
    }
    return bytes;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(user);
    // A nonzero return makes curl end with CURLE_ABORTED_BY_CALLBACK, which failureOf turns into
    // Stopped.
    return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

// Returns false so that a check can report and refuse in one statement. The error may be null; the
// code is a curl result or an errno, depending on the failure.
bool fail(HttpError* error, HttpFailure failure, const QString& text, int code = 0) {
    if (error) {
        error->text = text;
        error->failure = failure;
        error->code = code;
    }
    return false;
}

HttpFailure failureOf(CURLcode result) {
    switch (result) {
        case CURLE_URL_MALFORMAT:
            return HttpFailure::Address;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpFailure::NotHttps;
        case CURLE_FAILED_INIT:
        case CURLE_OUT_OF_MEMORY:
            return HttpFailure::Start;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailure::Resolve;
        case CURLE_COULDNT_CONNECT:
            return HttpFailure::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::Timeout;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return HttpFailure::Secure;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            return HttpFailure::Incomplete;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpFailure::Stopped;
        // CURLE_WRITE_ERROR lands here too, which is why callers rule out their own callbacks'
        // reasons before they ask.
        default:
            return HttpFailure::Other;
    }
}

bool addressAllowed(const QUrl& url, HttpError* error) {
    if (!url.isValid() || url.host().isEmpty()) {
        return fail(error, HttpFailure::Address, u"invalid address"_qs);
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") {
        return true;
    }
    // The host is compared as text, so even "localhost" is refused over plain http.
    if (scheme == u"http" && g_plainLoopbackAllowed.load() && url.host() == u"127.0.0.1") {
        return true;
    }
    return fail(error, HttpFailure::NotHttps, u"only https addresses are fetched"_qs);
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// A handle set up for the request, or none (the error says why).
CurlHandle prepare(const HttpRequest& request, const QByteArray& address, Transfer& transfer, HttpError* error) {
    // libcurl keeps its own copies of the texts it is given.
    initialiseOnce();
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        fail(error, HttpFailure::Start, u"the HTTP library could not start"_qs);
        return curl;
    }
    CURL* c = curl.get();
    transfer.curl = c;
    transfer.cancel = request.cancel;
    const bool plain = QUrl(request.url).scheme().toLower() == u"http";
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https");
    // The address check sees just the first address; this setting holds redirects to https, also
    // those of a plain loopback request.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(request.caFile).constData());
        // Clearing the path drops the default certificate folder, so that the given file alone
        // decides.
        curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeout.count()));
    // Less than 1 byte a second for this many seconds ends the transfer as a timeout, so a stalled
    // download need not wait for the total limit.
    if (request.stallTimeout.count() > 0) {
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.stallTimeout.count()));
    }
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    // Curl calls the progress function only with this switched off; without it the cancel flag
    // would go unread.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    if (request.method == Method::Post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // The body is empty on purpose: without these fields curl would try to read one through
        // its read callback, by default from standard input.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, 0L);
    }
    return curl;
}

}  // namespace

void allowPlainHttpOnLoopbackForTests(bool allow) {
    g_plainLoopbackAllowed = allow;
}

namespace {

// Runs the request with the write function given; the status, or nullopt with curl's error text (the transfer
// may hold a better one).
struct Performed {
    CURLcode result = CURLE_OK;
    long status = 0;
    QString errorText;
};

// Returns nullopt only when nothing was sent, with the error already filled in. A transfer that
// curl failed still returns its result, for the caller to interpret.
std::optional<Performed> perform(const HttpRequest& request, Transfer& transfer, curl_write_callback write,
                                 HttpError* error) {
    const QUrl url(request.url);
    if (!addressAllowed(url, error)) {
        return std::nullopt;
    }
    const CurlHandle curl = prepare(request, url.toEncoded(), transfer, error);
    if (!curl) {
        return std::nullopt;
    }
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);
    Performed performed;
    performed.result = curl_easy_perform(c);
    performed.status = statusOf(c);
    if (performed.result != CURLE_OK) {
        // Curl may leave the buffer empty; the general text for the code then stands in.
        performed.errorText = QString::fromUtf8(message[0] ? message : curl_easy_strerror(performed.result));
    }
    return performed;
}

}  // namespace

std::optional<HttpResponse> fetch(const HttpRequest& request, HttpError* error) {
    Transfer transfer;
    transfer.limit = request.maxBodyBytes;
    const std::optional<Performed> performed = perform(request, transfer, &collect, error);
    if (!performed) {
        return std::nullopt;
    }
    if (performed->result != CURLE_OK) {
        // Looked at first, as curl's own code would say only that writing failed.
        if (transfer.tooLarge) {
            fail(error, HttpFailure::TooLarge, u"the answer is too large"_qs);
        } else {
            fail(error, failureOf(performed->result), performed->errorText, performed->result);
        }
        return std::nullopt;
    }
    return HttpResponse{performed->status, std::move(transfer.body)};
}

std::optional<StreamedResponse> fetchToFile(const HttpRequest& request, const QString& path,
                                            const BlockHandler& onBlock, HttpError* error) {
    Transfer transfer;
    transfer.path = &path;
    transfer.onBlock = &onBlock;
    const std::optional<Performed> performed = perform(request, transfer, &writeToFile, error);
    if (!performed) {
        return std::nullopt;
    }
    bool ok = performed->result == CURLE_OK;
    // An empty body still makes its file.
    if (ok && performed->status == kOkStatus && !openFile(transfer)) {
        ok = false;
    }
    if (transfer.fd >= 0) {
        // Syncing brings out write errors that the system had put off, so success is reported only
        // after the data was handed to the disk. The descriptor is closed on failure as well, and
        // blocks already written stay at the path.
        const bool synced = ::fsync(transfer.fd) == 0;
        const bool closed = ::close(transfer.fd) == 0;
        // An earlier failure keeps its own reason.
        if (ok && !(synced && closed)) {
            transfer.fileErrno = errno;
            transfer.fileError = QString::fromLocal8Bit(::strerror(errno));
            ok = false;
        }
    }
    if (!ok) {
        if (transfer.stopped) {
            fail(error, HttpFailure::Stopped, performed->errorText, performed->result);
        } else if (!transfer.fileError.isEmpty()) {
            fail(error, HttpFailure::File, transfer.fileError, transfer.fileErrno);
        } else {
            fail(error, failureOf(performed->result), performed->errorText, performed->result);
        }
        if (error) {
            // Tells a stop by the block handler from one by the cancel flag, as both are reported
            // as Stopped.
            error->stopped = transfer.stopped;
        }
        return std::nullopt;
    }
    return StreamedResponse{performed->status, transfer.written};
}

}  // namespace platform::http
