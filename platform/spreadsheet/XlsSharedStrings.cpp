/*
 * Collects the texts of cells and writes them as a table that cells refer to by index. plain and
 * rich hand out indexes in order of arrival and write sends the items in that same order, so
 * m_items must not be reordered or thinned out. While writing, a text that outgrows its record
 * goes on in a CONTINUE record, and the start of each bucket of strings is noted for the EXTSST
 * record that follows.
 */
#include "platform/spreadsheet/XlsSharedStrings.h"

#include "platform/spreadsheet/BiffStream.h"
#include "platform/spreadsheet/XlsFormat.h"

#include <algorithm>

namespace platform::spreadsheet::xls {

namespace {

constexpr std::uint16_t kSstRecord = 0x00FC;
constexpr std::uint16_t kExtSstRecord = 0x00FF;
constexpr std::uint8_t kRichText = 0x08;
constexpr int kRunBytes = 4;
// EXTSST lists every bucket's first string in one record: at least 8 strings a bucket, more when there are many.
constexpr int kMinBucket = 8;
// The bucket size takes two bytes and each bucket eight, and all of it has to fit into one record.
constexpr int kMaxBuckets = (kMaxRecordData - 2) / 8;

bool startsWithPair(const QString& text) {
    return text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate();
}

bool needsHighByte(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

struct BucketStart {
    std::uint32_t position;
    std::uint16_t offset;
};

}  // namespace

// m_total counts uses, not different texts: the same text asked for three times leaves one item
// and adds 3 to the total.
std::uint32_t XlsSharedStrings::plain(const QString& text) {
    ++m_total;
    const auto found = m_plain.constFind(text);
    if (found != m_plain.constEnd()) {
        return found.value();
    }
    const auto index = static_cast<std::uint32_t>(m_items.size());
    m_items.push_back({text, {}});
    m_plain.insert(text, index);
    return index;
}

// A rich text is neither looked up nor entered in m_plain, so a plain cell with the same words
// cannot be given an index that carries runs.
std::uint32_t XlsSharedStrings::rich(const QString& text, std::vector<TextRun> runs) {
    ++m_total;
    m_items.push_back({text, std::move(runs)});
    return static_cast<std::uint32_t>(m_items.size() - 1);
}

void XlsSharedStrings::write(BiffStream& stream) const {
    // Rounding up keeps the number of buckets within kMaxBuckets. 100 strings, for example, go in
    // buckets of 8, which makes 13 of them.
    const int bucket = std::max<int>(kMinBucket, static_cast<int>((m_items.size() + kMaxBuckets - 1) / kMaxBuckets));
    std::vector<BucketStart> buckets;
    stream.begin(kSstRecord);
    stream.put32(m_total);
    stream.put32(static_cast<std::uint32_t>(m_items.size()));
    const auto room = [&] { return kMaxRecordData - stream.recordLength(); };
    const auto nextRecord = [&] {
        stream.end();
        stream.begin(kContinueRecord);
    };
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const bool high = needsHighByte(item.text);
        const int characterSize = high ? 2 : 1;
        const int header = 3 + (item.runs.empty() ? 0 : 2);
        // A string's header and its first character stay in one record, and a first character of a surrogate
        // pair is both its halves.
        const int first = item.text.isEmpty() ? 0 : startsWithPair(item.text) ? 2 * characterSize : characterSize;
        if (room() < header + first) {
            nextRecord();
        }
        // Noted after the possible change of record above, so that the position is that of the
        // string's own header.
        if (i % static_cast<std::size_t>(bucket) == 0) {
            buckets.push_back({static_cast<std::uint32_t>(stream.position()),
                               static_cast<std::uint16_t>(stream.position() - stream.recordStart())});
        }
        stream.put16(static_cast<std::uint16_t>(item.text.size()));
        stream.put8((high ? kHighByteCharacters : 0) | (item.runs.empty() ? 0 : kRichText));
        if (!item.runs.empty()) {
            stream.put16(static_cast<std::uint16_t>(item.runs.size()));
        }
        QStringView rest(item.text);
        while (!rest.isEmpty()) {
            qsizetype fits = std::min<qsizetype>(rest.size(), room() / characterSize);
            // A surrogate pair is never cut apart: a reader decodes each record's characters on their own.
            if (fits > 0 && fits < rest.size() && rest.at(fits - 1).isHighSurrogate() &&
                rest.at(fits).isLowSurrogate()) {
                --fits;
            }
            // The text goes on in a new record, whose first byte states the character size again.
            // With two-byte characters and 3 bytes left, one character is written, the last byte
            // stays unused and the next round comes here.
            if (fits == 0) {
                nextRecord();
                stream.put8(high ? kHighByteCharacters : 0);
                continue;
            }
            if (high) {
                stream.putUtf16(rest.first(fits));
            } else {
                stream.putLatin1(rest.first(fits));
            }
            rest = rest.sliced(fits);
        }
        for (const TextRun& run : item.runs) {
            // The four bytes of a run stay in one record. Unlike continued text, continued runs
            // have no flag byte in front.
            if (room() < kRunBytes) {
                nextRecord();
            }
            stream.put16(run.first);
            stream.put16(run.font);
        }
    }
    stream.end();

    stream.begin(kExtSstRecord);
    stream.put16(static_cast<std::uint16_t>(bucket));
    for (const BucketStart& start : buckets) {
        stream.put32(start.position);
        stream.put16(start.offset);
        stream.put16(0);
    }
    stream.end();
}

}  // namespace platform::spreadsheet::xls
