/*
 * Writes the variable-length parts of the record stream: data split over several records, and
 * strings with their length and flag byte.
 */
#include "platform/spreadsheet/BiffStream.h"

#include "platform/spreadsheet/XlsFormat.h"
#include "platform/text/WholeCharacters.h"

#include <QtEndian>

#include <algorithm>

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the record stream copies numbers in the machine's byte order");

namespace platform::spreadsheet::xls {

// For example, 10000 bytes become a record of 8224 and a CONTINUE record of 1776. The loop runs at
// least once, so empty data still writes a record header.
void BiffStream::continued(std::uint16_t type, const QByteArray& data) {
    qsizetype done = 0;
    do {
        const qsizetype part = std::min<qsizetype>(kMaxRecordData, data.size() - done);
        begin(done == 0 ? type : kContinueRecord);
        m_bytes.append(data.constData() + done, part);
        end();
        done += part;
    } while (done < data.size());
}

void BiffStream::putUtf16(QStringView text) {
    if (platform::text::hasLoneSurrogate(text)) {
        const QString whole = platform::text::withLoneSurrogatesReplaced(text);
        append(whole.utf16(), static_cast<std::size_t>(whole.size()) * 2);
        return;
    }
    append(text.utf16(), static_cast<std::size_t>(text.size()) * 2);
}

void BiffStream::putShortString(const QString& text) {
    // The length counts UTF-16 units, not bytes: "AB" gives 2, the flag byte and then four bytes.
    put8(static_cast<std::uint8_t>(text.size()));
    put8(kHighByteCharacters);
    putUtf16(text);
}

void BiffStream::putString(const QString& text) {
    put16(static_cast<std::uint16_t>(text.size()));
    put8(kHighByteCharacters);
    putUtf16(text);
}

}  // namespace platform::spreadsheet::xls
