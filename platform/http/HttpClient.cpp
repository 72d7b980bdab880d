#include "platform/http/HttpClient.h"

#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace platform::http {

namespace {

std::atomic<bool> g_plainLoopbackAllowed{false};

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    QByteArray body;
    qint64 limit = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + static_cast<qint64>(bytes) > transfer->limit) {
        transfer->tooLarge = true;
        return 0;  // makes curl fail the transfer
    }
    transfer->body.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(user);
    return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

bool fail(HttpError* error, const QString& text) {
    if (error) {
        error->text = text;
    }
    return false;
}

bool addressAllowed(const QUrl& url, HttpError* error) {
    if (!url.isValid() || url.host().isEmpty()) {
        return fail(error, u"invalid address"_qs);
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https") {
        return true;
    }
    if (scheme == u"http" && g_plainLoopbackAllowed.load() && url.host() == u"127.0.0.1") {
        return true;
    }
    return fail(error, u"only https addresses are fetched"_qs);
}

}  // namespace

void allowPlainHttpOnLoopbackForTests(bool allow) {
    g_plainLoopbackAllowed = allow;
}

std::optional<HttpResponse> fetch(const HttpRequest& request, HttpError* error) {
    const QUrl url(request.url);
    if (!addressAllowed(url, error)) {
        return std::nullopt;
    }
    initialiseOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        fail(error, u"the HTTP library could not start"_qs);
        return std::nullopt;
    }
    Transfer transfer;
    transfer.limit = request.maxBodyBytes;
    transfer.cancel = request.cancel;
    const QByteArray address = url.toEncoded();
    const bool plain = url.scheme().toLower() == u"http";
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    if (request.method == Method::Post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, "");
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, 0L);
    }
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, message);

    const CURLcode result = curl_easy_perform(c);
    if (result != CURLE_OK) {
        fail(error, transfer.tooLarge ? u"the answer is too large"_qs
                                      : QString::fromUtf8(message[0] ? message : curl_easy_strerror(result)));
        return std::nullopt;
    }
    HttpResponse response;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    return response;
}

}  // namespace platform::http
