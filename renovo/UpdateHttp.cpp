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

}  // namespace renovo
