/*
 * Streams an entry's content in pieces, either as libzip delivers it or by inflating a raw deflate
 * stream that libzip has only decrypted. The constructor picks the way, `read` is called until it
 * returns 0, and `finish` then gives the verdict on the whole entry. Until `finish` has returned
 * true, the bytes handed out are unconfirmed.
 */
#include "EntryReader.h"

namespace archiver {

namespace {

bool isAes(zip_uint16_t method) {
    return method == ZIP_EM_AES_128 || method == ZIP_EM_AES_192 || method == ZIP_EM_AES_256;
}

constexpr size_t kInputChunk = 1 << 16;
constexpr int kRawDeflateWindow = -15;

}  // namespace

EntryReader::EntryReader(zip_t* archive, zip_uint64_t index) {
    zip_stat_t st;
    zip_stat_init(&st);
    const bool known = zip_stat_index(archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                       (st.valid & ZIP_STAT_COMP_METHOD);
    const bool aes =
        known && isAes(st.encryption_method) && (st.comp_method == ZIP_CM_DEFLATE || st.comp_method == ZIP_CM_STORE);
    // A stored AES entry is opened with ZIP_FL_COMPRESSED too, but its bytes already are the
    // content and need no inflating. AES entries packed by another method take the plain way
    // through libzip.
    m_inflate = aes && st.comp_method == ZIP_CM_DEFLATE;
    if (m_inflate && inflateInit2(&m_stream, kRawDeflateWindow) != Z_OK) {
        m_error = "cannot start inflating";
        // Keeps the destructor from calling inflateEnd on a stream that was not set up.
        m_inflate = false;
        return;
    }
    m_file = zip_fopen_index(archive, index, aes ? ZIP_FL_COMPRESSED : 0);
    if (!m_file) {
        m_error = zip_strerror(archive);
    }
}

EntryReader::~EntryReader() {
    if (m_file) {
        zip_fclose(m_file);
    }
    if (m_inflate) {
        inflateEnd(&m_stream);
    }
}

zip_int64_t EntryReader::read(char* data, size_t size) {
    if (!m_file) {
        return -1;
    }
    if (m_inflate) {
        return inflateSome(data, size);
    }
    const zip_int64_t n = zip_fread(m_file, data, size);
    if (n < 0) {
        m_error = zip_file_strerror(m_file);
    }
    return n;
}

// Fills the buffer unless the stream ends; input left over from one call serves the next. An entry
// of 100000 bytes read in pieces of 65536 gives 65536, then 34464, then 0.
zip_int64_t EntryReader::inflateSome(char* data, size_t size) {
    m_stream.next_out = reinterpret_cast<Bytef*>(data);
    m_stream.avail_out = static_cast<uInt>(size);
    while (m_stream.avail_out > 0 && !m_streamEnded) {
        if (m_stream.avail_in == 0) {
            m_input.resize(kInputChunk);
            const zip_int64_t n = zip_fread(m_file, m_input.data(), m_input.size());
            if (n < 0) {
                m_error = zip_file_strerror(m_file);
                return -1;
            }
            if (n == 0) {
                m_error = "entry data ends early";
                return -1;
            }
            m_stream.next_in = m_input.data();
            m_stream.avail_in = static_cast<uInt>(n);
        }
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            m_streamEnded = true;
        } else if (result != Z_OK) {
            m_error = "entry data damaged";
            return -1;
        }
    }
    return static_cast<zip_int64_t>(size - m_stream.avail_out);
}

bool EntryReader::finish() {
    if (!m_file) {
        return false;
    }
    // When the content exactly fills the last buffer, the end of the stream may be seen only by
    // the next read, so callers must read on until 0 before they finish.
    if (m_inflate && !m_streamEnded) {
        m_error = "entry data ends early";
        return false;
    }
    if (m_inflate) {
        // Reading to the end lets the decryption check the authentication code.
        Bytef rest[256];
        while (zip_fread(m_file, rest, sizeof rest) > 0) {
        }
    }
    const int result = zip_fclose(m_file);
    // zip_fclose freed the file whatever it returned, so the destructor must not close it again.
    m_file = nullptr;
    if (result != 0) {
        m_error = "entry damaged or wrong password";
    }
    return result == 0;
}

}  // namespace archiver
