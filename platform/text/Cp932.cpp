/*
 * Converts between QString and CP932 through iconv, with UTF-8 as the form in between, and decodes
 * bytes of unknown encoding by trying strict UTF-8 before CP932. Both directions share one
 * conversion loop, which fails as a whole on the first sequence iconv refuses; the replacing
 * variant builds on that by retrying character by character.
 */
#include "platform/text/Cp932.h"

#include <QStringDecoder>

#include <iconv.h>
#include <cerrno>

namespace platform::text {

namespace {

// "CP932", never "SHIFT_JIS": only CP932 holds the NEC and IBM extensions (①, 髙, ～).
std::optional<QByteArray> convert(const char* to, const char* from, const QByteArray& input) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    QByteArray out;
    // The 16 keeps the buffer above zero, so that doubling it always gains room. 100 half-width
    // katakana are 100 bytes in CP932 and 300 in UTF-8: the first 216 bytes fill up and one
    // doubling to 432 holds the rest.
    out.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) {
            continue;
        }
        // An invalid or cut-off sequence ends the conversion; a full buffer only pauses it, as
        // iconv has moved `in` and `dst` past what is done.
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        // Resizing may move the buffer, so the position is kept as an offset.
        const auto used = dst - out.data();
        out.resize(out.size() * 2);
        dst = out.data() + used;
        outLeft = static_cast<size_t>(out.size() - used);
    }
    iconv_close(cd);
    if (!ok) {
        return std::nullopt;
    }
    out.resize(dst - out.data());
    return out;
}

}  // namespace

std::optional<QByteArray> toCp932(const QString& text) {
    return convert("CP932", "UTF-8", text.toUtf8());
}

QByteArray toCp932Replacing(const QString& text) {
    if (auto whole = toCp932(text)) {
        return *whole;
    }
    QByteArray out;
    for (qsizetype at = 0; at < text.size();) {
        // A surrogate pair is converted as one piece, so 𠮷 gives one "?" and not two.
        const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
        const auto one = toCp932(text.mid(at, length));
        out += one ? *one : QByteArray("?");
        at += length;
    }
    return out;
}

std::optional<QString> fromCp932(const QByteArray& bytes) {
    auto utf8 = convert("UTF-8", "CP932", bytes);
    if (!utf8) {
        return std::nullopt;
    }
    return QString::fromUtf8(*utf8);
}

bool isValidUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end an error instead of something held back for a
    // next call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

std::optional<QString> decodeUtf8OrCp932(const QByteArray& bytes, bool* wasCp932) {
    if (wasCp932) {
        *wasCp932 = false;
    }
    // UTF-8 goes first because its rules are the stricter. "あ" in CP932 is 82 A0, and 82 cannot
    // start a UTF-8 character, so it falls through; plain ASCII counts as UTF-8.
    if (isValidUtf8(bytes)) {
        QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        return QString::fromUtf8(body);
    }
    auto text = fromCp932(bytes);
    if (text && wasCp932) {
        *wasCp932 = true;
    }
    return text;
}

}  // namespace platform::text
