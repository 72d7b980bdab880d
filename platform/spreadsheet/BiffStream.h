#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>

// The legacy workbook stream: records of a two-byte type, a two-byte length and at most 8224 bytes of data, in
// little-endian byte order. Longer data goes on in CONTINUE records.
namespace platform::spreadsheet::xls {

inline constexpr int kMaxRecordData = 8224;
inline constexpr std::uint16_t kContinueRecord = 0x003C;

class BiffStream {
public:
    BiffStream() { m_bytes.reserve(1 << 16); }

    qsizetype position() const { return m_bytes.size(); }
    const QByteArray& bytes() const { return m_bytes; }
    QByteArray take() { return std::move(m_bytes); }

    // A record is opened, filled and closed; its data must stay within kMaxRecordData. A record past it would make
    // the whole file unreadable: the stream remembers it, and the writer refuses the stream.
    void begin(std::uint16_t type) {
        m_start = m_bytes.size();
        put16(type);
        put16(0);
    }
    void end() {
        const qsizetype length = m_bytes.size() - m_start - 4;
        m_overlong = m_overlong || length > kMaxRecordData;
        poke16(m_start + 2, static_cast<std::uint16_t>(length));
    }
    // True once a record was closed with more data than a record holds.
    bool overlong() const { return m_overlong; }
    // The data written since the open record's header, and where that header stands.
    qsizetype recordLength() const { return m_bytes.size() - m_start - 4; }
    qsizetype recordStart() const { return m_start; }

    void empty(std::uint16_t type) {
        begin(type);
        end();
    }
    void record16(std::uint16_t type, std::uint16_t value) {
        begin(type);
        put16(value);
        end();
    }
    // A record whose data may exceed one record: what does not fit goes on in CONTINUE records.
    void continued(std::uint16_t type, const QByteArray& data);

    void put8(std::uint8_t value) { m_bytes.append(static_cast<char>(value)); }
    void put16(std::uint16_t value) { append(&value, 2); }
    void put32(std::uint32_t value) { append(&value, 4); }
    void putDouble(double value) { append(&value, 8); }
    void putBytes(const QByteArray& bytes) { m_bytes.append(bytes); }
    void putZeros(int count) { m_bytes.append(count, '\0'); }
    // UTF-16 characters, without length or flags. Readers refuse a half of a surrogate pair that stands alone, so
    // it goes as U+FFFD.
    void putUtf16(QStringView text);
    // Characters below 256, one byte each.
    void putLatin1(QStringView text) {
        const qsizetype at = m_bytes.size();
        m_bytes.resize(at + text.size());
        char* out = m_bytes.data() + at;
        for (const QChar c : text) {
            *out++ = static_cast<char>(c.unicode());
        }
    }
    // A string of up to 255 characters with a one-byte length, always as UTF-16.
    void putShortString(const QString& text);
    // A string of up to 65535 characters with a two-byte length, always as UTF-16.
    void putString(const QString& text);

    void poke16(qsizetype at, std::uint16_t value) { std::memcpy(m_bytes.data() + at, &value, 2); }
    void poke32(qsizetype at, std::uint32_t value) { std::memcpy(m_bytes.data() + at, &value, 4); }

private:
    void append(const void* data, std::size_t size) {
        m_bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

    QByteArray m_bytes;
    qsizetype m_start = 0;
    bool m_overlong = false;
};

}  // namespace platform::spreadsheet::xls
