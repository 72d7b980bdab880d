/*
 * Gets the published version file, proves it by its detached signature and works out from two
 * version numbers what to offer. FetchVersionIni goes through address, download, signature and
 * saving in that order, so bytes that fail the signature are never written to the installation
 * folder. The first step that fails ends the fetch. The saved path can then go to ReadVersionNo,
 * whose number is the kind DecideOffer compares.
 */
#include "renovo/VersionCheck.h"

#include "platform/crypto/Signature.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ini/PrivateProfile.h"
#include "renovo/CCommonLogic.h"
#include "renovo/Installation.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateHttp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace renovo {

namespace {

// Any other status counts as a failure, even another success code such as 204.
constexpr long kOkStatus = 200;
// A signature file is one line of base64.
constexpr qint64 kLongestSignatureFile = 4096;
// A version file holds a few lines per file of every version published: a megabyte is room for thousands. Anything
// longer is refused as it arrives, before a byte of it lands in the installation.
constexpr qint64 kLongestVersionFile = 1 << 20;

// An empty file gives an empty array; nullopt means that it could not be opened.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// Saves the verified version file under a name made now, so that no other run's file has it.
std::optional<QString> saveVersionFile(const Installation& installation, const QByteArray& bytes, CCommonLogic& logic) {
    QTemporaryFile file(installation.file(QString::fromUtf16(kFetchedVersionTemplate)));
    // The file has to outlive this object, because the caller gets only its path.
    file.setAutoRemove(false);
    // The flush brings out a write error, such as a full disk, while the file can still be given
    // up.
    if (file.open() && file.write(bytes) == bytes.size() && file.flush()) {
        file.close();
        return file.fileName();
    }
    // With automatic removal off, a half-written file must be deleted here. The name is empty when
    // no file was created.
    if (!file.fileName().isEmpty()) {
        file.remove();
    }
    ReportUpdateError(QString::fromUtf16(texts::kVersionWriteFailed), logic);
    return std::nullopt;
}

bool signatureVerifies(const QString& url, const QByteArray& bytes, const Installation& installation,
                       CCommonLogic& logic) {
    // The key is read before the network is used: without a usable one no signature is requested.
    const std::optional<QByteArray> keyText = readFile(installation.publicKeyFile());
    const std::optional<QByteArray> key =
        keyText ? platform::crypto::fromKeyText(*keyText, platform::crypto::kPublicKeyBytes) : std::nullopt;
    if (!key) {
        ReportUpdateError(QString::fromUtf16(texts::kPublicKeyMissing), logic);
        return false;
    }
    platform::http::HttpRequest request = UpdateRequest(url + u".sig"_qs, installation);
    request.maxBodyBytes = kLongestSignatureFile;
    platform::http::HttpError error;
    const std::optional<platform::http::HttpResponse> response = platform::http::fetch(request, &error);
    const std::optional<QByteArray> signature =
        response && response->status == kOkStatus
            ? platform::crypto::fromKeyText(response->body, platform::crypto::kSignatureBytes)
            : std::nullopt;
    // Three failures meet here: no response, a wrong status, and a body that is no signature. The
    // first two report their HTTP cause ahead of the general message, the third only the general
    // one.
    if (!signature) {
        if (!response) {
            ReportHttpError(error, logic);
        } else if (response->status != kOkStatus) {
            ReportHttpStatus(response->status, logic);
        }
        ReportUpdateError(QString::fromUtf16(texts::kSignatureMissing), logic);
        return false;
    }
    // The check covers the bytes exactly as received, so even a changed line ending makes it fail.
    if (!platform::crypto::verifyDetached(bytes, *signature, *key)) {
        ReportUpdateError(QString::fromUtf16(texts::kSignatureInvalid), logic);
        return false;
    }
    return true;
}

}  // namespace

std::optional<QString> FetchVersionIni(const QString& url, const Installation& installation, CCommonLogic& logic) {
    if (!SplitsAsAddress(url, logic)) {
        return std::nullopt;
    }
    platform::http::HttpRequest request = UpdateRequest(url, installation);
    request.maxBodyBytes = kLongestVersionFile;
    platform::http::HttpError error;
    const std::optional<platform::http::HttpResponse> response = platform::http::fetch(request, &error);
    if (!response) {
        ReportHttpError(error, logic);
        return std::nullopt;
    }
    if (response->status != kOkStatus) {
        ReportHttpStatus(response->status, logic);
        return std::nullopt;
    }
    if (!signatureVerifies(url, response->body, installation, logic)) {
        return std::nullopt;
    }
    return saveVersionFile(installation, response->body, logic);
}

void RemoveLeftoverVersionFiles(const Installation& installation) {
    static const QRegularExpression fetched(u"^new_version\\.[A-Za-z0-9]{6}\\.ini$"_qs);
    const QDir folder(installation.folder);
    // The wildcard is wider than the names to remove, hence the second test:
    // "new_version.aB3xYz.ini" goes, "new_version.old.ini" stays. Links and folders are not listed
    // at all.
    for (const QString& name : folder.entryList({u"new_version.*.ini"_qs}, QDir::Files | QDir::NoSymLinks)) {
        if (fetched.match(name).hasMatch()) {
            QFile::remove(folder.filePath(name));
        }
    }
    platform::fs::removeLeftoverTemporaries(installation.versionIni(), QDateTime::currentDateTime());
}

int ReadVersionNo(const QString& path) {
    return platform::ini::readProfileInt(path, u"Version"_qs, u"VersionNo"_qs, 0);
}

OfferDecision DecideOffer(int installed, int published) {
    // Tested before equality, so that -1 against -1 is an error and not "up to date".
    if (published < 0) {
        return {Offer::VersionError, false};
    }
    // A published 0 is also what ReadVersionNo gives for a file without a number, so such a file
    // offers nothing.
    if (published == installed || published == 0) {
        return {Offer::UpToDate, false};
    }
    // Installed 5 and published 7 asks without a reset; installed 9 or -1 and published 7 asks
    // with one.
    return {Offer::Ask, installed < 0 || installed > published};
}

}  // namespace renovo
