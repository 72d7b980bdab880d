#include "app/WaveAPI.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace app {

namespace {

constexpr std::uint16_t kPcmFormat = 1;
// The format chunk's size sits at byte 16 and its contents start at byte 20.
constexpr qsizetype kFormatSizeOffset = 16;
constexpr qsizetype kFormatOffset = 20;
// A PCM format record has its first 16 bytes; the extra size after them is optional.
constexpr std::uint32_t kPcmFormatBytes = 16;
constexpr std::uint32_t kFormatRecordBytes = 18;
constexpr qsizetype kChunkHeaderBytes = 8;

std::uint32_t readU32(QByteArrayView image, qsizetype at) {
    return qFromLittleEndian<std::uint32_t>(image.data() + at);
}
std::uint16_t readU16(const unsigned char* at) {
    return qFromLittleEndian<std::uint16_t>(at);
}

// The bytes left from a position, never negative.
qsizetype remaining(QByteArrayView image, qsizetype at) {
    return at <= image.size() ? image.size() - at : 0;
}

}  // namespace

void WaveAPI::clear() {
    m_format = {};
    m_samples.clear();
}

bool WaveAPI::Load(QByteArrayView image) {
    clear();
    if (image.size() < kFormatOffset) {
        return false;
    }
    const std::uint32_t formatBytes = readU32(image, kFormatSizeOffset);
    if (formatBytes < kPcmFormatBytes || formatBytes > std::uint64_t(remaining(image, kFormatOffset))) {
        return false;
    }
    unsigned char record[kFormatRecordBytes] = {};
    std::memcpy(record, image.data() + kFormatOffset, std::min(formatBytes, kFormatRecordBytes));
    WaveFormat format;
    format.formatTag = readU16(record);
    format.channels = readU16(record + 2);
    format.samplesPerSec = qFromLittleEndian<std::uint32_t>(record + 4);
    format.avgBytesPerSec = qFromLittleEndian<std::uint32_t>(record + 8);
    format.blockAlign = readU16(record + 12);
    format.bitsPerSample = readU16(record + 14);
    format.extraSize = readU16(record + 16);
    if (format.formatTag != kPcmFormat) {
        return false;
    }

    qsizetype at = kFormatOffset + qsizetype(formatBytes);
    if (remaining(image, at) < kChunkHeaderBytes) {
        return false;
    }
    if (image.sliced(at, 4) == QByteArrayView("fact")) {
        const std::uint32_t factBytes = readU32(image, at + 4);
        if (factBytes > std::uint64_t(remaining(image, at + kChunkHeaderBytes))) {
            return false;
        }
        at += kChunkHeaderBytes + qsizetype(factBytes);
        if (remaining(image, at) < kChunkHeaderBytes) {
            return false;
        }
    }
    if (image.sliced(at, 4) != QByteArrayView("data")) {
        return false;
    }
    const std::uint32_t dataBytes = readU32(image, at + 4);
    if (dataBytes > std::uint64_t(remaining(image, at + kChunkHeaderBytes))) {
        return false;
    }
    m_format = format;
    m_samples = image.sliced(at + kChunkHeaderBytes, qsizetype(dataBytes)).toByteArray();
    return true;
}

bool WaveAPI::LoadResource(int resourceId) {
    clear();
    QFile file(QStringLiteral(":/sounds/%1.wav").arg(resourceId));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return Load(file.readAll());
}

}  // namespace app
