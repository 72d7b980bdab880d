#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace platform::shell {

enum class UrlOpened { Opened, Refused, NoBrowser };

// Hands a web address to the desktop's browser. Only http and https addresses go: an address from data must
// never start a program or open a local file. Refused for any other address; NoBrowser when nothing took it.
UrlOpened openWebAddress(const QString& address);
// The same; false when it was refused or could not be handed over.
bool openUrl(const QString& address);

// Whether the address would be handed over at all.
bool isWebAddress(const QUrl& url);

// Tests record the addresses in place of a browser; an empty opener restores the desktop's.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);

}  // namespace platform::shell
