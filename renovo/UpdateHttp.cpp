/*
 * Builds the requests for the update server and turns what goes wrong with them into texts for the
 * user. An address is tested before a request is made from it; afterwards a failed exchange is
 * reported by its kind, and an unwanted answer by its status. All reports go through
 * ReportUpdateError with the caller's logic.
 */
#include "renovo/UpdateHttp.h"

#include "renovo/CCommonLogic.h"
#include "renovo/Installation.h"
#include "renovo/RenovoTexts.h"

#include <QUrl>

namespace renovo {

namespace {

// A download of any size has no time limit; one that stops moving for this long is given up.
constexpr std::chrono::seconds kStall{120};

}  // namespace

platform::http::HttpRequest UpdateRequest(const QString& url, const Installation& installation) {
    platform::http::HttpRequest request;
    request.url = url;
    request.method = platform::http::Method::Post;
    request.timeout = std::chrono::seconds(0);
    request.stallTimeout = kStall;
    request.caFile = installation.caFile;
    return request;
}

bool SplitsAsAddress(const QString& url, CCommonLogic& logic) {
    // StrictMode refuses a malformed address, where the default mode would try to mend it.
    const QUrl address(url, QUrl::StrictMode);
    if (address.isValid() && !address.scheme().isEmpty() && !address.host().isEmpty()) {
        return true;
    }
    ReportUpdateError(QString::fromUtf16(texts::kUrlSplitFailed), logic);
    return false;
}

void ReportHttpStatus(long status, CCommonLogic& logic) {
    ReportUpdateError(QString::fromUtf16(texts::kHttpStatusFormat).arg(status), logic);
}

QString HttpErrorText(const platform::http::HttpError& error) {
    using platform::http::HttpFailure;
    // Without a default, a compiler that checks enum switches can point out a new failure that has
    // no text.
    switch (error.failure) {
        case HttpFailure::Address:
            return QString::fromUtf16(texts::kUrlSplitFailed);
        case HttpFailure::NotHttps:
            return QString::fromUtf16(texts::kHttpNotHttps);
        case HttpFailure::Start:
            return QString::fromUtf16(texts::kHttpStart);
        case HttpFailure::Resolve:
            return QString::fromUtf16(texts::kHttpResolve);
        case HttpFailure::Connect:
            return QString::fromUtf16(texts::kHttpConnect);
        case HttpFailure::Timeout:
            return QString::fromUtf16(texts::kHttpTimeout);
        case HttpFailure::Secure:
            return QString::fromUtf16(texts::kHttpSecure);
        case HttpFailure::TooLarge:
            return QString::fromUtf16(texts::kHttpTooLarge);
        case HttpFailure::Incomplete:
            return QString::fromUtf16(texts::kHttpIncomplete);
        case HttpFailure::File:
            return QString::fromUtf16(texts::kHttpFile);
        // These have no text of their own and get the general one with the error's code.
        // DownloadFile leaves out a stop by cancel before it comes to this.
        case HttpFailure::None:
        case HttpFailure::Stopped:
        case HttpFailure::Other:
            break;
    }
    return QString::fromUtf16(texts::kHttpOtherFormat).arg(error.code);
}

void ReportHttpError(const platform::http::HttpError& error, CCommonLogic& logic) {
    ReportUpdateError(HttpErrorText(error), logic);
}

}  // namespace renovo
