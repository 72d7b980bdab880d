#include "renovo/VersionCheck.h"

#include "platform/crypto/Signature.h"
#include "platform/ini/PrivateProfile.h"
#include "renovo/CCommonLogic.h"
#include "renovo/Installation.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateHttp.h"

#include <QFile>
#include <QTemporaryFile>

namespace renovo {

namespace {

constexpr long kOkStatus = 200;
// A signature file is one line of base64.
constexpr qint64 kLongestSignatureFile = 4096;

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// The name the fetched file is saved under: made now, so no other run's file has it.
std::optional<QString> newVersionFileName(const Installation& installation, CCommonLogic& logic) {
    QTemporaryFile file(installation.file(QString::fromUtf16(kFetchedVersionTemplate)));
    file.setAutoRemove(false);
    if (!file.open()) {
        ReportUpdateError(file.errorString(), logic);
        return std::nullopt;
    }
    return file.fileName();
}

bool signatureVerifies(const QString& url, const QString& path, const Installation& installation, CCommonLogic& logic) {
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
    if (!signature) {
        if (!response) {
            ReportUpdateError(error.text, logic);
        } else if (response->status != kOkStatus) {
            ReportHttpStatus(response->status, logic);
        }
        ReportUpdateError(QString::fromUtf16(texts::kSignatureMissing), logic);
        return false;
    }
    const std::optional<QByteArray> bytes = readFile(path);
    if (!bytes || !platform::crypto::verifyDetached(*bytes, *signature, *key)) {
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
    const std::optional<QString> path = newVersionFileName(installation, logic);
    if (!path) {
        return std::nullopt;
    }
    platform::http::HttpError error;
    const auto response = platform::http::fetchToFile(UpdateRequest(url, installation), *path, {}, &error);
    bool kept = false;
    if (!response) {
        ReportUpdateError(error.text, logic);
    } else if (response->status != kOkStatus) {
        ReportHttpStatus(response->status, logic);
    } else {
        kept = signatureVerifies(url, *path, installation, logic);
    }
    if (!kept) {
        QFile::remove(*path);
        return std::nullopt;
    }
    return path;
}

int ReadVersionNo(const QString& path) {
    return platform::ini::readProfileInt(path, u"Version"_qs, u"VersionNo"_qs, 0);
}

OfferDecision DecideOffer(int installed, int published) {
    if (published < 0) {
        return {Offer::VersionError, false};
    }
    if (published == installed || published == 0) {
        return {Offer::UpToDate, false};
    }
    return {Offer::Ask, installed < 0 || installed > published};
}

}  // namespace renovo
