/*
 * Makes key pairs, signs a version file, checks its signature and prints file digests, as the
 * first argument asks. RunRenovoSign picks the command by name and argument count, and each
 * command returns the exit code itself. Nothing is printed here: results and messages are appended
 * to the caller's two texts. Signing and checking meet only through the files, the signature lying
 * beside the version file under the same name with ".sig" added.
 */
#include "renovo/sign/RenovoSign.h"

#include "platform/crypto/Sha256.h"
#include "platform/crypto/Signature.h"
#include "platform/fs/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace renovo {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr char16_t kUsageText[] =
    u"usage: renovo-sign keys <secret key file> <public key file>\n"
    u"       renovo-sign sign <secret key file> <version file>\n"
    u"       renovo-sign verify <public key file> <version file>\n"
    u"       renovo-sign describe <file>...\n";

// An empty file gives an empty array, which is not the same as the nullopt of a file that cannot
// be opened.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// A new file only this user may read; false when it exists or cannot be written.
bool writeSecret(const QString& path, const QByteArray& bytes) {
    // O_EXCL makes the existence test and the creation one step, so a file that appears after
    // makeKeys has looked is still not overwritten. The mode is given at creation, so the key
    // never lies in a file with wider rights.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool ok = platform::fs::writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    // The close stands first so that it runs after a failed write too; the other way round, the &&
    // would skip it and leak the descriptor.
    return (::close(fd) == 0) && ok;
}

int makeKeys(const QString& secretFile, const QString& publicFile, QString& errors) {
    // Both names are tested before any key is made, so one existing file stops the run with the
    // other untouched.
    if (QFileInfo::exists(secretFile) || QFileInfo::exists(publicFile)) {
        errors += u"a key file is there already; nothing was written\n"_qs;
        return kFailed;
    }
    const auto keys = platform::crypto::makeSigningKeys();
    // The secret key goes first: when it cannot be stored, no public key is written without its
    // partner.
    if (!keys || !writeSecret(secretFile, platform::crypto::toKeyText(keys->secretKey)) ||
        !platform::fs::writeFileAtomically(publicFile, platform::crypto::toKeyText(keys->publicKey))) {
        errors += u"the keys could not be written\n"_qs;
        return kFailed;
    }
    return kDone;
}

int sign(const QString& secretFile, const QString& versionFile, QString& errors) {
    const auto text = readFile(secretFile);
    // A file that cannot be opened and a key text that is turned down both end as an empty
    // optional, so one test below covers both.
    const auto secret = text ? platform::crypto::fromKeyText(*text, platform::crypto::kSecretKeyBytes) : std::nullopt;
    const auto bytes = readFile(versionFile);
    if (!secret || !bytes) {
        // When both files fail, only the secret key is reported.
        errors += secret ? u"the version file cannot be read\n"_qs : u"the secret key cannot be read\n"_qs;
        return kFailed;
    }
    // The signature covers the raw bytes of the file, so any later change, even of a line ending,
    // calls for signing again.
    const auto signature = platform::crypto::signDetached(*bytes, *secret);
    if (!signature ||
        !platform::fs::writeFileAtomically(versionFile + u".sig"_qs, platform::crypto::toKeyText(*signature))) {
        errors += u"the signature could not be written\n"_qs;
        return kFailed;
    }
    return kDone;
}

int verify(const QString& publicFile, const QString& versionFile, QString& output, QString& errors) {
    const auto text = readFile(publicFile);
    const auto key = text ? platform::crypto::fromKeyText(*text, platform::crypto::kPublicKeyBytes) : std::nullopt;
    const auto bytes = readFile(versionFile);
    // The suffix must stay the one sign() writes.
    const auto signatureText = readFile(versionFile + u".sig"_qs);
    const auto signature =
        signatureText ? platform::crypto::fromKeyText(*signatureText, platform::crypto::kSignatureBytes) : std::nullopt;
    if (!key || !bytes || !signature) {
        errors += u"the key, the version file or its signature cannot be read\n"_qs;
        return kFailed;
    }
    if (!platform::crypto::verifyDetached(*bytes, *signature, *key)) {
        errors += u"the signature does not match\n"_qs;
        return kFailed;
    }
    output += u"the signature matches\n"_qs;
    return kDone;
}

int describe(const QStringList& files, QString& output, QString& errors) {
    for (const QString& file : files) {
        // The first unreadable file ends the run, but the entries of the files before it stay in
        // the output. A 12-byte file a.bin gives the lines "a.bin", "size=12" and "sha256=" with
        // its digest.
        const auto digest = platform::crypto::Sha256::hexDigestOfFile(file);
        if (!digest) {
            errors += u"cannot read "_qs + file + u'\n';
            return kFailed;
        }
        output += file + u"\nsize="_qs + QString::number(QFileInfo(file).size()) + u"\nsha256="_qs +
                  QString::fromLatin1(*digest) + u'\n';
    }
    return kDone;
}

}  // namespace

int RunRenovoSign(const QStringList& arguments, QString& output, QString& errors) {
    // value(0) gives an empty string when there are no arguments, which matches no command and
    // ends at the usage text. The sizes below count the command word itself.
    const QString command = arguments.value(0);
    if (command == u"keys" && arguments.size() == 3) {
        return makeKeys(arguments[1], arguments[2], errors);
    }
    if (command == u"sign" && arguments.size() == 3) {
        return sign(arguments[1], arguments[2], errors);
    }
    if (command == u"verify" && arguments.size() == 3) {
        return verify(arguments[1], arguments[2], output, errors);
    }
    if (command == u"describe" && arguments.size() >= 2) {
        return describe(arguments.mid(1), output, errors);
    }
    errors += QString::fromUtf16(kUsageText);
    return kUsage;
}

}  // namespace renovo
