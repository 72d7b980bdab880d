/*
 * Checks an address before handing it on: it must parse strictly and be http or https with a host.
 * One shared function object can take the browser's place.
 */
#include "platform/shell/OpenUrl.h"

#include <QDesktopServices>

namespace platform::shell {

namespace {

UrlOpener& opener() {
    static UrlOpener current;
    return current;
}

}  // namespace

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

UrlOpened openWebAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!isWebAddress(url)) {
        return UrlOpened::Refused;
    }
    // An empty std::function tests false, so without a replacement the URL goes to
    // QDesktopServices.
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    return opened ? UrlOpened::Opened : UrlOpened::NoBrowser;
}

bool openUrl(const QString& address) {
    return openWebAddress(address) == UrlOpened::Opened;
}

void setUrlOpener(UrlOpener replacement) {
    opener() = std::move(replacement);
}

}  // namespace platform::shell
