#pragma once

#include <zip.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace archiver {

// Reads one entry's content. libzip checks a CRC that the second kind of AES entry leaves empty (their own
// authentication code guards them instead), so AES entries are read decrypted but still compressed and
// inflated here; every other entry is read by libzip whole.
class EntryReader {
public:
    EntryReader(zip_t* archive, zip_uint64_t index);
    ~EntryReader();
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    bool isOpen() const { return m_file != nullptr; }
    // Up to `size` bytes; 0 at the end; -1 on an error (see `error()`).
    zip_int64_t read(char* data, size_t size);
    // Ends the read, checking the entry's CRC or authentication code; false when they do not match.
    bool finish();
    const std::string& error() const { return m_error; }

private:
    zip_int64_t inflateSome(char* data, size_t size);

    zip_file_t* m_file = nullptr;
    bool m_inflate = false;
    bool m_streamEnded = false;
    z_stream m_stream{};
    std::vector<Bytef> m_input;
    std::string m_error;
};

}  // namespace archiver
