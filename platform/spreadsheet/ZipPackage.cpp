/*
 * Unpacks a zip held in memory into a map from name to bytes, and packs a list of entries into a
 * new one, using libzip over memory buffers. Reading checks the entry count, then each entry's
 * declared size and the running total before that entry is decompressed, and a failure at any step
 * drops the whole result. Writing queues all entries first; libzip compresses them when the
 * archive is closed, and the finished bytes are then read back from the target buffer.
 */
#include "platform/spreadsheet/ZipPackage.h"

#include "platform/spreadsheet/Limits.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform::spreadsheet {

namespace {

constexpr zip_uint64_t kReadChunk = 64 * 1024;

// Discarding ends an archive without writing anything back, which is all that reading needs.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
// Closes an entry on the early returns. The path that reads an entry to its end releases the
// handle and closes it by hand, because a deleter would lose the result of zip_fclose.
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

std::optional<std::map<QString, QByteArray>> readZipPackage(const QByteArray& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the buffer with the caller: libzip reads straight from `bytes`,
    // which must stay alive and unchanged until the archive is closed.
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    // An opened archive owns the source and frees it; after a failed open it still belongs to this
    // function.
    if (!archive) {
        zip_source_free(source);
        return std::nullopt;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // The count takes in folders and repeated names too, although the loop skips them.
    if (count < 0 || count > kMaxPackageEntries) {
        return std::nullopt;
    }
    std::map<QString, QByteArray> entries;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_NAME)) {
            return std::nullopt;
        }
        const QString name = QString::fromUtf8(stat.name);
        // A name means its first entry, as everywhere the program reads an archive: a later twin is never read.
        if (name.endsWith(u'/') || entries.contains(name)) {
            continue;
        }
        if (stat.size > static_cast<zip_uint64_t>(kMaxEntryBytes)) {
            return std::nullopt;
        }
        // Added only after the size check above, so the cast to a signed type keeps the value.
        // Skipped entries do not count towards the total.
        total += static_cast<qint64>(stat.size);
        if (total > kMaxPackageBytes) {
            return std::nullopt;
        }
        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) {
            return std::nullopt;
        }
        // The size is the file's word: the entry grows with what really comes out of it, so a size its data does
        // not back takes no memory.
        QByteArray content;
        content.reserve(static_cast<qsizetype>(std::min<zip_uint64_t>(stat.size, kReadChunk)));
        char chunk[kReadChunk];
        // An entry of 150,000 bytes comes in reads of 65,536, 65,536 and 18,928. Data that ends
        // before the declared size makes zip_fread return 0, which fails the package instead of
        // yielding a short entry.
        while (static_cast<zip_uint64_t>(content.size()) < stat.size) {
            const zip_int64_t n =
                zip_fread(file.get(), chunk, std::min<zip_uint64_t>(stat.size - content.size(), kReadChunk));
            if (n <= 0) {
                return std::nullopt;
            }
            content.append(chunk, static_cast<qsizetype>(n));
        }
        // The CRC is checked when the entry is closed.
        if (zip_fclose(file.release()) != 0) {
            return std::nullopt;
        }
        entries.emplace(name, std::move(content));
    }
    return entries;
}

QByteArray writeZipPackage(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        zip_error_fini(&error);
        return {};
    }
    // A second reference: closing the archive gives up one, and the buffer must outlive that to be
    // read below.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        // The failed open took no reference, so both are released here: the first one and the one
        // added by zip_source_keep.
        zip_source_free(target);
        zip_source_free(target);
        return {};
    }
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        // The bytes are not copied, and they are read at zip_close, so `entries` must stay
        // unchanged until then.
        zip_source_t* data =
            zip_source_buffer(archive, entry.bytes.constData(), static_cast<zip_uint64_t>(entry.bytes.size()), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        // A name that is already in the archive fails here as well, since no overwrite flag is
        // given. A source that was not added still belongs to this function.
        if (index < 0) {
            if (data) {
                zip_source_free(data);
            }
            ok = false;
            break;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    }
    // A failed zip_close leaves the archive allocated, so both failures end in zip_discard, which
    // also drops the archive's reference to the target.
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(target);
        return {};
    }
    QByteArray out;
    zip_stat_t stat;
    if (zip_source_stat(target, &stat) == 0 && zip_source_open(target) == 0) {
        out.resize(static_cast<qsizetype>(stat.size));
        const zip_int64_t n = zip_source_read(target, out.data(), stat.size);
        zip_source_close(target);
        // A short read gives the empty result, not a truncated package.
        if (n != static_cast<zip_int64_t>(stat.size)) {
            out.clear();
        }
    }
    zip_source_free(target);
    return out;
}

}  // namespace platform::spreadsheet
